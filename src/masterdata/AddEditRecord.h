#pragma once

#include "DetailMember.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace jxc {

class Connection;
class DataSet;

enum class EditMode { emNew = 0, emEdit = 1, emView = 2 };

struct SaveResult {
    enum Outcome { Saved, Invalid, Failed };
    Outcome outcome = Invalid;
    QString focusField;       // the editor's field to focus afterwards
    bool closeDialog = false; // the member closes after this save
    bool ok() const { return outcome == Saved; }
};

// The row an add/edit dialog edits, and its save: the dialog binds its editors to row() and delegates.
// The row is held in the client (batch mode) until a save sends it; every save is one transaction, and
// a failed save leaves the database unchanged and the row pending in the dialog for correction.
class AddEditRecord {
public:
    AddEditRecord(Connection& conn, const DetailMember& member, DataSet& row);

    // Opens the row: dialogSql is the list query with its condition filled in; in emEdit and emView the
    // row whose key is keyValue (bound), in emNew an empty result with the list's columns.
    bool open(const QString& dialogSql, const QVariant& keyValue, EditMode mode);
    // Starts a new row (the "新增" button); false while a row is being edited or inserted.
    bool newRow();
    // The save of the member: blank code filled, name required, the member's checks, then the row and the
    // member's own statements in one transaction, the log entry and the member's messages. After a
    // success the dialog is ready for the next new row (when newAllowed).
    SaveResult save();
    // Closing the dialog: asks "资料未保存,确定要退出吗？" when typed data would be lost; true = may close
    // (pending changes are then dropped).
    bool closeQuery();
    // A code picked from a type tree: the row goes into editing (a new row when there is none), the code
    // into codeField and the name into the display column. False in emView or when it cannot be written.
    bool setPicked(const QString& codeField, const QString& code, const QString& displayField,
                   const QString& name);

    // Whether the operator may start new rows (acNew enabled): a save then continues with a new row.
    void setNewAllowed(bool allowed) { m_newAllowed = allowed; }
    void setCodeField(const QString& field) { m_codeField = field; }
    void setNameField(const QString& field) { m_nameField = field; }
    QString codeField() const { return m_codeField; }

    Connection& connection() { return m_conn; }
    DataSet& row() { return m_row; }
    const DetailMember& member() const { return m_member; }
    EditMode editMode() const { return m_mode; }
    // The row's key: the opened row's, or a new row's after its save; null for an unsaved new row.
    QVariant keyValue() const { return m_keyValue; }
    // The module name the log entries carry.
    QString logName();

    // The list query with its condition in place of its one "%s" (ShowAddEditDialog's new row: "1<>1").
    static QString dialogSql(const QString& listSql, const QString& condition = QStringLiteral("1<>1"));

    // Steps a member adds. Each returns false to stop (having told the user why where it should).
    std::function<bool(SaveResult&)> precheck; // before the blank code is filled
    std::function<bool(SaveResult&)> validate; // after the name check, before anything is written
    std::function<void()> beforePost;          // the row is complete and about to be posted
    std::function<bool()> beforeWrite;         // in the transaction, before the row is sent
    std::function<bool()> afterWrite;          // in the transaction, after the row is sent (key known)
    std::function<void()> afterNewRow;         // defaults of a new row
    std::function<void()> refreshList;         // the list behind the dialog re-runs its query

private:
    struct Snapshot {
        EditMode mode;
        QVariant key;
        QList<QPair<QString, QVariant>> values;
    };
    Snapshot capture() const;
    void restore(const Snapshot& s);
    bool writeRow(const Snapshot& s);

    Connection& m_conn;
    const DetailMember& m_member;
    DataSet& m_row;
    EditMode m_mode = EditMode::emNew;
    QVariant m_keyValue;
    bool m_newAllowed = true;
    QString m_codeField = QStringLiteral("Code");
    QString m_nameField = QStringLiteral("Name");
};

} // namespace jxc

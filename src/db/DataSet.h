#pragma once

#include "DataSetEvent.h"
#include "DbTypes.h"
#include "Field.h"

#include <QFlags>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace jxc {

class Connection;
class FilterExpression;

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields, Filter };
enum class RowStatus : quint8 { Unchanged, Inserted, Modified, Deleted };
// ltReadOnly: no edits; ltOptimistic: Post and Delete write at once; ltBatchOptimistic: edits stay in
// the client copy until UpdateBatch.
enum LockType { ltReadOnly, ltOptimistic, ltBatchOptimistic };
enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
// What OnPostError decides: Fail reports the error, Abort fails silently, Retry posts again.
enum class PostErrorAction { Fail, Abort, Retry };

// A row to come back to. Stays valid through sort and filter changes and edits; Close, open and
// LoadFromFile invalidate it.
struct Bookmark {
    int row = -1;
    quint64 generation = 0;
    bool isNull() const { return row < 0; }
};

// What a view hears from its data set. The "about to" kinds come before the change, the others after.
struct DataSetChange {
    enum Kind {
        AboutToReset,
        Reset, // rows, fields or order replaced
        AboutToInsert,
        Inserted, // row = the view position
        AboutToRemove,
        Removed,        // row = the view position
        RowChanged,     // row = the view position whose values changed
        CurrentChanged, // row = the new current position
        StateChanged,   // browse/edit/insert, or a field's display properties
        UpdateRecord,   // Post is about to run: editors write back pending input
        Destroyed       // the data set is going away
    };
    Kind kind;
    int row = -1;
};

// The system's in-memory row set: fields, rows with original values and status, a current row, edit
// states and events, filters, client-side sort, bookmarks, and the three ways of writing back.
// Rows are read completely when opened (a client-side cursor). Not thread-safe; views observe it.
class DataSet {
public:
    DataSet();
    ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // ---- fields
    // A program-defined field: for an in-memory buffer (then open()) or a calculated field. Fields added
    // before opening from SQL survive the open; a data field whose name matches a column is bound to it.
    Field& addField(const QString& name, FieldType type, int size = 0, FieldKind kind = FieldKind::Data);
    int FieldCount() const { return int(m_fields.size()); }
    Field& Fields(int index) const { return *m_fields.at(index); }
    // Case-insensitive; nullptr when there is no such field.
    Field* FindField(const QString& name) const;
    // Case-insensitive; a missing name gives an inert null field (and errorText() names it).
    Field& FieldByName(const QString& name) const;
    int fieldIndex(const QString& name) const;
    QStringList fieldNames() const;
    QVariant FieldValues(const QString& name) const;
    bool setFieldValues(const QString& name, const QVariant& value);

    // ---- opening
    void setConnection(Connection* conn) { m_conn = conn; }
    Connection* connection() const { return m_conn; }
    void setCommandText(const QString& sql) { m_sql = sql; }
    QString CommandText() const { return m_sql; }
    void setParams(const Params& params) { m_params = params; }
    void setParam(const QString& name, const QVariant& value) { m_params.insert(name, value); }
    const Params& params() const { return m_params; }
    // Runs the statement and reads every row. Without a statement, opens an empty in-memory set.
    bool open(Connection& conn, const QString& sql, const Params& params = {});
    bool open();
    bool Requery();
    void Close();
    bool Active() const { return m_state != DataSetState::Inactive; }
    DataSetState State() const { return m_state; }

    // ---- writing back
    void setLockType(LockType type) { m_lockType = type; }
    LockType lockType() const { return m_lockType; }
    void setCachedUpdates(bool on) { m_lockType = on ? ltBatchOptimistic : ltOptimistic; }
    bool cachedUpdates() const { return m_lockType == ltBatchOptimistic; }
    bool CanModify() const { return Active() && m_lockType != ltReadOnly; }
    void setUpdateTable(const QString& table);
    QString updateTable() const { return m_updateTable; }
    void setKeyFields(const QStringList& fields) { m_keyFields = fields; }
    QStringList keyFields() const { return m_keyFields; }
    // The fields written to the update table. Empty: every data field that is a column of the table.
    void setUpdateFields(const QStringList& fields);
    QStringList updateFields() const { return m_updateFieldNames; }
    // Sends every pending deletion, change and insertion (in that order, so a key freed by a deletion
    // can be reused). Runs in its own transaction unless the connection already has one. On failure the
    // pending rows stay pending and errorText() holds the connection's error.
    bool UpdateBatch();
    // Drops every pending change: inserted rows go, changed and deleted rows come back as read.
    void CancelUpdates();
    // Takes every pending change as stored, without writing anything (the caller wrote the rows).
    void CommitUpdates();
    bool hasPendingUpdates() const;
    RowStatus rowStatus() const;

    // ---- navigation (positions are 0-based; RecNo is 1-based, 0 when empty)
    bool First();
    bool Last();
    bool Next();
    bool Prior();
    bool MoveBy(int distance);
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    int RecordCount() const { return int(m_view.size()); }
    bool IsEmpty() const { return m_view.empty(); }
    int RecNo() const { return m_cur + 1; }
    bool setRecNo(int recNo) { return setCurrentRow(recNo - 1); }
    int currentRow() const { return m_cur; }
    bool setCurrentRow(int row);

    // ---- editing
    bool Append();
    bool Insert();
    bool Edit();
    bool Post();
    bool Cancel();
    bool Delete();
    bool Modified() const { return m_modified; }
    // From a Before* event or an OnValidate handler: refuse the operation under way.
    void abort(const QString& message = {});
    // Why the last failing call failed.
    QString errorText() const { return m_error; }

    // ---- filter, sort, search
    // Expressions such as "GoodsId > 0", "Code = 'abc' and Name LIKE '%x%'", "Memo IS NULL".
    bool setFilter(const QString& expression);
    QString Filter() const { return m_filterText; }
    // A predicate reading the candidate row through the fields; applied with the expression.
    void setFilterFunction(std::function<bool(DataSet&)> predicate);
    bool setFiltered(bool on);
    bool Filtered() const { return m_filtered; }
    // "Code", "Code DESC, Name": stable, nulls first in ascending order. Empty restores the read order.
    bool setSort(const QString& fields);
    QString Sort() const { return m_sortText; }
    // Field names separated by ';' or ','; values a single QVariant or a QVariantList.
    bool Locate(const QString& keyFields, const QVariant& keyValues, LocateOptions options = {});
    // The result field(s) of the first matching row (a QVariantList for several), without moving.
    QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);

    Bookmark GetBookmark() const;
    bool GotoBookmark(const Bookmark& bookmark);
    void FreeBookmark(Bookmark& bookmark) { bookmark = {}; }
    bool BookmarkValid(const Bookmark& bookmark) const;

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // ---- persistence: the fields with their types and properties and every row, as JSON (UTF-8):
    // {"format":"jxc.dataset","version":1,
    //  "fields":[{"name","type","size","kind","readOnly","visible","displayFormat","displayLabel"}],
    //  "rows":[[v,...], {"status":"inserted|modified|deleted","values":[...],"original":[...]}]}
    // Values: null, numbers, text, true/false; dates "YYYY-MM-DD", times "YYYY-MM-DD HH:MM:SS", blobs
    // base64. An unchanged row is a plain array; a pending row keeps its status and original values.
    QByteArray saveToBytes() const;
    bool loadFromBytes(const QByteArray& bytes);
    bool SaveToFile(const QString& path) const;
    bool LoadFromFile(const QString& path);

    // ---- for views: values by view position without moving the current row
    QVariant valueAt(int row, int fieldIndex) const;
    // A figure the program works out for a row it read (a report's running balance), by view position:
    // set as it is, without editing the row, so nothing is kept to write back. The value must be of the
    // field's type.
    bool setValueAt(int row, int fieldIndex, const QVariant& value);
    QString displayTextAt(int row, int fieldIndex) const;
    DataSetEvent<const DataSetChange&>::Id addObserver(std::function<void(const DataSetChange&)> observer);
    void removeObserver(DataSetEvent<const DataSetChange&>::Id id) { m_observers.detach(id); }

    // ---- events
    DataSetEvent<DataSet&> AfterOpen;
    DataSetEvent<DataSet&> BeforeClose;
    DataSetEvent<DataSet&> BeforeInsert;
    DataSetEvent<DataSet&> OnNewRecord;
    DataSetEvent<DataSet&> AfterInsert;
    DataSetEvent<DataSet&> BeforeEdit;
    DataSetEvent<DataSet&> AfterEdit;
    DataSetEvent<DataSet&> BeforePost;
    DataSetEvent<DataSet&> AfterPost;
    DataSetEvent<DataSet&> AfterCancel;
    DataSetEvent<DataSet&> BeforeDelete;
    DataSetEvent<DataSet&> AfterDelete;
    DataSetEvent<DataSet&> BeforeScroll;
    DataSetEvent<DataSet&> AfterScroll;
    DataSetEvent<DataSet&> OnCalcFields;
    DataSetEvent<DataSet&, const QString&, PostErrorAction&> OnPostError;

private:
    friend class Field;
    struct Row {
        QList<QVariant> values;
        std::unique_ptr<QList<QVariant>> original; // values as read, once the row was changed
        RowStatus status = RowStatus::Unchanged;
        bool dead = false; // discarded; kept so that bookmarks of other rows stay valid
    };
    struct SortKey {
        int field;
        bool descending;
    };

    // Field access from Field.
    int accessRow() const;
    QVariant storedValue(int fieldIndex) const;
    QVariant oldValue(int fieldIndex) const;
    bool setFieldValue(Field& field, const QVariant& value);
    void fieldDisplayChanged();
    bool fail(const QString& message);

    // Opening (DataSetSql.cpp).
    void bindResultFields(QSqlQuery& q);
    bool loadRows();
    void finishOpen(bool fireAfterOpen);
    void rebuildFieldIndex();
    bool fieldsMatchColumns(const QSqlRecord& rec) const;
    void clearRows();

    // Writing (DataSetSql.cpp).
    bool immediateWrites() const;
    bool resolveUpdateColumns();
    bool writeInsert(int row);
    bool writeUpdate(int row);
    bool writeDelete(int row);
    bool whereByKey(int row, QString& where, Params& params);

    // Rows and view.
    int newRow();
    bool enterInsert(int pos, int r);
    void discardRow(int row);
    void rebuildView(int keepRow); // keepRow: the row to stay on, else the first
    void compileFilter();
    bool rowPassesFilter(int row);
    bool parseSort(const QString& text, std::vector<SortKey>& keys);
    void calcRow(int row);
    void calcAll();
    bool hasCalcFields() const;
    bool checkBrowseMode();
    bool scrollTo(int pos, bool alwaysNotify);
    void updateEdges();
    bool runBefore(DataSetEvent<DataSet&>& event);
    bool runGuarded(const std::function<void()>& call); // false when the call aborted
    bool postWrite();
    int findRow(const QStringList& fields, const QVariantList& values, LocateOptions options);
    void notify(DataSetChange::Kind kind, int row = -1);

    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, int> m_fieldIndex;      // lower-case name -> index
    QHash<QString, int> m_exactFieldIndex; // name as the field has it -> index
    // The last names looked up, by their text buffer: the rules ask for the same few fields, spelled by
    // the same literals, for every line. Holding the string keeps its buffer from being reused.
    struct RecentName {
        QString name;
        int index = -1;
    };
    mutable std::array<RecentName, 16> m_recentNames;
    mutable size_t m_nextRecentName = 0;
    mutable std::unique_ptr<Field> m_missingField;

    std::vector<Row> m_rows;  // storage; a row's index here is its bookmark
    std::vector<int> m_order; // live rows in read order (pending deletions included)
    std::vector<int> m_view;  // rows shown: m_order filtered and sorted
    int m_cur = -1;           // position in m_view
    int m_override = -1;      // row read while calculating or filtering
    int m_returnRow = -1;     // row to come back to when an insert is cancelled
    QList<QVariant> m_editSaved;
    quint64 m_generation = 1;

    DataSetState m_state = DataSetState::Inactive;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    bool m_abort = false;
    QString m_abortMessage;
    QString m_error;

    Connection* m_conn = nullptr;
    QString m_sql;
    Params m_params;
    LockType m_lockType = ltOptimistic;
    QString m_updateTable;
    QStringList m_keyFields;
    QStringList m_updateFieldNames;
    std::vector<std::pair<int, QString>> m_updateColumns; // field index, column name
    bool m_updateColumnsResolved = false;

    QString m_filterText;
    std::unique_ptr<FilterExpression> m_filterExpr;
    std::function<bool(DataSet&)> m_filterFn;
    bool m_filtered = false;
    QString m_sortText;

    int m_disableCount = 0;
    bool m_suppressed = false;
    DataSetEvent<const DataSetChange&> m_observers;
};

} // namespace jxc

Q_DECLARE_OPERATORS_FOR_FLAGS(jxc::LocateOptions)

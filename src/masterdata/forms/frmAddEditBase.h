#pragma once

#include "DetailLayout.h"
#include "db/DataSet.h"
#include "framework/forms/DialogBase.h"
#include "masterdata/AddEditRecord.h"

#include <QHash>

#include <functional>
#include <memory>

class QPushButton;
class QTabWidget;

namespace jxc {

class FieldLink;

// The add/edit dialog of one master row, built from its member's layout: editors bound to the row of
// AddEditRecord, the buttons "新增(F2)", "保存(F4)", "退出(Esc)" and the unsaved-data question on
// closing. The opener sets DialogSql, KeyField, KeyValue and mode, then shows it (run()); every showing
// re-opens the row.
class TfrmAddEditBase : public TfrmDialogBase {
    Q_OBJECT
public:
    using Runner = std::function<void(TfrmAddEditBase& dialog)>;

    explicit TfrmAddEditBase(MasterKind kind, QWidget* parent = nullptr);
    // A member defined outside the family's tables; both must outlive the dialog.
    TfrmAddEditBase(const DetailMember& member, const DetailLayout& layout, QWidget* parent = nullptr);
    ~TfrmAddEditBase() override;

    QString DialogSql;
    QString KeyField;
    QString KeyValue;
    EditMode mode = EditMode::emNew;

    const DetailMember& member() const { return m_member; }
    // Opens the row for the mode, the choice lists and the button states (after the common steps).
    void InitForm() override;
    // "新增": a new row (false while one is being edited).
    bool acNewExecute();
    // "保存": the member's save; focuses the editor it names and closes when the member says so.
    SaveResult acSaveExecute();
    // The unsaved-data question; true when the dialog may close.
    bool FormCloseQuery();

    DataSet& dtsBaseData() { return m_row; }
    AddEditRecord* record() const { return m_record; }
    QPushButton* spAddNew() const { return m_addNew; }
    QPushButton* spSave() const { return m_save; }
    QPushButton* spExit() const { return m_exit; }
    // The editor of a control name ("dbeClientCode") or nullptr.
    QWidget* editor(const QString& name) const { return m_editors.value(name); }
    // A type field's picker (its "…" button, or the key C in it): the tree of the field, the picked
    // code into the row. True when a type was picked.
    bool pickType(const QString& editorName);
    // The page of that index, nullptr for a dialog without it.
    QWidget* page(int index) const;

    // Shows the dialog modally, or hands it to the installed runner (tests drive the dialog there).
    void run();
    static void setRunner(Runner runner);

Q_SIGNALS:
    // A save went through: the list behind re-runs its query.
    void RefreshList();

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A member with a frame of its own (goods) replaces these: the record on the connection, opening
    // the row, a new row, the save, and the editors' states after each of them.
    virtual AddEditRecord* createRecord(Connection& conn);
    virtual bool openRecord();
    virtual bool newRecord();
    virtual SaveResult saveRecord();
    virtual void updateEditorStates() {}
    // KeyValue as the key column's value: the surrogate keys are integers.
    QVariant keyVariant() const;

private:
    void buildEditors();
    QWidget* makeEditor(const DetailEditor& e);
    void fillLookups();
    void refreshUnbound();
    void commitEditors();
    void focusField(const QString& field);
    void setButtons(bool addNew, bool save);

    const DetailMember& m_member;
    const DetailLayout& m_layout;
    DataSet m_row;
    DataSet m_lookup;
    std::unique_ptr<AddEditRecord> m_ownRecord;
    AddEditRecord* m_record = nullptr;
    QHash<QString, QWidget*> m_editors;
    QList<FieldLink*> m_links;
    QTabWidget* m_pages = nullptr;
    QPushButton* m_addNew;
    QPushButton* m_save;
    QPushButton* m_exit;
};

// Opens a dialog on a new row of the list: its query with "1<>1" in place of the condition, no key,
// mode new. Does nothing without a dialog.
void ShowAddEditDialog(TfrmAddEditBase* dialog, const QString& listSql, const QString& keyField,
                       Connection* conn);

} // namespace jxc

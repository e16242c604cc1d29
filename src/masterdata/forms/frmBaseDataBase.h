#pragma once

#include "db/DataSet.h"
#include "framework/forms/StyleBase.h"
#include "masterdata/AddEditRecord.h"

class QAction;
class QToolButton;

namespace jxc {

class DBGrid;
class TfrmAddEditBase;

// The list of one master table: the grid over the data dictionary's view (ViewID, its one "%s" taking
// Condition), the tool bar 新增/修改/删除/查找/打印/导出/设置列/保存界面/退出, title-click sorting, and the
// detail dialog the list owns. A member is this form with its module code and its dialog.
class TfrmBaseDataBase : public TfrmStyleBase {
    Q_OBJECT
public:
    explicit TfrmBaseDataBase(QWidget* parent = nullptr);
    ~TfrmBaseDataBase() override;

    QString Condition = QStringLiteral("1=1");
    QString ListSql; // the view's statement, read by InitForm
    QString KeyField;

    // The dialog becomes the list's (owned); its saves re-run the list.
    void setDetailDialog(TfrmAddEditBase* dialog);
    TfrmAddEditBase* DetailDialog() const { return m_dialog; }

    DBGrid* gdBaseData() const { return m_grid; }
    DataSet& qryBaseData() { return m_qry; }
    QToolButton* tbAA() const { return m_spare; }
    // The tool bar's action that holds tbAA: a tool bar shows or hides its widgets through their actions.
    QAction* spareAction() const { return m_spareAction; }

    // Module, rights, then the view's statement and key, the rows, the print menu and the columns.
    void InitForm() override;
    // Re-runs the list with Condition, staying on the current row where it still exists.
    bool OpenList();

    // Sets the dialog up for a mode (edit and view: the current row); false when there is nothing to
    // open. The acXxx operations then run it.
    bool prepareDetail(EditMode mode);
    virtual void acNewExecute();
    virtual void acEditExecute();
    virtual void gdBaseDataDblClick();
    virtual void acDelExecute();
    // The condition dialog; applyCondition is its result: a new condition re-runs the list.
    void acSearchExecute();
    bool applyCondition(const QString& condition, const QString& summary = {});
    void acExportExecute();
    void acSetColumnExecute();
    virtual void acSaveColumnSetExecute();

protected:
    // The list's rows were (re)read: a member adjusts them (sort, masks) here.
    virtual void afterListOpen() {}
    // An "order by" the list's statement is opened with (the server sorts faster than the client).
    virtual QString listOrder() const { return {}; }
    QVariant currentKey();
    // How the list is opened: read-only, or written row by row (the goods list's grid entry).
    void setListLock(LockType lock) { m_listLock = lock; }
    // Re-reads the list after a delete, staying at the same position (else the last row).
    void reopenAfterDelete();

private:
    DataSet m_qry;
    DataSet m_search;
    DBGrid* m_grid;
    QToolButton* m_spare;
    QAction* m_spareAction;
    TfrmAddEditBase* m_dialog = nullptr;
    LockType m_listLock = ltReadOnly;
};

} // namespace jxc

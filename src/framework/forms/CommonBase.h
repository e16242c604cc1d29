#pragma once

#include "FormCore.h"
#include "frmBase.h"

class QAbstractItemView;
class QMenu;

namespace jxc {

class DBGrid;
class FormReport;
class PrintMenu;

// The base of every form of the system: the actions of the catalogue, the connection, the module's
// name and rights, keyboard navigation and the system-log entries of entering and leaving (see
// FormCore). Showing runs InitForm; a form refused by ApplyRights shows the message and closes itself.
class TfrmCommonBase : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmCommonBase(QWidget* parent = nullptr);
    ~TfrmCommonBase() override;

    FormCore& core() { return *m_core; }
    const FormCore& core() const { return *m_core; }
    QAction* action(const QString& name) const { return m_core->action(name); }

    void AssignConnection(Connection* conn) { m_core->AssignConnection(conn); }
    Connection* connection() const { return m_core->connection(); }

    QString moduleCode() const { return m_core->ModuleCode; }
    void setModuleCode(const QString& code) { m_core->ModuleCode = code; }
    QString viewId() const { return m_core->ViewID; }
    void setViewId(const QString& id) { m_core->ViewID = id; }
    QString moduleName() const { return m_core->ModuleName; }
    bool noRight() const { return m_core->NoRight; }

    // Lays a DBGrid's columns out from the view's definitions (after the dictionary's messages when it
    // cannot be read, leaving the grid as it was). A form whose columns are fixed in code overrides it.
    virtual void LoadGridColumns(QAbstractItemView* grid, const QString& viewId);
    // Stores the grid's current columns as the view's definitions ("保存界面"); silent, false when
    // nothing was stored.
    bool SaveGridColumns(DBGrid* grid, const QString& viewId);
    // Printing (PrintMenu): the form registers its data sets with report() and calls BuildPrintMenu when
    // initialised. PrintMenuClick prints here; forms override it to make their data ready first.
    // BeforePrintReport runs after the template is loaded and its variables set, before it prints.
    virtual void PrintWithTemplate(QAction* menuItem);
    virtual void PrintMenuClick(QAction* menuItem);
    virtual void BeforePrintReport();
    void BuildPrintMenu();
    PrintMenu& printMenu() const { return *m_print; }
    QMenu* ppmPrint() const;
    FormReport& report() const;
    // Enables the guarded actions the operator holds; refuses an operator without the base right.
    virtual void ApplyRights();
    // Runs when the form is shown: module name, rights, caption. Derived forms open their data after it
    // unless noRight() is set.
    virtual void InitForm();
    // A new bill number of the kind on the form's connection; empty when none could be taken.
    virtual QString NewBillNo(const QString& billId);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    FormCore* m_core;
    PrintMenu* m_print;
};

} // namespace jxc

#pragma once

#include "db/DataSet.h"
#include "framework/forms/CommonBase.h"
#include "printing/ReportInput.h"
#include "printing/ReportTemplate.h"

#include <QDate>

class QLabel;
class QPushButton;

namespace jxc {

class DBGrid;

// One bill list: its class name (what bill forms and menus ask for), view, module and caption.
struct BillListEntry {
    QString className;
    QString viewId;
    QString moduleCode;
    QString caption;
};

// The stored bills of one kind that match a condition (by default a date range): filter, sort by
// titles, export, print, and choose one by 确定, Enter or a double click. A bill form hands in the
// condition it kept from its previous search and keeps the list's condition for the next one. The
// descendants (BillListForms.h) only give the view and the module.
class TfrmBillList : public TfrmCommonBase {
    Q_OBJECT
public:
    explicit TfrmBillList(const BillListEntry& entry, QWidget* parent = nullptr);
    ~TfrmBillList() override;

    // The condition (SQL for the view's "%s") and its caption; an empty condition takes the default
    // date range when the list is initialised.
    void setCondition(const QString& sql, const QString& caption);
    QString conditionSql() const { return m_condition; }
    QString conditionCaption() const { return m_caption; }
    // The chosen bill number; empty until 确定 chose a row.
    QString chosenBillNo() const { return m_chosen; }
    // The view's statement followed by " where %s".
    QString listSql() const { return m_listSql; }

    // The default condition: bills of `from` to `to`, both inclusive, and its caption.
    static QString dateRangeCondition(Connection& conn, const QDate& from, const QDate& to,
                                      QString* caption = nullptr);

    // Module name and caption, then the statement, the default condition, the rows and the columns.
    void InitForm() override;
    // Lists check no right of their own.
    void ApplyRights() override {}

    // Re-runs the statement with the condition in force; false (after the message) on an error.
    bool openResult();
    // A confirmed filter: an empty condition is every row ("1=1", empty caption); a condition other
    // than the one in force re-runs the list. True when it was re-run.
    bool applyCondition(const QString& condition, const QString& caption);

    void btnSearchClick();
    // 确定, Enter, double click: the current row's number, and close (nothing chosen without rows).
    void btnOKClick();
    void btnCancelClick();
    void btnExportClick();
    // Writes the rows to the file for a chosen name; false after the message when it failed.
    bool exportTo(const QString& chosen);
    void btnPrintClick();
    // What printing lays out: the grid's columns fitted to the page width within 2 mm margins, the
    // caption centred above, and the grid's rows with the condition's caption.
    printing::ReportTemplate printTemplate() const;
    printing::ReportInput printInput();

    DBGrid* gdResult() const { return m_grid; }
    DataSet& dtsResult() { return m_result; }
    QPushButton* btnSearch() const { return m_search; }
    QLabel* lblCondition() const { return m_lblCondition; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataSet m_result;
    DataSet m_searchBuffer; // the condition dialog's conditions while the list lives
    QString m_listSql;
    QString m_condition;
    QString m_caption;
    QString m_chosen;
    DBGrid* m_grid;
    QPushButton* m_search;
    QLabel* m_lblCondition;
};

} // namespace jxc

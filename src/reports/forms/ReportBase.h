#pragma once

#include "db/DataSet.h"
#include "framework/forms/StyleBase.h"
#include "reports/ReportCatalogue.h"

#include <QDate>

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace jxc {

class DBGrid;

namespace reports {
class ReportEngine;
}

// Every report of the catalogue is this form with the report's settings: the statement of its view with
// the condition in force, the condition dialog and its search rule, footers, sort by titles, export, the
// print menu, column settings and saved layouts, cost masking and the drill-downs to a detail report or
// a bill form. The ledger details add their dates, partner and 查询; the receivables-due alert its date.
class TfrmReportBase : public TfrmStyleBase {
    Q_OBJECT
public:
    explicit TfrmReportBase(const reports::ReportSettings& settings, QWidget* parent = nullptr);
    ~TfrmReportBase() override;

    const reports::ReportSettings& settings() const { return m_settings; }

    // Set before showing: replaces the condition the report would start with (a drill-down).
    void setCondition(const QString& condition, const QString& caption);
    QString condition() const;
    QString conditionCaption() const;
    // Ledger details, before showing: the partner (0: every partner), its name and the days.
    void setLedgerFilter(int filterId, const QString& filterName, const QDate& start, const QDate& end);
    // The day the windows count from; today unless a test sets another.
    void setToday(const QDate& day) { m_today = day; }

    void InitForm() override;
    void PrintMenuClick(QAction* menuItem) override;

    void acSearchExecute();
    void acExportExecute();
    // Writes the workbook; false after the message when it failed.
    bool exportTo(const QString& path);
    // Double click (and Enter where the report drills on it).
    void gdResultDblClick();
    // 查询 of the ledger details; the date picker's change of the receivables-due alert.
    void btnSearchClick();
    void dtpDateChange();
    void edtPartnerButtonClick();
    // The business log's 操作单据 (double click and Enter press it): the row's bill in its form.
    void ToolButton2Click();

    DBGrid* gdResult() const { return m_grid; }
    DataSet& dtsResult() { return m_result; }
    QLabel* lblCondition() const { return m_lblCondition; }
    QDateEdit* dteStartDate() const { return m_start; }
    QDateEdit* dteEndDate() const { return m_end; }
    QDateEdit* dtpDate() const { return m_date; }
    QLineEdit* edtPartner() const { return m_partner; }
    QComboBox* cmbBankName() const { return m_bank; }
    DataSet& dtsSearch() { return m_search; }
    reports::ReportEngine* engine() const { return m_engine.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDateRange();
    void finishRangePanel(const QString& label, QWidget* chooser);
    void buildLedgerPanel();
    void buildExpiryPanel();
    void buildBankPanel();
    void openBanks();
    // The stock quantity reports' and the profit statement's own searches.
    void searchStockQuantity();
    void searchProfitStatement();
    // After a run: masks, number formats, caption and footers.
    void afterRun();
    void computeFooters();
    // Opens a form of the registry by class name modally over this one; nullptr when none is known.
    void openBill(const QString& formClass, const QString& billNo);
    void openReport(TfrmReportBase* form);

    reports::ReportSettings m_settings;
    std::unique_ptr<reports::ReportEngine> m_engine;
    DataSet m_result;
    DataSet m_search; // the condition dialog's rows while the form lives
    QString m_presetCondition;
    QString m_presetCaption;
    bool m_preset = false;
    QDate m_today;
    int m_filterId = 0;
    QString m_filterName;
    DBGrid* m_grid;
    QLabel* m_lblCondition;
    QDateEdit* m_start = nullptr;
    QDateEdit* m_end = nullptr;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_partner = nullptr;
    QComboBox* m_bank = nullptr;
    DataSet m_banks;
    QString m_lastConditionSql; // stock quantity reports: the dialog's last condition text
    QPushButton* m_btnSearch = nullptr;
};

// Registers every report of the catalogue under its class name.
void registerReportForms();

} // namespace jxc

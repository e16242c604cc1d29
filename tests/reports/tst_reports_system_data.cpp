// The reports' system data: the files are what the dictionary's generators make, and a fresh set holds
// a statement that runs, columns the result has, query fields and a readable template for every report.
#include "ReportFixture.h"

#include "db/Connection.h"
#include "framework/DataDictionary.h"
#include "printing/TemplateSerializer.h"
#include "reports/ReportDictionary.h"
#include "reports/ReportEngine.h"

#include <QFile>

using namespace jxc;
using namespace jxc::reports;
using jxc::test::ReportTest;

namespace {

// Set to the source folder data/system to write the generators' texts there.
const char* kRegenerate = "JXC_REGENERATE_REPORT_DATA";

TEST(ReportSystemData, FilesAreWhatTheGeneratorsMake) {
    const QList<QPair<QString, QString>> files = {{"360_S_VTable_reports.sql", reportViewsSql()},
                                                  {"361_Q_ModuleQuery_reports.sql", reportQueryModulesSql()},
                                                  {"362_Q_QueryField_reports.sql", reportQueryFieldsSql()},
                                                  {"363_M_Report_reports.sql", reportTemplatesSql()},
                                                  {"370_S_VTable_stock_reports.sql", reportViewsSql(stockReportViews())},
                                                  {"371_Q_ModuleQuery_stock_reports.sql",
                                                   reportQueryModulesSql(stockReportViews())},
                                                  {"372_Q_QueryField_stock_reports.sql",
                                                   reportQueryFieldsSql(stockReportViews())},
                                                  {"373_M_Report_stock_reports.sql", reportTemplatesSql(stockReportViews())}};
    for (const auto& [name, made] : files) {
        QFile file(":/jxc/data/system/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString stored = QString::fromUtf8(file.readAll());
        if (stored != made && qEnvironmentVariableIsSet(kRegenerate)) {
            QFile out(qEnvironmentVariable(kRegenerate) + "/" + name);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(made.toUtf8());
        }
        EXPECT_EQ(stored, made) << name.toStdString() << ": run this test with " << kRegenerate
                                << "=<source path of data/system>";
    }
}

TEST(ReportSystemData, EveryReportHasItsViewAndSettings) {
    for (const ReportSettings& s : reportCatalogue()) {
        const ReportView* v = findReportView(s.moduleCode());
        ASSERT_TRUE(v) << s.moduleCode().toStdString();
        EXPECT_EQ(v->sql.count("%s"), 1) << s.moduleCode().toStdString();
        // What the client reads must be a column of the grid's definitions.
        QStringList read = s.footerFields;
        read << s.drill.keyField << s.drill.nameField << s.printSort;
        if (s.billTypes != BillTypes::None && s.billTypes != BillTypes::Fixed) read << "BillType" << "BillNo";
        for (const QString& f : read) {
            if (f.isEmpty()) continue;
            const bool listed = std::any_of(v->columns.cbegin(), v->columns.cend(),
                                            [&](const ViewColumn& c) { return c.fieldName == f; });
            EXPECT_TRUE(listed) << s.moduleCode().toStdString() << " " << f.toStdString();
        }
    }
}

class ReportSystemDataTest : public ReportTest {};
JXC_INSTANTIATE_BACKENDS(ReportSystemDataTest);

// Every statement runs with its initial condition on an empty set and returns the grid's columns; every
// report has its name, its template and, where it has a dialog, its query fields.
TEST_P(ReportSystemDataTest, EveryStatementRunsOnAFreshSet) {
    for (const ReportSettings& s : reportCatalogue()) {
        SCOPED_TRACE(s.moduleCode().toStdString());
        ReportEngine engine(*m_conn, s);
        engine.setDefaults(m_today);
        DataSet result;
        QString error;
        ASSERT_TRUE(engine.run(result, &error)) << error.toStdString();
        for (const ViewColumn& c : findReportView(s.moduleCode())->columns)
            EXPECT_TRUE(result.FindField(c.fieldName)) << c.fieldName.toStdString();
        const QVariant bytes = m_conn->scalar(
            "SELECT RptData FROM M_Report WHERE ModuleId = :m AND RptName = '标准样式'", {{"m", s.moduleCode()}});
        EXPECT_TRUE(printing::TemplateSerializer::load(bytes.toByteArray()));
        if (s.kind != ReportKind::LedgerDetail && s.kind != ReportKind::BankDetail && s.kind != ReportKind::ChargeExpiry)
            EXPECT_GT(count("SELECT count(*) FROM Q_QueryField WHERE QueryCode = :m", {{"m", s.moduleCode()}}), 0);
    }
}

} // namespace

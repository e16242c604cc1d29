// The templates of a module in M_Report: listing, bytes, names unique per module, the standard template
// kept, files in and out, and what a form's print is prepared from. On both backends.
#include "AccountSetTest.h"
#include "ScriptedMessages.h"

#include "db/DataSet.h"
#include "db/WorkingState.h"
#include "framework/FormReport.h"
#include "framework/ReportTemplates.h"
#include "printing/DefaultTemplates.h"
#include "printing/TemplateSerializer.h"

#include <QFile>
#include <QTemporaryDir>

using namespace jxc;
using jxc::printing::DefaultTemplates;
using jxc::test::AccountSetTest;
using jxc::test::ScriptedMessages;

namespace {

// Bytes no text conversion survives: a zero, invalid UTF-8 and a CR LF.
const QByteArray kBinary = QByteArray("a\0b\xff\xfe\r\n\xe5\x8d", 9);

// Collects each row's rptName in list order. An empty optional, meaning the listing failed, gives
// an empty list, so a failed list() shows up as a mismatch against the expected names.
QList<QString> names(const std::optional<QList<ReportTemplateRow>>& rows) {
    QList<QString> out;
    for (const ReportTemplateRow& r : rows.value_or(QList<ReportTemplateRow>()))
        out << r.rptName;
    return out;
}

// Returns a marker instead of an empty array when the file cannot be opened, so a missing export
// can never compare equal to the expected bytes.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

class ReportTemplatesTest : public AccountSetTest {
protected:
    // The base setup may skip or fail, for example when a backend is unavailable; in that case no
    // statement is run on the connection.
    void SetUp() override {
        AccountSetTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The cases count their own rows: the templates a new set ships with go first.
        run("DELETE FROM M_Report");
    }
    // Records every message shown during a case. The tests check shown.size() and lastText() to
    // prove both which refusals spoke and that the successful paths stayed silent.
    ScriptedMessages msgs;
};
JXC_INSTANTIATE_BACKENDS(ReportTemplatesTest);

// add() returns nonzero ids that grow with insertion, and trims the name: " 带价格 " is listed as
// "带价格". The same name may exist in two modules. kBinary must come back byte for byte.
TEST_P(ReportTemplatesTest, RowsOfTheModuleWithTheirExactBytes) {
    ReportTemplates buy(*m_conn, "frmBuy");
    ReportTemplates sale(*m_conn, "frmSale");
    const int a = buy.add(DefaultTemplates::kStandardName, "{}");
    const int b = buy.add(" 带价格 ", kBinary);
    const int c = sale.add("带价格", "x");
    ASSERT_TRUE(a && b && c) << error();
    EXPECT_LT(a, b);
    // The standard name is listed as "标准样式", and frmSale's "带价格" does not appear in frmBuy's list.
    EXPECT_EQ(names(buy.list()), (QList<QString>{"标准样式", "带价格"})) << "trimmed, other modules apart";
    EXPECT_EQ(buy.loadBytes(b), kBinary);
    EXPECT_EQ(buy.findByName("带价格"), b);
    EXPECT_EQ(sale.findByName("带价格"), c);

    // Saving b must not touch c, which has the same name in another module: c still loads "x".
    ASSERT_TRUE(buy.saveBytes(b, "new")) << error();
    EXPECT_EQ(buy.loadBytes(b), QByteArray("new"));
    EXPECT_EQ(sale.loadBytes(c), QByteArray("x"));
    // Id 9999 is absent because SetUp emptied M_Report and only three rows were added. An update
    // that matches no row must report false.
    EXPECT_FALSE(buy.saveBytes(9999, "x")) << "a row that is gone is not reported as saved";
    EXPECT_EQ(buy.loadBytes(9999), std::nullopt);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// Clashing names are checked after trimming, and only within the module. A refused add or rename
// shows the exact text below, including its trailing space.
TEST_P(ReportTemplatesTest, NamesAreUniqueWithinTheModule) {
    ReportTemplates buy(*m_conn, "frmBuy");
    const int standard = buy.add(DefaultTemplates::kStandardName, "s");
    const int other = buy.add("小票", "o");
    ASSERT_TRUE(standard && other) << error();
    const QString taken = "报表名称[小票]已经存在，请换一个名称！ ";

    EXPECT_EQ(buy.add("小票", "again"), 0);
    EXPECT_EQ(msgs.lastText(), taken);
    // " 小票" is trimmed before the check, so it clashes with the other row.
    EXPECT_FALSE(buy.rename(standard, " 小票"));
    EXPECT_EQ(msgs.lastText(), taken);
    EXPECT_EQ(names(buy.list()), (QList<QString>{"标准样式", "小票"}));
    // One message for each of the two refusals above. The later checks keep this at 2, so the
    // blank name, the self-rename and the foreign row all fail or pass silently.
    EXPECT_EQ(msgs.shown.size(), 2);

    EXPECT_FALSE(buy.rename(other, "  ")) << "no name: nothing happens";
    // The uniqueness check leaves out the row being renamed, so keeping its own name succeeds.
    EXPECT_TRUE(buy.rename(other, "小票")) << "its own name is not taken";
    EXPECT_TRUE(buy.rename(standard, "旧标准")) << "the standard template may be renamed: " << error();
    EXPECT_EQ(names(buy.list()), (QList<QString>{"旧标准", "小票"}));
    // A ReportTemplates bound to frmSale cannot rename a frmBuy row, even though the id exists.
    EXPECT_FALSE(ReportTemplates(*m_conn, "frmSale").rename(other, "别的")) << "another module's row";
    EXPECT_EQ(msgs.shown.size(), 2);
}

TEST_P(ReportTemplatesTest, TheStandardTemplateIsNeverDeleted) {
    ReportTemplates buy(*m_conn, "frmBuy");
    const int standard = buy.add(DefaultTemplates::kStandardName, "s");
    const int other = buy.add("小票", "o");
    int asked = 0;
    // Builds a confirmation callable that counts how often it was asked and gives a fixed answer.
    // It captures asked by reference, so it must not outlive this test.
    auto confirm = [&](bool yes) {
        return [&asked, yes] {
            ++asked;
            return yes;
        };
    };

    // The standard row is refused before the confirmation is asked: asked stays 0.
    EXPECT_FALSE(buy.remove(standard, confirm(true)));
    EXPECT_EQ(msgs.lastText(), "报表[标准样式]不允许删除！ ");
    EXPECT_EQ(asked, 0) << "refused before the question";
    // A declined confirmation leaves the row in place after asking exactly once.
    EXPECT_FALSE(buy.remove(other, confirm(false)));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(names(buy.list()), (QList<QString>{"标准样式", "小票"}));
    // Called without a confirmation on a row of another module, remove still fails.
    EXPECT_FALSE(ReportTemplates(*m_conn, "frmSale").remove(other)) << "another module's row";
    EXPECT_TRUE(buy.remove(other, confirm(true))) << error();
    EXPECT_EQ(names(buy.list()), (QList<QString>{"标准样式"}));
}

TEST_P(ReportTemplatesTest, ImportAndExportKeepTheBytes) {
    QTemporaryDir dir;
    // The listed name is the file's base name, extension included: "进货单样式.rpt".
    const QString source = dir.filePath("进货单样式.rpt");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kBinary);
    }
    ReportTemplates buy(*m_conn, "frmBuy");
    const int id = buy.importFile(source);
    ASSERT_NE(id, 0) << error();
    EXPECT_EQ(names(buy.list()), (QList<QString>{"进货单样式.rpt"})) << "the file's name without its folder";
    EXPECT_EQ(buy.loadBytes(id), kBinary);

    const QString target = dir.filePath("导出");
    ASSERT_TRUE(buy.exportFile(id, target));
    EXPECT_EQ(readFile(target), kBinary);
    EXPECT_TRUE(msgs.shown.isEmpty());

    // Three messages follow: a clash for the same name imported again, a read failure for a
    // missing file, and a write failure for a folder that does not exist.
    EXPECT_EQ(buy.importFile(source), 0) << "the same name again";
    EXPECT_EQ(buy.importFile(dir.filePath("没有")), 0);
    EXPECT_TRUE(msgs.lastText().startsWith("读取文件[")) << msgs.lastText().toStdString();
    EXPECT_FALSE(buy.exportFile(id, dir.filePath("no/such/folder/x")));
    EXPECT_TRUE(msgs.lastText().startsWith("写入文件[")) << msgs.lastText().toStdString();
    EXPECT_EQ(msgs.shown.size(), 3);
}

// ensureStandard adds the standard row only when none exists. The second call keeps the "designed"
// bytes and adds no second row.
TEST_P(ReportTemplatesTest, StandardTemplateIsAddedOnceAndThenLeftAlone) {
    ReportTemplates buy(*m_conn, "frmBuy");
    ASSERT_TRUE(buy.ensureStandard("generated")) << error();
    ASSERT_TRUE(buy.saveBytes(buy.findByName(DefaultTemplates::kStandardName), "designed"));
    ASSERT_TRUE(buy.ensureStandard("generated again")) << error();
    EXPECT_EQ(names(buy.list()), (QList<QString>{"标准样式"}));
    EXPECT_EQ(buy.loadBytes(buy.findByName(DefaultTemplates::kStandardName)), QByteArray("designed"));
}

TEST_P(ReportTemplatesTest, PrintIsPreparedWithDataVariablesAndCompany) {
    // The update is followed by an insert when no row matched, so the company data exists whether
    // or not the new set already has an S_AccountInfo row.
    run("UPDATE S_AccountInfo SET CorpName = '星光文具', Tel = '0571-1234' WHERE AccountId = :id",
        {{"id", m_accSetId}});
    if (count("SELECT count(*) FROM S_AccountInfo WHERE AccountId = :id", {{"id", m_accSetId}}) == 0)
        run("INSERT INTO S_AccountInfo (AccountId, CorpName, Tel) VALUES (:id, '星光文具', '0571-1234')",
            {{"id", m_accSetId}});
    WorkingStateGuard restore;
    workingState().accSetId = m_accSetId;
    workingState().operatorName = "李四";

    // An in-memory dataset with one string field and two rows, "01" and "02". It is bound below as
    // the print's master source.
    DataSet rows;
    rows.addField("Code", FieldType::String, 10);
    ASSERT_TRUE(rows.open());
    for (const char* code : {"01", "02"}) {
        ASSERT_TRUE(rows.Append());
        rows.FieldByName("Code").setAsString(code);
        ASSERT_TRUE(rows.Post());
    }
    printing::ListTemplateSpec spec{"商品列表", {{"Code", "编号"}}};
    ReportTemplates buy(*m_conn, "frmGoods");
    const int id = buy.add("我的列表", printing::TemplateSerializer::save(DefaultTemplates::list(spec)));
    ASSERT_NE(id, 0) << error();

    FormReport report;
    report.setDataSet(DefaultTemplates::kMasterSource, &rows);
    report.setCondition("编号 = 01");
    ASSERT_TRUE(report.prepare(*m_conn, id));
    EXPECT_EQ(report.tpl().name, "我的列表") << "the title is the template's name";
    // kMasterSource is looked up here as "Master". The source is expected to hold both dataset
    // rows.
    ASSERT_NE(report.input().source("Master"), nullptr);
    EXPECT_EQ(report.input().source("Master")->rowCount(), 2);
    EXPECT_EQ(report.input().variable("查询条件").toString(), "编号 = 01");
    EXPECT_EQ(report.input().variable("操作员").toString(), "李四");
    // Company variables are added only after setPrintsCompany(true).
    EXPECT_FALSE(report.input().hasVariable("Company.CorpName")) << "only bills print the company";

    report.setPrintsCompany(true);
    ASSERT_TRUE(report.prepare(*m_conn, id));
    EXPECT_EQ(report.input().variable("Company.CorpName").toString(), "星光文具");
    EXPECT_EQ(report.input().variable("Company.Tel").toString(), "0571-1234");
    // BankId was never set in the account row, yet the variable is still expected to exist.
    EXPECT_TRUE(report.input().hasVariable("Company.BankId"));
    EXPECT_TRUE(msgs.shown.isEmpty());

    // An id with no row shows a "no longer exists" message. Bytes that are not a template fail
    // with a message that names the row.
    EXPECT_FALSE(report.prepare(*m_conn, 9999));
    EXPECT_EQ(msgs.lastText(), "该报表已经不存在，请重新选择！ ");
    const int junk = buy.add("坏的", "not a template");
    EXPECT_FALSE(report.prepare(*m_conn, junk));
    EXPECT_TRUE(msgs.lastText().startsWith("报表[坏的]不能装入：")) << msgs.lastText().toStdString();
}

// A form's data set printed through the report engine: its rows as shown (sort and filter), its names
// without regard to case, on both backends when opened from SQL.
#include "TestBackends.h"
#include "db/DataSet.h"
#include "db/ServerOps.h"
#include "framework/DataSetReportSource.h"
#include "printing/PrimitiveDump.h"
#include "printing/ReportLayout.h"

#include <QDate>

using namespace jxc;
using namespace jxc::printing;

namespace {

// One row of the sample data: code, name, amount and bill date.
struct Line {
    const char* code;
    const char* name;
    double amount;
    QDate date;
};

// Declares four fields, the name with a display label, opens the set and appends three rows out of
// code order so that sorting visibly reorders them; a failed assertion leaves only this helper
// early.
void fill(DataSet& ds) {
    ds.addField("Code", FieldType::String, 20);
    ds.addField("Name", FieldType::String, 40).setDisplayLabel(QStringLiteral("品名"));
    ds.addField("Amount", FieldType::Float);
    ds.addField("BillDate", FieldType::Date);
    ASSERT_TRUE(ds.open());
    const Line lines[] = {{"c3", "螺丝", 12.5, {2024, 5, 3}},
                          {"a1", "螺母", 30, {2024, 5, 1}},
                          {"b2", "垫圈", 7.25, {2024, 5, 2}}};
    for (const Line& l : lines) {
        ASSERT_TRUE(ds.Append());
        ds.FieldByName("Code").setAsString(l.code);
        ds.FieldByName("Name").setAsString(QString::fromUtf8(l.name));
        ds.FieldByName("Amount").setAsFloat(l.amount);
        ds.FieldByName("BillDate").setAsDate(l.date);
        ASSERT_TRUE(ds.Post());
    }
}

// One text per row and a total: enough to see which rows print, in which order.
ReportTemplate listTemplate() {
    ReportTemplate tpl;
    tpl.page.paper = PaperKind::Continuous;
    tpl.page.width = 80;
    Band data;
    data.dataSource = QStringLiteral("Lines");
    data.height = 5;
    ReportObject row;
    row.width = 60;
    row.height = 5;
    // The placeholders differ in case from the field names ([code], [NAME]), so every printed row
    // also checks that lookup ignores case.
    row.text = QStringLiteral("[code] [NAME] [Amount] [BillDate]");
    data.objects << row;
    Band summary;
    summary.kind = BandKind::Summary;
    summary.height = 5;
    ReportObject total = row;
    // The summary adds the printed amounts and counts the printed rows: 12.5 + 30 + 7.25 = 49.75
    // over 3 rows.
    total.text = QStringLiteral("合计 [SUM([amount])] [COUNT()]");
    summary.objects << total;
    tpl.bands << data << summary;
    return tpl;
}

// Lays out the list template over the data set and returns every text item from every page in
// order; layout errors fail the test while the texts are still returned.
QStringList printedTexts(DataSet& ds) {
    ReportInput input;
    // The source is registered under "Lines", the name the data band's dataSource refers to.
    input.addSource(QStringLiteral("Lines"), std::make_shared<DataSetReportSource>(ds));
    const LayoutResult result = ReportLayout::run(listTemplate(), input);
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join('\n').toStdString();
    QStringList texts;
    for (const auto& page : result.pages)
        for (const auto& item : page.items)
            if (const auto* t = std::get_if<TextItem>(&item)) texts << t->text;
    return texts;
}

TEST(DataSetReportSource, PrintsTheRowsAsShownInSortAndFilter) {
    DataSet ds;
    fill(ds);
    // Rows print in insertion order; 30 prints without decimals and dates in ISO form.
    EXPECT_EQ(printedTexts(ds), (QStringList{"c3 螺丝 12.5 2024-05-03", "a1 螺母 30 2024-05-01",
                                             "b2 垫圈 7.25 2024-05-02", "合计 49.75 3"}));
    // Sorting by Code and filtering on Amount < 20 drops a1 (30) and puts b2 before c3, so the
    // total becomes 7.25 + 12.5 = 19.75 over 2 rows.
    ASSERT_TRUE(ds.setSort("Code"));
    ASSERT_TRUE(ds.setFilter("Amount < 20"));
    ASSERT_TRUE(ds.setFiltered(true));
    EXPECT_EQ(printedTexts(ds),
              (QStringList{"b2 垫圈 7.25 2024-05-02", "c3 螺丝 12.5 2024-05-03", "合计 19.75 2"}));
}

TEST(DataSetReportSource, NamesTitlesAndTypedValues) {
    DataSet ds;
    fill(ds);
    DataSetReportSource src(ds);
    // Names come in declaration order, exactly as declared.
    EXPECT_EQ(src.fieldNames(), (QStringList{"Code", "Name", "Amount", "BillDate"}));
    // Lookup ignores case and gives -1 for an unknown name.
    EXPECT_EQ(src.fieldIndex("billdate"), 3);
    EXPECT_EQ(src.fieldIndex("Missing"), -1);
    // The title is the field's display label where one is set.
    EXPECT_EQ(src.fieldTitle(1), QStringLiteral("品名"));
    EXPECT_EQ(src.fieldTitle(0), QStringLiteral("Code")) << "no label: the name";
    // Row 1 is a1, the second appended; a date field gives a QDate whatever case the name is
    // written in.
    EXPECT_EQ(src.value(1, "BILLDATE").typeId(), QMetaType::QDate);
    EXPECT_EQ(src.value(1, 2).toDouble(), 30);
    EXPECT_FALSE(src.value(3, 0).isValid()) << "past the last row";
}

// The source must give no rows both when the data set is closed and after it is destroyed;
// reopening before the reset makes the second check depend on destruction alone.
TEST(DataSetReportSource, ClosedOrDestroyedDataSetPrintsNoRows) {
    auto ds = std::make_unique<DataSet>();
    fill(*ds);
    DataSetReportSource src(*ds);
    ds->Close();
    EXPECT_EQ(src.rowCount(), 0);
    ASSERT_TRUE(ds->open());
    ds.reset();
    EXPECT_EQ(src.rowCount(), 0);
    EXPECT_TRUE(src.fieldNames().isEmpty());
    EXPECT_FALSE(src.value(0, 0).isValid());
}

// Opened from SQL, PostgreSQL names the columns in lower case and SQLite keeps dates as text: the
// template's names and date formats must print the same on both.
class DataSetReportSourceSql : public test::BackendTest {};
// Each test of this fixture runs once per backend.
JXC_INSTANTIATE_BACKENDS(DataSetReportSourceSql);

TEST_P(DataSetReportSourceSql, SqlRowsPrintAlikeOnBothBackends) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "books"));
    ASSERT_TRUE(UseDatabase(*m_conn, "books"));
    ASSERT_TRUE(m_conn->exec("CREATE TABLE T_Line (Code VARCHAR(10), Name VARCHAR(20), Amount NUMERIC(18,2), "
                             "BillDate DATE)"));
    // Values are bound, the date as a QDate, into a NUMERIC(18,2) and a DATE column.
    for (const auto& [code, name, amount, day] :
         {std::tuple{"c3", "螺丝", 12.5, 3}, {"a1", "螺母", 30.0, 1}, {"b2", "垫圈", 7.25, 2}})
        ASSERT_TRUE(m_conn->exec(
            "INSERT INTO T_Line VALUES (:c, :n, :a, :d)",
            {{"c", code}, {"n", QString::fromUtf8(name)}, {"a", amount}, {"d", QDate(2024, 5, day)}}));
    DataSet ds;
    // Ordered by Code, so the expected rows are a1, b2, c3; the amount 30 read back from NUMERIC
    // must still print as 30.
    ASSERT_TRUE(ds.open(*m_conn, "select Code, Name, Amount, BillDate from T_Line order by Code"))
        << ds.errorText().toStdString();
    EXPECT_EQ(printedTexts(ds), (QStringList{"a1 螺母 30 2024-05-01", "b2 垫圈 7.25 2024-05-02",
                                             "c3 螺丝 12.5 2024-05-03", "合计 49.75 3"}));
}

} // namespace

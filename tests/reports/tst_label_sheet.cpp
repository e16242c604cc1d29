// Barcode label printing's sheet: goods found by code or name (or picked in the selection dialog) fill
// a row, a code that finds nothing is put back, and printing expands the sheet into one label row per
// label, rebuilt (not appended) on every print.
#include "AccountSetTest.h"

#include "db/DataSet.h"
#include "framework/DataDictionary.h"
#include "masterdata/Lookup.h"
#include "reports/LabelSheet.h"

using namespace jxc;
using jxc::test::AccountSetTest;

namespace {

// The selection dialog: answers with a code (or nothing) and remembers what it was asked.
class PickingUi : public SelectionUi {
public:
    std::optional<QString> answer;
    QStringList asked;
    std::optional<QString> select(const SelectionRequest& request) override {
        asked << request.codeFilter + "|" + request.nameFilter;
        return answer;
    }
};

class LabelSheetTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("INSERT INTO B_Goods (GoodsId, Code, Name, BarCode, Unit1, Model, PArea, SPrice1, SPPrice, LowPrice) "
            "VALUES (1, '00123', '苹果', '6901234567892', '斤', '红富士', '烟台', 5.8, 5.5, 5)");
        run("INSERT INTO B_Goods (GoodsId, Code, Name, SPrice1) VALUES (2, 'G0002', '铅笔', 1.5)");
        run("INSERT INTO B_Goods (GoodsId, Code, Name, SPrice1) VALUES (3, 'G0003', '橡皮', 2)");
        m_sheet = std::make_unique<LabelSheet>(*m_conn);
        m_sheet->setSelectionUi(&m_ui);
        const QString sql = GetViewSql(*m_conn, LabelSheet::kViewId);
        ASSERT_FALSE(sql.isEmpty());
        QString why;
        ASSERT_TRUE(m_sheet->open(sql, &why)) << why.toStdString();
    }
    // Types a value into a column of a sheet row and leaves the row, as the grid does.
    void type(int row, const char* column, const QVariant& value) {
        DataSet& s = m_sheet->sheet();
        ASSERT_TRUE(s.setCurrentRow(row));
        ASSERT_TRUE(s.Edit());
        s.FieldByName(column).setValue(value);
        ASSERT_TRUE(s.Post()) << s.errorText().toStdString();
    }
    QString cell(int row, const char* column) {
        return m_sheet->sheet().valueAt(row, m_sheet->sheet().fieldIndex(column)).toString();
    }
    QStringList labelCodes() {
        DataSet& l = m_sheet->labels();
        QStringList codes;
        for (int r = 0; r < l.RecordCount(); ++r)
            codes << l.valueAt(r, l.fieldIndex("Code")).toString() + ":" + l.valueAt(r, l.fieldIndex("Num")).toString();
        return codes;
    }

    PickingUi m_ui;
    std::unique_ptr<LabelSheet> m_sheet;
};
JXC_INSTANTIATE_BACKENDS(LabelSheetTest);

TEST_P(LabelSheetTest, OpensWithEmptyRowsAndTheLabelColumns) {
    EXPECT_EQ(m_sheet->sheet().RecordCount(), LabelSheet::kEmptyRows);
    EXPECT_TRUE(m_sheet->labels().IsEmpty());
    for (const QString& f : LabelSheet::labelFields() + QStringList{"Num"}) {
        EXPECT_NE(m_sheet->sheet().FindField(f), nullptr) << f.toStdString();
        EXPECT_NE(m_sheet->labels().FindField(f), nullptr) << f.toStdString();
    }
}

// Code and name both find goods; a code that finds nothing (and nothing picked) goes back to what the
// row had: nothing on an empty row (which stays empty, Num 0), the goods on a filled one.
TEST_P(LabelSheetTest, LookupFillsOrRestoresTheRow) {
    type(0, "Code", "00123");
    EXPECT_EQ(cell(0, "Name"), "苹果");
    EXPECT_EQ(cell(0, "BarCode"), "6901234567892");
    EXPECT_EQ(cell(0, "Model"), "红富士");
    EXPECT_EQ(cell(0, "PArea"), "烟台");
    EXPECT_DOUBLE_EQ(cell(0, "SPrice1").toDouble(), 5.8);
    EXPECT_DOUBLE_EQ(cell(0, "LowPrice").toDouble(), 5);
    EXPECT_EQ(cell(0, "GLevel"), "");
    EXPECT_EQ(cell(0, "Num"), "1");

    type(1, "Name", "铅笔");
    EXPECT_EQ(cell(1, "Code"), "G0002");

    type(0, "Code", "NOPE"); // nothing found, nothing picked
    EXPECT_EQ(cell(0, "Code"), "00123");
    EXPECT_EQ(cell(0, "Name"), "苹果");
    type(2, "Code", "NOPE");
    EXPECT_EQ(cell(2, "Code"), "");
    EXPECT_EQ(cell(2, "Name"), "");
    EXPECT_EQ(cell(2, "Num"), "0");
    EXPECT_TRUE(m_sheet->sheet().FieldByName("SPrice1").IsNull());

    m_ui.answer = "G0003"; // the dialog picks what the typed text did not find
    type(2, "Name", "橡");
    EXPECT_EQ(cell(2, "Code"), "G0003");
    EXPECT_EQ(cell(2, "Name"), "橡皮");
    EXPECT_EQ(m_ui.asked.size(), 3);
}

// Num 3 gives three identical label rows, Num 0 none, in sheet order; printing again rebuilds them.
TEST_P(LabelSheetTest, ExpandsOneRowPerLabel) {
    type(0, "Code", "00123");
    type(0, "Num", 3);
    type(1, "Code", "G0002");
    type(2, "Code", "G0003");
    type(2, "Num", 0);
    type(3, "Code", "G0002");
    type(3, "Num", -2);
    type(4, "Code", "G0003");
    type(4, "GLevel", "一级");
    m_sheet->sheet().setCurrentRow(4);

    m_sheet->expand();
    const QStringList expected = {"00123:1", "00123:1", "00123:1", "G0002:1", "G0003:1"};
    EXPECT_EQ(labelCodes(), expected);
    DataSet& l = m_sheet->labels();
    EXPECT_EQ(l.valueAt(2, l.fieldIndex("Name")).toString(), "苹果");
    EXPECT_DOUBLE_EQ(l.valueAt(2, l.fieldIndex("SPPrice")).toDouble(), 5.5);
    EXPECT_EQ(l.valueAt(4, l.fieldIndex("GLevel")).toString(), "一级");
    EXPECT_EQ(m_sheet->sheet().currentRow(), 0);

    m_sheet->expand();
    EXPECT_EQ(labelCodes(), expected);

    type(0, "Num", 0);
    m_sheet->expand();
    EXPECT_EQ(labelCodes(), (QStringList{"G0002:1", "G0003:1"}));
}

} // namespace

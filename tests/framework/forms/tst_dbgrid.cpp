// The data-aware grid: footer sums, title sort markers, frozen fixed columns, keys, workbook export.
#include "db/DataSet.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/DBGridModel.h"
#include "framework/forms/GridPrinting.h"
#include "framework/forms/KeyNavigation.h"
#include "printing/PrimitiveDump.h"
#include "printing/ReportLayout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

// Drains the event queue five times so that showing, layout, focus and scrolling have settled
// before the next check, because handling one batch of events can post more.
void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Each test gets three posted rows bound to a grid with four columns. The rows are posted in code
// order 02, 01, 03, so a sort visibly changes them, and two rows share a Name, so a second sort
// key decides their order.
class DBGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        ds.addField("Code", FieldType::String, 20);
        ds.addField("Name", FieldType::String, 40);
        ds.addField("Qty", FieldType::Float);
        ds.addField("BillDate", FieldType::Date);
        // A fatal failure in SetUp skips the test body, so every test can rely on an open dataset
        // holding all three rows.
        ASSERT_TRUE(ds.open());
        const std::tuple<const char*, const char*, double, QDate> rows[] = {
            {"02", "苹果", 2, QDate(2024, 3, 2)},
            {"01", "香蕉", 1.5, QDate(2024, 3, 1)},
            {"03", "苹果", 3, QDate(2024, 3, 3)},
        };
        // Each row is appended, filled field by field and then posted. A failed Append or Post
        // stops SetUp before the half-written row can be seen.
        for (const auto& [code, name, qty, date] : rows) {
            ASSERT_TRUE(ds.Append());
            ds.FieldByName("Code").setValue(code);
            ds.FieldByName("Name").setValue(QString::fromUtf8(name));
            ds.FieldByName("Qty").setValue(qty);
            ds.FieldByName("BillDate").setValue(date);
            ASSERT_TRUE(ds.Post());
        }
        // Returns the cursor to the first record after the appends, so the grid starts on row 0.
        ds.First();
        grid.setDataSet(&ds);
        // Code is listed second, but its extra flags make it read-only, a key and fixed, and the
        // first test checks each of these effects. BillDate's trailing false hides it, which later
        // tests rely on when Enter navigation, export and printing skip it.
        grid.setColumns({{"Name", "货品名称", 120},
                         {"Code", "编号", 60, true, true, true, true}, // fixed: goes to the left
                         {"Qty", "数量", 80},
                         {"BillDate", "日期", 90, false, false}});
    }
    // Reads the header's display text, which includes any sort marker that titleClick appended to
    // the title.
    QString title(int column) { return grid.model()->headerData(column, Qt::Horizontal).toString(); }
    // Lists Code in the dataset's own row order, so the result shows the order left by the latest
    // sort.
    QStringList codes() {
        QStringList out;
        for (int r = 0; r < ds.RecordCount(); ++r)
            out << ds.valueAt(r, ds.fieldIndex("Code")).toString();
        return out;
    }

    DataSet ds;
    DBGrid grid;
};

} // namespace

TEST_F(DBGridTest, FixedColumnsComeFirstAndAreFrozen) {
    // columns() comes back in display order, with fixed columns first: Code, Name, Qty, BillDate.
    const ViewColumns cols = grid.columns();
    ASSERT_EQ(cols.size(), 4);
    EXPECT_EQ(cols[0].fieldName, "Code");
    EXPECT_TRUE(cols[0].key);
    EXPECT_EQ(cols[1].fieldName, "Name");
    // Index 3 is BillDate, the column declared hidden, and the view hides it as well.
    EXPECT_FALSE(cols[3].visible);
    EXPECT_TRUE(grid.isColumnHidden(3));
    // Only Code is fixed, so exactly one column is frozen.
    EXPECT_EQ(grid.frozenColumnCount(), 1);
    EXPECT_EQ(title(0), "编号");
    // The key column's title is centred.
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignCenter));
    // Read-only columns refuse edits; the grid's read-only mode refuses all.
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);
    grid.setReadOnly(true);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);

    // The frozen overlay is only laid out once the grid is shown with a real size.
    grid.resize(400, 200);
    grid.show();
    settle();
    // The overlay is the visible direct-child QTableView other than the grid itself; if several
    // match, the last one wins.
    QTableView* frozen = nullptr;
    for (QTableView* v : grid.findChildren<QTableView*>(QString(), Qt::FindDirectChildrenOnly))
        if (v != &grid && v->isVisible()) frozen = v;
    ASSERT_NE(frozen, nullptr);
    EXPECT_FALSE(frozen->isColumnHidden(0));
    for (int c = 1; c < 4; ++c)
        EXPECT_TRUE(frozen->isColumnHidden(c)) << c;
    // The overlay is exactly one pixel wider than the grid's column 0.
    EXPECT_EQ(frozen->width(), grid.columnWidth(0) + 1);
    // Scrolling sideways does not move the frozen column.
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    settle();
    EXPECT_EQ(frozen->x(), grid.viewport()->x());
}

TEST_F(DBGridTest, FooterSumsFollowEditsInsertsAndDeletes) {
    // The Name column shows a fixed label, and Qty shows its sum formatted with the "0.00"
    // pattern.
    grid.setFooterText("Name", "合计");
    grid.setFooterSum("Qty", "0.00");
    const int name = grid.columnOfField("Name");
    const int qty = grid.columnOfField("Qty");
    EXPECT_TRUE(grid.footerVisible());
    EXPECT_EQ(grid.footerText(name), "合计");
    // 2 + 1.5 + 3 = 6.5, shown as "6.50".
    EXPECT_EQ(grid.footerText(qty), "6.50");
    // A column with no footer setting gives an empty string, not a null or a zero.
    EXPECT_EQ(grid.footerText(grid.columnOfField("Code")), "");

    // Row 1 is Code 01 (Qty 1.5). Setting it to 10.25 and posting gives 2 + 10.25 + 3 = 15.25.
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(1, qty), 10.25));
    ASSERT_TRUE(ds.Post());
    EXPECT_EQ(grid.footerText(qty), "15.25");
    ASSERT_TRUE(ds.Append());
    ds.FieldByName("Qty").setValue(0.75);
    ASSERT_TRUE(ds.Post());
    // The field is looked up as "qty" in lower case and still found. The appended 0.75 brings the
    // sum to 15.25 + 0.75 = 16.0.
    EXPECT_DOUBLE_EQ(grid.footerSum("qty"), 16.0);
    // First then Delete removes the row posted first (Code 02, Qty 2), so the sum becomes 16 − 2 =
    // 14.00.
    ds.First();
    ASSERT_TRUE(ds.Delete());
    EXPECT_EQ(grid.footerText(qty), "14.00");
    // With the filter on, only Code 03 remains, so the sum counts just the rows shown.
    ds.setFilter("Code = '03'");
    ds.setFiltered(true);
    EXPECT_EQ(grid.footerText(qty), "3.00"); // the rows shown
    grid.clearFooter();
    EXPECT_FALSE(grid.footerVisible());
}

TEST_F(DBGridTest, TitleClicksSortByOneOrSeveralColumnsWithMarkers) {
    const int name = grid.columnOfField("Name");
    const int code = grid.columnOfField("Code");
    // A plain click makes Name the only sort key. With a single key the marker carries no number.
    grid.titleClick(name, false);
    EXPECT_EQ(ds.Sort(), "Name");
    EXPECT_EQ(title(name), "货品名称 ▲");
    EXPECT_EQ(title(code), "编号");

    // Once there are two keys, each marker is numbered by its key's position in the sort.
    grid.titleClick(code, true); // Ctrl: a second key
    EXPECT_EQ(title(name), "货品名称 ▲1");
    EXPECT_EQ(title(code), "编号 ▲2");
    // A second Ctrl-click on a column that is already a key flips its direction only. Name stays
    // first and ascending.
    grid.titleClick(code, true); // again: the other direction
    EXPECT_EQ(ds.Sort(), "Name, Code DESC");
    EXPECT_EQ(title(code), "编号 ▼2");
    // 03 and 02 share the Name 苹果, so the second key, Code descending, orders them.
    EXPECT_EQ(codes().mid(0, 2), QStringList({"03", "02"})); // 苹果 before 香蕉, codes descending

    // A plain click throws away every key, so Name loses its marker.
    grid.titleClick(code, false); // a plain click starts over
    EXPECT_EQ(ds.Sort(), "Code");
    EXPECT_EQ(title(name), "货品名称");
    EXPECT_EQ(codes(), QStringList({"01", "02", "03"}));
    // A plain click on the only key reverses it and shows the marker without a number.
    grid.titleClick(code, false);
    EXPECT_EQ(title(code), "编号 ▼");
    EXPECT_EQ(codes(), QStringList({"03", "02", "01"}));
}

TEST_F(DBGridTest, EnterMovesLikeTabOnlyWhenAskedAndArrowsStayInTheGrid) {
    // Line edits sit before and after the grid, so any key that moved focus out of the grid would
    // leave one of them focused.
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* before = new QLineEdit;
    layout->addWidget(before);
    layout->addWidget(&grid);
    auto* after = new QLineEdit;
    layout->addWidget(after);
    // KeyNavigation acts on the whole form. The checks below show that Enter and the arrows still
    // stay in the grid.
    new KeyNavigation(&form);
    form.show();
    form.activateWindow();
    settle();
    // Refocuses the grid before each key so an earlier key cannot change where the event lands.
    // sendEvent delivers it synchronously.
    auto press = [&](int key) {
        grid.setFocus();
        settle();
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&grid, &event);
        settle();
    };
    auto at = [&] { return std::make_pair(grid.currentIndex().row(), grid.currentIndex().column()); };
    // Starts on (0, 1), the Name cell.
    grid.setCurrentIndex(grid.model()->index(0, 1));

    press(Qt::Key_Return);
    EXPECT_EQ(at(), std::make_pair(0, 1)) << "without the flag Enter does not move";
    EXPECT_EQ(QApplication::focusWidget(), &grid);

    grid.setEnterMovesLikeTab(true);
    press(Qt::Key_Return);
    EXPECT_EQ(at(), std::make_pair(0, 2));
    // From Qty (column 2) the next column is the hidden BillDate, so the move wraps to column 0 of
    // the next row, and the dataset's current row follows.
    press(Qt::Key_Return); // the hidden date column is skipped: on to the next row
    EXPECT_EQ(at(), std::make_pair(1, 0));
    EXPECT_EQ(ds.currentRow(), 1);
    EXPECT_EQ(QApplication::focusWidget(), &grid);

    grid.setCurrentIndex(grid.model()->index(2, 1));
    // Down on the last row neither leaves the grid nor moves the record.
    press(Qt::Key_Down); // the last row: the focus stays
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_EQ(ds.currentRow(), 2);
    press(Qt::Key_Up);
    EXPECT_EQ(ds.currentRow(), 1);
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    // The layout made the form the grid's parent, and a Qt parent deletes its children. Detaching
    // here keeps the form's destructor from deleting the fixture's member.
    grid.setParent(nullptr); // the fixture owns it
}

TEST_F(DBGridTest, MultiRowSelectionAndEditButtons) {
    grid.setMultiSelect(true);
    // Rows are selected as 2 and then 0, yet selectedDataRows returns them in ascending order.
    grid.selectionModel()->select(grid.model()->index(2, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid.selectionModel()->select(grid.model()->index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.selectedDataRows(), QList<int>({0, 2}));

    QStringList clicks;
    // Each click is recorded as field name plus row, so "Name1" means the Name column of row 1.
    QObject::connect(&grid, &DBGrid::editButtonClicked,
                     [&](const QString& field, int row) { clicks << field + QString::number(row); });
    // Only Name gets an edit button; Qty shows that other columns have none.
    grid.setEditButton("Name");
    EXPECT_TRUE(grid.hasEditButton(grid.columnOfField("Name")));
    EXPECT_FALSE(grid.hasEditButton(grid.columnOfField("Qty")));
    grid.resize(500, 200);
    grid.show();
    settle();
    const QRect cell = grid.visualRect(grid.model()->index(1, grid.columnOfField("Name")));
    // Aims 4 pixels inside the right edge of row 1's Name cell, where the test expects the button
    // to be.
    const QPoint onButton(cell.right() - 4, cell.center().y());
    // Sends a press and then a release. In the release, the buttons still held are NoButton.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, onButton, grid.viewport()->mapToGlobal(onButton), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    }
    // Exactly one signal is expected, carrying Name and row 1.
    EXPECT_EQ(clicks, QStringList({"Name1"}));
}

TEST(DBGridExport, ExtensionIsAppendedOnlyWhenMissing) {
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/a", "/tmp/a.xlsx"},
        {"/tmp/a.xlsx", "/tmp/a.xlsx"},
        {"/tmp/a.XLSX", "/tmp/a.XLSX"},
        {"/tmp/a.xls", "/tmp/a.xls.xlsx"},
        {"/tmp/报表.xlsx", "/tmp/报表.xlsx"},
    };
    // ".xlsx" is appended unless the name already ends with it, in any letter case. So ".XLSX" is
    // kept, while ".xls" gains a second suffix.
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ(DBGrid::xlsxFileName(QString::fromUtf8(chosen)), QString::fromUtf8(written)) << chosen;
}

TEST_F(DBGridTest, ExportWritesEveryRowToARealWorkbook) {
    // The columns are replaced by plain entries: none fixed and all visible.
    grid.setColumns({{"Code", "编号"}, {"Name", "货品名称"}, {"Qty", "数量"}, {"BillDate", "日期"}});
    // Hiding Code through the view, not through the column entry, still keeps it out of the
    // export.
    grid.setColumnHidden(grid.columnOfField("Code"), true); // hidden in the grid: not exported
    // A current cell on row 1 does not limit the export to that row.
    grid.setCurrentIndex(grid.model()->index(1, 1));        // the selection does not matter
    QTemporaryDir dir;
    const QString path = dir.filePath("导出.xlsx");
    QString error;
    ASSERT_TRUE(grid.exportToXlsx(path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file starts with the ZIP local-header signature, as every xlsx package does.
    EXPECT_EQ(file.read(4), QByteArray("PK\x03\x04", 4));
    // Checks that need the sheet's XML extract it with unzip, so the test is skipped where unzip
    // is missing.
    if (QStandardPaths::findExecutable("unzip").isEmpty()) GTEST_SKIP() << "unzip is not installed";
    QProcess unzip;
    // unzip -p writes the member to standard output without creating files.
    unzip.start("unzip", {"-p", path, "xl/worksheets/sheet1.xml"});
    ASSERT_TRUE(unzip.waitForFinished());
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
    ASSERT_TRUE(sheet.contains("<worksheet")) << sheet.left(200).toStdString();
    EXPECT_TRUE(sheet.contains("货品名称"));
    EXPECT_TRUE(sheet.contains("香蕉"));
    // The Code 01 would appear as the text ">01<" only if the hidden column were written.
    EXPECT_FALSE(sheet.contains(">01<")) << "hidden column exported";
    // With Code hidden, columns A to C are Name, Qty and BillDate, and row 1 holds the titles. So
    // B3 is the second data row's Qty, 1.5, written as a numeric value.
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="B3"[^>]*><v>1.5</v>)")))
        << "a number stays a number";
    // 2024-03-03 is serial 45354 in the workbook's calendar, with a date style.
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="C4" s="\d+"><v>45354</v>)")))
        << sheet.toStdString();
    // One title row plus three data rows fill rows 1 to 4, with no row 5.
    EXPECT_TRUE(sheet.contains(R"(<row r="4")"));
    EXPECT_FALSE(sheet.contains(R"(<row r="5")"));
}

// Without printing of its own, a grid prints as the standard list: its visible columns under the
// window's caption, every row, and the footer's sums as the total.
TEST_F(DBGridTest, PrintsAsTheStandardListOfItsVisibleColumns) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("商品列表"));
    // The window gives the list its caption, so the grid must be its child while the report is
    // built.
    grid.setParent(&window);
    // With no format given, the sum appears in the dump as "6.5".
    grid.setFooterSum("Qty");
    const printing::LayoutResult pages =
        printing::ReportLayout::run(gridReportTemplate(grid), gridReportInput(grid));
    const QString dump = printing::PrimitiveDump::dump(pages);
    for (const char* text : {"商品列表", "货品名称", "编号", "数量", "香蕉", "\"6.5\""})
        EXPECT_TRUE(dump.contains(QString::fromUtf8(text))) << text;
    // 2024-03-01 is a BillDate value, so it would appear only if the hidden date column were
    // printed.
    EXPECT_FALSE(dump.contains("2024-03-01")) << "a hidden column printed";
    // Detaches the grid again so the window's destructor does not delete the fixture's grid.
    grid.setParent(nullptr);
}

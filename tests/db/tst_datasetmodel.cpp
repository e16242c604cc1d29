// DataSetModel: what a view sees of a data set, and how it follows the data set's changes.
#include "TestBackends.h"
#include "db/DataSetModel.h"
#include "db/ServerOps.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

// Records the model's signals as short words, checking the row counts views would see.
struct ModelLog {
    // Only the first row of each inserted or removed range and the top-left row of each changed
    // range are kept, so "insert1" means rows starting at row 1 were inserted.
    explicit ModelLog(DataSetModel& m) {
        QObject::connect(&m, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int a, int) {
            log.push_back("insert" + std::to_string(a));
        });
        QObject::connect(&m, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int a, int) {
            log.push_back("remove" + std::to_string(a));
        });
        QObject::connect(&m, &QAbstractItemModel::modelReset, [this] { log.push_back("reset"); });
        QObject::connect(&m, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& a, const QModelIndex&) {
                             log.push_back("changed" + std::to_string(a.row()));
                         });
        // current keeps the last row the model announced; it starts at -2, a row no signal here
        // sends, so a check can tell whether any announcement came.
        QObject::connect(&m, &DataSetModel::currentRowChanged, [this](int row) { current = row; });
    }
    // Returns the words so far and empties the log, so each check sees only the signals since the
    // previous take.
    std::vector<std::string> take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
    int current = -2;
};

class DataSetModelTest : public ::testing::Test {
protected:
    // Builds an in-memory set of five fields, with Hidden invisible, and four posted rows, then
    // returns to the first row so the current row starts at 0.
    void SetUp() override {
        ds.addField("Id", FieldType::Integer);
        ds.addField("Name", FieldType::String);
        ds.addField("Amount", FieldType::Float);
        ds.addField("Hidden", FieldType::String).setVisible(false);
        ds.addField("Day", FieldType::Date);
        ASSERT_TRUE(ds.open());
        for (int i = 1; i <= 4; ++i) {
            ds.Append();
            ds.FieldByName("Id").setAsInteger(i);
            // Names run backwards against Id (Id 1 gets n4, Id 4 gets n1), so sorting by Name
            // reverses the rows.
            ds.FieldByName("Name").setAsString(QString("n%1").arg(5 - i));
            // Amount is 1234.5 times Id, so row 1 (Id 2) holds 2469 and row 3 holds 4938.
            ds.FieldByName("Amount").setAsFloat(1234.5 * i);
            ds.FieldByName("Day").setAsDate(QDate(2024, 3, i));
            ds.Post();
        }
        ds.First();
    }
    QString text(int row, int col) { return model.data(model.index(row, col)).toString(); }
    DataSet ds;
    // Declared after ds, so the model is built after the data set and destroyed before it.
    DataSetModel model{&ds};
};

} // namespace

TEST_F(DataSetModelTest, ShowsVisibleFieldsWithLabelsAndFormats) {
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 4) << "the hidden field has no column";
    // Names match in any case, and columns count only visible fields: Day is the fifth field but
    // column 3, because Hidden is skipped.
    EXPECT_EQ(model.columnOfField("day"), 3);
    EXPECT_EQ(model.columnOfField("Hidden"), -1);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Name");
    ds.FieldByName("Name").setDisplayLabel("名称");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "名称");
    EXPECT_EQ(text(1, 2), "2469");
    ds.FieldByName("Amount").setDisplayFormat("#,##0.00");
    EXPECT_EQ(text(1, 2), "2,469.00");
    EXPECT_EQ(model.data(model.index(1, 2), Qt::EditRole).toDouble(), 2469.0);
    EXPECT_EQ(text(2, 3), "2024-03-03");
    EXPECT_EQ(model.data(model.index(2, 3), Qt::EditRole), QVariant(QDate(2024, 3, 3)));

    ds.FieldByName("Hidden").setVisible(true);
    EXPECT_EQ(model.columnCount(), 5);
    ds.FieldByName("Id").setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));
    // A read-only lock on the whole data set makes even the Name column uneditable.
    ds.setLockType(ltReadOnly);
    EXPECT_FALSE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));
}

TEST_F(DataSetModelTest, FollowsInsertsDeletesSortFilterAndCurrentRow) {
    ModelLog log(model);
    // RecNo counts from 1, so RecNo 2 is model row 1.
    ds.setRecNo(2);
    EXPECT_EQ(log.current, 1);
    // The unposted insert already counts as a row and sits at row 1, pushing the old row down.
    ds.Insert();
    EXPECT_EQ(model.rowCount(), 5);
    ds.FieldByName("Name").setAsString("new");
    EXPECT_EQ(text(1, 1), "new");
    ds.Post();
    // The inserted row is reported once as inserted and then twice as changed, all at row 1.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"insert1", "changed1", "changed1"}));
    ds.Delete();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"remove1"}));
    EXPECT_EQ(model.rowCount(), 4);

    // A sort reorders every row, so views get one reset; Name ascending puts n1 (Id 4) first.
    ds.setSort("Name");
    EXPECT_EQ(log.take(), (std::vector<std::string>{"reset"}));
    EXPECT_EQ(text(0, 1), "n1");
    EXPECT_EQ(log.current, ds.currentRow());
    // Only Id 3 and Id 4 pass, and under the Name sort Id 4 (n1) comes before Id 3 (n2).
    ds.setFilter("Id >= 3");
    ds.setFiltered(true);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(text(0, 0), "4");

    // The view's current row drives the data set, which posts the row it leaves.
    ASSERT_TRUE(model.setData(model.index(0, 1), "edited"));
    EXPECT_EQ(ds.State(), DataSetState::Edit);
    EXPECT_TRUE(model.setCurrentRow(1));
    EXPECT_EQ(ds.State(), DataSetState::Browse);
    EXPECT_EQ(ds.currentRow(), 1);
    // Row 0 still shows the edit: "edited" sorts before n2, so the posted row keeps its place
    // under the Name sort.
    EXPECT_EQ(text(0, 1), "edited");

    // A refused scroll sends the view back.
    ds.BeforeScroll.attach([](DataSet& d) { d.abort(); });
    log.current = -2;
    EXPECT_FALSE(model.setCurrentRow(0));
    // The refused move re-announces row 1, where the data set stayed.
    EXPECT_EQ(log.current, 1);
}

TEST_F(DataSetModelTest, DisabledControlsHoldEverythingUntilOneReset) {
    ModelLog log(model);
    ds.DisableControls();
    // Appends Id 9 at the end, then deletes the first row, Id 1, so the count ends at 4 again.
    ds.Last();
    ds.Append();
    ds.FieldByName("Id").setAsInteger(9);
    ds.Post();
    ds.First();
    ds.Delete();
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(model.rowCount(), 4) << "views keep the old count until told";
    EXPECT_TRUE(model.data(model.index(3, 0)).isValid());
    ds.EnableControls();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"reset"}));
    EXPECT_EQ(model.rowCount(), 4);
    // After the reset row 3 is the appended Id 9, since Id 2 to 4 moved up one.
    EXPECT_EQ(text(3, 0), "9");
}

TEST_F(DataSetModelTest, SurvivesItsDataSetAndLargeSets) {
    {
        DataSet big;
        big.addField("N", FieldType::Integer);
        big.open();
        // Controls are off for the 100000 appends and back on before the model attaches, so the
        // model sees only the finished set.
        big.DisableControls();
        for (int i = 0; i < 100000; ++i) {
            big.Append();
            big.Fields(0).setAsInteger(i);
            big.Post();
        }
        big.EnableControls();
        model.setDataSet(&big);
        EXPECT_EQ(model.rowCount(), 100000);
        EXPECT_EQ(text(99999, 0), "99999");
    }
    // big is destroyed at the end of the block; the model lets go of it and reports no rows.
    EXPECT_EQ(model.dataSet(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

class DataSetModelSql : public jxc::test::BackendTest {};
JXC_INSTANTIATE_BACKENDS(DataSetModelSql);

TEST_P(DataSetModelSql, ShowsDatesAndNumbersAlikeOnBothBackends) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "m1"));
    ASSERT_TRUE(UseDatabase(*m_conn, "m1"));
    ASSERT_TRUE(m_conn->exec("CREATE TABLE T (BillNo VARCHAR(20), BillDate DATE, Amount NUMERIC(18,2))"));
    ASSERT_TRUE(m_conn->exec("INSERT INTO T VALUES ('JH-1', '2024-05-06', 1234.5)"));
    DataSet ds;
    ASSERT_TRUE(ds.open(*m_conn, "SELECT BillNo, BillDate, Amount FROM T"));
    // Looked up as "amount", because field names answer in any case; the format is set before the
    // model is made.
    ds.FieldByName("amount").setDisplayFormat("#,##0.00");
    DataSetModel model(&ds);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "BillNo");
    // The date column shows the same text and gives a QDate for EditRole on each backend, though
    // SQLite has no date storage class.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "2024-05-06");
    EXPECT_EQ(model.data(model.index(0, 1), Qt::EditRole), QVariant(QDate(2024, 5, 6)));
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "1,234.50");
}

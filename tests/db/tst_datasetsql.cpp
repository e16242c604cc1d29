// DataSet against both backends: opening, types and names, immediate post, batch updates.
#include "TestBackends.h"
#include "db/DataSet.h"
#include "db/ServerOps.h"
#include "db/SqlFunctions.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

using namespace jxc;
using namespace jxc::test;

namespace {

class DataSetSql : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A skipped backend or a failed base SetUp leaves no usable connection, and gtest
        // assertions only return from the function they are in, so this check stops SetUp here.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(CreateDatabase(*m_conn, "books"));
        ASSERT_TRUE(UseDatabase(*m_conn, "books"));
        // The byte column type is spelled differently on the two backends.
        const QString blob = driver() == Driver::SQLite ? "BLOB" : "BYTEA";
        ASSERT_TRUE(
            m_conn->exec("CREATE TABLE B_GoodsType (TypeId VARCHAR(10) PRIMARY KEY, TypeName VARCHAR(20))"));
        ASSERT_TRUE(m_conn->exec(
            "CREATE TABLE B_Goods (GoodsId INTEGER PRIMARY KEY, Code VARCHAR(20) NOT NULL UNIQUE, "
            "Name VARCHAR(40), TypeId VARCHAR(10), Price NUMERIC(18,4), BuildDate DATE, "
            "Stamp TIMESTAMP, IsUsed INTEGER DEFAULT 1, Pic " +
            blob + ")"));
        ASSERT_TRUE(m_conn->exec("INSERT INTO B_GoodsType VALUES ('01', '五金')"));
        // Three goods rows bound by name: row i has code Gi, price 1.25 times i (1.25, 2.5, 3.75),
        // a build date on day i of the month and a stamp at 08:30:15 that day.
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(
                m_conn->exec("INSERT INTO B_Goods (GoodsId, Code, Name, TypeId, Price, BuildDate, Stamp) "
                             "VALUES (:id, :code, :name, '01', :price, :d, :t)",
                             {{"id", i},
                              {"code", QString("G%1").arg(i)},
                              {"name", QString("货品%1").arg(i)},
                              {"price", 1.25 * i},
                              {"d", QDate(2024, 1, i)},
                              {"t", QDateTime(QDate(2024, 1, i), QTime(8, 30, 15))}}));
    }

    // The goods as a list form reads them: with a joined column the goods table does not have.
    bool openGoods(DataSet& ds) {
        // Nine columns; TypeName comes from the join, not from B_Goods, and the ORDER BY makes
        // record order follow GoodsId.
        return ds.open(*m_conn,
                       "SELECT g.GoodsId, g.Code, g.Name, g.TypeId, g.Price, g.BuildDate, g.Stamp, "
                       "g.IsUsed, t.TypeName FROM B_Goods g LEFT JOIN B_GoodsType t ON t.TypeId = g.TypeId "
                       "ORDER BY g.GoodsId");
    }
    // Names the table and key that writes go to; TypeName is not a column of B_Goods, and the
    // cases use it to check that posts leave it out.
    void prepareWrites(DataSet& ds) {
        ds.setUpdateTable("B_Goods");
        ds.setKeyFields({"GoodsId"});
    }
    QVariant db(const QString& sql) { return m_conn->scalar(sql); }
};
JXC_INSTANTIATE_BACKENDS(DataSetSql);

} // namespace

TEST_P(DataSetSql, OpensRowsWithTypesAndCaseInsensitiveNames) {
    DataSet ds;
    int afterOpen = 0;
    ds.AfterOpen.attach([&](DataSet&) { ++afterOpen; });
    ASSERT_TRUE(openGoods(ds)) << ds.errorText().toStdString();
    EXPECT_EQ(afterOpen, 1);
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(ds.FieldCount(), 9);
    // PostgreSQL returns goodsid; the field shows the statement's spelling and answers to any case.
    EXPECT_EQ(ds.Fields(0).FieldName(), "GoodsId");
    // FindField returns the data set's own field object, so the check compares addresses.
    EXPECT_EQ(ds.FindField("GOODSID"), &ds.Fields(0));
    EXPECT_EQ(ds.FindField("typename"), &ds.Fields(8));
    EXPECT_EQ(ds.FieldByName("GoodsId").DataType(), FieldType::Integer);
    EXPECT_EQ(ds.FieldByName("Code").DataType(), FieldType::String);
    EXPECT_EQ(ds.FieldByName("Price").DataType(), FieldType::Float);
    EXPECT_EQ(ds.FieldByName("BuildDate").DataType(), FieldType::Date);
    EXPECT_EQ(ds.FieldByName("Stamp").DataType(), FieldType::DateTime);
    // The last record is GoodsId 3, whose price is 3 × 1.25 = 3.75.
    ds.Last();
    EXPECT_EQ(ds.FieldByName("buildDate").Value(), QVariant(QDate(2024, 1, 3)));
    EXPECT_EQ(ds.FieldByName("Stamp").AsDateTime(), QDateTime(QDate(2024, 1, 3), QTime(8, 30, 15)));
    EXPECT_DOUBLE_EQ(ds.FieldByName("Price").AsFloat(), 3.75);
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "货品3");
    EXPECT_EQ(ds.FieldByName("TypeName").AsString(), "五金");

    // Filter and sort on the date column work on dates, not on their text.
    ds.setFilter("BuildDate >= '2024-01-02' and Stamp < #2024-01-03#");
    // Only GoodsId 2 passes: GoodsId 1 fails the build date test, and GoodsId 3's stamp is not
    // before the start of day 3. Both the quoted and the #-delimited literal are read as dates.
    ds.setFiltered(true);
    EXPECT_EQ(ds.RecordCount(), 1);
    ds.setFiltered(false);
    // The filter is dropped first so all three rows are sorted; descending puts GoodsId 3 first.
    ds.setSort("BuildDate DESC");
    ds.First();
    EXPECT_EQ(ds.FieldByName("GoodsId").AsInteger(), 3);

    DataSet quoted;
    // The quoted alias keeps its spelling, and the unquoted alias n is found as N.
    ASSERT_TRUE(quoted.open(*m_conn, "SELECT Code AS \"编号\", count(*) AS n FROM B_Goods GROUP BY Code"));
    EXPECT_EQ(quoted.Fields(0).FieldName(), "编号");
    EXPECT_EQ(quoted.FieldByName("N").AsInteger(), 1);

    DataSet bad;
    EXPECT_FALSE(bad.open(*m_conn, "SELECT * FROM NoSuchTable"));
    EXPECT_FALSE(bad.Active());
    EXPECT_FALSE(bad.errorText().isEmpty());
}

TEST_P(DataSetSql, ImmediatePostWritesOnlyTheTablesColumns) {
    DataSet ds;
    ASSERT_TRUE(openGoods(ds));
    prepareWrites(ds);
    ASSERT_TRUE(ds.Append());
    ds.FieldByName("GoodsId").setAsInteger(4);
    ds.FieldByName("Code").setAsString("G4");
    ds.FieldByName("Price").setAsFloat(9.5);
    ds.FieldByName("BuildDate").setAsDate(QDate(2024, 2, 29));
    // TypeName gets a value but must not reach the INSERT, which would fail on a column B_Goods
    // lacks.
    ds.FieldByName("TypeName").setAsString("not a column of B_Goods");
    ASSERT_TRUE(ds.Post()) << ds.errorText().toStdString();
    EXPECT_EQ(ds.rowStatus(), RowStatus::Unchanged);
    EXPECT_EQ(db("SELECT Code FROM B_Goods WHERE GoodsId = 4").toString(), "G4");
    // IsUsed was never set, so it is left out of the INSERT, and the column default fills it
    // rather than a NULL.
    EXPECT_EQ(db("SELECT IsUsed FROM B_Goods WHERE GoodsId = 4").toInt(), 1)
        << "unset columns take their default";
    EXPECT_EQ(toDate(db("SELECT BuildDate FROM B_Goods WHERE GoodsId = 4")), QDate(2024, 2, 29));

    // A key change finds the row by its old key.
    ASSERT_TRUE(ds.Locate("Code", "G2"));
    ds.Edit();
    ds.FieldByName("GoodsId").setAsInteger(20);
    ds.FieldByName("Name").setAsString("改名");
    // OldValue keeps the key as read, 2, so the update can find the row whose key it is changing.
    EXPECT_EQ(ds.FieldByName("GoodsId").OldValue().toInt(), 2);
    ASSERT_TRUE(ds.Post()) << ds.errorText().toStdString();
    EXPECT_EQ(db("SELECT count(*) FROM B_Goods WHERE GoodsId = 2").toInt(), 0);
    EXPECT_EQ(db("SELECT Name FROM B_Goods WHERE GoodsId = 20").toString(), "改名");
    EXPECT_EQ(ds.FieldByName("GoodsId").OldValue().toInt(), 20) << "the posted values are the new originals";

    ASSERT_TRUE(ds.Locate("GoodsId", 1));
    // The table held GoodsId 1, 3, 4 and 20; removing 1 leaves three.
    ASSERT_TRUE(ds.Delete());
    EXPECT_EQ(db("SELECT count(*) FROM B_Goods").toInt(), 3);

    // A failing post reports the connection's error, stays in insert state, and OnPostError hears it.
    QString heard;
    ds.OnPostError.attach([&](DataSet&, const QString& e, PostErrorAction&) { heard = e; });
    ds.Append();
    ds.FieldByName("GoodsId").setAsInteger(5);
    // G3 is already taken and Code is UNIQUE, so this post fails.
    ds.FieldByName("Code").setAsString("G3");
    EXPECT_FALSE(ds.Post());
    EXPECT_EQ(m_conn->lastError().kind, ErrorKind::DuplicateKey);
    EXPECT_EQ(heard, ds.errorText());
    // The failed row stays in Insert state, so changing Code and posting again inserts it, giving
    // four rows.
    EXPECT_EQ(ds.State(), DataSetState::Insert);
    ds.FieldByName("Code").setAsString("G5");
    EXPECT_TRUE(ds.Post());
    EXPECT_EQ(db("SELECT count(*) FROM B_Goods").toInt(), 4);

    // A row changed by another desktop since it was read is not overwritten blindly.
    ASSERT_TRUE(m_conn->exec("UPDATE B_Goods SET GoodsId = 30 WHERE GoodsId = 20"));
    ASSERT_TRUE(ds.Locate("GoodsId", 20));
    ds.Edit();
    ds.FieldByName("Name").setAsString("lost");
    // The data set still holds key 20, which the table no longer has, so the post must report
    // failure instead of succeeding; Cancel then leaves Edit state.
    EXPECT_FALSE(ds.Post());
    ds.Cancel();
}

TEST_P(DataSetSql, NamedUpdateFieldsLimitWhatIsWritten) {
    DataSet ds;
    ASSERT_TRUE(openGoods(ds));
    prepareWrites(ds);
    // Only GoodsId and Name are written, so the change to Code below is dropped.
    ds.setUpdateFields({"GoodsId", "Name"});
    // Edit works on the first record, GoodsId 1, where openGoods left the data set.
    ds.Edit();
    ds.FieldByName("Name").setAsString("new");
    ds.FieldByName("Code").setAsString("ignored");
    ASSERT_TRUE(ds.Post()) << ds.errorText().toStdString();
    // || joins text on both backends: Name changed, and Code kept G1.
    EXPECT_EQ(db("SELECT Name || '/' || Code FROM B_Goods WHERE GoodsId = 1").toString(), "new/G1");
    ds.setUpdateFields({"TypeName"});
    ds.Edit();
    ds.FieldByName("Name").setAsString("x");
    EXPECT_FALSE(ds.Post()) << "a named field that is not a column of the table is an error";
    ds.Cancel();
}

TEST_P(DataSetSql, BatchUpdateSendsInsertsChangesAndDeletions) {
    DataSet ds;
    ASSERT_TRUE(openGoods(ds));
    prepareWrites(ds);
    // From here on, Post and Delete keep their changes in the data set until UpdateBatch sends
    // them.
    ds.setCachedUpdates(true);
    ASSERT_TRUE(ds.Locate("GoodsId", 1));
    ASSERT_TRUE(ds.Delete());
    ASSERT_TRUE(ds.Locate("GoodsId", 2));
    ds.Edit();
    ds.FieldByName("GoodsId").setAsInteger(12); // a key change, found by OldValue
    // 0.1 + 0.2 is 0.30000000000000004 as a double; the check after the batch uses
    // EXPECT_DOUBLE_EQ, which allows a few units in the last place.
    ds.FieldByName("Price").setAsFloat(0.1 + 0.2);
    ds.FieldByName("Stamp").setAsDateTime(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)));
    ds.Post();
    ds.Edit();
    ds.FieldByName("Name").setAsString("twice"); // a second edit of the same row
    // A second post on a row already pending: the batch must send it once, with both changes,
    // still found by the old key 2.
    ds.Post();
    ds.Append();
    ds.FieldByName("GoodsId").setAsInteger(1); // reuses the deleted key
    ds.FieldByName("Code").setAsString("G1");
    // Text set on a date field is taken as a date.
    ds.FieldByName("BuildDate").setAsString("2025-06-30");
    ds.Post();
    EXPECT_EQ(db("SELECT count(*) FROM B_Goods WHERE GoodsId IN (2, 3)").toInt(), 2) << "nothing sent yet";

    // With no transaction open, UpdateBatch makes its own and ends it, as the next check shows.
    ASSERT_TRUE(ds.UpdateBatch()) << ds.errorText().toStdString();
    EXPECT_FALSE(ds.hasPendingUpdates());
    EXPECT_FALSE(m_conn->inTransaction());

    DataSet check;
    ASSERT_TRUE(check.open(*m_conn, "SELECT * FROM B_Goods ORDER BY GoodsId"));
    std::vector<qint64> ids;
    for (check.First(); !check.Eof(); check.Next())
        ids.push_back(check.FieldByName("GoodsId").AsInteger());
    // GoodsId is the primary key, so the new row 1 can only have been inserted after the pending
    // deletion of the old row 1 was sent.
    EXPECT_EQ(ids, (std::vector<qint64>{1, 3, 12}));
    ASSERT_TRUE(check.Locate("GoodsId", 12));
    EXPECT_EQ(check.FieldByName("Name").AsString(), "twice");
    EXPECT_DOUBLE_EQ(check.FieldByName("Price").AsFloat(), 0.3);
    EXPECT_EQ(check.FieldByName("Stamp").AsDateTime(), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)));
    ASSERT_TRUE(check.Locate("GoodsId", 1));
    EXPECT_EQ(check.FieldByName("BuildDate").asDate(), QDate(2025, 6, 30));
    // The inserted row never set Price, so it stays NULL.
    EXPECT_TRUE(check.FieldByName("Price").IsNull());

    // After a successful batch the rows are unchanged, so a second batch sends nothing.
    ASSERT_TRUE(m_conn->exec("DELETE FROM B_Goods"));
    EXPECT_TRUE(ds.UpdateBatch());
    EXPECT_EQ(db("SELECT count(*) FROM B_Goods").toInt(), 0);
}

TEST_P(DataSetSql, FailingBatchKeepsThePendingRowsAndCancelUpdatesRestores) {
    DataSet ds;
    ASSERT_TRUE(openGoods(ds));
    prepareWrites(ds);
    ds.setCachedUpdates(true);
    // GoodsId 1 is changed, then a new row reuses code G2, which the UNIQUE constraint rejects
    // when the batch runs.
    ds.First();
    ds.Edit();
    ds.FieldByName("Name").setAsString("edited");
    ds.Post();
    ds.Append();
    ds.FieldByName("GoodsId").setAsInteger(7);
    ds.FieldByName("Code").setAsString("G2"); // duplicate code: the insert fails
    ds.Post();
    EXPECT_FALSE(ds.UpdateBatch());
    EXPECT_EQ(m_conn->lastError().kind, ErrorKind::DuplicateKey);
    EXPECT_FALSE(ds.errorText().isEmpty());
    // Both pending rows survive the failure, and the current row is still the failed insert.
    EXPECT_TRUE(ds.hasPendingUpdates());
    EXPECT_EQ(db("SELECT Name FROM B_Goods WHERE GoodsId = 1").toString(), "货品1")
        << "its own transaction rolled back";
    EXPECT_EQ(ds.rowStatus(), RowStatus::Inserted);

    // Inside the caller's transaction the caller decides.
    {
        Transaction t(*m_conn);
        EXPECT_FALSE(ds.UpdateBatch());
        EXPECT_TRUE(m_conn->inTransaction());
    }
    ds.FieldByName("Code").setAsString("X"); // not in edit state: refused
    // Edit reopens the pending insert so its code can be changed to G7.
    ds.Edit();
    ds.FieldByName("Code").setAsString("G7");
    {
        Transaction t(*m_conn);
        ASSERT_TRUE(ds.UpdateBatch()) << ds.errorText().toStdString();
        // The batch sends inside t, and only the commit makes it permanent: the three read rows
        // plus GoodsId 7.
        ASSERT_TRUE(t.commit());
    }
    EXPECT_EQ(db("SELECT count(*) FROM B_Goods").toInt(), 4);
    EXPECT_EQ(db("SELECT Name FROM B_Goods WHERE GoodsId = 1").toString(), "edited");

    // CancelUpdates: pending insert, change and deletion all come back as read; nothing is sent.
    ds.First();
    ds.Edit();
    ds.FieldByName("Name").setAsString("again");
    ds.Post();
    ds.Next();
    // Next from GoodsId 1 reaches GoodsId 2, which is deleted while pending.
    ds.Delete();
    ds.Append();
    ds.FieldByName("GoodsId").setAsInteger(8);
    ds.FieldByName("Code").setAsString("G8");
    ds.Post();
    ds.CancelUpdates();
    EXPECT_FALSE(ds.hasPendingUpdates());
    // The insert of 8 is dropped and GoodsId 2 comes back, so there are four rows again.
    EXPECT_EQ(ds.RecordCount(), 4);
    ds.First();
    // The name returns to edited, the value last sent, not the value first read.
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "edited");
    EXPECT_TRUE(ds.UpdateBatch());
    EXPECT_EQ(db("SELECT count(*) FROM B_Goods").toInt(), 4);
}

TEST_P(DataSetSql, RequeryAndBlobsRoundTrip) {
    DataSet ds;
    // The named parameter limits the rows to GoodsId 1 and 2.
    ASSERT_TRUE(ds.open(*m_conn, "SELECT GoodsId, Pic FROM B_Goods WHERE GoodsId <= :maxId ORDER BY GoodsId",
                        {{"maxId", 2}}));
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.FieldByName("Pic").DataType(), FieldType::Blob);
    prepareWrites(ds);
    ds.FieldByName("GoodsId").setDisplayLabel("编号");
    QTemporaryDir dir;
    // The explicit length keeps the embedded zero byte and the bytes after it; the loop then adds
    // 300 bytes, every value from 0 to 255 and then 0 to 43 again.
    QByteArray bytes("\x89PNG\0\x01\xff", 7);
    for (int i = 0; i < 300; ++i)
        bytes += char(i);
    QFile in(dir.filePath("in.bin"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(bytes);
    in.close();
    ds.Edit();
    ASSERT_TRUE(ds.FieldByName("Pic").LoadFromFile(in.fileName()));
    ASSERT_TRUE(ds.Post()) << ds.errorText().toStdString();

    // GoodsId 2 is renumbered 0 behind the data set's back.
    ASSERT_TRUE(m_conn->exec("UPDATE B_Goods SET GoodsId = 0 WHERE GoodsId = 2"));
    ds.Last();
    ASSERT_TRUE(ds.Requery());
    // Requery goes back to the first record, which under ORDER BY GoodsId is now the renumbered
    // row 0.
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.FieldByName("GoodsId").AsInteger(), 0) << "requery reads the table again";
    EXPECT_EQ(ds.FieldByName("GoodsId").DisplayLabel(), "编号") << "fields keep their settings";
    ASSERT_TRUE(ds.Locate("GoodsId", 1));
    // The blob comes back byte for byte, zero byte included, and SaveToFile writes the same bytes
    // out.
    EXPECT_EQ(ds.FieldByName("Pic").asBytes(), bytes);
    ASSERT_TRUE(ds.FieldByName("Pic").SaveToFile(dir.filePath("out.bin")));
    QFile out(dir.filePath("out.bin"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), bytes);
}

/*
 * Tests the connection layer on each backend the BackendTest fixture is instantiated for,
 * branching where SQLite and PostgreSQL differ. It covers creating, entering, listing and dropping
 * set databases with name checks; sorting errors into duplicate key or other; one transaction at a
 * time; statements reused by their text across runs, commits, rollbacks, failures, switches and
 * schema changes; date storage; SQL helper functions checked against their C++ twins; procedures
 * called with Exec text; literal quoting; shared and exclusive set locks; and server tests. Each
 * test creates its own database and enters it before making tables.
 */
#include "QtWarnings.h"
#include "ScriptedMessages.h"
#include "TestBackends.h"
#include "db/DatabaseNames.h"
#include "db/ServerOps.h"
#include "db/SqlFunctions.h"

#include <QDir>
#include <QFile>

using namespace jxc;
using namespace jxc::test;

class ConnectionTest : public BackendTest {};
JXC_INSTANTIATE_BACKENDS(ConnectionTest);

TEST_P(ConnectionTest, CreateUseAndListTables) {
    // A fresh fixture connection starts in msdb.
    EXPECT_EQ(m_conn->currentDatabase(), "msdb");
    ASSERT_TRUE(CreateDatabase(*m_conn, "Books1"));
    EXPECT_TRUE(DatabaseExists(*m_conn, "Books1"));
    // Names are compared without case, so BOOKS1 is then refused as a duplicate of Books1.
    EXPECT_TRUE(DatabaseExists(*m_conn, "books1")) << "names are unique without regard to case";
    EXPECT_FALSE(CreateDatabase(*m_conn, "BOOKS1"));
    EXPECT_FALSE(DatabaseExists(*m_conn, "Books2"));

    ASSERT_TRUE(UseDatabase(*m_conn, "Books1"));
    ASSERT_TRUE(
        m_conn->exec("CREATE TABLE B_Test (Id INTEGER PRIMARY KEY, Code VARCHAR(20) NOT NULL UNIQUE)"));
    // tableExists ignores case too.
    EXPECT_TRUE(m_conn->tableExists("b_test"));
    EXPECT_TRUE(m_conn->tableExists("B_TEST"));
    EXPECT_FALSE(m_conn->tableExists("AccountSet"));

    // A bracketed name enters the same database as the bare name.
    ASSERT_TRUE(UseDatabase(*m_conn, "[msdb]"));
    EXPECT_FALSE(m_conn->tableExists("B_Test")) << "table names come from the current database only";
    // A failed switch leaves the current database as it was, as the next line checks.
    EXPECT_FALSE(UseDatabase(*m_conn, "Missing1"));
    EXPECT_EQ(m_conn->currentDatabase(), "msdb");
}

TEST_P(ConnectionTest, InvalidOrReservedNamesNeverReachDdl) {
    // Leading digit, empty, punctuation, spaces, SQL text, system and keyword names, non-ASCII
    // letters and a double quote.
    for (const char* bad : {"1abc", "", "a-b", "a b", "x;drop", "msdb", "public", "pg_temp", "select",
                            "information_schema", "名字", "a\"b"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(CreateDatabase(*m_conn, QString::fromUtf8(bad)));
        // msdb may still be entered, so the switch only has to fail for the other names.
        EXPECT_FALSE(UseDatabase(*m_conn, QString::fromUtf8(bad)) && QString::fromUtf8(bad) != "msdb");
    }
    EXPECT_TRUE(isValidDatabaseName("DemoSample01"));
    // 63 characters pass and 64 are refused.
    EXPECT_TRUE(isValidDatabaseName(QString(63, 'a')));
    EXPECT_FALSE(isValidDatabaseName(QString(64, 'a')));
}

TEST_P(ConnectionTest, DuplicateKeyIsRecognised) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "dup"));
    ASSERT_TRUE(UseDatabase(*m_conn, "dup"));
    ASSERT_TRUE(m_conn->exec("CREATE TABLE I_Buy (BillNo VARCHAR(20) PRIMARY KEY, Code VARCHAR(10) UNIQUE)"));
    ASSERT_TRUE(
        m_conn->exec("INSERT INTO I_Buy (BillNo, Code) VALUES (:b, :c)", {{"b", "JH-1"}, {"c", "A"}}));
    EXPECT_FALSE(
        m_conn->exec("INSERT INTO I_Buy (BillNo, Code) VALUES (:b, :c)", {{"b", "JH-1"}, {"c", "B"}}));
    EXPECT_EQ(m_conn->lastError().kind, ErrorKind::DuplicateKey);
    EXPECT_EQ(m_conn->lastError().number, kErrDuplicateKey);
    EXPECT_FALSE(
        m_conn->exec("INSERT INTO I_Buy (BillNo, Code) VALUES (:b, :c)", {{"b", "JH-2"}, {"c", "A"}}));
    EXPECT_EQ(m_conn->lastError().kind, ErrorKind::DuplicateKey);
    // Any other failure is reported as Other with kErrOther.
    EXPECT_FALSE(m_conn->exec("INSERT INTO NoSuchTable VALUES (1)"));
    EXPECT_EQ(m_conn->lastError().kind, ErrorKind::Other);
    EXPECT_EQ(m_conn->lastError().number, kErrOther);
}

TEST_P(ConnectionTest, TransactionsCommitRollbackAndNoNesting) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "tx"));
    ASSERT_TRUE(UseDatabase(*m_conn, "tx"));
    ASSERT_TRUE(m_conn->exec("CREATE TABLE T (A INTEGER)"));
    {
        // Construction begins the transaction; leaving the scope without commit rolls it back.
        Transaction t(*m_conn);
        ASSERT_TRUE(t.isActive());
        // A second begin while one is open is refused.
        EXPECT_FALSE(m_conn->beginTrans()) << "one transaction at a time";
        ASSERT_TRUE(m_conn->exec("INSERT INTO T VALUES (1)"));
    } // rolled back
    EXPECT_EQ(m_conn->scalar("SELECT count(*) FROM T").toInt(), 0);
    {
        Transaction t(*m_conn);
        ASSERT_TRUE(m_conn->exec("INSERT INTO T VALUES (2)"));
        // Switching databases is refused while a transaction is open.
        EXPECT_FALSE(m_conn->useDatabase("msdb")) << "no switching inside a transaction";
        ASSERT_TRUE(t.commit());
    }
    EXPECT_EQ(m_conn->scalar("SELECT count(*) FROM T").toInt(), 1);
    EXPECT_FALSE(m_conn->inTransaction());
}

// exec() and scalar() re-run prepared statements of the same text.
TEST_P(ConnectionTest, RepeatedStatementsInATransactionSeeEachRunsValues) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "kept"));
    ASSERT_TRUE(UseDatabase(*m_conn, "kept"));
    ASSERT_TRUE(
        m_conn->exec("CREATE TABLE T (Id INTEGER PRIMARY KEY, Qty DOUBLE PRECISION, Name VARCHAR(20))"));
    const QString insert = "INSERT INTO T (Id, Qty, Name) VALUES (:id, :qty, :name)";
    const QString qtyOf = "SELECT Qty FROM T WHERE Id = :id";
    const QString addTo = "UPDATE T SET Qty = Qty + :delta WHERE Id = :id";
    {
        Transaction t(*m_conn);
        for (int id = 1; id <= 4; ++id) {
            SCOPED_TRACE(id);
            // Each id runs the same three texts, so a reused statement must take the new bindings
            // each time: id 3 inserts 4.5 and reads 14.5 after adding 10.
            ASSERT_TRUE(m_conn->exec(insert, {{"id", id}, {"qty", id * 1.5}, {"name", QString(id, 'x')}}));
            EXPECT_DOUBLE_EQ(m_conn->scalar(qtyOf, {{"id", id}}).toDouble(), id * 1.5);
            ASSERT_TRUE(m_conn->exec(addTo, {{"delta", 10}, {"id", id}}));
            EXPECT_EQ(m_conn->lastRowsAffected(), 1);
            EXPECT_DOUBLE_EQ(m_conn->scalar(qtyOf, {{"id", id}}).toDouble(), id * 1.5 + 10);
        }
        // A run that finds nothing answers nothing, not the previous run's row.
        EXPECT_FALSE(m_conn->scalar(qtyOf, {{"id", 99}}).isValid());
        EXPECT_FALSE(m_conn->lastError().isError());
        ASSERT_TRUE(m_conn->exec(addTo, {{"delta", 1}, {"id", 99}}));
        EXPECT_EQ(m_conn->lastRowsAffected(), 0);
        // The same text with a value left out binds NULL, not the value of the last run.
        ASSERT_TRUE(m_conn->exec(insert, {{"id", 5}, {"qty", 1}}));
        ASSERT_TRUE(t.commit());
    }
    EXPECT_EQ(m_conn->scalar("SELECT count(*) FROM T WHERE Name IS NULL").toInt(), 1);
    // The inserts add 1.5 + 3 + 4.5 + 6 = 15, each of the four rows gains 10, and the fifth row
    // adds 1.
    EXPECT_DOUBLE_EQ(m_conn->scalar("SELECT sum(Qty) FROM T").toDouble(), 1.5 * 10 + 40 + 1);
}

// A statement prepared earlier sees later transactions' rows and, after a switch, the other set's table.
TEST_P(ConnectionTest, RepeatedStatementsFollowCommitsAndTheSetInUse) {
    const QString qtyOf = "SELECT Qty FROM T WHERE Id = :id";
    for (const char* set : {"kepta", "keptb"}) {
        ASSERT_TRUE(CreateDatabase(*m_conn, set));
        ASSERT_TRUE(UseDatabase(*m_conn, set));
        ASSERT_TRUE(m_conn->exec("CREATE TABLE T (Id INTEGER PRIMARY KEY, Qty DOUBLE PRECISION)"));
        // set[4] is 'a' or 'b', so kepta's row holds 1 and keptb's holds 2.
        ASSERT_TRUE(m_conn->exec("INSERT INTO T (Id, Qty) VALUES (:id, :qty)",
                                 {{"id", 1}, {"qty", set[4] == 'a' ? 1.0 : 2.0}}));
    }
    ASSERT_TRUE(UseDatabase(*m_conn, "kepta"));
    EXPECT_DOUBLE_EQ(m_conn->scalar(qtyOf, {{"id", 1}}).toDouble(), 1.0);
    for (int round = 1; round <= 2; ++round) {
        Transaction t(*m_conn);
        ASSERT_TRUE(m_conn->exec("UPDATE T SET Qty = Qty + :d WHERE Id = :id", {{"d", 10}, {"id", 1}}));
        ASSERT_TRUE(t.commit());
        // Round 1 reads 11 and round 2 reads 21, so the reused SELECT sees each committed update.
        EXPECT_DOUBLE_EQ(m_conn->scalar(qtyOf, {{"id", 1}}).toDouble(), 1.0 + 10 * round);
    }
    ASSERT_TRUE(UseDatabase(*m_conn, "keptb"));
    // After the switch the same text reads keptb's table, giving 2 and not kepta's 21.
    EXPECT_DOUBLE_EQ(m_conn->scalar(qtyOf, {{"id", 1}}).toDouble(), 2.0);
    ASSERT_TRUE(m_conn->exec("UPDATE T SET Qty = Qty + :d WHERE Id = :id", {{"d", 5}, {"id", 1}}));
    EXPECT_DOUBLE_EQ(m_conn->scalar(qtyOf, {{"id", 1}}).toDouble(), 7.0);
    ASSERT_TRUE(UseDatabase(*m_conn, "kepta"));
    // kepta still holds 21, untouched by keptb's change to 7.
    EXPECT_DOUBLE_EQ(m_conn->scalar(qtyOf, {{"id", 1}}).toDouble(), 21.0);
}

TEST_P(ConnectionTest, AFailedStatementOrRollbackLeavesTheSameTextWorking) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "keptfail"));
    ASSERT_TRUE(UseDatabase(*m_conn, "keptfail"));
    ASSERT_TRUE(m_conn->exec("CREATE TABLE T (Id INTEGER PRIMARY KEY, Qty DOUBLE PRECISION)"));
    const QString insert = "INSERT INTO T (Id, Qty) VALUES (:id, :qty)";
    const QString count = "SELECT count(*) FROM T WHERE Id >= :from";
    {
        Transaction t(*m_conn);
        ASSERT_TRUE(m_conn->exec(insert, {{"id", 1}, {"qty", 1}}));
        EXPECT_EQ(m_conn->scalar(count, {{"from", 0}}).toInt(), 1);
        // The duplicate id fails inside the open transaction.
        EXPECT_FALSE(m_conn->exec(insert, {{"id", 1}, {"qty", 2}}));
        EXPECT_EQ(m_conn->lastError().kind, ErrorKind::DuplicateKey);
        if (driver() == Driver::SQLite) { // PostgreSQL refuses everything in a failed transaction
            ASSERT_TRUE(m_conn->exec(insert, {{"id", 2}, {"qty", 2}}));
            EXPECT_EQ(m_conn->scalar(count, {{"from", 0}}).toInt(), 2);
        }
    } // rolled back
    // The rollback discards id 1 (and on SQLite id 2), and the same count text still runs.
    EXPECT_EQ(m_conn->scalar(count, {{"from", 0}}).toInt(), 0);
    {
        Transaction t(*m_conn);
        ASSERT_TRUE(m_conn->exec(insert, {{"id", 1}, {"qty", 3}}));
        ASSERT_TRUE(m_conn->exec(insert, {{"id", 2}, {"qty", 4}}));
        // Only id 2 has Id >= 2.
        EXPECT_EQ(m_conn->scalar(count, {{"from", 2}}).toInt(), 1);
        ASSERT_TRUE(t.commit());
    }
    // Only the committed 3 + 4 remain.
    EXPECT_DOUBLE_EQ(m_conn->scalar("SELECT sum(Qty) FROM T").toDouble(), 7);
}

// A statement that fails inside a transaction is freed once the transaction has ended: freed in an
// aborted PostgreSQL transaction, the driver writes its own failure to standard error, ahead of the
// message that explains.
TEST_P(ConnectionTest, AFailedStatementInATransactionLeavesNoDriverNoise) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "noise"));
    ASSERT_TRUE(UseDatabase(*m_conn, "noise"));
    ASSERT_TRUE(m_conn->exec("CREATE TABLE T (Id INTEGER PRIMARY KEY)"));
    QtWarningLog warnings;
    // Clears what was collected before, so the check at the end covers only this test.
    QtWarningLog::take();
    {
        Transaction t(*m_conn); // rolled back
        // Division by zero fails on PostgreSQL and aborts the transaction, while SQLite returns a
        // row.
        const bool divided = m_conn->query("SELECT 1 / :zero", {{"zero", 0}}).has_value();
        EXPECT_EQ(divided, driver() == Driver::SQLite) << "SQLite answers NULL";
    }
    if (driver() == Driver::PostgreSQL) {
        // pg_prepared_statements lists the session's prepared statements, so zero shows the failed
        // one was not kept after the rollback.
        EXPECT_EQ(m_conn->scalar("SELECT count(*) FROM pg_prepared_statements").toInt(), 0)
            << "the failed statement was freed";
    }
    {
        Transaction t(*m_conn);
        ASSERT_TRUE(m_conn->exec("INSERT INTO T (Id) VALUES (:id)", {{"id", 1}}));
        EXPECT_FALSE(m_conn->exec("INSERT INTO T (Id) VALUES (:id)", {{"id", 1}}));
        EXPECT_EQ(m_conn->lastError().kind, ErrorKind::DuplicateKey);
        t.commit(); // PostgreSQL ends the failed transaction with a rollback
    }
    {
        Transaction t(*m_conn);
        // A text id in the INTEGER key fails on both backends; closing with the transaction still
        // open must free it without driver output.
        EXPECT_FALSE(m_conn->exec("INSERT INTO T (Id) VALUES (:id)", {{"id", QString("x")}}));
        m_conn->close(); // the transaction still open
    }
    EXPECT_EQ(QtWarningLog::take(), QStringList());
}

TEST_P(ConnectionTest, SameTextWhileARunIsReadAndAfterASchemaChange) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "keptnest"));
    ASSERT_TRUE(UseDatabase(*m_conn, "keptnest"));
    ASSERT_TRUE(m_conn->exec("CREATE TABLE T (Id INTEGER PRIMARY KEY)"));
    ASSERT_TRUE(m_conn->exec("INSERT INTO T VALUES (1), (2), (3)"));
    const QString from = "SELECT Id FROM T WHERE Id >= :id ORDER BY Id";
    Transaction t(*m_conn);
    // scalar takes the first row, Id 2.
    EXPECT_EQ(m_conn->scalar(from, {{"id", 2}}).toInt(), 2);
    // PostgreSQL streams the rows of a query, so nothing else may run before they are read.
    if (driver() == Driver::SQLite) {
        auto q = m_conn->query(from, {{"id", 1}});
        ASSERT_TRUE(q);
        QList<int> ids;
        while (q->next()) {
            ids << q->value(0).toInt();
            // The same text runs with other bindings while the outer result is still being read,
            // and the outer rows still come out 1, 2, 3.
            EXPECT_EQ(m_conn->scalar(from, {{"id", 3}}).toInt(), 3);
        }
        EXPECT_EQ(ids, (QList<int>{1, 2, 3}));
    }

    const QString row = "SELECT * FROM T WHERE Id = :id";
    EXPECT_EQ(m_conn->scalar(row, {{"id", 2}}).toInt(), 2);
    // Adding a column changes what SELECT * returns; the reused text must still run without error
    // afterwards.
    ASSERT_TRUE(m_conn->exec("ALTER TABLE T ADD COLUMN Extra INTEGER"));
    EXPECT_EQ(m_conn->scalar(row, {{"id", 2}}).toInt(), 2);
    EXPECT_FALSE(m_conn->lastError().isError()) << m_conn->lastError().description.toStdString();
    EXPECT_TRUE(t.commit());
}

TEST_P(ConnectionTest, DatesAreStoredInTheDialectForm) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "dates"));
    ASSERT_TRUE(UseDatabase(*m_conn, "dates"));
    ASSERT_TRUE(m_conn->exec("CREATE TABLE T (D DATE, TS TIMESTAMP)"));
    ASSERT_TRUE(
        m_conn->exec("INSERT INTO T VALUES (:d, :ts)",
                     {{"d", QDate(2026, 3, 1)}, {"ts", QDateTime(QDate(2026, 3, 1), QTime(8, 5, 9))}}));
    // DayDiff from 1 March to 31 March is 30.
    auto q = m_conn->query("SELECT D, TS, DayDiff(D, '2026-03-31') FROM T WHERE D = '2026-03-01'");
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(toDate(q->value(0)), QDate(2026, 3, 1));
    EXPECT_EQ(toDateTime(q->value(1)), QDateTime(QDate(2026, 3, 1), QTime(8, 5, 9)));
    EXPECT_EQ(q->value(2).toInt(), 30);
    // A stored time against the server's clock (time-zoned on PostgreSQL).
    EXPECT_GT(m_conn->scalar("SELECT DayDiff(TS, Now()) FROM T").toInt(), 200);
    if (driver() == Driver::SQLite) {
        // On SQLite the timestamp is stored as text in this form.
        EXPECT_EQ(q->value(1).toString(), "2026-03-01 08:05:09");
    }
}

TEST_P(ConnectionTest, HelperFunctionsAgreeWithTheirCppTwins) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "fn"));
    ASSERT_TRUE(UseDatabase(*m_conn, "fn"));
    struct RoundCase {
        double x;
        int n;
    };
    // Halves on both signs, values such as 2.675 and 1.005 that sit just under the half in binary,
    // a negative digit count that rounds to tens, and zero; RoundTo in SQL must match roundTo on
    // each.
    for (RoundCase c : std::initializer_list<RoundCase>{{2.675, 2},
                                                        {-2.675, 2},
                                                        {0.5, 0},
                                                        {-0.5, 0},
                                                        {1.005, 2},
                                                        {123.456, -1},
                                                        {0.1 + 0.2, 2},
                                                        {35.1, 2},
                                                        {9.995, 2},
                                                        {1234567.8949999, 2},
                                                        {-0.004, 2},
                                                        {0, 2}}) {
        SCOPED_TRACE(c.x);
        const QVariant v = m_conn->scalar("SELECT RoundTo(:x, :n)", {{"x", c.x}, {"n", c.n}});
        ASSERT_TRUE(v.isValid()) << m_conn->lastError().description.toStdString();
        EXPECT_DOUBLE_EQ(v.toDouble(), roundTo(c.x, c.n));
    }
    // roundTo lands the halves away from zero despite binary error: 2.675 gives 2.68, 9.995 gives
    // 10, and n = -1 turns 123.456 into 120.
    EXPECT_DOUBLE_EQ(roundTo(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(roundTo(-2.675, 2), -2.68);
    EXPECT_DOUBLE_EQ(roundTo(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(roundTo(123.456, -1), 120);
    EXPECT_DOUBLE_EQ(roundTo(9.995, 2), 10.0);

    for (const char* t : {"12", " 12", "12 ", "-99999998", "-99999999", "2147483647", "2147483648", "1.5",
                          " 1 . 5 ", ".5", "1.", "-", "", "abc", "1.2.3", "+7", "1e5", "3.-4"}) {
        SCOPED_TRACE(t);
        const QVariant v = m_conn->scalar("SELECT IsNumericText(:t)", {{"t", QString::fromUtf8(t)}});
        ASSERT_TRUE(v.isValid()) << m_conn->lastError().description.toStdString();
        EXPECT_EQ(v.toInt(), isNumericText(QString::fromUtf8(t)) ? 1 : 0);
    }
    // Spaces inside are allowed but a trailing one is not, -99999999 is refused, and so is a
    // leading dot.
    EXPECT_TRUE(isNumericText("12"));
    EXPECT_FALSE(isNumericText("12 "));
    EXPECT_FALSE(isNumericText("-99999999"));
    EXPECT_TRUE(isNumericText(" 1 . 5 "));
    EXPECT_FALSE(isNumericText(".5"));

    // DayDiff counts calendar days across a year end, 31 Dec to 2 Jan being 2, and gives 0 for two
    // times on one date.
    EXPECT_EQ(m_conn->scalar("SELECT DayDiff('2026-12-31', '2027-01-02')").toInt(), 2);
    EXPECT_EQ(m_conn->scalar("SELECT DayDiff('2026-01-10 23:59:00', '2026-01-10 00:00:01')").toInt(), 0);
    // AddDays crosses the end of February: 27 Feb plus 2 is 1 Mar in 2026.
    EXPECT_EQ(toDate(m_conn->scalar("SELECT AddDays('2026-02-27', 2)")), QDate(2026, 3, 1));
    EXPECT_TRUE(toDateTime(m_conn->scalar("SELECT Now()")).isValid());
    EXPECT_EQ(m_conn->scalar("SELECT DayDiff(Now(), Now())").toInt(), 0);
}

TEST_P(ConnectionTest, NamedProceduresBindTheirArguments) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "proc"));
    ASSERT_TRUE(UseDatabase(*m_conn, "proc"));
    ASSERT_TRUE(m_conn->exec("CREATE TABLE G (Id INTEGER, Name VARCHAR(20), Qty DOUBLE PRECISION)"));
    ASSERT_TRUE(m_conn->exec("INSERT INTO G VALUES (1, 'a''b', 2), (2, 'c', 5), (3, 'c', 7)"));
    // The procedure is registered on the class, not the connection, and Exec binds its arguments
    // to the listed names in order.
    Connection::registerProcedure("TestCount", "SELECT count(*) FROM G WHERE Name = :name AND Qty >= :qty",
                                  {"name", "qty"});
    // The %cond parameter splices its argument into the text as SQL, so 'Qty>2' becomes the
    // condition and matches the rows with 5 and 7.
    Connection::registerProcedure("TestCond", "SELECT count(*) FROM G WHERE :%cond", {"%cond"});
    // Name 'c' with Qty >= 6 matches only row 3.
    EXPECT_EQ(m_conn->scalar("Exec TestCount 'c', 6").toInt(), 1);
    // Keyword and name ignore case, a doubled quote reads as one, giving a'b, and no space is
    // needed after the comma.
    EXPECT_EQ(m_conn->scalar("exec testcount 'a''b',0").toInt(), 1);
    EXPECT_EQ(m_conn->scalar("Exec TestCond 'Qty>2'").toInt(), 2);
    EXPECT_FALSE(m_conn->scalar("Exec TestCount 'c' 6").isValid()) << "malformed argument list";
    EXPECT_FALSE(m_conn->scalar("Exec NoSuchProc 1").isValid());
    // An empty text is a text, not NULL.
    ASSERT_TRUE(m_conn->exec("INSERT INTO G VALUES (4, '', 1)"));
    EXPECT_EQ(m_conn->scalar("Exec TestCount '', 0").toInt(), 1);
    Connection::registerProcedure("TestIsNull", "SELECT CASE WHEN CAST(:a AS VARCHAR(10)) IS NULL THEN 1 ELSE 0 END",
                                  {"a"});
    // An empty quoted argument binds an empty text, while a bare NULL binds NULL.
    EXPECT_EQ(m_conn->scalar("Exec TestIsNull ''").toInt(), 0);
    EXPECT_EQ(m_conn->scalar("Exec TestIsNull NULL").toInt(), 1);
}

TEST_P(ConnectionTest, QuotedLiteralsAreData) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "lit"));
    ASSERT_TRUE(UseDatabase(*m_conn, "lit"));
    ASSERT_TRUE(m_conn->exec("CREATE TABLE T (S VARCHAR(50), N DOUBLE PRECISION)"));
    // The text holds a quote, a statement separator, a comment start and a backslash; quoted, all
    // of it stays data and reads back unchanged.
    const QString evil = "x'); DROP TABLE T; --\\";
    ASSERT_TRUE(m_conn->exec("INSERT INTO T VALUES (" + m_conn->quoteLiteral(evil) + ", " +
                             m_conn->quoteLiteral(1.25) + ")"));
    EXPECT_EQ(m_conn->scalar("SELECT S FROM T WHERE N = " + m_conn->quoteLiteral(1.25)).toString(), evil);
    // An invalid QVariant quotes as NULL and a date in ISO form.
    EXPECT_EQ(m_conn->quoteLiteral(QVariant()), "NULL");
    EXPECT_EQ(m_conn->quoteLiteral(QDate(2026, 1, 2)), "'2026-01-02'");
}

TEST_P(ConnectionTest, SetLocksSharedWhileOpenExclusiveForWholeSetWork) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "locked"));
    auto other = openSecondConnection();
    // A second connection that has the set open holds it shared, so both the exclusive lock and
    // the drop fail.
    ASSERT_TRUE(other->useDatabase("locked"));
    EXPECT_FALSE(m_conn->lockSetExclusive("locked")) << "another client has the set open";
    EXPECT_FALSE(DropDatabase(*m_conn, "locked"));
    EXPECT_TRUE(DatabaseExists(*m_conn, "locked"));
    ASSERT_TRUE(other->useDatabase("msdb"));
    // Once it leaves, the exclusive lock succeeds and keeps a third connection out until unlocked.
    ASSERT_TRUE(m_conn->lockSetExclusive("locked"));
    auto third = openSecondConnection();
    EXPECT_FALSE(third->useDatabase("locked")) << "nobody opens a set held exclusively";
    m_conn->unlockSetExclusive("locked");
    EXPECT_TRUE(third->useDatabase("locked"));
    ASSERT_TRUE(third->useDatabase("msdb"));
    // The drop succeeds with the lock released and nobody in the set.
    EXPECT_TRUE(DropDatabase(*m_conn, "locked"));
    EXPECT_FALSE(DatabaseExists(*m_conn, "locked"));
}

TEST_P(ConnectionTest, OwnOpenSetCanBeTakenExclusively) {
    ASSERT_TRUE(CreateDatabase(*m_conn, "mine"));
    ASSERT_TRUE(m_conn->useDatabase("mine"));
    // The connection's own shared hold does not block taking the set exclusively.
    ASSERT_TRUE(m_conn->lockSetExclusive("mine"));
    auto other = openSecondConnection();
    EXPECT_FALSE(other->useDatabase("mine"));
    m_conn->unlockSetExclusive("mine");
    EXPECT_TRUE(other->useDatabase("mine")) << "back to shared after the exclusive work";
}

TEST_P(ConnectionTest, MasterDataPathAndServerTest) {
    const QString path = GetMasterDataPath(*m_conn);
    // SQLite gives the absolute data folder with a trailing slash; PostgreSQL gives the server
    // name.
    if (driver() == Driver::SQLite)
        EXPECT_EQ(path, QDir(m_settings.dataDir).absolutePath() + "/");
    else
        EXPECT_EQ(path, m_settings.serverName);
    // An empty name tests only the server; a named set must also exist.
    EXPECT_TRUE(TestServerConnection(m_settings, QString()));
    EXPECT_TRUE(TestServerConnection(m_settings, "msdb"));
    EXPECT_FALSE(TestServerConnection(m_settings, "NoSuchSet"));
    ConnectionSettings bad = m_settings;
    // A data folder that can't exist, or port 1, makes both testing and opening fail.
    if (driver() == Driver::SQLite)
        bad.dataDir = "/proc/no/such/dir";
    else
        bad.port = 1;
    EXPECT_FALSE(TestServerConnection(bad, QString()));
    Connection c;
    EXPECT_FALSE(OpenServerConnection(c, bad, "msdb"));
}

/*
 * Tests bill numbers in two parts: the pure formatter's layout and its seventeen-character limit,
 * and NewBillNo against the B_BillNo counter row on each backend. The database tests cover a
 * restart on a new day, continuing on the same or a later date, unknown kinds, refusal inside an
 * open transaction, and two threads drawing numbers at once. Each test first writes the counter
 * row with setCounter, then compares the issued number with one built from the server's date.
 */
#include "AccountSetTest.h"

#include "db/BasicQueries.h"
#include "db/ServerOps.h"
#include "db/SqlFunctions.h"
#include "framework/BillNumbering.h"

#include <QSet>

#include <thread>

using namespace jxc;
using jxc::test::AccountSetTest;

// Prefix and machine are trimmed, then the date as yyyyMMdd, then the number padded to four
// digits. A longer number cuts the head to 17 minus its length: "XSAB12"+"20240305" is 14
// characters, and 10000 has 5 digits, so 12 are kept.
TEST(BillNumberFormat, SequenceKeepsTheNumberWithinSeventeenCharacters) {
    const QDate d(2024, 3, 5);
    struct Case {
        const char* prefix;
        const char* machine;
        qint64 num;
        const char* expected;
    } cases[] = {
        {"XS", "", 7, "XS202403050007"},
        {" XS ", " 01 ", 1, "XS01202403050001"},
        {"XS", "", 9999, "XS202403059999"},
        {"XS", "AB12", 10000, "XSAB1220240310000"},  // the first 12 characters, then 10000
        {"XS", "", 10000, "XS2024030510000"},        // shorter than 12: nothing is cut
        {"XS", "AB12", 123456, "XSAB1220240123456"}, // 11 characters, then 6 digits
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatBillNo(c.prefix, c.machine, d, c.num), QString::fromLatin1(c.expected)) << c.expected;
}

class BillNumberingTest : public AccountSetTest {
protected:
    // Num holds the next number to issue. A counter of 7 on today's date issues 0007 and stores 8.
    void setCounter(const QString& billId, const QString& prefix, const QString& machine, const QDate& date,
                    int num) {
        run("UPDATE B_BillNo SET Prefix=:p, MachineID=:m, BillDate=:d, Num=:n WHERE BillID=:id",
            {{"p", prefix}, {"m", machine}, {"d", date}, {"n", num}, {"id", billId}});
    }
    QDate counterDate(const QString& billId) {
        return toDate(m_conn->scalar("SELECT BillDate FROM B_BillNo WHERE BillID=:id", {{"id", billId}}));
    }
    int counterNum(const QString& billId) {
        return count("SELECT Num FROM B_BillNo WHERE BillID=:id", {{"id", billId}});
    }
    // The expected numbers use the server's date, not the local clock.
    QDate today() { return GetServerDateTime(*m_conn).date(); }
};
JXC_INSTANTIATE_BACKENDS(BillNumberingTest);

// The stale date makes the counter restart: 57 is ignored, 0001 is issued and Num becomes 2.
TEST_P(BillNumberingTest, FirstNumberOfTheDayRestartsTheCounter) {
    const QDate day = today();
    setCounter("Buy", "JH", "", QDate(2000, 1, 1), 57);
    EXPECT_EQ(NewBillNo(*m_conn, "Buy"), "JH" + day.toString("yyyyMMdd") + "0001") << error();
    EXPECT_EQ(counterDate("Buy"), day);
    EXPECT_EQ(counterNum("Buy"), 2);
    EXPECT_EQ(NewBillNo(*m_conn, "Buy"), "JH" + day.toString("yyyyMMdd") + "0002");
    EXPECT_EQ(counterNum("Buy"), 3);
}

TEST_P(BillNumberingTest, SameDayAndLaterCountersContinue) {
    const QDate day = today();
    setCounter("Sale1", " XS ", " 01 ", day, 7);
    EXPECT_EQ(NewBillNo(*m_conn, "Sale1"), "XS01" + day.toString("yyyyMMdd") + "0007");
    EXPECT_EQ(counterNum("Sale1"), 8);

    // A counter dated after today is used as it stands.
    const QDate later = day.addDays(3);
    setCounter("Sale1", "XS", "", later, 3);
    EXPECT_EQ(NewBillNo(*m_conn, "Sale1"), "XS" + later.toString("yyyyMMdd") + "0003");
    EXPECT_EQ(counterDate("Sale1"), later);
}

TEST_P(BillNumberingTest, TenThousandKeepsSeventeenCharacters) {
    const QDate day = today();
    setCounter("Move", "DB", "M1", day, 10000);
    const QString number = NewBillNo(*m_conn, "Move");
    EXPECT_EQ(number, QString("DBM1" + day.toString("yyyyMMdd")).left(12) + "10000");
    EXPECT_EQ(number.size(), 17);
    EXPECT_EQ(counterNum("Move"), 10001);
}

// Neither an unknown kind nor a quoted id adds or changes rows, and no transaction is left open.
TEST_P(BillNumberingTest, MissingKindGivesNothingAndChangesNothing) {
    const int rows = count("SELECT count(*) FROM B_BillNo");
    const int buyNum = counterNum("Buy");
    EXPECT_EQ(NewBillNo(*m_conn, "NoSuchKind"), QString());
    EXPECT_EQ(NewBillNo(*m_conn, "Buy' OR '1'='1"), QString());
    EXPECT_EQ(count("SELECT count(*) FROM B_BillNo"), rows);
    EXPECT_EQ(counterNum("Buy"), buyNum);
    EXPECT_FALSE(m_conn->inTransaction());
}

// With an outer transaction open, NewBillNo returns empty with an error and the counter stays 5.
// Once the transaction scope ends, numbering works again.
TEST_P(BillNumberingTest, RefusedInsideAnotherTransaction) {
    setCounter("Buy", "JH", "", today(), 5);
    {
        Transaction tx(*m_conn);
        ASSERT_TRUE(tx.isActive());
        EXPECT_EQ(NewBillNo(*m_conn, "Buy"), QString());
        EXPECT_TRUE(m_conn->lastError().isError());
    }
    EXPECT_EQ(counterNum("Buy"), 5);
    EXPECT_FALSE(NewBillNo(*m_conn, "Buy").isEmpty());
}

// Two desktops taking numbers of one kind at the same time: every number is issued once.
TEST_P(BillNumberingTest, ConcurrentDesktopsNeverShareANumber) {
    // The stale date restarts the counter at 1, so 80 issued numbers leave Num at 81.
    setCounter("Buy", "JH", "", QDate(2000, 1, 1), 1);
    constexpr int kPerDesktop = 40;
    QStringList taken[2];
    QString failures[2];
    auto desktop = [this](QStringList& numbers, QString& failure) {
        // Each thread opens and uses its own connection.
        Connection conn; // a connection belongs to the thread that opens it
        if (!conn.open(m_settings) || !UseDatabase(conn, "t1")) {
            failure = conn.lastError().description;
            return;
        }
        for (int i = 0; i < kPerDesktop; ++i) {
            const QString n = NewBillNo(conn, "Buy");
            if (n.isEmpty()) {
                failure = conn.lastError().description;
                return;
            }
            numbers << n;
        }
    };
    std::thread a(desktop, std::ref(taken[0]), std::ref(failures[0]));
    std::thread b(desktop, std::ref(taken[1]), std::ref(failures[1]));
    a.join();
    b.join();
    EXPECT_EQ(failures[0], QString());
    EXPECT_EQ(failures[1], QString());
    const QStringList all = taken[0] + taken[1];
    ASSERT_EQ(all.size(), 2 * kPerDesktop);
    // Converting to a set drops duplicates, so equal sizes mean every number is unique.
    EXPECT_EQ(QSet<QString>(all.cbegin(), all.cend()).size(), all.size());
    EXPECT_EQ(counterNum("Buy"), 2 * kPerDesktop + 1);
}

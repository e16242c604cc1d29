// The generated trade history: the bulk path leaves exactly the rows and kept figures that entering the
// same bills through the bill engine leaves.
#include "TradeTotalsCheck.h"
#include "AdminFixture.h"
#include "db/SqlFunctions.h"
#include "framework/BillNumbering.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace jxc;
using namespace jxc::test;

namespace {

class GenerateTest : public AdminTest {
protected:
    // Every row of the statement, each value as a comparable text (numbers to their last bit).
    QStringList rows(const QString& dbName, const QString& sql) {
        // Selects the named database on the shared connection before querying, so whichever set
        // was read last stays selected for any statement that follows.
        EXPECT_TRUE(UseDatabase(*m_conn, dbName)) << m_conn->lastError().description.toStdString();
        QStringList result;
        auto q = m_conn->query(sql);
        EXPECT_TRUE(q.has_value()) << sql.toStdString() << ": " << m_conn->lastError().description.toStdString();
        // A failed query has already been reported by the EXPECT above, and an empty list then
        // lets the caller's size check show the mismatch.
        if (!q) return result;
        while (q->next()) {
            const QSqlRecord r = q->record();
            QStringList cells;
            // Numbers are printed with 17 significant digits, so two values that differ only in
            // their last bits still compare unequal; dates go through dateText so both backends
            // print them alike.
            for (int i = 0; i < r.count(); ++i) {
                const QVariant v = r.value(i);
                QString text;
                if (v.isNull())
                    text = QStringLiteral("NULL");
                else if (v.typeId() == QMetaType::Double || isIntegerMetaType(v.typeId()))
                    text = QString::number(v.toDouble(), 'g', 17);
                else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                    text = dateText(toDate(v));
                else
                    text = v.toString();
                // Each cell carries its lower-cased column name, so a row that differs points to
                // the column, and the case a backend reports names in does not matter.
                cells << r.fieldName(i).toLower() + QLatin1Char('=') + text;
            }
            result << cells.join(QLatin1Char('|'));
        }
        return result;
    }
    // Like rows(), this leaves dbName selected on the connection.
    int countIn(const QString& dbName, const QString& sql) {
        EXPECT_TRUE(UseDatabase(*m_conn, dbName));
        return m_conn->scalar(sql).toInt();
    }
};

// Tables and their order; B_BillNo is checked on its own (the engine numbers by the server's day).
const QList<QPair<QString, QString>> kCompared = {
    {"I_Buy", "BillNo"},           {"I_BuyDetail", "BillNo, ItemNo"},     {"O_Sale1", "BillNo"},
    {"O_Sale1Detail", "BillNo, ItemNo"}, {"O_Sale2", "BillNo"},         {"O_Sale2Detail", "BillNo, ItemNo"},
    {"O_SReturn", "BillNo"},       {"O_SReturnDetail", "BillNo, ItemNo"}, {"O_Charge", "BillNo"},
    {"O_ChargeDetail", "BillNo, ItemNo"}, {"D_Stock", "GoodsId, StoreId"}, {"B_Goods", "GoodsId"},
    {"B_Client", "ClientId"},      {"B_Supplier", "SupplierId"},          {"B_Bank", "BankID"},
    {"B_Store", "StoreId"},        {"B_Employ", "EmployID"},
};

TEST_P(GenerateTest, BulkHistoryEqualsTheSameBillsEnteredThroughTheEngine) {
    // Each set is created empty, with the same text used as its name and its database name, so the
    // later calls can address it by that text.
    for (const char* set : {"bulk", "engine"}) {
        const AdminRun r = admin({"create-set", QString::fromLatin1(set), QString::fromLatin1(set)});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    // The seed's value sits at index 1, which the last check below relies on when it changes only
    // that entry.
    const QStringList options = {"--seed", "10", "--goods", "6", "--clients", "4", "--days", "24",
                                 "--sale-lines", "240", "--end", "2026-03-31"};
    const AdminRun bulk = admin(QStringList{"generate", "bulk"} + options);
    ASSERT_EQ(bulk.status, 0) << bulk.err.toStdString();
    // Both runs get identical options except --engine, so any difference in the sets comes from
    // the path taken, not from the data asked for.
    const AdminRun engine = admin(QStringList{"generate", "engine"} + options + QStringList{"--engine"});
    ASSERT_EQ(engine.status, 0) << engine.err.toStdString();
    // Identical stdout shows that both paths report the same result, while progress messages are
    // expected on stderr instead.
    EXPECT_EQ(bulk.out, engine.out);
    EXPECT_TRUE(bulk.err.contains("完成")) << "progress on stderr: " << bulk.err.toStdString();

    // The history holds every case: purchases, both sales, returns of both kinds, discounts, receipts,
    // and a credit sale both collected and partly returned.
    const QStringList present = {
        "SELECT count(*) FROM I_Buy",
        "SELECT count(*) FROM O_Sale2",
        "SELECT count(*) FROM O_SReturn WHERE IsRCash=0",
        "SELECT count(*) FROM O_SReturn WHERE IsRCash=1",
        "SELECT count(*) FROM O_Sale1Detail WHERE Discount=95",
        "SELECT count(*) FROM O_ChargeDetail",
        "SELECT count(*) FROM O_Sale1 WHERE TakeAmount>0 AND ReturnAmount>0",
        "SELECT count(*) FROM O_Sale2Detail WHERE ReturnQty>0",
        "SELECT count(*) FROM B_Goods WHERE CPrice>0 AND EndBuy IS NOT NULL AND EndSale IS NOT NULL",
    };
    // These cases are checked only in the bulk set; the table comparison below then carries them
    // over to the engine set.
    for (const QString& sql : present)
        EXPECT_GT(countIn("bulk", sql), 0) << sql.toStdString();

    for (const auto& [table, key] : kCompared) {
        const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key);
        const QStringList a = rows("bulk", sql);
        const QStringList b = rows("engine", sql);
        // A size difference is reported on its own, and the loop compares only up to the shorter
        // list so it never indexes past either one.
        EXPECT_EQ(a.size(), b.size()) << table.toStdString();
        for (int i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a.at(i) != b.at(i)) {
                ADD_FAILURE() << table.toStdString() << " row " << i << "\n bulk:   " << a.at(i).toStdString()
                              << "\n engine: " << b.at(i).toStdString();
                // Only the first differing row of each table is reported, since every later row
                // would usually differ as well.
                break;
            }
    }

    // The monthly totals: the engine kept them bill by bill, the bulk path made them at the end.
    for (const char* set : {"bulk", "engine"}) {
        // Tags each failure with the set name, because both sets run the same checks.
        SCOPED_TRACE(set);
        ASSERT_TRUE(UseDatabase(*m_conn, QString::fromLatin1(set)));
        EXPECT_GT(m_conn->scalar(QStringLiteral("SELECT count(*) FROM R_SaleGoodsMonth")).toInt(), 0);
        expectTradeTotalsKept(*m_conn);
    }
    // Totals lost by hand come back from the bills.
    const int kept = m_conn->scalar(QStringLiteral("SELECT count(*) FROM R_StockMonth")).toInt();
    // The loop above ended on "engine", so the count just taken and this delete both apply to the
    // engine set.
    ASSERT_TRUE(m_conn->exec(QStringLiteral("DELETE FROM R_StockMonth")));
    const AdminRun rebuilt = admin({"rebuild-totals", "engine"});
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.err.toStdString();
    // The database is selected again so that the count below reads the engine set, whatever the
    // admin run left selected.
    ASSERT_TRUE(UseDatabase(*m_conn, "engine"));
    EXPECT_EQ(m_conn->scalar(QStringLiteral("SELECT count(*) FROM R_StockMonth")).toInt(), kept);

    // The counters stand where entering each bill on its day leaves them: at the kind's last day, one
    // past that day's last number.
    for (const QString& kind : {"Buy", "Sale1", "Sale2", "SReturn", "Charge"}) {
        // Only the purchase kind lives under I_; e.g. "Sale1" maps to O_Sale1 and "Charge" to
        // O_Charge.
        const QString table = kind == "Buy" ? QStringLiteral("I_Buy") : QStringLiteral("O_") + kind;
        ASSERT_TRUE(UseDatabase(*m_conn, "bulk"));
        auto q = m_conn->query(QStringLiteral("SELECT Prefix, MachineID, BillDate, Num FROM B_BillNo WHERE BillID=:k"),
                               {{"k", kind}});
        ASSERT_TRUE(q && q->next()) << kind.toStdString();
        const QDate day = toDate(q->value(2));
        // Num is the next number to issue, so the last bill issued on that day is Num - 1; e.g.
        // Num 8 means bill 7 was the last.
        const QString last = formatBillNo(q->value(0).toString(), q->value(1).toString(), day, q->value(3).toLongLong() - 1);
        // Releases the open query before the same connection runs the two statements below.
        q.reset();
        // The counter's day must be the newest bill date of that kind, and its last number must be
        // the highest BillNo on that day.
        EXPECT_EQ(toDate(m_conn->scalar(QStringLiteral("SELECT max(BillDate) FROM %1").arg(table))), day)
            << kind.toStdString();
        EXPECT_EQ(m_conn->scalar(QStringLiteral("SELECT max(BillNo) FROM %1 WHERE BillDate=:d").arg(table), {{"d", day}})
                      .toString(),
                  last)
            << kind.toStdString();
    }

    // Another seed gives another history.
    const AdminRun other = admin({"create-set", "other", "other"});
    ASSERT_EQ(other.status, 0);
    QStringList otherOptions = options;
    // Index 1 is the value after --seed, so only the seed changes, from 10 to 11.
    otherOptions[1] = "11";
    ASSERT_EQ(admin(QStringList{"generate", "other"} + otherOptions).status, 0);
    // Same options with another seed must give different sale lines; "bulk" still holds the
    // seed-10 history.
    EXPECT_NE(rows("bulk", "SELECT * FROM O_Sale1Detail ORDER BY BillNo, ItemNo"),
              rows("other", "SELECT * FROM O_Sale1Detail ORDER BY BillNo, ItemNo"));
}

TEST_P(GenerateTest, RefusesASetWithDataAndBadOptions) {
    makeSet(); // the demo set has goods and bills
    // The count is taken before the run, so the check after the refusal proves that nothing was
    // written.
    const int bills = count("SELECT count(*) FROM O_Sale1");
    AdminRun r = admin({"generate", "d1", "--seed", "1", "--goods", "5", "--clients", "3", "--days", "5",
                        "--sale-lines", "20"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("只能在没有这些资料和单据的帐套中生成")) << r.err.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale1"), bills);
    struct Case {
        QStringList args;
        QString err;
    };
    // Each case breaks exactly one option (zero goods, a missing --sale-lines, a month 13), and
    // only the start of the message is matched, so trailing usage text may vary.
    const QList<Case> refusals = {
        {{"generate", "d1", "--seed", "1", "--goods", "0", "--clients", "3", "--days", "5", "--sale-lines", "20"},
         "选项 --goods 的值“0”无效"},
        {{"generate", "d1", "--seed", "1", "--goods", "5", "--clients", "3", "--days", "5"},
         "命令 generate 需要选项 --sale-lines。"},
        {{"generate", "d1", "--seed", "1", "--goods", "5", "--clients", "3", "--days", "5", "--sale-lines", "20",
          "--end", "2026-13-01"},
         "日期“2026-13-01”无效"},
    };
    for (const Case& c : refusals) {
        r = admin(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.startsWith(c.err)) << r.err.toStdString();
    }
}

JXC_INSTANTIATE_BACKENDS(GenerateTest);

} // namespace

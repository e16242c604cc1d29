#include "AdminFixture.h"

#include "cli/DemoBills.h"
#include "db/AccountRegistry.h"
#include "db/AccountSchema.h"
#include "db/AccountSupport.h"
#include "db/DemoAccountSet.h"

#include <QSqlRecord>

using namespace jxc;
using namespace jxc::test;

namespace {

class DemoSetTest : public AdminTest {
protected:
    void TearDown() override {
        setDemoBillsLoader({});
        AdminTest::TearDown();
    }
    // Each row of the statement as one tab-joined line.
    QStringList rows(const QString& sql) {
        QStringList out;
        auto q = m_conn->query(sql);
        EXPECT_TRUE(q.has_value()) << sql.toStdString() << ": " << m_conn->lastError().description.toStdString();
        while (q && q->next()) {
            QStringList cells;
            for (int i = 0; i < q->record().count(); ++i) cells << q->value(i).toString();
            out << cells.join('\t');
        }
        return out;
    }
    // Every table's row count and the figures the bills move, of one set.
    QMap<QString, QStringList> contents(const QString& dbName) {
        QMap<QString, QStringList> out;
        EXPECT_TRUE(UseDatabase(*m_conn, dbName)) << dbName.toStdString();
        for (const QString& table : m_conn->getTableNames())
            out[table.toLower()] = {QString::number(count("SELECT count(*) FROM " + table))};
        for (const QString& sql :
             {QString("SELECT GoodsId, StoreId, round(Quantity * 1000) FROM D_Stock ORDER BY 1, 2"),
              QString("SELECT GoodsId, round(CPrice * 10000) FROM B_Goods ORDER BY 1"),
              QString("SELECT ClientId, round(Receive * 100), round(PreReceive * 100) FROM B_Client ORDER BY 1"),
              QString("SELECT SupplierId, round(Payable * 100), round(PrePay * 100) FROM B_Supplier ORDER BY 1"),
              QString("SELECT BankID, round(Amount * 100) FROM B_Bank ORDER BY 1"),
              QString("SELECT CorpName, TaxNo FROM S_AccountInfo WHERE CorpName IS NOT NULL")})
            out[sql] = rows(sql);
        return out;
    }
};
JXC_INSTANTIATE_BACKENDS(DemoSetTest);

// The demo set of the desktop program's first start and the admin tool's create-set --demo hold the same
// master data, company and bills.
TEST_P(DemoSetTest, EitherProgramMakesTheSameDemoSet) {
    ASSERT_TRUE(initAccountSupport());
    ASSERT_TRUE(AccountRegistry(*m_conn).exists() || createRegistry(*m_conn));
    cli::registerDemoBills(); // as the desktop program does at its start
    ASSERT_TRUE(EnsureDemoAccountSet(*m_conn)) << m_conn->lastError().description.toStdString();
    setDemoBillsLoader({}); // the admin tool registers its own

    const AdminRun r = admin({"create-set", "演示二", "demo2", "--demo"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const auto first = contents(kDemoDbName);
    const auto second = contents("demo2");
    ASSERT_GT(first.value("i_buy").value(0).toInt(), 0);
    ASSERT_GT(first.value("o_sale1").value(0).toInt(), 0);
    EXPECT_EQ(first.keys(), second.keys());
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        EXPECT_EQ(it.value(), second.value(it.key())) << it.key().toStdString();
}

} // namespace

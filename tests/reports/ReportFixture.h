#pragma once

#include "AccountSetTest.h"
#include "ScriptedMessages.h"

#include "bills/engine/TradeTotals.h"

#include "db/DataSet.h"
#include "db/WorkingState.h"
#include "reports/ReportCatalogue.h"

#include <stdexcept>

#include <QDate>

namespace jxc::test {

// One line of a sale as the reports read it.
struct SaleLine {
    int goodsId;
    double quantity;
    double amount; // with tax
    double taxRate = 0;
    double cPrice = 0;
};

// A fresh set with the bill master data (stores 1 and 2, suppliers S01 and S02, salesman E01, goods G01
// to G03), clients C01 and C02, the system manager logged in, and helpers that store the bills the
// reports read: sales, receipts and orders as their rows (their kinds are built elsewhere; purchases go
// through the bill engine, PostBills.h).
class ReportTest : public AccountSetTest {
protected:
    void SetUp() override;

    // kind 1 credit sale (O_Sale1), 2 cash sale (O_Sale2), 3 sales return (O_SReturn, not refunded).
    void sale(int kind, const QString& billNo, const QString& date, int clientId, const QList<SaleLine>& lines,
              QVariant storeId = 1, QVariant exeManId = 1, int termDays = 0);
    void receipt(const QString& billNo, const QString& date, int clientId, double amount,
                 const QString& style = QStringLiteral("应收款"));
    void salesOrder(const QString& billNo, const QString& date, const QString& delivery, int clientId, int finished);

    static const reports::ReportSettings& report(const char* className);
    // The rows of a result as "field=value" texts of the given fields, in the result's order.
    static QStringList rows(DataSet& ds, const QStringList& fields);

    ScriptedMessages m_msgs;
    WorkingStateGuard m_state;
    const QDate m_today{2024, 6, 1};
};

inline void ReportTest::SetUp() {
    AccountSetTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    addBillMasterData();
    run(QStringLiteral("insert into B_Client(ClientId,Code,Name,FirstReceive,Receive) values"
                       "(1,'C01','客户甲',100,100),(2,'C02','客户乙',40,40)"));
    WorkingState& ws = workingState();
    ws.accSetId = m_accSetId;
    ws.operatorCode = QStringLiteral("01");
    ws.operatorName = QStringLiteral("系统管理员");
    ws.workDate = QDateTime(m_today, QTime(0, 0));
}

inline void ReportTest::sale(int kind, const QString& billNo, const QString& date, int clientId,
                      const QList<SaleLine>& lines, QVariant storeId, QVariant exeManId, int termDays) {
    const QString head = kind == 1 ? QStringLiteral("O_Sale1") : kind == 2 ? QStringLiteral("O_Sale2")
                                                                           : QStringLiteral("O_SReturn");
    double total = 0;
    for (const SaleLine& l : lines)
        total += l.amount;
    const QString extra = kind == 1 ? QStringLiteral(",TermDays") : QString();
    run(QStringLiteral("insert into %1(BillNo,BillDate,ClientId,StoreId,ExeManId,Amount,Operator%2) "
                       "values(:no,:d,:c,:s,:e,:a,'系统管理员'%3)")
            .arg(head, extra, kind == 1 ? QStringLiteral(",:t") : QString()),
        {{"no", billNo}, {"d", QDate::fromString(date, Qt::ISODate)}, {"c", clientId}, {"s", storeId},
         {"e", exeManId}, {"a", total}, {"t", termDays}});
    int item = 0;
    for (const SaleLine& l : lines) {
        const double price = l.quantity ? l.amount / l.quantity : 0;
        run(QStringLiteral("insert into %1Detail(BillNo,ItemNo,GoodsId,Quantity,Price,TPrice,TaxRate,Discount,"
                           "Amount,CPrice) values(:no,:i,:g,:q,:p,:tp,:r,100,:a,:cp)")
                .arg(head),
            {{"no", billNo}, {"i", ++item}, {"g", l.goodsId}, {"q", l.quantity},
             {"p", price / (1 + l.taxRate / 100)}, {"tp", price}, {"r", l.taxRate}, {"a", l.amount},
             {"cp", l.cPrice}});
    }
    // Rows written past the engine: the monthly totals it would have kept are made again.
    EXPECT_TRUE(RebuildTradeTotals(*m_conn)) << m_conn->lastError().description.toStdString();
}

inline void ReportTest::receipt(const QString& billNo, const QString& date, int clientId, double amount,
                         const QString& style) {
    run(QStringLiteral("insert into O_Charge(BillNo,BillDate,ClientId,ChargeStyle,Amount,Operator) "
                       "values(:no,:d,:c,:st,:a,'系统管理员')"),
        {{"no", billNo}, {"d", QDate::fromString(date, Qt::ISODate)}, {"c", clientId}, {"st", style}, {"a", amount}});
}

inline void ReportTest::salesOrder(const QString& billNo, const QString& date, const QString& delivery, int clientId,
                            int finished) {
    run(QStringLiteral("insert into O_SOrder(BillNo,BillDate,ClientId,DeliveryDate,Amount,IsFinish,IsEnd) "
                       "values(:no,:d,:c,:dd,50,:f,0)"),
        {{"no", billNo},
         {"d", QDate::fromString(date, Qt::ISODate)},
         {"c", clientId},
         {"dd", QDate::fromString(delivery, Qt::ISODate)},
         {"f", finished}});
    run(QStringLiteral("insert into O_SOrderDetail(BillNo,ItemNo,GoodsId,Quantity,TakeQty,Amount) "
                       "values(:no,1,1,10,4,50)"),
        {{"no", billNo}});
}

inline const reports::ReportSettings& ReportTest::report(const char* className) {
    const reports::ReportSettings* s = reports::findReport(QString::fromLatin1(className));
    if (!s) throw std::runtime_error(className);
    return *s;
}

inline QStringList ReportTest::rows(DataSet& ds, const QStringList& fields) {
    QStringList out;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        QStringList cells;
        for (const QString& f : fields) {
            const QVariant v = ds.valueAt(r, ds.fieldIndex(f));
            if (v.isNull()) {
                cells << QString();
                continue;
            }
            const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                                v.typeId() == QMetaType::LongLong;
            if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                cells << v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            else
                cells << (number ? QString::number(v.toDouble(), 'f', 2) : v.toString().left(10));
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace jxc::test

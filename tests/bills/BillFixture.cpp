/*
 * Helpers a bill test uses to enter, save and check bills against a fresh account set. SetUp adds
 * the master data and fixes the shared working state: operator, set, date and no negative stock.
 * enter builds a document through doc, newBill, the head values and enterLine, and save hands it
 * to BillSaver, so buy and ret are each enter followed by save. The read helpers all go through
 * num, which turns a missing row or a NULL into 0. runOnDesktops opens one connection per thread
 * to the same set and gathers failures under a mutex.
 */
#include "BillFixture.h"

#include "db/DataSet.h"
#include "db/ServerOps.h"

#include <QThread>

#include <mutex>

namespace jxc::test {

void BillTest::SetUp() {
    AccountSetTest::SetUp();
    // A skipped or failed base setup leaves no set to add rows to, so nothing more is done.
    if (IsSkipped() || HasFatalFailure()) return;
    addBillMasterData();
    // Every document the test builds reads this working state, so it must be set before doc or
    // enter is called; the fixed workDate keeps stored dates independent of the day the test runs.
    WorkingState& ws = workingState();
    ws.accSetId = m_accSetId;
    ws.operatorCode = QStringLiteral("tester");
    ws.operatorName = QStringLiteral("测试员");
    ws.negStock = false;
    ws.getPrice = 1;
    ws.workDate = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
}

void BillTest::enterLine(BillDocument& d, const LineInput& line) {
    DataSet& l = d.lines();
    // ASSERT in a void helper only returns from enterLine; the caller carries on, and gtest
    // records the fatal failure.
    ASSERT_TRUE(d.appendLine());
    // Set in the order a user types them: goods code first, then quantity and price.
    l.FieldByName(QStringLiteral("Code")).setValue(line.code);
    l.FieldByName(QStringLiteral("Quantity")).setValue(line.quantity);
    if (Field* price = l.FindField(QStringLiteral("Price")))
        price->setValue(line.price); // a kind may have none
    // An invalid QVariant means the test gave no tax rate or discount, so the line keeps what the
    // line rules put there; a valid 0 is set as 0.
    if (line.taxRate.isValid()) l.FieldByName(QStringLiteral("TaxRate")).setValue(line.taxRate);
    if (line.discount.isValid()) l.FieldByName(QStringLiteral("Discount")).setValue(line.discount);
    // Post runs the line checks; when it refuses, the data set's error text goes into the failure
    // message.
    ASSERT_TRUE(l.Post()) << l.errorText().toStdString();
}

std::unique_ptr<BillDocument> BillTest::enter(const BillKind& kind, const std::vector<LineInput>& lines,
                                              const Params& headValues) {
    auto d = doc(kind);
    // EXPECT rather than ASSERT because the function returns a value; the document is still filled
    // and returned.
    EXPECT_TRUE(d->newBill()) << error();
    // Head values are set by field name, in the map's own key order.
    for (auto it = headValues.begin(); it != headValues.end(); ++it)
        d->head().FieldByName(it.key()).setValue(it.value());
    for (const LineInput& line : lines)
        enterLine(*d, line);
    return d;
}

QString BillTest::save(BillDocument& d) {
    // A status other than Saved is reported with the saver's error text and the last message the
    // scripted message box took; the bill number is returned either way.
    const SaveResult r = BillSaver(d).saveBill();
    EXPECT_EQ(r.status, SaveResult::Saved)
        << r.errorText.toStdString() << " / " << m_msgs.lastText().toStdString();
    return r.billNo;
}

QString BillTest::buy(const std::vector<LineInput>& lines, int storeId, int supplierId) {
    // For example, buy({{"G01", 5, 8}}) stores 5 of G01 at 8 into store 1 for supplier 1.
    auto d = enter(purchaseKind(), lines,
                   {{QStringLiteral("SupplierId"), supplierId}, {QStringLiteral("StoreId"), storeId}});
    return save(*d);
}

QString BillTest::ret(const std::vector<LineInput>& lines, int isRCash, int storeId) {
    // Supplier 1 and account 1 are fixed; isRCash goes into the head as given.
    auto d = enter(purchaseReturnKind(), lines,
                   {{QStringLiteral("SupplierId"), 1},
                    {QStringLiteral("StoreId"), storeId},
                    {QStringLiteral("IsRCash"), isRCash},
                    {QStringLiteral("BankId"), 1}});
    return save(*d);
}

double BillTest::num(const QString& sql, const Params& params) {
    const QVariant v = m_conn->scalar(sql, params);
    // A missing row gives an invalid QVariant and a NULL column a null one; both read as 0.0, so
    // goods with no stock row read as stock 0.
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

double BillTest::stock(int goodsId, int storeId) {
    return num(QStringLiteral("select Quantity from D_Stock where GoodsId=:G and StoreId=:S"),
               {{QStringLiteral("G"), goodsId}, {QStringLiteral("S"), storeId}});
}

double BillTest::cost(int goodsId) {
    return num(QStringLiteral("select CPrice from B_Goods where GoodsId=:G"),
               {{QStringLiteral("G"), goodsId}});
}

double BillTest::payable(int supplierId) {
    return num(QStringLiteral("select Payable from B_Supplier where SupplierId=:S"),
               {{QStringLiteral("S"), supplierId}});
}

QStringList BillTest::runOnDesktops(int desktops, const DesktopWork& work) {
    QStringList failures;
    // fail is called from every worker thread, so appends to failures go through this mutex.
    std::mutex failuresMutex;
    const auto fail = [&](const QString& text) {
        std::lock_guard lock(failuresMutex);
        failures << text;
    };
    // The lambdas capture by reference, which holds because every thread is joined before the
    // function returns.
    const ConnectionSettings settings = m_settings;
    std::vector<QThread*> threads;
    for (int t = 0; t < desktops; ++t) {
        // t is captured by value so each thread keeps its own desktop index.
        threads.push_back(QThread::create([&, t] {
            Connection conn;
            // A connection that does not open, or cannot select set t1, is recorded as a failure,
            // and that desktop's work is skipped.
            if (!conn.open(settings) || !UseDatabase(conn, QStringLiteral("t1"))) return fail(conn.lastError().description);
            work(conn, t, fail);
        }));
    }
    // All threads are created before any is started, so the desktops run as nearly at once as the
    // threads allow.
    for (QThread* th : threads)
        th->start();
    for (QThread* th : threads) {
        // Each thread is waited for before it is deleted, since a QThread must not be deleted
        // while it runs.
        th->wait();
        delete th;
    }
    return failures;
}

double BillTest::lineValue(const QString& table, const QString& billNo, int item, const QString& column) {
    // Table and column names are pasted into the text; only the bill number and item number are
    // bound.
    return num(QStringLiteral("select %1 from %2 where BillNo=:B and ItemNo=:I").arg(column, table),
               {{QStringLiteral("B"), billNo}, {QStringLiteral("I"), item}});
}

double BillTest::headValue(const QString& table, const QString& billNo, const QString& column) {
    return num(QStringLiteral("select %1 from %2 where BillNo=:B").arg(column, table), {{QStringLiteral("B"), billNo}});
}

} // namespace jxc::test

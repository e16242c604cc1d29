#include "SalesFixture.h"

#include "bills/engine/PurchasePickUp.h"
#include "bills/engine/SalesPickUp.h"
#include "bills/engine/SettlementKinds.h"
#include "db/DataSet.h"
#include "settlement/SettlementRules.h"

#include <QSqlRecord>

#include <functional>

namespace jxc::test {

namespace {

// Bills that payments, receipts or returns point at, and the bills pointing at them.
class SettledBillTest : public SalesTest {
public: // the table rows below call them
    // A payment (supplier 1) or receipt (client 1) settling `amount` of the bill.
    QString settle(const BillKind& kind, const QString& billNo, double amount) {
        const SettlementTerms& t = *settlementTerms(kind);
        auto d = enter(kind, {},
                       {{t.partnerId, 1}, {t.styleColumn, t.styles.first()}, {QStringLiteral("BankId"), 1},
                        {QStringLiteral("Amount"), amount}});
        EXPECT_TRUE(AppendOpenBill(*d, billNo)) << billNo.toStdString();
        d->lines().Edit();
        d->lines().FieldByName(QStringLiteral("Amount")).setValue(amount);
        d->lines().Post();
        return save(*d);
    }
    // A return of `qty` of the source's first line (IsRCash as given).
    QString returnOf(const BillKind& kind, const QString& source, double qty, int isRCash) {
        const bool sales = &kind == &salesReturnKind();
        auto d = enter(kind, {},
                       {{sales ? QStringLiteral("ClientId") : QStringLiteral("SupplierId"), 1},
                        {QStringLiteral("StoreId"), 1},
                        {QStringLiteral("IsRCash"), isRCash},
                        {QStringLiteral("BankId"), 1}});
        EXPECT_TRUE(sales ? PickUpSale(*d, source) : PickUpBuy(*d, source)) << m_msgs.lastText().toStdString();
        d->lines().First();
        d->lines().Edit();
        d->lines().FieldByName(QStringLiteral("Quantity")).setValue(qty);
        d->lines().Post();
        // Only the first line goes back.
        while (d->lines().RecordCount() > 1 && d->lines().Last() && d->lines().Delete()) {
        }
        return save(*d);
    }
    // Every table a deletion could touch, as text.
    QString snapshot() {
        QString out;
        for (const char* table : {"O_Sale1", "O_Sale1Detail", "O_Sale2", "O_Sale2Detail", "I_Buy", "I_BuyDetail",
                                  "O_Charge", "O_ChargeDetail", "I_Pay", "I_PayDetail", "O_SReturn",
                                  "O_SReturnDetail", "I_BReturn", "I_BReturnDetail", "D_Stock", "B_Client",
                                  "B_Supplier", "B_Bank"}) {
            auto q = m_conn->query(QStringLiteral("select * from %1 order by 1,2").arg(QLatin1String(table)));
            if (!q) return QStringLiteral("error");
            while (q->next())
                for (int i = 0; i < q->record().count(); ++i)
                    out += q->value(i).toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
        return out;
    }
};

// A purchase or sale that a payment, receipt or return points at is not deleted, by the form or by a
// tool: the refusal names the bills to delete first and nothing changes. Once they are gone the bill
// is deleted. (Deleted with them still there, their lines would point at nothing, or at the next bill
// given that number, whose tallies their own deletion would then move.)
TEST_P(SettledBillTest, BillsThatOthersPointAtAreNotDeleted) {
    run(QStringLiteral("update D_Stock set Quantity=100 where StoreId=1"));
    struct Row {
        const char* what;
        const BillKind& (*kind)();
        std::function<QString(SettledBillTest&, const QString& bill)> point; // the pointing bill
        const BillKind& (*pointingKind)();
        const char* business;
    };
    const Row rows[] = {
        {"credit sale with a receipt", creditSaleKind,
         [](SettledBillTest& t, const QString& b) { return t.settle(receiptKind(), b, 60); }, receiptKind, "收款"},
        {"credit sale with a return", creditSaleKind,
         [](SettledBillTest& t, const QString& b) { return t.returnOf(salesReturnKind(), b, 1, 0); },
         salesReturnKind, "退货"},
        {"cash sale with a refund", cashSaleKind,
         [](SettledBillTest& t, const QString& b) { return t.returnOf(salesReturnKind(), b, 1, 1); },
         salesReturnKind, "退货"},
        {"purchase with a payment", purchaseKind,
         [](SettledBillTest& t, const QString& b) { return t.settle(paymentKind(), b, 60); }, paymentKind, "付款"},
        {"purchase with a return", purchaseKind,
         [](SettledBillTest& t, const QString& b) { return t.returnOf(purchaseReturnKind(), b, 1, 0); },
         purchaseReturnKind, "退货"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const BillKind& kind = r.kind();
        const QString bill = &kind == &purchaseKind() ? buy({{QStringLiteral("G01"), 10, 10}})
                                                      : sale(kind, {{QStringLiteral("G01"), 10, 10}});
        ASSERT_FALSE(bill.isEmpty());
        const QString pointing = r.point(*this, bill);
        ASSERT_FALSE(pointing.isEmpty());
        const QString before = snapshot();

        auto d = doc(kind);
        ASSERT_TRUE(d->open(bill));
        EXPECT_FALSE(BillSaver(*d).deleteShown(false));
        const QString refusal = m_msgs.lastText();
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("该单已发生了%1业务，不能删除！").arg(QString::fromUtf8(r.business))))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(pointing)) << refusal.toStdString();
        EXPECT_EQ(d->billNo(), bill) << "the bill stays shown";
        // The transaction checks again on its own (another desktop may settle the bill meanwhile).
        QString inside;
        EXPECT_FALSE(DeleteStoredBill(*m_conn, kind, bill, &inside).ok);
        EXPECT_EQ(inside, refusal);
        EXPECT_EQ(snapshot(), before);

        auto p = doc(r.pointingKind());
        ASSERT_TRUE(p->open(pointing));
        ASSERT_TRUE(BillSaver(*p).deleteShown(false)) << m_msgs.lastText().toStdString();
        ASSERT_TRUE(d->open(bill));
        EXPECT_TRUE(BillSaver(*d).deleteShown(false)) << m_msgs.lastText().toStdString();
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where BillNo=:B").arg(kind.headTable),
                        {{QStringLiteral("B"), bill}}),
                  0);
    }
}

// A modification keeps the lines returns took goods back from: deleting such a line is refused as it
// is done, and when a return came from another desktop after the bill was opened, the save refuses it
// naming the return, with nothing written. Other lines may go.
TEST_P(SettledBillTest, ModificationKeepsReturnedLines) {
    run(QStringLiteral("update D_Stock set Quantity=100 where StoreId=1"));
    for (const BillKind* kind : {&creditSaleKind(), &purchaseKind()}) {
        SCOPED_TRACE(kind->numberKind.toStdString());
        const bool purchase = kind == &purchaseKind();
        const std::vector<LineInput> lines{{QStringLiteral("G01"), 5, 10}, {QStringLiteral("G02"), 5, 10}};
        const QString bill = purchase ? buy(lines) : sale(*kind, lines);
        const QString returned = returnOf(purchase ? purchaseReturnKind() : salesReturnKind(), bill, 2, 0);

        auto d = doc(*kind);
        ASSERT_TRUE(d->open(bill));
        ASSERT_TRUE(d->edit());
        d->lines().First();
        EXPECT_FALSE(d->deleteLine());
        EXPECT_EQ(m_msgs.lastText(), QStringLiteral("已发生了退货业务,不能删除！ "));

        // Opened before the return of its first line, modified after it.
        const QString other = purchase ? buy(lines) : sale(*kind, lines);
        auto late = doc(*kind);
        ASSERT_TRUE(late->open(other));
        ASSERT_TRUE(late->edit());
        const QString lateReturn = returnOf(purchase ? purchaseReturnKind() : salesReturnKind(), other, 1, 0);
        late->lines().First();
        ASSERT_TRUE(late->deleteLine()) << "the line showed nothing returned when it was opened";
        const QString before = snapshot();
        EXPECT_EQ(BillSaver(*late).saveBill().status, SaveResult::Stopped);
        EXPECT_TRUE(m_msgs.lastText().startsWith(QStringLiteral("该单中已发生了退货业务的明细不能删除！")))
            << m_msgs.lastText().toStdString();
        EXPECT_TRUE(m_msgs.lastText().contains(lateReturn));
        EXPECT_EQ(snapshot(), before);

        // The line nothing was returned from may go.
        ASSERT_TRUE(d->open(bill));
        ASSERT_TRUE(d->edit());
        d->lines().Last();
        ASSERT_TRUE(d->deleteLine());
        save(*d);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where BillNo=:B").arg(kind->lineTable),
                        {{QStringLiteral("B"), bill}}),
                  1);
        EXPECT_FALSE(returned.isEmpty());
    }
}

} // namespace

JXC_INSTANTIATE_BACKENDS(SettledBillTest);

} // namespace jxc::test

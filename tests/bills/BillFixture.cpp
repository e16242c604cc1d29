#include "BillFixture.h"

#include "db/DataSet.h"

namespace jxc::test {

void BillTest::SetUp() {
    AccountSetTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    run(QStringLiteral("insert into B_Store(StoreId,Code,Name) values(1,'01','主仓库'),(2,'02','分仓库')"));
    run(QStringLiteral(
        "insert into B_Supplier(SupplierId,Code,Name) values(1,'S01','供应商甲'),(2,'S02','供应商乙')"));
    run(QStringLiteral("insert into B_Employ(EmployID,Code,Name) values(1,'E01','业务员甲')"));
    run(QStringLiteral(
        "insert into B_Goods(GoodsId,Code,Name,Unit1,CPrice,SPrice1,IsStock) values"
        "(1,'G01','螺丝','个',0,12,1),(2,'G02','螺母','个',0,5,1),(3,'G03','垫片','片',2.346,1,1)"));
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
    ASSERT_TRUE(d.appendLine());
    l.FieldByName(QStringLiteral("Code")).setValue(line.code);
    l.FieldByName(QStringLiteral("Quantity")).setValue(line.quantity);
    l.FieldByName(QStringLiteral("Price")).setValue(line.price);
    if (line.taxRate.isValid()) l.FieldByName(QStringLiteral("TaxRate")).setValue(line.taxRate);
    if (line.discount.isValid()) l.FieldByName(QStringLiteral("Discount")).setValue(line.discount);
    ASSERT_TRUE(l.Post()) << l.errorText().toStdString();
}

std::unique_ptr<BillDocument> BillTest::enter(const BillKind& kind, const std::vector<LineInput>& lines,
                                              const Params& headValues) {
    auto d = doc(kind);
    EXPECT_TRUE(d->newBill()) << error();
    for (auto it = headValues.begin(); it != headValues.end(); ++it)
        d->head().FieldByName(it.key()).setValue(it.value());
    for (const LineInput& line : lines)
        enterLine(*d, line);
    return d;
}

QString BillTest::save(BillDocument& d) {
    const SaveResult r = BillSaver(d).saveBill();
    EXPECT_EQ(r.status, SaveResult::Saved)
        << r.errorText.toStdString() << " / " << m_msgs.lastText().toStdString();
    return r.billNo;
}

QString BillTest::buy(const std::vector<LineInput>& lines, int storeId, int supplierId) {
    auto d = enter(purchaseKind(), lines,
                   {{QStringLiteral("SupplierId"), supplierId}, {QStringLiteral("StoreId"), storeId}});
    return save(*d);
}

QString BillTest::ret(const std::vector<LineInput>& lines, int isRCash, int storeId) {
    auto d = enter(purchaseReturnKind(), lines,
                   {{QStringLiteral("SupplierId"), 1},
                    {QStringLiteral("StoreId"), storeId},
                    {QStringLiteral("IsRCash"), isRCash},
                    {QStringLiteral("BankId"), 1}});
    return save(*d);
}

double BillTest::num(const QString& sql, const Params& params) {
    const QVariant v = m_conn->scalar(sql, params);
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

} // namespace jxc::test

/*
 * Helpers for stock move and check tests over a bill set with a third store and goods kept without
 * stock. setStock replaces one stock row; enterMove builds a move through doc and enterFigure, and
 * move saves it. openStored reloads a stored bill and setLineValue edits one of its lines, while
 * tables dumps every row the stock bills touch as text, so states before and after can be
 * compared.
 */
#include "StockMoveFixture.h"

#include <QSqlRecord>

namespace jxc::test {

void StockMoveBillTest::SetUp() {
    BillTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    run(QStringLiteral("insert into B_Store(StoreId,Code,Name) values(3,'03','门市仓库')"));
    run(QStringLiteral("insert into B_Goods(GoodsId,Code,Name,Unit1,CPrice,SPrice1,IsStock) "
                       "values(5,'G05','安装服务','次',0,50,0)"));
    // Goods 1 gets a cost of 2.5 for the figures the move tests check.
    run(QStringLiteral("update B_Goods set CPrice=2.5 where GoodsId=1"));
}

void StockMoveBillTest::setStock(int goodsId, int storeId, double qty) {
    // Delete then insert, so the row holds exactly this quantity whether or not one was there
    // before.
    run(QStringLiteral("delete from D_Stock where GoodsId=:G and StoreId=:S"),
        {{QStringLiteral("G"), goodsId}, {QStringLiteral("S"), storeId}});
    run(QStringLiteral("insert into D_Stock(GoodsId,StoreId,Quantity) values(:G,:S,:Q)"),
        {{QStringLiteral("G"), goodsId}, {QStringLiteral("S"), storeId}, {QStringLiteral("Q"), qty}});
}

void StockMoveBillTest::enterFigure(BillDocument& d, const QString& code, const QString& field, double value) {
    DataSet& l = d.lines();
    ASSERT_TRUE(d.appendLine());
    l.FieldByName(QStringLiteral("Code")).setValue(code);
    // The figure is set after the code, so it overrides whatever the goods put into that field.
    l.FieldByName(field).setValue(value);
    ASSERT_TRUE(l.Post()) << l.errorText().toStdString();
}

std::unique_ptr<BillDocument> StockMoveBillTest::enterMove(int outStore, int inStore,
                                                       const std::vector<std::pair<QString, double>>& lines) {
    auto d = doc(stockMoveKind());
    EXPECT_TRUE(d->newBill()) << error();
    // A store of 0 leaves that head field unset, for tests of a move that lacks a store.
    if (outStore) d->head().FieldByName(QStringLiteral("OutStoreId")).setValue(outStore);
    if (inStore) d->head().FieldByName(QStringLiteral("InStoreId")).setValue(inStore);
    for (const auto& [code, qty] : lines)
        enterFigure(*d, code, QStringLiteral("Quantity"), qty);
    return d;
}

QString StockMoveBillTest::move(int outStore, int inStore, const std::vector<std::pair<QString, double>>& lines) {
    auto d = enterMove(outStore, inStore, lines);
    return save(*d);
}

std::unique_ptr<BillDocument> StockMoveBillTest::openStored(const BillKind& kind, const QString& billNo) {
    auto d = doc(kind);
    // EXPECT rather than ASSERT because the function returns a value; the document is returned
    // even when open fails.
    EXPECT_TRUE(d->open(billNo)) << error();
    EXPECT_TRUE(d->hasBill()) << billNo.toStdString();
    return d;
}

void StockMoveBillTest::setLineValue(BillDocument& d, const QString& code, const QString& field, double value) {
    DataSet& l = d.lines();
    // The line is found by its goods code, so the code must be on one of the document's lines.
    ASSERT_TRUE(l.Locate(QStringLiteral("Code"), code)) << code.toStdString();
    ASSERT_TRUE(l.Edit());
    l.FieldByName(field).setValue(value);
    ASSERT_TRUE(l.Post()) << l.errorText().toStdString();
}

QString StockMoveBillTest::tables() {
    QString out;
    // D_Stock and D_TmpStock list chosen columns and the others list all of theirs, each ordered
    // so the text comes out the same on every run.
    for (const char* sql : {"select GoodsId,StoreId,Quantity from D_Stock order by GoodsId,StoreId",
                            "select * from D_Move order by BillNo", "select * from D_MoveDetail order by BillNo,ItemNo",
                            "select * from D_Check order by BillNo",
                            "select * from D_CheckDetail order by BillNo,ItemNo",
                            "select GoodsId,StoreId,Quantity from D_TmpStock order by GoodsId,StoreId"}) {
        auto q = m_conn->query(QLatin1String(sql));
        // On a failed query the text gathered so far is dropped and only the error is returned.
        if (!q) return QStringLiteral("error: ") + QString::fromStdString(error());
        while (q->next()) {
            const QSqlRecord r = q->record();
            for (int i = 0; i < r.count(); ++i)
                out += r.value(i).toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
        out += QStringLiteral("--\n");
    }
    return out;
}

} // namespace jxc::test

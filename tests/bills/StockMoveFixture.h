#pragma once

#include "BillFixture.h"

#include "bills/engine/StockMoveKinds.h"
#include "db/DataSet.h"

namespace jxc::test {

// The bill fixture with a third store (03), a goods item kept without stock (G05, IsStock 0) and
// helpers to enter moves and check bills by their figures.
class StockMoveBillTest : public BillTest {
protected:
    void SetUp() override;

    void setStock(int goodsId, int storeId, double qty);
    // A line of a goods code and a field set after the goods filled it (Quantity for moves and plain
    // checks, RealQty for counts); posted.
    static void enterFigure(BillDocument& d, const QString& code, const QString& field, double value);
    // A new move with these goods lines (code, quantity), not saved.
    std::unique_ptr<BillDocument> enterMove(int outStore, int inStore,
                                            const std::vector<std::pair<QString, double>>& lines);
    QString move(int outStore, int inStore, const std::vector<std::pair<QString, double>>& lines);
    std::unique_ptr<BillDocument> openStored(const BillKind& kind, const QString& billNo);
    // Sets a field of the line with this goods code as typing it would, and posts it.
    static void setLineValue(BillDocument& d, const QString& code, const QString& field, double value);
    // Every row of the tables stock bills touch, as text.
    QString tables();
};

} // namespace jxc::test

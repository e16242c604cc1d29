/*
 * Sets up the store-transfer bill on the stock-cost base. It has an out-store and an in-store
 * lookup and the base's memo, registers both stores with addSelectionKey, and starts each new bill
 * with the cursor on the out store.
 */
#include "uMove.h"

#include "bills/engine/StockMoveKinds.h"
#include "bills/forms/LookupEdit.h"

#include <QAction>
#include <QLineEdit>

namespace jxc {

TfrmMove::TfrmMove(QWidget* parent)
    : TfrmStockCostBill(stockMoveKind(), QStringLiteral("仓库调拨单"), QStringLiteral("TfrmMoveBillList"), parent) {
    setObjectName(QStringLiteral("TfrmMove"));
    setWindowTitle(QStringLiteral("仓库调拨单"));
    m_outStore = addLookupEditor(QStringLiteral("调出仓库："), 7, QStringLiteral("OutStoreName"), 1, 0);
    m_inStore = addLookupEditor(QStringLiteral("调入仓库："), 8, QStringLiteral("InStoreName"), 1, 1);
    addHeadEditor(QStringLiteral("备　　注："), m_memo, QStringLiteral("Memo"), 2, 0, 2);
    addSelectionKey(m_outStore);
    addSelectionKey(m_inStore);
    setHeadTabOrder({m_outStore, m_inStore, m_memo});
}

void TfrmMove::acNewExecute() {
    TfrmStockCostBill::acNewExecute();
    // Focus moves only after the base has set up the new bill.
    m_outStore->setFocus();
}

} // namespace jxc

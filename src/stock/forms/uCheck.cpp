#include "uCheck.h"

#include "bills/engine/StockMoveKinds.h"

#include <QAction>
#include <QLineEdit>

namespace jxc {

TfrmCheck::TfrmCheck(QWidget* parent) : TfrmCheckBill(checkBillKind(), true, QStringLiteral("Quantity"), parent) {
    setObjectName(QStringLiteral("TfrmCheck"));
}

void TfrmCheck::acNewExecute() {
    TfrmCheckBill::acNewExecute();
    m_store->setFocus();
}

void TfrmCheck::SetBillState(BillState state) {
    TfrmCheckBill::SetBillState(state);
    // Its differences are not in the stock yet: only the counting form changes it.
    if (state == BillState::Browse && showsCountInProgress())
        for (const char* name : {"acEdit", "acDel"})
            action(QLatin1String(name))->setEnabled(false);
}

} // namespace jxc

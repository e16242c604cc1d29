#pragma once

#include "TfrmBillList.h"

#include <QList>

namespace jxc {

const QList<BillListEntry>& billListEntries();
// The entry of a class name; an empty entry for an unknown name.
BillListEntry billListEntry(const QString& className);

// The list of a class name, not yet shown; nullptr for an unknown name.
TfrmBillList* createBillList(const QString& className, QWidget* parent = nullptr);

// Registers every bill list under its class name in FormRegistry.
void registerBillLists();

// The list of each bill kind: the base with its entry.
#define JXC_BILL_LIST(Name)                                                                                  \
    class Name : public TfrmBillList {                                                                       \
    public:                                                                                                  \
        explicit Name(QWidget* parent = nullptr)                                                             \
            : TfrmBillList(billListEntry(QStringLiteral(#Name)), parent) {}                                  \
    };
JXC_BILL_LIST(TfrmBOrderBillList)
JXC_BILL_LIST(TfrmBuyBillList)
JXC_BILL_LIST(TfrmBReturnBillList)
JXC_BILL_LIST(TfrmSOrderBillList)
JXC_BILL_LIST(TfrmSale1BillList)
JXC_BILL_LIST(TfrmSale2BillList)
JXC_BILL_LIST(TfrmSReturnBillList)
JXC_BILL_LIST(TfrmPayBillList)
JXC_BILL_LIST(TfrmChargeBillList)
JXC_BILL_LIST(TfrmMoveBillList)
JXC_BILL_LIST(TfrmCheckBillList)
JXC_BILL_LIST(TfrmCombineBillList)
JXC_BILL_LIST(TfrmStockInOutList)
JXC_BILL_LIST(TfrmExpenseBillList)
JXC_BILL_LIST(TfrmIncomeBillList)
JXC_BILL_LIST(TfrmBankInOutList)
JXC_BILL_LIST(TfrmDrawItemList)
JXC_BILL_LIST(TfrmMMaterialList)
JXC_BILL_LIST(TfrmPPlanList)
JXC_BILL_LIST(TfrmPosBillList)
#undef JXC_BILL_LIST

} // namespace jxc

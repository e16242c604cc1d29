#include "AccountSetTest.h"

#include "bills/engine/BillKind.h"
#include "bills/engine/CashKinds.h"
#include "bills/engine/PurchaseKinds.h"
#include "bills/engine/SettlementKinds.h"
#include "bills/engine/StockInOutKinds.h"
#include "bills/engine/SalesKinds.h"
#include "bills/engine/VIPSavingKind.h"
#include "framework/DataDictionary.h"

namespace jxc::test {

namespace {

class BillViewsTest : public AccountSetTest {};

// The forms and lists read a bill's statements from the data dictionary, the engine from its kind: the
// two must be the same statement, or a bill would be shown with other columns than it is stored with.
TEST_P(BillViewsTest, DictionaryStatementsAreTheKindsStatements) {
    for (const BillKind* kind :
         {&purchaseOrderKind(), &purchaseKind(), &purchaseReturnKind(), &stockInOutKind(), &clientBuyKind(),
          &expenseKind(), &incomeKind(), &bankInOutKind(), &salesOrderKind(), &creditSaleKind(), &cashSaleKind(),
          &salesReturnKind(), &paymentKind(), &receiptKind(), &vipSavingKind()}) {
        SCOPED_TRACE(kind->moduleCode.toStdString());
        EXPECT_EQ(GetViewSql(*m_conn, kind->moduleCode), kind->headSql);
        if (!kind->lineTable.isEmpty())
            EXPECT_EQ(GetViewSql(*m_conn, kind->moduleCode + QStringLiteral("Detail")), kind->lineSql);
        EXPECT_EQ(GetViewKeyField(*m_conn, kind->moduleCode), QStringLiteral("BillNo"));
    }
}

} // namespace

JXC_INSTANTIATE_BACKENDS(BillViewsTest);

} // namespace jxc::test

/*
 * Builds the check bill form on TfrmStockCostBill. The head holds the store, either as a look-up
 * or as plain text, plus the memo. After the base loads the detail grid's columns, only the one
 * quantity column given as typedColumn stays editable. showsCountInProgress() reads the IsFinish
 * flag of the open head.
 */
#include "CheckBillForm.h"

#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"

#include <QLineEdit>

namespace jxc {

TfrmCheckBill::TfrmCheckBill(const BillKind& kind, bool lookupStore, const QString& typedColumn, QWidget* parent)
    : TfrmStockCostBill(kind, QStringLiteral("库存盘点"), QStringLiteral("TfrmCheckBillList"), parent),
      m_typedColumn(typedColumn) {
    setWindowTitle(QStringLiteral("库存盘点"));
    const QString caption = QStringLiteral("盘点仓库：");
    if (lookupStore) {
        // The look-up store also gets the Ctrl+Z selection key.
        LookupEdit* store = addLookupEditor(caption, 3, QStringLiteral("StoreName"), 1, 0);
        addSelectionKey(store);
        m_store = store;
    } else {
        m_store = new QLineEdit(this);
        m_store->setObjectName(QStringLiteral("dbeStoreName"));
        addHeadEditor(caption, m_store, QStringLiteral("StoreName"), 1, 0);
    }
    // m_memo is created by the TfrmStockCostBill constructor, so it already exists here.
    addHeadEditor(QStringLiteral("备　　注："), m_memo, QStringLiteral("Memo"), 1, 1, 2);
    setHeadTabOrder({m_store, m_memo});
}

void TfrmCheckBill::LoadGridColumns(QAbstractItemView* grid, const QString& viewId) {
    TfrmStockCostBill::LoadGridColumns(grid, viewId);
    if (grid != gdDetail()) return;
    // Both forms share the dictionary's columns; each types into its own.
    ViewColumns columns = gdDetail()->columns();
    // Example: with typedColumn "RealQty", AccountQty and Quantity become read-only and RealQty
    // editable; columns outside the three names keep their setting.
    for (ViewColumn& c : columns) {
        for (const char* figure : {"AccountQty", "RealQty", "Quantity"})
            if (c.fieldName.compare(QLatin1String(figure), Qt::CaseInsensitive) == 0)
                c.readOnly = c.fieldName.compare(m_typedColumn, Qt::CaseInsensitive) != 0;
    }
    gdDetail()->setColumns(columns);
}

bool TfrmCheckBill::showsCountInProgress() const {
    const DataSet* head = dtsMaster();
    // An IsFinish of -1 marks a count in progress; a missing, closed or empty head gives false
    // without reading the field.
    return head && head->Active() && !head->IsEmpty() &&
           head->FieldByName(QStringLiteral("IsFinish")).AsInteger() == -1;
}

} // namespace jxc

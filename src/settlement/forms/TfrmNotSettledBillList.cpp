/*
 * Implements the open-bill selection dialog. The constructor loads its own m_rows through
 * OpenBills and shows them in a read-only grid. Clicks on the "选择" column toggle a row's mark, and
 * two buttons mark or clear every row. OK copies the marked rows into the caller's set, held by
 * reference, before accepting. That set must come from PrepareChosenBills and outlive the dialog.
 */
#include "TfrmNotSettledBillList.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/SettlementKinds.h"
#include "db/Messages.h"
#include "framework/forms/ButtonRow.h"
#include "framework/ViewColumns.h"
#include "framework/forms/DBGrid.h"
#include "settlement/SettlementRules.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

ViewColumns listColumns(const SettlementTerms& t) {
    // The kind is inferred from the open column's name: "NotPayAmount" means a payment, and any
    // other name gets the receipt captions.
    const bool payment = t.openColumn == QLatin1String("NotPayAmount");
    return {{QStringLiteral("BillDate"), QStringLiteral("开单日期"), 90, true},
            {QStringLiteral("BillNo"), payment ? QStringLiteral("进货单号") : QStringLiteral("销售单号"), 120, true},
            {QStringLiteral("TotalAmount"), QStringLiteral("总金额"), 90, true},
            {QStringLiteral("TakeAmount"), payment ? QStringLiteral("已付金额") : QStringLiteral("已收金额"), 90,
             true},
            {QStringLiteral("ReturnAmount"), QStringLiteral("已退金额"), 90, true},
            {t.openColumn, payment ? QStringLiteral("未付金额") : QStringLiteral("未收金额"), 90, true},
            {QStringLiteral("IsSelected"), QStringLiteral("选择"), 50, true}};
}

} // namespace

TfrmNotSettledBillList::TfrmNotSettledBillList(BillDocument& doc, int partnerId, DataSet& chosen, QWidget* parent)
    : TfrmDialogBase(parent), m_chosen(chosen), m_grid(new DBGrid) {
    const SettlementTerms& t = *settlementTerms(doc.kind());
    const bool payment = &doc.kind() == &paymentKind();
    setObjectName(payment ? QStringLiteral("TfrmNotPayBillList") : QStringLiteral("TfrmNotChargeBillList"));
    setWindowTitle(payment ? QStringLiteral("未付款单据") : QStringLiteral("未收款单据"));
    AssignConnection(&doc.connection());
    m_grid->setObjectName(QStringLiteral("gdList"));
    m_grid->setReadOnly(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setMinimumSize(640, 280);
    // A failed open only shows the data set's error; the dialog still opens, with whatever m_rows
    // holds.
    if (!OpenBills(doc, partnerId, m_rows)) ShowMsg(m_rows.errorText(), MsgKind::Error);
    m_grid->setDataSet(&m_rows);
    m_grid->setColumns(listColumns(t));
    // Each click is turned into a row and a field name, so the handler does not depend on the
    // order of the columns.
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        gridCellClicked(index.row(), m_grid->fieldOfColumn(index.column()));
    });

    QPushButton* all = dialogButton(QStringLiteral("全选"), QStringLiteral("btnSelectAll"));
    QPushButton* none = dialogButton(QStringLiteral("全清"), QStringLiteral("btnClearAll"));
    QPushButton* ok = dialogButton(QStringLiteral("确定"), QStringLiteral("btnOK"));
    QPushButton* cancel = dialogButton(QStringLiteral("取消"), QStringLiteral("btnCancel"));
    connect(all, &QPushButton::clicked, this, &TfrmNotSettledBillList::btnSelectAllClick);
    connect(none, &QPushButton::clicked, this, &TfrmNotSettledBillList::btnClearAllClick);
    connect(ok, &QPushButton::clicked, this, &TfrmNotSettledBillList::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &TfrmNotSettledBillList::btnCancelClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttonRow({ok, cancel}, {all, none}));
}

TfrmNotSettledBillList::~TfrmNotSettledBillList() {
    // m_rows is a member and is destroyed before the child grid the base class deletes, so the
    // grid is detached from it first.
    m_grid->setDataSet(nullptr);
}

void TfrmNotSettledBillList::gridCellClicked(int row, const QString& fieldName) {
    // The field name is compared case-insensitively. Clicks on other columns, or on a row that
    // cannot become current, are ignored.
    if (fieldName.compare(QLatin1String("IsSelected"), Qt::CaseInsensitive) != 0 || !m_rows.setCurrentRow(row))
        return;
    ToggleMark(m_rows);
}

void TfrmNotSettledBillList::btnSelectAllClick() {
    MarkAll(m_rows, true);
}

void TfrmNotSettledBillList::btnClearAllClick() {
    MarkAll(m_rows, false);
}

void TfrmNotSettledBillList::btnOKClick() {
    // The copy count is not checked. With nothing marked, the caller's set stays empty and no
    // lines are added.
    CopyMarkedBills(m_rows, m_chosen);
    accept();
}

void TfrmNotSettledBillList::btnCancelClick() {
    reject();
}

} // namespace jxc

/*
 * Dialog around the SupplierGoods functions. The constructor opens the supplier's goods into
 * m_rows, shows them in a read-only multi-select grid and computes suggestions for the default 15
 * days. Enter in the days field, caught by eventFilter, computes them again. 确定 appends the
 * selected rows to the order and keeps the count that run() reports. The destructor detaches the
 * grid from m_rows.
 */
#include "TfrmSupplierGoods.h"

#include "db/Messages.h"
#include "framework/forms/ButtonRow.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/KeyNavigation.h"
#include "purchase/SupplierGoods.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace jxc {

namespace {

ViewColumns supplierGoodsColumns() {
    return {{QStringLiteral("Code"), QStringLiteral("货品代码"), 80, true},
            {QStringLiteral("BarCode"), QStringLiteral("条形码"), 100, true},
            {QStringLiteral("Name"), QStringLiteral("货品名称"), 150, true},
            {QStringLiteral("Unit1"), QStringLiteral("单位"), 40, true},
            {QStringLiteral("Model"), QStringLiteral("型号规格"), 80, true, false},
            {QStringLiteral("StockQty"), QStringLiteral("库存数量"), 70, true},
            {QStringLiteral("DayQty"), QStringLiteral("平均每天销售量"), 90, true},
            {QStringLiteral("DaysNum"), QStringLiteral("预计可销售天数"), 90, true},
            {QStringLiteral("BuyQty"), QStringLiteral("建议采购数量"), 90, true}};
}

} // namespace

TfrmSupplierGoods::TfrmSupplierGoods(Connection& conn, BillDocument& order, int supplierId, QWidget* parent)
    : TfrmDialogBase(parent), m_order(order), m_days(new QLineEdit(QStringLiteral("15"))),
      m_grid(new DBGrid) {
    AssignConnection(&conn);
    setObjectName(QStringLiteral("TfrmSupplierGoods"));
    setWindowTitle(QStringLiteral("供应商供货货品列表"));
    m_days->setObjectName(QStringLiteral("edtDays"));
    // The filter lets eventFilter see Enter in the days field.
    m_days->installEventFilter(this);
    KeyNavigation::markKeepsEnter(m_days); // Enter recomputes
    m_grid->setObjectName(QStringLiteral("grdList"));
    m_grid->setReadOnly(true);
    m_grid->setMultiSelect(true);
    m_grid->setMinimumSize(760, 320);

    auto* selectAll = dialogButton(QStringLiteral("全选"), QStringLiteral("btnSelectAll"));
    auto* clear = dialogButton(QStringLiteral("全清"), QStringLiteral("btnClear"));
    auto* ok = dialogButton(QStringLiteral("确定"), QStringLiteral("btnOK"));
    auto* cancel = dialogButton(QStringLiteral("取消"), QStringLiteral("btnCancel"));
    connect(selectAll, &QPushButton::clicked, this, &TfrmSupplierGoods::btnSelectAllClick);
    connect(clear, &QPushButton::clicked, this, &TfrmSupplierGoods::btnClearClick);
    connect(ok, &QPushButton::clicked, this, &TfrmSupplierGoods::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* daysRow = new QHBoxLayout;
    daysRow->addWidget(new QLabel(QStringLiteral("预备库存天数：")));
    daysRow->addWidget(m_days);
    daysRow->addStretch(1);
    daysRow->addWidget(new QLabel(QStringLiteral("单选：Ctrl + 鼠标左键     多选：Shift + 鼠标左键")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(daysRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttonRow({ok, cancel}, {selectAll, clear}));

    // A failed open shows the error and the dialog is still built, so the user can only cancel or
    // get nothing appended.
    if (!OpenSupplierGoods(conn, supplierId, m_rows)) ShowMsg(m_rows.errorText(), MsgKind::Error);
    m_grid->setDataSet(&m_rows);
    m_grid->setColumns(supplierGoodsColumns());
    // Fills DaysNum and BuyQty for the starting days, so the grid opens with suggestions.
    edtDaysEnter();
}

TfrmSupplierGoods::~TfrmSupplierGoods() {
    // The grid is a child widget and is deleted after m_rows, a member, is destroyed; detaching
    // first keeps it from pointing at a destroyed data set.
    m_grid->setDataSet(nullptr);
}

bool TfrmSupplierGoods::run(QWidget* parent, Connection& conn, BillDocument& order, int supplierId) {
    TfrmSupplierGoods dialog(conn, order, supplierId, parent);
    // Cancel, or 确定 with nothing selected or nothing appended, gives false.
    return dialog.exec() == QDialog::Accepted && dialog.m_appended > 0;
}

bool TfrmSupplierGoods::edtDaysEnter() {
    const std::optional<int> days = ParseStockDays(m_days->text());
    if (!days) {
        // The rows keep their last suggestions; the text is selected so typing replaces it.
        m_days->setFocus();
        m_days->selectAll();
        return false;
    }
    ApplyStockDays(m_rows, *days);
    return true;
}

void TfrmSupplierGoods::btnSelectAllClick() {
    m_grid->selectAll();
}

void TfrmSupplierGoods::btnClearClick() {
    m_grid->clearSelection();
}

int TfrmSupplierGoods::btnOKClick() {
    // Only rows the user selected count: the current row alone is no choice.
    QList<int> selected;
    // selectedIndexes has one entry per selected cell, so a row appears once per column; contains
    // keeps each row once.
    for (const QModelIndex& i : m_grid->selectionModel()->selectedIndexes())
        if (!selected.contains(i.row())) selected << i.row();
    // Sorting keeps the appended lines in grid order, whatever order the rows were clicked in.
    std::sort(selected.begin(), selected.end());
    // With the rows not open nothing is appended, but the dialog still closes as accepted.
    m_appended = m_rows.Active() ? AppendSupplierGoods(m_order, m_rows, selected) : 0;
    accept();
    return m_appended;
}

bool TfrmSupplierGoods::eventFilter(QObject* watched, QEvent* event) {
    // Return and Enter are consumed here, so they recompute without reaching the dialog's own key
    // handling.
    if (watched == m_days && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            edtDaysEnter();
            return true;
        }
    }
    return TfrmDialogBase::eventFilter(watched, event);
}

} // namespace jxc

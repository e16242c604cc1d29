/*
 * Two small modal dialogs for assembly bills. TfrmSelectCombineModel puts the caller's model
 * dataset in a read-only row grid. Its choose() runs the dialog and returns the row under the
 * cursor once the dialog closes. TfrmAdjustQty shows one quantity in a line edit that OK or Enter
 * accepts. quantity() parses that edit back into a number.
 */
#include "AssemblyDialogs.h"

#include "db/DataSet.h"
#include "framework/forms/ButtonRow.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/KeyNavigation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace jxc {

TfrmSelectCombineModel::TfrmSelectCombineModel(DataSet& models, QWidget* parent)
    : TfrmDialogBase(parent), m_grid(new DBGrid) {
    setObjectName(QStringLiteral("TfrmSelectCombineModel"));
    setWindowTitle(QStringLiteral("选择组装模型"));
    m_grid->setObjectName(QStringLiteral("gdModel"));
    m_grid->setReadOnly(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid is bound to the caller's dataset rather than a copy, so the cursor row read
    // afterwards is a row of that same dataset.
    m_grid->setDataSet(&models);
    ViewColumns columns;
    const struct {
        const char* field;
        const char* title;
        int width;
    } shown[] = {{"BillDate", "日期", 80}, {"BillNo", "单据编号", 110}, {"GoodsName", "货品名称", 140},
                 {"Unit1", "单位", 40},    {"Quantity", "数量", 60},    {"EmployName", "经手人", 60},
                 {"Memo", "备注", 150}};
    for (const auto& c : shown)
        columns.append({QLatin1String(c.field), QString::fromUtf8(c.title), c.width, true});
    m_grid->setColumns(columns);
    KeyNavigation::markKeepsEnter(m_grid);
    // A double click on a row accepts at once, so that row stays current when chosenRow() is read.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &QDialog::accept);

    auto* ok = dialogButton(QStringLiteral("确定"), QStringLiteral("btnOK"));
    auto* cancel = dialogButton(QStringLiteral("取消"), QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("说明：双击鼠标选定")), 1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(620, 300);
}

int TfrmSelectCombineModel::chosenRow() const {
    // currentDataRow() can be below zero when no row is current; the clamp turns e.g. -1 into 0,
    // so the first model is used then.
    return std::max(0, m_grid->currentDataRow());
}

// The result of exec() is not read, so the returned row is the same whichever way the dialog
// closed.
int TfrmSelectCombineModel::choose(QWidget* parent, DataSet& models) {
    TfrmSelectCombineModel dialog(models, parent);
    dialog.exec();
    return dialog.chosenRow();
}

TfrmAdjustQty::TfrmAdjustQty(double quantity, QWidget* parent)
    : TfrmDialogBase(parent), m_qty(new QLineEdit) {
    setObjectName(QStringLiteral("TfrmAdjustQty"));
    setWindowTitle(QStringLiteral("调整成品数量"));
    m_qty->setObjectName(QStringLiteral("edtQty"));
    // Uses 'g' with 15 significant digits, so 2.5 shows as "2.5" and 1000000 as "1000000", without
    // trailing zeros.
    m_qty->setText(QString::number(quantity, 'g', 15));
    auto* label = new QLabel(QStringLiteral("成品数量："));
    label->setBuddy(m_qty);
    auto* ok = dialogButton(QStringLiteral("确定"), QStringLiteral("btnOK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    KeyNavigation::markKeepsEnter(m_qty);
    // Enter in the edit accepts the dialog just as OK does; the edit is marked to keep Enter so
    // the key reaches this signal.
    connect(m_qty, &QLineEdit::returnPressed, this, &QDialog::accept);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_qty, 1);
    layout->addWidget(ok);
}

double TfrmAdjustQty::quantity() const {
    bool ok = false;
    // Trimming lets " 3 " parse as 3; empty or non-numeric text fails the conversion and yields 0.
    const double v = m_qty->text().trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace jxc

/*
 * The base dialog for choosing a source bill: a read-only grid below a top layout that subclasses
 * fill, with 确定 and 取消 underneath. Subclasses call openRows with their statement and parameters.
 * Choosing reads BillNo from the current row, so every statement must select that field. Enter
 * chooses only when a subclass has turned it on with setEnterChooses.
 */
#include "TfrmSourceBillList.h"

#include "db/Messages.h"
#include "framework/forms/ButtonRow.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/KeyNavigation.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

TfrmSourceBillList::TfrmSourceBillList(Connection& conn, const QString& caption, const ViewColumns& columns,
                                       QWidget* parent)
    : TfrmDialogBase(parent), m_conn(conn), m_columns(columns), m_grid(new DBGrid), m_top(new QVBoxLayout) {
    AssignConnection(&conn);
    setWindowTitle(caption);
    m_grid->setObjectName(QStringLiteral("gdList"));
    m_grid->setReadOnly(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setMinimumSize(520, 260);
    m_grid->installEventFilter(this);
    // A double click always chooses, whatever m_enterChooses is set to.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { btnOKClick(); });
    auto* ok = new QPushButton(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {ok, cancel})
        b->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TfrmSourceBillList::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &TfrmSourceBillList::btnCancelClick);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttonRow({ok, cancel}));
}

TfrmSourceBillList::~TfrmSourceBillList() {
    // The grid is a child widget, which the QWidget base destructor deletes only after m_rows is
    // gone, so it is unbound here first.
    m_grid->setDataSet(nullptr);
}

bool TfrmSourceBillList::openRows(const QString& sql, const Params& params) {
    // The grid is detached while the data set closes and reopens. It is bound again and given its
    // columns even after a failure, so it shows an empty result.
    m_grid->setDataSet(nullptr);
    m_rows.Close();
    m_rows.setLockType(ltReadOnly);
    const bool ok = m_rows.open(m_conn, sql, params);
    if (!ok) ShowMsg(m_rows.errorText(), MsgKind::Error);
    m_grid->setDataSet(&m_rows);
    m_grid->setColumns(m_columns);
    return ok;
}

void TfrmSourceBillList::btnOKClick() {
    // The choice is cleared first: with no open rows the dialog still accepts, and chosenBillNo
    // stays empty.
    m_chosen.clear();
    if (m_rows.Active() && !m_rows.IsEmpty()) {
        const int row = m_grid->currentDataRow();
        if (row >= 0) m_rows.setCurrentRow(row);
        m_chosen = m_rows.FieldByName(QStringLiteral("BillNo")).AsString();
    }
    accept();
}

void TfrmSourceBillList::btnCancelClick() {
    m_chosen.clear();
    reject();
}

bool TfrmSourceBillList::eventFilter(QObject* watched, QEvent* event) {
    // While m_enterChooses is false, Enter goes on to the base filter like any other key.
    if (m_enterChooses && watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOKClick();
            return true;
        }
    }
    return TfrmDialogBase::eventFilter(watched, event);
}

} // namespace jxc

/*
 * Pairs a read-only grid of PosOperator rows with one check box per front-desk right, and keeps
 * the boxes in step with the current cashier through the data set's scroll hooks. AfterScroll
 * loads the new cashier's granted rights into the boxes. BeforeScroll saves them while the cursor
 * is still on the old row, but only when m_modified is set. The save button stays hidden: 退出, Esc
 * and closing all pass through btnExitClick, which saves first.
 */
#include "TfrmPosRightSet.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "framework/forms/ButtonRow.h"
#include "framework/forms/DBGrid.h"
#include "pos/PosRights.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

TfrmPosRightSet::TfrmPosRightSet(QWidget* parent) : TfrmDialogBase(parent) {
    setObjectName(QStringLiteral("TfrmPosRightSet"));
    setModuleCode(QStringLiteral("frmPosRightSet"));
    setWindowTitle(QStringLiteral("收银员权限设置"));
    m_grid = new DBGrid(this);
    m_grid->setObjectName(QStringLiteral("grdPosOperator"));
    m_grid->setReadOnly(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setDataSet(&m_operators);
    m_grid->setColumns({ViewColumn{QStringLiteral("Code"), QStringLiteral("代码"), 80, true},
                        ViewColumn{QStringLiteral("Name"), QStringLiteral("姓名"), 120, true}});
    m_grid->setMinimumWidth(240);

    auto* panel = new QGroupBox(QStringLiteral("收银员权限"), this);
    panel->setObjectName(QStringLiteral("pnlRight"));
    auto* boxes = new QGridLayout(panel);
    for (const PosRight& r : posRights()) {
        auto* box = new QCheckBox(r.caption, panel);
        box->setObjectName(r.box);
        // Two columns by right id: id 1 at (0,0), id 2 at (0,1), id 3 at (1,0).
        boxes->addWidget(box, (r.id - 1) / 2, (r.id - 1) % 2);
        // Programmatic ticks count too: loading a cashier's rights marks the form modified.
        connect(box, &QCheckBox::toggled, this, [this] { m_modified = true; });
        // rightBox(id) reads m_boxes[id - 1], so ids match boxes only while posRights() lists them
        // from 1 in order.
        m_boxes << box;
    }
    // An empty stretching row under the boxes keeps them packed at the top.
    boxes->setRowStretch(boxes->rowCount(), 1);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->hide();
    m_exit = new QPushButton(QStringLiteral("退出"), this);
    m_exit->setObjectName(QStringLiteral("btnExit"));
    connect(m_ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(m_exit, &QPushButton::clicked, this, [this] { btnExitClick(); });

    auto* body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    body->addWidget(panel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttonRow({m_ok, m_exit}));
    resize(560, 340);

    m_operators.BeforeScroll.attach([this](DataSet&) { dtsOperatorBeforeScroll(); });
    m_operators.AfterScroll.attach([this](DataSet&) { dtsOperatorAfterScroll(); });
}

TfrmPosRightSet::~TfrmPosRightSet() {
    // The grid observes the data set: it goes first.
    delete m_grid;
}

void TfrmPosRightSet::InitForm() {
    TfrmDialogBase::InitForm();
    // Each showing starts unmodified before the cashier list is opened.
    m_modified = false;
    if (noRight() || !connection()) return;
    m_operators.open(*connection(), QStringLiteral("SELECT OperatorId, Code, Name FROM PosOperator ORDER BY Code"));
}

QCheckBox* TfrmPosRightSet::rightBox(int rightId) const {
    return rightId >= 1 && rightId <= m_boxes.size() ? m_boxes.at(rightId - 1) : nullptr;
}

void TfrmPosRightSet::dtsOperatorBeforeScroll() {
    // This runs while the cursor is still on the cashier being left, so btnOKClick saves against
    // that cashier's OperatorId.
    if (m_modified) btnOKClick();
}

void TfrmPosRightSet::dtsOperatorAfterScroll() {
    QSet<int> granted;
    // With no connection or no cashiers, granted stays empty and every box is cleared.
    if (connection() && !m_operators.IsEmpty())
        LoadPosRights(*connection(), int(m_operators.FieldByName(QStringLiteral("OperatorId")).AsInteger()),
                      granted);
    for (const PosRight& r : posRights())
        rightBox(r.id)->setChecked(granted.contains(r.id));
}

bool TfrmPosRightSet::btnOKClick() {
    // With nothing to save it returns false and shows no message.
    if (!connection() || !m_operators.Active() || m_operators.IsEmpty()) return false;
    QList<int> granted;
    for (const PosRight& r : posRights())
        if (rightBox(r.id)->isChecked()) granted << r.id;
    const int id = int(m_operators.FieldByName(QStringLiteral("OperatorId")).AsInteger());
    if (SavePosRights(*connection(), id, granted)) return true;
    ShowMsg(QStringLiteral("保存收银员权限失败！") + connection()->lastError().description, MsgKind::Error);
    return false;
}

void TfrmPosRightSet::btnExitClick() {
    if (m_modified) btnOKClick();
    // The base reject is called by name; calling reject() here would come back through the
    // override and loop.
    TfrmDialogBase::reject();
}

void TfrmPosRightSet::reject() {
    // Esc and the window's close button both reach reject(), so they save the same way 退出 does.
    btnExitClick();
}

} // namespace jxc

/*
 * Edits one operator's rights per module through a group combo, a module list and a table of
 * rights with tick boxes. A RightsEditor created in InitForm holds the groups, modules, rights and
 * tick state; the widgets only mirror it and are rebuilt from it after each change. Changing the
 * group refills the modules. Moving the module row hands the module left behind to moveToModule. A
 * click in the tick column toggles that right. "授权" grants the current ticks to the chosen
 * modules. m_filling stops the signal handlers from acting while the widgets are being refilled.
 */
#include "TfrmSetRight.h"

#include "db/Connection.h"
#include "db/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace jxc {

TfrmSetRight::TfrmSetRight(QString userCode, QString userName, QWidget* parent)
    : TfrmDialogBase(parent), m_userCode(std::move(userCode)), m_userName(std::move(userName)),
      m_user(new QLabel(this)), m_groups(new QComboBox(this)), m_modules(new QListWidget(this)),
      m_rights(new QTableWidget(this)), m_ok(new QPushButton(QStringLiteral("授权"), this)),
      m_cancel(new QPushButton(QStringLiteral("退出"), this)) {
    setWindowTitle(QStringLiteral("设置权限"));
    m_user->setObjectName(QStringLiteral("lblUserName"));
    m_groups->setObjectName(QStringLiteral("cmbModuleGroup"));
    m_modules->setObjectName(QStringLiteral("gdModule"));
    // Extended selection lets one grant reach several modules at once.
    m_modules->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_modules->setToolTip(QStringLiteral("挑选：CTRL+鼠标点击    多选：SHIFT+鼠标点击 或 鼠标拖动"));
    m_rights->setObjectName(QStringLiteral("gdRight"));
    m_rights->setColumnCount(2);
    m_rights->setHorizontalHeaderLabels({QStringLiteral("权限名称"), QStringLiteral("选择权限")});
    m_rights->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_rights->verticalHeader()->hide();
    // With no selection and no edit triggers, a tick changes only through cellClicked on column 1,
    // which goes through the editor.
    m_rights->setSelectionMode(QAbstractItemView::NoSelection);
    m_rights->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("当前用户："), this));
    top->addWidget(m_user);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("模块组："), this));
    top->addWidget(m_groups, 1);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("模块列表："), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("权限列表："), this), 0, 1);
    lists->addWidget(m_modules, 1, 0);
    lists->addWidget(m_rights, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(620, 460);

    // These signals also fire while the combo and the list are cleared or refilled, which is why
    // m_filling exists.
    connect(m_groups, &QComboBox::currentIndexChanged, this, &TfrmSetRight::cmbModuleGroupChange);
    connect(m_modules, &QListWidget::currentRowChanged, this, &TfrmSetRight::gdModuleCurrentChanged);
    connect(m_rights, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 1) gdRightCellClick(row);
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSetRight::~TfrmSetRight() = default;

void TfrmSetRight::InitForm() {
    TfrmDialogBase::InitForm();
    m_user->setText(m_userName);
    if (!connection()) return;
    // The editor is built with the connection and the operator code. When it fails to open, the
    // error is shown and the combo stays unfilled.
    m_editor = std::make_unique<RightsEditor>(*connection(), m_userCode);
    if (!m_editor->open()) {
        ShowMsg(connection()->lastError().description, MsgKind::Error);
        return;
    }
    // m_filling keeps clear, addItem and setCurrentIndex from reaching cmbModuleGroupChange.
    // showModules runs once afterwards instead.
    m_filling = true;
    m_groups->clear();
    for (const auto& g : m_editor->groups())
        m_groups->addItem(g.name, g.code);
    m_groups->setCurrentIndex(m_editor->currentGroup());
    m_filling = false;
    showModules();
}

void TfrmSetRight::cmbModuleGroupChange(int index) {
    // A negative index arrives when the combo is cleared.
    if (m_filling || index < 0 || !m_editor) return;
    m_editor->selectGroup(index);
    showModules();
}

void TfrmSetRight::showModules() {
    m_filling = true;
    m_modules->clear();
    for (const auto& m : m_editor->modules())
        m_modules->addItem(m.name);
    m_filling = false;
    // The rights are drawn before row 0 is chosen. setCurrentRow(0) then runs with m_filling off,
    // so gdModuleCurrentChanged moves the editor to module 0.
    showRights();
    if (m_modules->count() > 0) m_modules->setCurrentRow(0);
}

void TfrmSetRight::gdModuleCurrentChanged(int row) {
    if (m_filling || row < 0 || !m_editor) return;
    const int previous = m_editor->currentModule();
    // The module left behind is passed as a one-element list, or as an empty list when none was
    // current (-1).
    m_editor->moveToModule(row, previous >= 0 ? QList<int>{previous} : QList<int>{});
    showRights();
}

void TfrmSetRight::gdRightCellClick(int row) {
    // Ticks change only while a module is current.
    if (!m_editor || m_editor->currentModule() < 0) return;
    m_editor->toggle(row);
    showRights();
}

void TfrmSetRight::showRights() {
    const auto& rights = m_editor->rights();
    // The whole table is rebuilt from the editor each time. Its items are only enabled, never
    // editable or selectable.
    m_rights->setRowCount(int(rights.size()));
    for (int i = 0; i < rights.size(); ++i) {
        auto* name = new QTableWidgetItem(rights.at(i).name);
        name->setFlags(Qt::ItemIsEnabled);
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled);
        tick->setCheckState(rights.at(i).checked ? Qt::Checked : Qt::Unchecked);
        m_rights->setItem(i, 0, name);
        m_rights->setItem(i, 1, tick);
    }
}

QList<int> TfrmSetRight::chosenModules() const {
    QList<int> rows;
    // The selected rows fall back to the current module when none are selected. Sorting turns a
    // selection made as rows 3 then 1 into {1, 3}.
    for (const QModelIndex& index : m_modules->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty() && m_editor->currentModule() >= 0) rows << m_editor->currentModule();
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool TfrmSetRight::btnOKClick() {
    if (!m_editor) return false;
    const QList<int> modules = chosenModules();
    // With nothing to grant, the editor is not called.
    if (modules.isEmpty()) return false;
    // The dialog stays open after a grant, and "退出" closes it.
    return m_editor->grant(modules);
}

} // namespace jxc

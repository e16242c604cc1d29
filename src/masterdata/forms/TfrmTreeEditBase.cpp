/*
 * Shows a type tree in a modal window and keeps it in step with the tree model as types are added,
 * renamed and deleted. The model is read from the member's table into a QTreeWidget, and each item
 * stores its node's index in m_model so that tree items and model nodes can be matched. The new,
 * edit and delete buttons follow the catalogue actions. Those actions share one node dialog,
 * created on first use: TfrmIETypeEdit for income/expense types, otherwise TfrmTypeEdit. In
 * picking mode, OK, a double-click or Enter records the current node's code and name before the
 * dialog accepts, while exit clears them. Node 0 is the root, which has no code and cannot be
 * renamed or deleted.
 */
#include "TfrmTreeEditBase.h"

#include "TfrmTypeEdit.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "framework/forms/ButtonRow.h"
#include "framework/forms/KeyNavigation.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace jxc {

namespace {

// Each item carries the index of its node in m_model under this role; itemOf and currentNode read
// it back, because the tree is sorted by name and an item's position says nothing about its node.
constexpr int kNodeRole = Qt::UserRole;

// A button that runs a catalogue action and follows its enabled state (rights).
QPushButton* actionButton(const QString& text, const QString& objectName, QAction* action) {
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    // Without an action the button stays enabled, but its click is connected to nothing.
    if (action) {
        QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
        QObject::connect(action, &QAction::changed, button,
                         [button, action] { button->setEnabled(action->isEnabled()); });
        // The changed signal reports only later changes, so the button takes the action's current
        // state here.
        button->setEnabled(action->isEnabled());
    }
    return button;
}

void showDbError(Connection& conn) {
    ShowMsg(conn.lastError().description, MsgKind::Error);
}

} // namespace

TfrmTreeEditBase::TfrmTreeEditBase(TypeTreeKind kind, QWidget* parent)
    : TfrmDialogBase(parent), m_kind(kind), m_tree(new QTreeWidget),
      m_addSibling(new QPushButton(QStringLiteral("新增同级"))),
      m_ok(new QPushButton(QStringLiteral("确定"))) {
    setModuleCode(member().moduleCode);
    setWindowTitle(member().rootCaption);
    m_tree->setObjectName(QStringLiteral("tvType"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Items are ordered by name within each parent, whatever order the model holds them in.
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(0, Qt::AscendingOrder);
    m_tree->setMinimumSize(280, 360);
    m_tree->installEventFilter(this);
    KeyNavigation::markKeepsEnter(m_tree); // Enter picks rather than moving on
    m_addSibling->setObjectName(QStringLiteral("btnAddSibling"));
    m_addSibling->setAutoDefault(false);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setAutoDefault(false);

    QAction* acNew = action(QStringLiteral("acNew"));
    QAction* acEdit = action(QStringLiteral("acEdit"));
    QAction* acDel = action(QStringLiteral("acDel"));
    auto* addNew = actionButton(QStringLiteral("新增(F2)"), QStringLiteral("btnAddNew"), acNew);
    auto* edit = actionButton(QStringLiteral("修改(F3)"), QStringLiteral("btnEdit"), acEdit);
    auto* del = actionButton(QStringLiteral("删除(F5)"), QStringLiteral("btnDel"), acDel);
    auto* close = new QPushButton(QStringLiteral("退出"));
    close->setObjectName(QStringLiteral("btnClose"));
    close->setAutoDefault(false);
    // The action adds a child of the current node, and the sibling button follows the action's
    // enabled state each time that state changes.
    if (acNew) {
        connect(acNew, &QAction::triggered, this, [this] { acNewExecute(false); });
        connect(acNew, &QAction::changed, m_addSibling,
                [this, acNew] { m_addSibling->setEnabled(acNew->isEnabled()); });
    }
    if (acEdit) connect(acEdit, &QAction::triggered, this, &TfrmTreeEditBase::acEditExecute);
    if (acDel) connect(acDel, &QAction::triggered, this, &TfrmTreeEditBase::acDelExecute);
    connect(m_addSibling, &QPushButton::clicked, this, [this] { acNewExecute(true); });
    connect(m_ok, &QPushButton::clicked, this, &TfrmTreeEditBase::pick);
    connect(close, &QPushButton::clicked, this, &TfrmTreeEditBase::closeWithoutPick);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { pick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttonRow({m_ok, close}, {addNew, m_addSibling, edit, del}));
}

void TfrmTreeEditBase::InitForm() {
    TfrmDialogBase::InitForm();
    // Without rights the tree stays empty, so every operation finds no current node and does
    // nothing.
    if (!noRight()) loadTree();
}

bool TfrmTreeEditBase::loadTree() {
    Connection* conn = connection();
    if (!conn) return false;
    // The wait cursor is restored before any error message is shown, so the message does not
    // appear under a busy cursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<TypeTreeModel> model = BuildTree(*conn, member().table, member().rootCaption);
    QGuiApplication::restoreOverrideCursor();
    // On failure both m_model and the widget keep what they showed before.
    if (!model) {
        showDbError(*conn);
        return false;
    }
    m_model = std::move(*model);
    m_tree->clear();
    // Parents come before their children in the model, so one pass in node order builds the tree.
    QList<QTreeWidgetItem*> items(m_model.nodes.size(), nullptr);
    // A node whose parent index is negative, or whose parent got no item, is skipped, and so is
    // its whole branch. Example: with nodes [root, A parent 0, B parent 5], B is dropped because
    // items.value(5) is null.
    for (int i = 0; i < m_model.nodes.size(); ++i) {
        const TypeNode& node = m_model.nodes[i];
        if (i > 0 && (node.parent < 0 || !items.value(node.parent))) continue;
        items[i] = addItem(i == 0 ? nullptr : items[node.parent], i);
    }
    // Making the root current means that a new type added right after loading goes under the root.
    if (items.value(0)) {
        items[0]->setExpanded(true);
        m_tree->setCurrentItem(items[0]);
    }
    return true;
}

// A null parent puts the item at the top level, which only the root uses.
QTreeWidgetItem* TfrmTreeEditBase::addItem(QTreeWidgetItem* parent, int node) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, m_model.nodes[node].name);
    item->setData(0, kNodeRole, node);
    QIcon icon;
    icon.addPixmap(style()->standardPixmap(QStyle::SP_DirClosedIcon), QIcon::Normal);
    icon.addPixmap(style()->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);
    item->setIcon(0, icon);
    return item;
}

// This is a linear scan over every item; an index of -1, or one that no item carries, yields
// nullptr.
QTreeWidgetItem* TfrmTreeEditBase::itemOf(int node) const {
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, kNodeRole).toInt() == node) return *it;
    return nullptr;
}

int TfrmTreeEditBase::currentNode() const {
    const QTreeWidgetItem* item = m_tree->currentItem();
    return item ? item->data(0, kNodeRole).toInt() : -1;
}

bool TfrmTreeEditBase::selectCode(const QString& code) {
    QTreeWidgetItem* item = itemOf(m_model.find(code));
    if (!item) return false;
    m_tree->setCurrentItem(item);
    return true;
}

// Both the root (node 0) and the absence of a current item give an empty code.
QString TfrmTreeEditBase::currentCode() const {
    const int node = currentNode();
    return node > 0 ? m_model.nodes[node].code : QString();
}

QString TfrmTreeEditBase::currentName() const {
    const int node = currentNode();
    return node > 0 ? m_model.nodes[node].name : QString();
}

// The new type's parent is the current node, or for a sibling that node's parent; a sibling of the
// root falls back to the root itself. Example: if current node 3 has parent 1, a sibling gets a
// code under node 1's code and a child gets one under node 3's code.
QString TfrmTreeEditBase::proposedCode(bool sibling) {
    Connection* conn = connection();
    const int node = currentNode();
    if (!conn || node < 0) return {};
    const int parent = sibling && node > 0 ? m_model.nodes[node].parent : node;
    return NewChildCode(*conn, member().table, m_model.nodes[parent].code);
}

bool TfrmTreeEditBase::addType(const QString& name, bool sibling, const QVariant& flag) {
    Connection* conn = connection();
    const int node = currentNode();
    if (!conn || node < 0) return false;
    const int parent = sibling && node > 0 ? m_model.nodes[node].parent : node;
    // AddTypeNode returns the new node's index, or a negative value when nothing was stored.
    const int added = AddTypeNode(*conn, m_kind, m_model, parent, name.trimmed(), flag);
    if (added < 0) {
        // A refusal that leaves no database error shows no message here.
        if (conn->lastError().isError()) showDbError(*conn);
        return false;
    }
    // The parent is either the current node or that node's parent, so it always has an item in the
    // tree.
    QTreeWidgetItem* parentItem = itemOf(parent);
    QTreeWidgetItem* item = addItem(parentItem, added);
    parentItem->setExpanded(true);
    m_tree->setCurrentItem(item);
    return true;
}

// Only income/expense types have a flag; every other kind gets a null value.
QVariant TfrmTreeEditBase::storedFlag(const QString& code) const {
    if (m_kind != TypeTreeKind::IE || !connection()) return {};
    return connection()->scalar(QStringLiteral("select Flag from B_IEType where Code=:Code"),
                                {{QStringLiteral("Code"), code}});
}

bool TfrmTreeEditBase::renameType(const QString& name, const QVariant& flag) {
    Connection* conn = connection();
    const int node = currentNode();
    const QString trimmed = name.trimmed();
    if (!conn || node <= 0 || trimmed.isEmpty()) return false;
    // The model and the item are renamed only after the database accepts the new name.
    if (!SaveTypeNode(*conn, m_kind, m_model.nodes[node].code, trimmed, false, flag)) {
        showDbError(*conn);
        return false;
    }
    m_model.nodes[node].name = trimmed;
    m_tree->currentItem()->setText(0, trimmed);
    return true;
}

TypeDeleteOutcome TfrmTreeEditBase::deleteType() {
    Connection* conn = connection();
    const int node = currentNode();
    if (!conn || node <= 0) return TypeDeleteOutcome::Declined;
    const TypeDeleteOutcome outcome = DeleteTypeNode(*conn, m_kind, m_model, node);
    if (outcome == TypeDeleteOutcome::Deleted) {
        // Deleting the item also removes its child items from the widget; a Declined outcome
        // changes nothing.
        delete itemOf(node);
    } else if (outcome == TypeDeleteOutcome::Failed) {
        showDbError(*conn);
    }
    return outcome;
}

TfrmTypeEdit* TfrmTreeEditBase::typeEditDialog() {
    // The dialog is a child of this window and is reused for every new and edit, so the connection
    // is assigned only once, when it is created.
    if (!m_editDialog) {
        m_editDialog = m_kind == TypeTreeKind::IE ? new TfrmIETypeEdit(this)
                                                  : new TfrmTypeEdit(member().dialogCaption, this);
        m_editDialog->AssignConnection(connection());
    }
    return m_editDialog;
}

void TfrmTreeEditBase::acNewExecute(bool sibling) {
    const QString code = proposedCode(sibling);
    // An empty code means there is no connection, no current node, or no code could be given, and
    // then no dialog opens.
    if (code.isEmpty()) return;
    TfrmTypeEdit* dialog = typeEditDialog();
    dialog->setValues(code, QString(), 0);
    // Cancel clears the edited name, so a cancelled dialog stores nothing.
    if (dialog->exec() != QDialog::Accepted || dialog->editedName().isEmpty()) return;
    addType(dialog->editedName(), sibling, dialog->editedFlag());
}

void TfrmTreeEditBase::acEditExecute() {
    const QString code = currentCode();
    // The root has no code, so editing it opens no dialog.
    if (code.isEmpty()) return;
    TfrmTypeEdit* dialog = typeEditDialog();
    dialog->setValues(code, currentName(), storedFlag(code));
    if (dialog->exec() != QDialog::Accepted || dialog->editedName().isEmpty()) return;
    renameType(dialog->editedName(), dialog->editedFlag());
}

void TfrmTreeEditBase::acDelExecute() {
    deleteType();
}

void TfrmTreeEditBase::pick() {
    // Outside picking mode the dialog only accepts, leaving the picked code empty. Picking the
    // root likewise yields an empty code.
    if (m_picking) {
        m_pickedCode = currentCode();
        m_pickedName = currentName();
    }
    accept();
}

void TfrmTreeEditBase::closeWithoutPick() {
    m_pickedCode.clear();
    m_pickedName.clear();
    reject();
}

bool TfrmTreeEditBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is consumed here so that it picks the node instead of reaching the dialog's
        // default handling.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pick();
            return true;
        }
    }
    return TfrmDialogBase::eventFilter(watched, event);
}

} // namespace jxc

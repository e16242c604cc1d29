#pragma once

#include "framework/forms/DialogBase.h"
#include "masterdata/TypeTree.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace jxc {

class TfrmTypeEdit;

// A type tree (goods types, client types, areas, store types, income/expense types), configured by its
// member: a maintenance window, or in picking mode a picker that returns the chosen node's code.
class TfrmTreeEditBase : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmTreeEditBase(TypeTreeKind kind, QWidget* parent = nullptr);

    TypeTreeKind kind() const { return m_kind; }
    const TypeTreeMember& member() const { return typeTreeMember(m_kind); }

    // A picker closes on a pick with the node's code and text; a maintenance window only closes.
    void setPickingMode(bool on) { m_picking = on; }
    bool pickingMode() const { return m_picking; }

    // Reads the type table into the tree (after the message on a database error: false).
    bool loadTree();
    // Makes the node of that code current (empty: the root); false when it is not in the tree.
    bool selectCode(const QString& code);
    QString currentCode() const;
    QString currentName() const;

    // The code a new type would receive under the current node (sibling: beside it); empty after the
    // system's message when none can be given.
    QString proposedCode(bool sibling = false);
    // Stores a new type under the current node (sibling: beside it) and makes it current; false when no
    // code could be given, the name is blank or on a database error.
    bool addType(const QString& name, bool sibling = false, const QVariant& flag = {});
    // New name (and for income/expense types the flag) of the current type; false for the root, a blank
    // name or a database error.
    bool renameType(const QString& name, const QVariant& flag = {});
    // The tree's delete with its refusals and question.
    TypeDeleteOutcome deleteType();
    // Double-click, Enter in the tree, "确定": a picker takes the current node and closes.
    void pick();
    // "退出": leaves without a pick.
    void closeWithoutPick();
    QString pickedCode() const { return m_pickedCode; }
    QString pickedName() const { return m_pickedName; }

    // The interactive operations behind the buttons (the node dialog shown modally).
    void acNewExecute(bool sibling = false);
    void acEditExecute();
    void acDelExecute();

    QTreeWidget* tvType() const { return m_tree; }

protected:
    void InitForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int currentNode() const;
    QTreeWidgetItem* itemOf(int node) const;
    QTreeWidgetItem* addItem(QTreeWidgetItem* parent, int node);
    QVariant storedFlag(const QString& code) const;
    TfrmTypeEdit* typeEditDialog();

    TypeTreeKind m_kind;
    bool m_picking = false;
    TypeTreeModel m_model;
    QTreeWidget* m_tree;
    QPushButton* m_addSibling;
    QPushButton* m_ok;
    TfrmTypeEdit* m_editDialog = nullptr;
    QString m_pickedCode;
    QString m_pickedName;
};

} // namespace jxc

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace jxc {

class Connection;

// The type trees: hierarchical codes, one digit of the level format per level giving the characters
// that level adds ("33333": five levels of three characters).
enum class TypeTreeKind { Goods, Client, Area, Store, IE };

struct TypeTreeMember {
    TypeTreeKind kind;
    QString table;
    QString moduleCode;
    QString rootCaption;
    QString dialogCaption;
    // Columns of master tables that hold this tree's codes: a type used there cannot be deleted.
    QList<QPair<QString, QString>> usedBy;
};
const TypeTreeMember& typeTreeMember(TypeTreeKind kind);

inline const QString kLevelFormat = QStringLiteral("33333");

// The 1-based level whose running total of the level format equals the code's length; -1 when none
// does, or when the code or the format is empty.
int CodeLevel(const QString& code, const QString& levelFormat = kLevelFormat);

// A tree independent of any widget: node 0 is the root (empty code, the root caption).
struct TypeNode {
    QString code;
    QString name;
    int parent = -1;
    QList<int> children;
};
struct TypeTreeModel {
    QList<TypeNode> nodes;
    int find(const QString& code) const; // -1 when absent
    // A node added under parent (a new type); its index.
    int addChild(int parent, const QString& code, const QString& name);
    // Takes a node out of the tree (its index stays unused).
    void remove(int node);
};

// Reads the type table in code order. A row joins the tree under the nearest node one level up whose
// code is its prefix; a row whose code length fits no level, or whose parent row is missing, is not
// shown. nullopt on a database error.
std::optional<TypeTreeModel> BuildTree(Connection& conn, const QString& table, const QString& rootCaption,
                                       const QString& levelFormat = kLevelFormat);

// The code of a new child of parentCode (empty for the root): the largest existing child suffix plus one,
// zero-padded ("001", then "002"; "001001"; "001004" after "001003"). Empty after the system's message when
// the parent's code fits no level, the parent is on the last level, or the suffix would outgrow its width;
// empty too on a database error.
QString NewChildCode(Connection& conn, const QString& table, const QString& parentCode,
                     const QString& levelFormat = kLevelFormat);

// True when master data uses the type (the member's checks); nullopt on a database error.
std::optional<bool> TypeIsUsed(Connection& conn, TypeTreeKind kind, const QString& code);

// Stores a node: a new row (insert) or a new name (update). For the income/expense types, flag is the
// Flag column (1 income, 0 expense; a new row without one is an expense). False on a database error.
bool SaveTypeNode(Connection& conn, TypeTreeKind kind, const QString& code, const QString& name, bool isNew,
                  const QVariant& flag = {});

// A new type under the node: NewChildCode, the row stored and the node added; its index, or -1 when no
// code was given or the name is blank (nothing is stored: a nameless type would be invisible) or on a
// database error.
int AddTypeNode(Connection& conn, TypeTreeKind kind, TypeTreeModel& tree, int parent, const QString& name,
                const QVariant& flag = {});

enum class TypeDeleteOutcome { Deleted, Declined, Refused, Failed };
// The tree's delete of the node: nothing for the root; a node with children is refused with
// "该结点包含下级子结点,不能删除！ ", a used type with "该资料已发生了业务关系,不能删除！"; otherwise asks
// "您真的要删除该类别吗？" and deletes the row and the node.
TypeDeleteOutcome DeleteTypeNode(Connection& conn, TypeTreeKind kind, TypeTreeModel& tree, int node);

} // namespace jxc

/*
 * Manages the hierarchical type tables (goods, client, area, store and income/expense types) both
 * as an in-memory tree and in the database. A code is the prefix of its children's codes, and
 * CodeLevel maps a code's length to its level by summing the level format's digits. BuildTree
 * reads a table into a TypeTreeModel. AddTypeNode derives a code with NewChildCode, inserts it
 * through SaveTypeNode and adds the node. DeleteTypeNode checks TypeIsUsed and the children before
 * deleting the row and taking the node out. Removed nodes keep their index with parent -2, which
 * find, remove and AddTypeNode skip.
 */
#include "TypeTree.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "framework/CommonUtils.h"

#include <array>

namespace jxc {

namespace {

void tell(const QString& text) {
    ShowMsgCaption(text, QStringLiteral("提示"), MsgKind::Info);
}

} // namespace

const TypeTreeMember& typeTreeMember(TypeTreeKind kind) {
    // The table and usedBy names go into SQL as they stand. IE has no using columns, so its types
    // are never reported as used.
    static const std::array<TypeTreeMember, 5> members = {{
        {TypeTreeKind::Goods,
         "B_GoodsType",
         "frmGoodsType",
         "商品分类",
         "货品类别编辑",
         {{"B_Goods", "TypeCode"}}},
        {TypeTreeKind::Client,
         "B_ClientType",
         "frmClientType",
         "客户分类",
         "客户类别编辑",
         {{"B_Client", "TypeCode"}}},
        {TypeTreeKind::Area,
         "B_Area",
         "frmArea",
         "地区分类",
         "地区编辑",
         {{"B_Client", "AreaCode"}, {"B_Supplier", "AreaCode"}}},
        {TypeTreeKind::Store,
         "B_StoreType",
         "frmStoreType",
         "仓库分类",
         "仓库类别编辑",
         {{"B_Store", "TypeCode"}}},
        {TypeTreeKind::IE, "B_IEType", "frmIEType", "收支类别", "收支类别编辑", {}},
    }};
    for (const TypeTreeMember& m : members)
        if (m.kind == kind) return m;
    // A kind that is not in the table falls back to the goods member.
    return members.front();
}

int CodeLevel(const QString& code, const QString& levelFormat) {
    if (code.isEmpty() || levelFormat.isEmpty()) return -1;
    int sum = 0;
    for (int i = 0; i < levelFormat.size(); ++i) {
        // With "33333" and code "001002" the running sums are 3 and then 6, so the level is 2; a
        // 4-character code matches no sum and gives -1.
        sum += levelFormat.at(i).digitValue();
        if (sum == code.size()) return i + 1;
    }
    return -1;
}

int TypeTreeModel::find(const QString& code) const {
    for (int i = 0; i < nodes.size(); ++i)
        if (nodes[i].parent != -2 && nodes[i].code == code) return i;
    return -1;
}

int TypeTreeModel::addChild(int parent, const QString& code, const QString& name) {
    nodes.append({code, name, parent, {}});
    const int index = int(nodes.size()) - 1;
    // parent must be a valid index; AddTypeNode checks it, and BuildTree only passes a recorded
    // node.
    nodes[parent].children.append(index);
    return index;
}

void TypeTreeModel::remove(int node) {
    // The root (parent -1) and nodes already removed (-2) are left alone; the entry stays in nodes
    // so other indexes do not shift.
    if (node <= 0 || node >= nodes.size() || nodes[node].parent < 0) return;
    nodes[nodes[node].parent].children.removeAll(node);
    nodes[node].parent = -2;
}

std::optional<TypeTreeModel> BuildTree(Connection& conn, const QString& table, const QString& rootCaption,
                                       const QString& levelFormat) {
    if (!isSqlName(table)) return std::nullopt;
    auto q = conn.query(QStringLiteral("select Code,Name from %1 order by Code").arg(table));
    if (!q) return std::nullopt;
    TypeTreeModel tree;
    tree.nodes.append({QString(), rootCaption, -1, {}});
    // last[k] is the most recent node on level k (slot 0 is the root); because rows arrive in code
    // order, it is the only node a following row can hang under.
    QList<int> last(levelFormat.size() + 1, -1);
    last[0] = 0;
    while (q->next()) {
        const QString code = q->value(0).toString().trimmed();
        const int level = CodeLevel(code, levelFormat);
        if (level <= 0) continue;
        const int parent = last[level - 1];
        // "001002" read after "001" hangs under "001", while "002001" read right after "001002"
        // finds "001" as the last level-1 node, fails the prefix test and is dropped.
        if (parent < 0 || !code.startsWith(tree.nodes[parent].code)) continue;
        last[level] = tree.addChild(parent, code, q->value(1).toString());
        // Deeper slots are cleared so that a later, deeper row cannot attach under a node from
        // another branch.
        for (int deeper = level + 1; deeper < last.size(); ++deeper)
            last[deeper] = -1;
    }
    return tree;
}

QString NewChildCode(Connection& conn, const QString& table, const QString& parentCode,
                     const QString& levelFormat) {
    // The root counts as position 0, so its children use the first digit's width, while a parent
    // on level 2 gets the third digit's width.
    const int position = parentCode.isEmpty() ? 0 : CodeLevel(parentCode, levelFormat);
    if (position == -1) {
        tell(QStringLiteral("格式代码或编码不合法！ "));
        return {};
    }
    if (position >= levelFormat.size()) {
        tell(QStringLiteral("分类级数已超过最大数！ "));
        return {};
    }
    if (!isSqlName(table)) return {};
    // For parent "001" with "33333" the width is 3, so the query looks at 6-character codes that
    // start with "001".
    const int width = levelFormat.at(position).digitValue();
    const QVariant largest =
        conn.scalar(QStringLiteral("select max(Code) as Code from %1 where length(Code)=:Length and "
                                   "substr(Code,1,:ParentLength)=:Parent")
                        .arg(table),
                    {{QStringLiteral("Length"), int(parentCode.size()) + width},
                     {QStringLiteral("ParentLength"), int(parentCode.size())},
                     // A null text would be bound as NULL and match nothing under the root.
                     {QStringLiteral("Parent"), parentCode.isNull() ? QStringLiteral("") : parentCode}});
    if (conn.lastError().isError()) return {};
    if (largest.isNull() || !largest.isValid())
        return parentCode + QString(width - 1, QLatin1Char('0')) + QLatin1Char('1');
    bool ok = false;
    // Only the last width characters are parsed; a suffix that is not a number returns empty
    // without a message.
    const int next = largest.toString().right(width).toInt(&ok) + 1;
    if (!ok) return {};
    const QString suffix = QString::number(next);
    // A largest child of "001999" gives 1000, four characters for a width of 3, so no code is
    // made.
    if (suffix.size() > width) {
        tell(QStringLiteral("该结点下的子结点数将超过最大数！不能再增加结点 "));
        return {};
    }
    return parentCode + suffix.rightJustified(width, QLatin1Char('0'));
}

std::optional<bool> TypeIsUsed(Connection& conn, TypeTreeKind kind, const QString& code) {
    for (const auto& [table, column] : typeTreeMember(kind).usedBy) {
        // The search stops at the first table with a matching row, and limit 1 keeps each query to
        // one row.
        auto q = conn.query(QStringLiteral("select %1 from %2 where %1=:Code limit 1").arg(column, table),
                            {{QStringLiteral("Code"), code}});
        if (!q) return std::nullopt;
        if (q->next()) return true;
    }
    return false;
}

bool SaveTypeNode(Connection& conn, TypeTreeKind kind, const QString& code, const QString& name, bool isNew,
                  const QVariant& flag) {
    const TypeTreeMember& m = typeTreeMember(kind);
    Params p{{QStringLiteral("Code"), code}, {QStringLiteral("Name"), name.trimmed()}};
    if (kind == TypeTreeKind::IE) {
        // A null flag is stored as 0, i.e. as an expense.
        p.insert(QStringLiteral("Flag"), flag.isNull() ? QVariant(0) : flag);
        return conn.exec(
            isNew ? QStringLiteral("insert into %1(Code,Name,Flag) values(:Code,:Name,:Flag)").arg(m.table)
                  : QStringLiteral("update %1 set Name=:Name,Flag=:Flag where Code=:Code").arg(m.table),
            p);
    }
    return conn.exec(isNew ? QStringLiteral("insert into %1(Code,Name) values(:Code,:Name)").arg(m.table)
                           : QStringLiteral("update %1 set Name=:Name where Code=:Code").arg(m.table),
                     p);
}

int AddTypeNode(Connection& conn, TypeTreeKind kind, TypeTreeModel& tree, int parent, const QString& name,
                const QVariant& flag) {
    // Only an existing node that has not been removed can be a parent.
    if (parent < 0 || parent >= tree.nodes.size() || tree.nodes[parent].parent == -2) return -1;
    // NewChildCode has already shown its message when it returns empty; a blank name returns -1
    // silently, with nothing stored.
    const QString code = NewChildCode(conn, typeTreeMember(kind).table, tree.nodes[parent].code);
    if (code.isEmpty() || name.trimmed().isEmpty()) return -1;
    if (!SaveTypeNode(conn, kind, code, name, true, flag)) return -1;
    return tree.addChild(parent, code, name.trimmed());
}

TypeDeleteOutcome DeleteTypeNode(Connection& conn, TypeTreeKind kind, TypeTreeModel& tree, int node) {
    // The root and any node with an empty code are never deleted.
    if (node <= 0 || node >= tree.nodes.size() || tree.nodes[node].code.isEmpty())
        return TypeDeleteOutcome::Declined;
    const QString code = tree.nodes[node].code;
    const std::optional<bool> used = TypeIsUsed(conn, kind, code);
    if (!used) return TypeDeleteOutcome::Failed;
    // Use is checked before children, so a used parent is reported as used.
    if (*used) {
        tell(QStringLiteral("该资料已发生了业务关系,不能删除！"));
        return TypeDeleteOutcome::Refused;
    }
    if (!tree.nodes[node].children.isEmpty()) {
        tell(QStringLiteral("该结点包含下级子结点,不能删除！ "));
        return TypeDeleteOutcome::Refused;
    }
    if (!Ask(QStringLiteral("您真的要删除该类别吗？"))) return TypeDeleteOutcome::Declined;
    if (!conn.exec(QStringLiteral("delete from %1 where Code=:Code").arg(typeTreeMember(kind).table),
                   {{QStringLiteral("Code"), code}}))
        return TypeDeleteOutcome::Failed;
    // The node is taken out of the model only after the row delete has succeeded.
    tree.remove(node);
    return TypeDeleteOutcome::Deleted;
}

} // namespace jxc

/*
 * Resolves a typed value to a master row. A per-kind table gives each kind's table, in-use
 * condition, caption, module and field names. lookup first reads the matching rows; when none
 * match, it asks a SelectionUi for a code and rereads by that code. selectionRequest and
 * goodsSelectionRequest build what the dialog lists, and goods also carry an extra condition and a
 * stock subquery per store. The dialog is a process-wide pointer set by setSelectionUi, and a
 * macro generates one thin wrapper per kind.
 */
#include "Lookup.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "framework/CommonUtils.h"

#include <array>

namespace jxc {

namespace {

// Only the stored-value card entry overrides the code and name fields and sets a third column.
struct LookupMember {
    LookupKind kind;
    QString table;
    QString inUse; // condition of the rows offered, empty for all
    QString caption;
    QString moduleCode;
    QString codeField = QStringLiteral("Code");
    QString nameField = QStringLiteral("Name");
    QString extraField; // a third column the dialog lists
};

const LookupMember& lookupMember(LookupKind kind) {
    // One entry for each LookupKind. The search is linear, and a kind missing from the table would
    // get the first (goods) entry.
    static const std::array<LookupMember, 11> members = {{
        {LookupKind::Goods, "B_Goods", "IsUsed=1", "选择货品", "frmGoods"},
        {LookupKind::Client, "B_Client", "IsUsed=1", "选择客户", "frmClient"},
        {LookupKind::Supplier, "B_Supplier", "IsUsed=1", "选择供应商", "frmSupplier"},
        {LookupKind::Store, "B_Store", "IsUsed=1", "选择仓库", "frmStore"},
        {LookupKind::Department, "B_Department", "", "选择部门", "frmDepartment"},
        {LookupKind::Salesman, "B_Employ", "IsExeMan=1", "选择业务员", "frmEmploy"},
        {LookupKind::Employee, "B_Employ", "", "选择员工", "frmEmploy"},
        {LookupKind::PayType, "B_PayType", "", "选择收付款方式", "frmPayType"},
        {LookupKind::Bank, "B_Bank", "", "选择收付款帐户", "frmBank"},
        {LookupKind::SIOType, "B_SIOType", "", "其他出入库类型列表", ""},
        {LookupKind::VIPCard, "B_VIPCards", "CardState='有效' and CardType='储值卡'", "选择会员卡", "",
         "CardNo", "HolderName", "Amount"},
    }};
    for (const LookupMember& m : members)
        if (m.kind == kind) return m;
    return members.front();
}

SelectionUi* g_ui = nullptr;

// Blank terms are dropped. For example, {"IsUsed=1", "", "Code=:Value"} gives " where IsUsed=1 and
// Code=:Value", and all-blank terms give an empty text.
QString whereOf(const QStringList& terms) {
    QStringList present;
    for (const QString& t : terms)
        if (!t.trimmed().isEmpty()) present << t;
    return present.isEmpty() ? QString() : QStringLiteral(" where ") + present.join(QStringLiteral(" and "));
}

// The shared steps: the rows matching the value, else the dialog and the picked row.
bool lookup(Connection& conn, const LookupMember& m, const QString& column, const QVariant& value,
            DataSet& ds, const QString& extraCondition, const SelectionRequest& request, SelectionUi* ui) {
    ds.Close();
    // The column is spliced into the SQL text and so must pass isSqlName; the value is always
    // bound.
    if (!isSqlName(column)) return false;
    const QString first =
        QStringLiteral("select * from %1%2")
            .arg(m.table, whereOf({m.inUse, extraCondition, column + QStringLiteral("=:Value")}));
    if (!ds.open(conn, first, {{QStringLiteral("Value"), value}})) return false;
    // Any match ends the look-up, even several rows.
    if (!ds.IsEmpty()) return true;

    // The ui argument wins over the installed dialog; with neither, nothing is picked.
    SelectionUi* dialog = ui ? ui : selectionUi();
    const std::optional<QString> picked = dialog ? dialog->select(request) : std::nullopt;
    ds.Close();
    // The reread matches codeField alone, without the in-use condition, and runs even when nothing
    // was picked, using an empty code. The result is then false whatever ds holds.
    if (!ds.open(conn, QStringLiteral("select * from %1 where %2=:Code").arg(m.table, m.codeField),
                 {{QStringLiteral("Code"), picked.value_or(QString())}}))
        return false;
    return picked.has_value() && !ds.IsEmpty();
}

} // namespace

void setSelectionUi(SelectionUi* ui) {
    g_ui = ui;
}
SelectionUi* selectionUi() {
    return g_ui;
}

SelectionRequest selectionRequest(LookupKind kind, const QString& value) {
    if (kind == LookupKind::Goods) return goodsSelectionRequest(value, QStringLiteral("1=1"), {});
    const LookupMember& m = lookupMember(kind);
    // The typed value seeds both the code filter and the name filter.
    SelectionRequest r{kind, m.caption, m.moduleCode, {}, value, value};
    QStringList columns{m.codeField, m.nameField};
    if (!m.extraField.isEmpty()) columns << m.extraField;
    // For example, the client kind gives "select Code,Name from B_Client where IsUsed=1", and the
    // department kind gives no where clause.
    r.spec.baseSql = QStringLiteral("select %1 from %2%3")
                         .arg(columns.join(QLatin1Char(',')), m.table, whereOf({m.inUse}));
    r.spec.codeField = m.codeField;
    r.spec.nameField = m.nameField;
    return r;
}

bool LookupRow(Connection& conn, LookupKind kind, const QString& column, const QVariant& value, DataSet& ds,
               SelectionUi* ui) {
    if (kind == LookupKind::Goods) return LookupGoods(conn, column, value, ds, QStringLiteral("1=1"), {}, ui);
    return lookup(conn, lookupMember(kind), column, value, ds, {}, selectionRequest(kind, value.toString()),
                  ui);
}

SelectionRequest goodsSelectionRequest(const QString& value, const QString& extraCondition,
                                       const QVariant& storeId) {
    const LookupMember& m = lookupMember(LookupKind::Goods);
    SelectionRequest request{LookupKind::Goods, m.caption, m.moduleCode, {}, value, value};
    // An empty condition becomes "1=1" so that "and ()" never appears in the SQL.
    const QString condition = extraCondition.trimmed().isEmpty() ? QStringLiteral("1=1") : extraCondition;
    // A correlated sum per goods row. With a store id, the StoreId parameter travels in
    // baseParams; without one, the sum covers every store.
    QString stock = QStringLiteral("select sum(Quantity) from D_Stock where B_Goods.GoodsId=D_Stock.GoodsId");
    if (!storeId.isNull() && storeId.isValid()) {
        stock += QStringLiteral(" and D_Stock.StoreId=:StoreId");
        request.spec.baseParams.insert(QStringLiteral("StoreId"), storeId);
    }
    request.spec.baseSql =
        QStringLiteral("select Code,Name,(%1) as SQty from B_Goods where IsUsed=1 and (%2)")
            .arg(stock, condition);
    request.spec.goods = true;
    return request;
}

bool LookupGoods(Connection& conn, const QString& column, const QVariant& value, DataSet& ds,
                 const QString& extraCondition, const QVariant& storeId, SelectionUi* ui) {
    // The condition is parenthesised so that an "or" inside it cannot escape the "and" chain in
    // lookup.
    const QString condition = extraCondition.trimmed().isEmpty() ? QStringLiteral("1=1") : extraCondition;
    return lookup(conn, lookupMember(LookupKind::Goods), column, value, ds,
                  QLatin1Char('(') + condition + QLatin1Char(')'),
                  goodsSelectionRequest(value.toString(), condition, storeId), ui);
}

// Each generated function forwards to LookupRow with its kind; the macro is undefined right after
// use.
#define JXC_LOOKUP(Name, Kind)                                                                               \
    bool Name(Connection& conn, const QString& column, const QVariant& value, DataSet& ds,                   \
              SelectionUi* ui) {                                                                             \
        return LookupRow(conn, LookupKind::Kind, column, value, ds, ui);                                     \
    }
JXC_LOOKUP(LookupClient, Client)
JXC_LOOKUP(LookupSupplier, Supplier)
JXC_LOOKUP(LookupStore, Store)
JXC_LOOKUP(LookupDepartment, Department)
JXC_LOOKUP(LookupSalesman, Salesman)
JXC_LOOKUP(LookupEmployee, Employee)
JXC_LOOKUP(LookupPayType, PayType)
JXC_LOOKUP(LookupBank, Bank)
JXC_LOOKUP(LookupSIOType, SIOType)
JXC_LOOKUP(LookupStoredValueCard, VIPCard)
#undef JXC_LOOKUP

} // namespace jxc

/*
 * Enters bills from JSON objects for the admin tool, creating new ones or changing stored ones
 * through the same document, look-ups and line rules the entry form uses. BillPoster::post sends a
 * "Count" object to the stock-count commands; for any other object it finds the kind, lets
 * ProductionHead combine it, and runs an Entry, and modify does the same for a stored number. An
 * Entry checks the object's members, the operator's right and the existing head and line columns,
 * then fills the head, picks source bills, enters or changes lines, allocates a settlement's
 * amount, and saves with BillSaver. Each refusal is added to the shared AdminMessages and makes
 * the step return false or an empty number.
 */
#include "BillPosting.h"

#include "AdminMessages.h"
#include "SettlementPosting.h"
#include "StockCountCommands.h"
#include "ProductionPosting.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/BillKind.h"
#include "bills/engine/BillSaver.h"
#include "bills/engine/LineIteration.h"
#include "bills/engine/PurchaseKinds.h"
#include "bills/engine/PurchasePickUp.h"
#include "bills/engine/SalesKinds.h"
#include "bills/engine/SalesPickUp.h"
#include "bills/engine/SettlementKinds.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "framework/Rights.h"
#include "masterdata/Lookup.h"

#include <QJsonArray>
#include <QSet>
#include <QTextStream>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace jxc::cli {

namespace {

// A head member naming a master row by its code, as the head's look-up editor takes it.
struct MasterMember {
    QString member;     // "Supplier"
    LookupKind kind;    // the look-up that resolves the code
    QString headColumn; // "SupplierId"
    QString masterKey;  // the master table's key column
    QString caption;    // for refusals
    QString codeColumn = QStringLiteral("Code"); // what the member's value is compared with
};

// Members are matched case-sensitively, and an entry applies only when its head column exists in
// the kind's head table. When both columns exist, "Department" fills DepartmentId, the first entry
// found.
const QList<MasterMember>& masterMembers() {
    static const QList<MasterMember> list = {
        {"Supplier", LookupKind::Supplier, "SupplierId", "SupplierId", "供应商"},
        {"Client", LookupKind::Client, "ClientId", "ClientId", "客户"},
        {"Dealer", LookupKind::Client, "DealerId", "ClientId", "客户"},
        {"Store", LookupKind::Store, "StoreId", "StoreId", "仓库"},
        {"OutStore", LookupKind::Store, "OutStoreId", "StoreId", "仓库"},
        {"InStore", LookupKind::Store, "InStoreId", "StoreId", "仓库"},
        {"ExeMan", LookupKind::Salesman, "ExeManId", "EmployID", "业务员"},
        {"Employ", LookupKind::Employee, "EmployId", "EmployID", "员工"},
        {"Department", LookupKind::Department, "DepartmentId", "DptId", "部门"},
        {"Department", LookupKind::Department, "DptId", "DptId", "部门"},
        {"PayType", LookupKind::PayType, "PayTypeId", "PayTypeID", "收付款方式"},
        {"Bank", LookupKind::Bank, "BankId", "BankID", "帐户"},
        {"InBank", LookupKind::Bank, "InBankId", "BankID", "帐户"},
        {"OutBank", LookupKind::Bank, "OutBankId", "BankID", "帐户"},
        {"SIOType", LookupKind::SIOType, "TypeID", "TypeID", "出入库类型"},
        {"Card", LookupKind::VIPCard, "CardId", "CardId", "储值卡", "CardNo"},
    };
    return list;
}

// The source a line of this kind may name, and the pick-up that fetches a source bill.
struct SourceLink {
    QString billColumn;
    QString itemColumn;
    QString headTable;
    QString partnerColumn; // the source bill must be the same partner's
    QString partnerCaption; // for refusals
    QString openCondition; // which source bills the bill's list offers (program SQL over alias a)
    std::function<bool(BillDocument&, const QString&)> pickBill;
    std::function<bool(BillDocument&, const QString&, int)> pickLine;
};

// Kinds are compared by address against the catalogue's kind objects. A settlement has no item
// column and no pick-up functions, so pickFrom and enterSource send it to pickOpenBills instead.
std::optional<SourceLink> sourceOf(const BillKind& kind) {
    if (&kind == &purchaseKind())
        return SourceLink{"OrderBillNo", "OrderItemNo",           "I_BOrder",  "SupplierId",
                          "供应商",      "COALESCE(a.IsEnd,0)=0", PickUpOrder, PickUpOrderLine};
    if (&kind == &purchaseReturnKind())
        return SourceLink{"BuyBillNo", "BuyItemNo", "I_Buy", "SupplierId", "供应商", "1=1", PickUpBuy, PickUpBuyLine};
    if (&kind == &creditSaleKind())
        return SourceLink{"OrderBillNo", "OrderItemNo",           "O_SOrder",       "ClientId",
                          "客户",        "COALESCE(a.IsEnd,0)=0", PickUpSalesOrder, PickUpSalesOrderLine};
    // A return names a credit or a cash sale: the sales heads' view covers both.
    if (&kind == &salesReturnKind())
        return SourceLink{"SaleBillNo", "SaleItemNo", "O_Sale", "ClientId", "客户", "1=1", PickUpSale, PickUpSaleLine};
    // A payment's or receipt's line names a whole bill (no item).
    if (const SettlementTerms* t = settlementTerms(kind))
        return SourceLink{"RBillNo", {}, t->sourceTable, t->partnerId, &kind == &paymentKind() ? "供应商" : "客户",
                          "1=1", {}, {}};
    return std::nullopt;
}

// The line figures in the order typing them makes sense: each one recomputes the others.
const QStringList& figureOrder() {
    // Given Quantity 3 and Amount 30 in any JSON order, Quantity is typed first and Amount last,
    // so Amount's recomputation is the last one applied.
    static const QStringList order = {"Quantity", "Price", "TPrice", "TaxRate", "Discount", "Amount"};
    return order;
}

// Answers every selection request with nothing, so a look-up that would open a picking list fails
// instead of waiting for a user.
class NoSelection : public SelectionUi {
public:
    std::optional<QString> select(const SelectionRequest&) override { return std::nullopt; }
};

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Any member whose name ends in "id", ignoring case, is refused from the JSON; key columns are set
// only from master codes or by the engine.
bool isIdColumn(const QString& column) {
    return column.endsWith(QLatin1String("id"), Qt::CaseInsensitive);
}

// Booleans become 1 or 0, 3.0 becomes qint64 3, and 3.5 stays a double. Null becomes an invalid
// QVariant. Anything else goes through toString, which gives an empty string for arrays and
// objects.
QVariant jsonValue(const QJsonValue& v) {
    if (v.isBool()) return v.toBool() ? 1 : 0;
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Whole numbers within a double's exact range are integers; the conversion is undefined beyond.
        return std::fabs(d) < 9e15 && d == std::trunc(d) ? QVariant(qint64(d)) : QVariant(d);
    }
    if (v.isNull()) return QVariant();
    return v.toString();
}

// One bill being entered: a new one, or a stored one being modified.
class Entry {
public:
    // index: the bill's place in a run of bills (0: a single bill, refusals without a place).
    Entry(Connection& conn, AdminMessages& messages, const BillKind& kind, int index)
        : m_conn(conn), m_messages(messages), m_kind(kind), m_doc(conn, kind), m_index(index) {}

    QString run(const QJsonObject& bill);
    bool modify(const QString& billNo, const QJsonObject& bill, bool confirmed);

private:
    // Always returns false, so callers can return it directly. With index 2 the text is prefixed
    // "第2张单据：".
    bool refuse(const QString& text) {
        m_messages.add((m_index > 0 ? QStringLiteral("第%1张单据：").arg(m_index) : QString()) + text);
        return false;
    }
    // What new and modified bills share before the document is touched: the members, the right.
    bool prepare(const QJsonObject& bill, const QString& action);
    QStringList columnsOf(const QString& table);
    QString columnNamed(const QStringList& columns, const QString& member) const;
    bool checkRights(const QString& action);
    bool checkMembers(const QJsonObject& head, const QJsonArray& lines);
    bool fillHead(const QJsonObject& head);
    bool pick(const QString& billNo);
    // The bill's "pick" (and a payment's or receipt's "allocate").
    bool pickFrom(const QJsonObject& bill);
    bool allocateFrom(const QJsonObject& bill);
    bool enterLines(const QJsonArray& lines);
    bool enterLine(int n, const QJsonObject& line);
    bool enterSource(int n, const QJsonObject& line);
    // Puts the income/expense type of this code on the current line, as the type picker does.
    bool typeIEType(int n, const QJsonValue& code);
    // A stored line the file keeps by its ItemNo, changed by the line's members.
    bool changeLine(int n, const QJsonObject& line);
    // The stored lines the file does not keep are deleted as the form's line deletion does.
    bool dropLines(const QJsonArray& lines);
    // Types the goods code into the current line (the line rules fill it).
    bool typeGoods(int n, const QString& code);
    // Types the figures in their order, then the other members, and posts the line.
    bool typeMembers(int n, const QJsonObject& line);
    // Sets a line field as typing it does; a check that answers with a message refuses the value (a
    // warning of the kind's catalogue is kept and the value stays).
    bool type(int n, const QString& column, const QJsonValue& value);
    // True when the system answered with a message since `before` that is more than a warning.
    bool refusedSince(int before) const {
        // A new message equal to one of the kind's trimmed entry warnings does not count; any
        // other message kept since `before` does. Messages that pass through showMessage are
        // already trimmed.
        const QStringList& warnings = m_kind.entryWarnings;
        for (const QString& text : m_messages.since(before))
            if (std::none_of(warnings.begin(), warnings.end(), [&](const QString& w) { return w.trimmed() == text; }))
                return true;
        return false;
    }
    // Lines naming an income or expense type (an expense's), not goods nor a settled bill.
    bool linesByType() const { return m_kind.lineMark == QLatin1String("IETypeCode"); }
    bool isLinkMember(const QString& member) const {
        return m_source && (member == m_source->billColumn || member == m_source->itemColumn);
    }
    bool linksSource(const QJsonObject& line) const {
        return m_source && (line.contains(m_source->billColumn) || line.contains(m_source->itemColumn));
    }

    Connection& m_conn;
    AdminMessages& m_messages;
    const BillKind& m_kind;
    BillDocument m_doc;
    int m_index;
    QStringList m_headColumns;
    QStringList m_lineColumns;
    std::optional<SourceLink> m_source;
    QString m_storedNo; // the bill being modified; empty for a new bill
    std::unique_ptr<ProductionHead> m_production;
    // The production heads' own members around the others (the bill is new or opened for editing).
    bool fillProductionHead(const QJsonObject& bill);
};

// Reads only the column names: "where 1=2" matches no row. A failed query gives an empty list,
// which prepare turns into a refusal carrying the connection's error.
QStringList Entry::columnsOf(const QString& table) {
    QStringList columns;
    auto q = m_conn.query(QStringLiteral("select * from %1 where 1=2").arg(table));
    if (!q) return columns;
    const QSqlRecord r = q->record();
    for (int i = 0; i < r.count(); ++i)
        columns << r.fieldName(i);
    return columns;
}

// Returns the member's own spelling, not the column's, when a column matches ignoring case. An
// empty result means there is no such column.
QString Entry::columnNamed(const QStringList& columns, const QString& member) const {
    for (const QString& c : columns)
        if (sameName(c, member)) return member;
    return {};
}

bool Entry::checkRights(const QString& action) {
    // A failed rights query refuses with the database's error; having no right, or lacking this
    // action, refuses with the standard wording.
    const ModuleRights rights = resolveModuleRights(m_conn, workingState().operatorCode, m_kind.moduleCode);
    if (rights.failed) return refuse(m_conn.lastError().description);
    if (rights.noRight || !rights.grants(action)) return refuse(QStringLiteral("您没有授权使用该功能！"));
    return true;
}

// Checks only names and a few value shapes, so a bad member refuses the bill before the document
// is touched.
bool Entry::checkMembers(const QJsonObject& head, const QJsonArray& lines) {
    // Columns the engine keeps itself: tallies, the total, the operator, the finished flags.
    QStringList headFixed = m_kind.tallyHeadColumns;
    headFixed << QStringLiteral("Operator") << QStringLiteral("IsFinish");
    // Only a close-off makes a cash sale of the front desk's.
    headFixed << QStringLiteral("IsPosCloseOff");
    if (m_kind.amountFromLines) headFixed << QStringLiteral("Amount");
    for (auto it = head.begin(); it != head.end(); ++it) {
        const QString& m = it.key();
        const bool master =
            std::any_of(masterMembers().begin(), masterMembers().end(), [&](const MasterMember& mm) {
                return mm.member == m && !columnNamed(m_headColumns, mm.headColumn).isEmpty();
            });
        // Master members and production-head members skip the column checks; their values are
        // checked when they are looked up or applied.
        if (master || ProductionHead::handles(m_kind, m)) continue;
        const bool refused =
            columnNamed(m_headColumns, m).isEmpty() || isIdColumn(m) ||
            std::any_of(headFixed.begin(), headFixed.end(), [&](const QString& c) { return sameName(c, m); });
        if (refused) return refuse(QStringLiteral("表头不能给出成员“%1”。").arg(m));
        if (sameName(m, QStringLiteral("Amount")) && !it.value().isDouble())
            return refuse(QStringLiteral("Amount 必须是数字。"));
        // Edit leaves the number of a stored bill read-only.
        if (!m_storedNo.isEmpty() && sameName(m, m_kind.keyField) && it.value().toString() != m_storedNo)
            return refuse(QStringLiteral("单据编号不能修改。"));
    }
    QStringList lineFixed = m_kind.tallyLineColumns;
    lineFixed << QStringLiteral("BillNo") << QStringLiteral("SPrice1") << QStringLiteral("PPrice");
    lineFixed << m_kind.goodsColumns; // copied from the goods item (a sale's cost)
    // A typed line names its type by the tree's code (IEType), which is checked.
    if (linesByType()) lineFixed << QStringLiteral("IETypeCode");
    const QString lineMaster = linesByType() ? QStringLiteral("IEType") : QStringLiteral("Goods");
    // A kind without a line table accepts no lines at all; an empty "lines" array still passes.
    if (m_kind.lineTable.isEmpty() && !lines.isEmpty()) return refuse(QStringLiteral("该类单据没有明细行。"));
    // A modification names the stored lines it keeps by their number.
    if (m_storedNo.isEmpty()) lineFixed << QStringLiteral("ItemNo");
    for (int n = 0; n < lines.size(); ++n) {
        if (!lines.at(n).isObject()) return refuse(QStringLiteral("第%1行不是 JSON 对象。").arg(n + 1));
        const QJsonObject line = lines.at(n).toObject();
        for (auto it = line.begin(); it != line.end(); ++it) {
            const QString& m = it.key();
            if (m == lineMaster) continue;
            const bool link = isLinkMember(m);
            const bool refused = !link && (columnNamed(m_lineColumns, m).isEmpty() || isIdColumn(m) ||
                                           std::any_of(lineFixed.begin(), lineFixed.end(),
                                                       [&](const QString& c) { return sameName(c, m); }));
            if (refused) return refuse(QStringLiteral("第%1行不能给出成员“%2”。").arg(n + 1).arg(m));
        }
        // Price and TPrice are alternatives, so giving both on one line is refused.
        if (line.contains(QStringLiteral("Price")) && line.contains(QStringLiteral("TPrice")))
            return refuse(QStringLiteral("第%1行：Price 和 TPrice 只能给出一个。").arg(n + 1));
        if (line.contains(QStringLiteral("ItemNo"))) {
            const double item = line.value(QStringLiteral("ItemNo")).toDouble(-1);
            if (item < 1 || item != double(int(item)))
                return refuse(QStringLiteral("第%1行：ItemNo 必须是正整数。").arg(n + 1));
            // A kept line keeps its stored source link, so it cannot also name a source bill or
            // item.
            if (linksSource(line))
                return refuse(QStringLiteral("第%1行：保留的明细行不能改变源单。").arg(n + 1));
        }
    }
    return true;
}

bool Entry::fillHead(const QJsonObject& head) {
    DataSet& ds = m_doc.head();
    NoSelection noDialog;
    // The master rows first, as a user fills the head: a figure typed afterwards sees its store.
    QStringList members = head.keys();
    // Master members move to the front and keep their relative order, and the rest follow.
    // QJsonObject keys come sorted, so {"Amount","Store"} is filled Store first, then Amount.
    std::stable_partition(members.begin(), members.end(), [](const QString& m) {
        return std::any_of(masterMembers().begin(), masterMembers().end(),
                           [&](const MasterMember& mm) { return mm.member == m; });
    });
    for (const QString& m : std::as_const(members)) {
        const QJsonValue value = head.value(m);
        if (ProductionHead::handles(m_kind, m)) continue;
        const auto master =
            std::find_if(masterMembers().begin(), masterMembers().end(), [&](const MasterMember& mm) {
                return mm.member == m && !columnNamed(m_headColumns, mm.headColumn).isEmpty();
            });
        if (master != masterMembers().end()) {
            // A non-string value is looked up as an empty code.
            const QString code = value.isString() ? value.toString() : QString();
            DataSet row;
            if (!LookupRow(m_conn, master->kind, master->codeColumn, code, row, &noDialog)) {
                // A database error takes precedence over the not-found refusal.
                if (m_conn.lastError().isError()) return refuse(m_conn.lastError().description);
                return refuse(QStringLiteral("没有编号为“%1”的可用%2（%3）。").arg(code, master->caption, m));
            }
            ds.FieldByName(master->headColumn).setValue(row.FieldByName(master->masterKey).Value());
            // The look-up editor shows the name next to the code.
            const QString nameColumn = master->headColumn.chopped(2) + QStringLiteral("Name");
            if (Field* f = ds.FindField(nameColumn))
                f->setValue(row.FieldByName(QStringLiteral("Name")).Value());
            continue;
        }
        if (sameName(m, QStringLiteral("BillDate"))) {
            const QString text = value.toString();
            const QDate date = QDate::fromString(text, Qt::ISODate);
            // Both exactly ten characters and a valid ISO date are required, so a form with
            // single-digit month or day is refused.
            if (text.size() != 10 || !date.isValid())
                return refuse(QStringLiteral("日期“%1”无效，应为 YYYY-MM-DD。").arg(text));
            ds.FieldByName(QStringLiteral("BillDate")).setValue(date);
            continue;
        }
        // The bill number is skipped on a modification, where checkMembers already required it to
        // match, and when it is blank, which leaves the document's own number.
        if (sameName(m, m_kind.keyField) && (!m_storedNo.isEmpty() || value.toString().trimmed().isEmpty()))
            continue;
        // As a line member: a handler that answers with a message refuses the value (the finished
        // quantity of an assembly whose components the store cannot give).
        const int before = m_messages.count();
        // Both the return value and any new message are checked. A message that is not a kind
        // warning refuses the bill even if the value was taken.
        const bool taken = ds.FieldByName(m).setValue(jsonValue(value));
        if (refusedSince(before)) return false;
        if (!taken) return refuse(ds.errorText());
    }
    return true;
}

bool Entry::pick(const QString& billNo) {
    if (!m_source) return refuse(QStringLiteral("该类单据没有拣单。"));
    const QVariant partner = m_doc.head().FieldByName(m_source->partnerColumn).Value();
    // The count repeats the bill list's filter: the source must have this number, the head's
    // current partner and the kind's open condition. Only then is the pick-up run.
    const int offered =
        m_conn
            .scalar(QStringLiteral("select count(*) from %1 a where a.BillNo=:BillNo and "
                                   "a.%3=:Partner and %2")
                        .arg(m_source->headTable, m_source->openCondition, m_source->partnerColumn),
                    {{QStringLiteral("BillNo"), billNo}, {QStringLiteral("Partner"), partner}})
            .toInt();
    const int before = m_messages.count();
    if (offered == 0 || !m_source->pickBill(m_doc, billNo)) {
        // A pick-up that already explained its failure gets no second, generic refusal.
        if (m_messages.count() > before) return false;
        return refuse(QStringLiteral("单据“%1”不是该%2未完成的源单。").arg(billNo, m_source->partnerCaption));
    }
    return true;
}

bool Entry::pickFrom(const QJsonObject& bill) {
    const QJsonValue value = bill.value(QStringLiteral("pick"));
    // A settlement passes the raw "pick" value to pickOpenBills. Other kinds take a bill number,
    // and an empty one means no pick.
    if (settlementTerms(m_kind)) {
        const QString refusal = pickOpenBills(m_doc, value);
        return refusal.isEmpty() || refuse(refusal);
    }
    const QString pickNo = value.toString();
    return pickNo.isEmpty() || pick(pickNo);
}

bool Entry::allocateFrom(const QJsonObject& bill) {
    const QJsonValue allocate = bill.value(QStringLiteral("allocate"));
    // Allocation runs only when "allocate" is true, and is told whether the object lists any
    // lines.
    if (!allocate.toBool()) return true;
    const QString refusal = allocateAmount(m_doc, bill.value(QStringLiteral("pick")),
                                           !bill.value(QStringLiteral("lines")).toArray().isEmpty());
    return refusal.isEmpty() || refuse(refusal);
}

bool Entry::type(int n, const QString& column, const QJsonValue& value) {
    DataSet& lines = m_doc.lines();
    Field& field = lines.FieldByName(column);
    // Figures must be JSON numbers. Cells that a source line locked are refused before anything is
    // typed.
    if (figureOrder().contains(column) && !value.isDouble())
        return refuse(QStringLiteral("第%1行：%2 必须是数字。").arg(n).arg(column));
    if (m_doc.isCellLocked(field))
        return refuse(QStringLiteral("第%1行：%2 取自源单，不能修改。").arg(n).arg(column));
    const int before = m_messages.count();
    const bool taken = field.setValue(jsonValue(value));
    if (refusedSince(before)) return false;
    return taken || refuse(QStringLiteral("第%1行：%2").arg(n).arg(lines.errorText()));
}

bool Entry::enterSource(int n, const QJsonObject& line) {
    const QJsonValue bill = line.value(m_source->billColumn);
    // This is a settlement line: the named bill is added as the selection list would add it, then
    // Edit reopens the new line so typeMembers can type its figures and post it.
    if (m_source->itemColumn.isEmpty()) {
        // An allocation: one of the partner's open bills, as the selection list adds it.
        if (!bill.isString()) return refuse(QStringLiteral("第%1行：%2 必须是单号。").arg(n).arg(m_source->billColumn));
        const QString refusal = pickOpenBills(m_doc, bill);
        return refusal.isEmpty() ? m_doc.lines().Edit() : refuse(QStringLiteral("第%1行：").arg(n) + refusal);
    }
    const QJsonValue item = line.value(m_source->itemColumn);
    if (!bill.isString() || !item.isDouble())
        return refuse(QStringLiteral("第%1行：%2 和 %3 须一起给出。")
                          .arg(n)
                          .arg(m_source->billColumn, m_source->itemColumn));
    const QVariant partnerId = m_doc.head().FieldByName(m_source->partnerColumn).Value();
    // Unlike pick(), this check has no open condition. Whether the source line is still open is
    // left to pickLine, whose failure gets the combined refusal below.
    const int partner =
        m_conn
            .scalar(QStringLiteral("select count(*) from %1 where BillNo=:BillNo and %2=:Partner")
                        .arg(m_source->headTable, m_source->partnerColumn),
                    {{QStringLiteral("BillNo"), bill.toString()}, {QStringLiteral("Partner"), partnerId}})
            .toInt();
    const int before = m_messages.count();
    if (partner == 0 || !m_source->pickLine(m_doc, bill.toString(), item.toInt())) {
        if (m_messages.count() > before) return false;
        return refuse(QStringLiteral("第%1行：源单“%2”第%3行不属于该%4、不存在或已完成。")
                          .arg(n)
                          .arg(bill.toString())
                          .arg(item.toInt())
                          .arg(m_source->partnerCaption));
    }
    DataSet& lines = m_doc.lines();
    // On a sourced line, a Goods member only confirms the picked goods; a different code refuses
    // the line.
    if (line.contains(QStringLiteral("Goods")) && lines.FieldByName(QStringLiteral("Code")).AsString() !=
                                                      line.value(QStringLiteral("Goods")).toString())
        return refuse(QStringLiteral("第%1行：货品与源单行的货品不同。").arg(n));
    // The picked line is reopened for editing so the remaining members can be typed into it.
    return lines.Edit();
}

bool Entry::typeGoods(int n, const QString& code) {
    DataSet& lines = m_doc.lines();
    const int before = m_messages.count();
    // The line rules resolve the code. If GoodsId is still 0, or Code was rewritten, the code was
    // not accepted.
    lines.FieldByName(QStringLiteral("Code")).setValue(code);
    if (refusedSince(before)) return false;
    if (lines.FieldByName(QStringLiteral("GoodsId")).AsInteger() == 0 ||
        lines.FieldByName(QStringLiteral("Code")).AsString() != code)
        return refuse(QStringLiteral("没有编号为“%1”的可用货品（第%2行）。").arg(code).arg(n));
    return true;
}

bool Entry::typeMembers(int n, const QJsonObject& line) {
    // Figures go first in figureOrder. The other members follow in key order, skipping the ones
    // already used for choosing goods, type, kept line or source.
    for (const QString& column : figureOrder())
        if (line.contains(column) && !type(n, column, line.value(column))) return false;
    for (auto it = line.begin(); it != line.end(); ++it) {
        const QString& m = it.key();
        if (m == QLatin1String("Goods") || m == QLatin1String("IEType") || m == QLatin1String("ItemNo") ||
            figureOrder().contains(m) || isLinkMember(m))
            continue;
        if (!type(n, m, it.value())) return false;
    }
    DataSet& lines = m_doc.lines();
    // The line is posted only after every member is typed, so a refused member leaves the line
    // unposted.
    if (!lines.Post()) return refuse(lines.errorText());
    return true;
}

bool Entry::typeIEType(int n, const QJsonValue& code) {
    // An empty or non-string code skips the query and ends in the not-found refusal, unless the
    // connection reports an earlier error.
    const QString text = code.isString() ? code.toString() : QString();
    QString name;
    if (!text.isEmpty())
        name = m_conn
                   .scalar(QStringLiteral("select Name from B_IEType where Code=:Code"),
                           {{QStringLiteral("Code"), text}})
                   .toString();
    if (m_conn.lastError().isError()) return refuse(m_conn.lastError().description);
    if (name.isEmpty())
        return refuse(QStringLiteral("没有编号为“%1”的收支类别（第%2行）。").arg(text).arg(n));
    DataSet& lines = m_doc.lines();
    lines.FieldByName(QStringLiteral("IETypeCode")).setValue(text);
    if (Field* f = lines.FindField(QStringLiteral("IETypeName"))) f->setValue(name);
    return true;
}

bool Entry::enterLine(int n, const QJsonObject& line) {
    // The branches go in order: ItemNo means a kept stored line, then lines by type, then a
    // source-linked line, and otherwise a goods line.
    if (line.contains(QStringLiteral("ItemNo"))) return changeLine(n, line);
    if (linesByType()) {
        if (!m_doc.appendLine()) return refuse(m_doc.lines().errorText());
        if (!typeIEType(n, line.value(QStringLiteral("IEType")))) return false;
        return typeMembers(n, line);
    }
    if (linksSource(line)) {
        if (!enterSource(n, line)) return false;
    } else {
        const QJsonValue goods = line.value(QStringLiteral("Goods"));
        // A kind whose source has no item column (a settlement) accepts only lines naming a bill,
        // never goods.
        if (m_source && m_source->itemColumn.isEmpty())
            return refuse(QStringLiteral("第%1行缺少 %2。").arg(n).arg(m_source->billColumn));
        if (!goods.isString() || goods.toString().isEmpty())
            return refuse(QStringLiteral("第%1行缺少货品编号（Goods）。").arg(n));
        if (!m_doc.appendLine()) return refuse(m_doc.lines().errorText());
        if (!typeGoods(n, goods.toString())) return false;
    }
    return typeMembers(n, line);
}

bool Entry::changeLine(int n, const QJsonObject& line) {
    DataSet& lines = m_doc.lines();
    const int item = line.value(QStringLiteral("ItemNo")).toInt();
    if (!lines.Locate(QStringLiteral("ItemNo"), item))
        return refuse(QStringLiteral("第%1行：单据“%2”没有第%3行。").arg(n).arg(m_storedNo).arg(item));
    if (!lines.Edit()) return refuse(lines.errorText());
    // When changing a line by type, IEType is optional; without it the stored type stays.
    if (linesByType())
        return (!line.contains(QStringLiteral("IEType")) ||
                typeIEType(n, line.value(QStringLiteral("IEType")))) &&
               typeMembers(n, line);
    const QJsonValue goods = line.value(QStringLiteral("Goods"));
    // Giving the line's current goods again is not a change, and is accepted even on a sourced
    // line.
    if (line.contains(QStringLiteral("Goods")) &&
        goods.toString() != lines.FieldByName(QStringLiteral("Code")).AsString()) {
        if (!goods.isString() || goods.toString().isEmpty())
            return refuse(QStringLiteral("第%1行缺少货品编号（Goods）。").arg(n));
        // The goods of a line taken from a source come with it.
        if (m_source && !lines.FieldByName(m_source->billColumn).AsString().trimmed().isEmpty())
            return refuse(QStringLiteral("第%1行：货品与源单行的货品不同。").arg(n));
        if (!typeGoods(n, goods.toString())) return false;
    }
    return typeMembers(n, line);
}

bool Entry::dropLines(const QJsonArray& lines) {
    // A repeated kept ItemNo is refused first, before anything is deleted.
    QSet<int> kept;
    for (int n = 0; n < lines.size(); ++n) {
        const QJsonObject line = lines.at(n).toObject();
        if (!line.contains(QStringLiteral("ItemNo"))) continue;
        const int item = line.value(QStringLiteral("ItemNo")).toInt();
        if (kept.contains(item))
            return refuse(QStringLiteral("第%1行：第%2行已经保留过一次。").arg(n + 1).arg(item));
        kept.insert(item);
    }
    DataSet& ds = m_doc.lines();
    QList<int> dropped;
    forEachLine(ds, [&](DataSet& l) {
        const int item = int(l.FieldByName(QStringLiteral("ItemNo")).AsInteger());
        if (!kept.contains(item)) dropped << item;
        return true;
    });
    for (const int item : std::as_const(dropped)) {
        const int before = m_messages.count();
        // Each dropped line is located again by its number, because earlier deletions move the
        // current row.
        if (!ds.Locate(QStringLiteral("ItemNo"), item) || !m_doc.deleteLine()) {
            if (m_messages.count() > before) return false;
            return refuse(ds.errorText());
        }
    }
    return true;
}

bool Entry::enterLines(const QJsonArray& lines) {
    for (int n = 0; n < lines.size(); ++n)
        if (!enterLine(n + 1, lines.at(n).toObject())) return false;
    return true;
}

bool Entry::prepare(const QJsonObject& bill, const QString& action) {
    for (auto it = bill.begin(); it != bill.end(); ++it) {
        const QString& m = it.key();
        // Only bill, head, lines and pick are known members; "allocate" is known only for
        // settlement kinds.
        if (m != QLatin1String("bill") && m != QLatin1String("head") && m != QLatin1String("lines") &&
            m != QLatin1String("pick") && !(m == QLatin1String("allocate") && settlementTerms(m_kind)))
            return refuse(QStringLiteral("未知的成员“%1”。").arg(m));
    }
    if (!checkRights(action)) return false;
    // The rights check comes before the schema reads, so an operator without the right learns
    // nothing about the tables.
    m_source = sourceOf(m_kind);
    m_headColumns = columnsOf(m_kind.headTable);
    if (!m_kind.lineTable.isEmpty()) m_lineColumns = columnsOf(m_kind.lineTable);
    if (m_headColumns.isEmpty() || (!m_kind.lineTable.isEmpty() && m_lineColumns.isEmpty()))
        return refuse(m_conn.lastError().description);
    return checkMembers(bill.value(QStringLiteral("head")).toObject(),
                        bill.value(QStringLiteral("lines")).toArray());
}

QString Entry::run(const QJsonObject& bill) {
    // Steps run in a fixed order: new bill, head, pick, the file's lines, allocation, save. Any
    // failure returns an empty number, and only a Saved status returns the saved bill's number.
    if (!prepare(bill, QStringLiteral("acNew"))) return {};
    if (!m_doc.newBill()) {
        refuse(m_conn.lastError().description);
        return {};
    }
    if (!fillProductionHead(bill)) return {};
    if (!pickFrom(bill)) return {};
    if (!enterLines(bill.value(QStringLiteral("lines")).toArray())) return {};
    if (!allocateFrom(bill)) return {};
    const SaveResult r = BillSaver(m_doc).save();
    if (r.status != SaveResult::Saved) {
        refuse(QStringLiteral("未保存。"));
        return {};
    }
    return r.billNo;
}

bool Entry::modify(const QString& billNo, const QJsonObject& bill, bool confirmed) {
    m_storedNo = billNo;
    const QString kindName = bill.value(QStringLiteral("bill")).toString();
    // The "bill" member is optional when modifying. When given, it must name the command's kind,
    // compared with numberKind ignoring case.
    if (bill.contains(QStringLiteral("bill")) &&
        kindName.compare(m_kind.numberKind, Qt::CaseInsensitive) != 0)
        return refuse(
            QStringLiteral("文件中的单据类型“%1”与命令的“%2”不同。").arg(kindName, m_kind.numberKind));
    if (!prepare(bill, QStringLiteral("acEdit"))) return false;
    if (!m_doc.open(billNo)) return refuse(m_conn.lastError().description);
    if (!m_doc.hasBill()) return refuse(QStringLiteral("单据“%1”不存在。").arg(billNo));
    // The form changes a bill after Edit without a question; the tool asks so that a run without
    // --yes changes nothing.
    if (!confirmed) {
        // The question goes to the message handler, and the method returns false whatever the
        // answer, so nothing is edited.
        Ask(QStringLiteral("要修改单据“%1”吗？").arg(billNo));
        return false;
    }
    if (!m_doc.edit()) return refuse(m_doc.head().errorText());
    const QJsonArray lines = bill.value(QStringLiteral("lines")).toArray();
    // Without a "lines" member only the head changes: dropping every line would empty the bill.
    const bool replaceLines = bill.contains(QStringLiteral("lines"));
    // The head is filled before stored lines not kept are deleted, and both come before the file's
    // own lines are entered.
    if (!fillProductionHead(bill) || (replaceLines && !dropLines(lines))) return false;
    if (!pickFrom(bill) || !enterLines(lines) || !allocateFrom(bill)) return false;
    const SaveResult r = BillSaver(m_doc).save();
    return r.status == SaveResult::Saved || refuse(QStringLiteral("未保存。"));
}

bool Entry::fillProductionHead(const QJsonObject& bill) {
    const QJsonObject head = bill.value(QStringLiteral("head")).toObject();
    // A new ProductionHead is made on each call. It applies its own members first, fillHead sets
    // the rest, and finish then sees the filled head.
    m_production = std::make_unique<ProductionHead>(m_doc);
    QString error;
    const bool hasLines = !bill.value(QStringLiteral("lines")).toArray().isEmpty();
    if (!m_production->apply(head, hasLines, !m_storedNo.isEmpty(), error)) return refuse(error);
    if (!fillHead(head)) return false;
    m_production->finish(head);
    return true;
}

} // namespace

QString BillPoster::post(const QJsonObject& bill) {
    // m_index counts every object posted, including refused ones and stock counts, so refusals
    // number each bill by its place in the run.
    ++m_index;
    const QString kindName = bill.value(QStringLiteral("bill")).toString();
    if (kindName == QLatin1String("Count")) {
        // A whole stock count: its number goes out with the bills'.
        QString discard;
        // The stock-count command's own output goes into a discarded string; only its returned
        // number is used.
        QTextStream none(&discard);
        return StockCountCommands(m_conn, m_messages, none).post(bill);
    }
    const BillKind* kind = findBillKind(kindName);
    if (!kind) {
        m_messages.add(QStringLiteral("第%1张单据：未知的单据类型“%2”。").arg(m_index).arg(kindName));
        return {};
    }
    // combineKind is given the object's head, and the kind it returns is the one entered.
    const BillKind& entered =
        ProductionHead::combineKind(m_conn, *kind, bill.value(QStringLiteral("head")).toObject());
    return Entry(m_conn, m_messages, entered, m_index).run(bill);
}

bool BillPoster::modify(const QString& kindName, const QString& billNo, const QJsonObject& bill,
                        bool confirmed) {
    const BillKind* kind = findBillKind(kindName);
    if (!kind) {
        m_messages.add(QStringLiteral("未知的单据类型“%1”。").arg(kindName));
        return false;
    }
    // Index 0 means refusals carry no place prefix. combineKind is given the stored number and no
    // head.
    return Entry(m_conn, m_messages, ProductionHead::combineKind(m_conn, *kind, {}, billNo), 0)
        .modify(billNo, bill, confirmed);
}

} // namespace jxc::cli

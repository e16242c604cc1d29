/*
 * Lets the command-line bill entry fill the production bills' head members that plain columns
 * cannot carry. A ProductionHead is built on a bill document and creates an AssemblyBill only for
 * the two combine kinds. apply() then runs before the other head members and finish() after them.
 * Every lookup is given a NoSelection, so no lookup can open a choice dialog, and any selection
 * request gets no answer.
 */
#include "ProductionPosting.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/ProductionKinds.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "masterdata/Lookup.h"
#include "stock/AssemblyBill.h"
#include "stock/ProductionRules.h"

namespace jxc::cli {

namespace {

class NoSelection : public SelectionUi {
public:
    std::optional<QString> select(const SelectionRequest&) override { return std::nullopt; }
};

// Compares addresses, so only the two kind objects themselves match, not copies of them.
bool isCombine(const BillKind& kind) {
    return &kind == &assemblyKind() || &kind == &disassemblyKind();
}

} // namespace

ProductionHead::ProductionHead(BillDocument& doc) : m_doc(doc) {
    if (!isCombine(doc.kind())) return;
    m_assembly = std::make_unique<AssemblyBill>(doc);
    m_assembly->headOpened();
}

ProductionHead::~ProductionHead() = default;

bool ProductionHead::handles(const BillKind& kind, const QString& member) {
    if (isCombine(kind)) return member == QLatin1String("Goods") || member == QLatin1String("Model");
    return &kind == &assemblyModelKind() && member == QLatin1String("Goods");
}

const BillKind& ProductionHead::combineKind(Connection& conn, const BillKind& kind, const QJsonObject& head,
                                            const QString& billNo) {
    if (!isCombine(kind)) return kind;
    // A new bill takes IsCombine from the head, or 1 when it is absent. A stored bill uses its
    // stored value, also 1 when no row or a null is found.
    if (billNo.isEmpty()) return combineKindOf(head.value(QStringLiteral("IsCombine")).toInt(1));
    const QVariant stored = conn.scalar(QStringLiteral("select IsCombine from D_Combine where BillNo=:B"),
                                        {{QStringLiteral("B"), billNo}});
    return combineKindOf(stored.isValid() && !stored.isNull() ? stored.toInt() : 1);
}

bool ProductionHead::apply(const QJsonObject& head, bool hasLines, bool modifying, QString& error) {
    const QString goods = head.value(QStringLiteral("Goods")).toString();
    NoSelection noDialog;
    if (&m_doc.kind() == &assemblyModelKind()) {
        if (!head.contains(QStringLiteral("Goods"))) return true;
        if (ChooseModelGoods(m_doc, QStringLiteral("Code"), goods, &noDialog)) return true;
        error = QStringLiteral("没有编号为“%1”的可组装货品（Goods）。").arg(goods);
        return false;
    }
    if (!m_assembly) return true;
    DataSet& ds = m_doc.head();
    // Changing IsCombine of a stored bill is refused, since combineKind already chose the kind
    // from the stored value.
    if (modifying && head.contains(QStringLiteral("IsCombine")) &&
        head.value(QStringLiteral("IsCombine")).toInt() !=
            ds.FieldByName(QStringLiteral("IsCombine")).AsInteger()) {
        error = QStringLiteral("IsCombine 不能修改。");
        return false;
    }
    int goodsId = 0;
    if (head.contains(QStringLiteral("Goods"))) {
        DataSet row;
        if (!LookupGoods(m_doc.connection(), QStringLiteral("Code"), goods, row, QStringLiteral("1=1"),
                         QVariant(), &noDialog) ||
            row.IsEmpty()) {
            error = QStringLiteral("没有编号为“%1”的可用货品（Goods）。").arg(goods);
            return false;
        }
        goodsId = int(row.FieldByName(QStringLiteral("GoodsId")).AsInteger());
    }
    const QString model = head.value(QStringLiteral("Model")).toString();
    // Without a model, given goods are applied through useGoods. With neither goods nor model
    // nothing changes and the call succeeds.
    if (!head.contains(QStringLiteral("Model"))) return goodsId == 0 || m_assembly->useGoods(goodsId);
    if (!m_assembly->useModel(model)) {
        error = QStringLiteral("没有单号为“%1”的组装模型（Model）。").arg(model);
        return false;
    }
    // After the model is applied, the head's GoodsId is compared with the goods given. A
    // difference means the model belongs to other goods.
    if (goodsId != 0 && ds.FieldByName(QStringLiteral("GoodsId")).AsInteger() != goodsId) {
        error = QStringLiteral("组装模型“%1”不是货品“%2”的模型。").arg(model, goods);
        return false;
    }
    if (!hasLines) return true;
    if (m_assembly->componentsLocked()) {
        error = QStringLiteral("组装模型“%1”配比固定，不能给出明细。").arg(model);
        return false;
    }
    // The given lines are the components.
    DataSet& lines = m_doc.lines();
    // Removes every line the model brought in, so the bill's given lines become the components.
    // The loop stops early if a delete fails instead of repeating forever.
    lines.First();
    while (!lines.IsEmpty())
        if (!lines.Delete()) break;
    m_doc.deleteBlankLines();
    return true;
}

void ProductionHead::finish(const QJsonObject& head) {
    if (&m_doc.kind() == &materialDrawKind() && head.contains(QStringLiteral("Employ")) &&
        !head.contains(QStringLiteral("Department")))
        FillDrawDepartment(m_doc);
}

} // namespace jxc::cli

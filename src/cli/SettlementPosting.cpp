/*
 * Turns the "pick" and "allocate" members of a posting-format payment or receipt into lines on the
 * bill document. Each function answers an empty text when it succeeds and the refusal text
 * otherwise. allocateAmount reuses pickOpenBills with true when no pick was given, then spreads
 * the head's Amount with AutoAllocate. Both functions read the document kind's settlement terms
 * for the partner field and the caption of the source bills.
 */
#include "SettlementPosting.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/SettlementKinds.h"
#include "db/DataSet.h"
#include "settlement/SettlementRules.h"

#include <QJsonArray>

namespace jxc::cli {

namespace {

// The refusal names the partner as supplier when the terms' partner field is SupplierId and as
// customer otherwise.
QString notOpen(BillDocument& doc, const QString& billNo) {
    const SettlementTerms& t = *settlementTerms(doc.kind());
    return QStringLiteral("“%1”不是该%2未结清的%3，或已在明细中。")
        .arg(billNo, t.partnerId == QLatin1String("SupplierId") ? QStringLiteral("供应商")
                                                                 : QStringLiteral("客户"),
             t.sourceCaption);
}

} // namespace

QString pickOpenBills(BillDocument& doc, const QJsonValue& pick) {
    if (pick.isUndefined() || pick.isNull()) return {};
    if (pick.isBool()) {
        if (!pick.toBool()) return {};
        const SettlementTerms& t = *settlementTerms(doc.kind());
        DataSet open;
        // The partner is the head field named by the terms' partnerId.
        if (!OpenBills(doc, int(doc.head().FieldByName(t.partnerId).AsInteger()), open))
            return QStringLiteral("读取未结清的%1失败。").arg(t.sourceCaption);
        AppendChosenBills(doc, open);
        return {};
    }
    // A single value counts as a one-element array, so "X1" and ["X1"] pick the same bill; bills
    // appended before a refused number stay in the document.
    const QJsonArray numbers = pick.isArray() ? pick.toArray() : QJsonArray{pick};
    for (const QJsonValue& n : numbers) {
        if (!n.isString() || n.toString().trimmed().isEmpty())
            return QStringLiteral("pick 必须是 true、单号或单号数组。");
        if (!AppendOpenBill(doc, n.toString())) return notOpen(doc, n.toString());
    }
    return {};
}

QString allocateAmount(BillDocument& doc, const QJsonValue& pick, bool hasLines) {
    if (hasLines) return QStringLiteral("allocate 只能用于不给出 lines 的单据。");
    // An absent or null pick means every open bill is taken first and the amount is allocated over
    // those bills; a given pick allocates over the lines it made.
    const bool everyOpenBill = pick.isUndefined() || pick.isNull();
    if (everyOpenBill) {
        const QString refusal = pickOpenBills(doc, QJsonValue(true));
        if (!refusal.isEmpty()) return refusal;
    }
    // A zero amount shows its request for one; nothing is allocated then. The save allocates again over
    // the open bills as they are inside its transaction.
    return AutoAllocate(doc, everyOpenBill ? AutoAllocation::OverOpenBills : AutoAllocation::OverLines)
               ? QString()
               : QStringLiteral("allocate 需要不为 0 的表头 Amount。");
}

} // namespace jxc::cli

/*
 * Provides two helpers for the expense and income bills: one writes a picked income/expense type
 * onto the current line, the other builds the head captions from the bill's direction.
 */
#include "CashBillRules.h"

#include "bills/engine/BillDocument.h"

namespace jxc {

bool SetLineIEType(BillDocument& doc, const QString& code, const QString& name) {
    DataSet& lines = doc.lines();
    if (!doc.isEditing() || !lines.Active() || lines.IsEmpty()) return false;
    if (lines.State() == DataSetState::Browse && !lines.Edit()) return false;
    // The && chain short-circuits, so a failed code write skips both the name and the Post.
    return lines.FieldByName(QStringLiteral("IETypeCode")).setValue(code) &&
           lines.FieldByName(QStringLiteral("IETypeName")).setValue(name) && lines.Post();
}

CashHeadCaptions cashHeadCaptions(bool income) {
    // For income the verb "收款" gives "收款方式：", "收款帐户：" and "收款金额："; otherwise each caption starts
    // with "付款".
    const QString verb = income ? QStringLiteral("收款") : QStringLiteral("付款");
    return {verb + QStringLiteral("方式："), verb + QStringLiteral("帐户："),
            verb + QStringLiteral("金额：")};
}

} // namespace jxc

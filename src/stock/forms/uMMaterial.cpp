/*
 * Builds the assembly-model head: a self code, the finished-goods lookup, a unit, the quantity,
 * the employee, a fixed-ratio check box and the memo. A goods choice comes from two places, a
 * change of the GoodsName field or the lookup's button, and both end in chooseGoods, which passes
 * the name to ChooseModelGoods on the open document. The m_choosing flag keeps that call from
 * running inside itself, and SetBillState keeps the unit read-only whatever state the bill takes.
 */
#include "uMMaterial.h"

#include "ProductionTemplates.h"

#include "bills/engine/ProductionKinds.h"
#include "bills/forms/LookupEdit.h"
#include "db/DataSet.h"
#include "stock/ProductionRules.h"

#include <QCheckBox>
#include <QLineEdit>

namespace jxc {

TfrmMMaterial::TfrmMMaterial(QWidget* parent)
    : TfrmProductionBill(assemblyModelKind(), QStringLiteral("组装模型"), QStringLiteral("TfrmMMaterialList"),
                         true, parent) {
    setObjectName(QStringLiteral("TfrmMMaterial"));
    setWindowTitle(QStringLiteral("组装模型(配料单)"));
    auto* selfCode = new QLineEdit(pnlHead());
    selfCode->setObjectName(QStringLiteral("dbeSelfCode"));
    addHeadEditor(QStringLiteral("自 编 号："), selfCode, QStringLiteral("SelfCode"), 0, 2);
    m_goods = new LookupEdit(0, pnlHead());
    m_goods->setObjectName(QStringLiteral("dbeGoodsName"));
    addHeadEditor(QStringLiteral("成品名称："), m_goods, QStringLiteral("GoodsName"), 1, 0);
    connect(m_goods, &LookupEdit::editButtonClicked, this, &TfrmMMaterial::dbeGoodsNameEditButtons0Click);
    m_unit = new QLineEdit(pnlHead());
    m_unit->setObjectName(QStringLiteral("dbeUnit"));
    addHeadEditor(QStringLiteral("单　　位："), m_unit, QStringLiteral("Unit1"), 1, 1);
    auto* quantity = new QLineEdit(pnlHead());
    quantity->setObjectName(QStringLiteral("dbeQuantity"));
    addHeadEditor(QStringLiteral("成品数量："), quantity, QStringLiteral("Quantity"), 1, 2);
    placeEmploy(QStringLiteral("经手人："), 2, 0);
    m_isFix = new QCheckBox(QStringLiteral("配比固定"), pnlHead());
    m_isFix->setObjectName(QStringLiteral("dbchIsFix"));
    addHeadEditor(QString(), m_isFix, QStringLiteral("IsFix"), 2, 1);
    placeMemo(3, 0, 3);
    onHeadChange(QStringLiteral("GoodsName"), [this](Field& f) { chooseGoods(f.AsString()); });
    setHeadTabOrder({selfCode, m_goods, quantity, m_employ, m_isFix, m_memo});
}

void TfrmMMaterial::chooseGoods(const QString& name) {
    BillDocument* doc = document();
    // Without the flag, the name that ChooseModelGoods writes would fire the GoodsName handler and
    // call this again while the first choice is still running. With no document open there is
    // nothing to choose into.
    if (!doc || m_choosing) return;
    m_choosing = true; // the choice writes the name itself
    ChooseModelGoods(*doc, QStringLiteral("Name"), name);
    m_choosing = false;
}

void TfrmMMaterial::dbeGoodsNameEditButtons0Click() {
    // A read-only editor ignores the button; otherwise the text typed so far is the name that is
    // looked up.
    if (!m_goods->isReadOnly()) chooseGoods(m_goods->text());
}

void TfrmMMaterial::SetBillState(BillState state) {
    TfrmProductionBill::SetBillState(state);
    // This runs after the base, so no state the base sets leaves the unit editable.
    m_unit->setReadOnly(true);
}

printing::BillTemplateSpec TfrmMMaterial::billTemplateSpec() const {
    return productionTemplateSpec(billKind().moduleCode);
}

} // namespace jxc

/*
 * Builds the add/edit dialogs of the POS and VIP members. TfrmPosDetail runs a rules callback on
 * every record it creates, and the two subclasses add their own editors and behaviour on top. The
 * cashier dialog adds two unbound password edits. The record's rules read their texts when asked,
 * and the edits are cleared when a new row starts or the form is initialised. The card dialog
 * recomputes which editors are enabled when either type combo changes; for the discount type it
 * first lets the rule clear the rate.
 */
#include "PosDetailDialogs.h"

#include "PosLayouts.h"

#include "db/forms/FieldLink.h"
#include "pos/PosMembers.h"
#include "pos/VipMembers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace jxc {

TfrmPosDetail::TfrmPosDetail(MasterKind kind, Rules rules, QWidget* parent)
    : TfrmAddEditBase(posMember(kind), posLayout(kind), parent), m_rules(std::move(rules)) {
    setObjectName(posLayoutClass(kind));
}

// The base builds the record and the rules are then attached to it. An empty m_rules leaves the
// base record unchanged.
AddEditRecord* TfrmPosDetail::createRecord(Connection& conn) {
    AddEditRecord* record = TfrmAddEditBase::createRecord(conn);
    if (m_rules) m_rules(*record);
    return record;
}

// Returns nullptr for any kind other than the five handled here. The dialog is parented to parent.
TfrmAddEditBase* createPosDetailDialog(MasterKind kind, QWidget* parent) {
    switch (kind) {
    case MasterKind::PosMachine:
        return new TfrmPosDetail(kind, attachPosMachineRules, parent);
    case MasterKind::PosClassNo:
        return new TfrmPosDetail(kind, attachPosClassRules, parent);
    case MasterKind::PosOperator:
        return new TfrmPosOperatorDetail(parent);
    case MasterKind::VIPCard:
        return new TfrmVIPCardsDetail(parent);
    case MasterKind::AutoDiscount:
        return new TfrmPosDetail(kind, attachAutoDiscountRules, parent);
    default:
        return nullptr;
    }
}

namespace {

// The typed text is echoed hidden and limited to 60 characters.
QLineEdit* passwordEdit(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(60);
    return edit;
}

} // namespace

TfrmPosOperatorDetail::TfrmPosOperatorDetail(QWidget* parent)
    : TfrmPosDetail(
          MasterKind::PosOperator,
          [this](AddEditRecord& record) {
              // A TypedPassword is built from the edits' current texts each time the rules call
              // this, so it sees what is typed at that moment, not at attachment.
              attachPosOperatorRules(record, [this] { return TypedPassword{m_pass->text(), m_pass2->text()}; });
              // The attached rules' afterNewRow is wrapped: its defaults run first, then the
              // password edits are emptied, so a new cashier never starts with the previous
              // typing.
              const auto defaults = record.afterNewRow;
              record.afterNewRow = [this, defaults] {
                  defaults();
                  clearPasswords();
              };
          },
          parent),
      m_pass(passwordEdit(this, QStringLiteral("dbePass"))), m_pass2(passwordEdit(this, QStringLiteral("edtPass2"))) {
    // Rows 2 and 3 come after code and name (rows 0 and 1) and before the admin flag. If page 0's
    // layout is not a QFormLayout, the edits are not placed in it.
    if (auto* form = qobject_cast<QFormLayout*>(page(0)->layout())) {
        form->insertRow(2, QStringLiteral("收银员密码："), m_pass);
        form->insertRow(3, QStringLiteral("确认密码："), m_pass2);
    }
    // The POS manager flag is kept as the front desk set it.
    editor(QStringLiteral("dbchIsAdmin"))->hide();
}

void TfrmPosOperatorDetail::InitForm() {
    TfrmPosDetail::InitForm();
    clearPasswords();
}

void TfrmPosOperatorDetail::clearPasswords() {
    m_pass->clear();
    m_pass2->clear();
    // Without a record the form's mode decides. For example, emEdit gives the placeholder "不修改"
    // and enabled edits, emNew gives no placeholder, and emView disables both edits.
    const EditMode shown = record() ? record()->editMode() : mode;
    const QString keep = shown == EditMode::emNew ? QString() : QStringLiteral("不修改");
    m_pass->setPlaceholderText(keep);
    m_pass2->setPlaceholderText(keep);
    m_pass->setEnabled(shown != EditMode::emView);
    m_pass2->setEnabled(shown != EditMode::emView);
}

SaveResult TfrmPosOperatorDetail::saveRecord() {
    SaveResult result = TfrmPosDetail::saveRecord();
    // A failure aimed at the "Password" column is moved to m_pass, because no bound editor exists
    // for that column. focusField is cleared so that no editor is looked up for it.
    if (result.focusField == QStringLiteral("Password")) {
        result.focusField.clear();
        m_pass->setFocus();
        m_pass->selectAll();
    }
    return result;
}

TfrmVIPCardsDetail::TfrmVIPCardsDetail(QWidget* parent)
    : TfrmPosDetail(MasterKind::VIPCard, attachVipCardRules, parent) {
    const auto changed = [this] {
        // Changes arriving while no record exists are ignored.
        if (!record()) return;
        // A rate still being typed is written first, as leaving its editor would, so the rule's clearing
        // is what stays.
        if (auto* link = editor(QStringLiteral("dbeDiscount"))->findChild<FieldLink*>()) link->commit();
        VipDiscountTypeChanged(dtsBaseData());
        updateEditorStates();
    };
    // A card-type change only re-evaluates which editors are enabled; this handler clears no
    // value.
    connect(cmbCardType(), &QComboBox::currentIndexChanged, this, [this] { updateEditorStates(); });
    connect(cmbDiscountType(), &QComboBox::currentIndexChanged, this, changed);
}

QComboBox* TfrmVIPCardsDetail::cmbCardType() const {
    return qobject_cast<QComboBox*>(editor(QStringLiteral("cmbCardType")));
}

QComboBox* TfrmVIPCardsDetail::cmbDiscountType() const {
    return qobject_cast<QComboBox*>(editor(QStringLiteral("cmbDiscountType")));
}

void TfrmVIPCardsDetail::updateEditorStates() {
    // Both editors stay closed in view mode or without a record. For example, in edit mode with
    // "普通卡" and "自定义折扣", the balance is disabled and the rate is enabled.
    const bool open = record() && mode != EditMode::emView;
    editor(QStringLiteral("dbeAmount"))->setEnabled(open && VipBalanceEditable(dtsBaseData()));
    editor(QStringLiteral("dbeDiscount"))->setEnabled(open && VipDiscountEditable(dtsBaseData()));
}

} // namespace jxc

/*
 * Keeps a return's refund-kind radio pair and the head's IsRCash field in step, both ways. The
 * constructor builds the buttons disabled. attach subscribes to head changes so that showKind
 * reloads the buttons, and a click goes through choose to write the field. kindChanged then shows
 * or hides the account editors with their labels, and clears the payment fields for the offset
 * while editing. setState enables the pair only for a new bill being edited.
 */
#include "RefundChoice.h"

#include "bills/forms/uBill.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace jxc {

RefundChoice::RefundChoice(TfrmBill& form, const QString& offsetCaption, const QList<QWidget*>& accountEditors)
    : m_form(form), m_editors(accountEditors) {
    m_box = new QWidget(form.pnlHead());
    m_box->setObjectName(QStringLiteral("rdgRCash"));
    auto* box = new QHBoxLayout(m_box);
    box->setContentsMargins(0, 0, 0, 0);
    m_cash = new QRadioButton(QStringLiteral("退现款"), m_box);
    m_offset = new QRadioButton(offsetCaption, m_box);
    box->addWidget(m_cash);
    box->addWidget(m_offset);
    m_group = new QButtonGroup(this);
    // The button ids are the IsRCash values: 1 for the cash refund, 0 for the offset.
    m_group->addButton(m_cash, 1);
    m_group->addButton(m_offset, 0);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { choose(id); });
    m_box->setEnabled(false);
}

RefundChoice::~RefundChoice() {
    // Undoes the subscription made by attach, using the id it stored.
    if (DataSet* head = m_form.dtsMaster()) head->removeObserver(m_observer);
}

void RefundChoice::attach() {
    if (DataSet* head = m_form.dtsMaster())
        m_observer = head->addObserver([this](const DataSetChange&) { showKind(); });
    showKind();
}

void RefundChoice::showKind() {
    const DataSet* head = m_form.dtsMaster();
    const Field* f =
        head && head->Active() && !head->IsEmpty() ? head->FindField(QStringLiteral("IsRCash")) : nullptr;
    // No head, an empty head or a null field gives -1, which checks neither button.
    const int kind = f && !f->IsNull() ? int(f->AsInteger()) : -1;
    // Exclusivity is lifted for a moment because an exclusive group won't uncheck its checked
    // button, which kind -1 needs.
    m_group->setExclusive(false);
    m_cash->setChecked(kind == 1);
    m_offset->setChecked(kind == 0);
    m_group->setExclusive(true);
    // kindChanged can write head fields, which notifies the observer and calls showKind again;
    // m_showing stops that loop.
    if (!m_showing) {
        m_showing = true;
        kindChanged();
        m_showing = false;
    }
}

void RefundChoice::choose(int isRCash) {
    DataSet* head = m_form.dtsMaster();
    // Outside edit state a click leaves the head untouched.
    if (!head || m_form.billState() != BillState::Edit) return;
    if (head->State() == DataSetState::Browse) head->Edit();
    head->FieldByName(QStringLiteral("IsRCash")).setValue(isRCash);
    kindChanged();
}

void RefundChoice::kindChanged() {
    const bool cash = m_cash->isChecked();
    for (QWidget* editor : std::as_const(m_editors)) {
        editor->setVisible(cash);
        if (QLabel* label = m_form.headLabel(editor)) label->setVisible(cash);
    }
    DataSet* head = m_form.dtsMaster();
    // Fields are cleared only for the offset on a bill being edited; otherwise only the visibility
    // changes.
    if (cash || !head || m_form.billState() != BillState::Edit || !m_offset->isChecked()) return;
    HeadLookups::Mute mute(*m_form.headLookups());
    if (head->State() == DataSetState::Browse) head->Edit();
    for (const char* id : {"PayTypeId", "BankId"})
        head->FieldByName(QLatin1String(id)).setValue(QVariant());
    // The ids go through FieldByName, the texts through FindField, so a head without one of these
    // text columns skips it.
    for (const char* text : {"PayTypeName", "BankName", "CheckNo"})
        if (Field* f = head->FindField(QLatin1String(text))) f->setValue(QString());
}

void RefundChoice::setState(BillState state, bool isNewBill) {
    // A stored return keeps its kind, so the pair is enabled only while a new bill is edited.
    m_box->setEnabled(state == BillState::Edit && isNewBill);
}

} // namespace jxc

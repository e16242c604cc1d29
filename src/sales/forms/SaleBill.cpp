/*
 * Adds the parts shared by the credit and cash sale forms: the issuing store lookup and a hidden
 * total editor. The total editor is enabled by double-clicking its caption label, which the event
 * filter catches, and leaving it spreads the typed total over the lines through SpreadTotal.
 * Subclasses must call addAmountEditor to place the editor; until then m_amountLabel is null and
 * the filter passes everything on.
 */
#include "SaleBill.h"

#include "bills/forms/LookupEdit.h"
#include "sales/SpreadTotal.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace jxc {

TfrmSaleBill::TfrmSaleBill(const BillKind& kind, const QString& title, const QString& listClass,
                           const QString& stockCaption, QWidget* parent)
    : TfrmSalesBill(kind, title, listClass, parent) {
    m_store = addLookupEditor(QStringLiteral("出货仓库："), 3, QStringLiteral("StoreName"), 0, 2);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("dbeAmount"));
    // The editor stays disabled until its caption is double-clicked.
    m_amount->setEnabled(false);
    connect(m_amount, &QLineEdit::editingFinished, this, &TfrmSaleBill::dbeAmountExit);
    addLookMenus(stockCaption, QStringLiteral("查看最近销售价"));
}

void TfrmSaleBill::addAmountEditor(const QString& caption, int row, int col) {
    m_amountLabel = addHeadEditor(caption, m_amount, QStringLiteral("Amount"), row, col);
    m_amountLabel->setObjectName(QStringLiteral("Label11"));
    m_amountLabel->installEventFilter(this);
}

bool TfrmSaleBill::eventFilter(QObject* watched, QEvent* event) {
    // The double-click is consumed here; every other event goes to the base filter.
    if (watched == m_amountLabel && m_amountLabel && event->type() == QEvent::MouseButtonDblClick) {
        Label11DblClick();
        return true;
    }
    return TfrmSalesBill::eventFilter(watched, event);
}

void TfrmSaleBill::Label11DblClick() {
    m_amount->setEnabled(true);
    m_amount->setFocus();
}

void TfrmSaleBill::dbeAmountExit() {
    // The editor is disabled before spreading, so a second editingFinished from losing focus finds
    // it disabled and stops.
    if (!m_amount->isEnabled()) return;
    m_amount->setEnabled(false);
    BillDocument* doc = document();
    if (!doc || !doc->isEditing()) return;
    bool ok = false;
    const double total = m_amount->text().trimmed().toDouble(&ok);
    // Unparsable text or 0 leaves the lines untouched.
    if (!ok || total == 0) return;
    SpreadTotal(*doc, total);
    // The footer is refreshed whether or not SpreadTotal repriced every line.
    SetupFooter();
}

} // namespace jxc

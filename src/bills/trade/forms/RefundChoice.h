#pragma once

#include "bills/engine/BillDocument.h"

#include <QList>
#include <QObject>

class QButtonGroup;
class QRadioButton;
class QWidget;

namespace jxc {

class TfrmBill;

// The refund kind of a return (IsRCash): "退现款" (1, refunded through an account) or the offset
// against the partner's balance (0). The account editors show only for the refund; choosing the offset
// while the bill is edited clears them. The kind of a stored return cannot change. The form owns it
// and destroys it before its bill.
class RefundChoice : public QObject {
    Q_OBJECT
public:
    // offsetCaption: "冲应付款" or "冲应收款"; accountEditors: payment method, account, cheque number.
    RefundChoice(TfrmBill& form, const QString& offsetCaption, const QList<QWidget*>& accountEditors);
    ~RefundChoice() override;

    QWidget* widget() const { return m_box; }
    QRadioButton* cash() const { return m_cash; }
    QRadioButton* offset() const { return m_offset; }

    // Follows the head from now on (call once the form has its bill).
    void attach();
    // The radio buttons show the head's kind; the editors follow.
    void showKind();
    // The editors follow the chosen kind (clearing them for the offset while editing).
    void kindChanged();
    void setState(BillState state, bool isNewBill);

private:
    void choose(int isRCash);

    TfrmBill& m_form;
    QList<QWidget*> m_editors;
    QWidget* m_box;
    QRadioButton* m_cash;
    QRadioButton* m_offset;
    QButtonGroup* m_group;
    int m_observer = 0;
    bool m_showing = false;
};

} // namespace jxc

#pragma once

#include "RefundChoice.h"

#include "bills/forms/LookupEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>

namespace jxc {

// What the purchase and sales returns share on top of their bill's base: the store, the refund kind
// with the payment method, account and cheque editors it shows or hides, and the kind following the
// head and the state (a stored return keeps its kind).
template <class Base> class TReturnBill : public Base {
public:
    struct Captions {
        QString store;
        QString payType;
        QString bank;
        QString offset; // "冲应付款" / "冲应收款"
    };

    TReturnBill(const BillKind& kind, const QString& title, const QString& listClass, const Captions& captions,
                QWidget* parent)
        : Base(kind, title, listClass, parent) {
        m_store = this->addLookupEditor(captions.store, 3, QStringLiteral("StoreName"), 0, 2);
        m_payType = this->addLookupEditor(captions.payType, 5, QStringLiteral("PayTypeName"), 2, 1);
        m_bank = this->addLookupEditor(captions.bank, 6, QStringLiteral("BankName"), 2, 2);
        m_checkNo = new QLineEdit(this);
        m_checkNo->setObjectName(QStringLiteral("dbeCheckNo"));
        this->addHeadEditor(QStringLiteral("票　　号："), m_checkNo, QStringLiteral("CheckNo"), 3, 0);
        this->addHeadEditor(QStringLiteral("备　　注："), this->m_memo, QStringLiteral("Memo"), 3, 1, 2);
        m_rCash = std::make_unique<RefundChoice>(*this, captions.offset,
                                                 QList<QWidget*>{m_payType, m_bank, m_checkNo});
        auto* kindLabel = new QLabel(QStringLiteral("退款方式："), this->pnlHead());
        kindLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        this->headLayout()->addWidget(kindLabel, 2, 0);
        this->headLayout()->addWidget(m_rCash->widget(), 2, 1);
        this->setHeadTabOrder({this->m_partner, m_store, m_rCash->cash(), m_rCash->offset(), m_payType, m_bank,
                               m_checkNo, this->m_exeMan, this->m_memo});
    }

    LookupEdit* dbeStoreName() const { return m_store; }
    LookupEdit* dbePayTypeName() const { return m_payType; }
    LookupEdit* dbeBankName() const { return m_bank; }
    QLineEdit* dbeCheckNo() const { return m_checkNo; }
    QWidget* rdgRCash() const { return m_rCash->widget(); }
    QRadioButton* rbCash() const { return m_rCash->cash(); }
    QRadioButton* rbOffset() const { return m_rCash->offset(); }

    void InitForm() override {
        Base::InitForm();
        m_rCash->attach();
    }
    void acNewExecute() override {
        Base::acNewExecute();
        m_rCash->showKind();
        this->m_partner->setFocus();
    }
    void SetBillState(BillState state) override {
        Base::SetBillState(state);
        m_rCash->setState(state, this->IsNewBill());
    }
    // The refund kind chosen: the account editors show for "退现款"; the offset hides and (while editing)
    // clears them.
    void rdgRCashChange() { m_rCash->kindChanged(); }

protected:
    void dtsMasterAfterOpen() override {
        Base::dtsMasterAfterOpen();
        m_rCash->showKind();
    }

private:
    LookupEdit* m_store;
    LookupEdit* m_payType;
    LookupEdit* m_bank;
    QLineEdit* m_checkNo;
    std::unique_ptr<RefundChoice> m_rCash;
};

} // namespace jxc

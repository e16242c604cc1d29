#pragma once

#include <QString>
#include <QStringList>

namespace jxc {

class DataSet;
struct BillKind;
struct EffectContext;

// The payment styles ("应付款" ...) and receipt styles ("应收款" ...), by their place in the combo.
enum SettlementStyle {
    SettleBills = 0,     // settles open bills, money through an account
    Advance = 1,         // money in advance
    AdvanceOnBills = 2,  // settles open bills out of the advance
    BalanceToAdvance = 3, // moves an amount of the balance into the advance
    Direct = 4           // against the balance without naming bills, money through an account
};

// Whatever differs between the payment and the receipt: names, the bills settled and the texts.
struct SettlementTerms {
    QString partnerId;    // SupplierId / ClientId
    QString partnerName;  // SupplierName / ClientName
    QString partnerTable; // B_Supplier / B_Client
    QString balanceColumn; // Payable / Receive
    QString advanceColumn; // PrePay / PreReceive
    QString sourceTable;  // the bills settled: I_Buy / O_Sale1
    QString openColumn;   // what is still open on a line's bill: NotPayAmount / NotChargeAmount
    QString styleColumn;  // PayStyle / ChargeStyle
    QStringList styles;   // in the combo's order
    int bankSign = -1;    // a payment takes money out of the account, a receipt puts it in
    QString overOpen;       // an allocation above the open amount
    QString noAmount;       // no amount (or 0) typed
    QString notEqual;       // the head amount differs from the allocations
    QString allocatedTwice; // one bill on two lines
    QString notPartners;    // a line's bill is not an open bill of the head's partner
    QString enterAmount;    // automatic allocation without an amount
    QString notEditing;     // choosing bills outside editing
    QString partnerFirst;   // choosing bills without a partner
    QString sourceCaption;  // "进货单" / "销售单"
    // The partner's balance and advance (UpdateSupplierPayable / UpdateClientReceive, and their kin).
    bool (*updateBalance)(EffectContext&, int partnerId, int sign, double amount) = nullptr;
    bool (*updateAdvance)(EffectContext&, int partnerId, int sign, double amount) = nullptr;
};

const BillKind& paymentKind();
const BillKind& receiptKind();
// The terms of a payment or receipt kind; nullptr for any other kind.
const SettlementTerms* settlementTerms(const BillKind& kind);

// The style of a text, -1 when it is none of the five.
int settlementStyle(const SettlementTerms& terms, const QString& text);
// The styles whose lines are stored (they settle bills).
bool styleSettlesBills(int style);
// The styles that move money through an account (and so need one).
bool styleMovesMoney(int style);

// The settled amount (TakeAmount) of the bill each line names (RBillNo) moves by the line's amount.
// Adding (sign +1), each bill must be the partner's and still open for the line's amount.
bool UpdateBillTaken(EffectContext& ctx, const SettlementTerms& terms, DataSet& lines, int partnerId, int sign);

} // namespace jxc

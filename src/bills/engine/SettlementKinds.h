#pragma once

#include <QString>
#include <QStringList>

namespace jxc {

class BillDocument;
class Connection;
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
    QString openWord;       // "未付金额" / "未收金额"
    QString settlingBills;  // the bills that settle a source bill: "付款单或退货单" / "收款单或退货单"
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
// Adding (sign +1), each bill must be the partner's, and a line may settle no more than is open on its
// bill (in cents) unless it settles no more than it did when stored: lowering a settlement is never
// refused. A line over what is open says that other bills settled its bill meanwhile.
bool UpdateBillTaken(EffectContext& ctx, const SettlementTerms& terms, DataSet& lines, int partnerId, int sign);

// What is still open on a purchase or credit sale (alias a), in whole cents of its figures: its amount
// less what was settled and returned, each rounded to cents as the lists show them.
QString openAmountSql();
// The partner's (":Partner") open bills as the open-bill list shows them, by BillDate then BillNo:
// BillNo, BillDate, TotalAmount, TakeAmount, ReturnAmount, the open amount (terms.openColumn) and
// IsSelected (a text column for the check mark). `extraCondition` (over alias a) narrows it, or is empty.
QString openBillsSql(const SettlementTerms& terms, const QString& extraCondition);
// A line naming the bill of this row (an open-bill list's, a preset's) with its figures and no amount,
// appended to the document; the bill's total comes from `totalColumn`.
bool appendSettledBill(BillDocument& doc, const DataSet& row, const QString& totalColumn);
// Spreads the amount over the lines naming bills, from the first, each taking at most its open amount
// (in cents); once it is used up the remaining lines get 0. Answers what could not be placed, in cents.
long long spreadAmount(BillDocument& doc, double amount);
// True when nothing is open on a purchase's or credit sale's head (its amount, less what was returned,
// at most what was settled; in cents): the picture marking it settled shows.
bool settledInFull(const DataSet& head);
// True when the stored purchase or credit sale (terms.sourceTable) still has an amount open.
bool hasOpenAmount(Connection& conn, const SettlementTerms& terms, const QString& billNo);
// True when a line's amount settles more than is open on its bill and more than the line settled when
// it was stored (`before`, 0 for a new line), compared in cents.
bool raisesAboveOpen(double amount, double open, double before);

} // namespace jxc

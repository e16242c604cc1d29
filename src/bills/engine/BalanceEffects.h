#pragma once

#include <QString>

namespace jxc {

class DataSet;
struct EffectContext;

// Balance and tally effects of bills. "sign" +1 adds, -1 takes away. Every value is bound; every
// null balance counts as 0.

bool UpdateSupplierPayable(EffectContext& ctx, int supplierId, int sign, double amount);
bool UpdateSupplierPrePay(EffectContext& ctx, int supplierId, int sign, double amount);
bool UpdateClientReceive(EffectContext& ctx, int clientId, int sign, double amount);
bool UpdateClientPreReceive(EffectContext& ctx, int clientId, int sign, double amount);
// The bank balance moves by roundMoney of the amount (cents, half away from zero, as the user sees it).
bool UpdateBankAmount(EffectContext& ctx, int bankId, int sign, double amount);
// A stored-value card's balance (B_VIPCards.Amount) moves by roundMoney of the amount. The card is
// locked for the rest of the transaction; when the transaction ends with the card below zero and lower
// than it started, it fails naming the card, its balance and the change: the money was spent at the till.
bool UpdateCardAmount(EffectContext& ctx, int cardId, int sign, double amount);

enum class OrderKind { Purchase = 1, Sale = 2 };
// Adds (sign +1) or takes away each line's Quantity to the TakeQty of the order line it picked up
// (OrderBillNo, OrderItemNo), then sets that order's IsFinish.
bool UpdateOrderTaken(EffectContext& ctx, DataSet& lines, OrderKind kind, int sign);
// IsFinish := 1 when no line of the order is still open (TakeQty below Quantity), else 0.
bool SetOrderFinished(EffectContext& ctx, const QString& orderBillNo, OrderKind kind);
// The returned quantity of each purchase line a return line names (BuyBillNo, BuyItemNo), and for a
// return offset against the payable (isRCash 0) the purchase's ReturnAmount.
bool UpdateBuyReturned(EffectContext& ctx, DataSet& lines, int sign, int isRCash);
// B_Goods.EndBuy := the head's BillDate for every line's goods.
bool StampLastBuyDate(EffectContext& ctx, DataSet& head, DataSet& lines);
bool StampLastSaleDate(EffectContext& ctx, DataSet& head, DataSet& lines);

} // namespace jxc

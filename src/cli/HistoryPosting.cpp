/*
 * Turns one planned bill into the JSON object that BillPoster posts. "bill" holds the kind's
 * numbering name, "head" the header fields by code, and "lines" the detail rows. Ids of zero or
 * less leave their field out of the head.
 */
#include "HistoryPosting.h"

#include <QJsonArray>

namespace jxc::cli {

QJsonObject historyBillJson(const HistoryBill& b, const HistoryMaster& m) {
    QJsonObject head{{QStringLiteral("BillNo"), b.billNo},
                     {QStringLiteral("BillDate"), b.date.toString(Qt::ISODate)}};
    // Only a purchase names a supplier; every other kind names a client.
    const bool partnerIsSupplier = b.kind == HistoryKind::Buy;
    head.insert(partnerIsSupplier ? QStringLiteral("Supplier") : QStringLiteral("Client"),
                partnerIsSupplier ? HistoryMaster::supplierCode(b.partnerId) : HistoryMaster::clientCode(b.partnerId));
    if (b.storeId > 0) head.insert(QStringLiteral("Store"), HistoryMaster::storeCode(b.storeId));
    if (b.exeManId > 0) head.insert(QStringLiteral("ExeMan"), HistoryMaster::salesmanCode(b.exeManId));
    if (b.payTypeId > 0) head.insert(QStringLiteral("PayType"), HistoryMaster::payTypeCode(b.payTypeId));
    // Only two accounts are told apart. A bankId equal to the receipt account's id sends its code;
    // any other bankId sends the cash account's code.
    if (b.bankId > 0)
        head.insert(QStringLiteral("Bank"), b.bankId == m.receiptBankId ? m.receiptBankCode : m.cashBankCode);
    if (b.kind == HistoryKind::SReturn) head.insert(QStringLiteral("IsRCash"), b.isRCash);
    if (b.kind == HistoryKind::Charge) {
        head.insert(QStringLiteral("ChargeStyle"), QStringLiteral("应收款"));
        head.insert(QStringLiteral("Amount"), b.amount);
    }
    QJsonArray lines;
    for (const HistoryLine& l : b.lines) {
        QJsonObject line;
        // A receipt line names the sale bill it collects. A return line names the sale bill and
        // item it takes back. Every other kind sends goods, quantity, price and any discount.
        if (b.kind == HistoryKind::Charge) {
            line.insert(QStringLiteral("RBillNo"), l.rBillNo);
            line.insert(QStringLiteral("Amount"), l.amount);
        } else if (b.kind == HistoryKind::SReturn) {
            line.insert(QStringLiteral("SaleBillNo"), l.saleBillNo);
            line.insert(QStringLiteral("SaleItemNo"), l.saleItemNo);
            line.insert(QStringLiteral("Quantity"), l.quantity);
        } else {
            line.insert(QStringLiteral("Goods"), HistoryMaster::goodsCode(l.goodsId));
            line.insert(QStringLiteral("Quantity"), l.quantity);
            line.insert(QStringLiteral("Price"), l.price);
            if (l.discount) line.insert(QStringLiteral("Discount"), *l.discount);
        }
        lines << line;
    }
    return {{QStringLiteral("bill"), TradeHistory::numberKind(b.kind)},
            {QStringLiteral("head"), head},
            {QStringLiteral("lines"), lines}};
}

} // namespace jxc::cli

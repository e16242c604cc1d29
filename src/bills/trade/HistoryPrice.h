#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace jxc {

class Connection;

// The recent prices of one goods item: kind 1 purchases (partners are suppliers), kind 2 sales
// (partners are clients).
enum HistoryPriceKind { HistoryPurchase = 1, HistorySale = 2 };

// One line as the dialog shows it: partner name, bill date ("YYYY-MM-DD") and price, all as text.
struct HistoryPriceRow {
    QString partnerName;
    QString date;
    QString price;
    bool operator==(const HistoryPriceRow&) const = default;
};

struct HistoryPrices {
    QString goodsName;
    // The latest line with this partner; empty texts when there is none.
    HistoryPriceRow own;
    // Up to three latest lines with other partners: the latest, then each next line whose partner's code
    // differs from the line before it.
    QList<HistoryPriceRow> others;
};

// "最近进货价" or "最近销售价".
QString HistoryPriceCaption(int kind);
// The grid's titles: partner, date, price.
QStringList HistoryPriceTitles(int kind);

// False on a database error (the reason in conn.lastError()).
bool LoadHistoryPrices(Connection& conn, int kind, int goodsId, int partnerId, HistoryPrices& out);

} // namespace jxc

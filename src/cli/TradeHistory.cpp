/*
 * Plans a reproducible trade history in memory, one day at a time. Each day draws its sales bills
 * first, buys in whatever each store lacks for them, then posts the purchases, the sales, and a
 * share of returns and receipts. Each post method takes a bill number from the per-kind counter,
 * works out the line and head amounts, and updates the shared figures: stock per goods and store
 * and its per-goods total, moving-average cost, receivables, payables, the two bank balances and
 * the last buy and sale dates. Bills are appended to m_bills in posting order. Credit sales are
 * also kept by index in m_openCredit and m_recentSales, so later returns and receipts can find and
 * change them. Every random draw comes from one seeded generator in a fixed order, so the same
 * options and seed give the same history.
 */
#include "TradeHistory.h"

#include "bills/engine/GoodsQueries.h"
#include "bills/engine/LineFigures.h"
#include "bills/engine/MoneyRounding.h"
#include "bills/engine/StockEffects.h"
#include "db/SqlFunctions.h"
#include "framework/BillNumbering.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace jxc::cli {

namespace {

constexpr int kMaxSaleLines = 8;     // lines of one sales bill: 1 to 8
constexpr int kMaxBuyLines = 20;     // lines of one purchase
constexpr int kReturnEvery = 40;     // about one return per 40 sales bills
constexpr int kReceiptEvery = 3;     // about one receipt per 3 credit sales
constexpr int kCollectAfterDays = 10; // receipts collect sales at least this old
constexpr int kRecentSales = 2000;    // returns name one of the last sales

qint64 stockKey(int goodsId, int storeId) {
    // Packs goods and store into one key, which planDay splits again with /1000 and %1000; this
    // only round-trips while storeId stays below 1000. For example, goods 42 in store 2 gives
    // 42002.
    return qint64(goodsId) * 1000 + storeId;
}

// The figures of a line typed as the posting does: the goods (default price), then the quantity, the
// price and the discount, each recomputing the line.
void typeFigures(HistoryLine& l) {
    // The first pass prices the line from quantity and price alone. Only a typed discount triggers
    // the second pass, which reprices from the resulting tprice.
    LineFigureInput in;
    in.quantity = l.quantity;
    in.price = l.price;
    const LineFigures priced = computeLineFigures(in, ChangedFigure::Price);
    l.tprice = priced.tprice;
    l.amount = priced.amount;
    if (l.discount) {
        in.tprice = l.tprice;
        in.discount = *l.discount;
        l.amount = computeLineFigures(in, ChangedFigure::Other).amount;
    }
}

// Adds the amounts already set on the lines and rounds once at the end, so the head can differ
// from a sum of separately rounded lines.
double linesTotal(const HistoryBill& b) {
    double total = 0;
    for (const HistoryLine& l : b.lines)
        total += l.amount;
    // As the bill save: the head is the lines' amounts (cents) added up, in cents.
    return roundMoney(total);
}

// The part of a credit sale still owed: the head amount less what receipts collected and what
// credit returns offset, with unset tallies counting as 0.
double openAmount(const HistoryBill& b) {
    return b.amount - b.takeAmount.value_or(0) - b.returnAmount.value_or(0);
}

} // namespace

quint64 TradeHistory::Rng::next() {
    // splitmix64: the same sequence on every platform for a seed.
    quint64 z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

TradeHistory::TradeHistory(const HistoryOptions& options, const QHash<QString, NumberingRow>& numbering)
    : m_options(options), m_numbering(numbering), m_rng{options.seed} {}

// These names key both m_numbering and the counters written back into the figures; a value outside
// the enum gives an empty key.
QString TradeHistory::numberKind(HistoryKind kind) {
    switch (kind) {
    case HistoryKind::Buy:
        return QStringLiteral("Buy");
    case HistoryKind::Sale1:
        return QStringLiteral("Sale1");
    case HistoryKind::Sale2:
        return QStringLiteral("Sale2");
    case HistoryKind::SReturn:
        return QStringLiteral("SReturn");
    case HistoryKind::Charge:
        return QStringLiteral("Charge");
    }
    return {};
}

void TradeHistory::makeMaster() {
    m_master.goods = m_options.goods;
    m_master.clients = m_options.clients;
    // With goods 100, 100/200 is 0, which is clamped up to 3 suppliers; the count never goes above
    // 50.
    m_master.suppliers = std::clamp(m_options.goods / 200, 3, 50);
    m_master.baseCost.resize(m_master.goods);
    m_master.salePrice.resize(m_master.goods);
    for (int g = 0; g < m_master.goods; ++g) {
        // Costs fall between 1.00 and 200.00 in whole cents, and sale prices are set at 1.3 times
        // cost at 2 decimals.
        m_master.baseCost[g] = m_rng.between(100, 20000) / 100.0;
        m_master.salePrice[g] = ReadBack(m_master.baseCost[g] * 1.3, 2);
    }
}

void TradeHistory::plan(double cashOpening, double receiptOpening,
                        const std::function<void(const QString&)>& progress) {
    makeMaster();
    // All per-goods, per-client and per-supplier figures are indexed by id - 1 and start from
    // zero. Rebuilding the master here resizes them to match.
    m_figures.cost.fill(0.0, m_master.goods);
    m_figures.lastBuy.resize(m_master.goods);
    m_figures.lastSale.resize(m_master.goods);
    m_figures.receive.fill(0.0, m_master.clients);
    m_figures.payable.fill(0.0, m_master.suppliers);
    m_figures.cashBank = cashOpening;
    m_figures.receiptBank = receiptOpening;
    m_totalStock.fill(0.0, m_master.goods);
    m_openCredit.resize(m_master.clients);
    const qint64 lines = m_options.saleLines;
    const int days = m_options.days;
    const QDate first = firstDay();
    for (int i = 0; i < days; ++i) {
        // This share telescopes, so the days add up to exactly saleLines. For 1000 lines over 30
        // days, the first days get 33, 33, 34.
        planDay(first.addDays(i), int(lines * (i + 1) / days - lines * i / days));
        if (progress && ((i + 1) % 30 == 0 || i + 1 == days))
            progress(QStringLiteral("已安排 %1/%2 天，%3 张单据").arg(i + 1).arg(days).arg(m_bills.size()));
    }
}

QString TradeHistory::takeNumber(HistoryKind kind, const QDate& day) {
    // As the bill's form takes it on that day: the counter restarts on a new day.
    const QString id = numberKind(kind);
    // operator[] adds a default row for an unseen kind. That row has an invalid date, so numbering
    // starts at 1.
    NumberingRow& row = m_numbering[id];
    if (!row.date.isValid() || row.date < day) {
        row.date = day;
        row.num = 1;
    }
    const QString number = formatBillNo(row.prefix, row.machineId, row.date, row.num);
    ++row.num;
    // Records the counter after the increment, that is, the next number the kind would take.
    m_figures.counters[id] = {row.date, row.num};
    return number;
}

void TradeHistory::moveStock(int goodsId, int storeId, double delta) {
    m_figures.stock[stockKey(goodsId, storeId)] += delta;
    m_totalStock[goodsId - 1] += delta;
}

double TradeHistory::totalStock(int goodsId) const {
    return m_totalStock.at(goodsId - 1);
}

void TradeHistory::planDay(const QDate& day, int saleLines) {
    // The day's sales first, to know what must be bought in before them.
    QVector<HistoryBill> sales;
    std::map<qint64, double> need;
    // Lines of one bill must name distinct goods (the retry below), so a bill can never ask for
    // more lines than there are goods. Without this cap the loop could not end.
    const int perBill = std::min(kMaxSaleLines, m_master.goods);
    while (saleLines > 0) {
        HistoryBill b;
        // About one bill in five is a cash sale, which carries the cash account and pay type 1.
        b.kind = m_rng.below(5) == 0 ? HistoryKind::Sale2 : HistoryKind::Sale1;
        b.date = day;
        b.partnerId = m_rng.between(1, m_master.clients);
        b.storeId = m_rng.between(1, m_master.stores);
        b.exeManId = m_rng.between(1, m_master.salesmen);
        if (b.kind == HistoryKind::Sale2) {
            b.bankId = m_master.cashBankId;
            b.payTypeId = 1;
        }
        // Capping by the lines still owed keeps the day's total exact.
        const int n = std::min(saleLines, m_rng.between(1, perBill));
        saleLines -= n;
        while (b.lines.size() < n) {
            HistoryLine l;
            l.goodsId = m_rng.between(1, m_master.goods);
            if (std::any_of(b.lines.begin(), b.lines.end(), [&](const HistoryLine& o) { return o.goodsId == l.goodsId; }))
                continue;
            l.quantity = m_rng.between(1, 10);
            l.price = ReadBack(m_master.salePrice[l.goodsId - 1] * m_rng.between(90, 110) / 100.0, 2);
            if (m_rng.below(10) == 0) l.discount = 95.0;
            // Sums what every sale will take from each goods and store pair, so one purchase
            // covers them all.
            need[stockKey(l.goodsId, b.storeId)] += l.quantity;
            b.lines << l;
        }
        sales << b;
    }
    // Purchases for what the stores lack, a bill per store and supplier.
    std::map<std::pair<int, int>, QVector<HistoryLine>> buys;
    for (const auto& [key, qty] : need) {
        const int goodsId = int(key / 1000);
        const int storeId = int(key % 1000);
        const double have = m_figures.stock.value(key);
        // Buys only the shortfall plus 20 to 60 extra. For example, with 7 needed and 3 in stock,
        // 4 plus the draw is bought.
        if (have >= qty) continue;
        HistoryLine l;
        l.goodsId = goodsId;
        l.quantity = qty - have + m_rng.between(20, 60);
        l.price = ReadBack(m_master.baseCost[goodsId - 1] * m_rng.between(95, 105) / 100.0, 2);
        // Each goods always has the same supplier: with 3 suppliers, goods 5 goes to supplier 2.
        // The map's ordering keeps bill order fixed.
        buys[{storeId, (goodsId - 1) % m_master.suppliers + 1}] << l;
    }
    for (const auto& [key, lines] : buys)
        for (qsizetype from = 0; from < lines.size(); from += kMaxBuyLines) {
            HistoryBill b;
            b.kind = HistoryKind::Buy;
            b.date = day;
            b.storeId = key.first;
            b.partnerId = key.second;
            b.lines = lines.mid(from, kMaxBuyLines);
            postPurchase(b);
        }
    // Purchases are posted before the sales, so each sale's cost and stock already include the
    // day's buys.
    int credit = 0;
    for (HistoryBill& b : sales) {
        if (b.kind == HistoryKind::Sale1) ++credit;
        postSale(b);
    }
    // Gives count/every, plus one more with chance (count % every)/every. With 95 sales, that is 2
    // returns, or 3 when the draw is below 15.
    const auto share = [&](int count, int every) {
        return count / every + (m_rng.below(every) < count % every ? 1 : 0);
    };
    for (int i = share(int(sales.size()), kReturnEvery); i > 0; --i)
        postReturn(day);
    for (int i = share(credit, kReceiptEvery); i > 0; --i)
        postReceipt(day);
}

void TradeHistory::postPurchase(HistoryBill b) {
    b.billNo = takeNumber(b.kind, b.date);
    for (HistoryLine& l : b.lines) {
        l.sprice1 = m_master.salePrice[l.goodsId - 1];
        typeFigures(l);
        // The line's margin at the goods' first sale price: for example, 12.00 against a price of
        // 9.50 over 4 units gives 10.00.
        l.pprice = (l.sprice1 - l.price) * l.quantity;
    }
    b.amount = linesTotal(b);
    // The moving-average cost over the stock before the bill, then the stock.
    for (const HistoryLine& l : b.lines) {
        // The cost must be averaged over the stock before this bill; moving the stock first would
        // count the bought quantity twice. A non-positive result keeps the old cost.
        const double c = movingAverageCost(totalStock(l.goodsId), m_figures.cost[l.goodsId - 1], l.quantity, l.price);
        if (c > 0) m_figures.cost[l.goodsId - 1] = c;
    }
    for (const HistoryLine& l : b.lines) {
        moveStock(l.goodsId, b.storeId, l.quantity);
        m_figures.lastBuy[l.goodsId - 1] = b.date;
    }
    m_figures.payable[b.partnerId - 1] += b.amount;
    m_bills << b;
}

void TradeHistory::postSale(HistoryBill b) {
    b.billNo = takeNumber(b.kind, b.date);
    for (HistoryLine& l : b.lines) {
        // The cost carried is the current moving average, after the day's purchases.
        l.cprice = m_figures.cost[l.goodsId - 1];
        typeFigures(l);
    }
    b.amount = linesTotal(b);
    for (const HistoryLine& l : b.lines) {
        moveStock(l.goodsId, b.storeId, -l.quantity);
        m_figures.lastSale[l.goodsId - 1] = b.date;
    }
    // Taken before the append, so it is this bill's own index in m_bills. Indices stay valid
    // because m_bills only grows.
    const int index = int(m_bills.size());
    if (b.kind == HistoryKind::Sale1) {
        m_figures.receive[b.partnerId - 1] += b.amount;
        m_openCredit[b.partnerId - 1] << index;
    } else {
        m_figures.cashBank += roundMoney(b.amount);
    }
    m_recentSales << index;
    // Past 4000 entries, the oldest 2000 are dropped, which keeps between 2000 and 4000 recent
    // sales.
    if (m_recentSales.size() > 2 * kRecentSales) m_recentSales.remove(0, kRecentSales);
    m_bills << b;
}

void TradeHistory::postReturn(const QDate& day) {
    if (m_recentSales.isEmpty()) return;
    // Returns pick only among the last 2000 entries.
    const int from = std::max(0, int(m_recentSales.size()) - kRecentSales);
    // A sale whose lines are all returned already is skipped. After 5 such misses, no return is
    // posted that day.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int saleIndex = m_recentSales.at(m_rng.between(from, int(m_recentSales.size()) - 1));
        HistoryBill& sale = m_bills[saleIndex];
        QVector<int> open;
        for (int i = 0; i < sale.lines.size(); ++i)
            if (sale.lines[i].returnQty.value_or(0) < sale.lines[i].quantity) open << i;
        if (open.isEmpty()) continue;
        const int item = open.at(m_rng.below(int(open.size())));
        HistoryLine& sold = sale.lines[item];
        HistoryBill r;
        r.kind = HistoryKind::SReturn;
        r.date = day;
        r.partnerId = sale.partnerId;
        r.storeId = sale.storeId;
        r.isRCash = sale.kind == HistoryKind::Sale2 ? 1 : 0;
        if (r.isRCash) {
            r.bankId = m_master.cashBankId;
            r.payTypeId = 1;
        }
        // The sale line as the return picks it up: its price, discount and cost; then the quantity typed.
        HistoryLine l;
        l.goodsId = sold.goodsId;
        // Returns at least 1 and at most what is still unreturned on the sale line.
        l.quantity = m_rng.between(1, int(sold.quantity - sold.returnQty.value_or(0)));
        l.price = sold.price;
        l.discount = sold.discount;
        l.tprice = (0.0 / 100 + 1) * sold.price;
        l.cprice = sold.cprice;
        l.saleBillNo = sale.billNo;
        l.saleItemNo = item + 1;
        LineFigureInput in;
        in.quantity = l.quantity;
        in.price = l.price;
        in.tprice = l.tprice;
        in.discount = l.discount.value_or(0);
        l.amount = computeLineFigures(in, ChangedFigure::Other).amount;
        r.lines << l;
        r.billNo = takeNumber(r.kind, r.date);
        r.amount = linesTotal(r);
        moveStock(l.goodsId, r.storeId, l.quantity);
        // A return on credit lowers the client's receivable; a cash return comes out of the cash
        // account.
        if (r.isRCash == 0)
            m_figures.receive[r.partnerId - 1] += -r.amount;
        else
            m_figures.cashBank += roundMoney(-r.amount);
        sold.returnQty = sold.returnQty.value_or(0) + l.quantity;
        // Only credit returns reduce what receipts may still collect on the sale.
        if (sale.kind == HistoryKind::Sale1 && r.isRCash == 0)
            sale.returnAmount = sale.returnAmount.value_or(0) + l.amount;
        m_bills << r;
        return;
    }
}

void TradeHistory::postReceipt(const QDate& day) {
    // Only credit sales at least 10 days old can be collected. Up to 10 random clients are tried,
    // and the day may end with no receipt.
    const QDate due = day.addDays(-kCollectAfterDays);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int client = m_rng.between(1, m_master.clients);
        QVector<int>& open = m_openCredit[client - 1];
        // Sales collected in full (to the yuan) leave the list.
        open.erase(std::remove_if(open.begin(), open.end(),
                                  [&](int i) { return std::floor(openAmount(m_bills.at(i))) < 1; }),
                   open.end());
        QVector<int> dueBills;
        for (int i : open)
            if (m_bills.at(i).date <= due && dueBills.size() < 3) dueBills << i;
        if (dueBills.isEmpty()) continue;
        // Collects 1 to all of those picked.
        dueBills.resize(m_rng.between(1, int(dueBills.size())));
        HistoryBill r;
        r.kind = HistoryKind::Charge;
        r.date = day;
        r.partnerId = client;
        r.bankId = m_master.receiptBankId;
        r.payTypeId = 3;
        for (int i : dueBills) {
            HistoryBill& sale = m_bills[i];
            HistoryLine l;
            l.rBillNo = sale.billNo;
            // Collects whole yuan only. An open 123.45 gives 123, and the 0.45 left over drops the
            // sale from the list on the next visit.
            l.amount = std::floor(openAmount(sale));
            r.amount += l.amount;
            sale.takeAmount = roundTo(sale.takeAmount.value_or(0) + l.amount, 4);
            r.lines << l;
        }
        r.billNo = takeNumber(r.kind, r.date);
        m_figures.receive[client - 1] += -r.amount;
        // Receipts go to the separate receipt account, not the cash account.
        m_figures.receiptBank += roundMoney(r.amount);
        m_bills << r;
        return;
    }
}

} // namespace jxc::cli

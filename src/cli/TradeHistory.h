#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace jxc::cli {

// What `generate` makes: a trade history of `days` days ending on `lastDay`, with about `saleLines`
// lines of credit and cash sales, the purchases that bring their goods in, a few returns and the
// clients' receipts. The same options give the same history.
struct HistoryOptions {
    quint64 seed = 1;
    int goods = 100;
    int clients = 20;
    int days = 30;
    int saleLines = 1000;
    QDate lastDay;
};

enum class HistoryKind { Buy, Sale1, Sale2, SReturn, Charge };

// One line of a planned bill, with the figures the line rules give it and the tallies it ends with.
struct HistoryLine {
    int goodsId = 0;
    double quantity = 0;
    double price = 0;
    double tprice = 0;
    std::optional<double> discount; // null unless typed
    double amount = 0;
    double cprice = 0;  // sales and returns: the cost carried on the line
    double sprice1 = 0; // purchases: the goods' first sale price, and the line's expected profit
    double pprice = 0;
    QString saleBillNo; // returns: the sale line returned
    int saleItemNo = 0;
    std::optional<double> returnQty; // sale lines: returned so far (null when never)
    // Receipts: the credit sale collected (amount in `amount`).
    QString rBillNo;
};

// One planned bill in posting order, with the figures the engine leaves on its head.
struct HistoryBill {
    HistoryKind kind = HistoryKind::Buy;
    QString billNo;
    QDate date;
    int partnerId = 0; // supplier (purchases) or client
    int storeId = 0;
    int exeManId = 0;   // 0: none
    int bankId = 0;     // 0: none
    int payTypeId = 0;  // 0: none
    int isRCash = 0;    // returns
    double amount = 0;
    std::optional<double> takeAmount;   // credit sales: collected by receipts
    std::optional<double> returnAmount; // credit sales: offset by returns
    QVector<HistoryLine> lines;
};

// The master rows a history uses: ids 1..n, codes and names by number.
struct HistoryMaster {
    int goods = 0;
    int clients = 0;
    int suppliers = 0;
    int stores = 2;
    int salesmen = 3;
    int cashBankId = 0;    // the set's first account: cash sales and refunds
    int receiptBankId = 0; // the account the generator adds for receipts
    QString cashBankCode;
    QString receiptBankCode;
    static QString goodsCode(int id) { return QStringLiteral("G%1").arg(id, 6, 10, QLatin1Char('0')); }
    static QString clientCode(int id) { return QStringLiteral("C%1").arg(id, 6, 10, QLatin1Char('0')); }
    static QString supplierCode(int id) { return QStringLiteral("S%1").arg(id, 4, 10, QLatin1Char('0')); }
    static QString storeCode(int id) { return QStringLiteral("%1").arg(id, 2, 10, QLatin1Char('0')); }
    static QString salesmanCode(int id) { return QStringLiteral("E%1").arg(id, 2, 10, QLatin1Char('0')); }
    static QString payTypeCode(int id) { return QStringLiteral("%1").arg(id, 2, 10, QLatin1Char('0')); }
    QVector<double> salePrice;    // by goods id - 1: SPrice1
    QVector<double> baseCost;     // by goods id - 1: the usual purchase price
    int clientTermDays = 30;
};

// The kept figures the history leaves, as the engine would have left them.
struct HistoryFigures {
    QVector<double> cost;                 // B_Goods.CPrice by goods id - 1
    QVector<QDate> lastBuy;               // EndBuy
    QVector<QDate> lastSale;              // EndSale
    QHash<qint64, double> stock;          // D_Stock by goodsId * 1000 + storeId
    QVector<double> receive;              // B_Client.Receive by client id - 1 (from 0)
    QVector<double> payable;              // B_Supplier.Payable by supplier id - 1 (from 0)
    double cashBank = 0;                  // the two accounts' movements added to their opening amounts
    double receiptBank = 0;
    struct Counter {
        QDate date;
        qint64 num = 1;
    };
    QHash<QString, Counter> counters; // B_BillNo by BillID, for the kinds used
};

// The numbering rows of the set (prefix, machine code, current date and counter) by BillID.
struct NumberingRow {
    QString prefix;
    QString machineId;
    QDate date;
    qint64 num = 1;
};

// Plans the whole history in memory: bills in posting order and the kept figures they leave. The
// balances start from `cashOpening` and `receiptOpening` for the two accounts and 0 elsewhere (a set
// without goods, clients or bills). `progress` gets a line of text now and then.
class TradeHistory {
public:
    TradeHistory(const HistoryOptions& options, const QHash<QString, NumberingRow>& numbering);

    void plan(double cashOpening, double receiptOpening, const std::function<void(const QString&)>& progress);

    const HistoryOptions& options() const { return m_options; }
    const HistoryMaster& master() const { return m_master; }
    HistoryMaster& master() { return m_master; }
    const QVector<HistoryBill>& bills() const { return m_bills; }
    const HistoryFigures& figures() const { return m_figures; }
    QDate firstDay() const { return m_options.lastDay.addDays(1 - m_options.days); }

    static QString numberKind(HistoryKind kind);

private:
    struct Rng {
        quint64 state;
        quint64 next();
        int below(int n) { return int(next() % quint64(n)); }
        int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    };
    struct OpenSale {
        int bill; // index into m_bills
    };

    void makeMaster();
    QString takeNumber(HistoryKind kind, const QDate& day);
    void planDay(const QDate& day, int saleLines);
    void postPurchase(HistoryBill bill);
    void postSale(HistoryBill bill);
    void postReturn(const QDate& day);
    void postReceipt(const QDate& day);
    void moveStock(int goodsId, int storeId, double delta);
    double totalStock(int goodsId) const;

    HistoryOptions m_options;
    QHash<QString, NumberingRow> m_numbering;
    Rng m_rng;
    HistoryMaster m_master;
    HistoryFigures m_figures;
    QVector<HistoryBill> m_bills;
    QVector<int> m_recentSales;          // bills that returns may name (the last weeks' sales)
    QVector<QVector<int>> m_openCredit;  // by client id - 1: credit sales not yet collected
    QVector<double> m_totalStock;        // by goods id - 1, over the stores
};

} // namespace jxc::cli

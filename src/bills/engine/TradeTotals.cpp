/*
 * Keeps monthly totals of trade bill lines in three tables by building SQL upserts. tablesOf maps
 * a bill type to its head and line tables, to whether its quantities enter or leave stock, and to
 * its sale sign. upsert turns these into one INSERT … SELECT … GROUP BY … ON CONFLICT statement
 * per total table, adding the grouped lines, times a sign, onto existing rows. KeepTradeTotals
 * runs the statements for one bill through :BillNo and, on removal, drops totals whose line count
 * fell to 0. RebuildTradeTotals empties the tables and adds every stored bill again.
 */
#include "TradeTotals.h"

#include "EffectContext.h"

#include "db/Connection.h"
#include "db/DataSet.h"

namespace jxc {

namespace {

// How one bill type feeds the totals: stockIn picks InQty or OutQty for its quantities, and a
// saleSign of 1 or -1 also sends its lines to the sale totals, negated for a return.
struct TradeTables {
    const char* head;
    const char* lines;
    bool stockIn;
    int saleSign; // 0: not a sale
};

TradeTables tablesOf(TradeBill bill) {
    switch (bill) {
    case TradeBill::Buy:
        return {"I_Buy", "I_BuyDetail", true, 0};
    case TradeBill::BReturn:
        return {"I_BReturn", "I_BReturnDetail", false, 0};
    case TradeBill::Sale1:
        return {"O_Sale1", "O_Sale1Detail", false, 1};
    case TradeBill::Sale2:
        return {"O_Sale2", "O_Sale2Detail", false, 1};
    case TradeBill::SReturn:
        return {"O_SReturn", "O_SReturnDetail", true, -1};
    }
    return {};
}

// The first day of the bill's month in the common dialect (dates are "YYYY-MM-DD" texts on SQLite
// and ISO-formatted on PostgreSQL).
const QString kMonth =
    QStringLiteral("AddDays(h.BillDate, 1 - CAST(substr(CAST(h.BillDate AS VARCHAR(10)), 9, 2) AS INTEGER))");

// Adds the grouped lines of the bills `where` selects, times `sign`, into `table`.
QString upsert(const QString& table, const QString& keys, const QString& keyExprs, const QStringList& figures,
               const QStringList& figureExprs, const TradeTables& t, const QString& where, int sign) {
    // For figures {InQty, OutQty} and sign -1 the sums become -1 * sum(COALESCE(d.Quantity, 0))
    // and -1 * sum(0), and each update adds the proposed (excluded) value to the stored one, so
    // one statement both inserts new totals and adds to existing ones.
    QStringList sums;
    QStringList updates;
    for (int i = 0; i < figures.size(); ++i) {
        sums << QStringLiteral("%1 * sum(%2)").arg(sign).arg(figureExprs.at(i));
        updates << QStringLiteral("%1 = %2.%1 + excluded.%1").arg(figures.at(i), table);
    }
    // Lines counts the lines behind a total; subtracting it on removal lets KeepTradeTotals find
    // the totals nothing feeds any more by Lines = 0.
    sums << QStringLiteral("%1 * count(*)").arg(sign);
    updates << QStringLiteral("Lines = %1.Lines + excluded.Lines").arg(table);
    // Heads first, each with its lines by their key: SQLite would otherwise walk the lines by goods and
    // look every head up at random.
    return QStringLiteral("INSERT INTO %1 (%2, Month, %3, Lines) SELECT %4, %5, %6 FROM %8 h CROSS JOIN %7 d "
                          "WHERE h.BillNo = d.BillNo AND %9 GROUP BY %4, %5 ON CONFLICT (%2, Month) DO UPDATE SET %10")
        .arg(table, keys, figures.join(QStringLiteral(", ")), keyExprs, kMonth, sums.join(QStringLiteral(", ")),
             QString::fromLatin1(t.lines), QString::fromLatin1(t.head), where, updates.join(QStringLiteral(", ")));
}

QString quantity() { return QStringLiteral("COALESCE(d.Quantity, 0)"); }

QString stockUpsert(const TradeTables& t, const QString& where, int sign) {
    return upsert(QStringLiteral("R_StockMonth"), QStringLiteral("GoodsId, StoreId"),
                  QStringLiteral("d.GoodsId, COALESCE(h.StoreId, 0)"), {QStringLiteral("InQty"), QStringLiteral("OutQty")},
                  {t.stockIn ? quantity() : QStringLiteral("0"), t.stockIn ? QStringLiteral("0") : quantity()}, t,
                  where, sign);
}

// The figures of a sale line as vRptSaleLine gives them (a return's negated).
QStringList saleFigureExprs(int saleSign) {
    // Amount is taken as tax-inclusive: Amount 113 at TaxRate 13 gives 100 before tax, 13 tax and
    // 113 with tax, and a return's saleSign -1 makes them -100, -13 and -113. The order must match
    // kSaleFigures.
    const QString s = QString::number(saleSign);
    const QString amount = QStringLiteral("COALESCE(d.Amount, 0)");
    const QString beforeTax = QStringLiteral("COALESCE(d.Amount, 0) / (1 + COALESCE(d.TaxRate, 0) / 100.0)");
    return {s + QStringLiteral(" * ") + quantity(), s + QStringLiteral(" * ") + beforeTax,
            QStringLiteral("%1 * (%2 - %3)").arg(s, amount, beforeTax), s + QStringLiteral(" * ") + amount,
            s + QStringLiteral(" * COALESCE(d.CPrice, 0) * COALESCE(d.Quantity, 0)")};
}

const QStringList kSaleFigures{QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("TaxAmount"),
                               QStringLiteral("Amount_T"), QStringLiteral("CostAmount")};

QString saleGoodsUpsert(const TradeTables& t, const QString& where, int sign) {
    return upsert(QStringLiteral("R_SaleGoodsMonth"), QStringLiteral("GoodsId"), QStringLiteral("d.GoodsId"),
                  kSaleFigures, saleFigureExprs(t.saleSign), t, where, sign);
}

// A sale without a client is kept under ClientId -1: 0 is the POS close-off's walk-in client.
QString saleClientUpsert(const TradeTables& t, const QString& where, int sign) {
    return upsert(QStringLiteral("R_SaleClientMonth"), QStringLiteral("ClientId"),
                  QStringLiteral("COALESCE(h.ClientId, -1)"), kSaleFigures, saleFigureExprs(t.saleSign), t, where,
                  sign);
}

} // namespace

const QStringList& tradeTotalTables() {
    static const QStringList tables{QStringLiteral("R_StockMonth"), QStringLiteral("R_SaleGoodsMonth"),
                                    QStringLiteral("R_SaleClientMonth")};
    return tables;
}

// The stock statement comes first; the two sale statements follow only for sales and sales
// returns.
QStringList tradeTotalUpserts(TradeBill bill, int sign) {
    const TradeTables t = tablesOf(bill);
    const QString where = QStringLiteral("h.BillNo = :BillNo");
    QStringList statements{stockUpsert(t, where, sign)};
    if (t.saleSign != 0) statements << saleGoodsUpsert(t, where, sign) << saleClientUpsert(t, where, sign);
    return statements;
}

bool KeepTradeTotals(EffectContext& ctx, TradeBill bill, DataSet& head, int sign) {
    Connection& conn = ctx.conn;
    const TradeTables t = tablesOf(bill);
    const Params key{{QStringLiteral("BillNo"), head.FieldByName(QStringLiteral("BillNo")).Value()}};
    for (const QString& statement : tradeTotalUpserts(bill, sign))
        if (!conn.exec(statement, key)) return false;
    // Adding cannot bring a line count to 0, so only a removal looks for empty totals.
    if (sign > 0) return true;
    const QString goods = QStringLiteral("(SELECT GoodsId FROM %1 WHERE BillNo = :BillNo)").arg(QString::fromLatin1(t.lines));
    if (!conn.exec(QStringLiteral("DELETE FROM R_StockMonth WHERE Lines = 0 AND GoodsId IN ") + goods, key))
        return false;
    if (t.saleSign == 0) return true;
    return conn.exec(QStringLiteral("DELETE FROM R_SaleGoodsMonth WHERE Lines = 0 AND GoodsId IN ") + goods, key) &&
           conn.exec(QStringLiteral("DELETE FROM R_SaleClientMonth WHERE Lines = 0 AND ClientId IN (SELECT "
                                    "COALESCE(ClientId, -1) FROM %1 WHERE BillNo = :BillNo)")
                         .arg(QString::fromLatin1(t.head)),
                     key);
}

// The tables are emptied first so the additions start from nothing; each bill type then adds all
// its stored bills (the condition 1 = 1) with sign 1, stopping at the first failing statement.
bool RebuildTradeTotals(Connection& conn) {
    for (const QString& table : tradeTotalTables())
        if (!conn.exec(QStringLiteral("DELETE FROM ") + table)) return false;
    const QString all = QStringLiteral("1 = 1");
    for (TradeBill bill : {TradeBill::Buy, TradeBill::BReturn, TradeBill::Sale1, TradeBill::Sale2, TradeBill::SReturn}) {
        const TradeTables t = tablesOf(bill);
        if (!conn.exec(stockUpsert(t, all, 1))) return false;
        if (t.saleSign != 0 && (!conn.exec(saleGoodsUpsert(t, all, 1)) || !conn.exec(saleClientUpsert(t, all, 1))))
            return false;
    }
    return true;
}

} // namespace jxc

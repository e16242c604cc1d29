/*
 * Fills an empty set with a planned trade history through plain SQL rather than the bill engine.
 * prepareHistory refuses a set that already holds goods, partners, stores, salesmen or bills, and
 * reads the numbering rows and the cash account. writeHistoryMaster inserts stores, salesmen,
 * suppliers, clients, goods and a new receipt account. writeHistoryBills inserts every bill head
 * and line, then stock rows, the cash balance and the numbering counters. All inserts go through
 * RowBatch, which joins rows into multi-row INSERT statements and sends a head table's pending
 * rows before those of its lines.
 */
#include "HistoryWriter.h"

#include "db/Connection.h"
#include "db/SqlFunctions.h"

#include <QSqlQuery>
#include <QVariantList>

#include <algorithm>
#include <map>

namespace jxc::cli {

namespace {

// One numbering row per generated bill kind must exist; prepareHistory refuses a set that lacks
// any of them.
const QStringList kKinds = {QStringLiteral("Buy"), QStringLiteral("Sale1"), QStringLiteral("Sale2"),
                            QStringLiteral("SReturn"), QStringLiteral("Charge")};

// Rows of one table gathered into multi-row inserts; values become the backend's literals.
class RowBatch {
public:
    // Lines name their head: a batch of lines sends its heads' batch first.
    RowBatch(Connection& conn, const QString& table, const QStringList& columns, RowBatch* heads = nullptr,
             int rowsPerStatement = 400)
        : m_conn(conn),
          m_head(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QLatin1Char(',')))),
          m_heads(heads),
          m_max(rowsPerStatement) {}

    // Appends one row as a parenthesised tuple of backend literals, separated from earlier rows by
    // a comma. With 400 rows per statement, the 400th add sends the statement and starts a new
    // one. The call returns false only when that flush fails.
    bool add(const QVariantList& values) {
        if (!m_text.isEmpty()) m_text += QLatin1Char(',');
        m_text += QLatin1Char('(');
        for (int i = 0; i < values.size(); ++i) {
            if (i > 0) m_text += QLatin1Char(',');
            m_text += m_conn.quoteLiteral(values.at(i));
        }
        m_text += QLatin1Char(')');
        ++m_count;
        ++m_total;
        return m_count < m_max || flush();
    }
    // An empty batch sends nothing and succeeds. Head rows are sent first so every line's head is
    // already in its table. Pending text is cleared even when the statement fails, so those rows
    // are dropped and the caller must stop.
    bool flush() {
        if (m_count == 0) return true;
        if (m_heads && !m_heads->flush()) return false;
        const bool ok = m_conn.query(m_head + m_text).has_value();
        m_text.clear();
        m_count = 0;
        return ok;
    }
    qint64 total() const { return m_total; }

private:
    Connection& m_conn;
    QString m_head;
    // Not owned. The head batch must outlive this one.
    RowBatch* m_heads;
    QString m_text;
    int m_max;
    // Rows waiting in m_text; reset on each flush.
    int m_count = 0;
    // Rows added over the batch's life, whether sent or still pending.
    qint64 m_total = 0;
};

// An absent value becomes a null QVariant, which quoteLiteral turns into NULL in the column.
QVariant orNull(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant();
}

// Ids of zero or less mean no such party and are stored as NULL, the same rule historyBillJson
// uses to leave fields out.
QVariant idOrNull(int id) {
    return id > 0 ? QVariant(id) : QVariant();
}

QVariant dateOrNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

// The Sale1 and Sale2 detail tables share these columns.
const QStringList kSaleLineColumns = {"BillNo", "ItemNo", "GoodsId", "Quantity", "Price",   "TPrice",
                                      "TaxRate", "Discount", "Amount", "CPrice", "ReturnQty"};

} // namespace

bool prepareHistory(Connection& conn, QHash<QString, NumberingRow>& numbering, HistoryMaster& master,
                    double& cashOpening, double& receiptOpening, QString* why) {
    for (const char* table : {"B_Goods", "B_Client", "B_Supplier", "B_Store", "B_Employ", "I_Buy", "O_Sale1",
                              "O_Sale2", "O_SReturn", "O_Charge"}) {
        // An invalid result means the query itself failed. `why` is then left empty for the caller
        // to fill from the connection.
        const QVariant n = conn.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
        if (!n.isValid()) return false;
        if (n.toLongLong() > 0) {
            *why = QStringLiteral("帐套中已有货品、往来单位、仓库、业务员或单据（%1），只能在没有这些资料和单据的帐套中生成。")
                       .arg(QLatin1String(table));
            return false;
        }
    }
    numbering.clear();
    if (!conn.readQuery(QStringLiteral("SELECT BillID, Prefix, MachineID, BillDate, Num FROM B_BillNo"), {},
                        [&](QSqlQuery& q) {
                            while (q.next()) {
                                NumberingRow r;
                                r.prefix = q.value(1).toString();
                                r.machineId = q.value(2).toString();
                                r.date = toDate(q.value(3));
                                // A null Num counter is read as 1.
                                r.num = q.value(4).isNull() ? 1 : q.value(4).toLongLong();
                                numbering.insert(q.value(0).toString(), r);
                            }
                            return true;
                        }))
        return false;
    for (const QString& kind : kKinds)
        if (!numbering.contains(kind)) {
            *why = QStringLiteral("帐套的单号设置中没有“%1”。").arg(kind);
            return false;
        }
    // The lowest BankID is taken as the cash account; a set without accounts is refused. Its
    // opening is its Amount, with null read as 0.
    const QVariant cash = conn.scalar(QStringLiteral("SELECT min(BankID) FROM B_Bank"));
    if (!cash.isValid()) return false;
    if (cash.isNull()) {
        *why = QStringLiteral("帐套中没有帐户。");
        return false;
    }
    master.cashBankId = cash.toInt();
    cashOpening = conn.scalar(QStringLiteral("SELECT COALESCE(Amount,0) FROM B_Bank WHERE BankID=:id"),
                              {{QStringLiteral("id"), master.cashBankId}})
                      .toDouble();
    master.cashBankCode = conn.scalar(QStringLiteral("SELECT Code FROM B_Bank WHERE BankID=:id"),
                                      {{QStringLiteral("id"), master.cashBankId}})
                              .toString();
    // The receipt account gets the id after the highest, so it is new. Its code is "B" plus the id
    // padded to two digits: a highest id of 3 gives 4 and "B04". An "X" is then added until no
    // account has that code, for example "B04X".
    master.receiptBankId = conn.scalar(QStringLiteral("SELECT max(BankID) FROM B_Bank")).toInt() + 1;
    // A code no account of the set has.
    master.receiptBankCode = QStringLiteral("B%1").arg(master.receiptBankId, 2, 10, QLatin1Char('0'));
    while (conn.scalar(QStringLiteral("SELECT count(*) FROM B_Bank WHERE Code=:c"),
                       {{QStringLiteral("c"), master.receiptBankCode}})
               .toInt() > 0)
        master.receiptBankCode += QLatin1Char('X');
    // Zero because writeHistoryMaster creates this account. The scalar calls above do not stop on
    // failure, so the last error is checked here instead.
    receiptOpening = 0;
    return !conn.lastError().isError();
}

// Ids run from 1 to each count. Final figures are read from the figure arrays at id − 1, so
// supplier 3's payable is f.payable.at(2). Without final figures those columns are 0 or NULL.
bool writeHistoryMaster(Connection& conn, const TradeHistory& history, bool finalFigures) {
    const HistoryMaster& m = history.master();
    const HistoryFigures& f = history.figures();
    RowBatch stores(conn, QStringLiteral("B_Store"), {"StoreId", "Code", "Name", "IsUsed"});
    const QStringList storeNames = {QStringLiteral("主仓库"), QStringLiteral("分仓库")};
    for (int s = 1; s <= m.stores; ++s)
        if (!stores.add({s, HistoryMaster::storeCode(s), storeNames.value(s - 1, QStringLiteral("仓库%1").arg(s)), 1}))
            return false;
    RowBatch salesmen(conn, QStringLiteral("B_Employ"), {"EmployID", "Code", "Name", "IsExeMan", "IsUsed"});
    for (int e = 1; e <= m.salesmen; ++e)
        if (!salesmen.add({e, HistoryMaster::salesmanCode(e), QStringLiteral("业务员%1").arg(e), 1, 1})) return false;
    RowBatch suppliers(conn, QStringLiteral("B_Supplier"),
                       {"SupplierId", "Code", "Name", "IsUsed", "FirstPay", "Payable", "PrePay"});
    for (int s = 1; s <= m.suppliers; ++s)
        if (!suppliers.add({s, HistoryMaster::supplierCode(s), QStringLiteral("供应商%1").arg(s, 4, 10, QLatin1Char('0')),
                            1, 0.0, finalFigures ? f.payable.at(s - 1) : 0.0, 0.0}))
            return false;
    RowBatch clients(conn, QStringLiteral("B_Client"),
                     {"ClientId", "Code", "Name", "PriceLevel", "Credit", "ClientTermDays", "IsUsed", "FirstReceive",
                      "Receive", "PreReceive"});
    for (int c = 1; c <= m.clients; ++c)
        if (!clients.add({c, HistoryMaster::clientCode(c), QStringLiteral("客户%1").arg(c, 6, 10, QLatin1Char('0')), 1,
                          0.0, m.clientTermDays, 1, 0.0, finalFigures ? f.receive.at(c - 1) : 0.0, 0.0}))
            return false;
    RowBatch goods(conn, QStringLiteral("B_Goods"),
                   {"GoodsId", "Code", "Name", "Unit1", "CPrice", "SPrice1", "IsUsed", "IsStock", "IsCombine", "EndBuy",
                    "EndSale"});
    for (int g = 1; g <= m.goods; ++g)
        if (!goods.add({g, HistoryMaster::goodsCode(g), QStringLiteral("货品%1").arg(g, 6, 10, QLatin1Char('0')),
                        QStringLiteral("个"), finalFigures ? f.cost.at(g - 1) : 0.0, m.salePrice.at(g - 1), 1, 1, 0,
                        finalFigures ? dateOrNull(f.lastBuy.at(g - 1)) : QVariant(),
                        finalFigures ? dateOrNull(f.lastSale.at(g - 1)) : QVariant()}))
            return false;
    RowBatch bank(conn, QStringLiteral("B_Bank"), {"BankID", "Code", "Name", "BankCode", "FirstAmount", "Amount", "IsUsed"});
    // Only the receipt account is inserted, because the cash account is already in the set. Its
    // Amount is the final receipt figure, or 0 when writing opening figures.
    if (!bank.add({m.receiptBankId, m.receiptBankCode,
                   QStringLiteral("基本户"), QString(), 0.0, finalFigures ? f.receiptBank : 0.0, 1}))
        return false;
    // Sends each batch's remaining rows. These tables have no head links, so each flush stands
    // alone.
    return stores.flush() && salesmen.flush() && suppliers.flush() && clients.flush() && goods.flush() &&
           bank.flush();
}

bool writeHistoryBills(Connection& conn, const TradeHistory& history, const QString& operatorName,
                       const HistoryProgress& progress) {
    // Each kind has a head batch and a line batch, and the line batch points at its head batch so
    // heads are always sent first.
    RowBatch buy(conn, QStringLiteral("I_Buy"),
                 {"BillNo", "BillDate", "SupplierId", "StoreId", "ExeManId", "Amount", "Operator", "TakeAmount",
                  "ReturnAmount"});
    RowBatch buyLines(conn, QStringLiteral("I_BuyDetail"),
                      {"BillNo", "ItemNo", "GoodsId", "Quantity", "Price", "TPrice", "TaxRate", "Discount", "Amount",
                       "SPrice1", "PPrice", "ReturnQty"}, &buy);
    RowBatch sale1(conn, QStringLiteral("O_Sale1"),
                   {"BillNo", "BillDate", "ClientId", "StoreId", "ExeManId", "TermDays", "Amount", "Operator",
                    "TakeAmount", "ReturnAmount"});
    RowBatch sale1Lines(conn, QStringLiteral("O_Sale1Detail"), kSaleLineColumns, &sale1);
    RowBatch sale2(conn, QStringLiteral("O_Sale2"),
                   {"BillNo", "BillDate", "ClientId", "StoreId", "PayTypeId", "BankId", "ExeManId", "Amount",
                    "Operator"});
    RowBatch sale2Lines(conn, QStringLiteral("O_Sale2Detail"), kSaleLineColumns, &sale2);
    RowBatch ret(conn, QStringLiteral("O_SReturn"),
                 {"BillNo", "BillDate", "ClientId", "StoreId", "IsRCash", "PayTypeId", "BankId", "ExeManId", "Amount",
                  "Operator"});
    RowBatch retLines(conn, QStringLiteral("O_SReturnDetail"),
                      {"BillNo", "ItemNo", "GoodsId", "Quantity", "Price", "TPrice", "TaxRate", "Discount", "Amount",
                       "CPrice", "SaleBillNo", "SaleItemNo"}, &ret);
    RowBatch charge(conn, QStringLiteral("O_Charge"),
                    {"BillNo", "BillDate", "ClientId", "ChargeStyle", "PayTypeId", "BankId", "Amount", "Operator"});
    RowBatch chargeLines(conn, QStringLiteral("O_ChargeDetail"), {"BillNo", "ItemNo", "RBillNo", "Amount"}, &charge);

    const HistoryMaster& m = history.master();
    const QVector<HistoryBill>& bills = history.bills();
    qint64 done = 0;
    for (const HistoryBill& b : bills) {
        bool ok = true;
        // Item numbers restart at 1 for every bill.
        int item = 0;
        switch (b.kind) {
        case HistoryKind::Buy:
            ok = buy.add({b.billNo, b.date, b.partnerId, b.storeId, idOrNull(b.exeManId), b.amount, operatorName,
                          QVariant(), QVariant()});
            for (const HistoryLine& l : b.lines)
                ok = ok && buyLines.add({b.billNo, ++item, l.goodsId, l.quantity, l.price, l.tprice, QVariant(),
                                         orNull(l.discount), l.amount, l.sprice1, l.pprice, orNull(l.returnQty)});
            break;
        case HistoryKind::Sale1:
        case HistoryKind::Sale2: {
            // Credit sales (Sale1) carry term days and the tallies. Cash sales (Sale2) carry the
            // pay type and account instead.
            const bool credit = b.kind == HistoryKind::Sale1;
            ok = credit ? sale1.add({b.billNo, b.date, b.partnerId, b.storeId, idOrNull(b.exeManId), m.clientTermDays,
                                     b.amount, operatorName, orNull(b.takeAmount), orNull(b.returnAmount)})
                        : sale2.add({b.billNo, b.date, b.partnerId, b.storeId, idOrNull(b.payTypeId),
                                     idOrNull(b.bankId), idOrNull(b.exeManId), b.amount, operatorName});
            RowBatch& lines = credit ? sale1Lines : sale2Lines;
            for (const HistoryLine& l : b.lines)
                ok = ok && lines.add({b.billNo, ++item, l.goodsId, l.quantity, l.price, l.tprice, QVariant(),
                                      orNull(l.discount), l.amount, l.cprice, orNull(l.returnQty)});
            break;
        }
        case HistoryKind::SReturn:
            ok = ret.add({b.billNo, b.date, b.partnerId, b.storeId, b.isRCash, idOrNull(b.payTypeId),
                          idOrNull(b.bankId), idOrNull(b.exeManId), b.amount, operatorName});
            for (const HistoryLine& l : b.lines)
                ok = ok && retLines.add({b.billNo, ++item, l.goodsId, l.quantity, l.price, l.tprice, QVariant(),
                                         orNull(l.discount), l.amount, l.cprice, l.saleBillNo, l.saleItemNo});
            break;
        case HistoryKind::Charge:
            ok = charge.add({b.billNo, b.date, b.partnerId, QStringLiteral("应收款"), idOrNull(b.payTypeId),
                             idOrNull(b.bankId), b.amount, operatorName});
            for (const HistoryLine& l : b.lines)
                ok = ok && chargeLines.add({b.billNo, ++item, l.rBillNo, l.amount});
            break;
        }
        if (!ok) return false;
        // Reports after every 50000 bills and at the last one; skipped when no callback is given.
        if (progress && (++done % 50000 == 0 || done == bills.size()))
            progress(QStringLiteral("已写入 %1/%2 张单据").arg(done).arg(bills.size()));
    }
    // Sends all rows still pending. Within each kind the head batch comes before its lines.
    for (RowBatch* batch : {&buy, &buyLines, &sale1, &sale1Lines, &sale2, &sale2Lines, &ret, &retLines, &charge,
                            &chargeLines})
        if (!batch->flush()) return false;

    const HistoryFigures& f = history.figures();
    // Copying into std::map sends stock rows in key order. A key packs goods and store as goods ×
    // 1000 + store, so 12003 is goods 12 in store 3.
    std::map<qint64, double> stock;
    for (auto it = f.stock.begin(); it != f.stock.end(); ++it)
        stock.emplace(it.key(), it.value());
    RowBatch stockRows(conn, QStringLiteral("D_Stock"), {"GoodsId", "StoreId", "Quantity"});
    for (const auto& [key, qty] : stock)
        if (!stockRows.add({int(key / 1000), int(key % 1000), qty})) return false;
    if (!stockRows.flush()) return false;
    // Sets the cash account to the history's closing cash. The receipt account got its closing
    // figure in writeHistoryMaster.
    if (!conn.exec(QStringLiteral("UPDATE B_Bank SET Amount=:a WHERE BankID=:id"),
                   {{QStringLiteral("a"), f.cashBank}, {QStringLiteral("id"), m.cashBankId}}))
        return false;
    // Sets each numbering row's date and counter to the values the history ends with.
    for (auto it = f.counters.begin(); it != f.counters.end(); ++it)
        if (!conn.exec(QStringLiteral("UPDATE B_BillNo SET BillDate=:d, Num=:n WHERE BillID=:id"),
                       {{QStringLiteral("d"), it->date}, {QStringLiteral("n"), it->num}, {QStringLiteral("id"), it.key()}}))
            return false;
    return true;
}

} // namespace jxc::cli

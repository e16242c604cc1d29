/*
 * Builds and stores carried-forward rows for deleted bills. tillBillContributions runs fixed
 * statements for a till head table and turns each result row into a FigureChange keyed by the
 * statement's key columns. storeCarriedForward writes one D_CarriedForward row for each non-zero
 * change whose figure row still exists. It splits the value into Quantity or Amount by the column
 * name and spreads the key over KeyId, StoreId, RefBillNo and RefItemNo.
 */
#include "CarriedForward.h"

#include "bills/engine/EffectLimits.h"
#include "db/Connection.h"
#include "db/WorkingState.h"

#include <QSqlQuery>

namespace jxc {

namespace {

// A till's figure: the statement gives the key columns' values, then what the bill contributed.
struct TillFigure {
    // The head table whose bills this statement applies to, matched without regard to case.
    const char* headTable;
    const char* table;
    const char* column;
    QStringList keyColumns;
    const char* sql; // over :BillNo
};

const QList<TillFigure>& tillFigures() {
    // PosBill has two figures and PosVIPSaving one. Their signs are the contribution's own: sold
    // quantities and card payments are negated, while a top-up stays positive. Stock counts only
    // goods with IsStock=1 and a head with a store. COALESCE turns a missing value into 0, which
    // storeCarriedForward then skips.
    static const QList<TillFigure> figures{
        {"PosBill", "D_Stock", "Quantity", {QStringLiteral("GoodsId"), QStringLiteral("StoreId")},
         "select d.GoodsId,h.StoreId,-COALESCE(d.Quantity,0) from PosDetail d join PosBill h on h.BillNo=d.BillNo "
         "join B_Goods g on g.GoodsId=d.GoodsId where d.BillNo=:BillNo and g.IsStock=1 and h.StoreId is not null"},
        {"PosBill", "B_VIPCards", "Amount", {QStringLiteral("CardId")},
         "select CardId,-COALESCE(CardAmount3,0) from PosBill where BillNo=:BillNo and CardId is not null"},
        {"PosVIPSaving", "B_VIPCards", "Amount", {QStringLiteral("CardId")},
         "select CardId,COALESCE(Amount,0) from PosVIPSaving where BillNo=:BillNo"},
    };
    return figures;
}

bool isQuantity(const QString& column) {
    // For example, Quantity and BuyQty count as quantities, and any other column counts as money.
    return column.compare(QLatin1String("Quantity"), Qt::CaseInsensitive) == 0 ||
           column.endsWith(QLatin1String("Qty"), Qt::CaseInsensitive);
}

// Stock is carried forward even where its row is gone; any other figure only while its row remains.
bool figureRowRemains(Connection& conn, const FigureChange& c, bool& remains) {
    if (c.table.compare(QLatin1String("D_Stock"), Qt::CaseInsensitive) == 0) {
        remains = true;
        return true;
    }
    const QVariant n =
        conn.scalar(QStringLiteral("select count(*) from %1 where %2").arg(c.table, keyColumnsSql(c.key)), c.key);
    // A failed count is reported as failure, not as a missing row, so the caller stops instead of
    // silently dropping the figure.
    if (conn.lastError().isError()) return false;
    remains = n.toInt() > 0;
    return true;
}

} // namespace

bool tillBillContributions(Connection& conn, const QString& headTable, const QString& billNo,
                           QList<FigureChange>& contributed) {
    for (const TillFigure& f : tillFigures()) {
        // Statements for other head tables are skipped. A head table with none contributes nothing
        // and still succeeds.
        if (headTable.compare(QLatin1String(f.headTable), Qt::CaseInsensitive) != 0) continue;
        const bool ok = conn.readQuery(QString::fromLatin1(f.sql), {{QStringLiteral("BillNo"), billNo}},
                                       [&](QSqlQuery& q) {
                                           while (q.next()) {
                                               FigureChange c{QString::fromLatin1(f.table),
                                                              QString::fromLatin1(f.column), {}, 0};
                                               // Key columns come first in each result row, in
                                               // keyColumns order, and the value follows. In the
                                               // stock statement, column 0 is GoodsId, 1 is StoreId
                                               // and 2 is the quantity.
                                               for (int i = 0; i < f.keyColumns.size(); ++i)
                                                   c.key.insert(f.keyColumns.at(i), q.value(i).toInt());
                                               c.value = q.value(int(f.keyColumns.size())).toDouble();
                                               contributed << c;
                                           }
                                           return true;
                                       });
        // A failed statement ends the read at once. Changes already appended stay in contributed.
        if (!ok) return false;
    }
    return true;
}

bool storeCarriedForward(Connection& conn, const QString& kindName, const QString& billNo, const QVariant& billDate,
                         const QList<FigureChange>& contributed) {
    for (const FigureChange& c : contributed) {
        // A zero change has nothing to carry forward.
        if (c.value == 0) continue;
        bool remains = false;
        if (!figureRowRemains(conn, c, remains)) return false;
        if (!remains) continue;
        // Typed nulls: PostgreSQL takes an untyped one for text.
        const QVariant noNumber{QMetaType(QMetaType::Int)};
        QVariant keyId = noNumber;
        QVariant storeId = noNumber;
        QVariant refBillNo{QMetaType(QMetaType::QString)};
        QVariant refItemNo = noNumber;
        // BillNo, ItemNo and StoreId each have a column of their own. Any other key name goes to
        // KeyId, so with more than one such name the last one iterated wins.
        for (auto it = c.key.cbegin(); it != c.key.cend(); ++it) {
            if (it.key() == QLatin1String("BillNo"))
                refBillNo = it.value().toString();
            else if (it.key() == QLatin1String("ItemNo"))
                refItemNo = it.value().toInt();
            else if (it.key() == QLatin1String("StoreId"))
                storeId = it.value().toInt();
            else
                keyId = it.value().toInt();
        }
        // The value goes to one column and the other gets 0. For example, a D_Stock Quantity of -3
        // stores Quantity -3 and Amount 0.
        const bool quantity = isQuantity(c.column);
        // The first failing insert returns false. Rows already inserted are left to the caller's
        // transaction.
        if (!conn.exec(QStringLiteral("insert into D_CarriedForward(BillKind,BillNo,BillDate,FigureTable,FigureColumn,"
                                      "KeyId,StoreId,RefBillNo,RefItemNo,Quantity,Amount,CleanDate,Operator) "
                                      "values(:Kind,:BillNo,:BillDate,:FigureTable,:FigureColumn,:KeyId,:StoreId,"
                                      ":RefBillNo,:RefItemNo,:Quantity,:Amount,Now(),:Operator)"),
                       {{QStringLiteral("Kind"), kindName},
                        {QStringLiteral("BillNo"), billNo},
                        {QStringLiteral("BillDate"), billDate},
                        {QStringLiteral("FigureTable"), c.table},
                        {QStringLiteral("FigureColumn"), c.column},
                        {QStringLiteral("KeyId"), keyId},
                        {QStringLiteral("StoreId"), storeId},
                        {QStringLiteral("RefBillNo"), refBillNo},
                        {QStringLiteral("RefItemNo"), refItemNo},
                        {QStringLiteral("Quantity"), quantity ? c.value : 0.0},
                        {QStringLiteral("Amount"), quantity ? 0.0 : c.value},
                        {QStringLiteral("Operator"), workingState().operatorName}}))
            return false;
    }
    return true;
}

} // namespace jxc

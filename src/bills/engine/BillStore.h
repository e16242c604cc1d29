#pragma once

#include <QList>
#include <QString>

namespace jxc {

class Connection;
class DataSet;
struct BillKind;
struct DbError;
struct EffectContext;

// The stored rows of a bill: head and lines as the tables hold them (every column).
bool OpenStoredBill(Connection& conn, const BillKind& kind, const QString& billNo, DataSet& head,
                    DataSet& lines);
// Deletes the lines, then the head.
bool DeleteBillRows(Connection& conn, const BillKind& kind, const QString& billNo);
// Writes the bill number into every line the data set shows.
bool StampBillNo(DataSet& lines, const QString& billNo);

// Locks the goods rows in key order for the rest of the transaction (PostgreSQL: SELECT ... FOR
// UPDATE; SQLite's immediate transaction already holds the database for this writer), so stock checks
// and cost averages read figures no other save can change before this one commits.
bool LockGoodsRows(Connection& conn, QList<int> goodsIds);
// The goods of a stored bill's lines; false on a database error.
bool StoredBillGoods(Connection& conn, const BillKind& kind, const QString& billNo, QList<int>& goodsIds);

// DeleteBill: reverses the stored bill's effects and deletes its rows, inside the caller's
// transaction. The stored rows are left in head and lines for the caller. A bill that is not stored
// is an error.
bool ReverseStoredBill(EffectContext& ctx, const BillKind& kind, const QString& billNo, DataSet& head,
                       DataSet& lines);

// A failure that goes away when the whole transaction runs again: a serialisation failure or a
// deadlock (PostgreSQL), a busy or locked database (SQLite). Never a duplicate key.
bool isRetryableError(const DbError& error);

} // namespace jxc

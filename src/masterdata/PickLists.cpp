/*
 * Opens the read-only lookup lists of price levels and departments, and supplies the fixed sex and
 * education choices used by the detail dialogs.
 */
#include "PickLists.h"

#include "db/Connection.h"
#include "db/DataSet.h"

namespace jxc {

bool OpenPriceLevels(Connection& conn, DataSet& ds) {
    // Closing first lets a caller reopen the same data set, and the lock type is set before the
    // open so that it applies to it.
    ds.Close();
    ds.setLockType(ltReadOnly);
    return ds.open(conn, QStringLiteral("select * from B_PriceLevel order by LID"));
}

bool OpenDepartments(Connection& conn, DataSet& ds) {
    ds.Close();
    ds.setLockType(ltReadOnly);
    return ds.open(conn, QStringLiteral("select * from B_Department order by Code"));
}

const QStringList& SexChoices() {
    static const QStringList list = {QStringLiteral("男"), QStringLiteral("女")};
    return list;
}

const QStringList& CultureChoices() {
    static const QStringList list = {"小学", "初中", "高中", "技校", "中专", "大专", "本科", "硕士", "博士"};
    return list;
}

} // namespace jxc

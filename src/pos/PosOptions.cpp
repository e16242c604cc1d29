/*
 * Lists the front desk's sixteen options, and reads and rewrites the PosOptions table of
 * name/value pairs. A flag option is stored as the text "是" or "否", and posFlagText and
 * posFlagTicked convert between that text and a box's state.
 */
#include "PosOptions.h"

#include "db/Connection.h"

#include <QSqlQuery>

namespace jxc {

const QList<PosOption>& posOptions() {
    // The two trailing booleans are flag and numeric. The list's order is the order in which
    // SavePosOptions inserts the rows.
    static const QList<PosOption> options = {
        {QStringLiteral("Header1"), QStringLiteral("edtHeader1"), QStringLiteral("小票标题1：")},
        {QStringLiteral("Header2"), QStringLiteral("edtHeader2"), QStringLiteral("小票标题2：")},
        {QStringLiteral("Footer1"), QStringLiteral("edtFooter1"), QStringLiteral("小票尾注1：")},
        {QStringLiteral("Footer2"), QStringLiteral("edtFooter2"), QStringLiteral("小票尾注2：")},
        {QStringLiteral("Digit"), QStringLiteral("edtDigit"), QStringLiteral("金额小数位数："), false, true},
        {QStringLiteral("PointRate"), QStringLiteral("edtPointRate"), QStringLiteral("每积一分的消费金额："), false,
         true},
        {QStringLiteral("DiscountCol"), QStringLiteral("chkDiscountCol"), QStringLiteral("有折扣栏"), true},
        {QStringLiteral("PrintVIPCard"), QStringLiteral("chkVIPCard"), QStringLiteral("有会员卡"), true},
        {QStringLiteral("PrintExeMan"), QStringLiteral("chkExeMan"), QStringLiteral("有业务员"), true},
        {QStringLiteral("PrintBillNo"), QStringLiteral("chkBillNo"), QStringLiteral("有单号"), true},
        {QStringLiteral("PrintPoint"), QStringLiteral("chkPoint"), QStringLiteral("有积分"), true},
        {QStringLiteral("PrintDisAmount"), QStringLiteral("chkDisAmount"), QStringLiteral("有优惠金额"), true},
        {QStringLiteral("GoodsOneLine"), QStringLiteral("chkGoodsOneLine"), QStringLiteral("商品名单独一行"), true},
        {QStringLiteral("NotPointSP"), QStringLiteral("chkNotPointSP"), QStringLiteral("促销商品不积分"), true},
        {QStringLiteral("NotPointLP"), QStringLiteral("chkNotPointLP"), QStringLiteral("特价商品不积分"), true},
        {QStringLiteral("NotPointIP"), QStringLiteral("chkNotPointIP"), QStringLiteral("会员价商品不积分"), true},
    };
    return options;
}

QString posFlagText(bool ticked) {
    return ticked ? QStringLiteral("是") : QStringLiteral("否");
}

bool posFlagTicked(const QString& value) {
    // Only the exact text "是" ticks a box; empty, "否" or any other text leaves it unticked.
    return value == posFlagText(true);
}

bool LoadPosOptions(Connection& conn, QHash<QString, QString>& values) {
    // Cleared first, so only this read's rows remain. A name stored twice keeps the value of the
    // row read last.
    values.clear();
    return conn.readQuery(QStringLiteral("SELECT OptionName, OptionValue FROM PosOptions"), {}, [&](QSqlQuery& q) {
        while (q.next())
            values.insert(q.value(0).toString(), q.value(1).toString());
        return true;
    });
}

bool SavePosOptions(Connection& conn, const QHash<QString, QString>& values) {
    Transaction trans(conn);
    if (!trans.isActive()) return false;
    // Every row goes, including names not in posOptions(). Keys in values that name no option are
    // never written.
    if (!conn.exec(QStringLiteral("DELETE FROM PosOptions"))) return false;
    for (const PosOption& o : posOptions()) {
        // Not a null QString: that would be bound as NULL.
        QString value = values.value(o.name, o.flag ? posFlagText(false) : QString());
        if (value.isNull()) value = QStringLiteral("");
        if (!conn.exec(QStringLiteral("INSERT INTO PosOptions (OptionName, OptionValue) VALUES (:n, :v)"),
                       {{QStringLiteral("n"), o.name}, {QStringLiteral("v"), value}}))
            return false;
    }
    // Returning before this point skips the commit, which leaves the table as it was.
    return trans.commit();
}

} // namespace jxc

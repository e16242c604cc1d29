/*
 * Finds bills whose stored amount is not a whole number of cents, and builds the report the
 * upgrade shows for them. Every table with both BillNo and Amount is queried, and matches from a
 * detail table are filed under its head table. Grouping uses a lower-cased name, so a head and its
 * lines give each bill number once. The result is ordered by table and then by number, and
 * unroundedBillsReport relies on that grouping to print one line per table.
 */
#include "UnroundedMoney.h"

#include "Backend.h"
#include "Connection.h"
#include "ValueLimits.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace jxc {

namespace {

// Column names are compared case-insensitively, because catalogue spelling can vary.
bool hasColumn(const QList<ColumnInfo>& columns, const QLatin1String& name) {
    return std::any_of(columns.begin(), columns.end(),
                       [&](const ColumnInfo& c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
}

// A line table reports under its head: O_Sale1Detail under O_Sale1.
QString headTableOf(const QString& table, const QSet<QString>& tables) {
    static const QLatin1String suffix("detail");
    if (!table.endsWith(suffix, Qt::CaseInsensitive)) return table;
    // For example, O_Sale1Detail becomes O_Sale1, but only if a table of that name, in any case,
    // exists; otherwise the detail table reports under itself.
    const QString head = table.chopped(suffix.size());
    return tables.contains(head.toLower()) ? head : table;
}

} // namespace

bool findUnroundedBills(Connection& conn, QList<UnroundedBill>& found) {
    const QStringList names = conn.getTableNames();
    // An empty table list counts as failure only when the connection has recorded an error.
    if (names.isEmpty() && conn.lastError().isError()) return false;
    QSet<QString> lowerNames;
    for (const QString& t : names)
        lowerNames.insert(t.toLower());
    // Head table (as named in the catalogue) -> its bill numbers, each once.
    QMap<QString, QSet<QString>> byHead;
    QMap<QString, QString> headName; // lower case -> catalogue spelling
    for (const QString& table : names) {
        const QList<ColumnInfo> columns = conn.backend().columns(table);
        if (columns.isEmpty() && conn.lastError().isError()) return false;
        // Tables lacking either column are skipped without being queried.
        if (!hasColumn(columns, QLatin1String("BillNo")) || !hasColumn(columns, QLatin1String("Amount"))) continue;
        // A thousandth of a cent apart: the binary noise of a sum of cents is not a half cent.
        const QString sql = QStringLiteral("SELECT DISTINCT BillNo FROM %1 WHERE abs(Amount - RoundTo(Amount, 2)) > 0.00001")
                                .arg(Connection::quoteIdentifier(table));
        const QString head = headTableOf(table, lowerNames);
        // The key is lower case, and the stored value is the spelling the report shows.
        headName.insert(head.toLower(), canonicalName(head));
        // byHead[] creates the entry even when no bill matches, which gives an empty group that
        // adds nothing.
        QSet<QString>& numbers = byHead[head.toLower()];
        const bool ok = conn.readQuery(sql, {}, [&](QSqlQuery& q) {
            while (q.next())
                numbers.insert(q.value(0).toString());
            return true;
        });
        if (!ok) return false;
    }
    for (auto it = byHead.cbegin(); it != byHead.cend(); ++it) {
        // QMap walks its keys in sorted order, and sorting each set gives number order within a
        // table.
        QStringList numbers(it.value().begin(), it.value().end());
        numbers.sort();
        for (const QString& no : numbers)
            found << UnroundedBill{headName.value(it.key()), no};
    }
    return true;
}

QString unroundedBillsReport(const QList<UnroundedBill>& found) {
    if (found.isEmpty()) return {};
    QStringList lines;
    // The count is the number of table-and-bill entries, one per bill per head table.
    lines << QStringLiteral("帐套中有%1张单据的金额不是整分（在金额按分保存之前录入），已原样保留：").arg(found.size());
    QString table;
    QStringList numbers;
    // A long history is named by its first bills and counted.
    constexpr int kNamed = 20;
    const auto flush = [&] {
        if (numbers.isEmpty()) return;
        QString named = numbers.mid(0, kNamed).join(QStringLiteral("、"));
        if (numbers.size() > kNamed) named += QStringLiteral("等%1张").arg(numbers.size());
        lines << QStringLiteral("表%1：%2").arg(table, named);
        numbers.clear();
    };
    for (const UnroundedBill& b : found) {
        // Each change of table starts a new line, which assumes found is grouped by table as
        // findUnroundedBills returns it.
        if (b.table != table) {
            flush();
            table = b.table;
        }
        numbers << b.billNo;
    }
    // The last table's numbers are still pending after the loop and are written here.
    flush();
    return lines.join(QLatin1Char('\n'));
}

} // namespace jxc

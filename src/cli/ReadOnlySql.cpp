/*
 * Runs one ad-hoc statement for the admin tool without letting it write, and prints the result as
 * tab-separated text. runReadOnlyStatement opens its own connection, switches it to read-only and
 * lets ConfinedStatement check the text. It then prepares and executes the statement and hands the
 * query to printRows, which formats each value through formatCell and escapeCell.
 */
#include "ReadOnlySql.h"

#include "db/ConfinedStatement.h"
#include "db/Connection.h"
#include "db/SchemaScript.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace jxc::cli {

// The text a, tab, b becomes a\tb (a backslash and the letter t), and a lone backslash is doubled.
// Output can therefore be split on real tabs and unescaped without ambiguity.
QString escapeCell(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString formatCell(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        // Uses the shortest form that reads back to the same double, so 0.1 prints as 0.1 without
        // trailing digits.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QByteArray:
        return QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().toHex());
    default:
        return escapeCell(value.toString());
    }
}

namespace {

// The header line and the rows of a statement that ran.
void printRows(QSqlQuery& q, QTextStream& out) {
    const QSqlRecord record = q.record();
    QStringList cells;
    for (int i = 0; i < record.count(); ++i)
        cells << escapeCell(record.fieldName(i));
    // A statement with no result columns prints no header line.
    if (!cells.isEmpty()) out << cells.join(QLatin1Char('\t')) << '\n';
    while (q.next()) {
        cells.clear();
        for (int i = 0; i < record.count(); ++i)
            cells << formatCell(q.value(i));
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
    out.flush();
}

} // namespace

bool runReadOnlyStatement(const ConnectionSettings& settings, const QString& dbName, const QString& statement,
                          QTextStream& out, QString* error) {
    // Counting after the split refuses both an empty text and a text holding several statements.
    const QStringList statements = SchemaScript::splitStatements(statement);
    if (statements.size() != 1) {
        *error = QStringLiteral("只能执行一条语句。");
        return false;
    }
    Connection work;
    if (!work.open(settings) || !work.useDatabase(dbName)) {
        *error = work.lastError().description;
        return false;
    }
    const bool postgres = work.driver() == Driver::PostgreSQL;
    if (!work.execBatch(postgres ? QStringLiteral("START TRANSACTION READ ONLY")
                                 : QStringLiteral("PRAGMA query_only = ON"))) {
        *error = work.lastError().description;
        return false;
    }
    bool ok = false;
    {
        ConfinedStatement confined(work);
        QSqlQuery q(work.sqlDatabase());
        q.setForwardOnly(true);
        *error = confined.check(statements.first());
        if (error->isEmpty()) {
            ok = q.prepare(statements.first()) && q.exec();
            if (ok) {
                printRows(q, out);
            } else {
                *error = confined.refusal();
                // The server's own words, not the driver's ("Unable to prepare statement").
                if (error->isEmpty()) error->append(q.lastError().databaseText().trimmed());
                if (error->isEmpty()) error->append(q.lastError().text());
            }
        }
        // Ended before the statement is freed: in an aborted PostgreSQL transaction even freeing a
        // prepared statement fails, and the driver says so on standard error before any message of ours.
        if (postgres) work.execBatch(QStringLiteral("ROLLBACK"));
    }
    return ok;
}

} // namespace jxc::cli

/*
 * Helpers for SQL text. They read a table name from a SELECT, put a condition into a view and
 * escape LIKE patterns. They also build an insert with parameters and run it for each row of a
 * DataSet. BuildInsertSql names its placeholders after the fields, which is how ExecuteForEachRow
 * binds them.
 */
#include "SqlHelpers.h"

#include "CommonUtils.h"
#include "TableColumns.h"

#include "db/Backend.h"
#include "db/Connection.h"
#include "db/DataSet.h"

#include <QRegularExpression>

#include <vector>

namespace jxc {

QString ExtractTableName(const QString& sql) {
    static const QRegularExpression re(QStringLiteral("\\bfrom\\s+([^\\s,;()]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sql);
    // For example, "select * from Goods g where x=1" gives "goods"; \b and the required blank keep
    // a word such as "fromdate" from matching.
    return m.hasMatch() ? m.captured(1).trimmed().toLower() : QString();
}

QString SubstituteCondition(const QString& viewSql, const QString& condition) {
    QString sql = viewSql;
    const int at = sql.indexOf(QLatin1String("%s"));
    // Only the first "%s" is replaced; any later one stays as written.
    if (at >= 0) sql.replace(at, 2, condition);
    return sql;
}

QString likeEscaped(const QString& text) {
    QString escaped = text;
    // '!' is doubled first, so the escapes added for '%' and '_' are not doubled again: "5%_!"
    // becomes "5!%!_!!".
    return escaped.replace(QLatin1Char('!'), QLatin1String("!!"))
        .replace(QLatin1Char('%'), QLatin1String("!%"))
        .replace(QLatin1Char('_'), QLatin1String("!_"));
}

QString likeTerm(Connection& conn, const QString& column, const QString& pattern) {
    return QStringLiteral("%1 %2 %3 escape '!'").arg(column, conn.backend().likeOperator(), pattern);
}

QString BuildInsertSql(Connection& conn, const QString& table, const DataSet& ds) {
    if (!isSqlName(table)) return {};
    QStringList names;
    QStringList values;
    for (const ColumnInfo& c : tableColumns(conn, table)) {
        const Field* f = ds.FindField(c.name);
        // Calculated fields have no column to fill, and table columns that ds lacks are left out
        // of the statement.
        if (!f || f->isCalculated()) continue;
        names << f->FieldName();
        values << QLatin1Char(':') + f->FieldName();
    }
    if (names.isEmpty()) return {};
    return QStringLiteral("insert into %1(%2) values(%3)")
        .arg(table, names.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

namespace {

// The ":name" parameters of a statement, skipping quoted text and PostgreSQL's "::" casts.
QStringList parameterNames(const QString& sql) {
    static const QRegularExpression re(
        QStringLiteral("'(?:[^']|'')*'|\"[^\"]*\"|::|:([A-Za-z_][A-Za-z0-9_]*)"));
    QStringList names;
    for (auto it = re.globalMatch(sql); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive)) names << name;
    }
    return names;
}

} // namespace

bool ExecuteForEachRow(Connection& conn, const QString& sql, DataSet& ds) {
    const QStringList names = parameterNames(sql);
    std::vector<const Field*> fields;
    for (const QString& name : names) {
        const Field* f = ds.FindField(name);
        if (!f) {
            conn.setError(ErrorKind::Other, QStringLiteral("参数%1没有对应的字段").arg(name));
            return false;
        }
        fields.push_back(f);
    }
    // Fields are resolved before the Active check, so a missing field fails even on a closed set.
    if (!ds.Active()) return true;
    const Bookmark here = ds.GetBookmark();
    bool ok = true;
    ds.DisableControls();
    ds.First();
    while (ok && !ds.Eof()) {
        Params params;
        for (int i = 0; i < names.size(); ++i)
            params.insert(names.at(i), fields[size_t(i)]->Value());
        ok = conn.exec(sql, params);
        ds.Next();
    }
    if (!here.isNull()) ds.GotoBookmark(here);
    ds.EnableControls();
    return ok;
}

} // namespace jxc

/*
 * Handles the query conditions of a module's filter: the field list from Q_ModuleQuery and
 * Q_QueryField, an in-memory buffer shaped like Q_QueryCondition, the dialog's operator and value
 * rules, and the final SQL. A condition goes into the buffer through AppendCondition, back out as
 * a list through conditionsFromBuffer, and into SQL through BuildConditionSql, which checks every
 * operator and value again. dType chooses the comparison: 1 equality or contains, 2 number
 * comparison, 3 day window, 4 prefix match, 5 quoted equality, 6 number equality. Values reach the
 * SQL only as literals made by conn.quoteLiteral.
 */
#include "QueryConditions.h"

#include "CommonUtils.h"
#include "DayWindow.h"
#include "SqlHelpers.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/SqlFunctions.h"

#include <QDate>

namespace jxc {

namespace {

const QString kEqual = QStringLiteral("等于");
const QString kContains = QStringLiteral("包含");
const QString kTwoBlanks = QStringLiteral("  ");

bool fail(QString* errorText, const QString& text) {
    if (errorText) *errorText = text;
    return false;
}

// The numeric literal of a value that passes the number test, or empty.
QString numberLiteral(const Connection& conn, const QString& text) {
    // Only the first dot splits, and blanks around each part are dropped: "12 . 5" becomes 12.5, "
    // 7 " becomes the integer 7; a value that overflows qint64 gives an empty result, which
    // callers report as invalid.
    if (!isNumericText(text)) return {};
    const int dot = text.indexOf(QLatin1Char('.'));
    bool ok = false;
    if (dot < 0) {
        const qint64 v = text.trimmed().toLongLong(&ok);
        return ok ? conn.quoteLiteral(v) : QString();
    }
    const QString joined = text.left(dot).trimmed() + QLatin1Char('.') + text.mid(dot + 1).trimmed();
    const double v = joined.toDouble(&ok);
    return ok ? conn.quoteLiteral(v) : QString();
}

QDate parseDate(const QString& text) {
    // One- or two-digit month and day are accepted, blanks around ignored; anything else gives an
    // invalid date.
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d"));
}

// Comparison operator and summary text of the number kind, by the operator's name.
bool numberComparison(const QString& op, QString& sqlOp) {
    // The SQL symbol found here is used both in the term and in the summary text, for example "金额
    // >= 100".
    static const QList<std::pair<QString, QString>> ops = {
        {QStringLiteral("大于"), QStringLiteral(">")},
        {QStringLiteral("小于"), QStringLiteral("<")},
        {QStringLiteral("大于等于"), QStringLiteral(">=")},
        {QStringLiteral("小于等于"), QStringLiteral("<=")},
        {kEqual, QStringLiteral("=")},
        {QStringLiteral("不等于"), QStringLiteral("<>")},
    };
    for (const auto& [name, sql] : ops) {
        if (name == op) {
            sqlOp = sql;
            return true;
        }
    }
    return false;
}

} // namespace

bool LoadQueryFields(Connection& conn, const QString& moduleCode, QList<QueryField>& fields) {
    fields.clear();
    const QVariant queryCode =
        conn.scalar(QStringLiteral("select QueryCode from Q_ModuleQuery where ModuleCode=:m"),
                    {{QStringLiteral("m"), moduleCode}});
    // Only a database error fails here; a module without a Q_ModuleQuery row is not refused at
    // this step.
    if (conn.lastError().isError()) return false;
    std::optional<QSqlQuery> q = conn.query(
        QStringLiteral(
            "select CName, EName, TableName, DType, RType, IsBase from Q_QueryField where QueryCode=:q "
            "order by ItemNo"),
        {{QStringLiteral("q"), queryCode.isValid() ? queryCode.toString() : QString()}});
    if (!q) return false;
    // Rows come in ItemNo order, which is the order fields are offered in.
    while (q->next()) {
        QueryField f;
        f.cName = q->value(0).toString();
        f.eName = q->value(1).toString();
        f.tableName = q->value(2).toString();
        f.dType = q->value(3).toInt();
        f.rType = q->value(4).toInt();
        f.isBase = q->value(5).toInt() != 0;
        fields << f;
    }
    // next() ending the loop can hide a read error, so the last error is checked afterwards.
    return !conn.lastError().isError();
}

bool OpenConditionBuffer(Connection& conn, DataSet& buffer) {
    // Closed first so the lock type can be set before opening; "where 1=2" gives
    // Q_QueryCondition's columns with no rows, so the buffer starts empty.
    buffer.Close();
    buffer.setLockType(ltBatchOptimistic);
    return buffer.open(conn, QStringLiteral("select * from Q_QueryCondition where 1=2"));
}

bool AppendCondition(DataSet& buffer, const QueryField& field, const QString& op, const QString& value1,
                     const QString& value2, const QString& shown) {
    const QList<std::pair<const char*, QVariant>> values = {
        {"EName", field.eName}, {"CName", field.cName}, {"TableName", field.tableName},
        {"DType", field.dType}, {"RType", field.rType}, {"Operator", op},
        {"CValue1", value1},    {"CValue2", value2},    {"CValue", shown},
    };
    if (!buffer.Append()) return false;
    for (const auto& [name, value] : values) {
        if (!buffer.FieldByName(QString::fromLatin1(name)).setValue(value)) {
            // A field that cannot be set drops the half-filled row, so the buffer only ever holds
            // complete rows.
            buffer.Cancel();
            return false;
        }
    }
    return buffer.Post();
}

std::optional<std::pair<QDate, QDate>> dateRangeOf(const QueryCondition& condition) {
    // Only a day-window condition with both days parseable gives a range.
    if (condition.dType != 3) return std::nullopt;
    const QDate from = parseDate(condition.value1);
    const QDate to = parseDate(condition.value2);
    if (!from.isValid() || !to.isValid()) return std::nullopt;
    return std::make_pair(from, to);
}

QList<QueryCondition> conditionsFromBuffer(DataSet& buffer) {
    QList<QueryCondition> list;
    if (!buffer.Active()) return list;
    // The current position is saved, the rows walked from the first, and the position restored;
    // with no bookmark the cursor stays past the last row.
    const Bookmark here = buffer.GetBookmark();
    buffer.First();
    while (!buffer.Eof()) {
        QueryCondition c;
        c.eName = buffer.FieldByName(QStringLiteral("EName")).AsString();
        c.cName = buffer.FieldByName(QStringLiteral("CName")).AsString();
        c.tableName = buffer.FieldByName(QStringLiteral("TableName")).AsString();
        c.dType = int(buffer.FieldByName(QStringLiteral("DType")).AsInteger());
        c.rType = int(buffer.FieldByName(QStringLiteral("RType")).AsInteger());
        c.op = buffer.FieldByName(QStringLiteral("Operator")).AsString();
        c.value1 = buffer.FieldByName(QStringLiteral("CValue1")).AsString();
        c.value2 = buffer.FieldByName(QStringLiteral("CValue2")).AsString();
        c.shown = buffer.FieldByName(QStringLiteral("CValue")).AsString();
        list << c;
        buffer.Next();
    }
    if (!here.isNull()) buffer.GotoBookmark(here);
    return list;
}

QStringList conditionOperators(int dType) {
    switch (dType) {
    case 1:
        return {kEqual, kContains};
    case 2:
        return {kEqual,
                QStringLiteral("大于"),
                QStringLiteral("大于等于"),
                QStringLiteral("小于"),
                QStringLiteral("小于等于"),
                QStringLiteral("不等于")};
    case 3:
        return {QStringLiteral("属于")};
    case 4:
    case 5:
    case 6:
        return {kEqual};
    // An unknown dType offers no operator, so conditionFromArg refuses every operator for it.
    default:
        return {};
    }
}

QString defaultConditionOperator(int dType) {
    // The contains operator is the default for dType 1 even though equality is listed first.
    if (dType == 1) return kContains;
    const QStringList ops = conditionOperators(dType);
    return ops.isEmpty() ? QString() : ops.first();
}

// RType 31 to 33 give drop-down choices; any non-empty list here turns off the number test of the
// value.
QStringList conditionListValues(int rType) {
    switch (rType) {
    case 31:
        return {QStringLiteral("进货开单"), QStringLiteral("进货退货")};
    case 32:
        return {QStringLiteral("销售开单"), QStringLiteral("现款销售"), QStringLiteral("销售退货")};
    case 33:
        return {QStringLiteral("进货订单"),   QStringLiteral("进货单"),     QStringLiteral("进货退货单"),
                QStringLiteral("付款单"),     QStringLiteral("销售订单"),   QStringLiteral("销售单"),
                QStringLiteral("现款销售单"), QStringLiteral("销售退货单"), QStringLiteral("收款单"),
                QStringLiteral("仓库盘点单"), QStringLiteral("仓库调拨单"), QStringLiteral("组装/拆卸单"),
                QStringLiteral("其他出入库"), QStringLiteral("费用单"),     QStringLiteral("其他收入单"),
                QStringLiteral("银行存取款")};
    default:
        return {};
    }
}

QString conditionValueError(int dType, int rType, const QString& text, const QString& startDate,
                            const QString& endDate) {
    // A range field ignores text: both days must be valid dates, then the end may not come before
    // the start.
    if (rType == 2) {
        if (!IsValidDate(startDate) || !IsValidDate(endDate)) return QStringLiteral("请输入起止日期！ ");
        return dateWindowError(parseDate(startDate), parseDate(endDate));
    }
    // Blank text is refused before any kind-specific test.
    if (text.trimmed().isEmpty()) return QStringLiteral("请输入条件值！ ");
    const bool dropDown = !conditionListValues(rType).isEmpty();
    if (!dropDown && dType == 2 && !isNumericText(text))
        return QStringLiteral("你输入的不是数值,请输入数值！ ");
    return {};
}

// Only the first required field missing from the conditions is reported, matched by exact EName.
QString missingRequiredCondition(const QList<QueryField>& fields, const QList<QueryCondition>& conditions) {
    for (const QueryField& f : fields) {
        if (!f.isBase) continue;
        const bool present = std::any_of(conditions.cbegin(), conditions.cend(),
                                         [&f](const QueryCondition& c) { return c.eName == f.eName; });
        if (!present)
            return QStringLiteral("查询条件 [%1] 为必须添加的条件！%2请将它添加到查询条件中。")
                .arg(f.cName, QStringLiteral("\n"));
    }
    return {};
}

bool BuildConditionSql(Connection& conn, const QList<QueryCondition>& conditions, ConditionText& out,
                       QString* errorText) {
    // Every term is prefixed by " and ", so one condition on Code equal to X gives " and Code="
    // plus the quoted X, and an empty list gives empty SQL and the summary "[ ]".
    QString sql;
    QString summary = QStringLiteral("[ ");
    for (const QueryCondition& c : conditions) {
        // A table name, when given, qualifies the column.
        const QString column = c.tableName.isEmpty() ? c.eName : c.tableName + QLatin1Char('.') + c.eName;
        // Built once for the number kinds, which refuse a value that gives no literal.
        const QString invalid = QStringLiteral("查询条件 [%1] 的条件值无效：%2").arg(c.cName, c.value1);
        sql += QStringLiteral(" and ");
        switch (c.dType) {
        case 1:
            if (c.op == kEqual) {
                sql += column + QLatin1Char('=') + conn.quoteLiteral(c.value1);
                summary += c.cName + QStringLiteral("：") + c.shown + kTwoBlanks;
            } else if (c.op == kContains) {
                // The value's LIKE wildcards are escaped before it is wrapped in "%...%", so it
                // matches anywhere as plain text.
                sql += likeTerm(conn, column,
                                conn.quoteLiteral(QString(QLatin1Char('%') + likeEscaped(c.value1) + QLatin1Char('%'))));
                summary += c.cName + QStringLiteral(" 包含 ") + c.shown + kTwoBlanks;
            } else {
                return fail(errorText, QStringLiteral("查询条件 [%1] 的比较符无效：%2").arg(c.cName, c.op));
            }
            break;
        case 2: {
            QString op;
            if (!numberComparison(c.op, op))
                return fail(errorText, QStringLiteral("查询条件 [%1] 的比较符无效：%2").arg(c.cName, c.op));
            const QString number = numberLiteral(conn, c.value1);
            if (number.isEmpty()) return fail(errorText, invalid);
            sql += column + op + number;
            summary += c.cName + QLatin1Char(' ') + op + QLatin1Char(' ') + c.shown + kTwoBlanks;
            break;
        }
        case 3: {
            const QDate from = parseDate(c.value1);
            const QDate to = parseDate(c.value2);
            if (!from.isValid() || !to.isValid())
                return fail(errorText, QStringLiteral("查询条件 [%1] 的日期无效：%2").arg(c.cName, c.shown));
            // Same refusal as the dialog gives for an end before the start.
            if (from > to) return fail(errorText, kStartAfterEnd);
            sql += dayWindowSql(conn, column, from, to) + QLatin1Char(' ');
            summary += QStringLiteral("时间段：") + c.shown + kTwoBlanks;
            break;
        }
        case 4:
            // Prefix match: the escaped value followed by "%".
            sql += likeTerm(conn, column, conn.quoteLiteral(QString(likeEscaped(c.value1) + QLatin1Char('%'))));
            summary += c.cName + QStringLiteral(" 属于 ") + c.shown + kTwoBlanks;
            break;
        case 5:
            sql += column + QLatin1Char('=') + conn.quoteLiteral(c.value1);
            summary += c.cName + QStringLiteral("：") + c.shown + kTwoBlanks;
            break;
        case 6: {
            const QString number = numberLiteral(conn, c.value1);
            if (number.isEmpty()) return fail(errorText, invalid);
            sql += column + QLatin1Char('=') + number;
            summary += c.cName + QStringLiteral("：") + c.shown + kTwoBlanks;
            break;
        }
        default:
            // An unknown dType stops the whole build; out is written only after every condition
            // has passed.
            return fail(errorText,
                        QStringLiteral("查询条件 [%1] 的比较类型无效：%2").arg(c.cName).arg(c.dType));
        }
    }
    out.sql = sql;
    out.summary = summary + QLatin1Char(']');
    return true;
}

bool BuildConditionSql(Connection& conn, DataSet& buffer, ConditionText& out, QString* errorText) {
    // Reads the buffer's rows first, with its position restored, then builds from that list.
    return BuildConditionSql(conn, conditionsFromBuffer(buffer), out, errorText);
}

} // namespace jxc

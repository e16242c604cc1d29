/*
 * Turns command-line FIELD OP VALUE words into condition rows, checked the way the condition
 * dialog checks its input. conditionsFromArgs reads the module's query fields once, then passes
 * each argument through conditionFromArg and stops at the first refusal. conditionFromArg matches
 * the field, tests the operator against the field's kind, splits a date range, applies the
 * dialog's value check, and for a look-up input swaps the typed code for the master row's key and
 * name. The local fail writes a reason only when the caller passed somewhere to put it.
 */
#include "ConditionArgs.h"

#include "db/Connection.h"

namespace jxc {

namespace {

// The master table a look-up input picks from: its key column and table.
struct LookupTable {
    // The query field's RType this entry serves; each value appears once in the table, so a field
    // matches at most one entry.
    int rType;
    const char* key;
    const char* table;
};
const LookupTable kLookups[] = {{11, "ClientId", "B_Client"}, {12, "SupplierId", "B_Supplier"},
                                {13, "StoreId", "B_Store"},   {14, "EmployID", "B_Employ"},
                                {15, "EmployID", "B_Employ"}, {25, "TypeID", "B_SIOType"}};

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

} // namespace

bool conditionFromArg(Connection& conn, const QList<QueryField>& fields, const ConditionArg& arg,
                      QueryCondition& out, QString* error) {
    // Matched by EName ignoring case; the first field with that name wins.
    const auto field = std::find_if(fields.cbegin(), fields.cend(), [&](const QueryField& f) {
        return f.eName.compare(arg.field, Qt::CaseInsensitive) == 0;
    });
    if (field == fields.cend()) return fail(error, QStringLiteral("没有查询条件“%1”。").arg(arg.field));
    if (!conditionOperators(field->dType).contains(arg.op))
        return fail(error, QStringLiteral("查询条件“%1”没有比较符“%2”。").arg(arg.field, arg.op));
    // Reset first so nothing from an earlier use of out survives into this row.
    out = {};
    out.eName = field->eName;
    out.cName = field->cName;
    out.tableName = field->tableName;
    out.dType = field->dType;
    out.rType = field->rType;
    out.op = arg.op;
    out.shown = arg.value;
    // A date range splits at the first "..": "A ..B" gives value1 "A" and value2 "B"; "A..B..C"
    // leaves "B..C" as value2, which the date check then refuses.
    if (field->rType == 2) {
        const int dots = arg.value.indexOf(QLatin1String(".."));
        if (dots < 0) return fail(error, QStringLiteral("日期范围须写作 FROM..TO：%1").arg(arg.value));
        out.value1 = arg.value.left(dots).trimmed();
        out.value2 = arg.value.mid(dots + 2).trimmed();
        out.shown = out.value1 + QStringLiteral(" 至 ") + out.value2;
    } else {
        out.value1 = arg.value;
    }
    // For a range the check reads value1 and value2; for any other field it reads the raw text.
    QString refused = conditionValueError(field->dType, field->rType, arg.value, out.value1, out.value2);
    if (!refused.isEmpty()) return fail(error, QStringLiteral("查询条件“%1”：%2").arg(arg.field, refused.trimmed()));
    // The typed code is only ever bound as a parameter; the table and key column spliced into the
    // SQL come from the constant table above.
    for (const LookupTable& t : kLookups) {
        if (t.rType != field->rType) continue;
        const QVariant key =
            conn.scalar(QStringLiteral("select %1 from %2 where Code=:c").arg(QLatin1String(t.key), QLatin1String(t.table)),
                        {{QStringLiteral("c"), arg.value}});
        // A failed query, a missing code and a null key are all refused alike.
        if (!key.isValid() || key.isNull())
            return fail(error, QStringLiteral("查询条件“%1”：编码“%2”不存在。").arg(arg.field, arg.value));
        out.value1 = key.toString();
        // The name read is not checked: a failed read leaves shown empty rather than refusing the
        // condition.
        const QVariant name =
            conn.scalar(QStringLiteral("select Name from %1 where Code=:c").arg(QLatin1String(t.table)),
                        {{QStringLiteral("c"), arg.value}});
        out.shown = name.toString();
    }
    return true;
}

bool conditionsFromArgs(Connection& conn, const QString& moduleCode, const QList<ConditionArg>& args,
                        QList<QueryCondition>& out, QString* error) {
    out.clear();
    // No arguments means no database read at all.
    if (args.isEmpty()) return true;
    QList<QueryField> fields;
    if (!LoadQueryFields(conn, moduleCode, fields)) {
        if (error) *error = conn.lastError().description;
        return false;
    }
    for (const ConditionArg& arg : args) {
        QueryCondition c;
        // On a refusal, out keeps the rows already made for the earlier arguments.
        if (!conditionFromArg(conn, fields, arg, c, error)) return false;
        out << c;
    }
    return true;
}

} // namespace jxc

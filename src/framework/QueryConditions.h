#pragma once

#include <QList>
#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <QStringList>

namespace jxc {

class Connection;
class DataSet;

// A queryable field of a module's catalogue (Q_QueryField).
struct QueryField {
    QString cName;       // shown to the user
    QString eName;       // column or expression (trusted catalogue data)
    QString tableName;   // alias put before eName with a dot; empty for none
    int dType = 1;       // comparison kind, 1 to 6
    int rType = 1;       // kind of value input
    bool isBase = false; // must be among the conditions before the dialog may be confirmed
};

// One condition of the buffer (a row of Q_QueryCondition's structure).
struct QueryCondition {
    QString eName;
    QString cName;
    QString tableName;
    int dType = 1;
    int rType = 1;
    QString op;     // Operator: the comparison as its Chinese text
    QString value1; // CValue1: the value compared (start date of a range)
    QString value2; // CValue2: end date of a range
    QString shown;  // CValue: the value as shown
};

// The module's query fields (Q_ModuleQuery -> Q_QueryField, in ItemNo order); an unknown module has
// none. False on a database error (the reason in conn.lastError()).
bool LoadQueryFields(Connection& conn, const QString& moduleCode, QList<QueryField>& fields);

// Opens the condition buffer: Q_QueryCondition's structure, empty, edited in memory and never written.
bool OpenConditionBuffer(Connection& conn, DataSet& buffer);
// Appends a condition for a field to the buffer, its name and kinds taken from the field.
bool AppendCondition(DataSet& buffer, const QueryField& field, const QString& op, const QString& value1,
                     const QString& value2, const QString& shown);
QList<QueryCondition> conditionsFromBuffer(DataSet& buffer);
// The first and last day of a date row (kind 3), as the condition text reads them; nullopt for any
// other row or a day that is no date.
std::optional<std::pair<QDate, QDate>> dateRangeOf(const QueryCondition& condition);

// The operators offered for a comparison kind, in order, and the one selected at first.
QStringList conditionOperators(int dType);
QString defaultConditionOperator(int dType);
// The choices of a drop-down value input (kinds 31 to 33); empty for the other inputs.
QStringList conditionListValues(int rType);

// The message that refuses a value about to be added, or empty when it may be added. Edits (input 1
// and the look-ups 11 to 25) and drop-down lists need a text, a number field a number; the date pair
// (input 2) two valid dates, the start not after the end.
QString conditionValueError(int dType, int rType, const QString& text, const QString& startDate = {},
                            const QString& endDate = {});
// The message that keeps the dialog open while a required field has no condition, or empty.
QString missingRequiredCondition(const QList<QueryField>& fields, const QList<QueryCondition>& conditions);

// What the conditions give: the SQL text as built (every condition preceded by " and ") and the
// readable summary in "[ ... ]".
struct ConditionText {
    QString sql;
    QString summary;
    // The condition a caller substitutes for its view's "%s": the SQL text without its leading " and".
    // Empty for no conditions; callers use "1=1" then.
    QString condition() const { return sql.mid(4); }
};

// Builds the texts. Every value is a literal made by the backend: numbers (kinds 2 and 6) as numeric
// literals of the parsed value, texts and dates quoted, so a quote typed into a condition is data.
// Text matching (containing, type-tree prefix) ignores case on both backends; a date range keeps the
// rows from the start day to the end day inclusive, whatever the time. False, with the reason in
// errorText, for a condition the dialog could not have made (a number kind whose value is not a
// number, a date range with an invalid date or ending before it starts, an unknown kind or operator).
bool BuildConditionSql(Connection& conn, const QList<QueryCondition>& conditions, ConditionText& out,
                       QString* errorText = nullptr);
bool BuildConditionSql(Connection& conn, DataSet& buffer, ConditionText& out, QString* errorText = nullptr);

} // namespace jxc

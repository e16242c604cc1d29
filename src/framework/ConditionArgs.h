#pragma once

#include "QueryConditions.h"

#include <QList>
#include <QString>

namespace jxc {

class Connection;

// A condition given on a command line as three words, FIELD OP VALUE, the way a row of the condition
// dialog is made: FIELD is the query field's EName, OP the dialog's operator text (等于, 包含, 大于 ...),
// VALUE as typed there (a look-up field takes the code of the client, supplier, store, salesman,
// employee or in/out type; a type tree takes the type's code; a date range "FROM..TO"). The values end
// up as literals made by the backend: raw SQL is never taken.
struct ConditionArg {
    QString field;
    QString op;
    QString value;
};

// The condition row for one argument, checked as the dialog checks its input. False with the reason in
// *error for an unknown field or operator, a value the dialog would refuse, or an unknown code.
bool conditionFromArg(Connection& conn, const QList<QueryField>& fields, const ConditionArg& arg,
                      QueryCondition& out, QString* error);
// The rows of several arguments against the module's query fields (none read when there are no
// arguments). False at the first refusal, or when the fields cannot be read.
bool conditionsFromArgs(Connection& conn, const QString& moduleCode, const QList<ConditionArg>& args,
                        QList<QueryCondition>& out, QString* error);

} // namespace jxc

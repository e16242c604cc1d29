#pragma once

#include <QSet>
#include <QString>

namespace jxc {

class Connection;

// What an operator may do in a module: read once when a form is shown.
struct ModuleRights {
    // False when the operator code or the module code is empty: the form keeps its actions as designed.
    bool checked = false;
    // The operator lacks the module's base right (or the rights could not be read): the form is refused.
    bool noRight = false;
    // The rights could not be read; the reason is in the connection's lastError().
    bool failed = false;
    // Guarded actions (acNew, acEdit, acDel, acMakeRed, acPrint) the operator may use.
    QSet<QString> granted;

    bool grants(const QString& actionName) const { return granted.contains(actionName); }
};

// System managers hold every guarded action without any grant. Others need a grant of a base right
// (S_Right.IsBase = 1) on the module; each further grant enables the action named in its Active, when
// that is one of the guarded actions. A failed query refuses the module.
ModuleRights resolveModuleRights(Connection& conn, const QString& operatorCode, const QString& moduleCode);

// True for system managers and for operators with any grant on the module (pseudo-modules such as
// "CPrice" or "QueryHisBill" guard details of forms this way). False on a database error.
bool HasModuleRight(Connection& conn, const QString& operatorCode, const QString& moduleCode);

// The module's name from S_Module; empty for an empty code, an unknown module or a database error.
QString GetModuleName(Connection& conn, const QString& moduleCode);

} // namespace jxc

#pragma once

#include <QString>

class QWidget;

namespace jxc {

class Connection;

// The condition a bill form keeps between two searches: the SQL for the list's "%s" and its caption;
// both empty before the first search.
struct BillListCondition {
    QString sql;
    QString caption;
};

// A bill form's search: the list of the class name (e.g. "TfrmBuyBillList") shown modally with the kept
// condition. The chosen bill number, empty when cancelled or nothing was chosen; the list's condition
// is stored back into `condition` either way. Empty for an unknown class name.
QString SearchBills(QWidget* parent, Connection& conn, const QString& listClass,
                    BillListCondition& condition);

} // namespace jxc

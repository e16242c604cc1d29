#pragma once

#include <QStringList>

namespace jxc {

class Connection;
class DataSet;

// The fixed and the table-backed choices the detail dialogs offer.

// The client's price level: B_PriceLevel rows (LID stored, Name shown), by level.
bool OpenPriceLevels(Connection& conn, DataSet& ds);
// The employee's department: B_Department rows (DptId stored, Name shown), by code.
bool OpenDepartments(Connection& conn, DataSet& ds);

// "性别" and "学历" of an employee.
const QStringList& SexChoices();
const QStringList& CultureChoices();

} // namespace jxc

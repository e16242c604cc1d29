#pragma once

#include <QString>

class QWidget;

namespace jxc {

class Connection;

// The condition dialog's value for a look-up or tree input (kinds 11 to 25): look-ups open the
// selection dialog, trees their picker. Fills the key compared in SQL and the text shown; false when
// nothing was picked or the kind is none of these.
bool PickConditionValue(QWidget* parent, Connection& conn, int rType, QString& key, QString& shown);

// Plugs the selection dialogs in: the look-ups' dialog (over conn, the main connection), the condition
// dialog's value picker and the selection dialogs' "新增".
void installMasterDataPickers(Connection& conn, QWidget* parent = nullptr);

} // namespace jxc

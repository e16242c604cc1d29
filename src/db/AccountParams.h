#pragma once

#include <QString>

namespace jxc {

class Connection;
class DataSet;

// The account parameters: the row of S_AccountInfo of the open set (AccountId = its AccSetID) and
// the registry's IsPos flag.

// Creates the parameter row (Status 1) when the set has none, then fills the working state from the
// set's registry row and its parameters. The current database must be the set. Tells the user and
// returns false when the set or its row cannot be found.
bool LoadAccountParams(Connection& conn, int accSetId);

// The dialog's buffer: the set's parameter row, read into `params` with cached updates (sent by
// SaveAccountParams); *isPos from the registry. False when it cannot be read.
bool OpenAccountParams(Connection& conn, int accSetId, DataSet& params, bool* isPos);

// The POS-set rule for ticking "该帐套为POS帐套": false, with the error box, when another set is the
// POS set already.
bool MayBecomePosSet(Connection& conn, int accSetId);
// Unticking it: the warning that the registers may be using the set.
void WarnPosSetCleared();

// The dialog's OK: in one transaction the buffer's changes and the registry's IsPos (the POS-set
// rule checked again, as another desktop may have set one meanwhile); then the working state follows.
// "保存数据失败！ " on failure, with nothing written.
bool SaveAccountParams(Connection& conn, int accSetId, DataSet& params, bool isPos);

} // namespace jxc

#pragma once

#include "db/DbTypes.h"

#include <QString>

namespace jxc {

struct EffectContext;

// Figures the effects compute (stock, cost, balances, tallies) keep the same limits as figures typed
// in: a save that would store one beyond them fails instead, and its transaction is rolled back.

// Fails the effect, naming `what`, when `value` leaves the limits.
bool keepFigure(EffectContext& ctx, const QString& what, double value);

// Adds `value` to `column` of the rows of `table` that `where` selects (its values in `params`), a null
// counting as 0. When the sum would leave the limits nothing is written and the effect fails naming
// `what`; no row to add to is no failure. Table, column and condition are the engine's own text.
bool addToFigure(EffectContext& ctx, const QString& table, const QString& column, const QString& where,
                 Params params, double value, const QString& what);

// "a=:a and b=:b" over the key's column names (the engine's own constants, never input).
QString keyColumnsSql(const Params& key);

// addToFigure on the row whose key columns (names of the key) hold the key's values. In a recording
// context (EffectContext::recorder) the change is handed to the recorder and nothing is written.
bool addToRow(EffectContext& ctx, const QString& table, const QString& column, const Params& key, double value,
              const QString& what);
// The same without the limits, for the tallies the engine has always added unchecked.
bool addToRowUnchecked(EffectContext& ctx, const QString& table, const QString& column, const Params& key,
                       double value);

} // namespace jxc

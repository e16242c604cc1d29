#pragma once

#include <QString>
#include <QVariant>

namespace jxc {

class Field;

// The limits every stored value keeps, the same on both backends.
//
// Figures (money, quantities, prices, rates, balances, stock) stay within +-kMaxFigure: no business
// figure comes near a trillion, and at that size a double still resolves 2^-13 (about 0.0001), so
// cents stay exact and a total of 90 figures at the limit is still below 2^53 cents.
constexpr double kMaxFigure = 1e12;
// INTEGER columns are 32 bits wide on PostgreSQL.
constexpr qint64 kMaxInteger = 2147483647;

// Characters as both backends count them: code points, so a character outside the BMP counts once.
int textLength(const QString& text);

// Line breaks belong in memo fields (a name ending in "Memo") and in unbounded text (size 0); every
// other text is one line.
bool isMultiLineText(const QString& fieldName, int size);

// The refusal of a text that one backend would store or read back as something else, naming
// `label`; empty when both keep it exactly. Refused: half a surrogate pair (it has no UTF-8 form:
// SQLite joins it with the next character, PostgreSQL stores "?"), U+FFFE and U+FFFF (SQLite reads
// them back as U+FFFD), and a leading U+FEFF (SQLite's UTF-16 binding and Qt's UTF-8 decoding take
// it for a byte-order mark and drop it; inside a text it is kept).
QString textEncodingError(const QString& label, const QString& text);

// Each answers an empty text when the value keeps the limits, else the refusal naming `label`.
// Text: no textEncodingError, at most maxChars characters (0: no limit), no control characters except tab,
// and line breaks (CR, LF, U+2028, U+2029) only when multiLine. NUL is a control character.
QString textLimitError(const QString& label, const QString& text, int maxChars, bool multiLine);
// A figure: finite and within +-kMaxFigure.
QString figureLimitError(const QString& label, double value);
QString integerLimitError(const QString& label, qint64 value);
bool isFigureInRange(double value);

// A table or column name as the schema sources spell it ("memo" from PostgreSQL -> "Memo"), for
// messages; a name the sources do not know, or one already in mixed case, stays as it is.
QString canonicalName(const QString& name);
// How a refusal names a field: the caption a form gave it, else its column name as the schema spells it.
QString fieldLabel(const Field& field);

// A value converted for a data field, against the field's type and size.
QString fieldValueError(const Field& field, const QVariant& converted);

} // namespace jxc

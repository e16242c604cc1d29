#pragma once

#include <QString>

namespace jxc {

class Connection;

// Keys and codes of master rows. Table and column names are program data; a name that is not a plain
// identifier is refused (0 or an empty code) rather than written into SQL.

// The table's largest key plus one, 1 for an empty table. 0 on a database error (reason in
// conn.lastError()): keys start at 1, so 0 is never a key.
qint64 NextKeyValue(Connection& conn, const QString& table, const QString& keyField);

// The next code among the codes of exactly `width` characters made only of the digits 0-9, left-padded
// with zeros to the width ("00001", "00007", "A0009" give "00008"; none gives "0...01"). A number that
// outgrows the width is used unpadded ("99" gives "100"). Empty on a database error.
QString NextNumericCode(Connection& conn, const QString& table, const QString& codeField, int width);

// True for a non-empty text of the ASCII digits 0-9 only.
bool IsDigitCode(const QString& code);
// A digit text plus one, keeping its width unless it overflows: "00099" -> "00100", "99" -> "100".
QString IncrementDigits(const QString& digits);
// The code proposed for the next row of grid entry: the remembered code plus one when it is an integer
// ("00099" -> "00100"), else the remembered code itself ("A1" -> "A1").
QString NextGridCode(const QString& rememberedCode);

} // namespace jxc

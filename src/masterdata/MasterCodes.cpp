/*
 * Computes the next key and the next code from the database's current maximum, and provides
 * digit-string helpers. The database functions clear the connection error first and check the
 * names before splicing them into SQL. On failure they leave an error there for lastError.
 * NextGridCode uses the helpers to propose the following code.
 */
#include "MasterCodes.h"

#include "db/Connection.h"
#include "framework/CommonUtils.h"

namespace jxc {

qint64 NextKeyValue(Connection& conn, const QString& table, const QString& keyField) {
    conn.clearError();
    if (!isSqlName(table) || !isSqlName(keyField)) {
        conn.setError(ErrorKind::Other, QStringLiteral("不合法的表名或列名"));
        return 0;
    }
    // Max plus one; an empty table, or one with only null keys, gives 1, and a failed query gives
    // 0.
    const auto q = conn.query(QStringLiteral("select Max(%1) as ItemNo from %2").arg(keyField, table));
    if (!q) return 0;
    QSqlQuery rows = *q;
    if (!rows.next() || rows.value(0).isNull()) return 1;
    return rows.value(0).toLongLong() + 1;
}

QString NextNumericCode(Connection& conn, const QString& table, const QString& codeField, int width) {
    conn.clearError();
    if (!isSqlName(table) || !isSqlName(codeField) || width <= 0) {
        conn.setError(ErrorKind::Other, QStringLiteral("不合法的表名或列名"));
        return {};
    }
    // Stripping every digit leaves an empty text exactly for the digit-only codes; the same on both
    // backends (their own numeric tests also accept signs, blanks and decimal points).
    QString stripped = codeField;
    // Nests ten replace calls, one for each digit from '0' to '9', around the column.
    for (char d = '0'; d <= '9'; ++d)
        stripped = QStringLiteral("replace(%1,'%2','')").arg(stripped, QChar(d));
    const auto q = conn.query(QStringLiteral("select Max(%1) from %2 where length(%1)=:width and %3=''")
                                  .arg(codeField, table, stripped),
                              {{QStringLiteral("width"), width}});
    if (!q) return {};
    QSqlQuery rows = *q;
    if (!rows.next() || rows.value(0).isNull())
        return QString(width - 1, QLatin1Char('0')) + QLatin1Char('1');
    return IncrementDigits(rows.value(0).toString());
}

bool IsDigitCode(const QString& code) {
    if (code.isEmpty()) return false;
    for (QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Carries like addition: "0199" becomes "0200", and "999" becomes "1000", one digit longer.
QString IncrementDigits(const QString& digits) {
    QString result = digits;
    for (int i = result.size() - 1; i >= 0; --i) {
        if (result[i] != QLatin1Char('9')) {
            result[i] = QChar(result[i].unicode() + 1);
            return result;
        }
        result[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + result;
}

QString NextGridCode(const QString& rememberedCode) {
    return IsDigitCode(rememberedCode) ? IncrementDigits(rememberedCode) : rememberedCode;
}

} // namespace jxc

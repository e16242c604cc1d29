#pragma once

#include "DbTypes.h"

#include <QString>

namespace jxc {

// One script of the schema or system-data sources: text in the common SQL dialect, with directives
// in its leading comment lines ("-- @name value") and, in schema scripts, a few placeholders for the
// DDL words the backends spell differently:
//   {KEYTEXT(n)}  text key column: VARCHAR(n) COLLATE "C" on PostgreSQL, VARCHAR(n) on SQLite
//   {BLOB}        binary column: BYTEA on PostgreSQL, BLOB on SQLite
//   {AUTOKEY}     integer primary key numbered by the server
class SchemaScript {
public:
    SchemaScript() = default;
    SchemaScript(QString name, QString text);

    // Reads a UTF-8 file (a resource or a plain path); false with the reason when it cannot.
    static bool load(const QString& path, SchemaScript& out, QString* error);

    const QString& name() const { return m_name; }
    const QString& text() const { return m_text; }
    // The value of "-- @key value" among the leading comment lines; empty when absent.
    QString directive(const QString& key) const;
    // The text without its comment-only lines (for statements kept and run by name).
    QString statementText() const;
    // The statements of a script, split at semicolons outside quotes and comments, comments left out.
    // Scripts run statement by statement: a multi-statement call on PostgreSQL reports the first
    // statement's outcome only.
    static QStringList splitStatements(const QString& text);

    // The text with every placeholder replaced for the backend; false on an unknown placeholder.
    static bool translate(const QString& text, Driver driver, QString& out, QString* error);
    // System data keeps binary values (templates in M_Report) as reviewable text: {TEXT_BYTES:'...'}
    // is the UTF-8 bytes of the quoted SQL text (quotes doubled inside), CAST('...' AS BLOB) on SQLite
    // and convert_to('...', 'UTF8') on PostgreSQL. False when a placeholder is not closed.
    static bool translateData(const QString& text, Driver driver, QString& out, QString* error);

private:
    QString m_name;
    QString m_text;
};

} // namespace jxc

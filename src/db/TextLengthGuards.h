#pragma once

#include <QList>
#include <QString>

namespace jxc {

class Connection;

// PostgreSQL refuses a text longer than its VARCHAR(n) column; SQLite stores it. On SQLite, triggers
// generated from the catalogue refuse the same texts (length() counts characters, as PostgreSQL does),
// one for inserts and one for updates of each table with bounded text columns. On PostgreSQL these
// do nothing. The schema drops the triggers before its steps and makes them again after the last one,
// so a column added or widened by a step is held to its new length.
bool dropTextLengthGuards(Connection& conn);
bool installTextLengthGuards(Connection& conn);
// True when the current set holds texts to their columns' lengths (always on PostgreSQL).
bool holdsTextLengths(Connection& conn);

// A stored text longer than its column: what a set made before the triggers may hold.
struct OverLongText {
    QString table;
    QString key; // "BillNo=JH-001, ItemNo=2"; the row number where the table has no key
    QString column;
    int length = 0;
    int limit = 0;
};
// Every such text of the current set (none on PostgreSQL, which cannot hold them). False on a
// database error (the reason in conn.lastError()).
bool findOverLongTexts(Connection& conn, QList<OverLongText>& found);
// The report the upgrade shows: one line per text, nothing of the texts cut.
QString overLongTextsReport(const QList<OverLongText>& found);

} // namespace jxc

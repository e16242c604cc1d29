/*
 * Backs up a set into a single file and restores one from such a file. A backup opens a second
 * connection, reads the set inside one read-only transaction and hands it to writeBackupFile. A
 * restore checks the target name and the file's version, locks the set and builds the tables in a
 * fresh staging database, either with the registered schema builder or from the file's manifest.
 * It then copies every row in one transaction, checking values and per-table counts, and swaps the
 * staging database in for the target. The schema builder and the newest restorable version are
 * module state that their setters replace.
 */
#include "BackupRestore.h"

#include "Backend.h"
#include "BackupFile.h"
#include "DatabaseNames.h"
#include "Messages.h"
#include "ServerOps.h"
#include "StagingSets.h"
#include "SqlFunctions.h"
#include "TextLengthGuards.h"
#include "ValueLimits.h"
#include "Wait.h"

#include <QHash>
#include <QSet>

namespace jxc {

namespace {

// A function-local static, so the builder is constructed on first use; until a builder is
// registered it is empty and restores build tables from the manifest.
RestoreSchemaBuilder& schemaBuilder() {
    static RestoreSchemaBuilder builder;
    return builder;
}

// The newest set version a restore accepts; a negative value (the initial -1) means no limit is
// checked.
double g_newestRestorable = -1;

// Maps a manifest column to a DDL type; text with a length becomes VARCHAR(length), for example
// length 20 gives VARCHAR(20), and length 0 gives TEXT.
QString columnType(const ColumnInfo& c, Driver driver) {
    switch (c.kind) {
    case ColumnInfo::Kind::Integer:
        return QStringLiteral("INTEGER");
    case ColumnInfo::Kind::Real:
        return QStringLiteral("DOUBLE PRECISION");
    case ColumnInfo::Kind::Date:
        return QStringLiteral("DATE");
    case ColumnInfo::Kind::Timestamp:
        return QStringLiteral("TIMESTAMP");
    case ColumnInfo::Kind::Blob:
        return driver == Driver::PostgreSQL ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    case ColumnInfo::Kind::Text:
        break;
    }
    return c.length > 0 ? QStringLiteral("VARCHAR(%1)").arg(c.length) : QStringLiteral("TEXT");
}

// Identifiers as an unquoted name would be stored: PostgreSQL folds them to lower case.
QString storedName(const QString& name, Driver driver) {
    // On PostgreSQL "BillNo" is lower-cased to billno before quoting, matching how an unquoted
    // name is stored; other drivers keep the case.
    return Connection::quoteIdentifier(driver == Driver::PostgreSQL ? name.toLower() : name);
}

// Creates one table per manifest entry, with its columns, NOT NULL flags and a primary key made of
// every key column in manifest order; no foreign keys are created. It stops at the first failing
// CREATE, leaving the reason in work's last error.
bool createTablesFromManifest(Connection& work, const BackupInfo& info) {
    for (const BackupTable& t : info.tables) {
        QStringList defs, keys;
        for (const ColumnInfo& c : t.columns) {
            QString def = storedName(c.name, work.driver()) + QLatin1Char(' ') + columnType(c, work.driver());
            if (c.notNull) def += QStringLiteral(" NOT NULL");
            defs << def;
            if (c.primaryKey) keys << storedName(c.name, work.driver());
        }
        if (!keys.isEmpty()) defs << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QStringLiteral(", ")));
        if (!work.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                           .arg(storedName(t.name, work.driver()), defs.join(QStringLiteral(", ")))))
            return false;
    }
    return true;
}

// Parents before children, so rows can be inserted with the constraints in force.
QStringList insertOrder(const QStringList& tables, const QList<ForeignKeyInfo>& keys) {
    // Each child's set of parent tables, lower-cased; self-references are dropped so a table never
    // waits on itself.
    QHash<QString, QSet<QString>> parents;
    for (const ForeignKeyInfo& k : keys)
        if (k.table.compare(k.parentTable, Qt::CaseInsensitive) != 0)
            parents[k.table.toLower()].insert(k.parentTable.toLower());
    QStringList ordered;
    QSet<QString> done;
    // Depth-first: parents are emitted before the table itself. The depth cap ends cycles; with A
    // and B referring to each other, visiting A reaches B, A and then B again at depth 3 > 2,
    // which returns. Every table still ends up in the list exactly once.
    std::function<void(const QString&, int)> visit = [&](const QString& t, int depth) {
        if (done.contains(t.toLower()) || depth > tables.size()) return;
        for (const QString& p : parents.value(t.toLower()))
            for (const QString& candidate : tables)
                if (candidate.toLower() == p) visit(candidate, depth + 1);
        if (!done.contains(t.toLower())) {
            done.insert(t.toLower());
            ordered << t;
        }
    };
    for (const QString& t : tables) visit(t, 0);
    return ordered;
}

// The key of a row being restored, for messages: "BillNo=JH-001, ItemNo=2", else its place in the file.
QString rowKey(const QList<ColumnInfo>& columns, const QVariantList& values, qint64 rowNumber) {
    // Key columns are listed in the order of `columns`, with values after conversion. `rowNumber`
    // counts from 1, as copyRows increments it before building the message.
    QStringList key;
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).primaryKey)
            key << canonicalName(columns.at(i).name) + QLatin1Char('=') + values.at(i).toString();
    return key.isEmpty() ? QStringLiteral("第%1行").arg(rowNumber) : key.join(QStringLiteral(", "));
}

// What the target refuses of a row's texts: on PostgreSQL a NUL (which its client library would cut
// off) and a text longer than its column; on SQLite the length once the set holds it (a set of an older
// version takes the row as it was stored, and its upgrade reports the text).
struct TextRules {
    // Whether text lengths are checked against column lengths; copyRows sets this on PostgreSQL,
    // or when holdsTextLengths says the SQLite set enforces them.
    bool lengths = true;
    // Whether a NUL character refuses the row; copyRows sets this only on PostgreSQL.
    bool nul = true;
};

// Why a row does not fit the target's columns; empty when it does. Both backends count characters.
// Figures and integers keep the limits every other write keeps.
QString rowMisfit(const QList<ColumnInfo>& columns, const QVariantList& values, const TextRules& rules) {
    // Returns at the first problem found, in column order. Each message starts with its own
    // punctuation because copyRows appends it right after the table and key.
    for (int i = 0; i < columns.size(); ++i) {
        const ColumnInfo& c = columns.at(i);
        // Nulls are never checked, so NOT NULL violations are left to the insert.
        if (values.at(i).isNull()) continue;
        QString limit;
        if (c.kind == ColumnInfo::Kind::Real)
            limit = figureLimitError(canonicalName(c.name), values.at(i).toDouble());
        else if (c.kind == ColumnInfo::Kind::Integer)
            limit = integerLimitError(canonicalName(c.name), values.at(i).toLongLong());
        if (!limit.isEmpty()) return QStringLiteral("：") + limit;
        if (c.kind != ColumnInfo::Kind::Text) continue;
        const QString text = values.at(i).toString();
        if (rules.nul && text.contains(QChar(0)))
            return QStringLiteral("的列%1含有空字符（U+0000）").arg(canonicalName(c.name));
        if (!rules.lengths) continue;
        const int length = textLength(text);
        // Characters as counted by textLength: a column of length 10 holding 12 characters is
        // refused with 12 and 10 in the message.
        if (c.length > 0 && length > c.length)
            return QStringLiteral("的列%1有%2个字符，超过了该列的长度%3")
                .arg(canonicalName(c.name))
                .arg(length)
                .arg(c.length);
    }
    return {};
}

// Copies every row of the backup into the set open on `work`, in one transaction, and checks the counts.
bool copyRows(Connection& work, BackupReader& reader, WaitScope& wait, QString* error) {
    const BackupInfo& info = reader.info();
    QHash<QString, const BackupTable*> byName;
    QStringList fileTables;
    for (const BackupTable& t : info.tables) {
        // Lookups are case-insensitive, since the manifest and the target may spell a table
        // differently.
        byName.insert(t.name.toLower(), &t);
        fileTables << t.name;
    }
    // The target's own spelling of each table (PostgreSQL folds unquoted names to lower case).
    QHash<QString, QString> targetName;
    for (const QString& t : work.getTableNames()) targetName.insert(t.toLower(), t);
    QStringList targetTables;
    for (const QString& t : fileTables) {
        // Every table in the file must exist in the target; target tables the file lacks stay
        // empty.
        if (!targetName.contains(t.toLower())) {
            *error = QStringLiteral("备份文件中的表%1在帐套结构中不存在").arg(t);
            return false;
        }
        targetTables << targetName.value(t.toLower());
    }
    const QStringList order = insertOrder(targetTables, work.backend().foreignKeys());
    const bool postgres = work.driver() == Driver::PostgreSQL;
    const TextRules rules{postgres || holdsTextLengths(work), postgres};
    // All tables go in one transaction, so a failure at any row returns before commit and nothing
    // reaches the staging set.
    Transaction tx(work);
    if (!tx.isActive()) {
        *error = work.lastError().description;
        return false;
    }
    int done = 0;
    for (const QString& name : order) {
        const BackupTable& t = *byName.value(name.toLower());
        wait.progress(QStringLiteral("正在还原表%1...").arg(t.name), done++, order.size());
        const QList<ColumnInfo> targetColumns = work.backend().columns(name);
        QHash<QString, ColumnInfo> targetByName;
        for (const ColumnInfo& c : targetColumns) targetByName.insert(c.name.toLower(), c);
        QList<int> fileIndexes;
        QStringList names, marks;
        QList<ColumnInfo> columns;
        for (int i = 0; i < t.columns.size(); ++i) {
            const auto it = targetByName.constFind(t.columns.at(i).name.toLower());
            // File columns missing from the target are dropped; target columns missing from the
            // file are left out of the INSERT and take their defaults.
            if (it == targetByName.constEnd()) continue; // a column the program no longer has
            fileIndexes << i;
            columns << *it;
            names << Connection::quoteIdentifier(it->name);
            // Placeholders :p0, :p1... follow the kept columns, so bindValue(i) below binds them
            // by position.
            marks << QStringLiteral(":p%1").arg(fileIndexes.size() - 1);
        }
        if (names.isEmpty()) {
            *error = QStringLiteral("备份文件中的表%1与帐套结构不符").arg(t.name);
            return false;
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(Connection::quoteIdentifier(name), names.join(QStringLiteral(", ")),
                                     marks.join(QStringLiteral(", ")));
        // Prepared once per table and reused for every row.
        QSqlQuery insert(work.sqlDatabase());
        if (!insert.prepare(sql)) {
            *error = insert.lastError().text();
            return false;
        }
        qint64 rowNumber = 0;
        const bool ok = reader.readRows(
            t,
            [&](const QVariantList& row) {
                ++rowNumber;
                QVariantList values;
                for (int i = 0; i < fileIndexes.size(); ++i)
                    values << valueForKind(row.at(fileIndexes.at(i)), columns.at(i).kind);
                // A row the target cannot hold as it is (a text longer than its column, a control character
                // PostgreSQL refuses) is named with its key and column; the backend's own words say less.
                const QString misfit = rowMisfit(columns, values, rules);
                if (!misfit.isEmpty()) {
                    *error = QStringLiteral("表%1（%2）%3")
                                 .arg(canonicalName(t.name), rowKey(columns, values, rowNumber), misfit);
                    return false;
                }
                for (int i = 0; i < values.size(); ++i)
                    insert.bindValue(i, work.toDbValue(values.at(i)));
                if (insert.exec()) return true;
                *error = QStringLiteral("表%1（%2）：%3")
                             .arg(canonicalName(t.name), rowKey(columns, values, rowNumber), insert.lastError().text());
                return false;
            },
            error);
        if (!ok) return false;
        // Recounts after the insert, so rows the file's manifest promised but readRows never
        // delivered are caught.
        const qint64 count = work.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Connection::quoteIdentifier(name))).toLongLong();
        if (count != t.rowCount) {
            *error = QStringLiteral("表%1还原后的行数（%2）与备份（%3）不符").arg(t.name).arg(count).arg(t.rowCount);
            return false;
        }
        // Server-filled keys continue after the restored ones.
        if (work.driver() == Driver::PostgreSQL) {
            for (const ColumnInfo& c : targetColumns) {
                if (!c.identity) continue;
                const QString col = Connection::quoteIdentifier(c.name);
                // With is_called false, the next generated value is max+1: a max of 41 makes the
                // next key 42, and an empty table starts at 1.
                if (!work.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(:t, :c), COALESCE(max(%1), 0) + 1, false) "
                                              "FROM %2")
                                   .arg(col, Connection::quoteIdentifier(name)),
                               {{QStringLiteral("t"), Connection::quoteIdentifier(name)}, {QStringLiteral("c"), c.name}})) {
                    *error = work.lastError().description;
                    return false;
                }
            }
        }
    }
    if (!tx.commit()) {
        *error = work.lastError().description;
        return false;
    }
    return true;
}

} // namespace

void setRestoreSchemaBuilder(RestoreSchemaBuilder builder) { schemaBuilder() = std::move(builder); }

void setNewestRestorableVersion(double version) { g_newestRestorable = version; }

bool BackupDatabase(Connection& conn, const QString& databaseName, const QString& filePath) {
    // Invalid arguments return false without setting an error on `conn`.
    const QString bare = stripBrackets(databaseName);
    if (!conn.isOpen() || !isValidDatabaseName(bare) || filePath.isEmpty()) return false;
    WaitScope wait(QStringLiteral("正在备份数据库，请稍候..."));
    // A connection of its own reads the set in one snapshot; the caller's current database stays.
    Connection work;
    if (!work.open(conn.settings()) || !work.useDatabase(bare)) return false;
    // On PostgreSQL, REPEATABLE READ READ ONLY gives every table the same snapshot; on SQLite a
    // plain BEGIN.
    const bool snapshot = work.execBatch(work.driver() == Driver::PostgreSQL
                                             ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                                             : QStringLiteral("BEGIN"));
    QString error;
    const bool ok = snapshot && writeBackupFile(work, bare, filePath, &error);
    // Nothing is written to the set, so the transaction is always rolled back, on success too.
    if (snapshot) work.execBatch(QStringLiteral("ROLLBACK"));
    // Prefers writeBackupFile's own message and falls back to the work connection's error.
    if (!ok) conn.setError(ErrorKind::Other, error.isEmpty() ? work.lastError().description : error);
    return ok;
}

bool RestoreDatabase(Connection& conn, const QString& backupFile, const QString& databaseName, const QString&) {
    QString error;
    // Every refusal both shows a message box and records the reason on `conn`.
    auto fail = [&](const QString& why) {
        ShowMsgCaption(QStringLiteral("还原数据库失败！原因：") + why, QStringLiteral("错误"), MsgKind::Error);
        conn.setError(ErrorKind::Other, why);
        return false;
    };
    const QString bare = stripBrackets(databaseName);
    if (!conn.isOpen()) return fail(QStringLiteral("数据库连接未打开"));
    if (!isValidDatabaseName(bare)) return fail(QStringLiteral("数据库名“%1”不合法").arg(bare));
    // Restoring over the set the caller has open is refused, unless the caller is on the registry.
    if (!isRegistryName(conn.currentDatabase()) && physicalDatabaseName(conn.currentDatabase()) == physicalDatabaseName(bare))
        return fail(QStringLiteral("帐套正在使用，请先切换到其他帐套"));

    WaitScope wait(QStringLiteral("正在还原数据库，请稍候..."));
    BackupReader reader;
    if (!reader.open(backupFile, &error)) return fail(error);
    // The 1e-9 margin keeps a version equal to the limit, but stored as a slightly larger double,
    // from being refused.
    if (g_newestRestorable >= 0 && reader.info().setVersion > g_newestRestorable + 1e-9)
        return fail(QStringLiteral("备份文件的版本（%1）比本程序支持的版本（%2）新，请先升级程序")
                        .arg(reader.info().setVersion)
                        .arg(g_newestRestorable));

    Connection work;
    if (!work.open(conn.settings())) return fail(work.lastError().description);
    const QString target = physicalDatabaseName(bare);
    // Taken before any staging work, so no other user opens the set while it is replaced.
    if (!work.lockSetExclusive(bare))
        return fail(QStringLiteral("帐套正在被其他用户使用，不能还原"));

    // Files without checksums are restored after the warning; they are not refused.
    if (!reader.info().verified)
        ShowMsgCaption(QStringLiteral("该备份文件由较早的版本制作，没有校验和，无法验证其数据未被修改。"),
                       QStringLiteral("警告"), MsgKind::Warning);
    // Copies left by restores that crashed go first; this one's copy is held until it is done.
    ClearStaleStagingSets(work);
    const QString temp = CreateStagingDatabase(work, kRestoreStagingPrefix);
    if (temp.isEmpty()) return fail(work.lastError().description);

    bool ok = work.useDatabase(temp);
    if (ok) {
        const RestoreSchemaBuilder& builder = schemaBuilder();
        // A registered builder creates the schema of the file's set version; otherwise the tables
        // come from the manifest.
        ok = builder ? builder(work, reader.info().setVersion) : createTablesFromManifest(work, reader.info());
        if (!ok) error = QStringLiteral("无法建立帐套结构：") + work.lastError().description;
    } else {
        error = work.lastError().description;
    }
    if (ok) {
        // Row copying may run long, so the connection's timeout is lifted for its duration.
        Connection::NoTimeoutScope noTimeout(work);
        ok = copyRows(work, reader, wait, &error);
    }
    // The switch away from the staging database is tried even after a failure, so that the
    // database can be dropped below; `ok` keeps any earlier failure.
    ok = work.useDatabase(QStringLiteral("msdb")) && ok;
    if (ok) {
        ok = work.backend().replaceDatabase(temp, target);
        if (!ok) error = work.lastError().description;
    }
    // On any failure the staging copy is dropped and the target is left as it was.
    if (!ok) {
        if (error.isEmpty()) error = work.lastError().description;
        DropStagingDatabase(work, temp);
        return fail(error);
    }
    work.unlockSetExclusive(temp);
    work.unlockSetExclusive(bare);
    return true;
}

} // namespace jxc

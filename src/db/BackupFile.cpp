/*
 * Writes a database into a single SQLite backup file and reads such files back. The file holds a
 * header table of name/value members, a manifest listing the tables in order with their columns as
 * JSON and their row counts, and one d_-prefixed data table per source table. writeBackupFile
 * copies the tables into a temporary file. It records SHA-256 checksums of each table's rows as
 * read back from that file, and of the header and manifest, then renames the file into place only
 * when everything has succeeded. BackupReader opens a file read-only and checks its structure, row
 * counts and checksums; readRows then hands out the rows table by table.
 */
#include "BackupFile.h"

#include "Connection.h"
#include "SqlFunctions.h"
#include "ValueLimits.h"
#include "Wait.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace jxc {

namespace {

const QString kHeaderTable = QStringLiteral("jxc_backup_header");
const QString kTablesTable = QStringLiteral("jxc_backup_tables");

const QString kTableChecksums = QStringLiteral("table_sha256");
const QString kFileChecksum = QStringLiteral("file_sha256");

// The d_ prefix keeps data tables apart from the header and manifest tables. Lower case matches
// the reader, which lower-cases the names it finds in sqlite_master.
QString dataTableName(const QString& table) { return QStringLiteral("d_") + table.toLower(); }

// One value as the file stores it, with its storage kind and length, so different rows never
// serialise alike.
void addValue(QCryptographicHash& hash, const QVariant& v) {
    // Each value adds a one-letter tag, its byte length and a colon, then its bytes. The integer
    // 12 adds I, "2:", "12", while the text "12" adds T, "2:", "12", so the two hash differently.
    // A null adds N and "0:".
    char tag = 'N';
    QByteArray bytes;
    if (!v.isNull()) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            tag = 'I';
            bytes = QByteArray::number(v.toLongLong());
            break;
        case QMetaType::Double:
            tag = 'R';
            // Seventeen significant digits are enough to carry a double's exact value, so
            // different doubles never print alike.
            bytes = QByteArray::number(v.toDouble(), 'g', 17);
            break;
        case QMetaType::QByteArray:
            tag = 'B';
            bytes = v.toByteArray();
            break;
        default:
            // Every other type, including the text the file stores for dates and times, hashes by
            // its UTF-8 string.
            tag = 'T';
            bytes = v.toString().toUtf8();
        }
    }
    hash.addData(QByteArrayView(&tag, 1));
    hash.addData(QByteArray(QByteArray::number(bytes.size()) + ':'));
    hash.addData(bytes);
}

// Runs `sql` on the file and adds every value of every row to `hash`.
bool hashRows(QSqlDatabase& db, const QString& sql, QCryptographicHash& hash, QString* error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        if (error) *error = q.lastError().text();
        return false;
    }
    const int columns = q.record().count();
    while (q.next()) {
        // A newline before each row marks row boundaries, so moving a value from one row into the
        // next changes the hash. A table with no rows adds nothing.
        hash.addData(QByteArrayView("\n", 1));
        for (int i = 0; i < columns; ++i) addValue(hash, q.value(i));
    }
    // An error met while stepping through rows shows up here rather than in exec, so a read that
    // fails part way is not mistaken for the end of the rows.
    if (q.lastError().isValid()) {
        if (error) *error = q.lastError().text();
        return false;
    }
    return true;
}

// The checksum of a table's rows as the file stores them, in the order they were written. Empty when
// the rows cannot be read.
QString tableChecksum(QSqlDatabase& db, const BackupTable& table, QString* error) {
    QStringList names;
    // Columns follow the manifest's order and rows follow rowid, the order of insertion, so the
    // writer and the reader hash the same sequence.
    for (const ColumnInfo& c : table.columns) names << Connection::quoteIdentifier(c.name);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hashRows(db,
                  QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                      .arg(names.join(QStringLiteral(", ")), dataTableName(table.name)),
                  hash, error))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

// The checksum of the header's other members and the manifest, as the file stores them.
QString fileChecksum(QSqlDatabase& db, QString* error) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Header members other than the file checksum are hashed sorted by name, so the order they
    // were inserted in does not matter. Because table_sha256 is itself a header member, this
    // checksum also covers every per-table checksum.
    if (!hashRows(db,
                  QStringLiteral("SELECT name, value FROM %1 WHERE name <> '%2' ORDER BY name, value")
                      .arg(kHeaderTable, kFileChecksum),
                  hash, error))
        return {};
    hash.addData(QByteArrayView("|tables|"));
    if (!hashRows(db, QStringLiteral("SELECT ord, name, columns, row_count FROM %1 ORDER BY ord").arg(kTablesTable),
                  hash, error))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

QString sqliteType(ColumnInfo::Kind kind) {
    switch (kind) {
    case ColumnInfo::Kind::Integer:
        return QStringLiteral("INTEGER");
    case ColumnInfo::Kind::Real:
        return QStringLiteral("REAL");
    case ColumnInfo::Kind::Blob:
        return QStringLiteral("BLOB");
    default:
        // Text, Date and Timestamp all become TEXT, matching fileValue, which stores dates and
        // times as text.
        return QStringLiteral("TEXT");
    }
}

QJsonArray columnsToJson(const QList<ColumnInfo>& columns) {
    QJsonArray a;
    for (const ColumnInfo& c : columns) {
        QJsonObject o{{QStringLiteral("name"), c.name}, {QStringLiteral("kind"), columnKindName(c.kind)}};
        // Only a positive length and flags that are set are written. columnsFromJson reads absent
        // members as 0 or false.
        if (c.length > 0) o.insert(QStringLiteral("length"), c.length);
        if (c.notNull) o.insert(QStringLiteral("notNull"), true);
        if (c.primaryKey) o.insert(QStringLiteral("primaryKey"), true);
        if (c.identity) o.insert(QStringLiteral("identity"), true);
        a.append(o);
    }
    return a;
}

bool columnsFromJson(const QByteArray& json, QList<ColumnInfo>& out) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isArray()) return false;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        ColumnInfo c;
        c.name = o.value(QStringLiteral("name")).toString();
        // Names are later spliced into SQL, so each must be a plain identifier and each kind must
        // be known. A non-object entry has no name and fails here. An empty array is refused as
        // well.
        if (!isPlainIdentifier(c.name) || !columnKindFromName(o.value(QStringLiteral("kind")).toString(), c.kind))
            return false;
        c.length = o.value(QStringLiteral("length")).toInt();
        c.notNull = o.value(QStringLiteral("notNull")).toBool();
        c.primaryKey = o.value(QStringLiteral("primaryKey")).toBool();
        c.identity = o.value(QStringLiteral("identity")).toBool();
        out << c;
    }
    return !out.isEmpty();
}

// Values as the file stores them: dates and times as text, booleans as integers.
QVariant fileValue(const QVariant& v, ColumnInfo::Kind kind) {
    const QVariant value = valueForKind(v, kind);
    // A null stays null, so it is stored as NULL and later hashes as N rather than as empty text.
    if (kind == ColumnInfo::Kind::Date) return value.isNull() ? value : QVariant(dateText(value.toDate()));
    if (kind == ColumnInfo::Kind::Timestamp) return value.isNull() ? value : QVariant(dateTimeText(value.toDateTime()));
    return value;
}

bool execOn(QSqlDatabase& db, const QString& sql, QString* error) {
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    if (error) *error = q.lastError().text();
    return false;
}

double readSetVersion(Connection& source) {
    // A missing table, a missing row or a failed read all give 0, which the file records as
    // set_version 0.
    if (!source.tableExists(QStringLiteral("S_Version"))) return 0;
    const QVariant v = source.scalar(QStringLiteral("SELECT Version FROM S_Version ORDER BY VID LIMIT 1"));
    return v.isValid() ? v.toDouble() : 0;
}

} // namespace

bool isPlainIdentifier(const QString& name) {
    // Allows one to 63 characters with a letter or underscore first. Both table and column names
    // from a file pass this check before they reach SQL.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

bool writeBackupFile(Connection& source, const QString& databaseName, const QString& filePath, QString* error) {
    const QFileInfo target(filePath);
    // The target directory is created if missing. A failure here stops the backup before any file
    // is touched.
    if (!QDir().mkpath(target.absolutePath())) {
        if (error) *error = QStringLiteral("无法创建目录%1").arg(target.absolutePath());
        return false;
    }
    // Everything goes into filePath plus ".part", so a failure before the final rename leaves any
    // earlier file at filePath as it was. A leftover .part from an earlier run is removed first.
    const QString tmpPath = target.absoluteFilePath() + QStringLiteral(".part");
    QFile::remove(tmpPath);
    // A unique connection name keeps this handle apart from any other backup or reader open at the
    // same time.
    const QString connName = QStringLiteral("jxc_backup_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase out = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName);
        out.setDatabaseName(tmpPath);
        // Journal and sync are off because a failed file is thrown away anyway. All rows go into
        // one transaction, begun here and committed only after the last header member.
        ok = out.open() && execOn(out, QStringLiteral("PRAGMA journal_mode=OFF"), error) &&
             execOn(out, QStringLiteral("PRAGMA synchronous=OFF"), error) &&
             execOn(out, QStringLiteral("CREATE TABLE %1 (name TEXT PRIMARY KEY, value TEXT)").arg(kHeaderTable), error) &&
             execOn(out, QStringLiteral("CREATE TABLE %1 (ord INTEGER PRIMARY KEY, name TEXT NOT NULL, columns TEXT NOT NULL, "
                                        "row_count INTEGER NOT NULL)")
                             .arg(kTablesTable),
                    error) &&
             execOn(out, QStringLiteral("BEGIN"), error);
        // A failed open leaves error unset, so the handle's own error text fills it.
        if (!ok && error && error->isEmpty()) *error = out.lastError().text();

        const QStringList tables = ok ? source.getTableNames() : QStringList();
        QJsonObject checksums;
        WaitScope wait(QStringLiteral("正在备份数据库，请稍候..."));
        for (int t = 0; ok && t < tables.size(); ++t) {
            const QString& table = tables.at(t);
            wait.progress(QStringLiteral("正在备份表%1...").arg(table), t, tables.size());
            const QList<ColumnInfo> columns = source.backend().columns(table);
            // A table whose columns cannot be read, or whose name is not a plain identifier, is
            // left out: no data table, no manifest row, no checksum, and the backup goes on.
            if (columns.isEmpty() || !isPlainIdentifier(table)) continue;
            QStringList defs, names, marks;
            for (const ColumnInfo& c : columns) {
                defs << Connection::quoteIdentifier(c.name) + QLatin1Char(' ') + sqliteType(c.kind);
                names << Connection::quoteIdentifier(c.name);
                marks << QStringLiteral("?");
            }
            ok = execOn(out, QStringLiteral("CREATE TABLE %1 (%2)").arg(dataTableName(table), defs.join(QStringLiteral(", "))),
                        error);
            // The SELECT lists the columns in catalogue order, so value i of each row binds to
            // marker i of the INSERT.
            auto rows = ok ? source.query(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")),
                                                                                  Connection::quoteIdentifier(table)))
                           : std::nullopt;
            if (ok && !rows) {
                ok = false;
                if (error) *error = source.lastError().description;
            }
            qint64 count = 0;
            QSqlQuery insert(out);
            ok = ok && insert.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                          .arg(dataTableName(table), marks.join(QStringLiteral(", "))));
            // count is the number of rows copied. It becomes row_count, which open compares with
            // count(*) on the data table.
            while (ok && rows->next()) {
                for (int i = 0; i < columns.size(); ++i) insert.bindValue(i, fileValue(rows->value(i), columns.at(i).kind));
                ok = insert.exec();
                if (!ok && error) *error = insert.lastError().text();
                ++count;
            }
            if (!ok) break;
            QSqlQuery manifest(out);
            manifest.prepare(QStringLiteral("INSERT INTO %1 (ord, name, columns, row_count) VALUES (?, ?, ?, ?)").arg(kTablesTable));
            // ord is the table's index among all source tables, so a skipped table leaves a gap.
            // Readers only sort by ord.
            manifest.addBindValue(t);
            manifest.addBindValue(table);
            manifest.addBindValue(QString::fromUtf8(QJsonDocument(columnsToJson(columns)).toJson(QJsonDocument::Compact)));
            manifest.addBindValue(count);
            ok = manifest.exec();
            if (!ok && error) *error = manifest.lastError().text();
            // Read back from the file: the checksum is of what a restore will read.
            const QString sum = ok ? tableChecksum(out, BackupTable{table, columns, count}, error) : QString();
            // An empty checksum means reading back failed, with error already set by hashRows.
            ok = ok && !sum.isEmpty();
            checksums.insert(table, sum);
        }
        if (ok) {
            // set_version uses up to 15 significant digits, so 1.05 is written as 1.05 and not as
            // the double's longer expansion.
            const QList<std::pair<QString, QString>> header = {
                {QStringLiteral("format_version"), QString::number(kBackupFormatVersion)},
                {QStringLiteral("set_version"), QString::number(readSetVersion(source), 'g', 15)},
                {QStringLiteral("source_backend"), source.driverText()},
                {QStringLiteral("created_at"), dateTimeText(QDateTime::currentDateTime())},
                {QStringLiteral("database_name"), databaseName},
                {kTableChecksums, QString::fromUtf8(QJsonDocument(checksums).toJson(QJsonDocument::Compact))},
            };
            auto addMember = [&](const QString& name, const QString& value) {
                QSqlQuery q(out);
                q.prepare(QStringLiteral("INSERT INTO %1 (name, value) VALUES (?, ?)").arg(kHeaderTable));
                q.addBindValue(name);
                q.addBindValue(value);
                if (q.exec()) return true;
                if (error) *error = q.lastError().text();
                return false;
            };
            // Members are added in order and the loop stops at the first failure. The file
            // checksum is computed only after all of them, table_sha256 included, are in, and it
            // is added last so that it covers them but not itself.
            for (const auto& [name, value] : header) ok = ok && addMember(name, value);
            const QString whole = ok ? fileChecksum(out, error) : QString();
            ok = ok && !whole.isEmpty() && addMember(kFileChecksum, whole) &&
                 execOn(out, QStringLiteral("COMMIT"), error);
        }
        out.close();
    }
    // This runs only after the block above has closed and destroyed every handle on the
    // connection, as Qt needs before it removes one.
    QSqlDatabase::removeDatabase(connName);
    if (ok) {
        // QFile::rename does not overwrite an existing file, so the old file at filePath is
        // removed first.
        QFile::remove(filePath);
        ok = QFile::rename(tmpPath, filePath);
        if (!ok && error) *error = QStringLiteral("无法写入文件%1").arg(filePath);
    }
    // On any failure the temporary file is deleted, whether it is complete or not.
    if (!ok) QFile::remove(tmpPath);
    return ok;
}

BackupReader::BackupReader()
    : m_connectionName(QStringLiteral("jxc_restore_") + QUuid::createUuid().toString(QUuid::Id128)) {}

// The handle is fetched without opening it, only to close it, and inside a block so that it is
// released before removeDatabase.
BackupReader::~BackupReader() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool BackupReader::open(const QString& filePath, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!QFileInfo(filePath).isFile()) return fail(QStringLiteral("文件%1不存在").arg(filePath));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(filePath);
    // The file is opened read-only, and query_only below also refuses writes through this handle.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) return fail(QStringLiteral("无法打开备份文件：") + db.lastError().text());
    QString e;
    // Nothing in the file may run code of its own: no trusted schema, and only plain tables are read.
    if (!execOn(db, QStringLiteral("PRAGMA trusted_schema=OFF"), &e) || !execOn(db, QStringLiteral("PRAGMA query_only=ON"), &e))
        return fail(QStringLiteral("不是有效的备份文件（%1）").arg(e));
    // Object names go into the map lower-cased, matching dataTableName. The header and manifest
    // must exist as real tables, not views.
    QSqlQuery kinds(db);
    if (!kinds.exec(QStringLiteral("SELECT name, type FROM sqlite_master")))
        return fail(QStringLiteral("不是有效的备份文件（%1）").arg(kinds.lastError().text()));
    QHash<QString, QString> objects;
    while (kinds.next()) objects.insert(kinds.value(0).toString().toLower(), kinds.value(1).toString());
    if (objects.value(kHeaderTable) != QLatin1String("table") || objects.value(kTablesTable) != QLatin1String("table"))
        return fail(QStringLiteral("不是本系统的备份文件"));

    QSqlQuery header(db);
    if (!header.exec(QStringLiteral("SELECT name, value FROM %1").arg(kHeaderTable)))
        return fail(QStringLiteral("备份文件已损坏（%1）").arg(header.lastError().text()));
    QHash<QString, QString> values;
    while (header.next()) values.insert(header.value(0).toString(), header.value(1).toString());
    // A missing or non-numeric format_version fails. Versions from 1 up to kBackupFormatVersion
    // are accepted.
    bool okNumber = false;
    m_info.formatVersion = values.value(QStringLiteral("format_version")).toInt(&okNumber);
    if (!okNumber) return fail(QStringLiteral("备份文件缺少格式版本"));
    if (m_info.formatVersion > kBackupFormatVersion || m_info.formatVersion < 1)
        return fail(QStringLiteral("备份文件的格式版本%1不受本程序支持").arg(m_info.formatVersion));
    // set_version reads as 0 when it is missing or not a number. This reader leaves judging it to
    // the caller.
    m_info.setVersion = values.value(QStringLiteral("set_version")).toDouble();
    m_info.sourceBackend = values.value(QStringLiteral("source_backend"));
    m_info.createdAt = values.value(QStringLiteral("created_at"));
    m_info.databaseName = values.value(QStringLiteral("database_name"));

    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT name, columns, row_count FROM %1 ORDER BY ord").arg(kTablesTable)))
        return fail(QStringLiteral("备份文件已损坏（%1）").arg(tables.lastError().text()));
    // Names are compared lower-cased, so Goods and GOODS in one manifest count as a duplicate,
    // since both would map to d_goods.
    QSet<QString> seen;
    while (tables.next()) {
        BackupTable t;
        t.name = tables.value(0).toString();
        t.rowCount = tables.value(2).toLongLong();
        if (!isPlainIdentifier(t.name) || seen.contains(t.name.toLower()) ||
            !columnsFromJson(tables.value(1).toString().toUtf8(), t.columns))
            return fail(QStringLiteral("备份文件的表目录已损坏"));
        seen.insert(t.name.toLower());
        if (objects.value(dataTableName(t.name)) != QLatin1String("table"))
            return fail(QStringLiteral("备份文件缺少表%1").arg(t.name));
        // Each data table's actual row count must equal the manifest's row_count before any
        // checksum is computed.
        QSqlQuery count(db);
        if (!count.exec(QStringLiteral("SELECT count(*) FROM %1").arg(dataTableName(t.name))) || !count.next())
            return fail(QStringLiteral("备份文件已损坏（%1）").arg(count.lastError().text()));
        if (count.value(0).toLongLong() != t.rowCount)
            return fail(QStringLiteral("备份文件中表%1的行数不符").arg(t.name));
        m_info.tables << t;
    }
    // A manifest with no tables is refused even when the header is sound.
    if (m_info.tables.isEmpty()) return fail(QStringLiteral("备份文件中没有数据表"));

    // Without either checksum the file predates them; with one of them only, one was taken out.
    const bool hasTableSums = values.contains(kTableChecksums), hasFileSum = values.contains(kFileChecksum);
    // A file with neither checksum opens without verified being set, so callers can tell it from a
    // file whose checksums matched.
    if (!hasTableSums && !hasFileSum) return true;
    const QString altered = QStringLiteral("，文件可能已被修改或损坏");
    if (!hasTableSums || !hasFileSum) return fail(QStringLiteral("备份文件的校验和不完整") + altered);
    // The file checksum is checked first. It covers the header member holding the table checksums,
    // so a table checksum edited together with its rows is caught here.
    const QString whole = fileChecksum(db, &e);
    if (whole.isEmpty()) return fail(QStringLiteral("备份文件已损坏（%1）").arg(e));
    if (whole != values.value(kFileChecksum)) return fail(QStringLiteral("备份文件的校验和不符") + altered);
    // A table missing from the JSON yields an empty string, which never equals a computed hex
    // checksum, so that table fails.
    const QJsonObject sums = QJsonDocument::fromJson(values.value(kTableChecksums).toUtf8()).object();
    for (const BackupTable& t : std::as_const(m_info.tables)) {
        const QString sum = tableChecksum(db, t, &e);
        if (sum.isEmpty()) return fail(QStringLiteral("备份文件已损坏（%1）").arg(e));
        if (sum != sums.value(t.name).toString())
            return fail(QStringLiteral("备份文件中表%1的数据与校验和不符").arg(canonicalName(t.name)) + altered);
    }
    m_info.verified = true;
    return true;
}

// Reads a table returned by open, with columns in manifest order and values as the file holds
// them, dates as text. Returning false from the callback stops the read without setting error. The
// same list is refilled for each row, so the callback must copy anything it keeps.
bool BackupReader::readRows(const BackupTable& table, const std::function<bool(const QVariantList&)>& row,
                            QString* error) {
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QStringList names;
    for (const ColumnInfo& c : table.columns) names << Connection::quoteIdentifier(c.name);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), dataTableName(table.name)))) {
        if (error) *error = QStringLiteral("备份文件已损坏（%1）").arg(q.lastError().text());
        return false;
    }
    QVariantList values;
    values.reserve(table.columns.size());
    while (q.next()) {
        values.clear();
        for (int i = 0; i < table.columns.size(); ++i) values << q.value(i);
        if (!row(values)) return false;
    }
    // A read error part way through the rows is reported here rather than being taken for the end
    // of the table.
    if (q.lastError().isValid()) {
        if (error) *error = QStringLiteral("备份文件已损坏（%1）").arg(q.lastError().text());
        return false;
    }
    return true;
}

} // namespace jxc

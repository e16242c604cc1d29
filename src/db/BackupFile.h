#pragma once

#include "Backend.h"

#include <QList>
#include <QString>

#include <optional>

namespace jxc {

class Connection;

// A backup file is one self-contained SQLite file: a header (format version, the set's version, the
// source backend, when), a manifest of the set's tables with their columns and row counts, and one
// table "d_<name>" of rows per set table. It is outside input when restored: opened read-only, checked,
// and only its rows are read, by statements the program writes itself.
//
// The header also holds SHA-256 checksums: "table_sha256" (a JSON object, each table's name to the
// checksum of its rows as stored in the file) and "file_sha256" (of every other header member and the
// manifest). Backups made before them lack both and are still read, unverified; the format version
// stays 1 so that older programs read the newer files too.
constexpr int kBackupFormatVersion = 1;

struct BackupTable {
    QString name;
    QList<ColumnInfo> columns;
    qint64 rowCount = 0;
};

struct BackupInfo {
    int formatVersion = 0;
    double setVersion = 0;
    QString sourceBackend;
    QString createdAt;
    QString databaseName;
    QList<BackupTable> tables;
    bool verified = false; // the checksums were there and matched (false: a backup made before them)
};

// Writes every table of the set open on `source` into `filePath` (replaced only when complete).
bool writeBackupFile(Connection& source, const QString& databaseName, const QString& filePath, QString* error);

// Reads a backup file's rows table by table. Every check happens in open(), the checksums' too: a
// file whose rows or header differ from what its backup wrote is refused.
class BackupReader {
public:
    BackupReader();
    ~BackupReader();
    bool open(const QString& filePath, QString* error);
    const BackupInfo& info() const { return m_info; }
    // Calls `row` for each stored row of `table` with values in the order of its manifest columns.
    bool readRows(const BackupTable& table, const std::function<bool(const QVariantList&)>& row, QString* error);

private:
    QString m_connectionName;
    BackupInfo m_info;
};

bool isPlainIdentifier(const QString& name);

} // namespace jxc

/*
 * Opens the upgrade reference set, kept as an SQLite database inside a folder, or makes it on
 * first use. open connects with the folder as the data directory, creates the set when absent, and
 * otherwise upgrades its structure when its recorded version is behind the schema's latest.
 */
#include "ReferenceData.h"

#include "ConnectionConfig.h"
#include "ServerOps.h"

#include <QDir>
#include <QFileInfo>

namespace jxc {

namespace {

const QString kReferenceName = QStringLiteral("SysDB");

} // namespace

ReferenceData::ReferenceData(QString folder, AccountSchema schema)
    : m_folder(std::move(folder)), m_schema(std::move(schema)) {}

// Example: SQLite with data directory D gives D/Upgrade; otherwise the result is Upgrade beside
// the configuration file, or inside the default data directory.
QString ReferenceData::folderFor(const ConnectionSettings& settings, const QString& configPath) {
    QString base;
    if (settings.driver == Driver::SQLite && !settings.dataDir.isEmpty())
        base = settings.dataDir;
    else if (!configPath.isEmpty())
        base = QFileInfo(configPath).absolutePath();
    else
        base = DefaultDataDir();
    return QDir(base).filePath(QStringLiteral("Upgrade"));
}

// Keeps the first reason recorded: an earlier message wins over the Connection's error, and the
// generic text is used only when both are empty.
bool ReferenceData::fail() {
    if (m_error.isEmpty()) m_error = m_conn.lastError().description;
    if (m_error.isEmpty()) m_error = QStringLiteral("不能打开升级参考数据“%1”").arg(m_folder);
    return false;
}

bool ReferenceData::create() {
    if (!CreateDatabase(m_conn, kReferenceName)) return fail();
    if (UseDatabase(m_conn, kReferenceName) && m_schema.createAccountSchema(m_conn) &&
        m_schema.loadSystemData(m_conn))
        return true;
    // fail runs before the cleanup so that the kept reason is the one that stopped creation; msdb
    // is made current before the half-made set is dropped.
    fail();
    UseDatabase(m_conn, QStringLiteral("msdb"));
    DropDatabase(m_conn, kReferenceName);
    return false;
}

bool ReferenceData::open() {
    m_error.clear();
    ConnectionSettings settings;
    settings.driver = Driver::SQLite;
    settings.dataDir = m_folder;
    if (!m_conn.isOpen() && !m_conn.open(settings)) return fail();
    if (!DatabaseExists(m_conn, kReferenceName)) return create();
    if (!UseDatabase(m_conn, kReferenceName)) return fail();
    const double recorded = version();
    if (recorded < 0) return fail();
    if (recorded < m_schema.latestVersion() - 1e-9 && !m_schema.upgradeAccountSchema(m_conn)) return fail();
    return true;
}

double ReferenceData::version() {
    return m_schema.recordedVersion(m_conn);
}

} // namespace jxc

/*
 * Builds the server operations the account-set code uses on top of Connection and its backend:
 * opening or testing a connection, running GO-separated script files, and creating, dropping,
 * selecting and checking databases. Each database operation strips brackets from the caller's
 * name, validates the bare name, and passes the physical name from DatabaseNames to the backend.
 */
#include "ServerOps.h"

#include "Backend.h"
#include "DatabaseNames.h"
#include "Messages.h"
#include "Wait.h"

#include <QFile>
#include <QTextStream>

namespace jxc {

// The wait form stays up for both the open and the database switch. If the switch fails, the
// connection is closed again, so a false return leaves no half-open connection.
bool OpenServerConnection(Connection& conn, const ConnectionSettings& settings, const QString& databaseName) {
    WaitScope wait(QStringLiteral("正在与服务器建立连接，请稍候..."));
    if (!conn.open(settings)) return false;
    if (!databaseName.isEmpty() && !conn.useDatabase(databaseName)) {
        conn.close();
        return false;
    }
    return true;
}

// The 35-second time-out is set on a copy, so the caller's settings are unchanged. The probe is
// closed on every path, and only the result is kept.
bool TestServerConnection(const ConnectionSettings& settings, const QString& databaseName) {
    WaitScope wait(QStringLiteral("正在测试服务器连接，请稍候..."));
    ConnectionSettings s = settings;
    s.connectTimeoutSeconds = 35;
    Connection probe;
    bool ok = probe.open(s);
    if (ok && !databaseName.isEmpty()) ok = probe.useDatabase(databaseName);
    probe.close();
    return ok;
}

// A separator is a line whose whole text is GO in any case, after a trailing CR is removed; "GO 5"
// or " GO" stays inside the batch. Example: "a\nGO\n\nGO\nb\n" gives the lines a, GO, empty, GO,
// b, empty. The final empty line is skipped and the blank middle batch is dropped, leaving "a\r\n"
// and "b\r\n".
QStringList SplitScriptBatches(const QString& text) {
    QStringList batches;
    QString batch;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (i == lines.size() - 1 && line.isEmpty()) break; // the text's final line break
        if (line.toUpper() == QLatin1String("GO")) {
            if (!batch.trimmed().isEmpty()) batches << batch;
            batch.clear();
        } else {
            batch += line + QStringLiteral("\r\n");
        }
    }
    if (!batch.trimmed().isEmpty()) batches << batch;
    return batches;
}

// The whole file is read as UTF-8 and split before anything runs, so progress can show batch i of
// N. The first failing batch stops the run, and later batches are not sent.
bool ExecuteScriptFile(Connection& conn, const QString& filePath) {
    QFile file(filePath);
    if (!file.exists()) {
        ShowMsg(QStringLiteral("文件%1不存在!").arg(filePath), MsgKind::Info);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMsgCaption(QStringLiteral("执行SQL脚本文件错！原因：") + file.errorString(), QString(), MsgKind::Error);
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    const QStringList batches = SplitScriptBatches(text);
    WaitScope wait(QStringLiteral("正在执行SQL脚本，请稍候..."));
    for (int i = 0; i < batches.size(); ++i) {
        wait.progress(QString(), i, batches.size());
        if (!conn.execBatch(batches.at(i))) {
            ShowMsgCaption(QStringLiteral("执行SQL脚本文件错！原因：") + conn.lastError().description, QString(),
                           MsgKind::Error);
            return false;
        }
    }
    return true;
}

// An existing name returns false without the backend being asked to create it.
bool CreateDatabase(Connection& conn, const QString& name) {
    const QString bare = stripBrackets(name);
    if (!conn.isOpen() || !isValidDatabaseName(bare)) return false;
    Connection::NoTimeoutScope noTimeout(conn);
    conn.clearError();
    // Names are unique without regard to case.
    if (conn.backend().databaseExists(physicalDatabaseName(bare))) return false;
    return conn.backend().createDatabase(physicalDatabaseName(bare));
}

bool DropDatabase(Connection& conn, const QString& name) {
    const QString bare = stripBrackets(name);
    if (!conn.isOpen() || !isValidDatabaseName(bare)) return false;
    conn.clearError();
    return conn.backend().dropDatabase(physicalDatabaseName(bare));
}

bool UseDatabase(Connection& conn, const QString& name) { return conn.useDatabase(name); }

// The registry name is accepted before the validity test, so it counts as present even if
// isValidDatabaseName would reject it.
bool DatabaseExists(Connection& conn, const QString& name) {
    const QString bare = stripBrackets(name);
    if (!conn.isOpen()) return false;
    if (isRegistryName(bare)) return true;
    if (!isValidDatabaseName(bare)) return false;
    return conn.backend().databaseExists(physicalDatabaseName(bare));
}

QString GetMasterDataPath(Connection& conn) { return conn.isOpen() ? conn.backend().masterDataPath() : QString(); }

} // namespace jxc

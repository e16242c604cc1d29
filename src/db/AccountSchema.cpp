/*
 * Builds, upgrades and rebuilds the structure of an account set on the connection's current
 * database by running script files from a SchemaSource: a version script, numbered step scripts, a
 * views script and system-data scripts, and it registers procedure scripts with Connection. Each
 * public operation wraps its work in a WorkTransaction, so it joins a transaction the caller
 * already has open or else commits or rolls back as one of its own. A failure returns false and
 * leaves the reason on the connection. The number stored in S_Version is derived from how many
 * steps have run, and an upgrade runs only the steps past that number. The free functions at the
 * end do the same with a default-constructed AccountSchema.
 */
#include "AccountSchema.h"

#include "SchemaScript.h"
#include "TextLengthGuards.h"

#include <QRegularExpression>

#include <cmath>

namespace jxc {

namespace {

// Joins the caller's transaction when there is one, else runs one of its own.
class WorkTransaction {
public:
    // m_own is fixed at construction. When the caller already has a transaction open, this object
    // never begins, commits or rolls back: ok() is true and commit() just returns true, so the
    // caller's own commit or rollback decides the outcome.
    explicit WorkTransaction(Connection& conn) : m_conn(conn), m_own(!conn.inTransaction()) {
        m_ok = !m_own || conn.beginTrans();
    }
    ~WorkTransaction() {
        // Rolls back only a transaction this object began successfully and never committed. That
        // is how every early return false below undoes partial work. commit() marks the
        // transaction done even when the commit itself fails, so no rollback follows it.
        if (m_own && m_ok && !m_done) m_conn.rollbackTrans();
    }
    bool ok() const { return m_ok; }
    bool commit() {
        m_done = true;
        return !m_own || m_conn.commitTrans();
    }

private:
    Connection& m_conn;
    bool m_own;
    bool m_ok = false;
    bool m_done = false;
};

QString versionText(double version) {
    // Two decimals match the 0.01 spacing between steps, so step 6 prints as 1.05.
    return QString::number(version, 'f', 2);
}

// Runs a script statement by statement; on failure the reason names the script and the statement.
bool runStatements(Connection& conn, const QString& scriptName, const QString& sql, const QString& what) {
    const QStringList statements = SchemaScript::splitStatements(sql);
    for (int i = 0; i < statements.size(); ++i) {
        // Stops at the first failing statement. The message numbers statements from 1 and keeps
        // the server's error kind, replacing only its description.
        if (conn.exec(statements.at(i))) continue;
        const DbError cause = conn.lastError();
        conn.setError(cause.kind, QStringLiteral("%1“%2”第%3条语句出错：%4")
                                      .arg(what, scriptName)
                                      .arg(i + 1)
                                      .arg(cause.description));
        return false;
    }
    return true;
}

} // namespace

double schemaVersionOfStep(int step) {
    // Step 1 is version 1.00 and each later step adds 0.01, so step 12 gives 1 + 11/100 = 1.11.
    // Zero and negative steps give 0.0, the value that means no schema.
    return step <= 0 ? 0.0 : 1.0 + (step - 1) / 100.0;
}

int schemaStepOfVersion(double version) {
    // This is the inverse of schemaVersionOfStep. lround absorbs the binary error of values such
    // as 1.11, whose (version - 1) * 100 lands a hair off 11, so it still gives step 12. Versions
    // within 1e-9 below 1.0 count as step 1.
    if (version < 1.0 - 1e-9) return 0;
    return int(std::lround((version - 1.0) * 100.0)) + 1;
}

AccountSchema::AccountSchema(SchemaSource source) : m_source(std::move(source)) {}

int AccountSchema::latestStep() const {
    // This is the number of step files. When they cannot be read it is 0, which makes
    // latestVersion() 0 as well.
    return int(m_source.stepFiles().size());
}

bool AccountSchema::fail(Connection& conn, const QString& why) const {
    // Always returns false, so callers can write return fail(...). The error kind is always Other.
    conn.setError(ErrorKind::Other, why);
    return false;
}

bool AccountSchema::runSchemaFile(Connection& conn, const QString& path) const {
    SchemaScript script;
    QString error, sql;
    // A load or translate error is stored with kind Other. Statement errors keep the server's kind
    // through runStatements.
    if (!SchemaScript::load(path, script, &error)) return fail(conn, error);
    if (!SchemaScript::translate(script.text(), conn.driver(), sql, &error))
        return fail(conn, QStringLiteral("“%1”中%2").arg(script.name(), error));
    return runStatements(conn, script.name(), sql, QStringLiteral("执行"));
}

// A system-data script names its table and what an upgrade does with it: "replace" reloads the
// table, "add" reruns the script (its rows skip keys already there), "none" leaves the table alone.
bool AccountSchema::runDataFile(Connection& conn, const QString& path, bool refresh) const {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    SchemaScript script;
    QString error;
    if (!SchemaScript::load(path, script, &error)) return fail(conn, error);
    const QString table = script.directive(QStringLiteral("table"));
    const QString mode = script.directive(QStringLiteral("upgrade"));
    // The table name is spliced unquoted into the DELETE below, so it must be a plain identifier.
    // A missing or unknown upgrade mode is refused before anything runs.
    if (!identifier.match(table).hasMatch() ||
        !QStringList{QStringLiteral("replace"), QStringLiteral("add"), QStringLiteral("none")}.contains(mode))
        return fail(conn, QStringLiteral("系统数据文件“%1”缺少 @table 或 @upgrade 说明").arg(script.name()));
    // On a first load (refresh false) every mode runs its script. On an upgrade, "none" skips the
    // file and "replace" empties the table first, so the script reloads it whole.
    if (refresh && mode == QLatin1String("none")) return true;
    if (refresh && mode == QLatin1String("replace") && !conn.exec(QStringLiteral("DELETE FROM ") + table)) {
        const DbError cause = conn.lastError();
        conn.setError(cause.kind, QStringLiteral("清除系统表“%1”出错：%2").arg(table, cause.description));
        return false;
    }
    QString sql;
    if (!SchemaScript::translateData(script.text(), conn.driver(), sql, &error))
        return fail(conn, QStringLiteral("“%1”中%2").arg(script.name(), error));
    return runStatements(conn, script.name(), sql, QStringLiteral("装入系统数据"));
}

bool AccountSchema::runSteps(Connection& conn, const QStringList& steps, int from, int to) const {
    // steps holds file paths in step order, so step N is at index N-1. When from is greater than
    // to, nothing runs and the call succeeds.
    for (int step = from; step <= to; ++step)
        if (!runSchemaFile(conn, steps.at(step - 1))) return false;
    return true;
}

// Steps may change the tables a view reads, so the views go first and come back after the steps.
bool AccountSchema::dropViews(Connection& conn) const {
    // Only the DROP VIEW IF EXISTS lines of the views file are picked out and run, so the views go
    // away without being created again here. A views file with no such line drops nothing.
    static const QRegularExpression dropView(QStringLiteral("DROP VIEW IF EXISTS [A-Za-z_][A-Za-z0-9_]*;"),
                                             QRegularExpression::CaseInsensitiveOption);
    SchemaScript views;
    QString error;
    if (!SchemaScript::load(m_source.viewsFile(), views, &error)) return fail(conn, error);
    QStringList drops;
    for (auto it = dropView.globalMatch(views.text()); it.hasNext();)
        drops << it.next().captured(0);
    return runStatements(conn, views.name(), drops.join(QLatin1Char('\n')), QStringLiteral("执行"));
}

bool AccountSchema::writeVersion(Connection& conn, int step) const {
    // S_Version is emptied first, so after this call it holds the single row VID 1, which
    // recordedVersion reads.
    return conn.exec(QStringLiteral("DELETE FROM S_Version")) &&
           conn.exec(QStringLiteral("INSERT INTO S_Version (VID, Version) VALUES (1, :version)"),
                     {{QStringLiteral("version"), schemaVersionOfStep(step)}});
}

double AccountSchema::recordedVersion(Connection& conn) const {
    // There are three outcomes: -1 when the table check or the query fails (the error stays on the
    // connection), 0 when S_Version is absent or has no row, and otherwise the stored number.
    if (!conn.tableExists(QStringLiteral("S_Version"))) return conn.lastError().isError() ? -1 : 0;
    auto q = conn.query(QStringLiteral("SELECT Version FROM S_Version ORDER BY VID LIMIT 1"));
    if (!q) return -1;
    return q->next() ? q->value(0).toDouble() : 0;
}

bool AccountSchema::createRegistry(Connection& conn) const {
    return runSchemaFile(conn, m_source.registryFile());
}

bool AccountSchema::createAccountSchema(Connection& conn, int upToStep) const {
    // The schema goes into whatever database is current, so the registry database is refused.
    if (conn.isRegistryCurrent()) return fail(conn, QStringLiteral("请先选择要建立结构的帐套数据库"));
    QString error;
    const QStringList steps = m_source.stepFiles(&error);
    if (steps.isEmpty()) return fail(conn, error);
    // A negative upToStep means every step. Zero or a number past the last step is refused. With
    // 40 step files, -1 gives last = 40, while 41 fails and the message names 41.
    const int last = upToStep < 0 ? int(steps.size()) : upToStep;
    if (last < 1 || last > steps.size())
        return fail(conn, QStringLiteral("帐套结构没有第%1步").arg(upToStep));
    // An existing S_Version marks a set that already has a structure, so creation never runs twice
    // on one set.
    if (conn.tableExists(QStringLiteral("S_Version")))
        return fail(conn, QStringLiteral("帐套“%1”已经建立了数据结构").arg(conn.currentDatabase()));

    Connection::NoTimeoutScope noTimeout(conn);
    WorkTransaction t(conn);
    // The version script runs first so that S_Version exists when writeVersion fills it at the
    // end.
    if (!t.ok() || !runSchemaFile(conn, m_source.versionFile()) || !runSteps(conn, steps, 1, last))
        return false;
    // Views and text-length guards are installed only when the last step runs. A build up to step
    // k records step k's version without them.
    if (last == steps.size() &&
        (!runSchemaFile(conn, m_source.viewsFile()) || !installTextLengthGuards(conn)))
        return false;
    if (!writeVersion(conn, last) || !t.commit()) return false;
    // registerProcedures reports into a string rather than the connection, so fail copies its
    // message onto the connection. Registration happens after the commit.
    return registerProcedures(&error) || fail(conn, error);
}

bool AccountSchema::loadSystemData(Connection& conn) const {
    WorkTransaction t(conn);
    if (!t.ok()) return false;
    for (const QString& file : m_source.systemDataFiles())
        if (!runDataFile(conn, file, false)) return false;
    return t.commit();
}

bool AccountSchema::upgradeAccountSchema(Connection& conn, const UpgradeStageFn& onStage) const {
    auto stage = [&](UpgradeStage st) {
        if (onStage) onStage(st);
        // Returns true so that a stage report can sit inside the chain of && checks without
        // stopping it.
        return true;
    };
    if (conn.isRegistryCurrent()) return fail(conn, QStringLiteral("请先选择要升级的帐套数据库"));
    QString error;
    const QStringList steps = m_source.stepFiles(&error);
    if (steps.isEmpty()) return fail(conn, error);
    // The table check comes before recordedVersion, which reports a missing table as version 0.
    // Such a set then gets the version script and every step from 1.
    const bool hasVersionTable = conn.tableExists(QStringLiteral("S_Version"));
    const double version = recordedVersion(conn);
    if (version < 0) return false;
    const int current = schemaStepOfVersion(version);
    const int latest = int(steps.size());
    // With 40 steps, a set at 1.40 maps to step 41 and is refused.
    if (current > latest)
        return fail(conn, QStringLiteral(
                              "帐套的版本（%1）比本程序支持的版本（%2）新，不能使用该帐套。请先升级本程序。")
                              .arg(versionText(version), versionText(schemaVersionOfStep(latest))));
    // A set already at the latest step only needs its procedures registered. Nothing in the set is
    // touched.
    if (current == latest && hasVersionTable) return registerProcedures(&error) || fail(conn, error);

    Connection::NoTimeoutScope noTimeout(conn);
    WorkTransaction t(conn);
    if (!t.ok()) return false;
    if (!hasVersionTable && !runSchemaFile(conn, m_source.versionFile())) return false;
    // Order matters. Views and text-length guards are dropped before the steps change the tables
    // under them and are reinstalled after the steps. Each stage report fires just before its
    // part.
    if (!stage(UpgradeStage::Structure) || !dropViews(conn) || !dropTextLengthGuards(conn) ||
        !runSteps(conn, steps, current + 1, latest) || !installTextLengthGuards(conn) ||
        !stage(UpgradeStage::Views) || !runSchemaFile(conn, m_source.viewsFile()))
        return false;
    stage(UpgradeStage::SystemTables);
    // Here refresh is true, so each file's upgrade mode decides whether it is skipped, reloaded or
    // rerun.
    for (const QString& file : m_source.systemDataFiles())
        if (!runDataFile(conn, file, true)) return false;
    if (!writeVersion(conn, latest) || !t.commit()) return false;
    stage(UpgradeStage::Procedures);
    return registerProcedures(&error) || fail(conn, error);
}

bool AccountSchema::createSchemaForRestore(Connection& conn, double setVersion) const {
    QString error;
    const QStringList steps = m_source.stepFiles(&error);
    if (steps.isEmpty()) return fail(conn, error);
    const int step = schemaStepOfVersion(setVersion);
    // Builds the backup's own version rather than the latest. It writes no version row and
    // registers nothing. A version below 1 maps to step 0 and is refused.
    if (step < 1) return fail(conn, QStringLiteral("备份文件没有记录帐套的版本"));
    if (step > steps.size())
        return fail(conn,
                    QStringLiteral("备份的帐套版本（%1）比本程序支持的版本（%2）新")
                        .arg(versionText(setVersion), versionText(schemaVersionOfStep(int(steps.size())))));
    Connection::NoTimeoutScope noTimeout(conn);
    WorkTransaction t(conn);
    if (!t.ok() || !runSchemaFile(conn, m_source.versionFile()) || !runSteps(conn, steps, 1, step))
        return false;
    if (step == steps.size() &&
        (!runSchemaFile(conn, m_source.viewsFile()) || !installTextLengthGuards(conn)))
        return false;
    return t.commit();
}

bool AccountSchema::loadDemoData(Connection& conn) const {
    WorkTransaction t(conn);
    if (!t.ok()) return false;
    for (const QString& file : m_source.demoDataFiles()) {
        SchemaScript script;
        QString error;
        if (!SchemaScript::load(file, script, &error)) return fail(conn, error);
        // Demo scripts run as loaded, without the driver translation that schema and data scripts
        // go through.
        if (!runStatements(conn, script.name(), script.text(), QStringLiteral("装入演示数据"))) return false;
    }
    return t.commit();
}

bool AccountSchema::registerProcedures(QString* error) const {
    // Each file must carry a procedure directive. The params directive is split on commas and
    // whitespace, so "a, b c" gives three names. No database is touched, and files registered
    // before a failing one stay registered.
    for (const QString& file : m_source.procedureFiles()) {
        SchemaScript script;
        if (!SchemaScript::load(file, script, error)) return false;
        const QString name = script.directive(QStringLiteral("procedure"));
        if (name.isEmpty()) {
            if (error) *error = QStringLiteral("过程文件“%1”缺少 @procedure 说明").arg(script.name());
            return false;
        }
        const QStringList params =
            script.directive(QStringLiteral("params"))
                .split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
        Connection::registerProcedure(name, script.statementText(), params);
    }
    return true;
}

// Each wrapper builds a fresh AccountSchema with the built-in sources for a single call.
bool createRegistry(Connection& conn) {
    return AccountSchema().createRegistry(conn);
}
bool createAccountSchema(Connection& conn, int upToStep) {
    return AccountSchema().createAccountSchema(conn, upToStep);
}
bool loadSystemData(Connection& conn) {
    return AccountSchema().loadSystemData(conn);
}
bool upgradeAccountSchema(Connection& conn, const UpgradeStageFn& onStage) {
    return AccountSchema().upgradeAccountSchema(conn, onStage);
}
bool loadDemoData(Connection& conn) {
    return AccountSchema().loadDemoData(conn);
}
bool registerAccountProcedures() {
    return AccountSchema().registerProcedures();
}
double latestSchemaVersion() {
    return AccountSchema().latestVersion();
}

} // namespace jxc

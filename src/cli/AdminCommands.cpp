/*
 * Implements the jxc-admin command line. parse splits the arguments into global options, the
 * command, and its arguments and flags. checkCommand validates them before any connection is made,
 * and runAdmin then builds an Admin that connects and dispatches to one method per command. Most
 * methods open the named set through openSet, which also picks the working operator. Each method
 * sets the confirmed flag of AdminMessages around its prompting calls and clears it afterwards.
 * The global working state is saved before a run and restored after it.
 */
#include "AdminCommands.h"

#include "AdminMessages.h"
#include "BillPosting.h"
#include "DemoBills.h"
#include "GenerateCommand.h"
#include "LabelCommands.h"
#include "PosImport.h"
#include "ReadOnlySql.h"
#include "ReportCommand.h"
#include "StockCountCommands.h"
#include "StoredBills.h"

#include "admin/MajorUpgrade.h"
#include "reports/BillCleanup.h"
#include "bills/engine/TradeTotals.h"
#include "admin/SystemDataExport.h"
#include "db/OperatorPassword.h"
#include "db/ReferenceData.h"

#include "db/AccountBackup.h"
#include "db/AccountRegistry.h"
#include "db/AccountSchema.h"
#include "db/AccountSupport.h"
#include "db/BasicQueries.h"
#include "db/ClearAccountData.h"
#include "db/Connection.h"
#include "db/ConnectionConfig.h"
#include "db/CreateAccountSet.h"
#include "db/DeleteAccountSet.h"
#include "db/OperatorLogin.h"
#include "db/SecretStore.h"
#include "db/ServerOps.h"
#include "db/Startup.h"
#include "db/WorkingState.h"
#include "framework/Rights.h"
#include "pos/PosCloseOff.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace jxc::cli {

namespace {

// Added by requireManager whenever the working operator is not a system manager of the open set.
const QString kManagersOnly = QStringLiteral("只有系统管理员才能使用该功能！ ");

// Holds the parsed command line. args and flags split the words after the command. words keeps all
// of them in order for the commands that parse their own valued options.
struct Invocation {
    QString configFile;
    QString dataDir;
    QString operatorCode;
    QString command;
    QStringList args;  // the command's arguments without its flags
    QStringList flags; // "--demo", "--keep-basic"
    QStringList words; // everything after the command, in order (commands with valued options)
    bool help = false;
};

// Global options come before the command; the command's own flags may stand anywhere after it.
bool parse(const QStringList& args, Invocation& inv, QString* error) {
    // Example: "--data-dir d post db f.json --yes" sets dataDir to d and stops at "post". args
    // becomes db and f.json, and flags becomes --yes.
    int i = 0;
    for (; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // "-h" or "--help" before the command ends parsing at once with help set, so nothing after
        // it is checked. After the command only "--help" counts.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            inv.help = true;
            return true;
        }
        // The first word not starting with "--" is the command, so a single-dash word other than
        // "-h" becomes the command.
        if (!a.startsWith(QLatin1String("--"))) break;
        // The value check runs before the option name is recognised. A "--" word in last place, or
        // one followed by an empty word, is therefore reported as missing its value, even when the
        // option is unknown.
        if (i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
            *error = QStringLiteral("选项 %1 缺少参数。").arg(a);
            return false;
        }
        if (a == QLatin1String("--config"))
            inv.configFile = args.at(++i);
        else if (a == QLatin1String("--data-dir"))
            inv.dataDir = args.at(++i);
        else if (a == QLatin1String("--operator"))
            inv.operatorCode = args.at(++i);
        else {
            *error = QStringLiteral("未知的选项 %1。").arg(a);
            return false;
        }
    }
    // Both connection sources at once are refused. Giving neither leaves connect() to read the
    // default configuration.
    if (!inv.configFile.isEmpty() && !inv.dataDir.isEmpty()) {
        *error = QStringLiteral("--config 和 --data-dir 只能用一个。");
        return false;
    }
    if (i >= args.size()) {
        *error = QStringLiteral("缺少命令。");
        return false;
    }
    inv.command = args.at(i++);
    // words takes everything after the command, flags included, before the loop below splits them.
    inv.words = args.mid(i);
    // Any "--" word after the command is a flag, wherever it stands. Whether the command accepts
    // it is left to checkCommand.
    for (; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--help"))
            inv.help = true;
        else if (args.at(i).startsWith(QLatin1String("--")))
            inv.flags << args.at(i);
        else
            inv.args << args.at(i);
    }
    return true;
}

// A command takes argCount required positional arguments, up to optionalArgs trailing optional
// ones, and only the listed flags.
struct CommandSpec {
    const char* name;
    int argCount;
    QStringList flags;
    int optionalArgs = 0; // trailing arguments that may be left out
};

// Commands with valued options (report, generate, scale-export, labels) are absent here;
// checkCommand sends them to their own parsers. Example: cleanup needs 4 arguments and accepts up
// to 4 + 18 = 22, so at least one KIND and at most 19. count-start takes 2 or 3.
const QList<CommandSpec>& commands() {
    static const QList<CommandSpec> list = {
        {"sets", 0, {}},
        {"create-set", 2, {QStringLiteral("--demo")}},
        {"delete-set", 1, {}},
        {"backup", 2, {}},
        {"restore", 2, {}},
        {"clear", 1, {QStringLiteral("--keep-basic")}},
        {"sql", 2, {}},
        {"post", 2, {QStringLiteral("--yes")}},
        {"modify", 4, {QStringLiteral("--yes")}},
        {"delete", 3, {QStringLiteral("--yes")}},
        {"red", 3, {QStringLiteral("--yes")}},
        // operators, passwords, system data and the upgrade into a new set
        {"operators", 1, {}},
        {"set-password", 2, {}},
        {"export-system", 1, {}},
        {"upgrade", 3, {QStringLiteral("--yes")}},
        {"count-start", 2, {}, 1},
        {"count-save", 2, {QStringLiteral("--yes")}},
        {"count-finish", 1, {QStringLiteral("--full"), QStringLiteral("--partial")}},
        {"count-abort", 1, {QStringLiteral("--yes")}},
        {"rebuild-totals", 1, {}},
        {"cleanup", 4, {QStringLiteral("--yes")}, 18},
        {"close-off", 1, {QStringLiteral("--yes")}},
        {"pos-import", 2, {}},
    };
    return list;
}

// Runs before any connection, so a bad command line fails without touching the server. The
// valued-option parsers are called here only to validate, and the Admin methods parse the same
// words again.
bool checkCommand(const Invocation& inv, QString* error) {
    // report: its options carry values (ReportCommand.h checks them).
    if (inv.command == QLatin1String("report")) {
        ReportRequest request;
        return parseReportArgs(inv.words, request, error);
    }
    if (inv.command == QLatin1String("generate")) {
        GenerateRequest request;
        return parseGenerateArgs(inv.words, QDate::currentDate(), request, error);
    }
    if (inv.command == QLatin1String("scale-export")) {
        ScaleExportRequest request;
        return parseScaleExportArgs(inv.words, request, error);
    }
    if (inv.command == QLatin1String("labels")) {
        LabelsRequest request;
        return parseLabelsArgs(inv.words, request, error);
    }
    for (const CommandSpec& c : commands()) {
        if (inv.command != QLatin1String(c.name)) continue;
        // Example: "backup db" has 1 argument where backup needs exactly 2, so it is refused. The
        // message names only argCount, even for commands with optional arguments.
        if (inv.args.size() < c.argCount || inv.args.size() > c.argCount + c.optionalArgs) {
            *error = QStringLiteral("命令 %1 需要 %2 个参数。").arg(inv.command).arg(c.argCount);
            return false;
        }
        for (const QString& f : inv.flags) {
            if (!c.flags.contains(f)) {
                *error = QStringLiteral("命令 %1 没有选项 %2。").arg(inv.command, f);
                return false;
            }
        }
        // count-finish must have exactly one of its two flags, so giving neither or both is
        // refused.
        if (inv.command == QLatin1String("count-finish") && inv.flags.size() != 1) {
            *error = QStringLiteral("命令 count-finish 需要 --full 或 --partial 之一。");
            return false;
        }
        return true;
    }
    *error = QStringLiteral("未知的命令 %1。").arg(inv.command);
    return false;
}

// True for post, modify, delete, red and every count- command.
bool billCommand(const QString& command) {
    return command == QLatin1String("post") || command == QLatin1String("modify") ||
           command == QLatin1String("delete") || command == QLatin1String("red") ||
           command.startsWith(QLatin1String("count-"));
}

// Commands whose standard output is only their result (the new set's DBName).
bool resultOnlyCommand(const QString& command) {
    // Also covers upgrade, cleanup, close-off and pos-import. runAdmin sends these commands'
    // messages to standard error even on success.
    return billCommand(command) || command == QLatin1String("upgrade") || command == QLatin1String("cleanup") ||
           command == QLatin1String("close-off") || command == QLatin1String("pos-import");
}

// Runs one command over one connection. The invocation, streams and messages are references owned
// by runAdmin, so an Admin must not outlive that call. connect() must succeed before run().
class Admin {
public:
    Admin(const Invocation& inv, QTextStream& in, QTextStream& out, QTextStream& err, AdminMessages& messages)
        : m_inv(inv), m_in(in), m_out(out), m_err(err), m_messages(messages) {}

    bool connect();
    bool run();

private:
    // Records the text and returns false, so callers can write "return fail(...)" or "x ||
    // fail(...)".
    bool fail(const QString& text) {
        m_messages.add(text);
        return false;
    }
    // The reason behind a failure the system reported in its own words, when there is one.
    bool failWithReason() {
        // Adds a message only when the connection holds an error; otherwise it just returns false.
        if (m_conn.lastError().isError()) m_messages.add(m_conn.lastError().description);
        return false;
    }
    std::optional<AccountSetRow> findSet(const QString& dbName);
    // Opens the set as the chooser does and takes the operator (given, or the first system manager).
    bool openSet(const QString& dbName);
    bool takeOperator();
    bool requireManager() {
        // Checks the operator that takeOperator put into the working state, so openSet must have
        // run first.
        return IsSystemManager(m_conn, workingState().operatorCode) || fail(kManagersOnly);
    }

    bool sets();
    bool createSet();
    bool deleteSet();
    bool backup();
    bool restore();
    bool clear();
    bool sql();
    // The bills of a JSON file: an array, or one bill when `single`.
    std::optional<QJsonDocument> readBills(const QString& path, bool single);
    bool post();
    bool modify();
    bool deleteBill();
    bool red();
    bool report();
    bool generate();
    bool scaleExport();
    bool labels();

    // Operators, passwords, system data and the upgrade into a new set.
    QString referenceFolder() const;
    bool operators();
    bool setPassword();
    bool exportSystem();
    bool rebuildTotals();
    bool upgrade();
    bool count();
    bool cleanup();
    // POS bills: the daily close-off and bills written as the front desk writes them.
    bool closeOff();
    bool posImport();

    const Invocation& m_inv;
    QTextStream& m_in;
    QTextStream& m_out;
    QTextStream& m_err; // progress of long commands
    AdminMessages& m_messages;
    ConnectionSettings m_settings;
    Connection m_conn;
};

// Chooses the configuration in order. A data directory means the embedded SQLite driver. A config
// file must exist and is read with the system secret store. Otherwise the default configuration is
// read.
bool Admin::connect() {
    ConnectionConfig config;
    if (!m_inv.dataDir.isEmpty()) {
        config.driver = Driver::SQLite;
        config.dataDir = m_inv.dataDir;
    } else if (!m_inv.configFile.isEmpty()) {
        if (!QFileInfo::exists(m_inv.configFile))
            return fail(QStringLiteral("配置文件“%1”不存在。").arg(m_inv.configFile));
        const auto store = SystemSecretStore();
        config = ReadConnectionConfig(m_inv.configFile, store.get());
    } else {
        config = ReadConnectionConfig();
    }
    m_settings = config.toSettings();
    // A failed connection adds two messages: the fixed text first, then the server's own reason
    // when it gave one.
    if (!OpenServerConnection(m_conn, m_settings, QStringLiteral("msdb"))) {
        m_messages.add(QStringLiteral("不能连接到指定的服务器！请确认输入的信息正确。"));
        return failWithReason();
    }
    // A server without the account registry gets one created, so sets and create-set also work on
    // a fresh server.
    if (!AccountRegistry(m_conn).exists() && !createRegistry(m_conn)) return failWithReason();
    return true;
}

// Returns nullopt in two cases with different messages: the DBName is not registered, which gives
// the fixed text, or the lookup failed, which gives the server's reason.
std::optional<AccountSetRow> Admin::findSet(const QString& dbName) {
    const auto row = AccountRegistry(m_conn).findByDbName(dbName);
    if (!row && !m_conn.lastError().isError())
        m_messages.add(QStringLiteral("未找到数据库名为“%1”的帐套。").arg(dbName));
    else if (!row)
        failWithReason();
    return row;
}

// Without --operator this takes the first system manager in list order; with it, the operator
// whose code matches exactly. The choice goes into the global working state, which runAdmin
// restores afterwards.
bool Admin::takeOperator() {
    const auto operators = ListOperators(m_conn);
    if (!operators) return failWithReason();
    for (const OperatorEntry& op : *operators) {
        const bool match = m_inv.operatorCode.isEmpty() ? op.sysManager : op.code == m_inv.operatorCode;
        if (!match) continue;
        workingState().operatorCode = op.code;
        workingState().operatorName = op.name;
        return true;
    }
    return fail(m_inv.operatorCode.isEmpty() ? QStringLiteral("帐套中没有系统管理员。")
                                             : QStringLiteral("操作员“%1”不存在。").arg(m_inv.operatorCode));
}

bool Admin::openSet(const QString& dbName) {
    const auto row = findSet(dbName);
    // The order matters: the operator list is read from the set just opened, so takeOperator must
    // come after OpenChosenAccountSet.
    return row && OpenChosenAccountSet(m_conn, *row) && takeOperator();
}

bool Admin::sets() {
    // Prints one tab-separated line per registered set (id, name, DBName, status, IsPos as 1 or
    // 0), hidden sets included.
    const auto rows = AccountRegistry(m_conn).list(true);
    if (!rows) return failWithReason();
    for (const AccountSetRow& r : *rows)
        m_out << r.accSetId << '\t' << escapeCell(r.accSetName) << '\t' << escapeCell(r.dbName) << '\t'
              << r.status << '\t' << (r.isPos ? 1 : 0) << '\n';
    return true;
}

bool Admin::createSet() {
    const CreateAccountSetResult r = CreateAccountSet(m_conn, m_inv.args.at(0), m_inv.args.at(1), {},
                                                      m_inv.flags.contains(QStringLiteral("--demo")));
    // Adds the error text only when no field was refused and the text is non-empty.
    if (!r.ok && r.refused == CreateField::None && !r.error.isEmpty()) m_messages.add(r.error);
    return r.ok;
}

bool Admin::deleteSet() {
    const auto row = findSet(m_inv.args.at(0));
    if (!row) return false;
    // Three outcomes: a registration whose database is gone is removed and counts as success, a
    // failure stops here, and otherwise the set's manager must be checked.
    switch (BeginDeleteAccountSet(m_conn, *row)) {
    case DeleteStart::RowRemoved:
        m_messages.add(QStringLiteral("帐套“%1”的数据库已不存在，已删除其登记。").arg(row->accSetName));
        return true;
    case DeleteStart::Failed:
        return failWithReason();
    case DeleteStart::NeedsAdminLogin:
        break;
    }
    // The tool acts with the server's own credentials; the operator must still be one of the set's
    // system managers.
    const bool manager = UseDatabase(m_conn, row->dbName) && takeOperator() && requireManager();
    UseDatabase(m_conn, QStringLiteral("msdb"));
    if (!manager) return false;
    // delete-set is its own confirmation, so prompts are answered yes, but only for the finishing
    // call.
    m_messages.setConfirmed(true);
    const bool ok = FinishDeleteAccountSet(m_conn, *row);
    m_messages.setConfirmed(false);
    if (ok) m_messages.add(QStringLiteral("帐套“%1”已删除。").arg(row->accSetName));
    return ok;
}

bool Admin::backup() {
    // Any operator of the set may back it up; no manager check is made.
    return openSet(m_inv.args.at(0)) && (BackupAccountSet(m_conn, m_inv.args.at(1)) || failWithReason());
}

bool Admin::restore() {
    if (!openSet(m_inv.args.at(0)) || !requireManager()) return false;
    m_messages.setConfirmed(true);
    // Warnings raised during the restore, such as the one for a backup that cannot be verified, go
    // to standard error while it runs.
    m_messages.setWarningsToStderr(true);
    const bool ok = RestoreAccountSet(m_conn, m_inv.args.at(1));
    m_messages.setWarningsToStderr(false);
    m_messages.setConfirmed(false);
    return ok;
}

bool Admin::clear() {
    if (!openSet(m_inv.args.at(0))) return false;
    m_messages.setConfirmed(true);
    // --keep-basic is passed as true when present, keeping the basic data.
    const bool ok = ClearAccountSet(m_conn, m_inv.flags.contains(QStringLiteral("--keep-basic")));
    m_messages.setConfirmed(false);
    return ok;
}

bool Admin::sql() {
    // It reads every table, operators' password hashes too.
    if (!openSet(m_inv.args.at(0)) || !requireManager()) return false;
    QString error;
    // Runs the statement with the connection settings and the working state's database name,
    // printing to standard output. On failure its error text is appended to the fixed message.
    if (runReadOnlyStatement(m_settings, workingState().dbName, m_inv.args.at(1), m_out, &error)) return true;
    return fail(QStringLiteral("执行查询失败！原因：") + error);
}

// Fails when the file cannot be opened, or when the parsed document is not the expected shape: an
// object when single, otherwise an array.
std::optional<QJsonDocument> Admin::readBills(const QString& path, bool single) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("不能读取文件“%1”。").arg(file.fileName()));
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &error);
    if (single ? !json.isObject() : !json.isArray()) {
        fail(QStringLiteral("文件“%1”不是%2：%3")
                 .arg(file.fileName(),
                      single ? QStringLiteral("一张单据的 JSON 对象") : QStringLiteral("单据的 JSON 数组"),
                      error.errorString()));
        return std::nullopt;
    }
    return json;
}

bool Admin::post() {
    if (!openSet(m_inv.args.at(0))) return false;
    const auto json = readBills(m_inv.args.at(1), false);
    if (!json) return false;
    // --yes confirms the prompts of every bill in the file.
    m_messages.setConfirmed(m_inv.flags.contains(QStringLiteral("--yes")));
    BillPoster poster(m_conn, m_messages);
    bool ok = true;
    // Bills are saved in file order, and the first failure stops the loop; earlier bills stay
    // saved. Each number is flushed as soon as it is saved, so it is printed even when a later
    // bill fails. A non-object element adds a message and also stops the loop.
    for (const QJsonValue& bill : json->array()) {
        const QString billNo = bill.isObject() ? poster.post(bill.toObject()) : QString();
        if (!bill.isObject()) m_messages.add(QStringLiteral("单据必须是 JSON 对象。"));
        if (billNo.isEmpty()) {
            ok = false;
            break;
        }
        m_out << billNo << '\n';
        m_out.flush();
    }
    m_messages.setConfirmed(false);
    return ok;
}

bool Admin::modify() {
    if (!openSet(m_inv.args.at(0))) return false;
    const auto json = readBills(m_inv.args.at(3), true);
    if (!json) return false;
    const bool yes = m_inv.flags.contains(QStringLiteral("--yes"));
    m_messages.setConfirmed(yes);
    // The arguments are DBNAME, KIND, BILLNO and FILE; the kind and number name the stored bill to
    // change.
    const QString& billNo = m_inv.args.at(2);
    const bool ok = BillPoster(m_conn, m_messages).modify(m_inv.args.at(1), billNo, json->object(), yes);
    m_messages.setConfirmed(false);
    if (ok) m_out << billNo << '\n';
    return ok;
}

bool Admin::deleteBill() {
    if (!openSet(m_inv.args.at(0))) return false;
    m_messages.setConfirmed(m_inv.flags.contains(QStringLiteral("--yes")));
    const bool ok = StoredBills(m_conn, m_messages).remove(m_inv.args.at(1), m_inv.args.at(2));
    m_messages.setConfirmed(false);
    return ok;
}

bool Admin::red() {
    if (!openSet(m_inv.args.at(0))) return false;
    const bool yes = m_inv.flags.contains(QStringLiteral("--yes"));
    m_messages.setConfirmed(yes);
    // On success the new red bill's number is printed. Without --yes the prompt is answered no and
    // the number comes back empty.
    const QString billNo = StoredBills(m_conn, m_messages).red(m_inv.args.at(1), m_inv.args.at(2), yes);
    m_messages.setConfirmed(false);
    if (billNo.isEmpty()) return false;
    m_out << billNo << '\n';
    return true;
}

bool Admin::report() {
    ReportRequest request;
    QString error;
    // The words are parsed again here, because checkCommand only validated them. The set to open
    // comes from the request.
    if (!parseReportArgs(m_inv.words, request, &error)) return fail(error);
    if (!openSet(request.dbName)) return false;
    // Today's date is passed in, so default date ranges follow the day of the run.
    return runReport(m_conn, request, QDate::currentDate(), m_out, &error) || fail(error);
}

bool Admin::generate() {
    GenerateRequest request;
    QString error;
    if (!parseGenerateArgs(m_inv.words, QDate::currentDate(), request, &error)) return fail(error);
    if (!openSet(request.dbName)) return false;
    // Progress goes to the error stream, leaving standard output for the per-kind result lines.
    return runGenerate(m_conn, request, m_messages, m_out, m_err, &error) || fail(error);
}

bool Admin::scaleExport() {
    ScaleExportRequest request;
    QString error;
    if (!parseScaleExportArgs(m_inv.words, request, &error)) return fail(error);
    if (!openSet(request.dbName)) return false;
    QString message;
    if (!runScaleExport(m_conn, request, &message, &error)) return fail(error);
    // The success text becomes a message, which goes to standard output because scale-export is
    // not a result-only command.
    m_messages.add(message);
    return true;
}

bool Admin::labels() {
    LabelsRequest request;
    QString error;
    if (!parseLabelsArgs(m_inv.words, request, &error)) return fail(error);
    if (!openSet(request.dbName)) return false;
    int count = 0;
    if (!runLabels(m_conn, request, &count, &error)) return fail(error);
    // Standard output gets only the number of labels printed.
    m_out << count << '\n';
    return true;
}

QString Admin::referenceFolder() const {
    // A config file puts the reference data beside it. A data directory passes an empty config
    // path. With neither, the located default configuration is used.
    if (!m_inv.configFile.isEmpty()) return ReferenceData::folderFor(m_settings, m_inv.configFile);
    return ReferenceData::folderFor(m_settings, m_inv.dataDir.isEmpty() ? LocateConnectionConfig() : QString());
}

bool Admin::operators() {
    if (!openSet(m_inv.args.at(0)) || !requireManager()) return false;
    const auto list = ListOperators(m_conn);
    if (!list) return failWithReason();
    for (const OperatorEntry& op : *list)
        m_out << escapeCell(op.code) << '\t' << escapeCell(op.name) << '\t' << (op.sysManager ? 1 : 0) << '\n';
    return true;
}

bool Admin::setPassword() {
    if (!openSet(m_inv.args.at(0)) || !requireManager()) return false;
    // Never an argument: the first line of standard input, without its line end.
    if (m_in.atEnd()) return fail(QStringLiteral("标准输入中没有新密码。"));
    const QString password = m_in.readLine();
    const QString& code = m_inv.args.at(1);
    const QVariant known = m_conn.scalar(QStringLiteral("SELECT count(*) FROM B_Operator WHERE Code = :c"),
                                         {{QStringLiteral("c"), code}});
    // An invalid result means the count query failed; zero means no operator has that code.
    if (!known.isValid()) return failWithReason();
    if (known.toInt() == 0) return fail(QStringLiteral("操作员“%1”不存在。").arg(code));
    if (!SetOperatorPassword(m_conn, code, password))
        return fail(QStringLiteral("修改密码失败！原因：") + m_conn.lastError().description);
    m_messages.add(QStringLiteral("操作员“%1”的密码已修改。").arg(code));
    return true;
}

bool Admin::exportSystem() {
    if (!openSet(m_inv.args.at(0)) || !requireManager()) return false;
    QString why;
    return ExportSystemData(m_conn, referenceFolder(), &why) || fail(why);
}

bool Admin::rebuildTotals() {
    if (!openSet(m_inv.args.at(0)) || !requireManager()) return false;
    Transaction tx(m_conn);
    // The rebuild fails as a whole when the transaction cannot start, the rebuild fails, or the
    // commit fails.
    if (!tx.isActive() || !RebuildTradeTotals(m_conn) || !tx.commit())
        return fail(QStringLiteral("重建月度汇总失败！原因：") + m_conn.lastError().description);
    return true;
}

bool Admin::upgrade() {
    if (!openSet(m_inv.args.at(0)) || !requireManager()) return false;
    const double version = AccountSchema().recordedVersion(m_conn);
    // A negative value means the recorded version could not be read.
    if (version < 0) return failWithReason();
    // The 1e-9 margin lets a recorded version equal to the latest pass even when the two doubles
    // differ in their last bits.
    if (version > AccountSchema().latestVersion() + 1e-9)
        return fail(QStringLiteral("帐套的版本比本程序的版本新，不能升级该帐套。"));
    m_messages.setConfirmed(m_inv.flags.contains(QStringLiteral("--yes")));
    // Without --yes the question is answered no, so the command returns false with exit status 1
    // and nothing is created.
    const bool yes = Ask(QStringLiteral("系统将新建帐套“%1”（%2）并把帐套的全部数据复制到其中，旧帐套保持不变。"
                                        "\n请确认没有任何工作站在使用该帐套。\n\n您现在就升级该帐套吗？")
                             .arg(m_inv.args.at(1), m_inv.args.at(2)));
    m_messages.setConfirmed(false);
    if (!yes) return false;
    QString why;
    // Creates the new set named by argument 1 with DBName argument 2. Its DBName is the only line
    // printed.
    const auto dbName = UpgradeIntoNewSet(m_conn, m_inv.args.at(1), m_inv.args.at(2), referenceFolder(),
                                          AccountSchema(), {}, &why);
    if (!dbName) return fail(QStringLiteral("升级帐套失败！失败原因：") + why);
    m_out << *dbName << '\n';
    return true;
}

bool Admin::count() {
    if (!openSet(m_inv.args.at(0))) return false;
    const bool yes = m_inv.flags.contains(QStringLiteral("--yes"));
    m_messages.setConfirmed(yes);
    StockCountCommands counts(m_conn, m_messages, m_out);
    const QString& c = m_inv.command;
    bool ok = false;
    // value(2) returns an empty string when the optional TYPECODE is left out.
    if (c == QLatin1String("count-start"))
        ok = counts.start(m_inv.args.at(1), m_inv.args.value(2));
    else if (c == QLatin1String("count-save"))
        ok = counts.save(m_inv.args.at(1));
    else if (c == QLatin1String("count-finish"))
        ok = counts.finish(m_inv.flags.contains(QStringLiteral("--full")));
    else
        ok = counts.abort(yes);
    m_messages.setConfirmed(false);
    return ok;
}

bool Admin::cleanup() {
    if (!openSet(m_inv.args.at(0)) || !requireManager()) return false;
    QDate days[2];
    for (int i = 0; i < 2; ++i) {
        days[i] = QDate::fromString(m_inv.args.at(1 + i), Qt::ISODate);
        // Both dates must be in ISO form YYYY-MM-DD; any other form or an impossible day stops
        // before anything is deleted.
        if (!days[i].isValid()) return fail(QStringLiteral("日期须写作 YYYY-MM-DD：%1").arg(m_inv.args.at(1 + i)));
    }
    QList<const CleanupKind*> chosen;
    for (const QString& name : m_inv.args.mid(3)) {
        const CleanupKind* kind = findCleanupKind(name);
        // Every KIND is checked before the question is asked, so an unknown name deletes nothing.
        if (!kind) return fail(QStringLiteral("未知的单据类型“%1”。").arg(name));
        chosen << kind;
    }
    // The dialog deletes on its button; the tool asks first so that a run without --yes deletes nothing.
    if (!m_inv.flags.contains(QStringLiteral("--yes"))) {
        Ask(QStringLiteral("数据清理将删除一段时间内选定单据的数据，删除后的数据不能还原。要清理吗？"));
        return false;
    }
    BillCleanup cleanup(m_conn);
    bool allDeleted = true;
    // Walks cleanupKinds() in its fixed order rather than the order given. A kind named twice is
    // processed once, because only membership in chosen is tested.
    for (const CleanupKind& kind : cleanupKinds()) {
        if (!chosen.contains(&kind)) continue;
        CleanupOutcome outcome;
        // An error from deleteBills stops the run. Kinds processed before it keep their result.
        if (!cleanup.deleteBills(kind, days[0], days[1], outcome)) return failWithReason();
        // Prints one tab-separated line per kind: its name, bills deleted and bills that failed.
        m_out << kind.name << '\t' << outcome.deleted << '\t' << outcome.failed.size() << '\n';
        m_out.flush();
        // Any failed bill makes the result false, but the remaining kinds are still processed.
        allDeleted = allDeleted && outcome.failed.isEmpty();
    }
    return allDeleted;
}

bool Admin::closeOff() {
    if (!openSet(m_inv.args.at(0))) return false;
    // Needs the module right for the POS close-off rather than system manager rights.
    if (!HasModuleRight(m_conn, workingState().operatorCode, QStringLiteral("frmPosCloseoff")))
        return fail(QStringLiteral("您没有授权使用该功能！"));
    m_messages.setConfirmed(m_inv.flags.contains(QStringLiteral("--yes")));
    const bool yes = Ask(QStringLiteral("您确定要做POS日结吗？"));
    m_messages.setConfirmed(false);
    if (!yes) return false;
    // The same moment serves as the close-off time, and its date as the bill date.
    const QDateTime now = QDateTime::currentDateTime();
    const CloseOffResult r = RunPosCloseOff(m_conn, now, now.date());
    if (r.status == CloseOffResult::NothingToClose) {
        // Finding nothing to close still succeeds with exit status 0. close-off is result-only, so
        // this message goes to standard error.
        m_messages.add(closeOffNothingMessage());
        return true;
    }
    if (r.status == CloseOffResult::Failed) return fail(closeOffFailedMessage() + QStringLiteral("原因：") + r.error);
    for (const QString& billNo : r.billNos) m_out << billNo << '\n';
    return true;
}

bool Admin::posImport() {
    if (!openSet(m_inv.args.at(0)) || !requireManager()) return false;
    const auto json = readBills(m_inv.args.at(1), false);
    if (!json) return false;
    QStringList numbers;
    QString error;
    // The whole array goes to ImportPosBills in one call, and numbers are printed only when it
    // succeeds.
    if (!ImportPosBills(m_conn, json->array(), numbers, &error)) return fail(error);
    for (const QString& billNo : numbers) m_out << billNo << '\n';
    return true;
}

bool Admin::run() {
    const QString& c = m_inv.command;
    if (c == QLatin1String("sets")) return sets();
    if (c == QLatin1String("create-set")) return createSet();
    if (c == QLatin1String("delete-set")) return deleteSet();
    if (c == QLatin1String("backup")) return backup();
    if (c == QLatin1String("restore")) return restore();
    if (c == QLatin1String("clear")) return clear();
    if (c == QLatin1String("post")) return post();
    if (c == QLatin1String("modify")) return modify();
    if (c == QLatin1String("delete")) return deleteBill();
    if (c == QLatin1String("red")) return red();
    if (c == QLatin1String("report")) return report();
    if (c == QLatin1String("generate")) return generate();
    if (c == QLatin1String("scale-export")) return scaleExport();
    if (c == QLatin1String("labels")) return labels();
    if (c == QLatin1String("operators")) return operators();
    if (c == QLatin1String("set-password")) return setPassword();
    if (c == QLatin1String("export-system")) return exportSystem();
    if (c == QLatin1String("upgrade")) return upgrade();
    if (c == QLatin1String("rebuild-totals")) return rebuildTotals();
    if (c == QLatin1String("cleanup")) return cleanup();
    if (c.startsWith(QLatin1String("count-"))) return count();
    if (c == QLatin1String("close-off")) return closeOff();
    if (c == QLatin1String("pos-import")) return posImport();
    // checkCommand admits only known commands, so the one left for this fall-through is sql.
    return sql();
}

} // namespace

QString usageText() {
    // The help text is two literals joined around reportModulesHelp(), which lists the report
    // modules.
    return QStringLiteral(
        "用法：jxc-admin [--config FILE | --data-dir DIR] [--operator CODE] COMMAND ...\n"
        "\n"
        "  --config FILE     使用指定的 Connection.ini\n"
        "  --data-dir DIR    使用嵌入式数据目录 DIR\n"
        "  --operator CODE   以该操作员的身份工作（须是帐套中的操作员；默认第一个系统管理员，通常是 01）\n"
        "  不给 --config 和 --data-dir 时使用程序找到的 Connection.ini（没有时为用户数据目录）。\n"
        "\n"
        "命令：\n"
        "  sets                          "
        "列出全部帐套（含隐藏的）：AccSetID、AccSetName、DBName、Status、IsPos\n"
        "  create-set NAME DBNAME [--demo]  新建帐套（--demo：装入演示数据和演示单据）\n"
        "  delete-set DBNAME             删除帐套（需系统管理员）\n"
        "  backup DBNAME FILE            备份帐套到文件（文件头中含各表数据和整个文件的校验和）\n"
        "  restore DBNAME FILE           从备份文件恢复帐套（需系统管理员）：先核对备份文件头中各表数据和\n"
        "                                整个文件的校验和（SHA-256），不符时拒绝恢复，帐套不变；没有校验和的\n"
        "                                备份（较早的版本制作）照常恢复，并在标准错误输出给出无法验证的警告\n"
        "  clear DBNAME [--keep-basic]   清空帐套（需系统管理员；--keep-basic：保留基本资料）\n"
        "  sql DBNAME STATEMENT          以只读方式执行一条语句，输出列名行和数据行（制表符分隔）\n"
        "                                （需系统管理员；只能读取本帐套的表和视图）\n"
        "  post DBNAME FILE [--yes]      录入并保存 FILE 中的单据（JSON 数组，每张单据\n"
        "                                {\"bill\": 类型, \"head\": {...}, \"lines\": [...], \"pick\": "
        "源单号}），\n"
        "                                按单据顺序各自保存；标准输出每行一个已保存的单号\n"
        "  modify DBNAME KIND BILLNO FILE [--yes]  修改已保存的单据：FILE 是一张单据（同 post 的格式），\n"
        "                                给出的表头成员替换原值，明细替换原明细（给出 ItemNo 的行是原单的\n"
        "                                该行，保留其行号、源单和累计；其他行为新行；不给 lines 时\n"
        "                                明细不变）；输出单号\n"
        "                                （不给 --yes 时只显示提问，不修改）\n"
        "  delete DBNAME KIND BILLNO [--yes]  删除单据（不给 --yes 时只显示提问，不删除）\n"
        "  red DBNAME KIND BILLNO [--yes]     冲红单据，输出红单单号（不给 --yes 时只显示提问）\n"
        "  count-start DBNAME STORECODE [TYPECODE]  开始盘点：仓库（及恰好该货品类别，不含子类别）的库存\n"
        "                                记入盘点快照，输出盘点单号；已有盘点进行中时拒绝\n"
        "  count-save DBNAME FILE [--yes]  保存盘点数量（不改变库存）：FILE 是 JSON 数组，每项\n"
        "                                {\"Goods\": 货品编号, \"RealQty\": 盘点数量, \"mode\": \"add\"|\"replace\"}；\n"
        "                                已有盘点记录的货品须给出 mode（add 累加、replace 覆盖），否则整个文件\n"
        "                                不保存；不在快照中的货品库存数量按 0 计；输出盘点单号\n"
        "                                （--yes：回答单据日期超过当前日期七天的提问）\n"
        "  count-finish DBNAME --full|--partial  结束盘点：--full 未盘到的货品库存清零，--partial\n"
        "                                未盘到的货品库存不变；无盈亏的行删除，盈亏数量加到仓库的当前库存；\n"
        "                                输出盘点单号\n"
        "  count-abort DBNAME [--yes]    终止正在进行的盘点：删除其盘点单和快照，库存不变\n"
        "                                （不给 --yes 时只显示提问）\n"
        "  count-save、count-finish 和 count-abort 在没有盘点进行中时报错（退出状态 1）。\n"
        "  盘点命令需要操作员对“库存盘点”（frmCheck）的权限：开始为新增，保存和结束为修改，终止为删除。\n"
        "  operators DBNAME              列出操作员（需系统管理员）：Code、Name、是否系统管理员（1/0），\n"
        "                                制表符分隔；不输出密码\n"
        "  set-password DBNAME CODE      设置操作员的密码（需系统管理员）：新密码是标准输入的第一行\n"
        "                                （不含行尾），可以为空；密码从不作为参数给出\n"
        "  export-system DBNAME          把帐套的系统表和版本导出到升级参考数据 Upgrade/sysdb.db\n"
        "                                （嵌入式数据目录中，或 Connection.ini 旁；需系统管理员）\n"
        "  upgrade DBNAME NEWNAME NEWDBNAME [--yes]  新建帐套 NEWNAME（数据库名 NEWDBNAME，最新的\n"
        "                                数据结构，系统表取自升级参考数据）并把帐套的全部数据复制进去，\n"
        "                                帐套自己的报表样式优先；旧帐套不变，失败或中途被终止时不留下新帐套\n"
        "                                （新帐套完成后才登记；中途被终止的升级和恢复留下的临时数据库\n"
        "                                jxcupgrade_*、jxcrestore_* 在下一次升级、恢复、删除帐套或程序启动时清除）；\n"
        "                                输出新帐套的 DBName（需系统管理员；不给 --yes 时只显示提问）\n"
        "  rebuild-totals DBNAME         按已保存的进货、进货退货、销售、现款销售和销售退货单据重建\n"
        "                                月度汇总（R_StockMonth、R_SaleGoodsMonth、R_SaleClientMonth；\n"
        "                                单据保存时自动维护，报表按整月读取它们；需系统管理员）\n"
        "  cleanup DBNAME START END KIND... [--yes]  数据清理（需系统管理员）：删除开单日期在 START 到 END\n"
        "                                （YYYY-MM-DD，含这两天的全天）之间的所列类型的单据（明细和表头），\n"
        "                                按固定的类型顺序，每张单据一个事务；库存、成本价和各种余额不变，\n"
        "                                单据对库存、往来/帐户/会员卡余额和留存单据的已收/已退累计的贡献记入\n"
        "                                D_CarriedForward，月度汇总减去它们。KIND 同 post 的单据类型：BOrder、\n"
        "                                Buy、BReturn、Pay、SOrder、Sale1、Sale2、SReturn、Charge、Check、Move、\n"
        "                                Combine、StockInOut、DrawItem、Expense、Income、BankInOut，另有\n"
        "                                VIPSaving（会员卡充值单）和 PosBill（POS单）。标准输出每种类型一行：\n"
        "                                类型、删除的单据数、失败的单据数（制表符分隔）；删除失败的单据\n"
        "                                逐张写到标准错误输出，其余照常删除，有失败时退出状态为 1\n"
        "                                （不给 --yes 时只显示提问，不删除）\n"
        "  close-off DBNAME [--yes]      POS日结：把当前时刻以前全部未日结的POS单（IsCloseOff 不为 1，含空值）\n"
        "                                按仓库和业务员汇总成现款销售单（客户为散客 SK9898，备注“POS日结单”，\n"
        "                                IsPosCloseOff 为 1：不改变库存、成本价和余额，计入销售报表，不能修改、\n"
        "                                删除或冲红），并把这些POS单标为已日结，全部在一个事务中；标准输出每行\n"
        "                                一个生成的现款销售单号；没有可以日结的POS单时在标准错误输出\n"
        "                                “没有可以日结的POS单！”，退出状态 0（需“POS销售日结”的权限；\n"
        "                                不给 --yes 时只显示提问，不日结）\n"
        "  pos-import DBNAME FILE        如前台POS一样写入 FILE 中的POS单（需系统管理员）：JSON 数组，每张POS单\n"
        "                                的成员是 PosBill 的列：BillNo（可省略，省略时按单号规则取 PosBill 单号）、\n"
        "                                BillDate（\"YYYY-MM-DD HH:MM:SS\"，必填）、Amount、RealAmount、OAmount、\n"
        "                                CardAmount1（现金）、CardAmount2（银行卡）、CardAmount3（储值卡）、Point、\n"
        "                                Memo；主表资料用编号：Store（仓库，必填）、ExeMan（业务员）、PosMachine\n"
        "                                （POS机编号）、ClassNo（班次编号）、Cashier（收银员编号）、Card（会员卡号）；\n"
        "                                \"lines\" 为明细数组，成员是 PosDetail 的列：Goods（货品编号，必填）、\n"
        "                                Quantity（必填）、Price、Discount、Amount。金额按分舍入。每张POS单的明细\n"
        "                                按数量减少该仓库的库存（不检查负库存）；有储值卡付款（CardAmount3）的\n"
        "                                POS单从卡内余额扣除该金额，余额不足时拒绝；有会员卡的POS单把 Point 加到\n"
        "                                卡的积分、RealAmount 加到卡的累计消费金额。文件有错（未知的成员、不存在\n"
        "                                的编号、日期或数值格式不对、重复的单号）或任何一张POS单被拒绝时，整个\n"
        "                                文件都不写入，错误信息指出第几张POS单和成员；全部POS单在一个事务中写入；\n"
        "                                标准输出每行一个写入的POS单号\n"
        "  report DBNAME MODULE [--start YYYY-MM-DD] [--end YYYY-MM-DD] [--cond FIELD OP VALUE]...\n"
        "         [--id CODE] [--as-shown]\n"
        "                                以 --operator 的操作员运行报表（权限和成本价屏蔽同报表窗口）：\n"
        "                                日期范围缺省为报表打开时的范围（--start/--end 改变它；没有日期的\n"
        "                                报表不理会它们；超期报警取 --end 为到期日）；--cond 加一行查询条件，\n"
        "                                各行以“并且”连接：FIELD 为查询条件的英文名，OP 为比较符（等于、\n"
        "                                包含、大于……），VALUE 同条件对话框的输入（选择型条件给编码，日期\n"
        "                                范围写作 FROM..TO）；--id 给出汇总表所选行的编码（供应商、客户、\n"
        "                                货品、仓库、业务员或帐户），明细表或帐簿明细按它查询（日期为明细\n"
        "                                自己的）；现金银行明细表不给 --id 时为第一个帐户，库存数量明细表\n"
        "                                按货品编码和名称查询。库存数量汇总表和进销存一体表的 StockQty_E\n"
        "                                条件过滤期末数量（只输出符合的行，合计随之）；商品货位报表每个仓库\n"
        "                                一列，列名为仓库名称。\n"
        "                                输出：列名行和原始值（制表符分隔，空值为空），--as-shown 时为表格\n"
        "                                的列标题和显示文本；有合计行的报表最后一行在合计标签列为“合计”，\n"
        "                                在求和列为合计数。报表模块 MODULE：\n") +
           reportModulesHelp() +
           QStringLiteral(
        "  generate DBNAME --seed S --goods N --clients N --days N --sale-lines N [--end YYYY-MM-DD]\n"
        "         [--engine]\n"
        "                                在没有货品、往来单位、仓库、业务员和单据的帐套中生成一段业务历史\n"
        "                                （以 --operator 的操作员为制单人）：--goods 种货品（G000001…，价格随机）、\n"
        "                                --clients 个客户（C000001…，收款期限30天，无信用额度）、按货品数的供应商\n"
        "                                （S0001…，3 到 50 个）、仓库 01 主仓库和 02 分仓库、业务员 E01 到 E03、\n"
        "                                收款帐户“基本户”；截至 --end（缺省今天）的 --days 天中共 --sale-lines 行销售明细\n"
        "                                （销售单约八成、现款销售单约两成，每单1到8行），每天先进货补足当天\n"
        "                                要卖的库存，退货约为销售单数的1/40（冲应收款或退现款），收款单\n"
        "                                （应收款）收回10天前的销售单的整元余额。单号按单号规则，如同每张\n"
        "                                单据在其开单日期录入。随机数由 --seed 决定：相同的选项生成相同的\n"
        "                                历史。不给 --engine 时以批量语句在一个事务中写入单据、明细、库存、\n"
        "                                成本价、往来和帐户余额、\n"
        "                                源单的已收/已退金额和数量、单号计数器，结果与逐张保存完全相同；给出\n"
        "                                --engine 时逐张经单据引擎保存（同 post，很慢，供核对）。\n"
        "                                标准输出每种单据一行：类型、单据数、明细行数（制表符分隔）；\n"
        "                                进度写到标准错误输出\n"
        "  scale-export DBNAME MODEL FILE [--cond FIELD OP VALUE]...\n"
        "                                把货品资料按条件查到的货品（编码为5位的）导出为电子秤文件 FILE：\n"
        "                                MODEL 为 托利多（.txt）、顶尖（.csv）或 \"DIGI SM-80\"（.scl），记录格式同\n"
        "                                “导出电子秤文件格式”窗口（GB18030 编码，每行以 CR CR LF 结束）；\n"
        "                                --cond 同 report 命令，FIELD 为货品资料查询条件的英文名（Code、Name、\n"
        "                                TypeCode、BarCode……）；需要对货品资料（frmGoods）的权限。遇到非数字的\n"
        "                                货品编码即停止（之前的行保留在文件中），退出状态 1；文件不能写入时\n"
        "                                同样报错\n"
        "  labels DBNAME FILE.pdf SPEC.json [--template NAME]\n"
        "                                按 SPEC.json（JSON 数组，每项 {\"Goods\": 货品编码, \"Num\": 标签数}，\n"
        "                                依次录入条码标签打印的表格）打印条码标签到 PDF：每个货品 Num 张\n"
        "                                （Num 为 0 或负数时没有），用条码标签打印（frmPrintBarCode）的标签模板\n"
        "                                NAME（缺省“标准样式”：每行三张，货品名称、零售价和 Code 128 条码；\n"
        "                                另有“EAN-13 标签”）；货品编码不存在、模板有错误时报错，退出状态 1；\n"
        "                                标准输出标签张数；需要条码标签打印的打印权限\n"
        "\n"
        "单据类型 KIND：BOrder（采购订单）、Buy（进货单）、BReturn（进货退货单）、Pay（付款单）、\n"
        "Charge（收款单）。\n"
        "  StockInOut（其他出入库单）：表头 SIOType（出入库类型编号，决定入库或出库）、Store、Employ、\n"
        "    RSUnit（收发单位，必填）；明细 Goods、Quantity；可冲红。\n"
        "  ClientBuy（客户购买登记）：表头 Client、Dealer（经销商，可空）、BuyDate；明细 Goods、Quantity、\n"
        "    SerialNo；不改变库存和往来余额，不能冲红。\n"
        "  Expense（费用单）、Income（其它收入单）：表头 Bank、PayType、Employ、CheckNo；明细 "
        "IEType（收支类别\n"
        "    编号）和 Amount，表头 Amount 为明细合计。\n"
        "  BankInOut（银行存取款单）：表头 OutBank（转出帐户）、InBank（转入帐户）和 "
        "Amount（不为0），没有明细。\n"
        "  Expense、Income、BankInOut 不能冲红。\n"
        "  Move（仓库调拨单）：表头 OutStore 调出仓库、InStore 调入仓库，明细 Goods、Quantity；\n"
        "    金额按成本价计，没有冲红。\n"
        "  Check（盘点单）：表头 Store，明细 Goods、Quantity 为盈亏数量，正数为盘盈、负数为盘亏，\n"
        "    保存即改变库存，没有冲红；盘点进行中的单据不能修改或删除。\n"
        "  VIPSaving（会员卡充值单）：表头 Card（会员卡号，须是有效的储值卡）、Amount（充值金额，按分计，\n"
        "    不为0，负数从卡上扣减）、Employ（经手人编号）、Memo；没有明细，不能冲红。保存使卡内余额增加\n"
        "    Amount，修改先扣回原金额，删除扣回其金额；使卡内余额小于0（且低于原余额）的保存、修改或删除\n"
        "    被拒绝，卡和单据不变。\n"
        "post 的文件中还可以有一次完整的盘点：{\"bill\": \"Count\", \"head\": {\"BillNo\": 单号, \"Store\": 仓库编号,\n"
        "\"TypeCode\": 货品类别, \"BillDate\": 日期, \"Memo\": 备注}, \"lines\": [{\"Goods\", \"RealQty\"}],\n"
        "\"finish\": \"full\"|\"partial\"}：开始、保存并结束盘点，同 count-* 命令；中途被拒绝时终止该盘点。\n"
        "单据的表头和明细成员是单据的列名（BillDate 写作 YYYY-MM-DD，缺省为工作日期），\n"
        "主表资料用其编号给出：表头 Supplier、Store、ExeMan、Bank、PayType 等，明细 Goods；\n"
        "明细可用 OrderBillNo+OrderItemNo（进货单）或 BuyBillNo+BuyItemNo（退货单）指定源单行。\n"
        "生产单据：Combine（组装/拆卸单，表头 IsCombine 1 组装、0 拆卸，缺省 1；Goods 为成品编号；\n"
        "可选 Model 为组装模型的单号：没有明细时取模型的成品、数量和组件，给出 Quantity 时组件按数量\n"
        "折算；配比固定的模型不能给出明细，其他模型给出的明细即为组件）、MMaterial（组装模型，\n"
        "Goods 为可组装的成品编号，IsFix 1 配比固定）、PPlan（生产计划单，明细 Quantity、CPrice）、\n"
        "DrawItem（领料单，表头 Store、Department、Employ；只给 Employ 时部门取该员工的部门；可冲红）。\n"
        "表头 Employ 为经手人编号。组装/拆卸单和组装模型、生产计划单不能冲红。修改组装/拆卸单的 Quantity\n"
        "时组件同样折算；不允许负库存时，折算后的组件（组装）或成品（拆卸）超出库存即拒绝，单据不变。\n"
        "不能给出 Id 列、已收/已退/已付等累计列和表头 Amount（BankInOut、Pay、Charge、VIPSaving 除外）。单据以 --operator "
        "的操作员录入，\n"
        "并受其权限限制。遇到第一张被拒绝的单据即停止（退出状态 1），之前的单据保持已保存。\n"
        "文字成员不能长于其列（按字符计），不能含控制字符（制表符除外；换行只能用于 Memo 类成员）；\n"
        "数值的绝对值不能超过 1000000000000，单据算出的金额、库存、成本价和余额也一样，否则拒绝保存。\n"
        "\n"
        "销售单据 KIND：SOrder（销售订单）、Sale1（销售单，赊销）、Sale2（现款销售单）、\n"
        "SReturn（销售退货单）。表头成员：\n"
        "  SOrder   Client、ExeMan、DeliveryDate、DPlace、IsEnd（1 终止执行）、Memo\n"
        "  Sale1    Client、Store（出货仓库）、ExeMan、TermDays（收款期限，缺省取客户的）、Memo\n"
        "  Sale2    Client、Store、PayType（收款方式）、Bank（收款帐户）、CheckNo、ExeMan、Memo\n"
        "  SReturn  Client、Store（收货仓库）、IsRCash（1 退现款，须给 Bank；0 冲应收款）、\n"
        "           PayType、Bank（付款帐户）、CheckNo、ExeMan、Memo\n"
        "明细成员：Goods、Quantity、Price 或 TPrice、TaxRate、Discount、Amount、Memo；\n"
        "CPrice（成本价）取自货品，不能给出。销售单的明细可用 OrderBillNo+OrderItemNo 取销售订单行，\n"
        "退货单的明细可用 SaleBillNo+SaleItemNo 取销售单或现款销售单的行；\"pick\": 单号 取整张\n"
        "源单未完成的行（须是同一客户的：销售单取未完成、未终止的销售订单，退货单取销售单或现款\n"
        "销售单）。销售单的客户欠款超过其信用额度时询问是否继续，只有给出 --yes 才回答“是”；\n"
        "没有低价销售权（LowPrice）的操作员不能保存低于成本价的销售单（现款销售单只提示）。\n"
        "\n"
        "付款单 Pay 和收款单 Charge：表头 Supplier（付款）或 Client（收款）、PayStyle 或 ChargeStyle\n"
        "（应付款/预付款/预付冲应付/应付转预付/直接付款，或 应收款/预收款/预收冲应收/应收转预收/直接收款）、\n"
        "Amount（付款或收款金额，必须给出）、Bank、PayType、CheckNo、Memo；应付款、预付款、直接付款\n"
        "（及收款的对应类型）须给出 Bank。明细每行 {\"RBillNo\": 进货单或销售单号, \"Amount\": 本次金额,\n"
        "\"Memo\": ...}，所指单据须是该供应商或客户未结清的单据，金额不能大于其未结金额；只有应付款、\n"
        "预付冲应付（应收款、预收冲应收）保存明细，且 Amount 须等于明细合计。\"pick\" 为 true 时取该\n"
        "供应商或客户全部未结清的单据（按开单日期、单号排序），也可为一个单号或单号数组；与之并列的\n"
        "\"allocate\": true（不给 lines）把表头 Amount 按顺序自动分配到这些单据上（不给 pick 时取全部\n"
        "未结清的单据）；保存时在事务内按当时的未结金额重新分配（不给 pick 时重新取全部未结清的单据），\n"
        "所以其他桌面同时结算同一客户或供应商的单据不会使它失败。付款单、收款单或退货单所指向的进货单、\n"
        "销售单和现款销售单不能删除，被退货单指向的明细行也不能在修改时删去，须先删除这些单据。\n"
        "\n"
        "确认：delete-set、restore 和 clear 命令本身就是确认，它们的提问自动回答“是”；\n"
        "post、modify、delete、red、upgrade 和 cleanup 的提问（包括销售单的信用额度提问）在给出 --yes 时回答“是”；\n"
        "其他任何提问都回答“否”，并写到标准错误输出。\n"
        "出错时错误信息写到标准错误输出，退出状态为 1；成功时为 0。\n");
}

int runAdmin(const QStringList& args, QTextStream& out, QTextStream& err) {
    // This overload reads the new password and any other input from the process's standard input.
    QTextStream in(stdin);
    return runAdmin(args, in, out, err);
}

int runAdmin(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err) {
    Invocation inv;
    QString error;
    // Help skips command validation, so "--help" after any command, even an unknown one, prints
    // the usage with status 0.
    if (!parse(args, inv, &error) || (!inv.help && !checkCommand(inv, &error))) {
        err << error << '\n' << usageText();
        err.flush();
        return 1;
    }
    if (inv.help) {
        out << usageText();
        out.flush();
        return 0;
    }
    // Account support and demo bills are set up before connecting, because create-set --demo and
    // the bill commands rely on them.
    initAccountSupport();
    registerDemoBills();
    // openSet and takeOperator change the global working state, so it is saved here and restored
    // once the Admin is gone. Repeated calls in one process then start from the same state.
    const WorkingState savedState = workingState();
    AdminMessages messages(err);
    bool ok = false;
    {
        // The Admin lives in its own scope, so it and its connection are destroyed before the
        // working state is restored.
        Admin admin(inv, in, out, err, messages);
        // run() is reached only when connect() succeeded.
        ok = admin.connect() && admin.run();
    }
    workingState() = savedState;
    out.flush();
    // The bill commands and the upgrade keep standard output for their results.
    messages.flush(ok && !resultOnlyCommand(inv.command) ? out : err);
    // Exit status 0 on success and 1 on any failure.
    return ok ? 0 : 1;
}

} // namespace jxc::cli

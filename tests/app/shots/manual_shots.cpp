// Takes the manual's screenshots: the main window and the forms the manual shows, on a demo set made
// by `jxc-admin create-set ... --demo`, logged in as its system manager. Run by scripts/manual-shots
// under a virtual display; not a test.
//   jxc_manual_shots DATADIR DBNAME OUTDIR
#include "app/mainwindow/uMain.h"
#include "app/registry/AllForms.h"
#include "bills/forms/BillBase.h"
#include "db/AccountRegistry.h"
#include "db/Connection.h"
#include "db/ServerOps.h"
#include "db/WorkingState.h"
#include "framework/forms/CommonBase.h"
#include "framework/forms/FormRegistry.h"
#include "framework/forms/QtChinese.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QTextStream>

#include <cstdio>

using namespace jxc;

namespace {

// One screenshot: the registered form class to open and the PNG name to write it to.
struct Shot {
    const char* formClass;
    const char* file;
    const char* lastBill; // the bill shown: the newest number of this table, or none
};

// Shots are taken in this order; an entry with nullptr lastBill opens its form without choosing a
// bill.
const Shot kShots[] = {
    {"TfrmGoods", "goods.png", nullptr},
    {"TfrmClient", "clients.png", nullptr},
    {"TfrmBuy", "buy.png", "I_Buy"},
    {"TfrmSale1", "sale.png", "O_Sale1"},
    {"TfrmCharge", "charge.png", "O_Charge"},
    {"TfrmMove", "move.png", "D_Move"},
    {"TfrmPosBill", "posbill.png", "PosBill"},
    {"TfrmPosCloseOff", "closeoff.png", nullptr},
    {"TfrmVIPSaving", "vipsaving.png", "PosVIPSaving"},
    {"TfrmVIPCards", "vipcards.png", nullptr},
};

// Five rounds of event processing let the layouts and paints queued by show run before the widget
// is grabbed.
void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Prints the path to stdout when the file is written and to stderr when it is not, and returns the
// result so main can fold it into the exit code.
bool save(QWidget& w, const QDir& out, const QString& file) {
    const bool ok = w.grab().save(out.filePath(file));
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(out.filePath(file)));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Forms are closed one after another; without this, closing the last visible window would end
    // the application.
    QApplication::setQuitOnLastWindowClosed(false);
    installQtChinese();
    // Checked after QApplication is built, which has already removed Qt's own options from argc
    // and argv.
    if (argc != 4) {
        std::fprintf(stderr, "usage: jxc_manual_shots DATADIR DBNAME OUTDIR\n");
        return 2;
    }
    ConnectionSettings settings;
    settings.dataDir = QString::fromLocal8Bit(argv[1]);
    const QString dbName = QString::fromLocal8Bit(argv[2]);
    const QDir out(QString::fromLocal8Bit(argv[3]));
    Connection conn;
    // The registry is read while msdb is current; only after that is the demo set's database
    // selected.
    if (!conn.open(settings) || !UseDatabase(conn, QStringLiteral("msdb"))) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], qPrintable(conn.lastError().description));
        return 1;
    }
    const auto set = AccountRegistry(conn).findByDbName(dbName);
    if (!set || !UseDatabase(conn, dbName)) {
        std::fprintf(stderr, "no account set %s\n", argv[2]);
        return 1;
    }
    registerAllForms();
    // The forms read the global working state, so it is filled in as a login by operator 01 would
    // fill it.
    WorkingState& ws = workingState();
    ws.accSetId = set->accSetId;
    ws.operatorCode = QStringLiteral("01");
    ws.operatorName = QStringLiteral("系统管理员");
    // The business date is today at midnight.
    ws.workDate = QDateTime(QDate::currentDate(), QTime(0, 0));

    bool ok = true;
    {
        TfrmMain main(conn);
        main.resize(1100, 760);
        main.show();
        settle();
        // save is called before && ok, so every shot is attempted even after an earlier one
        // failed.
        ok = save(main, out, QStringLiteral("main.png")) && ok;
    }
    for (const Shot& shot : kShots) {
        const QString cls = QString::fromLatin1(shot.formClass);
        TfrmCommonBase* form = FormRegistry::instance().create(cls, nullptr);
        if (!form) {
            std::fprintf(stderr, "no form %s\n", shot.formClass);
            ok = false;
            continue;
        }
        form->AssignConnection(&conn);
        // Only bill forms with a table named get a key: the highest BillNo in that table, which
        // converts to an empty string when the table has no rows.
        if (auto* bill = dynamic_cast<TfrmBillBase*>(form); bill && shot.lastBill) {
            const QVariant number =
                conn.scalar(QStringLiteral("SELECT max(BillNo) FROM %1").arg(QLatin1String(shot.lastBill)));
            bill->CurrentKey = number.toString();
        }
        form->show();
        settle();
        ok = save(*form, out, QString::fromLatin1(shot.file)) && ok;
        form->close();
        settle();
        // Each form is deleted before the next one, and the demo set's database is made current
        // again.
        delete form;
        UseDatabase(conn, dbName);
    }
    // Exit code 1 if any shot or form failed, 2 for wrong arguments, 0 otherwise.
    return ok ? 0 : 1;
}

// jxc-admin: the account-set administration tool (no widgets; see AdminCommands.h).
#include "AdminCommands.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

int main(int argc, char* argv[]) {
    // Printing labels lays text out with real fonts, which takes a GUI application; the offscreen
    // platform needs no display. Every other command stays a plain console program.
    bool printing = false;
    for (int i = 1; i < argc; ++i)
        printing = printing || std::strcmp(argv[i], "labels") == 0;
    if (printing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app(printing ? new QGuiApplication(argc, argv)
                                                   : new QCoreApplication(argc, argv));
    // The same names as the program, so both find the same Connection.ini and data directory.
    QCoreApplication::setApplicationName(QStringLiteral("jxc"));
    QCoreApplication::setOrganizationName(QStringLiteral("jxc"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return jxc::cli::runAdmin(QCoreApplication::arguments().mid(1), out, err);
}

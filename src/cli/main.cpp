// jxc-admin: the account-set administration tool (no widgets; see AdminCommands.h).
#include "AdminCommands.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // The same names as the program, so both find the same Connection.ini and data directory.
    QCoreApplication::setApplicationName(QStringLiteral("jxc"));
    QCoreApplication::setOrganizationName(QStringLiteral("jxc"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return jxc::cli::runAdmin(app.arguments().mid(1), out, err);
}

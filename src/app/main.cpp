#include "db/Connection.h"
#include "db/ServerOps.h"
#include "db/forms/WidgetMessageHandler.h"
#include "db/forms/frmShowMessage.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStandardPaths>
#include <QStatusBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("jxc"));
    QApplication::setOrganizationName(QStringLiteral("jxc"));
    jxc::installWidgetMessageHandler();
    jxc::installWaitForm();

    QMainWindow main;
    main.setWindowTitle(QStringLiteral("商务管理软件"));
    auto* status = new QLabel(&main);
    main.statusBar()->addWidget(status);

    // The embedded default until the start-up sequence (configuration, chooser, login) takes over.
    jxc::Connection connMain;
    jxc::ConnectionSettings settings;
    settings.driver = jxc::Driver::SQLite;
    settings.dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (jxc::OpenServerConnection(connMain, settings, QStringLiteral("msdb")))
        status->setText(QStringLiteral("数据目录：%1").arg(jxc::GetMasterDataPath(connMain)));
    else
        status->setText(QStringLiteral("无法打开数据目录：%1").arg(connMain.lastError().description));

    main.resize(1000, 680); // the size without a window manager to maximise it
    main.showMaximized();
    return app.exec();
}

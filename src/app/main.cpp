#include "db/forms/WidgetMessageHandler.h"
#include "db/forms/frmShowMessage.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("jxc"));
    QApplication::setOrganizationName(QStringLiteral("jxc"));
    jxc::installWidgetMessageHandler();
    jxc::installWaitForm();

    QMainWindow main;
    main.setWindowTitle(QStringLiteral("商务管理软件"));
    main.showMaximized();
    return app.exec();
}

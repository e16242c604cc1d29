#include "app/forms/AccountForms.h"
#include "app/forms/DialogStartupUi.h"
#include "db/AccountSupport.h"
#include "db/Connection.h"
#include "db/Messages.h"
#include "db/Startup.h"
#include "db/WorkingState.h"
#include "db/forms/WidgetMessageHandler.h"
#include "db/forms/frmShowMessage.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <memory>

namespace {

// The frame until the full main window takes over: the caption and the three status panels, which follow
// the working state after start-up and the switches.
std::unique_ptr<QMainWindow> makePlainMainWindow(jxc::DialogStartupUi& ui) {
    auto main = std::make_unique<QMainWindow>();
    main->setWindowTitle(QStringLiteral("商务管理软件"));
    QLabel* panels[3];
    for (QLabel*& panel : panels) {
        panel = new QLabel(main.get());
        main->statusBar()->addWidget(panel, 1);
    }
    auto follow = [panels] {
        const jxc::StatusLine line = jxc::statusLineFor(jxc::workingState());
        panels[0]->setText(line.setStatus);
        panels[1]->setText(line.accountSet);
        panels[2]->setText(line.operatorName);
    };
    ui.setWorkingStateChanged(follow);
    follow();
    return main;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("jxc"));
    QApplication::setOrganizationName(QStringLiteral("jxc"));
    jxc::installWidgetMessageHandler();
    jxc::installWaitForm();
    if (!jxc::initAccountSupport()) {
        jxc::ShowMsg(QStringLiteral("初始化帐套支持失败！"), jxc::MsgKind::Error);
        return 1;
    }
    jxc::registerAccountForms();

    jxc::Connection connMain;
    jxc::DialogStartupUi ui;
    const std::unique_ptr<QMainWindow> main = makePlainMainWindow(ui);
    if (!jxc::RunStartup(connMain, ui)) return 0;

    ui.setParent(main.get());
    main->resize(1000, 680); // the size without a window manager to maximise it
    main->showMaximized();
    const int result = app.exec();
    ui.setParent(nullptr);
    return result;
}

/*
 * Answers the program's messages and questions with modal QMessageBox dialogs parented to the
 * active window. A single static instance is installed through setMessageHandler and lives until
 * the program ends, so the pointer handed over stays valid.
 */
#include "WidgetMessageHandler.h"

#include "db/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace jxc {

namespace {

class BoxMessageHandler : public MessageHandler {
public:
    void showMessage(const QString& text, const QString& caption, MsgKind kind) override {
        QMessageBox::Icon icon = QMessageBox::Information;
        // Any kind other than Warning or Error keeps the information icon.
        if (kind == MsgKind::Warning) icon = QMessageBox::Warning;
        if (kind == MsgKind::Error) icon = QMessageBox::Critical;
        QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
    bool ask(const QString& text, const QString& caption) override {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        // No is the default button, so pressing Enter declines.
        box.setDefaultButton(QMessageBox::No);
        // Closing the box also counts as not Yes and gives false.
        return box.exec() == QMessageBox::Yes;
    }
};

} // namespace

void installWidgetMessageHandler() {
    static BoxMessageHandler handler;
    setMessageHandler(&handler);
}

} // namespace jxc

/*
 * Sends every message and yes/no question through one replaceable handler, which starts as a
 * stderr writer. ShowMsg, ShowMsgCaption and Ask all call through g_handler, so whatever handler
 * setMessageHandler last installed receives them.
 */
#include "Messages.h"

#include <QTextStream>

namespace jxc {

namespace {

// Prints "caption: text" when there is a caption and just the text otherwise; questions are
// printed and answered No.
class StderrMessageHandler : public MessageHandler {
public:
    void showMessage(const QString& text, const QString& caption, MsgKind) override {
        QTextStream err(stderr);
        if (!caption.isEmpty()) err << caption << ": ";
        err << text << Qt::endl;
    }
    bool ask(const QString& text, const QString& caption) override {
        showMessage(text, caption, MsgKind::Info);
        return false;
    }
};

StderrMessageHandler g_stderrHandler;
// g_handler is never null because setMessageHandler falls back to the stderr handler. It does not
// own the handler, so an installed handler must stay alive until it is replaced.
MessageHandler* g_handler = &g_stderrHandler;

} // namespace

void setMessageHandler(MessageHandler* handler) {
    g_handler = handler ? handler : &g_stderrHandler;
}

MessageHandler& messageHandler() {
    return *g_handler;
}

// Info, and any value not listed, gets "提示".
QString captionForKind(MsgKind kind) {
    switch (kind) {
    case MsgKind::Warning:
        return QStringLiteral("警告");
    case MsgKind::Error:
        return QStringLiteral("错误");
    case MsgKind::Info:
        break;
    }
    return QStringLiteral("提示");
}

void ShowMsg(const QString& text, MsgKind kind) {
    g_handler->showMessage(text, captionForKind(kind), kind);
}

void ShowMsg(const QString& text, int kind) {
    // Numbers outside 1 to 3, such as 0 or 4, return without showing anything.
    if (kind < int(MsgKind::Info) || kind > int(MsgKind::Error)) return;
    ShowMsg(text, MsgKind(kind));
}

void ShowMsgCaption(const QString& text, const QString& caption, MsgKind kind) {
    g_handler->showMessage(text, caption, kind);
}

bool Ask(const QString& text, const QString& caption) {
    return g_handler->ask(text, caption);
}

} // namespace jxc

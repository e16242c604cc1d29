#pragma once

#include <QString>

namespace jxc {

// Kinds of message box: 1 information ("提示"), 2 warning ("警告"), 3 error ("错误").
enum class MsgKind { Info = 1, Warning = 2, Error = 3 };

// Every message and question of the system goes through one handler: the application shows boxes,
// tests answer from a script, command-line tools write to stderr and answer No.
class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    virtual void showMessage(const QString& text, const QString& caption, MsgKind kind) = 0;
    // A yes/no question; true means Yes.
    virtual bool ask(const QString& text, const QString& caption) = 0;
};

void setMessageHandler(MessageHandler* handler); // nullptr restores the stderr handler
MessageHandler& messageHandler();

QString captionForKind(MsgKind kind);
// A box with the caption of its kind.
void ShowMsg(const QString& text, MsgKind kind = MsgKind::Info);
// The same by number: 1 information, 2 warning, 3 error; any other number shows nothing.
void ShowMsg(const QString& text, int kind);
// A box with an explicit caption (some messages have an empty one).
void ShowMsgCaption(const QString& text, const QString& caption, MsgKind kind);
// A yes/no question with caption "提示".
bool Ask(const QString& text, const QString& caption = QStringLiteral("提示"));

} // namespace jxc

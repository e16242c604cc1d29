#pragma once

#include "db/Messages.h"

#include <QList>
#include <QStringList>

namespace jxc::test {

// Records every message and answers questions from a script (No when the script is empty), so no
// test ever blocks on a box. Installed for its lifetime.
class ScriptedMessages : public MessageHandler {
public:
    struct Shown {
        QString text;
        QString caption;
        MsgKind kind;
    };

    ScriptedMessages();
    ~ScriptedMessages() override;

    void answer(bool yes) { m_answers.append(yes); }
    void showMessage(const QString& text, const QString& caption, MsgKind kind) override;
    bool ask(const QString& text, const QString& caption) override;

    QList<Shown> shown;
    QStringList asked;

    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }

private:
    QList<bool> m_answers;
};

} // namespace jxc::test

/*
 * Sends the application's messages and questions into lists the test can inspect while it is
 * installed.
 */
#include "ScriptedMessages.h"

namespace jxc::test {

ScriptedMessages::ScriptedMessages() { setMessageHandler(this); }

ScriptedMessages::~ScriptedMessages() { setMessageHandler(nullptr); }

void ScriptedMessages::showMessage(const QString& text, const QString& caption, MsgKind kind) {
    shown.append({text, caption, kind});
}

bool ScriptedMessages::ask(const QString& text, const QString&) {
    asked.append(text);
    // Queued answers are used first in, first out; once the script runs out, every question gets
    // No.
    return m_answers.isEmpty() ? false : m_answers.takeFirst();
}

} // namespace jxc::test

#include "AdminMessages.h"

namespace jxc::cli {

AdminMessages::AdminMessages(QTextStream& err) : m_err(err) {
    setMessageHandler(this);
}

AdminMessages::~AdminMessages() {
    setMessageHandler(nullptr);
}

void AdminMessages::showMessage(const QString& text, const QString&, MsgKind kind) {
    if (kind == MsgKind::Warning && m_warningsToStderr) {
        m_err << text.trimmed() << Qt::endl;
        return;
    }
    m_messages << text.trimmed();
}

bool AdminMessages::ask(const QString& text, const QString&) {
    if (m_confirmed) return true;
    m_err << QStringLiteral("问题（自动回答“否”）：") << text.trimmed() << Qt::endl;
    return false;
}

void AdminMessages::flush(QTextStream& stream) {
    for (const QString& m : std::as_const(m_messages))
        stream << m << '\n';
    stream.flush();
    m_messages.clear();
}

} // namespace jxc::cli

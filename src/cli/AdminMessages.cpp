/*
 * Connects the system's messages and questions to the admin tool, and while an instance is alive
 * it catches Qt warnings and critical messages instead of letting them print. Instances can nest.
 * The constructor records the previous innermost instance in a mutex-guarded global and installs a
 * static Qt handler. The destructor restores both, then writes what was held.
 */
#include "AdminMessages.h"

#include <QMutex>

namespace jxc::cli {

namespace {

QMutex g_qtMutex;
AdminMessages* g_holding = nullptr; // the innermost one alive

} // namespace

AdminMessages::AdminMessages(QTextStream& err) : m_err(err) {
    setMessageHandler(this);
    QMutexLocker lock(&g_qtMutex);
    m_outer = g_holding;
    g_holding = this;
    // The previous Qt handler is kept so that the destructor can reinstall it and so that other
    // message kinds still reach it.
    m_previousQt = qInstallMessageHandler(&AdminMessages::holdQtWarning);
}

AdminMessages::~AdminMessages() {
    setMessageHandler(nullptr);
    {
        QMutexLocker lock(&g_qtMutex);
        qInstallMessageHandler(m_previousQt);
        g_holding = m_outer;
    }
    writeQtWarnings();
}

void AdminMessages::holdQtWarning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    QMutexLocker lock(&g_qtMutex);
    if (g_holding && (type == QtWarningMsg || type == QtCriticalMsg)) {
        g_holding->m_qtWarnings << text;
        return;
    }
    // Other message kinds go to the handler that was installed before the innermost instance. The
    // lock is released before calling it, so the mutex is never held across outside code.
    const QtMessageHandler previous = g_holding ? g_holding->m_previousQt : nullptr;
    lock.unlock();
    if (previous) previous(type, context, text);
}

void AdminMessages::writeQtWarnings() {
    QStringList held;
    {
        QMutexLocker lock(&g_qtMutex);
        // The list is swapped out under the lock, so the static handler can keep appending while
        // the held text is written unlocked.
        held.swap(m_qtWarnings);
    }
    for (const QString& w : std::as_const(held))
        m_err << w << '\n';
    m_err.flush();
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
    // The question is printed at once with its automatic No, so a refusal shows even when the kept
    // messages go to stdout.
    m_err << QStringLiteral("问题（自动回答“否”）：") << text.trimmed() << Qt::endl;
    return false;
}

void AdminMessages::flush(QTextStream& stream) {
    for (const QString& m : std::as_const(m_messages))
        stream << m << '\n';
    stream.flush();
    m_messages.clear();
    writeQtWarnings();
}

} // namespace jxc::cli

#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

#include <utility>

namespace jxc::test {

// Collects what Qt and its database drivers write as warnings while it lives (standard error
// otherwise), so a test can tell that a failure left no such noise ahead of the system's message.
class QtWarningLog {
public:
    QtWarningLog() { m_previous = qInstallMessageHandler(&QtWarningLog::collect); }
    ~QtWarningLog() { qInstallMessageHandler(m_previous); }
    QtWarningLog(const QtWarningLog&) = delete;
    QtWarningLog& operator=(const QtWarningLog&) = delete;

    static QStringList take() {
        QMutexLocker lock(&mutex());
        return std::exchange(log(), {});
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtDebugMsg || type == QtInfoMsg) return;
        QMutexLocker lock(&mutex());
        log() << text;
    }
    static QStringList& log() {
        static QStringList messages;
        return messages;
    }
    static QMutex& mutex() {
        static QMutex m;
        return m;
    }
    QtMessageHandler m_previous = nullptr;
};

} // namespace jxc::test

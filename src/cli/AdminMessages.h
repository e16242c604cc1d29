#pragma once

#include "db/Messages.h"

#include <QStringList>
#include <QTextStream>

namespace jxc::cli {

// The admin tool's answer to the system's messages and questions: messages are kept and written out
// at the end (to stdout when the command succeeded, else to stderr; always stderr for the bill
// commands); a question is answered Yes only while the command itself is the confirmation
// (delete-set, restore, clear, and the bill commands given --yes), otherwise No, and is written to
// stderr at once so that nothing is decided silently. Installed for its lifetime.
// What Qt and its database drivers write as warnings meanwhile is held too and written to stderr after
// the kept messages: a driver's words about a failure ("Unable to free statement: ...") never come
// before the message that explains it.
class AdminMessages : public MessageHandler {
public:
    explicit AdminMessages(QTextStream& err);
    ~AdminMessages() override;

    void setConfirmed(bool confirmed) { m_confirmed = confirmed; }
    // While set, warnings go to stderr at once instead of being kept: a command that succeeds with a
    // warning (a restore of a backup that could not be verified) still tells it apart from its result.
    void setWarningsToStderr(bool toStderr) { m_warningsToStderr = toStderr; }
    void add(const QString& text) { m_messages << text; }
    // Messages kept so far: a growing count tells that the system answered with a message.
    int count() const { return int(m_messages.size()); }
    // The messages kept from the index on.
    QStringList since(int index) const { return m_messages.mid(index); }
    void showMessage(const QString& text, const QString& caption, MsgKind kind) override;
    bool ask(const QString& text, const QString& caption) override;
    // Writes the kept messages, one per line, then the held warnings to stderr, and forgets them.
    void flush(QTextStream& stream);

private:
    static void holdQtWarning(QtMsgType type, const QMessageLogContext& context, const QString& text);
    void writeQtWarnings();

    QTextStream& m_err;
    QStringList m_messages;
    QStringList m_qtWarnings;
    bool m_confirmed = false;
    AdminMessages* m_outer = nullptr;
    QtMessageHandler m_previousQt = nullptr;
    bool m_warningsToStderr = false;
};

} // namespace jxc::cli

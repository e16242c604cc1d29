#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "KeyNavigation.h"

class QAction;
class QWidget;

namespace jxc {

class Connection;

// The behaviour every form of the framework shares, kept apart from the widget class so dialogs
// (TfrmCommonBase) and the main window use the same code: the catalogue's actions on the host, the
// connection, the module's identity and rights, keyboard navigation and the system-log entries of
// entering and leaving. The host calls showSequence() when it is shown and closeStep() when it closes.
class FormCore : public QObject {
    Q_OBJECT
public:
    using ProgressCallback = std::function<void(QWidget*, const QString&)>;

    explicit FormCore(QWidget* host);
    ~FormCore() override;

    QWidget* host() const { return m_host; }

    // The catalogue's actions, added to the host so their shortcuts work; nullptr for an unknown name.
    QAction* action(const QString& name) const;
    const QList<QAction*>& actions() const { return m_actions; }
    // Tag of a guarded action: 1 while the operator holds its right, 0 when not. Forms that enable these
    // actions by their own state keep an action disabled while its tag is 0. Until rights are applied
    // (and for forms outside the rights system) the tag is 1.
    static int tag(const QAction* action);
    static void setTag(QAction* action, int tag);

    // The connection is the opener's; the form never owns or closes it.
    void AssignConnection(Connection* conn) { m_conn = conn; }
    Connection* connection() const { return m_conn; }

    QString ModuleCode;
    QString ViewID;
    QString ModuleName;
    bool NoRight = false;

    void setProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }
    // Passes a progress text to the callback, with the host as the form.
    void reportProgress(const QString& text);

    // The showing steps: input methods left to the user, initForm (the host's InitForm), and the log
    // entry "进入" + ModuleName when the module is known.
    void showSequence(const std::function<void()>& initForm);
    // The base InitForm: ModuleName from S_Module, applyRights (the host's ApplyRights), and the caption
    // rule (ModuleName when an operator is logged in and the module is known).
    void initFormBase(const std::function<void()>& applyRights);
    // The base ApplyRights: the guarded actions follow the operator's rights; a refused operator is told so
    // and the host closes as soon as it has been shown.
    void applyRightsBase();
    // The closing step: the log entry "正常退出" + ModuleName, once per showing.
    void closeStep();

    // Clears input-method hints that force an input mode (digits only, Latin only, ...) on every editor,
    // combo, list, spin box and grid of the host; hints that keep secrets out of the input method stay.
    void resetInputMethods();

    KeyNavigation* keyNavigation() const { return m_keys; }

private:
    void writeLog(const QString& text);

    QWidget* m_host;
    QPointer<KeyNavigation> m_keys;
    Connection* m_conn = nullptr;
    QList<QAction*> m_actions;
    ProgressCallback m_progress;
    bool m_entered = false; // "进入" written, "正常退出" still due
};

} // namespace jxc

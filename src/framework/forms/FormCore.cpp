/*
 * Builds one QAction on the host for each catalogue entry, gives the rights-guarded ones tag 1,
 * wires acClose to closing the host and attaches a KeyNavigation. The host passes its InitForm to
 * showSequence and its ApplyRights to initFormBase, so rights are resolved during showing. A known
 * module name logs the entry and sets m_entered, so that closeStep logs the exit only once. All
 * database work goes through the borrowed connection and is skipped when none is assigned.
 */
#include "FormCore.h"

#include "KeyNavigation.h"
#include "db/Connection.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "framework/ActionCatalogue.h"
#include "framework/Rights.h"
#include "framework/SystemLog.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace jxc {

namespace {

// Dynamic property on each action that holds its rights tag; tag() reads 0 when the property is
// absent.
const char* const kTagProperty = "Tag";

// Hints that force the input method into a mode; the user chooses the input method instead.
constexpr Qt::InputMethodHints kForcingHints =
    Qt::ImhPreferNumbers | Qt::ImhPreferUppercase | Qt::ImhPreferLowercase | Qt::ImhPreferLatin |
    Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhUppercaseOnly | Qt::ImhLowercaseOnly |
    Qt::ImhDialableCharactersOnly | Qt::ImhEmailCharactersOnly | Qt::ImhUrlCharactersOnly | Qt::ImhLatinOnly;

bool takesText(const QWidget* w) {
    // Only widgets that take text are touched; buttons and labels keep their hints.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

} // namespace

FormCore::FormCore(QWidget* host) : QObject(host), m_host(host) {
    for (const ActionSpec& spec : formActionCatalogue()) {
        auto* a = new QAction(spec.caption, host);
        a->setObjectName(spec.name);
        if (!spec.hint.isEmpty()) a->setToolTip(spec.hint);
        if (!spec.shortcut.isEmpty()) a->setShortcut(QKeySequence(spec.shortcut, QKeySequence::PortableText));
        // Guarded actions start at tag 1, so forms outside the rights system treat them as allowed
        // until applyRightsBase runs.
        if (rightGuardedActions().contains(spec.name)) setTag(a, 1);
        host->addAction(a);
        m_actions.append(a);
    }
    // Triggering acClose, including through its shortcut, closes the host widget.
    connect(action(QStringLiteral("acClose")), &QAction::triggered, host, &QWidget::close);
    m_keys = new KeyNavigation(host);
}

FormCore::~FormCore() = default;

QAction* FormCore::action(const QString& name) const {
    for (QAction* a : m_actions)
        if (a->objectName() == name) return a;
    return nullptr;
}

int FormCore::tag(const QAction* action) {
    return action ? action->property(kTagProperty).toInt() : 0;
}

void FormCore::setTag(QAction* action, int tag) {
    if (action) action->setProperty(kTagProperty, tag);
}

void FormCore::reportProgress(const QString& text) {
    if (m_progress) m_progress(m_host, text);
}

void FormCore::resetInputMethods() {
    const QList<QWidget*> children = m_host->findChildren<QWidget*>();
    for (QWidget* w : children)
        if (takesText(w)) w->setInputMethodHints(w->inputMethodHints() & ~kForcingHints);
}

void FormCore::showSequence(const std::function<void()>& initForm) {
    resetInputMethods();
    if (initForm) initForm();
    // m_entered is set only when an entry was logged, so closeStep writes no exit for an unnamed
    // module.
    if (!ModuleName.isEmpty()) {
        writeLog(QStringLiteral("进入") + ModuleName);
        m_entered = true;
    }
}

void FormCore::initFormBase(const std::function<void()>& applyRights) {
    // Without a connection ModuleName is emptied, which suppresses both the caption change and the
    // entry log.
    ModuleName = m_conn ? GetModuleName(*m_conn, ModuleCode) : QString();
    if (applyRights) applyRights();
    if (!workingState().operatorCode.isEmpty() && !ModuleCode.isEmpty() && !ModuleName.isEmpty())
        m_host->setWindowTitle(ModuleName);
}

void FormCore::applyRightsBase() {
    NoRight = false;
    const QString& operatorCode = workingState().operatorCode;
    // With no operator or no module code, NoRight stays false and the actions keep their current
    // enabled state and tags.
    if (operatorCode.isEmpty() || ModuleCode.isEmpty()) return;

    // Every guarded action is first disabled with tag 0, so only the rights granted below
    // re-enable it.
    for (const QString& name : rightGuardedActions()) {
        QAction* a = action(name);
        a->setEnabled(false);
        setTag(a, 0);
    }
    if (!m_conn) return;
    const ModuleRights rights = resolveModuleRights(*m_conn, operatorCode, ModuleCode);
    if (rights.noRight) {
        NoRight = true;
        // A failed read refuses the form as well, with the reason rather than a false "no right".
        if (rights.failed)
            ShowMsg(m_conn->lastError().description, MsgKind::Error);
        else
            ShowMsg(QStringLiteral("您没有授权使用该功能！ "), MsgKind::Info);
        // Queued, so the close runs from the event loop after the show in progress completes,
        // rather than inside InitForm.
        QMetaObject::invokeMethod(m_host, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    for (const QString& name : rights.granted) {
        QAction* a = action(name);
        a->setEnabled(true);
        setTag(a, 1);
    }
}

void FormCore::closeStep() {
    // Checking m_entered means a second close, or a close without a logged entry, writes nothing.
    if (!m_entered) return;
    m_entered = false;
    writeLog(QStringLiteral("正常退出") + ModuleName);
}

void FormCore::writeLog(const QString& text) {
    if (!m_conn) return;
    // A failed log write is reported to the user but does not stop the showing or closing.
    if (!WriteSystemLog(*m_conn, text)) ShowMsg(m_conn->lastError().description, MsgKind::Error);
}

} // namespace jxc

/*
 * Builds and runs the main window. The shared actions of the menu table come first, because the
 * menus and the navigation frames look them up by name. Then come the menu bar, the centre (title
 * band, left bar of selector labels, stack of navigation frames) and a four-panel status bar. Each
 * form action opens its registered form modally and is enabled only while the registry knows its
 * class. Command items go through runCommand, and operator or account-set changes refresh the
 * status line and business menus from the shared working state.
 */
#include "uMain.h"

#include "TfrmHelp.h"

#include "HoverLabel.h"
#include "NavigationFrame.h"
#include "NavigationTable.h"
#include "TitleBand.h"

#include "db/EnableAccountSet.h"
#include "db/Messages.h"
#include "db/Startup.h"
#include "db/WorkingState.h"
#include "db/forms/ScreenFit.h"
#include "framework/forms/CommonBase.h"
#include "framework/forms/FormCore.h"
#include "framework/forms/FormRegistry.h"
#include "framework/forms/frmBase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

namespace jxc {

namespace {

// Menus that applyStatusLine enables or disables together, found by object name.
const QStringList kBusinessMenus = {QStringLiteral("mnuIN"), QStringLiteral("mnuOut"),
                                    QStringLiteral("mnuStock")};
const QColor kSelectedColor = Qt::blue;
const QColor kRestColor = Qt::black;

} // namespace

TfrmMain::TfrmMain(Connection& conn, StartupUi* ui, QWidget* parent)
    : QMainWindow(parent), m_conn(conn), m_ui(ui), m_core(new FormCore(this)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(programName());
    setWindowIcon(QApplication::windowIcon());
    setFont(TfrmBase::formFont());
    m_core->AssignConnection(&m_conn);
    // The form actions serve the tool bars of lists, bills and reports; this window has none, and their
    // keys (Alt+S 保存界面, Alt+I 导入, Alt+D 撤消, ...) would take the menus' letters.
    for (QAction* a : m_core->actions())
        removeAction(a);

    // Order matters. buildMenus and buildCentre take shared actions from m_menuActions, and
    // buildMenus creates the command actions whose enabled state setStartupUi and
    // setExportSystemData then set.
    buildActions();
    buildMenus();
    buildCentre();
    buildStatusBar();
    setStartupUi(ui);
    // An empty function leaves the export item disabled until a caller supplies one.
    setExportSystemData({});
    selectFrame(QStringLiteral("lblBuy"));
    fitToScreen(this, {1000, 680});
    // The form sees keys before its controls (Ctrl+Alt+Shift+S anywhere in the window).
    qApp->installEventFilter(this);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::buildActions() {
    for (const MenuActionSpec& spec : menuActions()) {
        QAction* a = formAction(spec.caption, spec.formClass, spec.moduleCode, this);
        a->setObjectName(spec.name);
        m_menuActions.insert(spec.name, a);
    }
}

QAction* TfrmMain::formAction(const QString& caption, const QString& formClass, const QString& moduleCode,
                              QObject* owner) {
    auto* a = new QAction(caption, owner);
    a->setProperty("formClass", formClass);
    // Enabled only for a class the registry knows now; refreshFormItems checks again when the
    // window is shown.
    a->setEnabled(FormRegistry::instance().knows(formClass));
    connect(a, &QAction::triggered, this, [this, formClass, moduleCode] { openForm(formClass, moduleCode); });
    m_formActions.append(a);
    return a;
}

QAction* TfrmMain::navigationAction(const NavigationItem& item, QObject* owner) {
    // A named action returns the one shared QAction, which is the same object in the menus and
    // every frame. Otherwise each call makes a new form action with no module code.
    if (!item.action.isEmpty()) return menuAction(item.action);
    return formAction(item.caption, item.formClass, {}, owner);
}

QAction* TfrmMain::commandAction(const MenuEntry& entry, QObject* owner) {
    auto* a = new QAction(entry.caption, owner);
    const MainCommand command = entry.command;
    connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
    // Only some commands need more than the triggered connection: the switch commands depend on
    // the startup UI, the export item on an export function, and help on its key.
    switch (command) {
    case MainCommand::SwitchOperator:
    case MainCommand::SwitchAccountSet:
        m_uiCommands.append(a);
        break;
    case MainCommand::ExportSystemData:
        // A single pointer: if the menus held two export items, only the last one created would
        // follow setExportSystemData.
        m_exportAction = a;
        break;
    case MainCommand::Help:
        a->setShortcut(QKeySequence(Qt::Key_F1));
        addAction(a); // F1 works with the menu closed
        break;
    default:
        break;
    }
    return a;
}

void TfrmMain::buildMenus() {
    for (const MenuSpec& spec : mainMenus()) {
        QMenu* top = menuBar()->addMenu(spec.title);
        if (!spec.objectName.isEmpty()) top->setObjectName(spec.objectName);
        // A stack of the menus being filled: Submenu pushes, EndSubmenu pops, and every other
        // entry goes to the innermost menu. For Form, Submenu, Form, EndSubmenu, Form, the first
        // and last items land in the top menu and the middle one in the submenu.
        QList<QMenu*> open{top};
        for (const MenuEntry& entry : spec.entries) {
            QMenu* m = open.last();
            QAction* a = nullptr;
            switch (entry.kind) {
            case MenuEntry::Separator:
                m->addSeparator();
                continue;
            case MenuEntry::Submenu: {
                QMenu* sub = m->addMenu(entry.caption);
                if (!entry.objectName.isEmpty()) sub->setObjectName(entry.objectName);
                open.append(sub);
                continue;
            }
            case MenuEntry::EndSubmenu:
                open.removeLast();
                continue;
            case MenuEntry::Form:
                a = formAction(entry.caption, entry.target, {}, m);
                break;
            case MenuEntry::Action: {
                QAction* shared = menuAction(entry.target);
                if (entry.caption.isEmpty()) {
                    // The shared action itself is added, so the entry's object name and visibility
                    // below change it everywhere it appears.
                    a = shared;
                    break;
                }
                // Named differently here: an item of its own that runs the shared action.
                a = new QAction(entry.caption, m);
                a->setEnabled(shared->isEnabled());
                connect(a, &QAction::triggered, shared, &QAction::trigger);
                // The item mirrors the shared action's enabled state, while its own name and
                // visibility stay separate from the shared one.
                connect(shared, &QAction::changed, a, [a, shared] { a->setEnabled(shared->isEnabled()); });
                break;
            }
            case MenuEntry::Command:
                a = commandAction(entry, m);
                break;
            }
            if (!entry.objectName.isEmpty()) a->setObjectName(entry.objectName);
            if (!entry.visible) a->setVisible(false);
            m->addAction(a);
        }
    }
}

void TfrmMain::buildCentre() {
    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TitleBand(programName(), centre));

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    column->addLayout(body, 1);

    auto* bar = new QWidget(centre);
    bar->setObjectName(QStringLiteral("Panel2"));
    bar->setFixedWidth(150);
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, QColor(0xe4, 0xee, 0xf8));
    bar->setPalette(barPalette);
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(24, 24, 8, 24);
    barLayout->setSpacing(22);
    QFont big = font();
    big.setPointSize(14);
    big.setBold(true);

    m_stack = new QStackedWidget(centre);
    m_stack->setObjectName(QStringLiteral("Panel3"));
    for (const NavigationFrameSpec& spec : navigationFrames()) {
        // The items' actions are owned by the window, not by the frame.
        auto* frame = new NavigationFrame(
            spec, [this](const NavigationItem& item) { return navigationAction(item, this); }, m_stack);
        m_stack->addWidget(frame);
        // Each frame and its selector label are stored under the same selectorName, so selectFrame
        // finds both with one key.
        m_frames.insert(spec.selectorName, frame);

        auto* label = new HoverLabel(spec.selectorText, bar);
        label->setObjectName(spec.selectorName);
        label->setFont(big);
        const QString name = spec.selectorName;
        connect(label, &HoverLabel::clicked, this, [this, name] { selectFrame(name); });
        barLayout->addWidget(label);
        m_selectors.insert(name, label);
    }
    auto* quit = new HoverLabel(QStringLiteral("退出系统"), bar);
    quit->setObjectName(QStringLiteral("Label1"));
    quit->setFont(big);
    // Goes through close(), so closeEvent still asks for confirmation.
    connect(quit, &HoverLabel::clicked, this, &QWidget::close);
    barLayout->addWidget(quit);

    m_date = new QDateEdit(bar);
    m_date->setObjectName(QStringLiteral("dteDate"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    m_date->setVisible(false);
    // The editor accepts only dates, so text that is not one never reaches the business date.
    connect(m_date, &QDateEdit::dateChanged, this, [](const QDate& date) {
        // The business date becomes midnight of the chosen day.
        if (date.isValid()) workingState().workDate = QDateTime(date, QTime(0, 0));
    });
    barLayout->addWidget(m_date);
    barLayout->addStretch();

    body->addWidget(bar);
    body->addWidget(m_stack, 1);
    setCentralWidget(centre);
}

void TfrmMain::buildStatusBar() {
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // Minimum widths of the four panels; applyStatusLine fills the first three and leaves the
    // fourth empty.
    const int widths[] = {120, 250, 200, 50};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(statusBar());
        panel->setObjectName(QStringLiteral("pnlStatus%1").arg(i));
        panel->setMinimumWidth(widths[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addWidget(panel);
        m_panels.append(panel);
    }
    m_panels[0]->setText(QStringLiteral("系统状态：正常"));
}

void TfrmMain::setStartupUi(StartupUi* ui) {
    m_ui = ui;
    // The switch commands stay disabled without a startup UI, because runCommand needs one to run
    // them.
    for (QAction* a : m_uiCommands)
        a->setEnabled(ui != nullptr);
}

void TfrmMain::setExportSystemData(std::function<void()> run) {
    m_exportSystemData = std::move(run);
    if (m_exportAction) m_exportAction->setEnabled(bool(m_exportSystemData));
}

void TfrmMain::applyStatusLine() {
    const WorkingState& ws = workingState();
    const StatusLine line = statusLineFor(ws);
    m_panels[0]->setText(line.setStatus);
    m_panels[1]->setText(line.accountSet);
    m_panels[2]->setText(line.operatorName);
    for (const QString& name : kBusinessMenus) {
        if (QMenu* m = menu(name)) {
            m->setEnabled(line.businessMenusEnabled);
            // Both the menu and its menu-bar entry are disabled, so the title greys out along with
            // the items.
            m->menuAction()->setEnabled(line.businessMenusEnabled);
        }
    }
    if (ws.workDate.isValid()) {
        // Showing the date must not cut the time off the business date.
        const QSignalBlocker block(m_date);
        m_date->setDate(ws.workDate.date());
    }
}

QString TfrmMain::statusText(int panel) const {
    // A panel number out of range gives an empty string.
    return panel >= 0 && panel < m_panels.size() ? m_panels[panel]->text() : QString();
}

void TfrmMain::selectFrame(const QString& selectorName) {
    NavigationFrame* frame = m_frames.value(selectorName);
    // An unknown name leaves the current frame and the selector colours unchanged.
    if (!frame) return;
    // m_selected is empty before the first call, so no previous label is found and none is reset.
    if (HoverLabel* previous = m_selectors.value(m_selected)) previous->setRestingColor(kRestColor);
    // Not null here, because buildCentre inserts a selector label for every frame key.
    m_selectors.value(selectorName)->setRestingColor(kSelectedColor);
    m_selected = selectorName;
    m_stack->setCurrentWidget(frame);
}

NavigationFrame* TfrmMain::currentFrame() const {
    return qobject_cast<NavigationFrame*>(m_stack->currentWidget());
}

QMenu* TfrmMain::menu(const QString& objectName) const {
    return menuBar()->findChild<QMenu*>(objectName);
}

void TfrmMain::toggleSystemItems() {
    QAction* dataDic = findChild<QAction*>(QStringLiteral("mnuEditDataDic"));
    QAction* exportData = findChild<QAction*>(QStringLiteral("mnuExportSysData"));
    // The data-dictionary item's visibility decides, and the export item is set to match it.
    const bool show = !dataDic->isVisible();
    dataDic->setVisible(show);
    exportData->setVisible(show);
}

void TfrmMain::refreshFormItems() {
    const FormRegistry& registry = FormRegistry::instance();
    // The list holds QPointers, so actions already deleted with their owner are skipped.
    for (const QPointer<QAction>& a : std::as_const(m_formActions))
        if (a) a->setEnabled(registry.knows(a->property("formClass").toString()));
}

void TfrmMain::openForm(const QString& formClass, const QString& moduleCode) {
    // A standalone window from the registry comes first; otherwise a TfrmCommonBase form is tried,
    // and an unknown class does nothing.
    if (QDialog* window = FormRegistry::instance().createStandalone(formClass, m_conn, this)) {
        // exec blocks until the dialog closes, so the dialog is deleted as soon as exec returns.
        window->exec();
        delete window;
        return;
    }
    TfrmCommonBase* form = FormRegistry::instance().create(formClass, this);
    if (!form) return;
    form->AssignConnection(&m_conn);
    if (!moduleCode.isEmpty()) form->setModuleCode(moduleCode);
    form->exec();
    delete form;
}

void TfrmMain::runCommand(MainCommand command) {
    switch (command) {
    case MainCommand::SwitchOperator:
        if (!m_ui) return;
        SwitchOperator(m_conn, *m_ui);
        applyStatusLine();
        break;
    case MainCommand::SwitchAccountSet:
        if (!m_ui) return;
        SwitchAccountSet(m_conn, *m_ui);
        applyStatusLine();
        break;
    case MainCommand::EnableAccountSet:
        if (EnableAccountSet(m_conn)) applyStatusLine();
        break;
    case MainCommand::ExportSystemData:
        if (m_exportSystemData) m_exportSystemData();
        break;
    case MainCommand::Quit:
        close();
        break;
    case MainCommand::Help:
        showHelp();
        break;
    case MainCommand::Website:
        QDesktopServices::openUrl(QUrl(websiteUrl()));
        break;
    }
}

void TfrmMain::showHelp() {
    // Opens at the page of the active window, such as a form in front; with no active window, it
    // opens at the main window's page.
    TfrmHelp::showFor(QApplication::activeWindow() ? QApplication::activeWindow() : this);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised; the setup
    // below runs only for shows the program makes.
    if (event->spontaneous()) return;
    // Nested callbacks: initFormBase is handed to showSequence, and applyRightsBase to
    // initFormBase.
    m_core->showSequence([this] { m_core->initFormBase([this] { m_core->applyRightsBase(); }); });
    refreshFormItems();
    selectFrame(QStringLiteral("lblBuy"));
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // Refusing ignores the event and keeps the window open; closeStep runs only after quitting is
    // confirmed.
    if (!Ask(QStringLiteral("您真的要退出系统吗？"), QStringLiteral("提示"))) {
        event->ignore();
        return;
    }
    m_core->closeStep();
    event->accept();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the whole application, so only key presses aimed at a widget of this window
    // are examined.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Masked to the four modifier keys, so flags such as the keypad one do not spoil the exact
        // match below.
        const auto mods =
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
        if (key->key() == Qt::Key_S && mods == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) {
            // A held key repeats the event; only the first press toggles, but repeats are still
            // consumed.
            if (!key->isAutoRepeat()) toggleSystemItems();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace jxc

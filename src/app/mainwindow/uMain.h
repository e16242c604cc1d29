#pragma once

#include "MainMenuTable.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QDateEdit;
class QLabel;
class QMenu;
class QStackedWidget;

namespace jxc {

class Connection;
class FormCore;
class HoverLabel;
class NavigationFrame;
class StartupUi;
struct NavigationItem;

// The application's main window and the only way to the other forms: the main menu with every function,
// six navigation frames of pictures (the main bills) and labels (the main reports) chosen from the left
// bar, the status line of the working state, and the hidden business-date box. Every function opens its
// form modally on the main connection; a form that is not registered shows its items disabled.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // The connection stays the caller's. The switches need the start-up dialogs (setStartupUi).
    explicit TfrmMain(Connection& conn, StartupUi* ui = nullptr, QWidget* parent = nullptr);
    ~TfrmMain() override;

    static QString programName() { return QStringLiteral("商务管理软件"); }
    // Opened by "访问我们网站".
    static QString websiteUrl() { return QStringLiteral("https://www.example.com/"); }

    FormCore& core() { return *m_core; }
    Connection& connection() { return m_conn; }

    void setStartupUi(StartupUi* ui);
    StartupUi* startupUi() const { return m_ui; }
    // Runs "导出系统数据"; the item stays disabled until one is given.
    void setExportSystemData(std::function<void()> run);

    // The status panels, the purchase, sales and stock menus and the date box from the working state; the
    // start-up code calls it once the start-up sequence has succeeded, the switches after they ran.
    void applyStatusLine();
    QString statusText(int panel) const;

    // Brings the frame of a left-bar label (lblBuy, lblSale, ...) to the front; that label turns blue and
    // stays blue after hovering, the previously selected one black.
    void selectFrame(const QString& selectorName);
    NavigationFrame* currentFrame() const;
    HoverLabel* selector(const QString& name) const { return m_selectors.value(name); }

    // Ctrl+Alt+Shift+S: shows or hides "数据字典编辑" and "导出系统数据" together.
    void toggleSystemItems();

    // The form by its registered class, owned by this window, on the main connection, shown modally and
    // released when closed. A module code given replaces the form's own before it is shown.
    void openForm(const QString& formClass, const QString& moduleCode = {});
    // A shared action (acBuy, ...) by name.
    QAction* menuAction(const QString& name) const { return m_menuActions.value(name); }
    QMenu* menu(const QString& objectName) const;
    // Enables every item whose form is registered; runs on showing, so forms registered after the
    // window was built are picked up.
    void refreshFormItems();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildCentre();
    void buildStatusBar();
    QAction* formAction(const QString& caption, const QString& formClass, const QString& moduleCode,
                        QObject* owner);
    QAction* navigationAction(const NavigationItem& item, QObject* owner);
    QAction* commandAction(const MenuEntry& entry, QObject* owner);
    void runCommand(MainCommand command);
    void showHelp();

    Connection& m_conn;
    StartupUi* m_ui = nullptr;
    FormCore* m_core;
    std::function<void()> m_exportSystemData;
    QHash<QString, QAction*> m_menuActions;
    QList<QPointer<QAction>> m_formActions;
    QList<QAction*> m_uiCommands; // need the start-up dialogs
    QPointer<QAction> m_exportAction;
    QHash<QString, HoverLabel*> m_selectors;
    QHash<QString, NavigationFrame*> m_frames; // by selector name
    QString m_selected;
    QStackedWidget* m_stack = nullptr;
    QDateEdit* m_date = nullptr;
    QList<QLabel*> m_panels;
};

} // namespace jxc

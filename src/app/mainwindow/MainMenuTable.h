#pragma once

#include <QList>
#include <QString>

namespace jxc {

// An action shared by menu items and navigation pictures: its caption and the form it opens.
struct MenuActionSpec {
    QString name; // acGoods, acBuy, ...
    QString caption;
    QString formClass;  // the form opened, by its registered class name
    QString moduleCode; // set on the form before it is shown; empty to leave the form's own
};

// The commands of the main menu that are not a form.
enum class MainCommand {
    SwitchOperator,
    SwitchAccountSet,
    EnableAccountSet,
    ExportSystemData,
    Quit,
    Help,
    Website,
};

// One line of a menu. Submenu opens a nested menu that runs to the matching EndSubmenu.
struct MenuEntry {
    enum Kind { Form, Action, Command, Separator, Submenu, EndSubmenu };
    Kind kind = Separator;
    QString caption;    // empty: the action's caption
    QString objectName; // where the item has a name of its own (mnuSystemLog, ...)
    QString target;     // the form class (Form) or the shared action's name (Action)
    MainCommand command = MainCommand::Quit;
    bool visible = true;
};

struct MenuSpec {
    QString title;
    QString objectName; // mnuIN, mnuOut, ...; empty where the menu has no name
    QList<MenuEntry> entries;
};

// The shared actions, in the order of the action list.
const QList<MenuActionSpec>& menuActions();
const MenuActionSpec* findMenuAction(const QString& name);
// The menu bar, left to right.
const QList<MenuSpec>& mainMenus();

} // namespace jxc

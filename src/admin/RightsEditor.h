#pragma once

#include <QList>
#include <QString>

namespace jxc {

class Connection;

// The rights editor of one operator: the module groups, the modules of the chosen group, the rights
// grantable in it with the operator's ticks on the current module, and a "changed" flag. The same set
// of ticks is granted to every module chosen, in one transaction.
class RightsEditor {
public:
    struct Group {
        QString code;
        QString name;
    };
    struct Module {
        QString code;
        QString name;
    };
    struct Right {
        QString code;
        QString name;
        bool isBase = false;
        bool checked = false;
    };

    RightsEditor(Connection& conn, QString userCode);

    // Reads the groups and shows the first one. False on a database error (reason in lastError()).
    bool open();
    // Another group: its rights (unticked) and its modules; no module is current.
    bool selectGroup(int index);
    // Moving to another module: with unsaved ticks asks "权限设置已改变！要保存设置吗？" and on Yes grants
    // them to `pendingModules` (the modules chosen before the move); then the operator's rights on the
    // new module are ticked. False on a database error.
    bool moveToModule(int index, const QList<int>& pendingModules);
    // A click on a right's tick: unticking the base right unticks all, ticking it ticks only it; ticking
    // another ticks the base right too ("未给模块设置基本权限！ " when the group has none, and nothing is
    // ticked); unticking another unticks only it. Marks the editor changed.
    void toggle(int rightIndex);
    // "授权": the current ticks for each of the modules, replacing their grants, in one transaction;
    // "保存数据失败！ " and false on failure (nothing changed then). Clears "changed" either way.
    bool grant(const QList<int>& moduleIndexes);

    const QString& userCode() const { return m_user; }
    const QList<Group>& groups() const { return m_groups; }
    const QList<Module>& modules() const { return m_modules; }
    const QList<Right>& rights() const { return m_rights; }
    int currentGroup() const { return m_group; }
    int currentModule() const { return m_module; }
    bool changed() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

private:
    bool markHeldRights();

    Connection& m_conn;
    QString m_user;
    QList<Group> m_groups;
    QList<Module> m_modules;
    QList<Right> m_rights;
    int m_group = -1;
    int m_module = -1;
    bool m_changed = false;
};

} // namespace jxc

/*
 * Holds one operator's rights editor. open reads the groups and selects the first. selectGroup
 * loads that group's rights and modules. moveToModule ticks the operator's held rights for one
 * module. toggle edits the ticks. grant writes them. The list of rights is shared by all modules
 * of the group, so the current ticks go to whichever modules are passed to grant. m_changed tracks
 * unsaved ticks between these calls.
 */
#include "RightsEditor.h"

#include "db/Connection.h"
#include "db/Messages.h"

#include <QSet>

#include <algorithm>

namespace jxc {

RightsEditor::RightsEditor(Connection& conn, QString userCode) : m_conn(conn), m_user(std::move(userCode)) {}

bool RightsEditor::open() {
    m_changed = false;
    m_groups.clear();
    const bool ok = m_conn.readQuery(
        QStringLiteral("select MGroupCode, MGroupName from S_ModuleGroup order by MGroupCode"), {},
        [this](QSqlQuery& q) {
            while (q.next())
                m_groups.append({q.value(0).toString(), q.value(1).toString()});
            return true;
        });
    if (!ok) return false;
    // With no groups, open succeeds without selecting one.
    return m_groups.isEmpty() || selectGroup(0);
}

// An index out of range returns false and leaves the current state untouched.
bool RightsEditor::selectGroup(int index) {
    if (index < 0 || index >= m_groups.size()) return false;
    m_group = index;
    m_module = -1;
    m_rights.clear();
    m_modules.clear();
    const Params p{{QStringLiteral("MGroupCode"), m_groups.at(index).code}};
    // The left join keeps a group right that has no S_Right row, with an empty name and isBase
    // false. Modules are read only if the rights query succeeds.
    return m_conn.readQuery(
               QStringLiteral("select a.RightCode, b.RightName, b.IsBase\n"
                              "from S_ModuleGroupRight a left join S_Right b on a.RightCode=b.RightCode\n"
                              "where a.MGroupCode=:MGroupCode order by a.RightCode"),
               p,
               [this](QSqlQuery& q) {
                   while (q.next())
                       m_rights.append(
                           {q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() != 0, false});
                   return true;
               }) &&
           m_conn.readQuery(QStringLiteral("select ModuleCode, ModuleName from S_Module "
                                           "where MGroupCode=:MGroupCode order by MID"),
                            p, [this](QSqlQuery& q) {
                                while (q.next())
                                    m_modules.append({q.value(0).toString(), q.value(1).toString()});
                                return true;
                            });
}

bool RightsEditor::moveToModule(int index, const QList<int>& pendingModules) {
    // The question comes before the range check, and the grant uses the ticks still shown for the
    // old module. After a No, the ticks are discarded when the new module's held rights replace
    // them.
    if (m_changed && Ask(QStringLiteral("权限设置已改变！要保存设置吗？"))) grant(pendingModules);
    m_changed = false;
    if (index < 0 || index >= m_modules.size()) return false;
    m_module = index;
    return markHeldRights();
}

bool RightsEditor::markHeldRights() {
    QSet<QString> held;
    const bool ok = m_conn.readQuery(
        QStringLiteral(
            "select RightCode from S_UserRight where UserCode=:UserCode and ModuleCode=:ModuleCode"),
        {{QStringLiteral("UserCode"), m_user}, {QStringLiteral("ModuleCode"), m_modules.at(m_module).code}},
        [&](QSqlQuery& q) {
            while (q.next())
                held.insert(q.value(0).toString());
            return true;
        });
    // If the read fails, every right is unticked.
    for (Right& r : m_rights)
        r.checked = ok && held.contains(r.code);
    return ok;
}

void RightsEditor::toggle(int rightIndex) {
    if (rightIndex < 0 || rightIndex >= m_rights.size()) return;
    m_changed = true;
    Right& right = m_rights[rightIndex];
    // Unticking the base right clears every tick, because no right may stay ticked without it.
    if (right.isBase) {
        if (right.checked)
            for (Right& r : m_rights)
                r.checked = false;
        else
            right.checked = true;
        return;
    }
    if (right.checked) {
        right.checked = false;
        return;
    }
    // Takes the first base right in the list.
    auto base = std::find_if(m_rights.begin(), m_rights.end(), [](const Right& r) { return r.isBase; });
    if (base == m_rights.end()) {
        ShowMsgCaption(QStringLiteral("未给模块设置基本权限！ "), QString(), MsgKind::Info);
        return;
    }
    base->checked = true;
    right.checked = true;
}

bool RightsEditor::grant(const QList<int>& moduleIndexes) {
    m_changed = false;
    bool ok = true;
    {
        Transaction tx(m_conn);
        ok = tx.isActive();
        // For each module, its grants are deleted and the ticked rights inserted, so unticked
        // rights are revoked. Indexes out of range are skipped. An empty list commits an empty
        // transaction.
        for (int index : moduleIndexes) {
            if (!ok) break;
            if (index < 0 || index >= m_modules.size()) continue;
            const QString module = m_modules.at(index).code;
            ok = m_conn.exec(
                QStringLiteral("delete from S_UserRight where UserCode=:UserCode and ModuleCode=:ModuleCode"),
                {{QStringLiteral("UserCode"), m_user}, {QStringLiteral("ModuleCode"), module}});
            for (const Right& r : m_rights) {
                if (!ok) break;
                if (!r.checked) continue;
                ok = m_conn.exec(QStringLiteral("Insert into S_UserRight(UserCode,ModuleCode,RightCode) "
                                                "values(:UserCode,:ModuleCode,:RightCode)"),
                                 {{QStringLiteral("UserCode"), m_user},
                                  {QStringLiteral("ModuleCode"), module},
                                  {QStringLiteral("RightCode"), r.code}});
            }
        }
        // A failed delete or insert skips the commit.
        ok = ok && tx.commit();
    }
    if (!ok) ShowMsg(QStringLiteral("保存数据失败！ "));
    return ok;
}

} // namespace jxc

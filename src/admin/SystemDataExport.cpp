/*
 * Copies the system tables of the open set into the reference data in a folder, under a wait form,
 * and then reports the outcome. The table list is grouped so that the later tables of a group
 * refer to the earlier ones. For each group, copyTables first empties the tables that already
 * exist in the target, then fills all of them from the source. ExportSystemData opens the
 * reference, runs the copy inside one transaction on the reference connection, and commits only
 * when every group went through.
 */
#include "SystemDataExport.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "db/ReferenceData.h"
#include "db/Wait.h"
#include "framework/CommonUtils.h"

#include <QStringList>

namespace jxc {

namespace {

// Tables of one line are all emptied before any is filled (the later ones refer to the earlier).
const QList<QStringList>& exportedTables() {
    // The static list is built once, on first use. Groups run in the listed order.
    static const QList<QStringList> tables = {
        {QStringLiteral("B_BillNo")},
        {QStringLiteral("M_Report")},
        {QStringLiteral("S_Tables")},
        {QStringLiteral("Q_QueryField"), QStringLiteral("Q_ModuleQuery")},
        {QStringLiteral("S_VTable")},
        {QStringLiteral("S_Right"), QStringLiteral("S_ModuleGroup"), QStringLiteral("S_Module"),
         QStringLiteral("S_ModuleGroupRight")},
        {QStringLiteral("S_Version")},
    };
    return tables;
}

bool copyTables(Connection& from, Connection& to, QString* error) {
    for (const QStringList& group : exportedTables()) {
        // Rows are deleted in reverse, so S_ModuleGroupRight is emptied before S_Right, and the
        // referring rows go before the rows they refer to. The filling below then runs forward, so
        // the referred rows exist first.
        for (auto it = group.crbegin(); it != group.crend(); ++it)
            if (to.tableExists(*it) && !DeleteTableRows(to, *it)) {
                // CopyTableData writes its own error text, so only a failed delete reads the
                // target's last error here.
                if (error) *error = to.lastError().description;
                return false;
            }
        for (const QString& table : group)
            if (!CopyTableData(from, to, table, table, error)) return false;
    }
    return true;
}

} // namespace

bool ExportSystemData(Connection& conn, const QString& referenceFolder, QString* error) {
    QString why;
    bool ok = false;
    {
        WaitScope wait(QStringLiteral("正在导出系统表数据,请稍候 ..."));
        ReferenceData reference(referenceFolder);
        if (!reference.open()) {
            why = reference.error();
        } else {
            Connection& ref = reference.connection();
            Transaction tx(ref);
            // The copy is not tried when the transaction did not start, and the commit runs only
            // after every group was copied.
            ok = tx.isActive() && copyTables(conn, ref, &why) && tx.commit();
            // An inactive transaction or a failed commit leaves why empty, so the reference's last
            // error fills it.
            if (!ok && why.isEmpty()) why = ref.lastError().description;
        }
    }
    if (error) *error = why;
    ShowMsg(ok ? QStringLiteral("导出数据完成！") : QStringLiteral("导出数据失败！"));
    return ok;
}

} // namespace jxc

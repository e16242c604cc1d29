#include "StoredBills.h"

#include "AdminMessages.h"
#include "ProductionPosting.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/BillSaver.h"
#include "bills/engine/PurchaseKinds.h"
#include "db/Connection.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "framework/Rights.h"

#include <memory>

namespace jxc::cli {

namespace {

// The stored bill shown in its kind's document, once the operator's right to the action is checked;
// nullptr after a refusal (its message kept).
std::unique_ptr<BillDocument> openStored(Connection& conn, AdminMessages& messages, const QString& kindName,
                                         const QString& billNo, const QString& action) {
    const BillKind* kind = findBillKind(kindName);
    if (!kind) {
        messages.add(QStringLiteral("未知的单据类型“%1”。").arg(kindName));
        return nullptr;
    }
    kind = &ProductionHead::combineKind(conn, *kind, {}, billNo);
    const ModuleRights rights = resolveModuleRights(conn, workingState().operatorCode, kind->moduleCode);
    if (rights.failed) {
        messages.add(conn.lastError().description);
        return nullptr;
    }
    if (rights.noRight || !rights.grants(action)) {
        messages.add(QStringLiteral("您没有授权使用该功能！"));
        return nullptr;
    }
    auto doc = std::make_unique<BillDocument>(conn, *kind);
    if (!doc->open(billNo)) {
        messages.add(conn.lastError().description);
        return nullptr;
    }
    if (!doc->hasBill()) {
        messages.add(QStringLiteral("单据“%1”不存在。").arg(billNo));
        return nullptr;
    }
    return doc;
}

} // namespace

bool StoredBills::remove(const QString& kindName, const QString& billNo) {
    const auto doc = openStored(m_conn, m_messages, kindName, billNo, QStringLiteral("acDel"));
    return doc && BillSaver(*doc).deleteShown();
}

QString StoredBills::red(const QString& kindName, const QString& billNo, bool confirmed) {
    const auto doc = openStored(m_conn, m_messages, kindName, billNo, QStringLiteral("acMakeRed"));
    if (!doc) return {};
    if (!doc->kind().hasRedReversal) {
        m_messages.add(QStringLiteral("该类单据不能冲红。"));
        return {};
    }
    // The form reverses on the click; the tool asks first so that a run without --yes changes nothing.
    if (!confirmed) {
        Ask(QStringLiteral("要冲红单据“%1”吗？").arg(billNo));
        return {};
    }
    const int before = m_messages.count();
    // A line check answering the negated quantities (a returned purchase line) refuses the reversal.
    if (!doc->makeRed() || m_messages.count() > before) return {};
    const SaveResult r = BillSaver(*doc).save();
    return r.status == SaveResult::Saved ? r.billNo : QString();
}

} // namespace jxc::cli

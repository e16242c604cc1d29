/*
 * Runs a save or deletion body inside one Transaction, retrying the whole body when
 * isRetryableError accepts the failure. The body's own checks, then the end checks, then the
 * commit must all succeed, in that order.
 */
#include "BillTransaction.h"

#include "BillStore.h"
#include "EffectContext.h"

#include "db/Connection.h"
#include "db/WorkingState.h"

#include <QRandomGenerator>
#include <QThread>

namespace jxc {

TransactionOutcome runBillTransaction(Connection& conn, const std::function<bool(EffectContext&)>& body,
                                      int maxAttempts) {
    TransactionOutcome out;
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        out.attempts = attempt;
        // A fresh context each attempt, so neither the error text nor the end checks of a failed
        // attempt carry over.
        EffectContext ctx{conn, true, false, {}, nullptr, {}};
        ctx.checkNegStock = !workingState().negStock;
        bool ok = false;
        {
            Transaction tx(conn);
            ok = tx.isActive() && body(ctx) && ctx.runEndChecks() && tx.commit();
            if (!ok) {
                // An engine failure reports its own text with an empty DbError, so the retry test
                // looks at database errors alone.
                out.dbError = ctx.error.isEmpty() ? conn.lastError() : DbError{};
                out.errorText = ctx.error.isEmpty() ? conn.lastError().description : ctx.error;
            }
        } // rolled back here unless committed
        if (ok) {
            out.ok = true;
            out.errorText.clear();
            out.dbError = {};
            return out;
        }
        if (!isRetryableError(out.dbError) || attempt == maxAttempts) break;
        // Let the other transaction finish before trying again.
        QThread::msleep(10 * attempt + QRandomGenerator::global()->bounded(10));
    }
    return out;
}

} // namespace jxc

#pragma once

#include "db/DbTypes.h"

#include <QString>

#include <functional>

namespace jxc {

class Connection;
struct EffectContext;

// The outcome of a bill's transaction.
struct TransactionOutcome {
    bool ok = false;
    QString errorText; // why it failed: the engine's own text or the database's
    DbError dbError;   // the database's error, when it was one
    int attempts = 0;
};

// Runs body in one transaction and commits it. A serialisation failure or deadlock rolls back and runs
// the whole body again, up to `maxAttempts` times; every other failure (a duplicate key among them)
// rolls back and is reported at once. The body must depend on nothing but the database and its
// arguments, so that running it again is the same save.
TransactionOutcome runBillTransaction(Connection& conn, const std::function<bool(EffectContext&)>& body,
                                      int maxAttempts = 5);

} // namespace jxc

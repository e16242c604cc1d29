#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace jxc {

class Connection;
class FigureRecorder;

// What the effects of a bill need while they run inside the save's transaction.
struct EffectContext {
    Connection& conn;
    // Refuse an outgoing movement that would make stock negative (the set's NegStock off). A
    // reversal that takes a purchase's goods back out runs with it off.
    bool checkNegStock = true;
    // Set for a new bill (new or red reversal): stamps such as the last purchase date apply.
    bool isNewBill = false;
    // Why an effect failed when the reason is the engine's own (not a database error).
    QString error;
    // When set, the changes of stock, balances and tallies go to it instead of the database; the
    // monthly totals still follow the bill (FigureRecorder.h). Costs and flags are left as they are.
    FigureRecorder* recorder = nullptr;

    // Checks of the state the transaction ends in, run after every effect: a figure that a
    // modification takes off and puts back (a card's balance) may pass its limit in between. A key
    // registered again keeps its first check.
    std::vector<std::pair<QString, std::function<bool(EffectContext&)>>> endChecks;

    bool fail(const QString& message) {
        error = message;
        return false;
    }
    bool hasEndCheck(const QString& key) const {
        for (const auto& c : endChecks)
            if (c.first == key) return true;
        return false;
    }
    void checkAtEnd(const QString& key, std::function<bool(EffectContext&)> check) {
        if (!hasEndCheck(key)) endChecks.emplace_back(key, std::move(check));
    }
    bool runEndChecks() {
        for (auto& c : endChecks)
            if (!c.second(*this)) return false;
        return true;
    }
};

} // namespace jxc

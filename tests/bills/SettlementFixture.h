#pragma once

#include "BillFixture.h"

#include "bills/engine/SettlementKinds.h"

namespace jxc::test {

// One side of settlement as the tests drive it: the payment against purchases of supplier 1, or the
// receipt against credit sales of client 1.
struct SettlementSide {
    const char* name;
    const BillKind& (*kind)();
    bool receipt;
};
inline const SettlementSide kSettlementSides[] = {{"payment", paymentKind, false},
                                                  {"receipt", receiptKind, true}};

// A new payment or receipt in the document (on whichever connection it has, a desktop of its own):
// the partner, the style, account 1 and the amount.
void newSettlement(BillDocument& d, int partner, int style, double amount);

// Bills to settle and payments and receipts over them. Purchases are saved through the engine; credit
// sales are written as the rows a credit sale stores (head with its amount, the client's receivable
// raised), which is all a receipt reads.
class SettlementTest : public BillTest {
protected:
    void SetUp() override;

    const SettlementTerms& terms(const SettlementSide& s) { return *settlementTerms(s.kind()); }
    // An open bill of partner 1 (2) over `amount`, dated `date` when given.
    QString openBill(const SettlementSide& s, double amount, const QString& date = {}, int partner = 1);
    QString creditSale(int clientId, double amount, const QString& date = {});

    // A new payment or receipt of partner 1 in this style over this amount, through account 1.
    std::unique_ptr<BillDocument> settlement(const SettlementSide& s, int style, double amount, int bankId = 1);
    // Adds the open bill as a line and types its amount (none: left empty). False when not offered.
    bool allocate(BillDocument& d, const QString& billNo, const QVariant& amount = {});

    double balance(const SettlementSide& s, int partner = 1);
    double advance(const SettlementSide& s, int partner = 1);
    double taken(const SettlementSide& s, const QString& billNo);
    double bank(int bankId = 1);
    int storedLines(const SettlementSide& s, const QString& billNo);
};

} // namespace jxc::test

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace jxc {

class Connection;
struct EffectContext;

// One line of a till sale.
struct PosLine {
    int goodsId = 0;
    double quantity = 0;
    double price = 0;
    double discount = 0;
    double amount = 0;
};

// A till sale as the front desk records it. Optional masters are null QVariants when not given.
struct PosBillData {
    QString billNo; // empty: a number of the kind "PosBill" is taken
    QDateTime billDate;
    int storeId = 0;
    QVariant exeManId;
    QVariant posMachineId;
    QVariant classId;
    QVariant operatorId;
    QVariant cardId;
    double amount = 0;      // 总金额
    double realAmount = 0;  // 应收金额
    double oAmount = 0;     // 抹零金额
    double cardAmount1 = 0; // paid in cash
    double cardAmount2 = 0; // by bank card
    double cardAmount3 = 0; // from the stored-value card
    double point = 0;       // points the sale earned
    QString memo;
    QList<PosLine> lines;
};

// The one way POS bills are written (the till program, the admin tool's import, the demo set): the
// head, its lines, the stock of the bill's store moved down by each line's quantity, and the member's
// card: its stored value lowered by the card payment (never below zero), its points and accumulated
// spending raised. Money is kept in cents.
class PosBillWriter {
public:
    explicit PosBillWriter(Connection& conn) : m_conn(conn) {}

    // Writes one bill in one transaction; the bill's number, or empty with the reason in error().
    QString write(const PosBillData& bill);
    // The same inside the transaction the context runs in (a caller writing many bills at once).
    QString store(EffectContext& ctx, const PosBillData& bill);

    QString error() const { return m_error; }

private:
    bool moveCard(EffectContext& ctx, const PosBillData& bill);

    Connection& m_conn;
    QString m_error;
};

} // namespace jxc

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace jxc {

class Connection;

// The outcome of a close-off.
struct CloseOffResult {
    enum Status { Done, NothingToClose, Failed };
    Status status = Failed;
    QStringList billNos; // the cash-sale bills made, in order
    int posBills = 0;    // the POS bills closed
    QString error;       // why it failed
};

// The walk-in client the close-off's cash sales are made out to.
inline constexpr int kWalkInClientId = 0;
inline const char* const kWalkInClientCode = "SK9898";

// The daily close-off: every POS bill dated before `cutOff` that is not closed (IsCloseOff other than
// 1, or null) is summarised and marked closed, in one transaction that chooses them once, so the bills
// summarised and the bills marked are the same. Their lines, summed per store, salesman, goods item,
// price, current cost price and discount, become cash-sale bills (kind "Sale2", one per store and
// salesman that has lines, a null salesman being one of them) dated `billDate`, made out to the
// walk-in client (created here, once) and marked IsPosCloseOff: they count in the sales figures and
// move no stock, cost or balance. A failure writes nothing and takes no number. Two desktops closing
// off at once close each POS bill once; a bill uploaded meanwhile is either in the summary and marked,
// or left open for the next close-off.
// `chosen`, when set, runs inside the transaction right after the bills were chosen (a test uploads a
// bill from another connection there).
CloseOffResult RunPosCloseOff(Connection& conn, const QDateTime& cutOff, const QDate& billDate,
                              const std::function<void()>& chosen = {});

// The texts the close-off form shows.
QString closeOffNothingMessage(); // 没有可以日结的POS单！
QString closeOffDoneMessage();    // 日结成功！
QString closeOffFailedMessage();  // 日结失败！

} // namespace jxc

#pragma once

#include <QString>

namespace jxc {

class BillDocument;

// Puts a picked income/expense type on the current line of an expense or income bill: the line goes
// into editing and takes the type's code and name. Nothing while the bill is not edited.
bool SetLineIEType(BillDocument& doc, const QString& code, const QString& name);

// The head captions of the typed cash bills: money paid out (an expense) or received (other income).
struct CashHeadCaptions {
    QString payType;
    QString bank;
    QString amount;
};
CashHeadCaptions cashHeadCaptions(bool income);

} // namespace jxc

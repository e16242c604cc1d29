#pragma once

#include "AccountSetTest.h"
#include "ScriptedMessages.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/BillSaver.h"
#include "bills/engine/PurchaseKinds.h"
#include "db/WorkingState.h"

#include <functional>
#include <memory>
#include <vector>

namespace jxc::test {

// One goods line as a test enters it.
struct LineInput {
    QString code;
    double quantity = 0;
    double price = 0;
    QVariant discount = {};
    QVariant taxRate = {};
};

// A fresh set with two stores, two suppliers, three goods items and an employee, entered by plain SQL;
// a logged-in operator and a fixed working date.
class BillTest : public AccountSetTest {
protected:
    void SetUp() override;

    std::unique_ptr<BillDocument> doc(const BillKind& kind) {
        return std::make_unique<BillDocument>(*m_conn, kind);
    }
    // Enters a new bill of the kind with the given head ids and lines, through the line rules.
    std::unique_ptr<BillDocument> enter(const BillKind& kind, const std::vector<LineInput>& lines,
                                        const Params& headValues);
    static void enterLine(BillDocument& d, const LineInput& line);
    // Saves and expects success; the stored number.
    QString save(BillDocument& d);
    QString buy(const std::vector<LineInput>& lines, int storeId = 1, int supplierId = 1);
    QString ret(const std::vector<LineInput>& lines, int isRCash = 0, int storeId = 1);

    double num(const QString& sql, const Params& params = {});
    double stock(int goodsId, int storeId = 1);
    double cost(int goodsId);
    double payable(int supplierId = 1);
    // Runs work(conn, t) for t = 0 .. desktops - 1 at once, each in its own thread on its own connection
    // to the test's set; work reports a failure through fail. The failures, and connections that did not
    // open.
    using DesktopWork = std::function<void(Connection& conn, int desktop, const std::function<void(QString)>& fail)>;
    QStringList runOnDesktops(int desktops, const DesktopWork& work);
    // A stored column of a bill's line / head, 0 when there is none.
    double lineValue(const QString& table, const QString& billNo, int item, const QString& column);
    double headValue(const QString& table, const QString& billNo, const QString& column);

    ScriptedMessages m_msgs;
    WorkingStateGuard m_state;
};

} // namespace jxc::test

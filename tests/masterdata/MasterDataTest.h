/*
 * Base fixture for master-data tests. After the account-set setup it logs in operator "01" by
 * writing to the shared working state. m_state is held for each test, and m_msgs records messages
 * and answers questions. Helpers insert stores and goods with bound values, and read a scalar as a
 * double or a first column as integers. loginAsClerk switches to a second operator who has no
 * rights.
 */
#pragma once

#include "AccountSetTest.h"
#include "ScriptedMessages.h"

#include "db/WorkingState.h"

#include <QSqlQuery>

namespace jxc::test {

// A fresh set with the system manager "01" logged in; messages recorded, questions scripted.
class MasterDataTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        workingState().operatorCode = QStringLiteral("01");
        workingState().operatorName = QStringLiteral("系统管理员");
    }
    // An operator who is no system manager and holds no right.
    void loginAsClerk() {
        // SysManager 0 and no S_UserRight rows, so the clerk's rights come only from grants a test
        // adds.
        run("INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager) VALUES (2, '02', '店员', "
            "'', 0)");
        workingState().operatorCode = QStringLiteral("02");
    }
    void addStore(int id, const QString& code, int isPos = 0) {
        run("INSERT INTO B_Store (StoreId, Code, Name, IsPos) VALUES (:id, :code, :name, :pos)",
            {{"id", id}, {"code", code}, {"name", QString("仓库" + code)}, {"pos", isPos}});
    }
    void addGoods(int id, const QString& code, const QString& name, const QString& barcode = {},
                  int isUsed = 1) {
        // An empty barcode is stored as NULL rather than as an empty string.
        run("INSERT INTO B_Goods (GoodsId, Code, Name, BarCode, IsUsed) VALUES (:id, :code, :name, :bar, "
            ":used)",
            {{"id", id},
             {"code", code},
             {"name", name},
             {"bar", barcode.isEmpty() ? QVariant() : barcode},
             {"used", isUsed}});
    }
    double real(const QString& sql, const Params& params = {}) {
        // A NULL result converts to 0.0.
        return m_conn->scalar(sql, params).toDouble();
    }
    // The first column of every row, as integers.
    QList<int> ints(const QString& sql, const Params& params = {}) {
        QList<int> values;
        m_conn->readQuery(sql, params, [&](QSqlQuery& q) {
            while (q.next())
                values << q.value(0).toInt();
            return true;
        });
        return values;
    }

    WorkingStateGuard m_state;
    ScriptedMessages m_msgs;
};

} // namespace jxc::test

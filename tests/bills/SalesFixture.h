#pragma once

#include "BillFixture.h"

#include "bills/engine/SalesKinds.h"

namespace jxc::test {

// The bill set plus two clients (C01 with a credit limit of 1000, C02 without one) and stock of the
// three goods in store 1: G01 20 at cost 8, G02 30 at cost 4, G03 10 at its cost 2.346.
class SalesTest : public BillTest {
protected:
    void SetUp() override {
        BillTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run(QStringLiteral("insert into B_Client(ClientId,Code,Name,Credit,ClientTermDays) values"
                           "(1,'C01','客户甲',1000,30),(2,'C02','客户乙',0,null)"));
        run(QStringLiteral("insert into D_Stock(GoodsId,StoreId,Quantity) values(1,1,20),(2,1,30),(3,1,10)"));
        run(QStringLiteral("update B_Goods set CPrice=8 where GoodsId=1"));
        run(QStringLiteral("update B_Goods set CPrice=4 where GoodsId=2"));
    }

    // Client, store 1 and (cash sale) account 1.
    static Params saleHead(const BillKind& kind, int clientId = 1) {
        Params p{{QStringLiteral("ClientId"), clientId}, {QStringLiteral("StoreId"), 1}};
        if (&kind == &cashSaleKind()) p.insert(QStringLiteral("BankId"), 1);
        return p;
    }
    QString sale(const BillKind& kind, const std::vector<LineInput>& lines, int clientId = 1) {
        auto d = enter(kind, lines, saleHead(kind, clientId));
        return save(*d);
    }
    double receive(int clientId = 1) {
        return num(QStringLiteral("select Receive from B_Client where ClientId=:C"), {{QStringLiteral("C"), clientId}});
    }
    double bank() { return num(QStringLiteral("select Amount from B_Bank where BankID=1")); }
    void grantLowPrice() {
        run(QStringLiteral("insert into S_UserRight(UserCode,ModuleCode,RightCode) values('tester','LowPrice','001')"));
    }
};

} // namespace jxc::test

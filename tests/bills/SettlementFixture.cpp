/*
 * Fixtures for payment and receipt tests: bills to settle, settlement documents over them and the
 * figures to check afterwards. A SettlementSide picks a bill kind, and settlementTerms of that
 * kind gives the table and column names, so one helper serves both sides. Open purchases go
 * through buy and the saver, while credit sales are written straight into O_Sale1 with the
 * client's receivable raised. A test opens bills, builds a settlement, allocates lines with
 * allocate and then reads balance, advance, taken and bank.
 */
#include "SettlementFixture.h"

#include "db/DataSet.h"
#include "settlement/SettlementRules.h"

#include <tuple>

namespace jxc::test {

void newSettlement(BillDocument& d, int partner, int style, double amount) {
    const SettlementTerms& t = *settlementTerms(d.kind());
    d.newBill();
    DataSet& h = d.head();
    h.FieldByName(t.partnerId).setValue(partner);
    // The style is an index into the kind's list of style values; the head stores the entry, not
    // the index.
    h.FieldByName(t.styleColumn).setValue(t.styles.at(style));
    // Account 1 is always used here, since newSettlement takes no account.
    h.FieldByName(QStringLiteral("BankId")).setValue(1);
    h.FieldByName(QStringLiteral("Amount")).setValue(amount);
}

void SettlementTest::SetUp() {
    BillTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The insert is guarded by not exists, so a client already in the set is left as it is and
    // SetUp meets no key clash.
    for (const auto& [id, code, name] : {std::tuple{1, "C01", "客户甲"}, std::tuple{2, "C02", "客户乙"}})
        run(QStringLiteral("insert into B_Client(ClientId,Code,Name) select :Id,:Code,:Name "
                           "where not exists(select 1 from B_Client where ClientId=:Id)"),
            {{QStringLiteral("Id"), id},
             {QStringLiteral("Code"), QString::fromUtf8(code)},
             {QStringLiteral("Name"), QString::fromUtf8(name)}});
    // A second account holding 1000, so tests can settle through an account other than 1.
    run(QStringLiteral("insert into B_Bank(BankID,Code,Name,Amount) values(2,'02','工商银行',1000)"));
}

QString SettlementTest::creditSale(int clientId, double amount, const QString& date) {
    // The number follows the row count: with 2 rows in O_Sale1 the next is XS0003, padded to four
    // digits.
    const QString no = QStringLiteral("XS%1").arg(count(QStringLiteral("select count(*) from O_Sale1")) + 1, 4,
                                                   10, QLatin1Char('0'));
    run(QStringLiteral("insert into O_Sale1(BillNo,BillDate,ClientId,StoreId,Amount,TakeAmount,ReturnAmount) "
                       "values(:No,:Date,:Client,1,:Amount,0,0)"),
        {{QStringLiteral("No"), no},
         {QStringLiteral("Date"), date.isEmpty() ? QDate(2026, 12, 1) : QDate::fromString(date, Qt::ISODate)},
         {QStringLiteral("Client"), clientId},
         {QStringLiteral("Amount"), amount}});
    // The receivable rises by the amount, with COALESCE reading a NULL Receive as 0, so the
    // receipt side sees the sale as owed.
    run(QStringLiteral("update B_Client set Receive=COALESCE(Receive,0)+:Amount where ClientId=:Client"),
        {{QStringLiteral("Amount"), amount}, {QStringLiteral("Client"), clientId}});
    return no;
}

QString SettlementTest::openBill(const SettlementSide& s, double amount, const QString& date, int partner) {
    // A receipt settles a credit sale; a payment settles a purchase of one G01 priced at amount.
    if (s.receipt) return creditSale(partner, amount, date);
    const QString no = buy({{QStringLiteral("G01"), 1, amount}}, 1, partner);
    // The purchase is saved at the working date, and its date is changed afterwards directly in
    // I_Buy.
    if (!date.isEmpty())
        run(QStringLiteral("update I_Buy set BillDate=:Date where BillNo=:No"),
            {{QStringLiteral("Date"), QDate::fromString(date, Qt::ISODate)}, {QStringLiteral("No"), no}});
    return no;
}

std::unique_ptr<BillDocument> SettlementTest::settlement(const SettlementSide& s, int style, double amount,
                                                         int bankId) {
    const SettlementTerms& t = terms(s);
    // The partner is always 1 here.
    Params head{{t.partnerId, 1}, {t.styleColumn, t.styles.at(style)}, {QStringLiteral("Amount"), amount}};
    // A bankId of 0 or less leaves BankId unset, for tests of a settlement without an account.
    if (bankId > 0) head.insert(QStringLiteral("BankId"), bankId);
    // No lines yet; settlement lines are added afterwards through allocate.
    return enter(s.kind(), {}, head);
}

bool SettlementTest::allocate(BillDocument& d, const QString& billNo, const QVariant& amount) {
    // AppendOpenBill fails when the bill is not among those the document offers, and then no
    // amount is typed.
    if (!AppendOpenBill(d, billNo)) return false;
    // An invalid amount leaves the line's amount as AppendOpenBill set it.
    if (!amount.isValid()) return true;
    DataSet& l = d.lines();
    // The && chain stops at the first step that fails, and the result is then false.
    return l.Edit() && l.FieldByName(QStringLiteral("Amount")).setValue(amount) && l.Post();
}

double SettlementTest::balance(const SettlementSide& s, int partner) {
    const SettlementTerms& t = terms(s);
    // Column and table names come from the side's terms, so the same query reads either a client's
    // or a supplier's figure.
    return num(QStringLiteral("select %1 from %2 where %3=:P").arg(t.balanceColumn, t.partnerTable, t.partnerId),
               {{QStringLiteral("P"), partner}});
}

double SettlementTest::advance(const SettlementSide& s, int partner) {
    const SettlementTerms& t = terms(s);
    return num(QStringLiteral("select %1 from %2 where %3=:P").arg(t.advanceColumn, t.partnerTable, t.partnerId),
               {{QStringLiteral("P"), partner}});
}

double SettlementTest::taken(const SettlementSide& s, const QString& billNo) {
    return num(QStringLiteral("select TakeAmount from %1 where BillNo=:B").arg(terms(s).sourceTable),
               {{QStringLiteral("B"), billNo}});
}

double SettlementTest::bank(int bankId) {
    return num(QStringLiteral("select Amount from B_Bank where BankID=:B"), {{QStringLiteral("B"), bankId}});
}

int SettlementTest::storedLines(const SettlementSide& s, const QString& billNo) {
    // Counts the stored rows in the kind's line table, not the lines of an open document.
    return count(QStringLiteral("select count(*) from %1 where BillNo=:B").arg(s.kind().lineTable),
                 {{QStringLiteral("B"), billNo}});
}

} // namespace jxc::test

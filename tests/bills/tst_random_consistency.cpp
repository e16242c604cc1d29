#include "BillFixture.h"

#include "bills/engine/CashKinds.h"
#include "bills/engine/LineIteration.h"
#include "bills/engine/PurchasePickUp.h"
#include "bills/engine/StockInOutKinds.h"
#include "db/DataSet.h"

#include <QElapsedTimer>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

namespace jxc::test {

namespace {

// A few hundred random purchase orders, purchases and returns are saved, modified, deleted and reversed
// through the engine, as a user would through the forms; a small model of its own follows every
// operation. The model predicts each outcome (saved, stopped by a check, refused by the database
// transaction) and, afterwards, what the set must hold:
// - the stored bills: the model keeps its own copy of each bill as it was entered;
// - stock, payables, the bank, received and returned quantities, returned amounts and IsFinish:
//   summed from the opening figures and the model's bills alone (none of them depends on order);
// - cost: the moving average depends on the order of operations, deleted and replaced versions
//   included, since a deletion or modification reverses a bill at the cost of that moment. The model
//   replays the costing rule on every successful operation in order: per line, q the quantity (negated
//   for a movement out: a return, or the reversal of a purchase), p the price scaled by a discount
//   above 0, S the total stock over all stores before the bill and C the cost; new cost p when S or C
//   is 0, C when S < 0, p <= 0, S + q <= 0 or q p + S C <= 0, else (q p + S C) / (S + q); kept only
//   when above 0. All lines of a bill are costed before any of its stock moves.
// A refused operation must leave every table exactly as it was.
// Other stock in/out bills and expense, income and transfer bills run among them: they move the stock of
// one store (not the cost) and the accounts. In/out types change direction now and then; a stored in/out
// bill is taken back by the direction it was saved with.

enum Kind { Order = 0, Buy = 1, Return = 2 };

const BillKind& billKind(Kind k) {
    return k == Order ? purchaseOrderKind() : k == Buy ? purchaseKind() : purchaseReturnKind();
}

struct Line {
    int item = 0;
    int goods = 0;
    double qty = 0;
    double price = 0;
    double discount = 0;
    double amount = 0;
    QString link; // the order line of a purchase, the purchase line of a return
    int linkItem = 0;
};

struct Bill {
    Kind kind = Order;
    QString no;
    int supplier = 0;
    int store = 0;
    int isRCash = 0;
    double amount = 0;
    std::vector<Line> lines;
};

// A value rounded to a number of decimals as its fixed-point text reads.
double fixedDecimals(double v, int decimals) {
    return QString::number(v, 'f', decimals).toDouble();
}

using StockMap = std::map<std::pair<int, int>, double>; // (goods, store)
const StockMap kOpeningStock{{{1, 1}, 50}, {{1, 2}, 20}, {{2, 1}, 30}, {{3, 2}, 10}};

double averaged(double s, double c, double q, double p) {
    if (s == 0 || c == 0) return p;
    if (s < 0 || p <= 0 || s + q <= 0 || q * p + s * c <= 0) return c;
    return (q * p + s * c) / (s + q);
}

// An other stock in/out bill: its store, its type and the direction it was saved with, (goods, quantity)
// lines.
struct InOutBill {
    int store = 0;
    int type = 0;
    int isIn = -1;
    std::vector<std::pair<int, double>> lines;
};

// An expense (kind 0), other income (1) or transfer (2, from bank to inBank).
struct CashBill {
    int kind = 0;
    int bank = 0;
    int inBank = 0;
    double amount = 0;
};

struct Model {
    StockMap stock;
    std::map<int, double> cost;
    std::map<QString, Bill> bills[3];
    std::map<QString, double> paid;    // TakeAmount of purchases
    std::map<int, double> payments;    // by supplier
    std::map<int, double> openPayable; // by supplier
    double openBank = 0;
    std::map<QString, InOutBill> inOuts;
    std::map<QString, CashBill> cash;
    std::map<int, int> typeIsIn{{1, 1}, {2, 0}, {3, 0}, {4, 1}}; // the in/out types as they are now

    // An in/out bill's stock movement, as UpdateStock applies it line by line.
    bool applyInOut(const InOutBill& b, int sign, bool checkNegStock) {
        if (b.isIn != 0 && b.isIn != 1) return true;
        const bool incoming = (b.isIn == 1) == (sign > 0);
        for (const auto& [goods, qty] : b.lines) {
            double& have = stock[{goods, b.store}];
            if (checkNegStock && !incoming && have - qty < 0) return false;
            have += incoming ? qty : -qty;
        }
        return true;
    }

    double totalStock(int goods) const {
        double s = 0;
        for (const auto& [key, qty] : stock)
            if (key.first == goods) s += qty;
        return s;
    }

    // A bill's stock and cost movement with sign +1 (saved) or -1 (reversed). False when an outgoing
    // line would leave its store negative and the check applies.
    bool apply(const Bill& b, int sign, bool checkNegStock) {
        if (b.kind == Order) return true;
        const bool incoming = (b.kind == Buy) == (sign > 0);
        for (const Line& l : b.lines) {
            const double q = incoming ? l.qty : -l.qty;
            const double p = l.discount > 0 ? l.discount / 100 * l.price : l.price;
            const double next = averaged(totalStock(l.goods), cost[l.goods], q, p);
            if (next > 0) cost[l.goods] = next;
        }
        for (const Line& l : b.lines) {
            double& have = stock[{l.goods, b.store}];
            if (checkNegStock && !incoming && have - l.qty < 0) return false;
            have += incoming ? l.qty : -l.qty;
        }
        return true;
    }

    double taken(const QString& order, int item) const {
        double t = 0;
        for (const auto& [no, b] : bills[Buy])
            for (const Line& l : b.lines)
                if (l.link == order && l.linkItem == item) t += l.qty;
        return t;
    }
};

constexpr unsigned kDefaultSeed = 20261212;
constexpr int kOperations = 350;

class RandomConsistencyTest : public BillTest {
protected:
    void SetUp() override {
        BillTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Opening figures: stock in both stores, costs, payables and the cash account; a fourth goods
        // item starts without stock or cost.
        run(QStringLiteral("insert into B_Goods(GoodsId,Code,Name,Unit1,CPrice,SPrice1,IsStock) "
                           "values(4,'G04','垫圈','个',0,3,1)"));
        run(QStringLiteral("insert into D_Stock(GoodsId,StoreId,Quantity) values"
                           "(1,1,50),(1,2,20),(2,1,30),(3,2,10)"));
        run(QStringLiteral("update B_Goods set CPrice=8.5 where GoodsId=1"));
        run(QStringLiteral("update B_Goods set CPrice=4.2 where GoodsId=2"));
        run(QStringLiteral("update B_Supplier set Payable=1000 where SupplierId=1"));
        run(QStringLiteral("update B_Supplier set Payable=250.5 where SupplierId=2"));
        run(QStringLiteral("update B_Bank set Amount=500 where BankID=1"));
        run(QStringLiteral("insert into B_Bank(BankID,Code,Name,Amount,IsUsed) values(2,'02','银行',300,1)"));
        run(QStringLiteral("insert into B_IEType(Code,Name,Flag) values('001','费用',0),('002','收入',1)"));
        m.stock = kOpeningStock;
        m.cost = {{1, 8.5}, {2, 4.2}, {3, 2.346}, {4, 0}};
        m.openPayable = {{1, 1000}, {2, 250.5}};
        m.openBank = 500;
    }

    int rnd(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(int percent) { return rnd(1, 100) <= percent; }
    double price() { return rnd(100, 2000) / 100.0; }
    LineInput randomLine(int maxQty) {
        LineInput l{QStringLiteral("G0%1").arg(rnd(1, 4)), double(rnd(1, maxQty)), price()};
        if (chance(25)) l.discount = 90;
        if (chance(25)) l.taxRate = 17;
        return l;
    }
    template <typename Map> const QString* pick(const Map& bills) {
        if (bills.empty()) return nullptr;
        auto it = bills.begin();
        std::advance(it, rnd(0, int(bills.size()) - 1));
        return &it->first;
    }

    // The bill as the document holds it when it is saved.
    static Bill capture(BillDocument& d, Kind kind) {
        d.postEdits();
        Bill b;
        b.kind = kind;
        DataSet& h = d.head();
        b.supplier = int(h.FieldByName(QStringLiteral("SupplierId")).AsInteger());
        if (const Field* f = h.FindField(QStringLiteral("StoreId"))) b.store = int(f->AsInteger());
        if (const Field* f = h.FindField(QStringLiteral("IsRCash"))) b.isRCash = int(f->AsInteger());
        const QString link = kind == Buy ? QStringLiteral("OrderBillNo") : QStringLiteral("BuyBillNo");
        const QString linkItem = kind == Buy ? QStringLiteral("OrderItemNo") : QStringLiteral("BuyItemNo");
        double total = 0;
        forEachLine(d.lines(), [&](DataSet& ds) {
            if (!BillDocument::isGoodsLine(ds)) return true;
            Line l;
            l.item = int(ds.FieldByName(QStringLiteral("ItemNo")).AsInteger());
            l.goods = int(ds.FieldByName(QStringLiteral("GoodsId")).AsInteger());
            l.qty = ds.FieldByName(QStringLiteral("Quantity")).AsFloat();
            l.price = ds.FieldByName(QStringLiteral("Price")).AsFloat();
            l.discount = ds.FieldByName(QStringLiteral("Discount")).AsFloat();
            l.amount = ds.FieldByName(QStringLiteral("Amount")).AsFloat();
            if (kind != Order) {
                l.link = ds.FieldByName(link).AsString().trimmed();
                l.linkItem = l.link.isEmpty() ? 0 : int(ds.FieldByName(linkItem).AsInteger());
            }
            total += l.amount;
            b.lines.push_back(l);
            return true;
        });
        b.amount = fixedDecimals(total, 4);
        return b;
    }

    // Every table a purchase bill touches, as text.
    QString snapshot() {
        QString out;
        for (const QString& sql :
             {QStringLiteral("select GoodsId,StoreId,Quantity from D_Stock order by GoodsId,StoreId"),
              QStringLiteral("select GoodsId,CPrice from B_Goods order by GoodsId"),
              QStringLiteral("select SupplierId,Payable from B_Supplier order by SupplierId"),
              QStringLiteral("select BankID,Amount from B_Bank order by BankID"),
              QStringLiteral("select * from I_BOrder order by BillNo"),
              QStringLiteral("select * from I_BOrderDetail order by BillNo,ItemNo"),
              QStringLiteral("select * from I_Buy order by BillNo"),
              QStringLiteral("select * from I_BuyDetail order by BillNo,ItemNo"),
              QStringLiteral("select * from I_BReturn order by BillNo"),
              QStringLiteral("select * from I_BReturnDetail order by BillNo,ItemNo"),
              QStringLiteral("select * from D_InOut order by BillNo"),
              QStringLiteral("select * from D_InOutDetail order by BillNo,ItemNo"),
              QStringLiteral("select * from C_Expense order by BillNo"),
              QStringLiteral("select * from C_Income order by BillNo"),
              QStringLiteral("select * from C_BankInOut order by BillNo")}) {
            auto q = m_conn->query(sql);
            if (!q) return QStringLiteral("error: ") + QString::fromStdString(error());
            while (q->next()) {
                const QSqlRecord r = q->record();
                for (int i = 0; i < r.count(); ++i)
                    out += r.value(i).toString() + QLatin1Char('|');
                out += QLatin1Char('\n');
            }
        }
        return out;
    }

    // Predicts and runs the save of a document showing `bill` (modifying the stored bill `stored` when
    // not null; storedVanished: the bill it modifies was deleted meanwhile); on success the model takes
    // the bill.
    void saveAndFollow(BillDocument& d, Bill bill, const Bill* stored, bool storedVanished = false) {
        Model trial = m;
        if (stored) trial.apply(*stored, -1, false);
        const double taken =
            stored && bill.kind == Buy && m.paid.count(stored->no) ? m.paid.at(stored->no) : 0;
        SaveResult::Status expected = SaveResult::Saved;
        if (bill.lines.empty() || (taken != 0 && taken > bill.amount))
            expected = SaveResult::Stopped;
        else if (storedVanished || !trial.apply(bill, +1, true))
            expected = SaveResult::Failed;
        // Only a predicted refusal needs the tables as they were: an unpredicted outcome fails at once.
        const QString before = expected == SaveResult::Saved ? QString() : snapshot();
        const SaveResult r = BillSaver(d).saveBill();
        ASSERT_EQ(r.status, expected)
            << r.errorText.toStdString() << " / " << m_msgs.lastText().toStdString();
        if (r.status != SaveResult::Saved) {
            ++(r.status == SaveResult::Stopped ? stopped : failed);
            ASSERT_EQ(snapshot(), before);
            return;
        }
        ++saved[bill.kind];
        bill.no = r.billNo;
        trial.bills[bill.kind][bill.no] = bill;
        m = std::move(trial);
    }

    std::unique_ptr<BillDocument> openStored(Kind k, const QString& no) {
        auto d = doc(billKind(k));
        EXPECT_TRUE(d->open(no)) << error();
        EXPECT_TRUE(d->hasBill()) << no.toStdString();
        return d;
    }

    void newOrder() {
        const int supplier = rnd(1, 2);
        std::vector<LineInput> lines;
        for (int i = rnd(1, 3); i > 0; --i)
            lines.push_back(randomLine(20));
        auto d = enter(purchaseOrderKind(), lines, {{QStringLiteral("SupplierId"), supplier}});
        saveAndFollow(*d, capture(*d, Order), nullptr);
    }

    void newBuy() {
        const int supplier = rnd(1, 2);
        auto d = enter(purchaseKind(), {},
                       {{QStringLiteral("SupplierId"), supplier}, {QStringLiteral("StoreId"), rnd(1, 2)}});
        std::vector<const QString*> orders;
        for (const auto& [no, b] : m.bills[Order])
            if (b.supplier == supplier) orders.push_back(&no);
        if (!orders.empty() && chance(50) && PickUpOrder(*d, *orders[rnd(0, int(orders.size()) - 1)])) {
            if (chance(50)) setQuantity(*d, 0, rnd(1, 12));
        } else {
            for (int i = rnd(1, 3); i > 0; --i)
                enterLine(*d, randomLine(20));
        }
        saveAndFollow(*d, capture(*d, Buy), nullptr);
    }

    // A return is entered; some wait a few operations before they are saved, as on a second desktop.
    void newReturn() {
        const int supplier = rnd(1, 2);
        int store = rnd(1, 2);
        std::vector<const Bill*> buys;
        for (const auto& [no, b] : m.bills[Buy])
            if (b.supplier == supplier) buys.push_back(&b);
        const Bill* source = !buys.empty() && chance(60) ? buys[rnd(0, int(buys.size()) - 1)] : nullptr;
        if (source) store = source->store;
        auto d = enter(purchaseReturnKind(), {},
                       {{QStringLiteral("SupplierId"), supplier},
                        {QStringLiteral("StoreId"), store},
                        {QStringLiteral("IsRCash"), rnd(0, 1)},
                        {QStringLiteral("BankId"), 1}});
        if (source && PickUpBuy(*d, source->no)) {
            setQuantity(*d, 0, rnd(1, 10));
        } else {
            for (int i = rnd(1, 2); i > 0; --i)
                enterLine(*d, randomLine(10));
        }
        if (!pending.doc && chance(20)) {
            pending = {std::move(d), Return, {}};
            return;
        }
        saveAndFollow(*d, capture(*d, Return), nullptr);
    }

    // The parked document is saved against the set as it is now.
    void savePending() {
        Pending p = std::move(pending);
        pending = {};
        const Bill bill = capture(*p.doc, p.kind);
        if (p.modifies.isEmpty()) return saveAndFollow(*p.doc, bill, nullptr);
        const auto it = m.bills[p.kind].find(p.modifies);
        if (it == m.bills[p.kind].end()) return saveAndFollow(*p.doc, bill, nullptr, true);
        const Bill stored = it->second;
        saveAndFollow(*p.doc, bill, &stored);
    }

    static void setQuantity(BillDocument& d, int index, double qty) {
        DataSet& l = d.lines();
        l.First();
        for (int i = 0; i < index && !l.Eof(); ++i)
            l.Next();
        l.Edit();
        l.FieldByName(QStringLiteral("Quantity")).setValue(qty);
        l.Post();
    }

    void modify() {
        const Kind k = Kind(rnd(0, 2));
        const QString* no = pick(m.bills[k]);
        if (!no) return;
        const Bill stored = m.bills[k].at(*no);
        auto d = openStored(k, stored.no);
        ASSERT_TRUE(d->edit());
        const int index = rnd(0, int(stored.lines.size()) - 1);
        setQuantity(*d, index, rnd(1, 15));
        if (chance(30) && !d->isCellLocked(d->lines().FieldByName(QStringLiteral("Price")))) {
            d->lines().Edit();
            d->lines().FieldByName(QStringLiteral("Price")).setValue(price());
            d->lines().Post();
        }
        if (!pending.doc && chance(15)) {
            pending = {std::move(d), k, stored.no};
            return;
        }
        saveAndFollow(*d, capture(*d, k), &stored);
    }

    void remove() {
        const Kind k = Kind(rnd(0, 2));
        const QString* no = pick(m.bills[k]);
        if (!no) return;
        const Bill stored = m.bills[k].at(*no);
        bool refuse = false;
        if (k == Order)
            for (const Line& l : stored.lines)
                refuse = refuse || m.taken(stored.no, l.item) != 0;
        auto d = openStored(k, stored.no);
        const QString before = refuse ? snapshot() : QString();
        const bool deleted = BillSaver(*d).deleteShown(false);
        ASSERT_EQ(deleted, !refuse) << m_msgs.lastText().toStdString();
        if (!deleted) {
            ++deleteRefused;
            ASSERT_EQ(snapshot(), before);
            return;
        }
        ++removed;
        m.apply(stored, -1, false);
        m.paid.erase(stored.no);
        m.bills[k].erase(stored.no);
    }

    void reverse() {
        const Kind k = chance(70) ? Buy : Return;
        const QString* no = pick(m.bills[k]);
        if (!no) return;
        const Bill stored = m.bills[k].at(*no);
        auto d = openStored(k, stored.no);
        const bool paid = k == Buy && m.paid.count(stored.no) && m.paid.at(stored.no) > 0;
        const QString before = paid ? snapshot() : QString();
        const bool made = d->makeRed();
        ASSERT_EQ(made, !paid) << m_msgs.lastText().toStdString();
        if (!made) {
            ++redRefused;
            ASSERT_EQ(snapshot(), before);
            return;
        }
        ++reversed;
        saveAndFollow(*d, capture(*d, k), nullptr);
    }

    // A payment against a purchase, as the payment bill records it; often the purchase a parked
    // document modifies.
    void pay() {
        const QString* no = pick(m.bills[Buy]);
        if (pending.doc && pending.kind == Buy && m.bills[Buy].count(pending.modifies) && chance(70))
            no = &m.bills[Buy].find(pending.modifies)->first;
        if (!no || m.paid.count(*no)) return;
        const Bill& b = m.bills[Buy].at(*no);
        if (b.amount <= 0) return;
        const double amount = fixedDecimals(b.amount * rnd(10, 100) / 100.0, 2);
        if (amount <= 0) return;
        run(QStringLiteral("update I_Buy set TakeAmount=:A where BillNo=:B"),
            {{QStringLiteral("A"), amount}, {QStringLiteral("B"), *no}});
        run(QStringLiteral("update B_Supplier set Payable=Payable-:A where SupplierId=:S"),
            {{QStringLiteral("A"), amount}, {QStringLiteral("S"), b.supplier}});
        m.paid[*no] = amount;
        m.payments[b.supplier] += amount;
    }

    // ---------------------------------------------------------------- other stock in/out, cash and bank

    InOutBill captureInOut(BillDocument& d) {
        d.postEdits();
        InOutBill b;
        b.store = int(d.head().FieldByName(QStringLiteral("StoreId")).AsInteger());
        b.type = int(d.head().FieldByName(QStringLiteral("TypeID")).AsInteger());
        b.isIn = m.typeIsIn.at(b.type); // the save stores the type's direction of that moment
        forEachLine(d.lines(), [&](DataSet& ds) {
            if (BillDocument::isGoodsLine(ds))
                b.lines.emplace_back(int(ds.FieldByName(QStringLiteral("GoodsId")).AsInteger()),
                                     ds.FieldByName(QStringLiteral("Quantity")).AsFloat());
            return true;
        });
        return b;
    }

    static CashBill captureCash(BillDocument& d, int kind) {
        d.postEdits();
        const DataSet& h = d.head();
        CashBill b;
        b.kind = kind;
        if (kind == 2) {
            b.bank = int(h.FieldByName(QStringLiteral("OutBankId")).AsInteger());
            b.inBank = int(h.FieldByName(QStringLiteral("InBankId")).AsInteger());
            b.amount = h.FieldByName(QStringLiteral("Amount")).AsFloat();
            return b;
        }
        b.bank = int(h.FieldByName(QStringLiteral("BankId")).AsInteger());
        double total = 0;
        forEachLine(d.lines(), [&](DataSet& ds) {
            if (d.isBillLine(ds)) total += ds.FieldByName(QStringLiteral("Amount")).AsFloat();
            return true;
        });
        b.amount = fixedDecimals(total, 4);
        return b;
    }

    // Saves an in/out document (modifying `storedNo` when not empty) and follows it when it is saved.
    void saveInOut(BillDocument& d, const QString& storedNo) {
        const InOutBill bill = captureInOut(d);
        Model trial = m;
        if (!storedNo.isEmpty()) trial.applyInOut(m.inOuts.at(storedNo), -1, false);
        const SaveResult::Status expected = bill.lines.empty()                 ? SaveResult::Stopped
                                            : trial.applyInOut(bill, +1, true) ? SaveResult::Saved
                                                                               : SaveResult::Failed;
        const QString before = expected == SaveResult::Saved ? QString() : snapshot();
        const SaveResult r = BillSaver(d).saveBill();
        ASSERT_EQ(r.status, expected)
            << r.errorText.toStdString() << " / " << m_msgs.lastText().toStdString();
        if (r.status != SaveResult::Saved) {
            ++(r.status == SaveResult::Stopped ? stopped : failed);
            ASSERT_EQ(snapshot(), before);
            return;
        }
        ++otherSaved;
        trial.inOuts[r.billNo] = bill;
        m = std::move(trial);
    }

    void saveCash(BillDocument& d, int kind) {
        const CashBill bill = captureCash(d, kind);
        const bool refused = kind == 2 && (bill.bank == bill.inBank || bill.amount == 0);
        const QString before = refused ? snapshot() : QString();
        const SaveResult r = BillSaver(d).saveBill();
        ASSERT_EQ(r.status, refused ? SaveResult::Stopped : SaveResult::Saved) << r.errorText.toStdString();
        if (refused) {
            ++stopped;
            ASSERT_EQ(snapshot(), before);
            return;
        }
        ++otherSaved;
        m.cash[r.billNo] = bill;
    }

    static const BillKind& cashKind(int kind) {
        return kind == 0 ? expenseKind() : kind == 1 ? incomeKind() : bankInOutKind();
    }

    void otherBill() {
        const int r = rnd(1, 100);
        if (r <= 30) {
            std::vector<LineInput> lines;
            for (int i = rnd(1, 2); i > 0; --i)
                lines.push_back({QStringLiteral("G0%1").arg(rnd(1, 4)), double(rnd(1, 15))});
            auto d = enter(stockInOutKind(), lines,
                           {{QStringLiteral("TypeID"), rnd(1, 4)},
                            {QStringLiteral("StoreId"), rnd(1, 2)},
                            {QStringLiteral("RSUnit"), QStringLiteral("外单位")}});
            saveInOut(*d, {});
        } else if (r <= 50) {
            const QString* no = pick(m.inOuts);
            if (!no) return;
            const QString stored = *no;
            auto d = doc(stockInOutKind());
            ASSERT_TRUE(d->open(stored) && d->edit()) << error();
            setQuantity(*d, rnd(0, int(m.inOuts.at(stored).lines.size()) - 1), rnd(1, 15));
            if (chance(30)) d->head().FieldByName(QStringLiteral("StoreId")).setValue(rnd(1, 2));
            saveInOut(*d, stored);
        } else if (r <= 58) {
            const QString* no = pick(m.inOuts);
            if (!no) return;
            const QString stored = *no;
            ASSERT_TRUE(DeleteStoredBill(*m_conn, stockInOutKind(), stored).ok);
            m.applyInOut(m.inOuts.at(stored), -1, false);
            m.inOuts.erase(stored);
            ++removed;
        } else if (r <= 65) {
            const QString* no = pick(m.inOuts);
            if (!no) return;
            auto d = doc(stockInOutKind());
            ASSERT_TRUE(d->open(*no) && d->makeRed()) << error();
            ++reversed;
            saveInOut(*d, {});
        } else if (r <= 70) {
            // An in/out type's direction edited: bills stored before keep theirs.
            const int type = rnd(1, 4);
            run(QStringLiteral("update B_SIOType set IsIn=1-IsIn where TypeID=:T"),
                {{QStringLiteral("T"), type}});
            m.typeIsIn[type] = 1 - m.typeIsIn[type];
        } else if (r <= 85) {
            const int kind = rnd(0, 2);
            std::unique_ptr<BillDocument> d;
            if (kind == 2) {
                d = enter(bankInOutKind(), {},
                          {{QStringLiteral("OutBankId"), rnd(1, 2)},
                           {QStringLiteral("InBankId"), rnd(1, 2)},
                           {QStringLiteral("Amount"), chance(10) ? 0.0 : price()}});
            } else {
                d = enter(cashKind(kind), {}, {{QStringLiteral("BankId"), rnd(1, 2)}});
                for (int i = rnd(1, 3); i > 0; --i) {
                    ASSERT_TRUE(d->appendLine());
                    if (chance(80))
                        d->lines()
                            .FieldByName(QStringLiteral("IETypeCode"))
                            .setValue(QStringLiteral("00%1").arg(rnd(1, 2)));
                    d->lines().FieldByName(QStringLiteral("Amount")).setValue(price());
                    ASSERT_TRUE(d->lines().Post());
                }
            }
            saveCash(*d, kind);
        } else if (r <= 95) {
            const QString* no = pick(m.cash);
            if (!no) return;
            const QString stored = *no;
            const CashBill was = m.cash.at(stored);
            auto d = doc(cashKind(was.kind));
            ASSERT_TRUE(d->open(stored) && d->edit()) << error();
            DataSet& h = d->head();
            if (was.kind == 2) {
                h.FieldByName(QStringLiteral("OutBankId")).setValue(was.inBank);
                h.FieldByName(QStringLiteral("InBankId")).setValue(was.bank);
                h.FieldByName(QStringLiteral("Amount")).setValue(price());
            } else {
                h.FieldByName(QStringLiteral("BankId")).setValue(3 - was.bank);
                if (!d->lines().IsEmpty()) setAmount(*d, price());
            }
            saveCash(*d, was.kind);
        } else {
            const QString* no = pick(m.cash);
            if (!no) return;
            const QString stored = *no;
            ASSERT_TRUE(DeleteStoredBill(*m_conn, cashKind(m.cash.at(stored).kind), stored).ok);
            m.cash.erase(stored);
            ++removed;
        }
    }

    static void setAmount(BillDocument& d, double amount) {
        DataSet& l = d.lines();
        l.First();
        l.Edit();
        l.FieldByName(QStringLiteral("Amount")).setValue(amount);
        l.Post();
    }

    // The in/out bills' stock and the cash bills' money, added to what the purchases imply; the stored
    // heads as the model has them.
    void addOtherBills(StockMap& stockOf, std::map<int, double>& bankOf) {
        for (const auto& [no, b] : m.inOuts) {
            if (b.isIn != 0 && b.isIn != 1) continue;
            for (const auto& [goods, qty] : b.lines)
                stockOf[{goods, b.store}] += b.isIn == 1 ? qty : -qty;
        }
        for (const auto& [no, b] : m.cash) {
            const double amount = fixedDecimals(b.amount, 2);
            if (b.kind == 2) {
                bankOf[b.inBank] += amount;
                bankOf[b.bank] -= amount;
            } else {
                bankOf[b.bank] += b.kind == 1 ? amount : -amount;
            }
        }
        EXPECT_EQ(num(QStringLiteral("select count(*) from D_InOut")), double(m.inOuts.size()));
        for (const auto& [no, b] : m.inOuts) {
            const Params key{{QStringLiteral("B"), no}};
            EXPECT_EQ(num(QStringLiteral("select IsIn from D_InOut where BillNo=:B"), key), b.isIn)
                << no.toStdString();
            EXPECT_EQ(num(QStringLiteral("select count(*) from D_InOutDetail where BillNo=:B"), key),
                      double(b.lines.size()));
        }
        const double stored = num(QStringLiteral("select count(*) from C_Expense")) +
                              num(QStringLiteral("select count(*) from C_Income")) +
                              num(QStringLiteral("select count(*) from C_BankInOut"));
        EXPECT_EQ(stored, double(m.cash.size()));
        for (const auto& [no, b] : m.cash) {
            const QString table = b.kind == 0   ? QStringLiteral("C_Expense")
                                  : b.kind == 1 ? QStringLiteral("C_Income")
                                                : QStringLiteral("C_BankInOut");
            EXPECT_NEAR(num(QStringLiteral("select Amount from %1 where BillNo=:B").arg(table),
                            {{QStringLiteral("B"), no}}),
                        b.amount, 1e-9)
                << no.toStdString();
        }
    }

    static double value(const QSqlRecord& r, const char* column) {
        const QVariant v = r.value(QLatin1String(column));
        return v.isNull() ? 0.0 : v.toDouble();
    }

    // The set against what the opening figures and the model's bills imply.
    void checkAll() {
        static const char* heads[] = {"I_BOrder", "I_Buy", "I_BReturn"};
        StockMap stockOf = kOpeningStock;
        std::map<int, double> payableOf = m.openPayable;
        for (const auto& [s, a] : m.payments)
            payableOf[s] -= a;
        double bank = m.openBank;
        std::map<std::pair<QString, int>, double> returnedQty;
        std::map<QString, double> returnedAmount;
        for (const auto& [no, b] : m.bills[Buy]) {
            payableOf[b.supplier] += b.amount;
            for (const Line& l : b.lines)
                stockOf[{l.goods, b.store}] += l.qty;
        }
        std::map<int, double> bankOf{{1, 0}, {2, 300}};
        addOtherBills(stockOf, bankOf);
        for (const auto& [no, b] : m.bills[Return]) {
            if (b.isRCash == 0)
                payableOf[b.supplier] -= b.amount;
            else
                bank += fixedDecimals(b.amount, 2);
            for (const Line& l : b.lines) {
                stockOf[{l.goods, b.store}] -= l.qty;
                if (l.link.isEmpty()) continue;
                returnedQty[{l.link, l.linkItem}] += l.qty;
                if (b.isRCash == 0) returnedAmount[l.link] += l.amount;
            }
        }

        for (int k = Order; k <= Return; ++k) {
            const QString head = QLatin1String(heads[k]);
            std::map<QString, QSqlRecord> headRows;
            std::map<std::pair<QString, int>, QSqlRecord> lineRows;
            std::map<QString, int> lineCount;
            auto q = m_conn->query(QStringLiteral("select * from %1").arg(head));
            ASSERT_TRUE(q.has_value()) << error();
            while (q->next())
                headRows[q->value(QStringLiteral("BillNo")).toString()] = q->record();
            q = m_conn->query(QStringLiteral("select * from %1Detail").arg(head));
            ASSERT_TRUE(q.has_value()) << error();
            while (q->next()) {
                const QString no = q->value(QStringLiteral("BillNo")).toString();
                lineRows[{no, q->value(QStringLiteral("ItemNo")).toInt()}] = q->record();
                ++lineCount[no];
            }
            QStringList stored;
            for (const auto& [no, r] : headRows)
                stored << no;
            QStringList expected;
            for (const auto& [no, b] : m.bills[k])
                expected << no;
            ASSERT_EQ(stored, expected) << head.toStdString();
            for (const auto& [no, b] : m.bills[k]) {
                SCOPED_TRACE(no.toStdString());
                const QSqlRecord& h = headRows.at(no);
                EXPECT_NEAR(value(h, "Amount"), b.amount, 1e-9);
                EXPECT_EQ(lineCount[no], int(b.lines.size()));
                bool finished = true;
                for (const Line& l : b.lines) {
                    SCOPED_TRACE(l.item);
                    const auto row = lineRows.find({no, l.item});
                    ASSERT_NE(row, lineRows.end());
                    const QSqlRecord& r = row->second;
                    EXPECT_EQ(value(r, "GoodsId"), l.goods);
                    EXPECT_EQ(value(r, "Quantity"), l.qty);
                    EXPECT_EQ(value(r, "Price"), l.price);
                    EXPECT_NEAR(value(r, "Amount"), l.amount, 1e-9);
                    if (k == Order) {
                        const double taken = m.taken(no, l.item);
                        EXPECT_NEAR(value(r, "TakeQty"), taken, 1e-9);
                        finished = finished && taken >= l.qty;
                    } else {
                        const char* link = k == Buy ? "OrderBillNo" : "BuyBillNo";
                        const char* linkItem = k == Buy ? "OrderItemNo" : "BuyItemNo";
                        EXPECT_EQ(r.value(QLatin1String(link)).toString().trimmed(), l.link);
                        if (!l.link.isEmpty()) {
                            EXPECT_EQ(value(r, linkItem), l.linkItem);
                        }
                    }
                    if (k == Buy) {
                        const auto it = returnedQty.find({no, l.item});
                        EXPECT_NEAR(value(r, "ReturnQty"), it == returnedQty.end() ? 0 : it->second, 1e-9);
                    }
                }
                if (k == Order) {
                    EXPECT_EQ(value(h, "IsFinish"), finished ? 1 : 0);
                }
                if (k == Buy) {
                    EXPECT_NEAR(value(h, "ReturnAmount"),
                                returnedAmount.count(no) ? returnedAmount.at(no) : 0, 1e-6);
                    EXPECT_NEAR(value(h, "TakeAmount"), m.paid.count(no) ? m.paid.at(no) : 0, 1e-9);
                }
            }
        }

        auto q = m_conn->query(QStringLiteral("select GoodsId,StoreId,Quantity from D_Stock"));
        ASSERT_TRUE(q.has_value()) << error();
        StockMap dbStock;
        while (q->next())
            dbStock[{q->value(0).toInt(), q->value(1).toInt()}] = q->value(2).toDouble();
        for (int goods = 1; goods <= 4; ++goods) {
            for (int store = 1; store <= 2; ++store) {
                SCOPED_TRACE(testing::Message() << "goods " << goods << " store " << store);
                const std::pair<int, int> key{goods, store};
                const double expected = stockOf.count(key) ? stockOf.at(key) : 0;
                EXPECT_EQ(dbStock.count(key) ? dbStock.at(key) : 0, expected);
                EXPECT_EQ(m.stock.count(key) ? m.stock.at(key) : 0, expected) << "the model's own tally";
            }
            EXPECT_NEAR(cost(goods), m.cost[goods], 1e-9 * std::max(1.0, std::abs(m.cost[goods])))
                << "goods " << goods;
        }
        for (int s = 1; s <= 2; ++s)
            EXPECT_NEAR(payable(s), payableOf[s], 1e-6) << "supplier " << s;
        bankOf[1] += bank;
        for (const auto& [id, amount] : bankOf)
            EXPECT_NEAR(
                num(QStringLiteral("select Amount from B_Bank where BankID=:B"), {{QStringLiteral("B"), id}}),
                amount, 1e-6)
                << "account " << id;
    }

    std::mt19937 rng;
    Model m;
    // A document entered or opened for modification some operations before it is saved, as on a
    // second desktop.
    struct Pending {
        std::unique_ptr<BillDocument> doc;
        Kind kind = Return;
        QString modifies; // the stored bill it modifies, empty for a new bill
    } pending;
    int saved[3] = {};
    int stopped = 0;
    int failed = 0;
    int deleteRefused = 0;
    int redRefused = 0;
    int removed = 0;
    int reversed = 0;
    int otherSaved = 0; // in/out and cash bills
};

TEST_P(RandomConsistencyTest, RandomBillsAgreeWithStockCostBalancesAndTallies) {
    unsigned seed = kDefaultSeed;
    if (const char* env = std::getenv("JXC_RANDOM_SEED")) seed = unsigned(std::strtoul(env, nullptr, 10));
    rng.seed(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed << " (JXC_RANDOM_SEED reproduces it)");
    QElapsedTimer timer;
    timer.start();
    for (int op = 0; op < kOperations && !HasFailure(); ++op) {
        SCOPED_TRACE(testing::Message() << "operation " << op);
        const int r = rnd(1, 100);
        if (chance(30))
            otherBill();
        else if (pending.doc && chance(30))
            savePending();
        else if (pending.doc && pending.kind == Buy && chance(30))
            pay();
        else if (r <= 15)
            newOrder();
        else if (r <= 40)
            newBuy();
        else if (r <= 55)
            newReturn();
        else if (r <= 75)
            modify();
        else if (r <= 85)
            remove();
        else if (r <= 95)
            reverse();
        else
            pay();
        if (!HasFailure() && op % 50 == 49) checkAll();
    }
    if (pending.doc && !HasFailure()) savePending();
    if (!HasFailure()) checkAll();
    std::printf(
        "seed %u: %d orders, %d purchases, %d returns saved; %d deleted, %d reversed; refused: %d "
        "saves stopped by a check, %d failed in the transaction, %d deletions, %d reversals; %lld ms\n",
        seed, saved[Order], saved[Buy], saved[Return], removed, reversed, stopped, failed, deleteRefused,
        redRefused, static_cast<long long>(timer.elapsed()));
    std::printf("  of them %d other stock in/out, expense, income and transfer bills saved\n", otherSaved);
    // The run must have exercised every path it claims to check.
    EXPECT_GT(saved[Order], 0);
    EXPECT_GT(saved[Buy], 0);
    EXPECT_GT(saved[Return], 0);
    EXPECT_GT(otherSaved, 0);
    EXPECT_GT(removed, 0);
    EXPECT_GT(reversed, 0);
    EXPECT_GT(stopped + failed + deleteRefused + redRefused, 0);
}

} // namespace

JXC_INSTANTIATE_BACKENDS(RandomConsistencyTest);

} // namespace jxc::test

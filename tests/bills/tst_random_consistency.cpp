#include "BillFixture.h"

#include "bills/engine/LineIteration.h"
#include "bills/engine/PurchasePickUp.h"
#include "bills/engine/SalesKinds.h"
#include "bills/engine/SalesPickUp.h"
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

// A few hundred random purchase orders, purchases and returns, sales orders, credit and cash sales and
// sales returns are saved, modified, deleted and reversed through the engine, as a user would through
// the forms; a small model of its own follows every operation. The model predicts each outcome (saved, stopped by a check, refused by the database
// transaction) and, afterwards, what the set must hold:
// - the stored bills: the model keeps its own copy of each bill as it was entered;
// - stock, payables, receivables, the bank, received and delivered quantities, returned quantities and
//   amounts, paid and received amounts and IsFinish: summed from the opening figures and the model's
//   bills alone (none of them depends on order);
// - cost: the moving average depends on the order of operations, deleted and replaced versions
//   included, since a deletion or modification reverses a bill at the cost of that moment. The model
//   replays the costing rule on every successful operation in order: per line, q the quantity (negated
//   for a movement out: a return, or the reversal of a purchase), p the price scaled by a discount
//   above 0, S the total stock over all stores before the bill and C the cost; new cost p when S or C
//   is 0, C when S < 0, p <= 0, S + q <= 0 or q p + S C <= 0, else (q p + S C) / (S + q); kept only
//   when above 0. All lines of a bill are costed before any of its stock moves. Sales move no cost.
// - a credit sale priced below the cost of the moment is refused (the operator may not sell below cost).
// A refused operation must leave every table exactly as it was.

enum Kind { Order = 0, Buy = 1, Return = 2, SOrder = 3, Sale1 = 4, Sale2 = 5, SReturn = 6 };
constexpr int kKinds = 7;

const BillKind& billKind(Kind k) {
    static const BillKind* kinds[kKinds] = {&purchaseOrderKind(), &purchaseKind(),  &purchaseReturnKind(),
                                            &salesOrderKind(),    &creditSaleKind(), &cashSaleKind(),
                                            &salesReturnKind()};
    return *kinds[k];
}

bool isSale(Kind k) {
    return k >= SOrder;
}
bool isOrder(Kind k) {
    return k == Order || k == SOrder;
}
// The source a line of the kind links to, and its link columns.
Kind sourceOf(Kind k) {
    return k == Buy ? Order : k == Return ? Buy : k == Sale1 ? SOrder : Sale1;
}
const char* linkColumn(Kind k) {
    return k == Buy || k == Sale1 ? "OrderBillNo" : k == Return ? "BuyBillNo" : "SaleBillNo";
}
const char* linkItemColumn(Kind k) {
    return k == Buy || k == Sale1 ? "OrderItemNo" : k == Return ? "BuyItemNo" : "SaleItemNo";
}
bool hasLinks(Kind k) {
    return k == Buy || k == Return || k == Sale1 || k == SReturn;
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
    int supplier = 0; // the partner: supplier or client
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

struct Model {
    StockMap stock;
    std::map<int, double> cost;
    std::map<QString, Bill> bills[kKinds];
    std::map<QString, double> paid;    // TakeAmount of purchases and credit sales
    std::map<int, double> payments;    // by supplier
    std::map<int, double> receipts;    // by client
    std::map<int, double> openPayable; // by supplier
    std::map<int, double> openReceive; // by client
    double openBank = 0;

    double totalStock(int goods) const {
        double s = 0;
        for (const auto& [key, qty] : stock)
            if (key.first == goods) s += qty;
        return s;
    }

    // A bill's stock and cost movement with sign +1 (saved) or -1 (reversed). False when an outgoing
    // line would leave its store negative and the check applies.
    bool apply(const Bill& b, int sign, bool checkNegStock) {
        if (isOrder(b.kind)) return true;
        const bool incoming = (b.kind == Buy || b.kind == SReturn) == (sign > 0);
        for (const Line& l : isSale(b.kind) ? std::vector<Line>{} : b.lines) {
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

    // What the lines of a kind picking up from an order took of that order line.
    double taken(Kind picking, const QString& order, int item) const {
        double t = 0;
        for (const auto& [no, b] : bills[picking])
            for (const Line& l : b.lines)
                if (l.link == order && l.linkItem == item) t += l.qty;
        return t;
    }
};

constexpr unsigned kDefaultSeed = 20261212;
constexpr int kOperations = 400;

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
        run(QStringLiteral("insert into B_Client(ClientId,Code,Name,Credit,Receive) values"
                           "(1,'C01','客户甲',0,300),(2,'C02','客户乙',null,0)"));
        m.stock = kOpeningStock;
        m.cost = {{1, 8.5}, {2, 4.2}, {3, 2.346}, {4, 0}};
        m.openPayable = {{1, 1000}, {2, 250.5}};
        m.openReceive = {{1, 300}, {2, 0}};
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
        b.supplier = int(h.FieldByName(isSale(kind) ? QStringLiteral("ClientId") : QStringLiteral("SupplierId"))
                             .AsInteger());
        if (const Field* f = h.FindField(QStringLiteral("StoreId"))) b.store = int(f->AsInteger());
        if (const Field* f = h.FindField(QStringLiteral("IsRCash"))) b.isRCash = int(f->AsInteger());
        const QString link = QLatin1String(linkColumn(kind));
        const QString linkItem = QLatin1String(linkItemColumn(kind));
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
            if (hasLinks(kind)) {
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

    // Every table a bill touches, as text.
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
              QStringLiteral("select ClientId,Receive from B_Client order by ClientId"),
              QStringLiteral("select * from O_SOrder order by BillNo"),
              QStringLiteral("select * from O_SOrderDetail order by BillNo,ItemNo"),
              QStringLiteral("select * from O_Sale1 order by BillNo"),
              QStringLiteral("select * from O_Sale1Detail order by BillNo,ItemNo"),
              QStringLiteral("select * from O_Sale2 order by BillNo"),
              QStringLiteral("select * from O_Sale2Detail order by BillNo,ItemNo"),
              QStringLiteral("select * from O_SReturn order by BillNo"),
              QStringLiteral("select * from O_SReturnDetail order by BillNo,ItemNo")}) {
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
        const double taken = stored && (bill.kind == Buy || bill.kind == Sale1) && m.paid.count(stored->no)
                                 ? m.paid.at(stored->no)
                                 : 0;
        // A credit sale below the cost of the moment is refused before anything is written.
        bool belowCost = false;
        if (bill.kind == Sale1)
            for (const Line& l : bill.lines)
                belowCost = belowCost || l.price < m.cost[l.goods];
        SaveResult::Status expected = SaveResult::Saved;
        if (bill.lines.empty() || (taken != 0 && taken > bill.amount) || belowCost)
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

    // A return (of purchases, or of credit and cash sales) is entered; some wait a few operations before
    // they are saved, as on a second desktop.
    void newReturn(Kind k = Return) {
        const int partner = rnd(1, 2);
        int store = rnd(1, 2);
        std::vector<const Bill*> sources;
        for (Kind from : k == Return ? std::vector<Kind>{Buy} : std::vector<Kind>{Sale1, Sale2})
            for (const auto& [no, b] : m.bills[from])
                if (b.supplier == partner) sources.push_back(&b);
        const Bill* source = !sources.empty() && chance(60) ? sources[rnd(0, int(sources.size()) - 1)] : nullptr;
        if (source) store = source->store;
        auto d = enter(billKind(k), {},
                       {{k == Return ? QStringLiteral("SupplierId") : QStringLiteral("ClientId"), partner},
                        {QStringLiteral("StoreId"), store},
                        {QStringLiteral("IsRCash"), rnd(0, 1)},
                        {QStringLiteral("BankId"), 1}});
        if (source && (k == Return ? PickUpBuy(*d, source->no) : PickUpSale(*d, source->no))) {
            setQuantity(*d, 0, rnd(1, 10));
        } else {
            for (int i = rnd(1, 2); i > 0; --i)
                enterLine(*d, randomLine(10));
        }
        if (!pending.doc && chance(20)) {
            pending = {std::move(d), k, {}};
            return;
        }
        saveAndFollow(*d, capture(*d, k), nullptr);
    }

    void newSalesOrder() {
        std::vector<LineInput> lines;
        for (int i = rnd(1, 3); i > 0; --i)
            lines.push_back(randomLine(12));
        auto d = enter(salesOrderKind(), lines, {{QStringLiteral("ClientId"), rnd(1, 2)}});
        saveAndFollow(*d, capture(*d, SOrder), nullptr);
    }

    // A credit sale picks up an order of its client half the time; a cash sale is typed.
    void newSale(Kind k) {
        const int client = rnd(1, 2);
        Params head{{QStringLiteral("ClientId"), client}, {QStringLiteral("StoreId"), rnd(1, 2)}};
        if (k == Sale2) head.insert(QStringLiteral("BankId"), 1);
        auto d = enter(billKind(k), {}, head);
        std::vector<const QString*> orders;
        for (const auto& [no, b] : m.bills[SOrder])
            if (b.supplier == client) orders.push_back(&no);
        if (k == Sale1 && !orders.empty() && chance(50) &&
            PickUpSalesOrder(*d, *orders[rnd(0, int(orders.size()) - 1)])) {
            if (chance(50)) setQuantity(*d, 0, rnd(1, 8));
        } else {
            for (int i = rnd(1, 3); i > 0; --i)
                enterLine(*d, randomLine(8));
        }
        saveAndFollow(*d, capture(*d, k), nullptr);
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
        const Kind k = Kind(rnd(0, kKinds - 1));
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
        const Kind k = Kind(rnd(0, kKinds - 1));
        const QString* no = pick(m.bills[k]);
        if (!no) return;
        const Bill stored = m.bills[k].at(*no);
        bool refuse = false;
        if (isOrder(k))
            for (const Line& l : stored.lines)
                refuse = refuse || m.taken(k == Order ? Buy : Sale1, stored.no, l.item) != 0;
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
        static const Kind reversible[] = {Buy, Buy, Return, Sale1, Sale1, Sale2, SReturn};
        const Kind k = reversible[rnd(0, 6)];
        const QString* no = pick(m.bills[k]);
        if (!no) return;
        const Bill stored = m.bills[k].at(*no);
        auto d = openStored(k, stored.no);
        const bool paid = (k == Buy || k == Sale1) && m.paid.count(stored.no) && m.paid.at(stored.no) > 0;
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

    // Money received against a credit sale, as the receipt records it; often the sale a parked document
    // modifies.
    void charge() {
        const QString* no = pick(m.bills[Sale1]);
        if (pending.doc && pending.kind == Sale1 && m.bills[Sale1].count(pending.modifies) && chance(70))
            no = &m.bills[Sale1].find(pending.modifies)->first;
        if (!no || m.paid.count(*no)) return;
        const Bill& b = m.bills[Sale1].at(*no);
        const double amount = fixedDecimals(b.amount * rnd(10, 100) / 100.0, 2);
        if (amount <= 0) return;
        run(QStringLiteral("update O_Sale1 set TakeAmount=:A where BillNo=:B"),
            {{QStringLiteral("A"), amount}, {QStringLiteral("B"), *no}});
        run(QStringLiteral("update B_Client set Receive=Receive-:A where ClientId=:C"),
            {{QStringLiteral("A"), amount}, {QStringLiteral("C"), b.supplier}});
        m.paid[*no] = amount;
        m.receipts[b.supplier] += amount;
    }

    static double value(const QSqlRecord& r, const char* column) {
        const QVariant v = r.value(QLatin1String(column));
        return v.isNull() ? 0.0 : v.toDouble();
    }

    // The set against what the opening figures and the model's bills imply.
    void checkAll() {
        static const char* heads[kKinds] = {"I_BOrder", "I_Buy",   "I_BReturn", "O_SOrder",
                                            "O_Sale1",  "O_Sale2", "O_SReturn"};
        StockMap stockOf = kOpeningStock;
        std::map<int, double> payableOf = m.openPayable;
        std::map<int, double> receiveOf = m.openReceive;
        for (const auto& [s, a] : m.payments)
            payableOf[s] -= a;
        for (const auto& [c, a] : m.receipts)
            receiveOf[c] -= a;
        double bank = m.openBank;
        std::map<std::pair<QString, int>, double> returnedQty; // by purchase or sale line
        std::map<QString, double> returnedAmount;              // by purchase or credit sale
        for (Kind k : {Buy, Sale1, Sale2}) {
            const int sign = k == Buy ? 1 : -1;
            for (const auto& [no, b] : m.bills[k]) {
                if (k == Buy) payableOf[b.supplier] += b.amount;
                if (k == Sale1) receiveOf[b.supplier] += b.amount;
                if (k == Sale2) bank += fixedDecimals(b.amount, 2);
                for (const Line& l : b.lines)
                    stockOf[{l.goods, b.store}] += sign * l.qty;
            }
        }
        for (Kind k : {Return, SReturn}) {
            const int sign = k == Return ? -1 : 1; // stock
            for (const auto& [no, b] : m.bills[k]) {
                if (b.isRCash == 0) {
                    if (k == Return)
                        payableOf[b.supplier] -= b.amount;
                    else
                        receiveOf[b.supplier] -= b.amount;
                } else {
                    bank -= sign * fixedDecimals(b.amount, 2);
                }
                for (const Line& l : b.lines) {
                    stockOf[{l.goods, b.store}] += sign * l.qty;
                    if (l.link.isEmpty()) continue;
                    returnedQty[{l.link, l.linkItem}] += l.qty;
                    if (b.isRCash == 0) returnedAmount[l.link] += l.amount;
                }
            }
        }

        for (int k = Order; k < kKinds; ++k) {
            const Kind kind = Kind(k);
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
                    if (isOrder(kind)) {
                        const double taken = m.taken(kind == Order ? Buy : Sale1, no, l.item);
                        EXPECT_NEAR(value(r, "TakeQty"), taken, 1e-9);
                        finished = finished && taken >= l.qty;
                    } else if (hasLinks(kind)) {
                        EXPECT_EQ(r.value(QLatin1String(linkColumn(kind))).toString().trimmed(), l.link);
                        if (!l.link.isEmpty()) {
                            EXPECT_EQ(value(r, linkItemColumn(kind)), l.linkItem);
                        }
                    }
                    if (kind == Buy || kind == Sale1 || kind == Sale2) {
                        const auto it = returnedQty.find({no, l.item});
                        EXPECT_NEAR(value(r, "ReturnQty"), it == returnedQty.end() ? 0 : it->second, 1e-9);
                    }
                }
                if (isOrder(kind)) {
                    EXPECT_EQ(value(h, "IsFinish"), finished ? 1 : 0);
                }
                if (kind == Buy || kind == Sale1) {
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
                EXPECT_NEAR(dbStock.count(key) ? dbStock.at(key) : 0, expected, 1e-9);
                EXPECT_NEAR(m.stock.count(key) ? m.stock.at(key) : 0, expected, 1e-9) << "the model's own tally";
            }
            EXPECT_NEAR(cost(goods), m.cost[goods], 1e-9 * std::max(1.0, std::abs(m.cost[goods])))
                << "goods " << goods;
        }
        for (int s = 1; s <= 2; ++s)
            EXPECT_NEAR(payable(s), payableOf[s], 1e-6) << "supplier " << s;
        for (int c = 1; c <= 2; ++c)
            EXPECT_NEAR(num(QStringLiteral("select Receive from B_Client where ClientId=:C"), {{QStringLiteral("C"), c}}),
                        receiveOf[c], 1e-6)
                << "client " << c;
        EXPECT_NEAR(num(QStringLiteral("select Amount from B_Bank where BankID=1")), bank, 1e-6);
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
    int saved[kKinds] = {};
    int stopped = 0;
    int failed = 0;
    int deleteRefused = 0;
    int redRefused = 0;
    int removed = 0;
    int reversed = 0;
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
        if (pending.doc && chance(30))
            savePending();
        else if (pending.doc && pending.kind == Buy && chance(30))
            pay();
        else if (pending.doc && pending.kind == Sale1 && chance(30))
            charge();
        else if (r <= 7)
            newOrder();
        else if (r <= 20)
            newBuy();
        else if (r <= 27)
            newReturn(Return);
        else if (r <= 32)
            newSalesOrder();
        else if (r <= 42)
            newSale(Sale1);
        else if (r <= 48)
            newSale(Sale2);
        else if (r <= 55)
            newReturn(SReturn);
        else if (r <= 73)
            modify();
        else if (r <= 83)
            remove();
        else if (r <= 93)
            reverse();
        else if (r <= 96)
            pay();
        else
            charge();
        if (!HasFailure() && op % 50 == 49) checkAll();
    }
    if (pending.doc && !HasFailure()) savePending();
    if (!HasFailure()) checkAll();
    std::printf(
        "seed %u: %d orders, %d purchases, %d returns, %d sales orders, %d credit sales, %d cash sales, %d "
        "sales returns saved; %d deleted, %d reversed; refused: %d saves stopped by a check, %d failed in the "
        "transaction, %d deletions, %d reversals; %lld ms\n",
        seed, saved[Order], saved[Buy], saved[Return], saved[SOrder], saved[Sale1], saved[Sale2], saved[SReturn],
        removed, reversed, stopped, failed, deleteRefused, redRefused, static_cast<long long>(timer.elapsed()));
    // The run must have exercised every path it claims to check.
    for (int k = Order; k < kKinds; ++k)
        EXPECT_GT(saved[k], 0) << "kind " << k;
    EXPECT_GT(removed, 0);
    EXPECT_GT(reversed, 0);
    EXPECT_GT(stopped + failed + deleteRefused + redRefused, 0);
}

} // namespace

JXC_INSTANTIATE_BACKENDS(RandomConsistencyTest);

} // namespace jxc::test

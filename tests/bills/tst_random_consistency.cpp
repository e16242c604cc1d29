#include "TradeTotalsCheck.h"
#include "SettlementFixture.h"

#include "bills/engine/CashKinds.h"
#include "bills/engine/HeadLookup.h"
#include "bills/engine/LineIteration.h"
#include "bills/engine/ProductionKinds.h"
#include "bills/engine/PurchasePickUp.h"
#include "bills/engine/SettlementKinds.h"
#include "bills/engine/StockInOutKinds.h"
#include "bills/engine/StockMoveKinds.h"
#include "bills/engine/MoneyRounding.h"
#include "bills/engine/VIPSavingKind.h"
#include "bills/engine/SalesKinds.h"
#include "bills/engine/SalesPickUp.h"
#include "db/DataSet.h"
#include "pos/PosBillWriter.h"
#include "pos/PosCloseOff.h"
#include "settlement/SettlementRules.h"
#include "stock/AssemblyBill.h"
#include "stock/StockCount.h"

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
// Payments and receipts of the five styles settle the purchases and credit sales (TakeAmount), move the
// payable or receivable, the advance and the bank; they are saved, deleted and reversed too, and the
// model sums them the same way.
// A refused operation must leave every table exactly as it was.
// Other stock in/out bills and expense, income and transfer bills run among them: they move the stock of
// one store (not the cost) and the accounts. In/out types change direction now and then; a stored in/out
// bill is taken back by the direction it was saved with.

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
// The bills payments and receipts settle, and the side settling them.
bool settles(Kind k) {
    return k == Buy || k == Sale1;
}
int sideOf(Kind k) {
    return isSale(k) ? 1 : 0;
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

// Money into or out of an account: cents, halves away from zero, on the value as written with 12
// significant digits (independent of the engine's own rounding).
double centsAsSeen(double v) {
    return std::round(QString::number(v * 100, 'g', 12).toDouble()) / 100;
}

// Settled, returned and total amounts are compared in whole cents.
long long centsOf(double v) {
    return std::llround(centsAsSeen(v) * 100);
}

// A payment (side 0: a supplier's, settling purchases) or a receipt (side 1: a client's, settling
// credit sales) as the model keeps it: the style's index, the head's amount and the allocations.
struct Payment {
    int side = 0;
    int supplier = 0; // the partner
    int style = 0;
    double amount = 0;
    std::vector<std::pair<QString, double>> lines;
};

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
    std::map<QString, Bill> bills[kKinds];
    std::map<QString, Payment> payments[2]; // by side: payments, receipts
    std::map<int, double> openPayable; // by supplier
    std::map<int, double> openReceive; // by client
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

    // What the payments (side 0) or receipts (1) settled on a purchase or credit sale.
    double paid(int side, const QString& bill) const {
        double t = 0;
        for (const auto& [no, p] : payments[side])
            for (const auto& [settled, a] : p.lines)
                if (settled == bill) t += a;
        return t;
    }
    // What returns offset against the balance took off a purchase or credit sale.
    double returnedAmount(int side, const QString& bill) const {
        double t = 0;
        for (const auto& [no, b] : bills[side == 0 ? Return : SReturn])
            if (b.isRCash == 0)
                for (const Line& l : b.lines)
                    if (l.link == bill) t += l.amount;
        return t;
    }

    // True when a payment or receipt line with an amount, or a return line with a quantity, points at
    // the purchase or sale: such a bill is not deleted.
    bool pointedAt(Kind k, const QString& bill) const {
        if (k == Buy || k == Sale1)
            for (const auto& [no, p] : payments[sideOf(k)])
                for (const auto& [settled, a] : p.lines)
                    if (settled == bill && a != 0) return true;
        if (k == Buy || k == Sale1 || k == Sale2)
            for (const auto& [no, b] : bills[k == Buy ? Return : SReturn])
                for (const Line& l : b.lines)
                    if (l.link == bill && l.qty != 0) return true;
        return false;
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
constexpr int kOperations = 750;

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
        run(QStringLiteral("insert into B_Client(ClientId,Code,Name,Credit,Receive) values"
                           "(1,'C01','客户甲',0,300),(2,'C02','客户乙',null,0)"));
        m.stock = kOpeningStock;
        m.cost = {{1, 8.5}, {2, 4.2}, {3, 2.346}, {4, 0}};
        m.openPayable = {{1, 1000}, {2, 250.5}};
        m.openReceive = {{1, 300}, {2, 0}};
        m.openBank = 500;
        // Counts may be limited to one goods type (exactly: no sub-types).
        run(QStringLiteral("update B_Goods set TypeCode='01' where GoodsId in (1,2)"));
        run(QStringLiteral("update B_Goods set TypeCode='02' where GoodsId in (3,4)"));
        // Three valid stored-value cards; an ordinary and an invalid one no top-up may choose.
        run(QStringLiteral("insert into B_VIPCards(CardId,CardNo,CardType,DiscountType,Amount,CardState) values"
                           "(1,'V1','储值卡','会员价消费',0,'有效'),(2,'V2','储值卡','会员价消费',100,'有效'),"
                           "(3,'V3','储值卡','会员价消费',250,'有效'),(4,'V4','普通卡','会员价消费',0,'有效'),"
                           "(5,'V5','储值卡','会员价消费',80,'无效')"));
        cardCents = {{1, 0}, {2, 10000}, {3, 25000}, {4, 0}, {5, 8000}};
    }

    int rnd(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*m_gen); }
    // The production and stock steps draw from a stream of their own at a fixed cadence, so adding
    // them leaves the purchase, sales and settlement operations as varied as before.
    std::mt19937 sideRng;
    std::mt19937* m_gen = &rng;
    template <typename Step> void sideStep(Step&& step) { stepWith(sideRng, step); }
    template <typename Step> void stepWith(std::mt19937& gen, Step&& step) {
        m_gen = &gen;
        step();
        m_gen = &rng;
    }
    bool chance(int percent) { return rnd(1, 100) <= percent; }
    double price() { return rnd(100, 2000) / 100.0; }
    LineInput randomLine(int maxQty) {
        LineInput l{QStringLiteral("G0%1").arg(rnd(1, 4)), double(rnd(1, maxQty)), price()};
        if (chance(25)) l.discount = 90;
        if (chance(25)) l.taxRate = 17;
        halfCentPrice(l);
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
              QStringLiteral("select SupplierId,Payable,PrePay from B_Supplier order by SupplierId"),
              QStringLiteral("select BankID,Amount from B_Bank order by BankID"),
              QStringLiteral("select * from I_BOrder order by BillNo"),
              QStringLiteral("select * from I_BOrderDetail order by BillNo,ItemNo"),
              QStringLiteral("select * from I_Buy order by BillNo"),
              QStringLiteral("select * from I_BuyDetail order by BillNo,ItemNo"),
              QStringLiteral("select * from I_BReturn order by BillNo"),
              QStringLiteral("select * from I_BReturnDetail order by BillNo,ItemNo"),
              QStringLiteral("select * from I_Pay order by BillNo"),
              QStringLiteral("select * from I_PayDetail order by BillNo,ItemNo"),
              QStringLiteral("select * from D_Combine order by BillNo"),
              QStringLiteral("select * from D_CombineDetail order by BillNo,ItemNo"),
              QStringLiteral("select * from D_DrawItem order by BillNo"),
              QStringLiteral("select * from D_DrawDetail order by BillNo,ItemNo"),
              QStringLiteral("select * from D_Move order by BillNo"),
              QStringLiteral("select * from D_MoveDetail order by BillNo,ItemNo"),
              QStringLiteral("select * from D_Check order by BillNo"),
              QStringLiteral("select * from D_CheckDetail order by BillNo,ItemNo"),
              QStringLiteral("select GoodsId,StoreId,Quantity from D_TmpStock order by GoodsId,StoreId"),
              QStringLiteral("select * from D_InOut order by BillNo"),
              QStringLiteral("select * from D_InOutDetail order by BillNo,ItemNo"),
              QStringLiteral("select * from C_Expense order by BillNo"),
              QStringLiteral("select * from C_Income order by BillNo"),
              QStringLiteral("select * from C_BankInOut order by BillNo"),
              QStringLiteral("select ClientId,Receive,PreReceive from B_Client order by ClientId"),
              QStringLiteral("select * from O_Charge order by BillNo"),
              QStringLiteral("select * from O_ChargeDetail order by BillNo,ItemNo"),
              QStringLiteral("select * from O_SOrder order by BillNo"),
              QStringLiteral("select * from O_SOrderDetail order by BillNo,ItemNo"),
              QStringLiteral("select * from O_Sale1 order by BillNo"),
              QStringLiteral("select * from O_Sale1Detail order by BillNo,ItemNo"),
              QStringLiteral("select * from O_Sale2 order by BillNo"),
              QStringLiteral("select * from O_Sale2Detail order by BillNo,ItemNo"),
              QStringLiteral("select * from O_SReturn order by BillNo"),
              QStringLiteral("select * from O_SReturnDetail order by BillNo,ItemNo"),
              QStringLiteral("select * from PosVIPSaving order by BillNo"),
              QStringLiteral("select CardId,Amount from B_VIPCards order by CardId")}) {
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

    // Saves and compares the outcome with the prediction; a refusal must leave every table as it was
    // (only then are the tables read before). True, with the number, when the bill was saved.
    bool savePredicted(BillDocument& d, SaveResult::Status expected, QString& billNo) {
        const QString before = expected == SaveResult::Saved ? QString() : snapshot();
        const SaveResult r = BillSaver(d).saveBill();
        EXPECT_EQ(r.status, expected)
            << r.errorText.toStdString() << " / " << m_msgs.lastText().toStdString();
        if (r.status != expected) return false;
        if (r.status != SaveResult::Saved) {
            ++(r.status == SaveResult::Stopped ? stopped : failed);
            EXPECT_EQ(snapshot(), before);
            return false;
        }
        billNo = r.billNo;
        return true;
    }

    // Predicts and runs the save of a document showing `bill` (modifying the stored bill `stored` when
    // not null; storedVanished: the bill it modifies was deleted meanwhile); on success the model takes
    // the bill.
    void saveAndFollow(BillDocument& d, Bill bill, const Bill* stored, bool storedVanished = false) {
        Model trial = m;
        if (stored) trial.apply(*stored, -1, false);
        // The stored tally is kept to 4 decimals.
        const double taken =
            stored && settles(bill.kind) ? fixedDecimals(m.paid(sideOf(bill.kind), stored->no), 4) : 0;
        // A credit sale below the cost of the moment is refused before anything is written.
        bool belowCost = false;
        if (bill.kind == Sale1)
            for (const Line& l : bill.lines)
                belowCost = belowCost || l.price < m.cost[l.goods];
        SaveResult::Status expected = SaveResult::Saved;
        if (bill.lines.empty() || (centsOf(taken) != 0 && centsOf(taken) > centsOf(bill.amount)) || belowCost)
            expected = SaveResult::Stopped;
        else if (storedVanished || !trial.apply(bill, +1, true))
            expected = SaveResult::Failed;
        if (!savePredicted(d, expected, bill.no)) return;
        ++saved[bill.kind];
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
        bool refuse = m.pointedAt(k, stored.no);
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
        m.bills[k].erase(stored.no);
    }

    void reverse() {
        static const Kind reversible[] = {Buy, Buy, Return, Sale1, Sale1, Sale2, SReturn};
        const Kind k = reversible[rnd(0, 6)];
        const QString* no = pick(m.bills[k]);
        if (!no) return;
        const Bill stored = m.bills[k].at(*no);
        auto d = openStored(k, stored.no);
        // The stored tally is kept to 4 decimals.
        const bool paid = settles(k) && fixedDecimals(m.paid(sideOf(k), stored.no), 4) > 0;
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

    static const BillKind& settlementKind(int side) { return side == 0 ? paymentKind() : receiptKind(); }
    static Kind settledKind(int side) { return side == 0 ? Buy : Sale1; }

    // The open amount of a purchase (side 0) or credit sale (1) the model holds.
    double openOn(int side, const QString& bill) const {
        const auto& bills = m.bills[settledKind(side)];
        const auto it = bills.find(bill);
        // The stored tally is kept to 4 decimals; what is open counts whole cents of each figure.
        return it == bills.end() ? 0
                                 : double(centsOf(it->second.amount) - centsOf(fixedDecimals(m.paid(side, bill), 4)) -
                                          centsOf(m.returnedAmount(side, bill))) /
                                       100;
    }

    // Saves the payment or receipt document as the model predicts (saved, or stopped by the equality
    // check).
    void savePayment(BillDocument& d, Payment p, bool expectSaved) {
        const QString before = expectSaved ? QString() : snapshot();
        const SaveResult r = BillSaver(d).saveBill();
        ASSERT_EQ(r.status, expectSaved ? SaveResult::Saved : SaveResult::Stopped)
            << r.errorText.toStdString() << " / " << m_msgs.lastText().toStdString();
        if (!expectSaved) {
            ++stopped;
            ASSERT_EQ(snapshot(), before);
            return;
        }
        ++paymentsSaved[p.side][p.style];
        m.payments[p.side][r.billNo] = std::move(p);
    }

    // A payment (side 0) or receipt (1) of a random style; the styles settling bills allocate to some of
    // the partner's open purchases or credit sales (often the one a parked document modifies), now and
    // then above what is open (refused as typed), twice to one bill (not offered again) or with a head
    // amount that differs from the allocations (refused at save).
    void pay(int side) {
        Payment p;
        p.side = side;
        p.supplier = rnd(1, 2);
        p.style = rnd(0, 4);
        const Kind settled = settledKind(side);
        const QString* preferred = nullptr;
        if (pending.doc && pending.kind == settled && m.bills[settled].count(pending.modifies) && chance(70)) {
            preferred = &m.bills[settled].find(pending.modifies)->first;
            p.supplier = m.bills[settled].at(*preferred).supplier;
            p.style = chance(50) ? SettleBills : AdvanceOnBills;
        }
        const SettlementTerms& terms = *settlementTerms(settlementKind(side));
        auto d = enter(settlementKind(side), {},
                       {{terms.partnerId, p.supplier},
                        {terms.styleColumn, terms.styles.at(p.style)},
                        {QStringLiteral("BankId"), 1}});
        double total = 0;
        if (styleSettlesBills(p.style)) {
            std::vector<QString> candidates;
            for (const auto& [no, b] : m.bills[settled])
                if (b.supplier == p.supplier && chance(40)) candidates.push_back(no);
            if (preferred) candidates.insert(candidates.begin(), *preferred);
            if (!candidates.empty() && chance(10)) candidates.push_back(candidates.front());
            for (const QString& no : candidates) {
                const double open = openOn(side, no);
                const bool offered = open > 0 && std::none_of(p.lines.begin(), p.lines.end(),
                                                              [&](const auto& l) { return l.first == no; });
                ASSERT_EQ(AppendOpenBill(*d, no), offered) << no.toStdString();
                if (!offered) continue;
                Field& amount = d->lines().FieldByName(QStringLiteral("Amount"));
                d->lines().Edit();
                if (chance(15)) {
                    ASSERT_FALSE(amount.setValue(fixedDecimals(open + 1, 2)));
                    ++entryRefused;
                }
                // Whole cents, never above what is open.
                const double share = std::floor(open * rnd(1, 100) + 1e-7) / 100.0;
                ASSERT_TRUE(amount.setValue(share));
                d->lines().Post();
                p.lines.emplace_back(no, share);
                total += share;
            }
            p.amount = fixedDecimals(total, 2);
        } else {
            p.amount = rnd(100, 50000) / 100.0;
        }
        const bool mismatch = styleSettlesBills(p.style) && chance(10);
        d->head().FieldByName(QStringLiteral("Amount")).setValue(mismatch ? p.amount + 1 : p.amount);
        // No bill chosen leaves nothing to pay: a payment of 0 is refused as one without an amount.
        const bool saves = !mismatch && p.amount != 0;
        savePayment(*d, std::move(p), saves);
    }

    void removePayment() {
        const int side = rnd(0, 1);
        const QString* picked = pick(m.payments[side]);
        if (!picked) return;
        const QString no = *picked;
        auto d = doc(settlementKind(side));
        ASSERT_TRUE(d->open(no));
        ASSERT_TRUE(BillSaver(*d).deleteShown(false)) << m_msgs.lastText().toStdString();
        m.payments[side].erase(no);
        ++paymentsRemoved;
    }

    // A red reversal stores the payment or receipt negated; it fails while a bill it settled was deleted,
    // and reversing a reversal is refused when it would settle more than is open on a bill.
    void reversePayment() {
        const int side = rnd(0, 1);
        const QString* no = pick(m.payments[side]);
        if (!no) return;
        Payment red = m.payments[side].at(*no);
        red.amount = -red.amount;
        bool billsThere = true;
        bool overOpen = false;
        for (auto& [bill, a] : red.lines) {
            // What the stored bill's line may take: the bill's open amount with this line's own share.
            const bool there = m.bills[settledKind(side)].count(bill) > 0;
            const double open = (there ? openOn(side, bill) : 0) + a;
            // Only a reversal of a reversal settles more; reversing never is refused.
            overOpen = overOpen || (centsOf(-a) > 0 && centsOf(-a) > centsOf(open));
            billsThere = billsThere && there;
            a = -a;
        }
        auto d = doc(settlementKind(side));
        ASSERT_TRUE(d->open(*no));
        const QString before = billsThere && !overOpen ? QString() : snapshot();
        ASSERT_EQ(d->makeRed(), !overOpen) << m_msgs.lastText().toStdString();
        if (overOpen) {
            ++redRefused;
            ASSERT_EQ(snapshot(), before);
            return;
        }
        const SaveResult r = BillSaver(*d).saveBill();
        ASSERT_EQ(r.status, billsThere ? SaveResult::Saved : SaveResult::Failed)
            << r.errorText.toStdString() << " / " << m_msgs.lastText().toStdString();
        if (!billsThere) {
            ++failed;
            ASSERT_EQ(snapshot(), before);
            return;
        }
        ++paymentsReversed;
        m.payments[side][r.billNo] = red;
    }

    // ---------------------------------------------------------------- settled bills, concurrent receipts

    // A purchase or sale that payments, receipts or returns point at is deleted, by the form or by a tool:
    // refused, naming them, with every table as it was.
    void removeSettled() {
        std::vector<std::pair<Kind, QString>> settled;
        for (Kind k : {Buy, Sale1, Sale2})
            for (const auto& [no, b] : m.bills[k])
                if (m.pointedAt(k, no)) settled.emplace_back(k, no);
        if (settled.empty()) return;
        const auto& [k, no] = settled[rnd(0, int(settled.size()) - 1)];
        const QString before = snapshot();
        auto d = openStored(k, no);
        ASSERT_FALSE(BillSaver(*d).deleteShown(false));
        EXPECT_TRUE(m_msgs.lastText().contains(QStringLiteral("不能删除"))) << m_msgs.lastText().toStdString();
        QString refusal;
        ASSERT_FALSE(DeleteStoredBill(*m_conn, billKind(k), no, &refusal).ok);
        EXPECT_EQ(refusal, m_msgs.lastText());
        ASSERT_EQ(snapshot(), before);
        ++settledDeleteRefused;
    }

    // Several desktops at once collect from one client with the automatic allocation over all its open
    // credit sales, together no more than it owes on them: every receipt is stored, each allocates its
    // whole amount, none settles a sale beyond what was open, and the model takes the allocations as
    // stored (their order among the desktops is the database's).
    void concurrentReceipts() {
        constexpr int kDesktops = 3;
        const int client = rnd(1, 2);
        long long openCents = 0;
        std::map<QString, double> openBefore;
        for (const auto& [no, b] : m.bills[Sale1])
            if (b.supplier == client && openOn(1, no) > 0) {
                openBefore[no] = openOn(1, no);
                openCents += centsOf(openBefore[no]);
            }
        if (openCents < 3 * kDesktops) return;
        std::vector<double> amounts;
        for (int t = 0; t < kDesktops; ++t)
            amounts.push_back(double(std::max(1LL, openCents / kDesktops * rnd(20, 100) / 100)) / 100);
        std::vector<QString> numbers(kDesktops);
        const QStringList failures = runOnDesktops(kDesktops, [&](Connection& conn, int t, const auto& fail) {
            BillDocument d(conn, receiptKind());
            newSettlement(d, client, SettleBills, amounts[t]);
            DataSet open;
            if (!OpenBills(d, client, open)) return fail(conn.lastError().description);
            AppendChosenBills(d, open);
            AutoAllocate(d, AutoAllocation::OverOpenBills);
            const SaveResult r = BillSaver(d).saveBill();
            if (r.status != SaveResult::Saved) return fail(r.errorText);
            numbers[t] = r.billNo;
        });
        ASSERT_TRUE(failures.isEmpty()) << failures.join(QStringLiteral(" | ")).toStdString();
        std::map<QString, double> allocated;
        for (int t = 0; t < kDesktops; ++t) {
            Payment p;
            p.side = 1;
            p.supplier = client;
            p.style = SettleBills;
            p.amount = amounts[t];
            long long total = 0;
            auto q = m_conn->query(QStringLiteral("select RBillNo,Amount from O_ChargeDetail where BillNo=:B order by ItemNo"),
                                   {{QStringLiteral("B"), numbers[t]}});
            ASSERT_TRUE(q.has_value()) << error();
            while (q->next()) {
                const QString bill = q->value(0).toString().trimmed();
                const double a = q->value(1).toDouble();
                ASSERT_TRUE(openBefore.count(bill)) << bill.toStdString() << " was not open";
                p.lines.emplace_back(bill, a);
                allocated[bill] += a;
                total += centsOf(a);
            }
            EXPECT_EQ(total, centsOf(p.amount)) << numbers[t].toStdString();
            m.payments[1][numbers[t]] = std::move(p);
            ++paymentsSaved[1][SettleBills];
        }
        for (const auto& [bill, a] : allocated)
            EXPECT_LE(centsOf(a), centsOf(openBefore.at(bill))) << bill.toStdString();
        ++concurrentRounds;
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
        static const char* heads[kKinds] = {"I_BOrder", "I_Buy",   "I_BReturn", "O_SOrder",
                                            "O_Sale1",  "O_Sale2", "O_SReturn"};
        StockMap stockOf = kOpeningStock;
        std::map<int, double> payableOf = m.openPayable;
        std::map<int, double> receiveOf = m.openReceive;
        std::map<int, double> advanceOf[2]; // PrePay by supplier, PreReceive by client
        double bank = m.openBank;
        for (int side : {0, 1}) {
            std::map<int, double>& balanceOf = side == 0 ? payableOf : receiveOf;
            for (const auto& [no, p] : m.payments[side]) {
                if (p.style != Advance) balanceOf[p.supplier] -= p.amount;
                if (p.style == Advance || p.style == BalanceToAdvance) advanceOf[side][p.supplier] += p.amount;
                if (p.style == AdvanceOnBills) advanceOf[side][p.supplier] -= p.amount;
                if (styleMovesMoney(p.style)) bank += (side == 0 ? -1 : 1) * centsAsSeen(p.amount);
            }
        }
        std::map<std::pair<QString, int>, double> returnedQty; // by purchase or sale line
        std::map<QString, double> returnedAmount;              // by purchase or credit sale
        for (Kind k : {Buy, Sale1, Sale2}) {
            const int sign = k == Buy ? 1 : -1;
            for (const auto& [no, b] : m.bills[k]) {
                if (k == Buy) payableOf[b.supplier] += b.amount;
                if (k == Sale1) receiveOf[b.supplier] += b.amount;
                if (k == Sale2) bank += centsAsSeen(b.amount);
                for (const Line& l : b.lines)
                    stockOf[{l.goods, b.store}] += sign * l.qty;
            }
        }
        std::map<int, double> bankOf{{1, 0}, {2, 300}};
        addOtherBills(stockOf, bankOf);
        for (Kind k : {Return, SReturn}) {
            const int sign = k == Return ? -1 : 1; // stock
            for (const auto& [no, b] : m.bills[k]) {
                if (b.isRCash == 0) {
                    if (k == Return)
                        payableOf[b.supplier] -= b.amount;
                    else
                        receiveOf[b.supplier] -= b.amount;
                } else {
                    bank -= sign * centsAsSeen(b.amount);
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
            // The cash sales of the POS close-offs are checked with the POS bills.
            const QString typedIn =
                kind == Sale2 ? QStringLiteral("COALESCE(h.IsPosCloseOff,0)=0") : QStringLiteral("1=1");
            auto q = m_conn->query(QStringLiteral("select h.* from %1 h where %2").arg(head, typedIn));
            ASSERT_TRUE(q.has_value()) << error();
            while (q->next())
                headRows[q->value(QStringLiteral("BillNo")).toString()] = q->record();
            q = m_conn->query(QStringLiteral("select d.* from %1Detail d join %1 h on h.BillNo=d.BillNo where %2")
                                  .arg(head, typedIn));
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
                    EXPECT_NEAR(value(h, "TakeAmount"), m.paid(sideOf(kind), no), 1e-6);
                }
            }
        }

        addProductionStock(stockOf);
        checkProductionBills();
        addStockBills(stockOf);
        checkStockBills();
        addPosBills(stockOf);
        checkPosBills();
        expectTradeTotalsKept(*m_conn);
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
        for (int s = 1; s <= 2; ++s) {
            EXPECT_NEAR(payable(s), payableOf[s], 1e-6) << "supplier " << s;
            EXPECT_NEAR(num(QStringLiteral("select PrePay from B_Supplier where SupplierId=:S"),
                            {{QStringLiteral("S"), s}}),
                        advanceOf[0][s], 1e-6)
                << "supplier " << s;
        }
        for (int c = 1; c <= 2; ++c) {
            const Params client{{QStringLiteral("C"), c}};
            EXPECT_NEAR(num(QStringLiteral("select Receive from B_Client where ClientId=:C"), client), receiveOf[c],
                        1e-6)
                << "client " << c;
            EXPECT_NEAR(num(QStringLiteral("select PreReceive from B_Client where ClientId=:C"), client),
                        advanceOf[1][c], 1e-6)
                << "client " << c;
        }
        // The stored payments and receipts: heads, and the lines of the styles settling bills.
        for (int side : {0, 1}) {
            const QString head = side == 0 ? QStringLiteral("I_Pay") : QStringLiteral("O_Charge");
            std::map<QString, double> storedPayments;
            auto pq = m_conn->query(QStringLiteral("select BillNo,Amount from %1").arg(head));
            ASSERT_TRUE(pq.has_value()) << error();
            while (pq->next())
                storedPayments[pq->value(0).toString()] = pq->value(1).toDouble();
            ASSERT_EQ(storedPayments.size(), m.payments[side].size()) << head.toStdString();
            for (const auto& [no, p] : m.payments[side]) {
                ASSERT_TRUE(storedPayments.count(no)) << no.toStdString();
                EXPECT_NEAR(storedPayments.at(no), p.amount, 1e-9) << no.toStdString();
                EXPECT_EQ(count(QStringLiteral("select count(*) from %1Detail where BillNo=:B").arg(head),
                                {{QStringLiteral("B"), no}}),
                          styleSettlesBills(p.style) ? int(p.lines.size()) : 0)
                    << no.toStdString();
            }
        }
        bankOf[1] += bank;
        for (const auto& [id, amount] : bankOf)
            EXPECT_NEAR(
                num(QStringLiteral("select Amount from B_Bank where BankID=:B"), {{QStringLiteral("B"), id}}),
                amount, 1e-6)
                << "account " << id;
        checkCents();
        checkCards();
    }

    // ---------------------------------------------------------------- half-cent prices
    // Now and then a typed line's amount falls between cents (1.005, 10.475, 28.625, or 0.75 at 95%):
    // each line keeps its amount in cents as the line computes it, and everything summed from the
    // lines stays whole cents. Drawn from a stream of its own, so the other operations stay as varied.
    std::mt19937 centRng;
    void halfCentPrice(LineInput& l) {
        static const double prices[] = {1.005, 10.475, 28.625, 0.75};
        const int pick = std::uniform_int_distribution<int>(0, 9)(centRng);
        if (pick >= int(std::size(prices))) return;
        l.price = prices[pick];
        if (l.price == 0.75) l.discount = 95;
    }

    static bool wholeCents(double v) {
        return std::abs(v * 100 - std::round(v * 100)) < 1e-6;
    }

    // Every stored line's amount is its figures' amount in cents; heads, the tallies settled on them and
    // every balance are whole cents.
    void checkCents() {
        for (const char* head : {"I_BOrder", "I_Buy", "I_BReturn", "O_SOrder", "O_Sale1", "O_Sale2", "O_SReturn"}) {
            SCOPED_TRACE(head);
            auto q = m_conn->query(
                QStringLiteral("select BillNo,ItemNo,Quantity,COALESCE(TPrice,Price*(1+COALESCE(TaxRate,0)/100.0)),"
                               "COALESCE(Discount,0),Amount from %1Detail")
                    .arg(QLatin1String(head)));
            ASSERT_TRUE(q.has_value()) << error();
            while (q->next()) {
                const double discount = q->value(4).toDouble();
                const double figures =
                    q->value(2).toDouble() * q->value(3).toDouble() * (discount == 0 ? 1.0 : discount / 100);
                EXPECT_EQ(q->value(5).toDouble(), centsAsSeen(figures))
                    << q->value(0).toString().toStdString() << " line " << q->value(1).toInt();
            }
            q = m_conn->query(QStringLiteral("select * from %1").arg(QLatin1String(head)));
            ASSERT_TRUE(q.has_value()) << error();
            while (q->next())
                for (const char* column : {"Amount", "TakeAmount", "ReturnAmount"})
                    if (q->record().indexOf(QLatin1String(column)) >= 0) {
                        EXPECT_TRUE(wholeCents(value(q->record(), column)))
                            << q->value(QStringLiteral("BillNo")).toString().toStdString() << " " << column;
                    }
        }
        for (const char* sql : {"select Payable,PrePay from B_Supplier", "select Receive,PreReceive from B_Client",
                                "select Amount,Amount from B_Bank"}) {
            auto q = m_conn->query(QLatin1String(sql));
            ASSERT_TRUE(q.has_value()) << error();
            while (q->next())
                for (int i : {0, 1})
                    EXPECT_TRUE(wholeCents(q->value(i).toDouble())) << sql << ": " << q->value(i).toDouble();
        }
    }

    // ---------------------------------------------------------------- production bills
    // Assemblies, disassemblies and material draws between the purchase bills. The finished goods and
    // the components are among the same four goods, so the stock and cost checks above see them. An
    // assembly costs the finished goods (q its quantity, p the components' total rounded to 4 decimals
    // over it) before the components leave and it comes in; a disassembly costs each component at its
    // line price before they come in and the finished goods leave; a draw takes its lines out. Their
    // reversal (deletion, the old version of a modification) never refuses negative stock.
    struct ProdLine {
        int item = 0;
        int goods = 0;
        double qty = 0;
        double price = 0;
        double amount = 0;
    };
    enum ProdKind { Assembly = 0, Disassembly = 1, Draw = 2 };
    struct ProdBill {
        ProdKind kind = Assembly;
        QString no;
        int store = 1;
        int goods = 0; // the finished goods
        double qty = 0;
        double amount = 0;
        double price = 0;
        std::vector<ProdLine> lines;
    };

    static const BillKind& prodKind(ProdKind k) {
        return k == Assembly ? assemblyKind() : k == Disassembly ? disassemblyKind() : materialDrawKind();
    }

    static bool applyProd(Model& t, const ProdBill& b, int sign, bool checkNegStock) {
        const bool save = sign > 0;
        auto costAt = [&](int goods, double q, double p) {
            const double next = averaged(t.totalStock(goods), t.cost[goods], q, p);
            if (next > 0) t.cost[goods] = next;
        };
        auto move = [&](int goods, double q, bool incoming) {
            double& have = t.stock[{goods, b.store}];
            if (checkNegStock && !incoming && have - q < 0) return false;
            have += incoming ? q : -q;
            return true;
        };
        if (b.kind == Draw) {
            for (const ProdLine& l : b.lines)
                if (!move(l.goods, l.qty, !save)) return false;
            return true;
        }
        if (b.kind == Assembly) {
            costAt(b.goods, save ? b.qty : -b.qty, b.price);
            for (const ProdLine& l : b.lines)
                if (!move(l.goods, l.qty, !save)) return false;
            return move(b.goods, b.qty, save);
        }
        for (const ProdLine& l : b.lines)
            costAt(l.goods, save ? l.qty : -l.qty, l.price);
        for (const ProdLine& l : b.lines)
            if (!move(l.goods, l.qty, save)) return false;
        return move(b.goods, b.qty, !save);
    }

    static ProdBill captureProd(BillDocument& d, ProdKind kind) {
        d.postEdits();
        ProdBill b;
        b.kind = kind;
        DataSet& h = d.head();
        b.store = int(h.FieldByName(QStringLiteral("StoreId")).AsInteger());
        double total = 0;
        forEachLine(d.lines(), [&](DataSet& ds) {
            if (!BillDocument::isGoodsLine(ds)) return true;
            ProdLine l;
            l.item = int(ds.FieldByName(QStringLiteral("ItemNo")).AsInteger());
            l.goods = int(ds.FieldByName(QStringLiteral("GoodsId")).AsInteger());
            l.qty = ds.FieldByName(QStringLiteral("Quantity")).AsFloat();
            if (kind != Draw) {
                l.price = ds.FieldByName(QStringLiteral("Price")).AsFloat();
                l.amount = ds.FieldByName(QStringLiteral("Amount")).AsFloat();
            }
            total += l.amount;
            b.lines.push_back(l);
            return true;
        });
        if (kind != Draw) {
            b.goods = int(h.FieldByName(QStringLiteral("GoodsId")).AsInteger());
            b.qty = h.FieldByName(QStringLiteral("Quantity")).AsFloat();
            b.amount = fixedDecimals(total, 4);
            b.price = b.amount / b.qty;
        }
        return b;
    }

    void saveProduction(BillDocument& d, ProdBill bill, const ProdBill* stored) {
        Model trial = m;
        if (stored) applyProd(trial, *stored, -1, false);
        SaveResult::Status expected = SaveResult::Saved;
        if (bill.kind != Draw && bill.lines.empty())
            expected = SaveResult::Stopped;
        else if (!applyProd(trial, bill, +1, true))
            expected = SaveResult::Failed;
        if (!savePredicted(d, expected, bill.no)) return;
        ++prodSaved[bill.kind];
        if (stored && stored->no != bill.no) prodBills.erase(stored->no);
        prodBills[bill.no] = bill;
        m = std::move(trial);
    }

    void enterProdLine(BillDocument& d, int goods, double qty, double price, bool priced) {
        DataSet& l = d.lines();
        ASSERT_TRUE(d.appendLine());
        l.FieldByName(QStringLiteral("Code")).setValue(QStringLiteral("G0%1").arg(goods));
        l.FieldByName(QStringLiteral("Quantity")).setValue(qty);
        if (priced) l.FieldByName(QStringLiteral("Price")).setValue(price);
        ASSERT_TRUE(l.Post()) << l.errorText().toStdString();
    }

    void newCombine() {
        const ProdKind kind = chance(60) ? Assembly : Disassembly;
        const int goods = rnd(1, 4);
        auto d = enter(prodKind(kind), {},
                       {{QStringLiteral("StoreId"), rnd(1, 2)},
                        {QStringLiteral("GoodsId"), goods},
                        {QStringLiteral("Quantity"), double(rnd(1, 5))}});
        for (int i = rnd(1, 2); i > 0; --i) {
            int part = rnd(1, 4);
            if (part == goods) part = part % 4 + 1;
            const double qty = rnd(1, 8);
            const double linePrice = price();
            enterProdLine(*d, part, qty, linePrice, chance(50));
        }
        saveProduction(*d, captureProd(*d, kind), nullptr);
    }

    void newDraw() {
        auto d = enter(materialDrawKind(), {}, {{QStringLiteral("StoreId"), rnd(1, 2)}});
        for (int i = rnd(1, 2); i > 0; --i) {
            const int goods = rnd(1, 4);
            enterProdLine(*d, goods, rnd(1, 12), 0, false);
        }
        saveProduction(*d, captureProd(*d, Draw), nullptr);
    }

    void modifyProduction() {
        const QString* no = pick(prodBills);
        if (!no) return;
        const ProdBill stored = prodBills.at(*no);
        auto d = doc(prodKind(stored.kind));
        ASSERT_TRUE(d->open(stored.no) && d->edit()) << error();
        if (!stored.lines.empty()) setQuantity(*d, rnd(0, int(stored.lines.size()) - 1), rnd(1, 10));
        if (stored.kind != Draw && chance(40)) {
            d->head().Edit();
            d->head().FieldByName(QStringLiteral("Quantity")).setValue(double(rnd(1, 6)));
        }
        saveProduction(*d, captureProd(*d, stored.kind), &stored);
    }

    void removeProduction() {
        const QString* no = pick(prodBills);
        if (!no) return;
        const ProdBill stored = prodBills.at(*no);
        auto d = doc(prodKind(stored.kind));
        ASSERT_TRUE(d->open(stored.no)) << error();
        ASSERT_TRUE(BillSaver(*d).deleteShown(false)) << m_msgs.lastText().toStdString();
        ++prodRemoved;
        applyProd(m, stored, -1, false);
        prodBills.erase(stored.no);
    }

    void reverseDraw() {
        std::vector<const QString*> draws;
        for (const auto& [no, b] : prodBills)
            if (b.kind == Draw) draws.push_back(&no);
        if (draws.empty()) return;
        const ProdBill stored = prodBills.at(*draws[rnd(0, int(draws.size()) - 1)]);
        auto d = doc(materialDrawKind());
        ASSERT_TRUE(d->open(stored.no)) << error();
        ASSERT_TRUE(d->makeRed());
        ++prodReversed;
        saveProduction(*d, captureProd(*d, Draw), nullptr);
    }

    void productionStep() {
        const int r = rnd(1, 100);
        if (r <= 35)
            newCombine();
        else if (r <= 55)
            newDraw();
        else if (r <= 70)
            modifyProduction();
        else if (r <= 82)
            changeFinishedQuantity();
        else if (r <= 91)
            removeProduction();
        else
            reverseDraw();
    }

    void addProductionStock(StockMap& stockOf) const {
        for (const auto& [no, b] : prodBills) {
            const double sign = b.kind == Disassembly ? -1 : 1;
            if (b.kind != Draw) stockOf[{b.goods, b.store}] += sign * b.qty;
            for (const ProdLine& l : b.lines)
                stockOf[{l.goods, b.store}] -= (b.kind == Draw ? 1 : sign) * l.qty;
        }
    }

    void checkProductionBills() {
        for (const auto& [no, b] : prodBills) {
            SCOPED_TRACE(no.toStdString());
            const bool draw = b.kind == Draw;
            const QString head = draw ? QStringLiteral("D_DrawItem") : QStringLiteral("D_Combine");
            const QString lines = draw ? QStringLiteral("D_DrawDetail") : QStringLiteral("D_CombineDetail");
            const Params key{{QStringLiteral("B"), no}};
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where BillNo=:B").arg(lines), key),
                      int(b.lines.size()));
            for (const ProdLine& l : b.lines)
                EXPECT_EQ(num(QStringLiteral("select Quantity from %1 where BillNo=:B and ItemNo=%2")
                                  .arg(lines)
                                  .arg(l.item),
                              key),
                          l.qty);
            if (draw) continue;
            EXPECT_EQ(num(QStringLiteral("select IsCombine from D_Combine where BillNo=:B"), key),
                      b.kind == Assembly ? 1 : 0);
            EXPECT_NEAR(num(QStringLiteral("select Amount from %1 where BillNo=:B").arg(head), key), b.amount,
                        1e-9);
            EXPECT_NEAR(num(QStringLiteral("select Price from D_Combine where BillNo=:B"), key), b.price,
                        1e-9);
        }
        int stored = count(QStringLiteral("select count(*) from D_Combine")) +
                     count(QStringLiteral("select count(*) from D_DrawItem"));
        EXPECT_EQ(stored, int(prodBills.size()));
    }

    std::map<QString, ProdBill> prodBills;
    int prodSaved[3] = {};
    int prodRemoved = 0;
    int prodReversed = 0;

    // ---------------------------------------------------------------- finished quantities
    // The finished quantity of a stored assembly or disassembly changed through its editing rules, as the
    // form and the admin tool do: each component becomes the new quantity times its line over the old
    // one. A component needing more than its store holds plus what the bill took (assembly), or finished
    // goods beyond that (disassembly), refuses the change: a message and the bill exactly as it was.
    // Either way the bill is then saved, the model following it as any modification.
    double modelStock(int goods, int store) const {
        const auto it = m.stock.find({goods, store});
        return it == m.stock.end() ? 0 : it->second;
    }

    void changeFinishedQuantity() {
        std::vector<const QString*> combines;
        for (const auto& [no, b] : prodBills)
            if (b.kind != Draw) combines.push_back(&no);
        if (combines.empty()) return;
        const ProdBill stored = prodBills.at(*combines[rnd(0, int(combines.size()) - 1)]);
        double qty = rnd(1, 24);
        if (qty == stored.qty) qty += 1;
        // The checks compare with the stock as the set holds it: a value at the limit is left out, as
        // the set's sums and the model's may differ in the last bits.
        bool refused = false, atLimit = false;
        const auto check = [&](double wanted, double available) {
            atLimit = atLimit || std::abs(wanted - available) < 1e-6;
            refused = refused || wanted > available;
        };
        if (stored.kind == Disassembly)
            check(qty, modelStock(stored.goods, stored.store) + stored.qty);
        else
            for (const ProdLine& l : stored.lines) {
                const double wanted = qty * (l.qty / stored.qty);
                // An unchanged or empty line is not checked.
                if (wanted != l.qty && wanted != 0) check(wanted, modelStock(l.goods, stored.store) + l.qty);
            }
        if (atLimit) return;

        auto d = doc(prodKind(stored.kind));
        ASSERT_TRUE(d->open(stored.no) && d->edit()) << error();
        AssemblyBill rules(*d);
        rules.headOpened();
        d->head().Edit();
        const qsizetype shown = m_msgs.shown.size();
        d->head().FieldByName(QStringLiteral("Quantity")).setValue(qty);
        EXPECT_EQ(m_msgs.shown.size() > shown, refused) << m_msgs.lastText().toStdString();
        const ProdBill now = captureProd(*d, stored.kind);
        EXPECT_EQ(now.qty, refused ? stored.qty : qty);
        if (refused) {
            EXPECT_EQ(now.amount, stored.amount);
        }
        ASSERT_EQ(now.lines.size(), stored.lines.size());
        for (size_t i = 0; i < now.lines.size(); ++i) {
            const ProdLine& l = stored.lines[i];
            EXPECT_EQ(now.lines[i].qty, refused ? l.qty : qty * (l.qty / stored.qty)) << "line " << l.item;
            if (refused) {
                EXPECT_EQ(now.lines[i].amount, l.amount) << "line " << l.item;
            }
        }
        ++(refused ? finishedRefused : finishedRescaled);
        saveProduction(*d, now, &stored);
    }

    int finishedRescaled = 0;
    int finishedRefused = 0;

    // ---------------------------------------------------------------- moves, check bills and counts
    // Stock moves, plain check bills and stock counts between the other bills. A move takes each line out
    // of its out store (refused when a store would go negative) and into its in store; a check bill's
    // quantities go into its store; neither changes cost. A count snapshots a store (by exact goods type)
    // when it starts, saves counted quantities without touching stock, and at its finish adds each line's
    // difference from the snapshot (full: every uncounted snapshot goods item counted 0) to the store's
    // stock as it is then, becoming a check bill; an abort leaves nothing.
    enum StockKind { Move = 0, Check = 1 };
    struct StockBill {
        StockKind kind = Move;
        QString no;
        int store = 0;   // the out store of a move
        int inStore = 0; // moves
        double amount = 0;
        std::vector<ProdLine> lines;
    };

    static const BillKind& stockKind(StockKind k) { return k == Move ? stockMoveKind() : checkBillKind(); }

    static bool applyStock(Model& t, const StockBill& b, int sign, bool checkNegStock) {
        if (b.kind == Check) {
            for (const ProdLine& l : b.lines)
                t.stock[{l.goods, b.store}] += sign * l.qty;
            return true;
        }
        const int from = sign > 0 ? b.store : b.inStore;
        const int to = sign > 0 ? b.inStore : b.store;
        for (const ProdLine& l : b.lines) {
            double& have = t.stock[{l.goods, from}];
            if (checkNegStock && have - l.qty < 0) return false;
            have -= l.qty;
        }
        for (const ProdLine& l : b.lines)
            t.stock[{l.goods, to}] += l.qty;
        return true;
    }

    static StockBill captureStock(BillDocument& d, StockKind kind) {
        d.postEdits();
        StockBill b;
        b.kind = kind;
        DataSet& h = d.head();
        b.store = int(h.FieldByName(kind == Move ? QStringLiteral("OutStoreId") : QStringLiteral("StoreId"))
                          .AsInteger());
        if (kind == Move) b.inStore = int(h.FieldByName(QStringLiteral("InStoreId")).AsInteger());
        double total = 0;
        forEachLine(d.lines(), [&](DataSet& ds) {
            if (!BillDocument::isGoodsLine(ds)) return true;
            ProdLine l;
            l.item = int(ds.FieldByName(QStringLiteral("ItemNo")).AsInteger());
            l.goods = int(ds.FieldByName(QStringLiteral("GoodsId")).AsInteger());
            l.qty = ds.FieldByName(QStringLiteral("Quantity")).AsFloat();
            l.price = ds.FieldByName(QStringLiteral("CPrice")).AsFloat();
            l.amount = ds.FieldByName(QStringLiteral("Amount")).AsFloat();
            total += l.amount;
            b.lines.push_back(l);
            return true;
        });
        b.amount = fixedDecimals(total, 4);
        return b;
    }

    // Saves a move or check bill as entered (modifying `stored` when not null) and follows it.
    void saveStock(BillDocument& d, const StockBill* stored) {
        StockBill bill = captureStock(d, stored ? stored->kind : (d.kind().numberKind == QLatin1String("Move") ? Move : Check));
        Model trial = m;
        if (stored) applyStock(trial, *stored, -1, false);
        SaveResult::Status expected = SaveResult::Saved;
        if (bill.lines.empty() || (bill.kind == Move && bill.store == bill.inStore))
            expected = SaveResult::Stopped;
        else if (!applyStock(trial, bill, +1, true))
            expected = SaveResult::Failed;
        if (!savePredicted(d, expected, bill.no)) return;
        ++stockSaved[bill.kind];
        stockBills[bill.no] = bill;
        m = std::move(trial);
    }

    // Lines typed as a user types them: the entry checks may put a quantity back.
    void typeStockLines(BillDocument& d, int lines, int lo, int hi) {
        for (int i = 0; i < lines; ++i) {
            ASSERT_TRUE(d.appendLine());
            DataSet& l = d.lines();
            l.FieldByName(QStringLiteral("Code")).setValue(QStringLiteral("G0%1").arg(rnd(1, 4)));
            l.FieldByName(QStringLiteral("Quantity")).setValue(double(rnd(lo, hi)));
            ASSERT_TRUE(l.Post());
        }
    }

    void newMove() {
        auto d = enter(stockMoveKind(), {},
                       {{QStringLiteral("OutStoreId"), rnd(1, 2)}, {QStringLiteral("InStoreId"), rnd(1, 2)}});
        typeStockLines(*d, rnd(1, 3), 1, 25);
        saveStock(*d, nullptr);
    }

    void newCheck() {
        auto d = enter(checkBillKind(), {}, {{QStringLiteral("StoreId"), rnd(1, 2)}});
        typeStockLines(*d, rnd(1, 2), -8, 8);
        saveStock(*d, nullptr);
    }

    void modifyStock() {
        const QString* no = pick(stockBills);
        if (!no) return;
        const StockBill stored = stockBills.at(*no);
        auto d = doc(stockKind(stored.kind));
        ASSERT_TRUE(d->open(stored.no) && d->edit()) << error();
        if (stored.kind == Move && chance(30)) {
            d->head().Edit();
            d->head().FieldByName(QStringLiteral("InStoreId")).setValue(rnd(1, 2));
        }
        if (!stored.lines.empty())
            setQuantity(*d, rnd(0, int(stored.lines.size()) - 1), rnd(stored.kind == Move ? 1 : -8, 15));
        saveStock(*d, &stored);
    }

    void removeStock() {
        const QString* no = pick(stockBills);
        if (!no) return;
        const StockBill stored = stockBills.at(*no);
        auto d = doc(stockKind(stored.kind));
        ASSERT_TRUE(d->open(stored.no)) << error();
        ASSERT_TRUE(BillSaver(*d).deleteShown(false)) << m_msgs.lastText().toStdString();
        ++stockRemoved;
        applyStock(m, stored, -1, false);
        stockBills.erase(stored.no);
    }

    // The count in progress as the model sees it: the snapshot and the stored counted lines.
    struct CountLine {
        double real = 0;
        double price = 0; // the cost when the line was entered, 4 decimals
    };
    struct Counting {
        QString no;
        int store = 0;
        std::map<int, double> book;
        std::map<int, CountLine> counted;
    } counting;

    void countStart() {
        const int store = rnd(1, 2);
        const int type = rnd(0, 2);
        const QString before = counting.no.isEmpty() ? QString() : snapshot();
        const CountStart s = StartCount(*m_conn, store, type ? QStringLiteral("0%1").arg(type) : QString());
        if (!counting.no.isEmpty()) {
            ASSERT_TRUE(s.inProgress && s.billNo.isEmpty()) << "one count at a time";
            ASSERT_EQ(snapshot(), before);
            ++countsRefused;
            return;
        }
        ASSERT_FALSE(s.billNo.isEmpty()) << s.errorText.toStdString();
        counting = {s.billNo, store, {}, {}};
        // Goods 1 and 2 are of type 01, 3 and 4 of type 02; the snapshot has the store's stock rows.
        auto rows = m_conn->query(QStringLiteral("select GoodsId from D_Stock where StoreId=:S"),
                                  {{QStringLiteral("S"), store}});
        ASSERT_TRUE(rows.has_value());
        while (rows->next()) {
            const int goods = rows->value(0).toInt();
            if (type == 0 || (goods <= 2) == (type == 1)) counting.book[goods] = m.stock[{goods, store}];
        }
        std::map<int, double> snapshotRows;
        auto q = m_conn->query(QStringLiteral("select GoodsId,StoreId,Quantity from D_TmpStock"));
        ASSERT_TRUE(q.has_value());
        while (q->next()) {
            ASSERT_EQ(q->value(1).toInt(), store);
            snapshotRows[q->value(0).toInt()] = q->value(2).toDouble();
        }
        ASSERT_EQ(snapshotRows, counting.book);
        ++countsStarted;
    }

    void countSave() {
        if (counting.no.isEmpty()) return;
        BillDocument d(*m_conn, stockCountKind());
        ASSERT_TRUE(d.open(counting.no));
        ASSERT_TRUE(d.edit());
        std::map<int, CountLine> counted = counting.counted;
        for (int i = rnd(1, 3); i > 0; --i) {
            const int goods = rnd(1, 4);
            const double real = rnd(0, 60) / 2.0;
            ASSERT_TRUE(d.appendLine());
            DataSet& l = d.lines();
            l.FieldByName(QStringLiteral("Code")).setValue(QStringLiteral("G0%1").arg(goods));
            l.FieldByName(QStringLiteral("RealQty")).setValue(real);
            ASSERT_TRUE(l.Post());
            const CountedTwice choice = CountedTwice(rnd(-1, 1));
            const CountLine entered{real, fixedDecimals(cost(goods), 4)};
            MergeCountedTwice(d, [&] { return choice; });
            const auto it = counted.find(goods);
            if (it == counted.end())
                counted[goods] = entered;
            else if (choice == CountedTwice::Add)
                it->second = {it->second.real + real, entered.price};
            else if (choice == CountedTwice::Replace)
                it->second = entered;
        }
        const QString before = snapshotOfStock();
        ASSERT_EQ(BillSaver(d).saveBill().status, SaveResult::Saved) << m_msgs.lastText().toStdString();
        ASSERT_EQ(snapshotOfStock(), before) << "a count's save leaves the stock alone";
        counting.counted = counted;
        ++countsSaved;
    }

    QString snapshotOfStock() {
        QString out;
        auto q = m_conn->query(QStringLiteral("select GoodsId,StoreId,Quantity from D_Stock order by GoodsId,StoreId"));
        while (q && q->next())
            out += QStringLiteral("%1|%2|%3\n").arg(q->value(0).toString(), q->value(1).toString(), q->value(2).toString());
        return out;
    }

    void countFinish() {
        if (counting.no.isEmpty()) return;
        const bool full = chance(50);
        BillDocument d(*m_conn, stockCountKind());
        ASSERT_TRUE(d.open(counting.no));
        StockBill bill;
        bill.kind = Check;
        bill.no = counting.no;
        bill.store = counting.store;
        std::map<int, ProdLine> lines;
        for (const auto& [goods, c] : counting.counted) {
            const double book = counting.book.count(goods) ? counting.book.at(goods) : 0;
            lines[goods] = ProdLine{0, goods, c.real - book, c.price, centsAsSeen(c.price * (c.real - book))};
        }
        if (full)
            for (const auto& [goods, book] : counting.book)
                if (!counting.counted.count(goods))
                    lines[goods] = ProdLine{0, goods, -book, cost(goods), centsAsSeen(-book * cost(goods))};
        ASSERT_EQ(FinishCount(d, full ? CountFinish::Full : CountFinish::Partial).status, SaveResult::Saved)
            << m_msgs.lastText().toStdString();
        // The stored line numbers are the bill's own; the figures are the model's.
        auto q = m_conn->query(QStringLiteral("select GoodsId,ItemNo from D_CheckDetail where BillNo=:B"),
                               {{QStringLiteral("B"), bill.no}});
        ASSERT_TRUE(q.has_value());
        std::map<int, int> items;
        while (q->next())
            items[q->value(0).toInt()] = q->value(1).toInt();
        double total = 0;
        for (auto& [goods, l] : lines) {
            if (l.qty == 0) continue;
            ASSERT_TRUE(items.count(goods)) << "goods " << goods;
            l.item = items.at(goods);
            total += l.amount;
            bill.lines.push_back(l);
        }
        ASSERT_EQ(items.size(), bill.lines.size()) << "lines without a difference are dropped";
        bill.amount = fixedDecimals(total, 4);
        applyStock(m, bill, +1, false);
        stockBills[bill.no] = bill;
        counting = {};
        ++countsFinished;
    }

    void countAbort() {
        const QString before = counting.no.isEmpty() ? snapshot() : QString();
        const TransactionOutcome out = AbortCount(*m_conn);
        ASSERT_EQ(out.ok, !counting.no.isEmpty()) << out.errorText.toStdString();
        if (!out.ok) ASSERT_EQ(snapshot(), before) << "nothing to abort changes nothing";
        if (out.ok) ++countsAborted;
        counting = {};
    }

    void stockStep() {
        const int r = rnd(1, 100);
        if (r <= 20)
            newMove();
        else if (r <= 32)
            newCheck();
        else if (r <= 44)
            modifyStock();
        else if (r <= 50)
            removeStock();
        else if (r <= 62)
            countStart();
        else if (r <= 82)
            countSave();
        else if (r <= 94)
            countFinish();
        else
            countAbort();
    }

    void addStockBills(StockMap& stockOf) const {
        for (const auto& [no, b] : stockBills)
            for (const ProdLine& l : b.lines) {
                stockOf[{l.goods, b.kind == Move ? b.inStore : b.store}] += l.qty;
                if (b.kind == Move) stockOf[{l.goods, b.store}] -= l.qty;
            }
    }

    // Moves and check bills as stored against the model's; the count in progress with its snapshot.
    void checkStockBills() {
        for (const StockKind k : {Move, Check}) {
            const QString head = k == Move ? QStringLiteral("D_Move") : QStringLiteral("D_Check");
            std::map<QString, double> amounts;
            auto q = m_conn->query(QStringLiteral("select BillNo,Amount from %1 where %2")
                                       .arg(head, k == Move ? QStringLiteral("1=1")
                                                            : QStringLiteral("COALESCE(IsFinish,0)<>-1")));
            ASSERT_TRUE(q.has_value()) << error();
            while (q->next())
                amounts[q->value(0).toString()] = q->value(1).toDouble();
            int expectedBills = 0;
            for (const auto& [no, b] : stockBills) {
                if (b.kind != k) continue;
                ++expectedBills;
                SCOPED_TRACE(no.toStdString());
                ASSERT_TRUE(amounts.count(no));
                EXPECT_NEAR(amounts.at(no), b.amount, 1e-6);
                std::map<int, std::pair<int, double>> stored;
                auto l = m_conn->query(
                    QStringLiteral("select ItemNo,GoodsId,Quantity from %1Detail where BillNo=:B").arg(head),
                    {{QStringLiteral("B"), no}});
                ASSERT_TRUE(l.has_value());
                while (l->next())
                    stored[l->value(0).toInt()] = {l->value(1).toInt(), l->value(2).toDouble()};
                ASSERT_EQ(stored.size(), b.lines.size());
                for (const ProdLine& line : b.lines) {
                    ASSERT_TRUE(stored.count(line.item)) << line.item;
                    EXPECT_EQ(stored.at(line.item).first, line.goods);
                    EXPECT_NEAR(stored.at(line.item).second, line.qty, 1e-9);
                }
            }
            EXPECT_EQ(int(amounts.size()), expectedBills) << head.toStdString();
        }
        const QVariant inProgress = m_conn->scalar(QStringLiteral("select BillNo from D_Check where IsFinish=-1"));
        EXPECT_EQ(inProgress.isValid() && !inProgress.isNull() ? inProgress.toString() : QString(), counting.no);
        std::map<int, double> counted;
        auto q = m_conn->query(QStringLiteral("select GoodsId,RealQty from D_CheckDetail where BillNo=:B"),
                               {{QStringLiteral("B"), counting.no}});
        ASSERT_TRUE(q.has_value());
        while (q->next())
            counted[q->value(0).toInt()] = q->value(1).toDouble();
        std::map<int, double> expected;
        for (const auto& [goods, c] : counting.counted)
            expected[goods] = c.real;
        EXPECT_EQ(counted, expected);
        EXPECT_EQ(count(QStringLiteral("select count(*) from D_TmpStock")),
                  counting.no.isEmpty() ? 0 : int(counting.book.size()));
    }

    // ---------------------------------------------------------------- POS bills and close-offs
    // Till sales written as the front desk writes them (the store's stock down by each line, whatever
    // it holds) and close-offs of those dated before a cut-off: the cash sales a close-off makes move
    // no stock and hold each closed POS bill's lines once; a bill after the cut-off stays open. They
    // draw from a stream of their own beside the operations, which stay as they were.
    struct PosModelBill {
        int store = 0;
        QDateTime when;
        std::vector<std::pair<int, double>> lines; // goods, quantity
        bool closed = false;
    };
    std::mt19937 posRng{20261214};
    std::map<QString, PosModelBill> posBills;
    int posWritten = 0;
    int posCloseOffs = 0;

    void posStep() {
        std::mt19937* previous = m_gen;
        m_gen = &posRng;
        const QDateTime base(QDate(2026, 11, 1), QTime(8, 0));
        if (posBills.empty() || chance(75)) {
            PosModelBill b;
            b.store = rnd(1, 2);
            b.when = base.addSecs(3600LL * posWritten);
            PosBillData data;
            data.billDate = b.when;
            data.storeId = b.store;
            data.exeManId = chance(30) ? QVariant() : QVariant(1);
            for (int i = rnd(1, 3); i > 0; --i) {
                const PosLine l{rnd(1, 4), double(rnd(1, 3)), price(), 100, 0};
                data.lines << PosLine{l.goodsId, l.quantity, l.price, 100, l.quantity * l.price};
                data.amount += l.quantity * l.price;
                b.lines.push_back({l.goodsId, l.quantity});
            }
            data.realAmount = data.cardAmount1 = data.amount;
            PosBillWriter w(*m_conn);
            const QString no = w.write(data);
            EXPECT_FALSE(no.isEmpty()) << w.error().toStdString();
            if (!no.isEmpty()) {
                for (const auto& [goods, qty] : b.lines) m.stock[{goods, b.store}] -= qty;
                posBills[no] = b;
                ++posWritten;
            }
        } else {
            const QDateTime cut = base.addSecs(3600LL * rnd(0, posWritten));
            const CloseOffResult r = RunPosCloseOff(*m_conn, cut, cut.date());
            bool open = false;
            for (auto& [no, b] : posBills)
                if (!b.closed && b.when < cut) open = b.closed = true;
            EXPECT_EQ(r.status, open ? CloseOffResult::Done : CloseOffResult::NothingToClose) << r.error.toStdString();
            if (r.status == CloseOffResult::Done) ++posCloseOffs;
        }
        m_gen = previous;
    }

    void addPosBills(StockMap& stockOf) const {
        for (const auto& [no, b] : posBills)
            for (const auto& [goods, qty] : b.lines) stockOf[{goods, b.store}] -= qty;
    }

    // The POS bills as written and closed; the close-offs' cash sales hold the closed bills' lines.
    void checkPosBills() {
        std::map<QString, int> stored;
        auto q = m_conn->query(QStringLiteral("select BillNo,COALESCE(IsCloseOff,0) from PosBill"));
        ASSERT_TRUE(q.has_value()) << error();
        while (q->next()) stored[q->value(0).toString()] = q->value(1).toInt();
        std::map<QString, int> expected;
        std::map<int, double> closedQty;
        for (const auto& [no, b] : posBills) {
            expected[no] = b.closed ? 1 : 0;
            if (b.closed)
                for (const auto& [goods, qty] : b.lines) closedQty[goods] += qty;
        }
        EXPECT_EQ(stored, expected);
        std::map<int, double> summed;
        q = m_conn->query(QStringLiteral("select d.GoodsId,sum(d.Quantity) from O_Sale2Detail d join O_Sale2 h on "
                                         "h.BillNo=d.BillNo where h.IsPosCloseOff=1 group by d.GoodsId"));
        ASSERT_TRUE(q.has_value()) << error();
        while (q->next()) summed[q->value(0).toInt()] = q->value(1).toDouble();
        EXPECT_EQ(summed, closedQty);
    }

    std::map<QString, StockBill> stockBills;
    int stockSaved[2] = {};
    int stockRemoved = 0;
    int countsStarted = 0;
    int countsRefused = 0;
    int countsSaved = 0;
    int countsFinished = 0;
    int countsAborted = 0;

    // ---------------------------------------------------------------- stored-value cards
    // Top-ups chosen by card number as the form's look-up does, modified, moved to another card and
    // deleted, with money spent at the till in between (the front desk lowers the card itself). No
    // transaction may leave a card below zero and lower than it started, and a refused one changes
    // nothing. Drawn from a stream of its own, in addition to the other operations.
    std::mt19937 cardRng;
    struct TopUp {
        int card = 0;
        long long cents = 0;
    };
    std::map<int, long long> cardCents; // the model's balance of every card, by CardId
    std::map<QString, TopUp> topUps;
    int topUpsSaved = 0;
    int topUpsModified = 0;
    int topUpsRemoved = 0;
    int topUpsRefused = 0; // by a card's balance
    int tillSpends = 0;

    // Whether the cards can bear these moves; `trial` takes them.
    bool cardsBear(const std::vector<std::pair<int, long long>>& moves, std::map<int, long long>& trial) const {
        trial = cardCents;
        for (const auto& [card, cents] : moves)
            trial[card] += cents;
        return std::all_of(moves.begin(), moves.end(), [&](const auto& mv) {
            return trial[mv.first] >= 0 || trial[mv.first] >= cardCents.at(mv.first);
        });
    }
    // Types the card's number as the editor does; true when the look-up took it.
    bool typeCard(BillDocument& d, int card) {
        HeadLookups lookups(d);
        lookups.add(*headLookupSpec(12));
        lookups.bind();
        d.head().Edit();
        d.head().FieldByName(QStringLiteral("CardNo")).setValue(QStringLiteral("V%1").arg(card));
        const bool valid = card <= 3;
        EXPECT_EQ(d.head().FieldByName(QStringLiteral("CardId")).IsNull(), !valid) << "card " << card;
        if (valid) {
            EXPECT_EQ(moneyCents(d.head().FieldByName(QStringLiteral("BAmount")).AsFloat()), cardCents.at(card))
                << "the balance shown";
        }
        return valid;
    }
    // A typed amount: whole cents, now and then with a fraction of a cent that rounds away.
    double typedAmount(long long cents) {
        const double extra = chance(15) ? (cents < 0 ? -1 : 1) * rnd(1, 4) / 1000.0 : 0.0;
        return double(cents) / 100.0 + extra;
    }
    long long randomCents() { return chance(8) ? 0 : rnd(-20000, 50000); }

    void saveTopUp(BillDocument& d, bool cardTaken, TopUp bill, const TopUp* stored, const QString& storedNo) {
        std::vector<std::pair<int, long long>> moves;
        if (stored) moves.push_back({stored->card, -stored->cents});
        moves.push_back({bill.card, bill.cents});
        std::map<int, long long> trial;
        SaveResult::Status expected = SaveResult::Saved;
        if (!cardTaken || bill.cents == 0)
            expected = SaveResult::Stopped;
        else if (!cardsBear(moves, trial))
            expected = SaveResult::Failed;
        QString no;
        if (!savePredicted(d, expected, no)) {
            if (expected == SaveResult::Failed) ++topUpsRefused;
            return;
        }
        EXPECT_TRUE(storedNo.isEmpty() || no == storedNo);
        ++(stored ? topUpsModified : topUpsSaved);
        topUps[no] = bill;
        cardCents = std::move(trial);
    }

    void newTopUp() {
        const int card = rnd(1, 5);
        const long long cents = randomCents();
        auto d = doc(vipSavingKind());
        ASSERT_TRUE(d->newBill()) << error();
        const bool taken = typeCard(*d, card);
        d->head().FieldByName(QStringLiteral("Amount")).setValue(typedAmount(cents));
        saveTopUp(*d, taken, {card, cents}, nullptr, {});
    }

    void modifyTopUp() {
        const QString* picked = pick(topUps);
        if (!picked) return;
        const QString no = *picked;
        const TopUp stored = topUps.at(no);
        auto d = doc(vipSavingKind());
        ASSERT_TRUE(d->open(no) && d->edit()) << error();
        TopUp bill = stored;
        bool taken = true;
        if (chance(40)) {
            bill.card = rnd(1, chance(90) ? 3 : 5);
            taken = typeCard(*d, bill.card);
        }
        if (chance(80)) {
            bill.cents = randomCents();
            d->head().FieldByName(QStringLiteral("Amount")).setValue(typedAmount(bill.cents));
        }
        saveTopUp(*d, taken, bill, &stored, no);
    }

    void removeTopUp() {
        const QString* picked = pick(topUps);
        if (!picked) return;
        const QString no = *picked;
        const TopUp stored = topUps.at(no);
        std::map<int, long long> trial;
        const bool bears = cardsBear({{stored.card, -stored.cents}}, trial);
        const QString before = bears ? QString() : snapshot();
        auto d = doc(vipSavingKind());
        ASSERT_TRUE(d->open(no)) << error();
        EXPECT_EQ(BillSaver(*d).deleteShown(false), bears) << m_msgs.lastText().toStdString();
        if (!bears) {
            ++topUpsRefused;
            EXPECT_TRUE(m_msgs.lastText().startsWith(QStringLiteral("删除单据失败！失败原因：会员卡V")))
                << m_msgs.lastText().toStdString();
            EXPECT_EQ(snapshot(), before);
            return;
        }
        ++topUpsRemoved;
        topUps.erase(no);
        cardCents = std::move(trial);
    }

    // The front desk pays with the card: its balance goes down, never below zero.
    void spendAtTill() {
        const int card = rnd(1, 3);
        if (cardCents[card] <= 0) return;
        const long long spent = rnd(1, int(cardCents[card] / 2) + 1);
        run(QStringLiteral("update B_VIPCards set Amount=Amount-%1 where CardId=%2")
                .arg(QString::number(double(spent) / 100.0, 'f', 2))
                .arg(card));
        cardCents[card] -= spent;
        ++tillSpends;
    }

    void cardStep() {
        const int r = rnd(1, 100);
        if (r <= 40)
            newTopUp();
        else if (r <= 65)
            modifyTopUp();
        else if (r <= 80)
            removeTopUp();
        else
            spendAtTill();
    }

    void checkCards() {
        for (const auto& [card, cents] : cardCents)
            EXPECT_EQ(moneyCents(num(QStringLiteral("select Amount from B_VIPCards where CardId=:C"),
                                     {{QStringLiteral("C"), card}})),
                      cents)
                << "card " << card;
        EXPECT_EQ(count(QStringLiteral("select count(*) from PosVIPSaving")), int(topUps.size()));
        for (const auto& [no, t] : topUps) {
            SCOPED_TRACE(no.toStdString());
            const Params key{{QStringLiteral("B"), no}};
            const double amount = num(QStringLiteral("select Amount from PosVIPSaving where BillNo=:B"), key);
            EXPECT_EQ(amount, roundMoney(amount)) << "stored in cents";
            EXPECT_EQ(moneyCents(amount), t.cents);
            EXPECT_EQ(count(QStringLiteral("select CardId from PosVIPSaving where BillNo=:B"), key), t.card);
        }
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
    int paymentsSaved[2][5] = {}; // by side and style
    int paymentsRemoved = 0;
    int paymentsReversed = 0;
    int entryRefused = 0;
    int otherSaved = 0; // in/out and cash bills
    int settledDeleteRefused = 0;
    int concurrentRounds = 0;
};

TEST_P(RandomConsistencyTest, RandomBillsAgreeWithStockCostBalancesAndTallies) {
    unsigned seed = kDefaultSeed;
    if (const char* env = std::getenv("JXC_RANDOM_SEED")) seed = unsigned(std::strtoul(env, nullptr, 10));
    rng.seed(seed);
    sideRng.seed(seed + 1);
    centRng.seed(seed + 2);
    cardRng.seed(seed + 3);
    SCOPED_TRACE(testing::Message() << "seed " << seed << " (JXC_RANDOM_SEED reproduces it)");
    QElapsedTimer timer;
    timer.start();
    for (int op = 0; op < kOperations && !HasFailure(); ++op) {
        SCOPED_TRACE(testing::Message() << "operation " << op);
        if (op % 5 == 4) stepWith(cardRng, [this] { cardStep(); });
        if (op % 10 == 6) posStep(); // beside the operation, from a stream of its own
        if (op % 5 == 1) {
            sideStep([this] { productionStep(); });
            continue;
        }
        if (op % 5 == 3) {
            sideStep([this] { stockStep(); });
            if (!HasFailure() && op % 50 == 48) checkAll();
            continue;
        }
        if (op % 25 == 12) {
            sideStep([this] { chance(50) ? removeSettled() : concurrentReceipts(); });
            continue;
        }
        const int r = rnd(1, 100);
        if (chance(30))
            otherBill();
        else if (pending.doc && chance(30))
            savePending();
        else if (pending.doc && pending.kind == Buy && chance(30))
            pay(0);
        else if (pending.doc && pending.kind == Sale1 && chance(30))
            pay(1);
        else if (r <= 6)
            newOrder();
        else if (r <= 16)
            newBuy();
        else if (r <= 22)
            newReturn(Return);
        else if (r <= 26)
            newSalesOrder();
        else if (r <= 34)
            newSale(Sale1);
        else if (r <= 39)
            newSale(Sale2);
        else if (r <= 45)
            newReturn(SReturn);
        else if (r <= 58)
            modify();
        else if (r <= 65)
            remove();
        else if (r <= 72)
            reverse();
        else if (r <= 90)
            pay(rnd(0, 1));
        else if (r <= 95)
            removePayment();
        else
            reversePayment();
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
    for (int side : {0, 1})
        std::printf("  %s by style %d/%d/%d/%d/%d saved\n", side == 0 ? "payments" : "receipts",
                    paymentsSaved[side][0], paymentsSaved[side][1], paymentsSaved[side][2], paymentsSaved[side][3],
                    paymentsSaved[side][4]);
    std::printf("  settlements: %d deleted, %d reversed, %d allocations refused as typed\n", paymentsRemoved,
                paymentsReversed, entryRefused);
    std::printf("  of them %d other stock in/out, expense, income and transfer bills saved\n", otherSaved);
    std::printf("  settled bills: %d deletions refused; %d rounds of concurrent automatic receipts\n",
                settledDeleteRefused, concurrentRounds);
    EXPECT_GT(settledDeleteRefused, 0);
    EXPECT_GT(concurrentRounds, 0);
    // The run must have exercised every path it claims to check.
    for (int k = Order; k < kKinds; ++k)
        EXPECT_GT(saved[k], 0) << "kind " << k;
    EXPECT_GT(otherSaved, 0);
    EXPECT_GT(removed, 0);
    EXPECT_GT(reversed, 0);
    EXPECT_GT(stopped + failed + deleteRefused + redRefused, 0);
    for (int style = 0; style < 5; ++style)
        for (int side : {0, 1})
            EXPECT_GT(paymentsSaved[side][style], 0) << "side " << side << " style " << style;
    EXPECT_GT(paymentsRemoved, 0);
    EXPECT_GT(paymentsReversed, 0);
    std::printf(
        "production: %d assemblies, %d disassemblies, %d draws saved; %d deleted, %d draws reversed\n",
        prodSaved[Assembly], prodSaved[Disassembly], prodSaved[Draw], prodRemoved, prodReversed);
    EXPECT_GT(prodSaved[Assembly], 0);
    EXPECT_GT(prodSaved[Disassembly], 0);
    EXPECT_GT(prodSaved[Draw], 0);
    EXPECT_GT(prodRemoved, 0);
    EXPECT_GT(prodReversed, 0);
    std::printf("finished quantities: %d rescaled, %d refused\n", finishedRescaled, finishedRefused);
    EXPECT_GT(finishedRescaled, 0);
    EXPECT_GT(finishedRefused, 0);
    std::printf("stock: %d moves, %d check bills saved, %d deleted; counts: %d started, %d refused while "
                "one was in progress, %d sittings saved, %d finished, %d aborted\n",
                stockSaved[Move], stockSaved[Check], stockRemoved, countsStarted, countsRefused, countsSaved,
                countsFinished, countsAborted);
    EXPECT_GT(stockSaved[Move], 0);
    EXPECT_GT(stockSaved[Check], 0);
    EXPECT_GT(stockRemoved, 0);
    EXPECT_GT(countsRefused, 0);
    EXPECT_GT(countsSaved, 0);
    EXPECT_GT(countsFinished, 0);
    EXPECT_GT(countsAborted, 0);
    std::printf("cards: %d top-ups saved, %d modified, %d deleted, %d refused by a card's balance; %d "
                "payments at the till\n",
                topUpsSaved, topUpsModified, topUpsRemoved, topUpsRefused, tillSpends);
    EXPECT_GT(topUpsSaved, 0);
    EXPECT_GT(topUpsModified, 0);
    EXPECT_GT(topUpsRemoved, 0);
    EXPECT_GT(topUpsRefused, 0);
    EXPECT_GT(tillSpends, 0);
    std::printf("POS: %d bills written, %d close-offs\n", posWritten, posCloseOffs);
    EXPECT_GT(posWritten, 0);
    EXPECT_GT(posCloseOffs, 0);
}

} // namespace

JXC_INSTANTIATE_BACKENDS(RandomConsistencyTest);

} // namespace jxc::test

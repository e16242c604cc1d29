/*
 * Keeps an assembly or disassembly document consistent: the finished goods in the head, the
 * component lines and the head's cost. bindHead hooks the head's Name and Quantity and the lines'
 * Amount, so headOpened must run after each opening of the head. Choosing goods loads a model's
 * components from D_MMaterial, or only the goods when there is no model. A quantity change
 * rescales every goods line from m_lastQty, the quantity the components currently make. m_mute
 * silences the head handlers during this class's own writes, and m_totalsMute holds back
 * recomputeTotals during bulk line work.
 */
#include "AssemblyBill.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/GoodsQueries.h"
#include "bills/engine/LineIteration.h"
#include "bills/engine/MoneyRounding.h"
#include "bills/engine/ProductionKinds.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "masterdata/Lookup.h"

#include <utility>
#include <vector>

namespace jxc {

namespace {

// %1 takes the WHERE condition. Rows come ordered by model bill number, which is the order the
// chooser sees when there are several.
const QString kModels =
    QStringLiteral("select a.*,b.Code as GoodsCode,b.Name as GoodsName,b.Unit1,b.CPrice,c.Name as EmployName "
                   "from D_MMaterial a left join B_Goods b on a.GoodsId=b.GoodsId "
                   "left join B_Employ c on a.EmployId=c.EmployId where %1 order by a.BillNo");

// A missing field reads as 0.
double number(const DataSet& ds, const char* name) {
    const Field* f = ds.FindField(QLatin1String(name));
    return f ? f->AsFloat() : 0.0;
}

// Writes in this scope are the rules' own: the head's handlers ignore them.
class Scope {
public:
    // The counter is incremented, not set, so nested scopes keep it above zero until the outermost
    // one ends.
    explicit Scope(int& counter) : m_counter(counter) { ++m_counter; }
    ~Scope() { --m_counter; }

private:
    int& m_counter;
};

// The lines as they were before (rows of values by field), written without running the line rules.
using SavedLines = std::vector<std::pair<Bookmark, QVariantList>>;
// Restores the saved rows by bookmark with the line rules muted. Rows that cannot be found or
// edited are skipped, as are calculated fields and unchanged values, and the cursor returns
// afterwards to where it was. Values are matched by field index, so the layout must be the one
// they were saved from.
void putBack(DataSet& lines, LineRules& rules, const SavedLines& rows) {
    if (rows.empty()) return;
    LineRules::Mute mute(rules);
    const Bookmark here = lines.GetBookmark();
    for (const auto& [mark, values] : rows) {
        if (!lines.GotoBookmark(mark) || !lines.Edit()) continue;
        for (int i = 0; i < lines.FieldCount() && i < values.size(); ++i) {
            Field& f = lines.Fields(i);
            if (!f.isCalculated() && f.Value() != values.at(i)) f.setValue(values.at(i));
        }
        lines.Post();
    }
    if (!here.isNull()) lines.GotoBookmark(here);
}

} // namespace

AssemblyBill::AssemblyBill(BillDocument& doc) : m_doc(doc) {
    DataSet& lines = m_doc.lines();
    // Deleting a line recalculates the head's cost.
    m_afterDelete = lines.AfterDelete.attach([this](DataSet&) { recomputeTotals(); });
}

AssemblyBill::~AssemblyBill() {
    // Handlers are detached here so nothing calls back into a destroyed object.
    unbindHead();
    m_doc.lines().AfterDelete.detach(m_afterDelete);
}

void AssemblyBill::unbindHead() {
    for (auto it = m_bound.begin(); it != m_bound.end(); ++it)
        it.key()->OnChange.detach(it.value());
    m_bound.clear();
}

void AssemblyBill::bindHead() {
    // Unbinding first keeps a repeated bindHead from hooking a field twice.
    unbindHead();
    auto hook = [this](DataSet& ds, const char* name, std::function<void(Field&)> fn) {
        if (Field* f = ds.FindField(QLatin1String(name)))
            m_bound.insert(f, f->OnChange.attach(std::move(fn)));
    };
    hook(m_doc.head(), "Name", [this](Field& f) { nameChanged(f); });
    hook(m_doc.head(), "Quantity", [this](Field& f) { quantityChanged(f); });
    // A line's amount follows its quantity and price: the head's cost follows the lines.
    hook(m_doc.lines(), "Amount", [this](Field&) { recomputeTotals(); });
}

void AssemblyBill::headOpened() {
    bindHead();
    m_locked = false;
    // With no bill, m_lastQty stays 0, and rescale then leaves the lines untouched.
    m_lastQty = m_doc.hasBill() ? number(m_doc.head(), "Quantity") : 0.0;
}

bool AssemblyBill::isAssembly() const {
    if (m_doc.hasBill()) {
        const Field* f = m_doc.head().FindField(QStringLiteral("IsCombine"));
        // A non-null IsCombine takes precedence, with 1 meaning assembly. Otherwise the document's
        // kind decides.
        if (f && !f->IsNull()) return f->AsInteger() == 1;
    }
    return &m_doc.kind() == &assemblyKind();
}

void AssemblyBill::setHead(const QString& column, const QVariant& value) {
    DataSet& head = m_doc.head();
    // Edit is entered only from Browse. A missing column is silently skipped.
    if (head.State() == DataSetState::Browse) head.Edit();
    if (Field* f = head.FindField(column)) f->setValue(value);
}

void AssemblyBill::nameChanged(Field& field) {
    // Changes made by this class, or made while not editing, are ignored.
    if (m_mute > 0 || !m_doc.isEditing()) return;
    chooseGoods(field.AsString());
}

void AssemblyBill::clearGoods() {
    Scope mute(m_mute);
    setHead(QStringLiteral("GoodsId"), QVariant());
    setHead(QStringLiteral("Name"), QString());
    setHead(QStringLiteral("Unit1"), QString());
}

bool AssemblyBill::chooseGoods(const QString& name) {
    if (!m_doc.isEditing()) return false;
    Connection& conn = m_doc.connection();
    const Field* store = m_doc.head().FindField(QStringLiteral("StoreId"));
    const QVariant storeId = store && !store->IsNull() ? store->Value() : QVariant();
    DataSet row;
    if (!LookupGoods(conn, QStringLiteral("Name"), name.trimmed(), row, QStringLiteral("1=1"), storeId,
                     m_ui) ||
        row.IsEmpty()) {
        clearGoods();
        return goodsChanged(false);
    }
    const int goodsId = int(row.FieldByName(QStringLiteral("GoodsId")).AsInteger());
    DataSet models;
    if (!models.open(conn, kModels.arg(QStringLiteral("a.GoodsId=:GoodsId")),
                     {{QStringLiteral("GoodsId"), goodsId}}))
        return false;
    if (models.IsEmpty()) return goodsChanged(useGoods(goodsId));
    // With several models and a chooser set, the chooser picks a row index; a negative answer
    // keeps the first row.
    if (models.RecordCount() > 1 && m_chooser) {
        models.First();
        const int chosen = m_chooser(models);
        if (chosen >= 0) models.setCurrentRow(chosen);
    }
    return goodsChanged(fillFromModel(models));
}

bool AssemblyBill::goodsChanged(bool result) {
    if (m_goodsChanged) m_goodsChanged();
    return result;
}

bool AssemblyBill::useGoods(int goodsId) {
    // Used for goods without a model: the head takes the goods with quantity 1 and its cost price.
    if (!m_doc.isEditing()) return false;
    DataSet goods;
    if (!goods.open(m_doc.connection(),
                    QStringLiteral("select GoodsId,Name,Unit1,CPrice from B_Goods where GoodsId=:Id"),
                    {{QStringLiteral("Id"), goodsId}}) ||
        goods.IsEmpty())
        return false;
    {
        // The components stay as they are: the quantity is written without rescaling them.
        Scope mute(m_mute);
        setHead(QStringLiteral("GoodsId"), goodsId);
        setHead(QStringLiteral("Name"), goods.FieldByName(QStringLiteral("Name")).Value());
        setHead(QStringLiteral("Unit1"), goods.FieldByName(QStringLiteral("Unit1")).Value());
        setHead(QStringLiteral("Quantity"), 1.0);
        setHead(QStringLiteral("Price"), goods.FieldByName(QStringLiteral("CPrice")).AsFloat());
    }
    // Starting from 1, a later quantity change scales the existing lines by the new quantity; for
    // example, 3 triples them.
    m_lastQty = 1;
    m_locked = false;
    recomputeTotals();
    return true;
}

bool AssemblyBill::useModel(const QString& modelBillNo) {
    if (!m_doc.isEditing()) return false;
    DataSet models;
    if (!models.open(m_doc.connection(), kModels.arg(QStringLiteral("a.BillNo=:BillNo")),
                     {{QStringLiteral("BillNo"), modelBillNo}}) ||
        models.IsEmpty())
        return false;
    // Unlike chooseGoods, this path does not notify the listener.
    return fillFromModel(models);
}

bool AssemblyBill::fillFromModel(DataSet& model) {
    Connection& conn = m_doc.connection();
    DataSet parts;
    if (!parts.open(
            conn,
            QStringLiteral("select a.*,b.Code,b.Name,b.Unit1,b.CPrice from D_MMaterialDetail a "
                           "left join B_Goods b on a.GoodsId=b.GoodsId where BillNo=:BillNo order by ItemNo"),
            {{QStringLiteral("BillNo"), model.FieldByName(QStringLiteral("BillNo")).Value()}}))
        return false;
    double qty = number(model, "Quantity");
    // A model with quantity 0 is treated as 1, so m_lastQty never becomes 0 here.
    if (qty == 0) qty = 1;
    {
        Scope mute(m_mute);
        setHead(QStringLiteral("GoodsId"), model.FieldByName(QStringLiteral("GoodsId")).Value());
        setHead(QStringLiteral("Name"), model.FieldByName(QStringLiteral("GoodsName")).Value());
        setHead(QStringLiteral("Unit1"), model.FieldByName(QStringLiteral("Unit1")).Value());
        setHead(QStringLiteral("Quantity"), qty);
        setHead(QStringLiteral("Price"), number(model, "CPrice"));
    }
    m_lastQty = qty;

    DataSet& lines = m_doc.lines();
    {
        Scope bulk(m_totalsMute);
        LineRules::Mute rules(m_doc.rules());
        // A pending line edit is posted before the deletions start.
        if (lines.State() != DataSetState::Browse) lines.Post();
        lines.First();
        while (!lines.IsEmpty())
            if (!lines.Delete()) break;
        m_doc.deleteBlankLines(); // numbers the new lines from 1
        for (parts.First(); !parts.Eof(); parts.Next()) {
            if (!m_doc.appendLine()) return false;
            for (const char* c : {"GoodsId", "Code", "Name", "Unit1", "Quantity"})
                lines.FieldByName(QLatin1String(c)).setValue(parts.FieldByName(QLatin1String(c)).Value());
            const double cost = number(parts, "CPrice");
            lines.FieldByName(QStringLiteral("Price")).setValue(ReadBack(cost, 4));
            // The amount is the component's quantity times its cost, rounded with roundMoney. For
            // example, 3 at 2.5 gives roundMoney(7.5). The line rules are muted, so this value is
            // not recalculated.
            lines.FieldByName(QStringLiteral("Amount")).setValue(roundMoney(number(parts, "Quantity") * cost));
            if (!lines.Post()) return false;
        }
        lines.First();
    }
    // The model's IsFix flag is recorded for the bill.
    m_locked = number(model, "IsFix") == 1;
    // Totals are recalculated once, after the bulk changes, since m_totalsMute has ended.
    recomputeTotals();
    return true;
}

void AssemblyBill::quantityChanged(Field& field) {
    if (m_mute > 0 || !m_doc.isEditing()) return;
    const double qty = field.AsFloat();
    // A zero quantity is refused with a message, but the field keeps its value; only the refusal
    // callback runs.
    if (qty == 0) {
        ShowMsg(QStringLiteral("成品数量不能为0！"));
        if (m_refused) m_refused();
        return;
    }
    Connection& conn = m_doc.connection();
    DataSet& head = m_doc.head();
    const int goodsId = int(head.FieldByName(QStringLiteral("GoodsId")).AsInteger());
    // A disassembly takes the finished goods out of the store.
    if (!isAssembly() && !workingState().negStock && IsStockGoods(conn, goodsId) == 1) {
        const QVariant stored = field.OldValue();
        // The field's old value counts as available. For example, with 10 in stock and 4 stored
        // before, 15 is refused because the limit is 14.
        const double before = stored.isValid() && !stored.isNull() ? stored.toDouble() : 0.0;
        const double available =
            StockQty(conn, goodsId, int(head.FieldByName(QStringLiteral("StoreId")).AsInteger())) + before;
        if (qty > available) {
            ShowMsg(QStringLiteral("输入的数量可能使库存数量为负数！\r\n输入数量不能大于%1")
                        .arg(QString::asprintf("%g", available)));
            refuseQuantity(field);
            return;
        }
    }
    // A component the rescaling cannot take (its message shown) refuses the finished quantity too.
    if (!rescale(qty)) {
        refuseQuantity(field);
        return;
    }
    // Only an accepted quantity becomes the base for the next rescale.
    m_lastQty = qty;
    recomputeTotals();
}

void AssemblyBill::refuseQuantity(Field& field) {
    {
        // Back to the quantity the components make.
        Scope mute(m_mute);
        // The field gets back the quantity the components still make, written muted so this
        // handler does not run again.
        field.setValue(m_lastQty);
    }
    recomputeTotals();
    if (m_refused) m_refused();
}

bool AssemblyBill::rescale(double quantity) {
    // With no base quantity there is no ratio, so the lines are left as they are.
    if (m_lastQty == 0) return true;
    DataSet& lines = m_doc.lines();
    // A pending line edit is posted first; if it cannot be posted, the error is shown and the
    // quantity is refused.
    if (lines.State() != DataSetState::Browse && !lines.Post()) {
        ShowMsg(lines.errorText());
        return false;
    }
    Scope bulk(m_totalsMute);
    const double last = m_lastQty;
    // The lines rescaled so far, as they were: a refused line puts them all back.
    SavedLines before;
    const bool ok = forEachLine(lines, [&](DataSet& ds) {
        if (!BillDocument::isGoodsLine(ds)) return true;
        QVariantList values;
        for (int i = 0; i < ds.FieldCount(); ++i)
            values << ds.Fields(i).Value();
        // Each part keeps its share of the finished quantity. For example, with last 2, a part of
        // 6 and a new quantity 5, the part becomes 15.
        const double target = quantity * (number(ds, "Quantity") / last);
        Field& part = ds.FieldByName(QStringLiteral("Quantity"));
        const auto fail = [&ds](bool shown) {
            if (!shown) ShowMsg(ds.errorText());
            ds.Cancel();
            return false;
        };
        if (!ds.Edit() || !part.setValue(target)) return fail(false);
        // The line's stock check answers a refused value with its message and puts the value back.
        if (part.AsFloat() != target) return fail(true);
        if (!ds.Post()) return fail(false);
        // A row is saved only after its post succeeds; a failing row is cancelled on its own,
        // while earlier rows are restored by putBack.
        before.emplace_back(ds.GetBookmark(), values);
        return true;
    });
    if (!ok) putBack(lines, m_doc.rules(), before);
    return ok;
}

bool AssemblyBill::adjustQuantity(double quantity) {
    // Refuses when not editing, when the quantity is 0, or when it equals the head's current
    // quantity.
    if (!m_doc.isEditing() || quantity == 0 || quantity == number(m_doc.head(), "Quantity")) return false;
    {
        Scope mute(m_mute);
        // The head's quantity changes muted, so the lines are not rescaled.
        setHead(QStringLiteral("Quantity"), quantity);
    }
    // The components now make this quantity: a later change rescales from it.
    m_lastQty = quantity;
    recomputeTotals();
    return true;
}

void AssemblyBill::recomputeTotals() {
    // Nothing is recalculated during bulk line work, outside editing, or without a bill. A zero
    // head quantity also leaves the cost as it is.
    if (m_totalsMute > 0 || !m_doc.isEditing() || !m_doc.hasBill()) return;
    const double qty = number(m_doc.head(), "Quantity");
    if (qty == 0) return;
    DataSet& lines = m_doc.lines();
    const int amount = lines.fieldIndex(QStringLiteral("Amount"));
    double total = 0;
    // Reads Amount by row index without moving the cursor, and skips null values. A missing Amount
    // column gives a total of 0.
    for (int row = 0; amount >= 0 && row < lines.RecordCount(); ++row) {
        const QVariant v = lines.valueAt(row, amount);
        if (v.isValid() && !v.isNull()) total += v.toDouble();
    }
    total = roundMoney(total);
    setHead(QStringLiteral("Amount"), total);
    // For example, lines of 7.5 and 2.5 with quantity 2 give Amount 10 and Price
    // combineUnitCost(10, 2).
    setHead(QStringLiteral("Price"), combineUnitCost(total, qty));
}

} // namespace jxc

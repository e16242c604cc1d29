/*
 * Keeps a goods line's figures consistent while the bill is edited. bind() hooks change handlers
 * on the goods, figure and amount fields, and a validation on the figures that refuses a value
 * whose computed figures break the limits. Entering goods fills the line from B_Goods and writes a
 * default price. That write recomputes TPrice, Price and Amount through computeLineFigures, or
 * through the kind's own lineArithmetic when it has one. A typed amount works back to the discount
 * instead. Every write goes through setMuted, so the handler of the written field ignores it;
 * m_muted holds lower-case field names.
 */
#include "LineRules.h"

#include "BillDocument.h"
#include "GoodsQueries.h"
#include "LineFigures.h"
#include "MoneyRounding.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Messages.h"
#include "db/ValueLimits.h"
#include "db/WorkingState.h"

#include <QSqlRecord>

namespace jxc {

namespace {

bool is(const Field& f, const char* name) {
    return f.FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

double value(DataSet& ds, const QString& name) {
    const Field* f = ds.FindField(name);
    return f ? f->AsFloat() : 0.0;
}

} // namespace

// Goods line hooks: Code and Name pick goods, the figures and the kind's extra lineFigures
// recompute the line, and Amount recomputes the discount.
void LineRules::bind(DataSet& lines) {
    if (!m_doc.kind().goodsLines) return; // no goods, no prices: nothing to keep consistent
    // A data set keeps its fields when it is opened again: hook each field once.
    auto hook = [&](const QString& name, DataSetEvent<Field&>::Handler handler) {
        // Any earlier handle is detached before attaching, so a reopened data set keeps one
        // handler per field.
        Field* f = lines.FindField(name);
        if (!f) return;
        const auto it = m_bound.find(f);
        if (it != m_bound.end()) f->OnChange.detach(it.value());
        m_bound.insert(f, f->OnChange.attach(std::move(handler)));
    };
    hook(QStringLiteral("Code"), [this](Field& f) { GoodsFieldChanged(f); });
    hook(QStringLiteral("Name"), [this](Field& f) { GoodsFieldChanged(f); });
    for (const char* name : {"Quantity", "Price", "TPrice", "Discount", "TaxRate"})
        hook(QLatin1String(name), [this](Field& f) { LineFieldChanged(f); });
    for (const QString& name : m_doc.kind().lineFigures)
        hook(name, [this](Field& f) { LineFieldChanged(f); });
    hook(QStringLiteral("Amount"), [this](Field& f) { AmountChanged(f); });
    // A figure the line then computes beyond the limits refuses the value typed, before it is stored.
    for (const char* name : {"Quantity", "Price", "TPrice", "Discount", "TaxRate"}) {
        Field* f = lines.FindField(QLatin1String(name));
        if (!f) continue;
        const auto it = m_validated.find(f);
        if (it != m_validated.end()) f->OnValidate.detach(it.value());
        m_validated.insert(f, f->OnValidate.attach([this](Field& field) {
            const QString refusal = figureRefusal(field.FieldName());
            if (!refusal.isEmpty()) field.refuse(refusal);
        }));
    }
}

bool LineRules::active() const {
    return m_doc.isEditing();
}

// A nested write to a field already muted leaves it muted afterwards; false when the field is
// missing or the value is not taken.
bool LineRules::setMuted(const QString& field, const QVariant& v) {
    Field* f = m_doc.lines().FindField(field);
    if (!f) return false;
    const QString key = field.toLower();
    const bool wasMuted = m_muted.contains(key);
    m_muted.insert(key);
    const bool ok = f->setValue(v);
    if (!wasMuted) m_muted.remove(key);
    return ok;
}

void LineRules::GoodsFieldChanged(Field& field) {
    if (!active() || muted(field)) return;
    DataSet& ds = m_doc.lines();
    Connection& conn = m_doc.connection();
    const QString column = is(field, "Name") ? QStringLiteral("Name") : QStringLiteral("Code");
    const int goodsId =
        m_doc.goodsPicker() ? m_doc.goodsPicker()(column, field.AsString(), m_doc.lineStoreId()) : 0;

    QSqlRecord goods;
    bool found = false;
    if (goodsId > 0)
        conn.readQuery(QStringLiteral("select * from B_Goods where GoodsId=:GoodsId"),
                       {{QStringLiteral("GoodsId"), goodsId}}, [&](QSqlQuery& q) {
                           found = q.next();
                           if (found) goods = q.record();
                           return true;
                       });
    if (!found) {
        // Nothing found or chosen: the code goes back; a line without one is blank again.
        Field& code = ds.FieldByName(QStringLiteral("Code"));
        setMuted(QStringLiteral("Code"), code.OldValue());
        if (code.AsString().isEmpty()) {
            setMuted(QStringLiteral("Name"), QVariant());
            setMuted(QStringLiteral("Unit1"), QVariant());
        }
        return;
    }
    // Record look-ups by name ignore case, as PostgreSQL reports names in lower case.
    auto goodsValue = [&](const QString& name) { return goods.value(name); };
    for (const QString& c : {QStringLiteral("GoodsId"), QStringLiteral("Code"), QStringLiteral("Name"),
                             QStringLiteral("Unit1"), QStringLiteral("BarCode"), QStringLiteral("Model")})
        setMuted(c, goodsValue(c));
    for (const QString& c : m_doc.kind().goodsColumns)
        setMuted(c, goodsValue(c));
    // A new goods line starts at quantity 1, with the client's discount only when it is above 0.
    setMuted(QStringLiteral("Quantity"), 1.0);
    if (m_doc.clientDiscount() > 0) setMuted(QStringLiteral("Discount"), m_doc.clientDiscount());

    const double cost = goodsValue(QStringLiteral("CPrice")).toDouble();
    const double price = defaultPrice(goodsId, cost, goodsValue(QStringLiteral("SPrice1")).toDouble());
    // With no price rule only the amount is recomputed, as a quantity change would do it.
    if (m_doc.kind().priceRule == PriceRule::None) {
        recompute(QStringLiteral("Quantity"));
        return;
    }
    Field* target = ds.FindField(QStringLiteral("Price"));
    // Only the cost rule falls back to a CPrice column; with neither column nothing more happens
    // and goodsFilled is not called.
    if (!target && m_doc.kind().priceRule == PriceRule::Cost) target = ds.FindField(QStringLiteral("CPrice"));
    if (!target) return;
    // Writing the price runs the line's recomputation (and its checks) as typing it would; an unchanged
    // value fires no event, so the line is recomputed here then.
    const bool changed = target->AsFloat() != price || target->IsNull();
    // A refused or unchanged price fires no recomputation of its own, so the line is recomputed
    // directly.
    if (!changed || !target->setValue(price)) recompute(target->FieldName());
    if (m_doc.kind().goodsFilled) m_doc.kind().goodsFilled(m_doc);
}

// Example (sale, getPrice 2): a level price of 0 falls back to SPrice1. A purchase gives 0 when
// BuyDispCPrice is off. Otherwise it takes the supplier's last price, or the cost at 2 decimals if
// that price is 0.
double LineRules::defaultPrice(int goodsId, double cost, double salePrice1) {
    Connection& conn = m_doc.connection();
    DataSet& head = m_doc.head();
    auto headId = [&](const char* name) {
        const Field* f = head.FindField(QLatin1String(name));
        return f ? int(f->AsInteger()) : 0;
    };
    switch (m_doc.kind().priceRule) {
    case PriceRule::None:
        return 0.0;
    case PriceRule::Purchase: {
        if (!BuyDispCPrice(conn)) return 0.0;
        const double last = LastBuyPrice(conn, headId("SupplierId"), goodsId);
        return last != 0 ? last : ReadBack(cost, 2);
    }
    case PriceRule::Sale: {
        double price = 0;
        switch (workingState().getPrice) {
        case 1:
            price = LastSalePrice(conn, headId("ClientId"), goodsId);
            break;
        case 2:
            price = LevelPrice(conn, headId("ClientId"), goodsId);
            break;
        default:
            price = CostRatePrice(conn, cost);
        }
        return price != 0 ? price : salePrice1;
    }
    case PriceRule::Cost:
        return ReadBack(cost, 4);
    }
    return 0.0;
}

void LineRules::LineFieldChanged(Field& field) {
    if (!active() || muted(field)) return;
    recompute(field.FieldName());
    if (m_doc.kind().lineCheck) m_doc.kind().lineCheck(m_doc, field);
}

LineRules::Figures LineRules::figures(const QString& changed) {
    DataSet& ds = m_doc.lines();
    LineFigureInput in;
    in.quantity = value(ds, QStringLiteral("Quantity"));
    in.price = value(ds, QStringLiteral("Price"));
    in.tprice = value(ds, QStringLiteral("TPrice"));
    in.taxRate = value(ds, QStringLiteral("TaxRate"));
    in.discount = value(ds, QStringLiteral("Discount"));
    in.hasTPrice = ds.FindField(QStringLiteral("TPrice")) != nullptr;
    const QString c = changed.toLower();
    const ChangedFigure which = c == QLatin1String("price")    ? ChangedFigure::Price
                                : c == QLatin1String("tprice")  ? ChangedFigure::TPrice
                                : c == QLatin1String("taxrate") ? ChangedFigure::TaxRate
                                                                : ChangedFigure::Other;
    return computeLineFigures(in, which);
}

// TPrice and Price are checked only when computed, Amount always; the first refusal found is
// returned, in that order.
QString LineRules::figureRefusal(const QString& changed) {
    const Figures f = figures(changed);
    DataSet& ds = m_doc.lines();
    const auto check = [&](const char* name, bool computed, double v) {
        const Field* field = ds.FindField(QLatin1String(name));
        return computed && field ? figureLimitError(fieldLabel(*field), v) : QString();
    };
    QString refusal = check("TPrice", f.newTPrice, f.tprice);
    if (refusal.isEmpty()) refusal = check("Price", f.newPrice, f.price);
    if (refusal.isEmpty()) refusal = check("Amount", true, f.amount);
    return refusal;
}

// A kind with its own arithmetic replaces the standard one entirely and runs under Mute.
void LineRules::recompute(const QString& changed) {
    if (m_doc.kind().lineArithmetic) {
        Mute mute(*this);
        m_doc.kind().lineArithmetic(m_doc, changed);
        return;
    }
    DataSet& ds = m_doc.lines();
    const Figures f = figures(changed);
    if (f.newTPrice) setMuted(QStringLiteral("TPrice"), f.tprice);
    if (f.newPrice) setMuted(QStringLiteral("Price"), f.price);
    if (ds.FindField(QStringLiteral("Amount"))) setMuted(QStringLiteral("Amount"), f.amount);
}

// A typed amount never changes the prices; it only rounds to cents and sets the discount.
void LineRules::AmountChanged(Field& field) {
    if (!active() || muted(field)) return;
    DataSet& ds = m_doc.lines();
    // A typed amount is money as any other: cents, as the footer, the head and the balances add it.
    if (!field.IsNull() && roundMoney(field.AsFloat()) != field.AsFloat())
        setMuted(field.FieldName(), roundMoney(field.AsFloat()));
    const double taxFactor = value(ds, QStringLiteral("TaxRate")) / 100;
    const double base = value(ds, QStringLiteral("Quantity")) * value(ds, QStringLiteral("Price"));
    // Without a quantity-times-price base no discount can be derived, so a nonzero amount is
    // refused and put back, while 0 stays.
    if (base == 0) {
        if (field.AsFloat() != 0) {
            ShowMsg(QStringLiteral("数量乘以单价不能为0！"));
            setMuted(field.FieldName(), field.OldValue());
        }
        return;
    }
    // Example: quantity 2, price 10, tax 13 gives a base of 20. An amount of 20.34 gives 20.34 ×
    // 100 / 22.6 = 90.
    if (ds.FindField(QStringLiteral("Discount")))
        setMuted(QStringLiteral("Discount"), ReadBack(field.AsFloat() * 100 / (base + base * taxFactor), 2));
}

// zeroWhenNull turns a null old value (a new line) into 0, as the stock check on entry asks.
void LineRules::restore(Field& field, bool zeroWhenNull) {
    QVariant old = field.OldValue();
    if (zeroWhenNull && (old.isNull() || !old.isValid())) old = 0.0;
    setAndRecompute(field, old);
}

// The muted write keeps LineFieldChanged from running, so only the recomputation follows and the
// kind's lineCheck does not run.
void LineRules::setAndRecompute(Field& field, const QVariant& v) {
    setMuted(field.FieldName(), v);
    recompute(field.FieldName());
}

} // namespace jxc

#pragma once

#include "LineFigures.h"

#include "db/Field.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace jxc {

class BillDocument;
class DataSet;
class Field;

// The line rules of a bill, run from the lines' field change events: a goods code or name fills the
// line with its default price; quantity, price, tax-inclusive price, discount, tax rate and amount keep
// each other consistent; the kind's line checks follow. Nothing runs while the bill is not edited.
class LineRules {
public:
    explicit LineRules(BillDocument& doc) : m_doc(doc) {}

    // Hooks the handlers to the fields of freshly opened lines.
    void bind(DataSet& lines);

    // Code or Name changed: look the goods item up and fill the line.
    void GoodsFieldChanged(Field& field);
    // Quantity, Price, TPrice, Discount or TaxRate changed: TPrice or Price, then Amount.
    void LineFieldChanged(Field& field);
    // Amount typed: the discount that gives it.
    void AmountChanged(Field& field);

    // The default price of a goods item for this bill (Price column, or CPrice for cost-priced bills).
    double defaultPrice(int goodsId, double cost, double salePrice1);

    // Puts a field back to its stored value (0 where there is none and `zeroWhenNull`), then recomputes
    // the line without running the checks again.
    void restore(Field& field, bool zeroWhenNull = false);
    // Sets a field without running its handler, then recomputes the line from it.
    void setAndRecompute(Field& field, const QVariant& value);

    // While muted (a scope of the engine's own writes), handlers do nothing.
    class Mute {
    public:
        explicit Mute(LineRules& r) : m_r(r) { ++m_r.m_muteAll; }
        ~Mute() { --m_r.m_muteAll; }

    private:
        LineRules& m_r;
    };

private:
    // What recompute() writes after `changed`: TPrice or Price when one follows the other, and Amount.
    using Figures = LineFigures;
    Figures figures(const QString& changed);
    // Why the line's computed figures would leave the value limits; empty when they keep them.
    QString figureRefusal(const QString& changed);
    bool active() const;
    bool muted(const Field& f) const { return m_muteAll > 0 || m_muted.contains(f.FieldName().toLower()); }
    void recompute(const QString& changed);
    bool setMuted(const QString& field, const QVariant& value);

    BillDocument& m_doc;
    QSet<QString> m_muted;
    QHash<const Field*, int> m_bound;     // handler ids of the hooked fields
    QHash<const Field*, int> m_validated; // and of their limit checks
    int m_muteAll = 0;
};

} // namespace jxc

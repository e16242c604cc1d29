/*
 * Chooses a number column's display format from its field name alone and applies it in three ways:
 * applyNumberFormats sets it on float fields that have no format yet, formatNumber renders a
 * single value through the same choice, and costFormatFor adds the cost mask and the cost price's
 * extra decimals on top of it.
 */
#include "NumberFormat.h"

#include "db/DataSet.h"
#include "db/FieldFormat.h"

namespace jxc::reports {

QString numberFormatFor(const QString& fieldName) {
    // A name containing Qty anywhere, in any case (InQty, StockQty_E), counts as a quantity;
    // "Quantity" holds no "Qty", so it needs its own exact test.
    if (fieldName.contains(QLatin1String("Qty"), Qt::CaseInsensitive) ||
        fieldName.compare(QLatin1String("Quantity"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("#,##0.##");
    return QStringLiteral("#,##0.00");
}

QString costFormatFor(const QString& fieldName, bool maySeeCost) {
    if (!maySeeCost) return QStringLiteral("******");
    if (fieldName.compare(QLatin1String("CPrice"), Qt::CaseInsensitive) == 0) return QStringLiteral("#,##0.00##");
    return numberFormatFor(fieldName);
}

void applyNumberFormats(DataSet& result) {
    for (int i = 0; i < result.FieldCount(); ++i) {
        Field& f = result.Fields(i);
        // A field that already has a format keeps it, so a cost mask set before this call
        // survives.
        if (f.DataType() != FieldType::Float || !f.DisplayFormat().isEmpty()) continue;
        f.setDisplayFormat(numberFormatFor(f.FieldName()));
    }
}

QString formatNumber(double value, const QString& fieldName) {
    return formatFloat(numberFormatFor(fieldName), value);
}

} // namespace jxc::reports

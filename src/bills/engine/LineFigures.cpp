#include "LineFigures.h"

#include "MoneyRounding.h"

namespace jxc {

LineFigures computeLineFigures(const LineFigureInput& in, ChangedFigure changed) {
    LineFigures f;
    const double tax = in.taxRate / 100 + 1;
    f.price = in.price;
    f.tprice = in.tprice;
    f.newTPrice = in.hasTPrice && changed == ChangedFigure::Price;
    f.newPrice = in.hasTPrice && (changed == ChangedFigure::TPrice || changed == ChangedFigure::TaxRate);
    if (f.newTPrice) f.tprice = f.price * tax;
    if (f.newPrice) f.price = f.tprice / tax;
    const double factor = in.discount == 0 ? 1.0 : in.discount / 100;
    // Prices keep their decimals; the amount is money, kept in cents as every balance moves by it.
    f.amount = roundMoney((in.hasTPrice ? f.tprice : f.price * tax) * in.quantity * factor);
    return f;
}

} // namespace jxc

#pragma once

namespace jxc {

// What a line's figures become after one of them changed: the line rules compute them from the line's
// fields, the bulk history writer from its own figures, with the same arithmetic.
struct LineFigureInput {
    double quantity = 0;
    double price = 0;
    double tprice = 0;
    double taxRate = 0;  // percent; null counts 0
    double discount = 0; // percent; null or 0 charges in full
    bool hasTPrice = true;
};

struct LineFigures {
    bool newTPrice = false; // TPrice follows Price
    bool newPrice = false;  // Price follows TPrice
    double price = 0;
    double tprice = 0;
    double amount = 0; // cents, half away from zero (roundMoney)
};

enum class ChangedFigure { Price, TPrice, TaxRate, Other };

LineFigures computeLineFigures(const LineFigureInput& in, ChangedFigure changed);

} // namespace jxc

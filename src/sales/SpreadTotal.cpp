/*
 * Reprices the goods lines of an edited bill so that their amounts add up to a typed total. The
 * first pass collects bookmarks to the goods lines and sums cost × quantity. Each line then gets
 * its cost divided by (1 − r), rounded. The lines' amounts are summed again, and the first goods
 * line's price absorbs the difference.
 */
#include "SpreadTotal.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/LineIteration.h"
#include "db/Messages.h"

#include <cmath>
#include <vector>

namespace jxc {

namespace {

// A missing field reads as 0.
double value(DataSet& ds, const char* name) {
    const Field* f = ds.FindField(QLatin1String(name));
    return f ? f->AsFloat() : 0.0;
}

// The chain stops at the first step that fails, so a failed Edit never posts.
bool setPrice(DataSet& lines, double price) {
    return lines.Edit() && lines.FieldByName(QStringLiteral("Price")).setValue(price) && lines.Post();
}

} // namespace

bool SpreadTotal(BillDocument& doc, double total) {
    // Pending edits are posted first so the cost pass sees current values.
    if (total == 0 || !doc.isEditing() || !doc.postEdits()) return false;
    DataSet& lines = doc.lines();
    std::vector<Bookmark> goodsLines;
    double cost = 0;
    forEachLine(lines, [&](DataSet& ds) {
        if (!BillDocument::isGoodsLine(ds)) return true;
        goodsLines.push_back(ds.GetBookmark());
        cost += value(ds, "CPrice") * value(ds, "Quantity");
        return true;
    });
    if (goodsLines.empty()) return false;
    // For example, a cost of 80 and a total of 100 give r = 0.2, so each price is its cost / 0.8.
    // r ≥ 1 would make 1 − r zero or negative.
    const double r = (total - cost) / total;
    if (r >= 1) return false;
    for (const Bookmark& line : goodsLines) {
        lines.GotoBookmark(line);
        const double qty = value(lines, "Quantity");
        if (qty == 0) {
            ShowMsg(QStringLiteral("明细中有数量为0的记录！"));
            return false;
        }
        // Whole units, halves to even (the default rounding of the floating-point unit).
        if (!setPrice(lines, std::nearbyint(value(lines, "CPrice") * qty / (1 - r) / qty))) return false;
    }
    double sum = 0;
    for (const Bookmark& line : goodsLines) {
        lines.GotoBookmark(line);
        sum += value(lines, "Amount");
    }
    lines.GotoBookmark(goodsLines.front());
    // Example: one line with quantity 3 and cost 1, total 10. The price rounds to 3, giving an
    // amount of 9, so the price becomes (9 + 10 − 9) / 3 ≈ 3.33.
    return setPrice(lines, (value(lines, "Amount") + total - sum) / value(lines, "Quantity"));
}

} // namespace jxc

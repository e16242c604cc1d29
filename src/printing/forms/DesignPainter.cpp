/*
 * Turns one report object into the page primitives it would print as, for the design canvas. It
 * runs the band printer on a throwaway band holding an adjusted copy, with a context that resolves
 * nothing. Texts are printed empty and then get their source text back. Barcodes with field
 * references get sample data. Pictures without image data become a grey labelled placeholder.
 */
#include "DesignPainter.h"

#include "printing/BandPrinter.h"

namespace jxc::printing {

namespace {

// Nothing to look up at design time: any expression left would print as an error marker.
class NoData : public ExpressionContext {
public:
    QVariant name(const QString& n) override { throw ExpressionError{n}; }
    QVariant aggregate(const QString& f, const Expr*) override { throw ExpressionError{f}; }
};

} // namespace

QString DesignPainter::sampleBarcodeData(BarcodeType type) {
    switch (type) {
    case BarcodeType::Ean13:
        return QStringLiteral("690123456789");
    case BarcodeType::Ean8:
        return QStringLiteral("1234567");
    case BarcodeType::UpcA:
        return QStringLiteral("01234567890");
    case BarcodeType::Code39:
        return QStringLiteral("ABC-123");
    case BarcodeType::QrCode:
        return QStringLiteral("https://example.com");
    case BarcodeType::Code128:
        break;
    }
    // Code128 and any type not listed share this sample.
    return QStringLiteral("123456789");
}

std::vector<PagePrimitive> DesignPainter::primitives(const ReportObject& object, QPointF originMm) {
    ReportObject shown = object;
    const bool sourceText = object.kind == ObjectKind::Text;
    // Printing an empty text keeps the printer from evaluating its fields. The raw source text is
    // written into every produced text item afterwards.
    if (sourceText) shown.text.clear();
    // A '[' marks a field reference that cannot be resolved at design time, so the type's sample
    // value is encoded instead.
    if (object.kind == ObjectKind::Barcode && object.text.contains(u'['))
        shown.text = sampleBarcodeData(object.barcodeType);
    const bool placeholder = object.kind == ObjectKind::Picture && object.imageData.isEmpty();
    if (placeholder) {
        shown.kind = ObjectKind::Text;
        shown.text = QStringLiteral("图片");
        shown.hAlign = HAlign::Center;
        shown.vAlign = VAlign::Middle;
        shown.color = QStringLiteral("#808080");
        shown.fillColor = QStringLiteral("#eeeeee");
    }
    Band band;
    band.objects << shown;
    LayoutPage page;
    BandPrinter printer;
    NoData noData;
    printer.print(band, originMm, noData, page);
    if (sourceText)
        for (auto& item : page.items)
            if (auto* t = std::get_if<TextItem>(&item)) t->text = object.text;
    return std::move(page.items);
}

} // namespace jxc::printing

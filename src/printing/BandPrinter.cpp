/*
 * Lays out one report band at a time. print walks the band's objects, offsets each by the origin,
 * and pushes text, line, rectangle, image and barcode items onto the LayoutPage. Text, picture and
 * barcode data come from TextTemplate expressions evaluated against the ExpressionContext.
 * Templates, decoded pictures and barcode images are cached by their source, so repeated rows
 * reuse them. Evaluation faults, unreadable pictures and barcode errors are added to errors(), and
 * the object's box then gets a red error marker instead of its content.
 */
#include "BandPrinter.h"

#include "DisplayFormat.h"

namespace jxc::printing {

namespace {

// Room between a text and its frame.
constexpr double kTextPadding = 0.5;
// Converts point sizes to the page's millimetres: 72 points to the inch, 25.4 mm to the inch.
constexpr double kPointInMm = 25.4 / 72;

QColor colorOf(const QString& name) {
    return name.isEmpty() ? QColor() : QColor(name);
}

} // namespace

const TextTemplate& BandPrinter::textTemplate(const QString& text) {
    auto it = m_texts.find(text);
    // Each distinct text is parsed once, on first use, and reused for every later row and band.
    if (it == m_texts.end()) it = m_texts.insert(text, TextTemplate(text));
    return *it;
}

void BandPrinter::report(const ReportObject& o, const QStringList& messages) {
    for (const QString& m : messages) {
        // Each line reads band/object: message. The same line is kept only once, however many rows
        // raise it.
        const QString line = QStringLiteral("%1/%2: %3").arg(m_band->name, o.name, m);
        if (!m_seen.contains(line)) {
            m_seen.insert(line);
            m_errors << line;
        }
    }
}

void BandPrinter::print(const Band& band, QPointF origin, ExpressionContext& ctx, LayoutPage& page) {
    // report reads the band name from here, so it is set before any object is printed.
    m_band = &band;
    for (const ReportObject& o : band.objects) {
        const QRectF r(origin.x() + o.x, origin.y() + o.y, o.width, o.height);
        switch (o.kind) {
        case ObjectKind::Text:
            printText(o, r, ctx, page);
            break;
        case ObjectKind::Line:
            // The line runs from the box's top-left corner by width and height: a zero height
            // gives a horizontal line, and two non-zero sizes give a diagonal.
            page.items.push_back(LineItem{r.topLeft(), r.topLeft() + QPointF(o.width, o.height), o.lineWidth,
                                          colorOf(o.color)});
            break;
        case ObjectKind::Rectangle:
            page.items.push_back(RectItem{r, o.lineWidth, colorOf(o.color), colorOf(o.fillColor)});
            break;
        case ObjectKind::Picture:
            printPicture(o, r, ctx, page);
            break;
        case ObjectKind::Barcode:
            printBarcode(o, r, ctx, page);
            break;
        }
    }
}

void BandPrinter::printText(const ReportObject& o, const QRectF& r, ExpressionContext& ctx,
                            LayoutPage& page) {
    // The fill is pushed before the text and the frame after it, so the page order is fill, text,
    // frame.
    if (o.fillColor.size()) page.items.push_back(RectItem{r, 0, QColor(), colorOf(o.fillColor)});
    QStringList faults;
    const QString text = textTemplate(o.text).evaluate(ctx, o.displayFormat, faults);
    report(o, faults);
    // The text box is inset by kTextPadding on the left and right only.
    page.items.push_back(TextItem{r.adjusted(kTextPadding, 0, -kTextPadding, 0), text, o.font, o.hAlign,
                                  o.vAlign, o.wordWrap, colorOf(o.color)});
    printFrame(o, r, page);
}

void BandPrinter::printFrame(const ReportObject& o, const QRectF& r, LayoutPage& page) {
    const Frame& f = o.frame;
    const QColor c = colorOf(f.color);
    // A full frame is one rectangle with no fill. A partial frame is drawn as separate lines, and
    // a frame with no sides draws nothing.
    if (f.left && f.top && f.right && f.bottom) {
        page.items.push_back(RectItem{r, f.width, c, QColor()});
        return;
    }
    if (f.top) page.items.push_back(LineItem{r.topLeft(), r.topRight(), f.width, c});
    if (f.bottom) page.items.push_back(LineItem{r.bottomLeft(), r.bottomRight(), f.width, c});
    if (f.left) page.items.push_back(LineItem{r.topLeft(), r.bottomLeft(), f.width, c});
    if (f.right) page.items.push_back(LineItem{r.topRight(), r.bottomRight(), f.width, c});
}

void BandPrinter::errorMarker(const ReportObject& o, const QRectF& r, LayoutPage& page) {
    ReportFont font = o.font;
    page.items.push_back(
        TextItem{r, TextTemplate::kErrorMarker, font, HAlign::Center, VAlign::Middle, false, Qt::red});
}

void BandPrinter::printPicture(const ReportObject& o, const QRectF& r, ExpressionContext& ctx,
                               LayoutPage& page) {
    QByteArray bytes = o.imageData;
    // Embedded image data comes first; the text is evaluated only when there is none, and its
    // value is taken as the picture's bytes.
    if (bytes.isEmpty() && !o.text.isEmpty()) {
        QStringList faults;
        bool ok = false;
        const QVariant v = textTemplate(o.text).evaluateValue(ctx, faults, &ok);
        report(o, faults);
        if (!ok) return errorMarker(o, r, page);
        bytes = v.toByteArray();
    }
    if (bytes.isEmpty()) return;
    auto it = m_pictures.find(bytes);
    // Pictures are cached by content, so the same bytes are decoded once; unreadable bytes cache a
    // null image and fail again without being decoded again.
    if (it == m_pictures.end()) it = m_pictures.insert(bytes, QImage::fromData(bytes));
    if (it->isNull()) {
        report(o, {QStringLiteral("the picture cannot be read")});
        return errorMarker(o, r, page);
    }
    // Keep the picture's proportions, centred in its box.
    const QSizeF fit = QSizeF(it->size()).scaled(r.size(), Qt::KeepAspectRatio);
    // Example: a 200×100 picture in a 50×50 box becomes 50×25 and sits 12.5 below the box top.
    const QRectF target(r.center() - QPointF(fit.width() / 2, fit.height() / 2), fit);
    page.items.push_back(ImageItem{target, *it, {}});
    printFrame(o, r, page);
}

void BandPrinter::printBarcode(const ReportObject& o, const QRectF& r, ExpressionContext& ctx,
                               LayoutPage& page) {
    QStringList faults;
    bool ok = false;
    const QString data = DisplayFormat::toText(textTemplate(o.text).evaluateValue(ctx, faults, &ok));
    report(o, faults);
    if (!ok) return errorMarker(o, r, page);
    // The key joins type and data, so the same data in two symbologies caches two images; a failed
    // generation is cached with its error as well.
    const QString key = QString::number(int(o.barcodeType)) + u':' + data;
    auto it = m_barcodes.find(key);
    if (it == m_barcodes.end()) it = m_barcodes.insert(key, BarcodeGenerator::generate(o.barcodeType, data));
    if (!it->ok()) {
        report(o, {it->error});
        return errorMarker(o, r, page);
    }
    // Leaves room for the readable line at 1.2 times the font height; a 10 pt font gives about
    // 4.23 mm.
    const double textHeight = o.showText ? o.font.size * kPointInMm * 1.2 : 0;
    QRectF bars(r.x(), r.y(), r.width(), std::max(0.0, r.height() - textHeight));
    if (o.barcodeType == BarcodeType::QrCode) {
        const double side = std::min(bars.width(), bars.height());
        // A QR code is square: its side is the smaller side of the bar area, centred across the
        // box and kept at the top.
        bars = QRectF(r.x() + (r.width() - side) / 2, r.y(), side, side);
    }
    page.items.push_back(ImageItem{bars, it->image, it->text});
    if (o.showText)
        page.items.push_back(TextItem{QRectF(r.x(), bars.bottom(), r.width(), textHeight), it->text, o.font,
                                      HAlign::Center, VAlign::Middle, false, colorOf(o.color)});
}

} // namespace jxc::printing

/*
 * Turns a LayoutResult into stable text. Each page gets one header line, then one indented line
 * per primitive with coordinates at 0.1 mm. All errors follow after the last page. Defaults such
 * as black text or no font style are left out, so a line changes only when the layout does.
 */
#include "PrimitiveDump.h"

#include <QTextStream>

namespace jxc::printing {

namespace {

QString n(double v) {
    QString s = QString::number(v, 'f', 1);
    // Rounding a small negative gives "-0.0", which is written as 0.0 so -0.01 and 0.01 dump the
    // same.
    return s == u"-0.0" ? QStringLiteral("0.0") : s;
}
QString rect(const QRectF& r) {
    return n(r.x()) + u',' + n(r.y()) + u' ' + n(r.width()) + u'x' + n(r.height());
}
QString color(const QColor& c) {
    // An invalid colour, such as a rect with no fill, prints as none.
    return c.isValid() ? c.name() : QStringLiteral("none");
}
QString quoted(QString s) {
    // Backslashes are escaped first so that those added for quotes and newlines are not doubled.
    s.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    s.replace(QStringLiteral("\""), QStringLiteral("\\\""));
    s.replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    return u'"' + s + u'"';
}

// Indexed by the alignment's integer value.
const char* const kH[] = {"left", "center", "right"};
const char* const kV[] = {"top", "middle", "bottom"};

} // namespace

QString PrimitiveDump::dump(const LayoutResult& result) {
    QString out;
    QTextStream ts(&out);
    for (size_t p = 0; p < result.pages.size(); ++p) {
        const LayoutPage& page = result.pages[p];
        // Pages are numbered from 1 with their size, e.g. "page 1 210.0x297.0".
        ts << "page " << p + 1 << ' ' << n(page.sizeMm.width()) << 'x' << n(page.sizeMm.height()) << '\n';
        for (const PagePrimitive& item : page.items) {
            if (const auto* t = std::get_if<TextItem>(&item)) {
                // Style letters follow in the order b, i, u: bold italic gives ",bi" after the
                // size.
                QString style = t->font.bold ? QStringLiteral("b") : QString();
                if (t->font.italic) style += u'i';
                if (t->font.underline) style += u'u';
                ts << "  text " << rect(t->rect) << ' ' << kH[int(t->hAlign)] << '/' << kV[int(t->vAlign)]
                   << (t->wordWrap ? " wrap" : "") << " font=" << quoted(t->font.family) << ','
                   << t->font.size << (style.isEmpty() ? QString() : u',' + style)
                   << (t->color != Qt::black ? u" color=" + color(t->color) : QString()) << ' '
                   << quoted(t->text) << '\n';
            } else if (const auto* l = std::get_if<LineItem>(&item)) {
                ts << "  line " << n(l->from.x()) << ',' << n(l->from.y()) << " -> " << n(l->to.x()) << ','
                   << n(l->to.y()) << " w=" << n(l->width) << '\n';
            } else if (const auto* r = std::get_if<RectItem>(&item)) {
                // pen=none for a zero width, fill=none for an invalid fill.
                ts << "  rect " << rect(r->rect)
                   << " pen=" << (r->penWidth > 0 ? n(r->penWidth) : QStringLiteral("none"))
                   << " fill=" << color(r->fill) << '\n';
            } else if (const auto* i = std::get_if<ImageItem>(&item)) {
                // Barcode bitmaps depend on the library's version; their data is what counts.
                if (i->barcodeData.isNull())
                    ts << "  image " << rect(i->rect) << ' ' << i->image.width() << 'x' << i->image.height()
                       << "px\n";
                else
                    ts << "  barcode " << rect(i->rect) << ' ' << quoted(i->barcodeData) << '\n';
            }
        }
    }
    // Errors come last, after every page.
    for (const QString& e : result.errors)
        ts << "error " << e << '\n';
    return out;
}

} // namespace jxc::printing

#pragma once

#include "ReportTemplate.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QStringList>

#include <variant>
#include <vector>

// Laid-out pages: drawing primitives in millimetres from the sheet's top left corner. Renderers only
// loop over these; every decision about position, text and frames was taken by the layout.
namespace jxc::printing {

struct TextItem {
    QRectF rect;
    QString text;
    ReportFont font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Middle;
    bool wordWrap = false;
    QColor color = Qt::black;
};

struct LineItem {
    QPointF from, to;
    double width = 0.2;
    QColor color = Qt::black;
};

struct RectItem {
    QRectF rect;
    double penWidth = 0.2; // 0: no outline
    QColor penColor = Qt::black;
    QColor fill; // invalid: not filled
};

struct ImageItem {
    QRectF rect;
    QImage image;
    QString barcodeData; // set for barcodes: the encoded text, for dumps and checks
};

using PagePrimitive = std::variant<TextItem, LineItem, RectItem, ImageItem>;

struct LayoutPage {
    QSizeF sizeMm;
    std::vector<PagePrimitive> items;
};

struct LayoutResult {
    std::vector<LayoutPage> pages;
    QStringList errors; // expression and barcode faults, each once; the pages show "#ERR" in their place
};

} // namespace jxc::printing

#pragma once

#include "printing/LayoutPage.h"

namespace jxc::printing {

// How an object looks at design time: the same primitives the layout makes, but texts show their
// source ("合计：[SUM([Amount])]"), barcodes whose data is an expression show sample bars and a picture
// without bytes shows a placeholder.
class DesignPainter {
public:
    static std::vector<PagePrimitive> primitives(const ReportObject& object, QPointF originMm);
    // Data that encodes in each barcode type, for a barcode fed by an expression.
    static QString sampleBarcodeData(BarcodeType type);
};

} // namespace jxc::printing

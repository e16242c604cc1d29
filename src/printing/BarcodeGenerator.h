#pragma once

#include "ReportTemplate.h"

#include <QImage>

namespace jxc::printing {

struct BarcodeImage {
    QImage image;  // one pixel column per module width unit, bars black on white; null on error
    QString text;  // the human-readable text, with any check digit the symbology adds
    QString error; // why the data cannot be encoded
    bool ok() const { return error.isEmpty(); }
};

// Bars without text: the text is printed by the layout as a text primitive, so it stays vector text.
class BarcodeGenerator {
public:
    // EAN-13, EAN-8 and UPC-A take their digits without the check digit (it is computed) or with it
    // (it is verified).
    static BarcodeImage generate(BarcodeType type, const QString& data);
};

} // namespace jxc::printing

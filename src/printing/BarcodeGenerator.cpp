/*
 * Makes a barcode picture with the zint library. symbologyFor picks the zint symbology and checks
 * digit-only types. generate then encodes the data as UTF-8 into zint's bitmap and copies that
 * into a QImage. Any failure is returned as error text in BarcodeImage. The text under the bars is
 * returned separately, because zint is told not to draw it.
 */
#include "BarcodeGenerator.h"

#include <zint.h>

#include <cstring>
#include <memory>

namespace jxc::printing {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// The zint symbology for the data, or an error for a wrong number of digits.
int symbologyFor(BarcodeType type, const QString& data, QString* error) {
    auto digits = [&](int without, int with, int plain, int checked, const char* name) {
        for (QChar c : data)
            if (!c.isDigit()) {
                *error = QStringLiteral("%1 takes digits only: \"%2\"").arg(QLatin1String(name), data);
                return 0;
            }
        // For EAN-13, 12 digits select the plain symbology and 13 the checked one; 11 digits or a
        // letter gives an error and 0.
        if (data.size() == without) return plain;
        if (data.size() == with) return checked;
        *error = QStringLiteral("%1 takes %2 or %3 digits: \"%4\"")
                     .arg(QLatin1String(name))
                     .arg(without)
                     .arg(with)
                     .arg(data);
        return 0;
    };
    switch (type) {
    case BarcodeType::Code128:
        return BARCODE_CODE128;
    case BarcodeType::Code39:
        return BARCODE_CODE39;
    case BarcodeType::QrCode:
        return BARCODE_QRCODE;
    case BarcodeType::Ean13:
        return digits(12, 13, BARCODE_EANX, BARCODE_EANX_CHK, "EAN-13");
    case BarcodeType::Ean8:
        return digits(7, 8, BARCODE_EANX, BARCODE_EANX_CHK, "EAN-8");
    case BarcodeType::UpcA:
        return digits(11, 12, BARCODE_UPCA, BARCODE_UPCA_CHK, "UPC-A");
    }
    return 0;
}

} // namespace

BarcodeImage BarcodeGenerator::generate(BarcodeType type, const QString& data) {
    BarcodeImage out;
    if (data.isEmpty()) {
        out.error = QStringLiteral("no barcode data");
        return out;
    }
    const int symbology = symbologyFor(type, data, &out.error);
    if (!out.ok()) return out;
    // The deleter frees the zint symbol on every return below.
    std::unique_ptr<zint_symbol, SymbolDeleter> s(ZBarcode_Create());
    s->symbology = symbology;
    s->input_mode = UNICODE_MODE;
    // The bitmap has no readable text; BarcodeImage.text carries it so it can be drawn separately.
    s->show_hrt = 0;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer(
        s.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), 0);
    // Codes below ZINT_ERROR are warnings: the symbol is still made.
    if (rc >= ZINT_ERROR) {
        out.error = QStringLiteral("barcode \"%1\": %2").arg(data, QString::fromUtf8(s->errtxt));
        return out;
    }
    // Packed RGB, three bytes a pixel, rows not padded.
    const int w = s->bitmap_width, h = s->bitmap_height;
    out.image = QImage(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        std::memcpy(out.image.scanLine(y), s->bitmap + qsizetype(y) * w * 3, size_t(w) * 3);
    out.text = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
    // When zint gives no text, the input data is used instead.
    if (out.text.isEmpty()) out.text = data;
    return out;
}

} // namespace jxc::printing

#pragma once

#include "BarcodeGenerator.h"
#include "LayoutPage.h"
#include "TextTemplate.h"

#include <QHash>
#include <QSet>

namespace jxc::printing {

// Turns the objects of one band into primitives at a given origin. Parsed texts, decoded pictures and
// barcodes are kept between bands, so a long list parses each text once.
class BandPrinter {
public:
    void print(const Band& band, QPointF origin, ExpressionContext& ctx, LayoutPage& page);
    // Each distinct fault once, in the order met.
    const QStringList& errors() const { return m_errors; }

private:
    void printText(const ReportObject& o, const QRectF& r, ExpressionContext& ctx, LayoutPage& page);
    void printPicture(const ReportObject& o, const QRectF& r, ExpressionContext& ctx, LayoutPage& page);
    void printBarcode(const ReportObject& o, const QRectF& r, ExpressionContext& ctx, LayoutPage& page);
    void printFrame(const ReportObject& o, const QRectF& r, LayoutPage& page);
    void errorMarker(const ReportObject& o, const QRectF& r, LayoutPage& page);
    const TextTemplate& textTemplate(const QString& text);
    void report(const ReportObject& o, const QStringList& messages);

    QHash<QString, TextTemplate> m_texts;
    QHash<QByteArray, QImage> m_pictures;
    QHash<QString, BarcodeImage> m_barcodes;
    QStringList m_errors;
    QSet<QString> m_seen;
    const Band* m_band = nullptr;
};

} // namespace jxc::printing

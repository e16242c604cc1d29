/*
 * Generates each barcode type with BarcodeGenerator::generate and judges the image by counting
 * light/dark changes on one row. Valid input must give ok(), the full printed text (check digit
 * included) and enough changes to be real bars; invalid input must give an error and a null image.
 */
#include "printing/BarcodeGenerator.h"

#include <gtest/gtest.h>

using namespace jxc::printing;

namespace {

// Number of dark/light changes along the middle row: a rough count of bars, enough to tell real bars
// from a blank or uniform image.
int transitions(const QImage& img) {
    int n = 0;
    // The middle row crosses every bar of a linear code and a row of QR modules.
    const int y = img.height() / 2;
    for (int x = 1; x < img.width(); ++x)
        n += (qGray(img.pixel(x, y)) < 128) != (qGray(img.pixel(x - 1, y)) < 128);
    return n;
}

TEST(Barcodes, CheckDigitsAreComputedAndVerified) {
    // EAN-13, EAN-8 and UPC-A input without a check digit (12, 7 and 11 digits) gets it appended.
    // A full code whose check digit is right comes back unchanged.
    const std::tuple<BarcodeType, const char*, const char*> cases[] = {
        {BarcodeType::Ean13, "690123456789", "6901234567892"},
        {BarcodeType::Ean13, "400638133393", "4006381333931"},
        {BarcodeType::Ean13, "6901234567892", "6901234567892"},
        {BarcodeType::Ean8, "9638507", "96385074"},
        {BarcodeType::UpcA, "03600029145", "036000291452"},
    };
    for (const auto& [type, data, text] : cases) {
        const BarcodeImage b = BarcodeGenerator::generate(type, QString::fromLatin1(data));
        ASSERT_TRUE(b.ok()) << data << ": " << b.error.toStdString();
        EXPECT_EQ(b.text.toStdString(), text);
        EXPECT_GT(transitions(b.image), 20) << data;
    }
}

TEST(Barcodes, EverySymbologyDrawsBars) {
    const std::pair<BarcodeType, QString> cases[] = {
        {BarcodeType::Code128, QStringLiteral("JXC-2024-0001")},
        {BarcodeType::Code39, QStringLiteral("ABC123")},
        {BarcodeType::QrCode, QStringLiteral("https://example.com/商品?id=42")},
    };
    for (const auto& [type, data] : cases) {
        const BarcodeImage b = BarcodeGenerator::generate(type, data);
        ASSERT_TRUE(b.ok()) << data.toStdString() << ": " << b.error.toStdString();
        // The threshold is lower than for the EAN cases; it is still enough to tell bars from a
        // blank image.
        EXPECT_GE(transitions(b.image), 10) << data.toStdString();
    }
}

TEST(Barcodes, InvalidDataIsAnErrorNotAnImage) {
    // Code 39's character set has capitals, digits and a few symbols, so lowercase, "_" and "?"
    // are rejected. Code 128 rejects empty data.
    const std::pair<BarcodeType, const char*> cases[] = {
        {BarcodeType::Ean13, "6901234567891"}, // wrong check digit
        {BarcodeType::Ean13, "69012345"},      // wrong length
        {BarcodeType::Ean8, "12a4567"},
        {BarcodeType::Code39, "lower_case?"},
        {BarcodeType::Code128, ""},
    };
    for (const auto& [type, data] : cases) {
        const BarcodeImage b = BarcodeGenerator::generate(type, QString::fromLatin1(data));
        EXPECT_FALSE(b.ok()) << data;
        // Failure sets error and also leaves no image.
        EXPECT_TRUE(b.image.isNull()) << data;
    }
}

} // namespace

#pragma once

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

// The template model: plain values, all lengths in millimetres, font sizes in points.
namespace jxc::printing {

inline const QString kDefaultFontFamily = QStringLiteral("Noto Sans CJK SC");

enum class PaperKind { A4, A5, Custom, Continuous };
enum class Orientation { Portrait, Landscape };

struct Margins {
    double left = 10, top = 10, right = 10, bottom = 10;
    bool operator==(const Margins&) const = default;
};

struct PageSettings {
    PaperKind paper = PaperKind::A4;
    Orientation orientation = Orientation::Portrait;
    // Used for custom paper; for continuous paper only the width counts, the height grows with the content.
    double width = 210, height = 297;
    Margins margins;
    // Label sheets: the master data band is laid out in this many columns.
    int columns = 1;
    double columnGap = 0;
    double rowGap = 0;

    // Size of the sheet as printed (orientation applied). Continuous paper reports its width only.
    QSizeF sizeMm() const;
    bool operator==(const PageSettings&) const = default;
};

enum class BandKind {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    MasterData,
    GroupHeader,
    GroupFooter,
    ColumnFooter,
    PageFooter,
    Summary
};

enum class ObjectKind { Text, Line, Rectangle, Picture, Barcode };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class BarcodeType { Code128, Ean13, Ean8, UpcA, Code39, QrCode };

struct ReportFont {
    QString family = kDefaultFontFamily;
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ReportFont&) const = default;
};

struct Frame {
    bool left = false, top = false, right = false, bottom = false;
    double width = 0.2;
    QString color = QStringLiteral("#000000");
    bool any() const { return left || top || right || bottom; }
    bool operator==(const Frame&) const = default;
};

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    // Position relative to the band's top left corner. A line runs from (x, y) to (x + width, y + height).
    double x = 0, y = 0, width = 0, height = 0;
    // Text: literal text with [expressions]; barcode: the data; picture: optional expression of image bytes.
    QString text;
    ReportFont font;
    Frame frame;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Middle;
    bool wordWrap = false;
    QString displayFormat; // "#,##0.00" for numbers, "yyyy-mm-dd" for dates
    QString color = QStringLiteral("#000000");
    QString fillColor;      // empty: transparent
    double lineWidth = 0.2; // lines and rectangles
    QByteArray imageData;   // picture: PNG/JPEG bytes kept in the template
    BarcodeType barcodeType = BarcodeType::Code128;
    bool showText = true; // barcode: the human-readable text under the bars
    bool operator==(const ReportObject&) const = default;
};

struct Band {
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 10;
    QString dataSource;           // master data: the name of the data source it iterates
    QString groupExpression;      // group header and footer: a new group starts when its value changes
    bool printOnFirstPage = true; // page header and footer
    QList<ReportObject> objects;
    bool operator==(const Band&) const = default;
};

struct ReportTemplate {
    static constexpr int kFormatVersion = 1;
    QString name;
    PageSettings page;
    QList<Band> bands;
    bool operator==(const ReportTemplate&) const = default;
};

} // namespace jxc::printing

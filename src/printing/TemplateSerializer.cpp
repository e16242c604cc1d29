/*
 * Saves and loads report templates as JSON through one set of describe overloads, which name each
 * field under its key once; the archive passed in decides whether ar(key, value) writes or reads
 * it. save runs describe with a JsonWriter and adds the format and version keys to the root. load
 * checks those two keys first, then runs the same describe with a JsonReader that appends any
 * problem to an error list. enumNames gives the words enums are stored as.
 */
#include "TemplateSerializer.h"

#include "JsonArchive.h"

#include <QJsonDocument>

namespace jxc::printing {

// Enum names as written in the JSON, in declaration order.
QStringList enumNames(PaperKind) {
    // Position in each list is the enumerator, so reordering an enum or its list changes which
    // value a stored name means.
    return {"A4", "A5", "custom", "continuous"};
}
QStringList enumNames(Orientation) {
    return {"portrait", "landscape"};
}
QStringList enumNames(BandKind) {
    return {"reportTitle", "pageHeader",   "columnHeader", "masterData", "groupHeader",
            "groupFooter", "columnFooter", "pageFooter",   "summary"};
}
QStringList enumNames(ObjectKind) {
    return {"text", "line", "rectangle", "picture", "barcode"};
}
QStringList enumNames(HAlign) {
    return {"left", "center", "right"};
}
QStringList enumNames(VAlign) {
    return {"top", "middle", "bottom"};
}
QStringList enumNames(BarcodeType) {
    return {"code128", "ean13", "ean8", "upca", "code39", "qr"};
}

// A struct field left out of its describe overload is neither saved nor loaded.
template <class Ar> void describe(Ar& ar, Margins& m) {
    ar("left", m.left);
    ar("top", m.top);
    ar("right", m.right);
    ar("bottom", m.bottom);
}

template <class Ar> void describe(Ar& ar, PageSettings& p) {
    ar("paper", p.paper);
    ar("orientation", p.orientation);
    ar("width", p.width);
    ar("height", p.height);
    ar("margins", p.margins);
    ar("columns", p.columns);
    ar("columnGap", p.columnGap);
    ar("rowGap", p.rowGap);
}

template <class Ar> void describe(Ar& ar, ReportFont& f) {
    ar("family", f.family);
    ar("size", f.size);
    ar("bold", f.bold);
    ar("italic", f.italic);
    ar("underline", f.underline);
}

template <class Ar> void describe(Ar& ar, Frame& f) {
    ar("left", f.left);
    ar("top", f.top);
    ar("right", f.right);
    ar("bottom", f.bottom);
    ar("width", f.width);
    ar("color", f.color);
}

template <class Ar> void describe(Ar& ar, ReportObject& o) {
    ar("kind", o.kind);
    ar("name", o.name);
    ar("x", o.x);
    ar("y", o.y);
    ar("width", o.width);
    ar("height", o.height);
    ar("text", o.text);
    ar("font", o.font);
    ar("frame", o.frame);
    ar("hAlign", o.hAlign);
    ar("vAlign", o.vAlign);
    ar("wordWrap", o.wordWrap);
    ar("displayFormat", o.displayFormat);
    ar("color", o.color);
    ar("fillColor", o.fillColor);
    ar("lineWidth", o.lineWidth);
    ar("imageData", o.imageData);
    ar("barcodeType", o.barcodeType);
    ar("showText", o.showText);
}

template <class Ar> void describe(Ar& ar, Band& b) {
    ar("kind", b.kind);
    ar("name", b.name);
    ar("height", b.height);
    ar("dataSource", b.dataSource);
    ar("groupExpression", b.groupExpression);
    ar("printOnFirstPage", b.printOnFirstPage);
    ar("objects", b.objects);
}

template <class Ar> void describe(Ar& ar, ReportTemplate& t) {
    ar("name", t.name);
    ar("page", t.page);
    ar("bands", t.bands);
}

namespace {
const QLatin1String kFormatKey("format");
const QLatin1String kFormatName("jxc-report");
const QLatin1String kVersionKey("version");
} // namespace

QByteArray TemplateSerializer::save(const ReportTemplate& tpl) {
    JsonWriter writer;
    // describe takes a mutable reference because the reader fills the struct through it; sharing
    // that signature is what lets one field list serve both directions.
    describe(writer, const_cast<ReportTemplate&>(tpl));
    QJsonObject root = writer.object();
    root.insert(kFormatKey, kFormatName);
    root.insert(kVersionKey, ReportTemplate::kFormatVersion);
    // QJsonObject keeps its keys sorted, so the bytes depend only on the values.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<ReportTemplate> TemplateSerializer::load(const QByteArray& bytes, QStringList* errors) {
    QStringList local;
    // Messages go to the caller's list when one is given, else to a local list that is dropped, so
    // the code below can append without checking.
    QStringList& errs = errors ? *errors : local;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    // Valid JSON whose root is an array or a scalar is refused here as well.
    if (!doc.isObject()) {
        errs << QStringLiteral("not a report template: %1").arg(parseError.errorString());
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    if (root.value(kFormatKey).toString() != kFormatName) {
        errs << QStringLiteral("not a report template: format is not %1").arg(kFormatName);
        return std::nullopt;
    }
    // A missing or non-numeric version reads as 0 and is refused; with kFormatVersion at 1, only
    // version 1 passes.
    const int version = root.value(kVersionKey).toInt(0);
    if (version < 1 || version > ReportTemplate::kFormatVersion) {
        errs << QStringLiteral("template format version %1 is not supported (this program reads up to %2)")
                    .arg(version)
                    .arg(ReportTemplate::kFormatVersion);
        return std::nullopt;
    }
    ReportTemplate tpl;
    // Failure is judged by growth of errs, so messages already in a caller's list do not fail this
    // load.
    const qsizetype before = errs.size();
    JsonReader reader(root, QStringLiteral("template"), errs);
    describe(reader, tpl);
    if (errs.size() != before) return std::nullopt;
    return tpl;
}

} // namespace jxc::printing

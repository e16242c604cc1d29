/*
 * Converts a view's column definitions between three forms: a ViewColumn list, a compact JSON
 * document tagged with a format name and version, and a DataSet held only in memory with one row
 * per column. Reading JSON is all or nothing: any bad entry clears the list and returns false with
 * a message. viewColumnsToDataSet builds the DataSet form and viewColumnsFromDataSet reads it
 * back, both through the fields FieldName to IsKey.
 */
#include "ViewColumns.h"

#include "db/DataSet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace jxc {

namespace {

const QString kFormat = QStringLiteral("jxc.viewfields");
// Readers refuse data with a larger version; a smaller or absent one (toInt gives 0) is read.
constexpr int kVersion = 1;

// Truth values as written (true/false) or as older hand-written data may have them (0/1).
bool readFlag(const QJsonObject& o, const QString& key, bool fallback, bool& ok) {
    const QJsonValue v = o.value(key);
    // A missing or null key takes the fallback, and a number counts as true when it is not zero.
    if (v.isUndefined() || v.isNull()) return fallback;
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    // Any other type, such as the string "true", clears ok. Nothing sets ok back to true, so one
    // bad flag rejects the whole entry.
    ok = false;
    return fallback;
}

bool fail(QString* errorText, const QString& text) {
    if (errorText) *errorText = text;
    return false;
}

} // namespace

QByteArray viewColumnsToBytes(const ViewColumns& columns) {
    QJsonArray list;
    for (const ViewColumn& c : columns) {
        list.append(QJsonObject{{QStringLiteral("FieldName"), c.fieldName},
                                {QStringLiteral("CFieldName"), c.title},
                                {QStringLiteral("FWidth"), c.width},
                                {QStringLiteral("IsReadOnly"), c.readOnly},
                                {QStringLiteral("IsVisible"), c.visible},
                                {QStringLiteral("IsFix"), c.fixed},
                                {QStringLiteral("IsKey"), c.key}});
    }
    const QJsonObject doc{{QStringLiteral("format"), kFormat},
                          {QStringLiteral("version"), kVersion},
                          {QStringLiteral("columns"), list}};
    return QJsonDocument(doc).toJson(QJsonDocument::Compact);
}

bool viewColumnsFromBytes(const QByteArray& bytes, ViewColumns& columns, QString* errorText) {
    columns.clear();
    // Empty or blank bytes mean no columns and succeed.
    if (bytes.trimmed().isEmpty()) return true;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    // fromJson gives a null document on a parse error, and an array at the top is not accepted
    // either, so both end here.
    if (!doc.isObject())
        return fail(errorText, QStringLiteral("列定义不是有效的JSON：%1").arg(parseError.errorString()));
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != kFormat)
        return fail(errorText, QStringLiteral("列定义的格式标记不符"));
    if (root.value(QStringLiteral("version")).toInt() > kVersion)
        return fail(errorText, QStringLiteral("列定义的版本比程序新"));
    const QJsonValue list = root.value(QStringLiteral("columns"));
    if (!list.isArray()) return fail(errorText, QStringLiteral("列定义缺少columns"));
    for (const QJsonValue& v : list.toArray()) {
        const QJsonObject o = v.toObject();
        ViewColumn c;
        // A non-object entry becomes an empty object, so the reads below still run but ok is
        // already false.
        bool ok = v.isObject() && o.value(QStringLiteral("FieldName")).isString();
        c.fieldName = o.value(QStringLiteral("FieldName")).toString().trimmed();
        c.title = o.value(QStringLiteral("CFieldName")).toString();
        // An FWidth that is absent or not a number reads as 0.
        c.width = o.value(QStringLiteral("FWidth")).toInt();
        c.readOnly = readFlag(o, QStringLiteral("IsReadOnly"), false, ok);
        // IsVisible defaults to true and the other flags to false when they are absent.
        c.visible = readFlag(o, QStringLiteral("IsVisible"), true, ok);
        c.fixed = readFlag(o, QStringLiteral("IsFix"), false, ok);
        c.key = readFlag(o, QStringLiteral("IsKey"), false, ok);
        if (!ok || c.fieldName.isEmpty()) {
            columns.clear();
            return fail(errorText, QStringLiteral("第%1个列定义无效").arg(columns.size() + 1));
        }
        columns << c;
    }
    return true;
}

bool viewColumnsToDataSet(const QString& viewId, const ViewColumns& columns, DataSet& ds) {
    ds.Close();
    // Detaching the connection and the command leaves a set whose rows live only in memory, with
    // the fields added here.
    ds.setConnection(nullptr);
    ds.setCommandText({});
    ds.setLockType(ltOptimistic);
    ds.addField(QStringLiteral("ViewID"), FieldType::String, 60);
    ds.addField(QStringLiteral("ItemNo"), FieldType::Integer);
    ds.addField(QStringLiteral("FieldName"), FieldType::String, 60);
    ds.addField(QStringLiteral("CFieldName"), FieldType::String, 60);
    ds.addField(QStringLiteral("FWidth"), FieldType::Integer);
    for (const char* flag : {"IsReadOnly", "IsVisible", "IsFix", "IsKey"})
        ds.addField(QString::fromLatin1(flag), FieldType::Boolean);
    if (!ds.open()) return false;
    int itemNo = 0;
    for (const ViewColumn& c : columns) {
        // ItemNo numbers the rows from 1 in list order; the chain stops at the first step that
        // fails.
        const bool ok = ds.Append() && ds.FieldByName(QStringLiteral("ViewID")).setValue(viewId) &&
                        ds.FieldByName(QStringLiteral("ItemNo")).setValue(++itemNo) &&
                        ds.FieldByName(QStringLiteral("FieldName")).setValue(c.fieldName) &&
                        ds.FieldByName(QStringLiteral("CFieldName")).setValue(c.title) &&
                        ds.FieldByName(QStringLiteral("FWidth")).setValue(c.width) &&
                        ds.FieldByName(QStringLiteral("IsReadOnly")).setValue(c.readOnly) &&
                        ds.FieldByName(QStringLiteral("IsVisible")).setValue(c.visible) &&
                        ds.FieldByName(QStringLiteral("IsFix")).setValue(c.fixed) &&
                        ds.FieldByName(QStringLiteral("IsKey")).setValue(c.key) && ds.Post();
        // A failure returns with the rows appended so far still in the set.
        if (!ok) return false;
    }
    ds.First();
    return true;
}

ViewColumns viewColumnsFromDataSet(DataSet& ds) {
    ViewColumns columns;
    if (!ds.Active()) return columns;
    // Rows are read in the set's order, not by ItemNo, and ViewID and ItemNo are not read back;
    // the bookmark restores the row the caller was on.
    const Bookmark here = ds.GetBookmark();
    ds.First();
    while (!ds.Eof()) {
        ViewColumn c;
        c.fieldName = ds.FieldByName(QStringLiteral("FieldName")).AsString().trimmed();
        c.title = ds.FieldByName(QStringLiteral("CFieldName")).AsString();
        c.width = int(ds.FieldByName(QStringLiteral("FWidth")).AsInteger());
        c.readOnly = ds.FieldByName(QStringLiteral("IsReadOnly")).AsBoolean();
        c.visible = ds.FieldByName(QStringLiteral("IsVisible")).AsBoolean();
        c.fixed = ds.FieldByName(QStringLiteral("IsFix")).AsBoolean();
        c.key = ds.FieldByName(QStringLiteral("IsKey")).AsBoolean();
        columns << c;
        ds.Next();
    }
    if (!here.isNull()) ds.GotoBookmark(here);
    return columns;
}

} // namespace jxc

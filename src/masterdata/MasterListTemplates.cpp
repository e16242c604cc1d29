/*
 * Builds each master-data list's standard print template from the dictionary's grid columns and
 * the view's field types, and renders them all as an upgrade SQL script of INSERT ... ON CONFLICT
 * DO NOTHING rows. masterListTemplate reads the columns and the view statement, opens that
 * statement with no rows to learn the field types, and passes a column spec to the default list
 * template. masterListTemplatesSql calls it for each module in masterListModules order and gives
 * nullopt at the first module that fails.
 */
#include "MasterListTemplates.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "framework/DataDictionary.h"
#include "framework/Rights.h"
#include "printing/DefaultTemplates.h"
#include "printing/TemplateSerializer.h"

#include <QJsonDocument>

namespace jxc {

namespace {

// Millimetres per screen pixel at 96 pixels to the inch: a 100-pixel column is 100 × 25.4 / 96 ≈
// 26.46 mm.
constexpr double kMmPerPixel = 25.4 / 96;
constexpr int kDefaultWidth = 100; // the grid's default section, in pixels
const QString kNumberFormat = QStringLiteral("0.##");

} // namespace

const QStringList& masterListModules() {
    static const QStringList modules = {"frmGoods",   "frmClient", "frmSupplier",
                                        "frmStore",   "frmEmploy", "frmDepartment",
                                        "frmPayType", "frmBank",   "frmSIOType"};
    return modules;
}

std::optional<printing::ReportTemplate> masterListTemplate(Connection& conn, const QString& moduleCode) {
    ViewColumns view;
    if (!LoadGridColumns(conn, moduleCode, view)) return std::nullopt;
    const QString sql = GetViewSql(conn, moduleCode);
    if (sql.isEmpty()) return std::nullopt;
    // The statement's fields, for their types: numbers print right-aligned.
    DataSet fields;
    QString empty = sql;
    // The view statement's first %s is its filter slot; 1=0 keeps the field list but returns no
    // rows, so only the field types are read.
    empty.replace(empty.indexOf(QLatin1String("%s")), 2, QStringLiteral("1=0"));
    if (!fields.open(conn, empty)) return std::nullopt;

    printing::ListTemplateSpec spec;
    spec.title = GetModuleName(conn, moduleCode);
    for (const ViewColumn& c : std::as_const(view)) {
        const Field* field = fields.FindField(c.fieldName);
        // Hidden columns, columns the statement does not return, and CPrice in any letter case are
        // left out.
        if (!c.visible || !field || c.fieldName.compare(QLatin1String("CPrice"), Qt::CaseInsensitive) == 0)
            continue;
        const int width = c.width > 0 ? c.width : kDefaultWidth;
        const bool number = field->DataType() == FieldType::Float || field->DataType() == FieldType::Integer;
        spec.columns.append({c.fieldName, c.title.isEmpty() ? c.fieldName : c.title,
                             std::max(5.0, width * kMmPerPixel), number ? kNumberFormat : QString()});
    }
    return printing::DefaultTemplates::list(spec);
}

std::optional<QString> masterListTemplatesSql(Connection& conn) {
    QString text = QStringLiteral("-- @table M_Report\n"
                                  "-- @upgrade add\n"
                                  "-- The standard print template of each master-data list, made from the "
                                  "list's dictionary columns by\n"
                                  "-- masterListTemplatesSql (src/masterdata/MasterListTemplates.h); a test "
                                  "compares this file with it.\n"
                                  "-- A template a user has changed stays his.\n");
    for (const QString& module : masterListModules()) {
        const std::optional<printing::ReportTemplate> tpl = masterListTemplate(conn, module);
        // One failing module makes the whole script nullopt, so no partial file is returned.
        if (!tpl) return std::nullopt;
        // One line per template: the serializer's indented form would make the file several times larger.
        QString json = QString::fromUtf8(
            QJsonDocument::fromJson(printing::TemplateSerializer::save(*tpl)).toJson(QJsonDocument::Compact));
        // Doubling single quotes keeps the JSON intact inside the '...' SQL literal.
        json.replace(QLatin1Char('\''), QLatin1String("''"));
        text += QStringLiteral("INSERT INTO M_Report (ModuleId, RptName, RptData)\n"
                               "VALUES ('%1', '%2', {TEXT_BYTES:'%3'})\n"
                               "ON CONFLICT (ModuleId, RptName) DO NOTHING;\n")
                    .arg(module, printing::DefaultTemplates::kStandardName, json);
    }
    return text;
}

} // namespace jxc

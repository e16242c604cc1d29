/*
 * Parses and runs two goods commands. scale-export writes the goods chosen by --cond conditions to
 * a file for a named scale model. labels types a JSON list of goods codes and counts into the
 * label sheet, lays it out through a report template and writes a PDF. Both parsers split words
 * with splitWords and demand exactly three positional words. Both runners check the working-state
 * operator's rights before doing anything else.
 */
#include "LabelCommands.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/WorkingState.h"
#include "framework/DataDictionary.h"
#include "framework/FormReport.h"
#include "framework/QueryConditions.h"
#include "framework/ReportTemplates.h"
#include "framework/Rights.h"
#include "printing/DefaultTemplates.h"
#include "printing/PdfExporter.h"
#include "printing/ReportLayout.h"
#include "reports/LabelSheet.h"
#include "reports/ScaleExport.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace jxc::cli {

namespace {

// The goods module: its rights govern scale-export, and its fields are the ones --cond may name.
const QString kGoodsModule = QStringLiteral("frmGoods");
const QString kNoRight = QStringLiteral("您没有授权使用该功能！ ");

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// The positional words and the --cond triples of a command; other options with a value in `valued`.
bool splitWords(const QString& command, const QStringList& args, const QStringList& valued, QStringList& words,
                QList<ConditionArg>* conditions, QHash<QString, QString>& options, QString* error) {
    // "--cond" takes the next three words only when `conditions` is given. labels passes none, so
    // --cond there is an unknown option. For "db --cond Code = A1 out" the words are db and out,
    // plus one condition. A valued option given twice keeps its last value.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (conditions && a == QLatin1String("--cond")) {
            if (i + 3 >= args.size()) return fail(error, QStringLiteral("--cond 需要 FIELD OP VALUE 三个参数。"));
            conditions->append({args.at(i + 1), args.at(i + 2), args.at(i + 3)});
            i += 3;
        } else if (valued.contains(a)) {
            if (i + 1 >= args.size()) return fail(error, QStringLiteral("选项 %1 缺少参数。").arg(a));
            options.insert(a, args.at(++i));
        } else if (a.startsWith(QLatin1String("--"))) {
            return fail(error, QStringLiteral("命令 %1 没有选项 %2。").arg(command, a));
        } else {
            words << a;
        }
    }
    return true;
}

bool checkCount(const QString& command, const QStringList& words, int count, QString* error) {
    // The count must match exactly; more words are refused as well as fewer.
    return words.size() == count || fail(error, QStringLiteral("命令 %1 需要 %2 个参数。").arg(command).arg(count));
}

} // namespace

bool parseScaleExportArgs(const QStringList& args, ScaleExportRequest& r, QString* error) {
    QStringList words;
    QHash<QString, QString> options;
    const QString command = QStringLiteral("scale-export");
    if (!splitWords(command, args, {}, words, &r.conditions, options, error) ||
        !checkCount(command, words, 3, error))
        return false;
    r.dbName = words.at(0);
    r.model = words.at(1);
    r.file = words.at(2);
    ScaleModel model;
    // Checking the model here refuses an unknown name at parse time; the model found is not kept.
    if (!ScaleExport::modelByName(r.model, model))
        return fail(error, QStringLiteral("未知的电子秤型号“%1”（可用：%2）。")
                               .arg(r.model, ScaleExport::modelNames().join(QStringLiteral("、"))));
    return true;
}

bool parseLabelsArgs(const QStringList& args, LabelsRequest& r, QString* error) {
    QStringList words;
    QHash<QString, QString> options;
    const QString command = QStringLiteral("labels");
    const QString templateOption = QStringLiteral("--template");
    if (!splitWords(command, args, {templateOption}, words, nullptr, options, error) ||
        !checkCount(command, words, 3, error))
        return false;
    r.dbName = words.at(0);
    r.pdf = words.at(1);
    r.spec = words.at(2);
    r.templateName = options.value(templateOption);
    return true;
}

bool runScaleExport(Connection& conn, const ScaleExportRequest& r, QString* message, QString* error) {
    // A noRight result refuses outright, before any query runs.
    if (resolveModuleRights(conn, workingState().operatorCode, kGoodsModule).noRight) return fail(error, kNoRight);
    // "1=1" selects every goods row when no conditions were given.
    QString condition = QStringLiteral("1=1");
    QList<QueryCondition> conditions;
    if (!conditionsFromArgs(conn, kGoodsModule, r.conditions, conditions, error)) return false;
    if (!conditions.isEmpty()) {
        ConditionText text;
        if (!BuildConditionSql(conn, conditions, text, error)) return false;
        condition = text.condition();
    }
    DataSet list;
    list.setLockType(ltReadOnly);
    if (!list.open(conn, ScaleExport::listSql(condition))) return fail(error, list.errorText());
    if (list.IsEmpty()) return fail(error, QStringLiteral("没有可以导出的数据！"));
    // The model name passed the parse check, so modelByName normally replaces this starting value.
    ScaleModel model = ScaleModel::Toledo;
    ScaleExport::modelByName(r.model, model);
    QString why;
    const ScaleExportResult result = ScaleExport::write(model, list, r.file, &why);
    const QString text = ScaleExport::resultMessage(result, why);
    // Every result other than Written is a failure, with the result's message as the error. On
    // success that message goes to *message.
    if (result != ScaleExportResult::Written) return fail(error, text);
    if (message) *message = text;
    return true;
}

bool runLabels(Connection& conn, const LabelsRequest& r, int* labels, QString* error) {
    // Fonts need a GUI application (jxc-admin makes one for this command); without it Qt would abort.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return fail(error, QStringLiteral("打印标签需要图形程序环境。"));
    const ModuleRights rights = resolveModuleRights(conn, workingState().operatorCode, LabelSheet::kViewId);
    // Refuses when there is no right at all, or when rights were checked and printing is not
    // granted.
    if (rights.noRight || (rights.checked && !rights.grants(QStringLiteral("acPrint"))))
        return fail(error, kNoRight);

    QFile file(r.spec);
    if (!file.open(QIODevice::ReadOnly)) return fail(error, QStringLiteral("不能读取文件“%1”。").arg(r.spec));
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!json.isArray())
        return fail(error, QStringLiteral("文件“%1”不是标签的 JSON 数组：%2").arg(r.spec, parseError.errorString()));

    const QString sql = GetViewSql(conn, LabelSheet::kViewId);
    if (sql.isEmpty()) return fail(error, QStringLiteral("数据字典中没有视图“%1”。").arg(LabelSheet::kViewId));
    LabelSheet sheet(conn);
    QString why;
    if (!sheet.open(sql, &why)) return fail(error, QStringLiteral("数据字典中的SQL语句有语法错误！ ") + why);

    // Each entry is typed into the next row of the sheet, as the form's user would.
    DataSet& rows = sheet.sheet();
    const QJsonArray entries = json.array();
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        const QString code = entry.value(QStringLiteral("Goods")).toString();
        const QJsonValue num = entry.value(QStringLiteral("Num"));
        // Num must be a JSON number without a fraction: 3 is accepted, while 2.5 or the string "3"
        // is refused. The reported position counts from 1.
        if (code.isEmpty() || !num.isDouble() || num.toDouble() != std::trunc(num.toDouble()))
            return fail(error, QStringLiteral("第 %1 项须有 Goods（货品编码）和整数 Num。").arg(i + 1));
        // Rows already in the sheet are overwritten in order before new ones are appended.
        if (i < rows.RecordCount()) {
            rows.setCurrentRow(i);
            rows.Edit();
        } else {
            rows.Append();
        }
        rows.FieldByName(QStringLiteral("Code")).setValue(code);
        // Setting Code makes the sheet look up the goods. If the code did not stay, no such goods
        // exists, and the pending edit is cancelled before failing.
        if (rows.FieldByName(QStringLiteral("Code")).AsString() != code) {
            rows.Cancel();
            return fail(error, QStringLiteral("货品“%1”不存在。").arg(code));
        }
        rows.FieldByName(QStringLiteral("Num")).setValue(num.toInt());
        if (!rows.Post()) return fail(error, rows.errorText());
    }

    // The standard template is used when --template is absent. findByName gives zero or less when
    // no template has the name.
    const QString name = r.templateName.isEmpty() ? printing::DefaultTemplates::kStandardName : r.templateName;
    const int rptId = ReportTemplates(conn, LabelSheet::kViewId).findByName(name);
    if (rptId <= 0) return fail(error, QStringLiteral("没有名为“%1”的标签模板。").arg(name));
    FormReport report;
    report.setDataSet(printing::DefaultTemplates::kMasterSource, &sheet.labels());
    if (!report.prepare(conn, rptId)) return fail(error, QStringLiteral("标签模板“%1”不能装入。").arg(name));
    // The template is prepared with the labels data set bound before the sheet is expanded and
    // laid out.
    sheet.expand();
    const printing::LayoutResult layout = printing::ReportLayout::run(report.tpl(), report.input());
    if (!layout.errors.isEmpty())
        return fail(error, QStringLiteral("标签模板“%1”有错误：%2").arg(name, layout.errors.join(QStringLiteral("；"))));
    if (!printing::PdfExporter::write(layout, r.pdf, name))
        return fail(error, QStringLiteral("不能写入文件“%1”。").arg(r.pdf));
    // Reports how many label records the sheet produced.
    if (labels) *labels = sheet.labels().RecordCount();
    return true;
}

} // namespace jxc::cli

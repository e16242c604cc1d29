/*
 * Carries the report command of the admin tool from its words to printed rows. parseReportArgs
 * fills a ReportRequest. runReport finds the report, checks the operator's rights, sets the date
 * window and turns --cond and --id into conditions. It then runs the report by its kind, since
 * ledger, bank, stock, profit and ledger-summary reports each have their own runner. The result is
 * cost-masked and number-formatted, then printed as tab-separated lines: a header, the rows and an
 * optional footer of sums.
 */
#include "ReportCommand.h"

#include "ReadOnlySql.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/SchemaSource.h"
#include "db/WorkingState.h"
#include "framework/DataDictionary.h"
#include "framework/DayWindow.h"
#include "framework/Rights.h"
#include "reports/Ledger.h"
#include "reports/NumberFormat.h"
#include "reports/ReportDictionary.h"
#include "reports/ReportEngine.h"
#include "reports/StockReports.h"

#include <QFile>
#include <QRegularExpression>

namespace jxc::cli {

using namespace jxc::reports;

namespace {

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

QDate parseDay(const QString& text) {
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

// The summary that opens a detail (its key and caption), for --id.
const ReportSettings* openerOf(const ReportSettings& detail) {
    // The first catalogue entry whose drill-down or ledger detail is this report is the one used.
    for (const ReportSettings& s : reportCatalogue())
        if (s.drill.detailClass == detail.className || s.ledgerDetailClass == detail.className) return &s;
    return nullptr;
}

// The key of a code in the table of a key column (GoodsId -> B_Goods).
QVariant keyOfCode(Connection& conn, const QString& keyField, const QString& code) {
    // Only these six key fields can be given with --id. Any other key field finds no table and
    // returns an invalid QVariant, which runReport refuses as a code that does not exist.
    static const QHash<QString, QPair<QString, QString>> tables = {
        {QStringLiteral("GoodsId"), {QStringLiteral("B_Goods"), QStringLiteral("GoodsId")}},
        {QStringLiteral("ClientId"), {QStringLiteral("B_Client"), QStringLiteral("ClientId")}},
        {QStringLiteral("SupplierId"), {QStringLiteral("B_Supplier"), QStringLiteral("SupplierId")}},
        {QStringLiteral("StoreId"), {QStringLiteral("B_Store"), QStringLiteral("StoreId")}},
        {QStringLiteral("ExeManId"), {QStringLiteral("B_Employ"), QStringLiteral("EmployID")}},
        {QStringLiteral("BankId"), {QStringLiteral("B_Bank"), QStringLiteral("BankID")}}};
    const auto t = tables.value(keyField);
    if (t.first.isEmpty()) return {};
    return conn.scalar(QStringLiteral("select %1 from %2 where Code=:c").arg(t.second, t.first),
                       {{QStringLiteral("c"), code}});
}

QString nameOfKey(Connection& conn, const QString& table, const QString& keyColumn, const QVariant& key) {
    return conn.scalar(QStringLiteral("select Name from %1 where %2=:k").arg(table, keyColumn), {{QStringLiteral("k"), key}})
        .toString();
}

// PostgreSQL answers unquoted column names in lower case: the header spells a name as the report's
// statement or the schema's views and procedures, which it reads from, write it.
QString spelledAs(const QString& name, const QStringList& sources) {
    // The match is whole-word and case-insensitive. For the name goodsid, a source containing
    // GoodsId returns GoodsId. The first source with a match decides, and with none the name stays
    // as the driver gave it.
    const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)),
                                  QRegularExpression::CaseInsensitiveOption);
    for (const QString& text : sources) {
        const QRegularExpressionMatch m = word.match(text);
        if (m.hasMatch()) return m.captured(0);
    }
    return name;
}

QStringList schemaTexts() {
    QStringList texts;
    const SchemaSource schema = SchemaSource::builtIn();
    for (const QString& path : QStringList{schema.viewsFile()} + schema.procedureFiles()) {
        QFile f(path);
        // Files that cannot be opened are skipped, so names that appear only in them keep the
        // driver's spelling.
        if (f.open(QIODevice::ReadOnly)) texts << QString::fromUtf8(f.readAll());
    }
    return texts;
}

} // namespace

bool parseReportArgs(const QStringList& args, ReportRequest& r, QString* error) {
    QStringList words;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // True when n more words follow the current one. For --cond as the third-from-last word,
        // i+3 equals the size and value(3) is false.
        auto value = [&](int n) {
            if (i + n >= args.size()) return false;
            return true;
        };
        if (a == QLatin1String("--start") || a == QLatin1String("--end")) {
            if (!value(1)) return fail(error, QStringLiteral("选项 %1 缺少参数。").arg(a));
            const QDate d = parseDay(args.at(++i));
            if (!d.isValid()) return fail(error, QStringLiteral("日期须写作 YYYY-MM-DD：%1").arg(args.at(i)));
            (a == QLatin1String("--start") ? r.start : r.end) = d;
        } else if (a == QLatin1String("--cond")) {
            if (!value(3)) return fail(error, QStringLiteral("--cond 需要 FIELD OP VALUE 三个参数。"));
            r.conditions.append({args.at(i + 1), args.at(i + 2), args.at(i + 3)});
            i += 3;
        } else if (a == QLatin1String("--id")) {
            if (!value(1)) return fail(error, QStringLiteral("选项 --id 缺少参数。"));
            r.id = args.at(++i);
        } else if (a == QLatin1String("--as-shown")) {
            r.asShown = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return fail(error, QStringLiteral("命令 report 没有选项 %1。").arg(a));
        } else {
            words << a;
        }
    }
    // Exactly two positional words are required: the database name, then the report module.
    if (words.size() != 2) return fail(error, QStringLiteral("命令 report 需要 2 个参数。"));
    r.dbName = words.at(0);
    r.module = words.at(1);
    return true;
}

bool runReport(Connection& conn, const ReportRequest& r, const QDate& today, QTextStream& out, QString* error) {
    const ReportSettings* settings = findReport(r.module);
    // Also refused when the word given equals the report's class name, so a report is selected by
    // its module word, not its class name.
    if (!settings || settings->className == r.module)
        return fail(error, QStringLiteral("未知的报表模块 %1（jxc-admin --help 列出全部报表）。").arg(r.module));
    const QString op = workingState().operatorCode;
    const ModuleRights rights = resolveModuleRights(conn, op, settings->moduleCode());
    if (rights.noRight) return fail(error, QStringLiteral("您没有授权使用该功能！ "));

    ReportEngine engine(conn, *settings);
    engine.setDefaults(today);
    // Dated reports are those with a day window, plus the two alert kinds that take a single day.
    const bool dated = settings->windowDays >= 0 || settings->kind == ReportKind::OrderAlert ||
                       settings->kind == ReportKind::ChargeExpiry;
    QDate start = engine.windowStart();
    QDate end = engine.windowEnd();
    if (dated && (r.start.isValid() || r.end.isValid())) {
        if (settings->kind == ReportKind::OrderAlert || settings->kind == ReportKind::ChargeExpiry)
            start = end = r.end.isValid() ? r.end : r.start;
        else {
            if (r.start.isValid()) start = r.start;
            if (r.end.isValid()) end = r.end;
        }
        // Only a window changed from the engine's defaults is checked and set; without --start or
        // --end the engine keeps its own.
        const QString refused = dateWindowError(start, end);
        if (!refused.isEmpty()) return fail(error, refused);
        engine.setWindow(start, end);
    }

    QList<QueryCondition> conditions;
    if (!conditionsFromArgs(conn, settings->moduleCode(), r.conditions, conditions, error)) return false;

    // --id: the row of the opening summary the detail starts from.
    QString keyCondition;
    QString keyCaption;
    QVariant partnerKey;
    if (!r.id.isEmpty()) {
        const ReportSettings* opener = openerOf(*settings);
        if (!opener) return fail(error, QStringLiteral("报表 %1 不从汇总表打开，不能给出 --id。").arg(r.module));
        // A ledger summary's rows are partners, so its key field is built from the partner: a
        // partner named Client would give ClientId.
        const QString keyField =
            opener->kind == ReportKind::LedgerSummary ? settings->partner + QStringLiteral("Id") : opener->drill.keyField;
        partnerKey = keyOfCode(conn, keyField, r.id);
        if (!partnerKey.isValid() || partnerKey.isNull())
            return fail(error, QStringLiteral("编码“%1”不存在。").arg(r.id));
        // Ledger and stock-quantity details take the key directly instead of as a SQL condition
        // and caption.
        if (opener->kind != ReportKind::LedgerSummary && opener->kind != ReportKind::StockQuantity) {
            keyCondition = QStringLiteral("%1=%2").arg(keyField).arg(partnerKey.toLongLong());
            const QString table = keyField == QLatin1String("ExeManId") ? QStringLiteral("B_Employ")
                                                                          : QStringLiteral("B_") + keyField.chopped(2);
            const QString keyColumn = keyField == QLatin1String("ExeManId") ? QStringLiteral("EmployID") : keyField;
            // Opens with [ and the label. The default case later drops the caption's own first
            // character when prepending this, so a single opening bracket remains.
            keyCaption = QStringLiteral("[%1：%2  ").arg(opener->drill.label, nameOfKey(conn, table, keyColumn, partnerKey));
        }
    }

    DataSet result;
    QString reason;
    bool ok = false;
    switch (settings->kind) {
    case ReportKind::LedgerDetail:
        ok = runLedgerDetail(engine, result, start, end, partnerKey.toInt(), &reason);
        break;
    case ReportKind::BankDetail: {
        // Without --id the first account, as the form's account box starts.
        if (r.id.isEmpty()) partnerKey = conn.scalar(QStringLiteral("select BankID from B_Bank order by BankID limit 1"));
        ok = runBankDetail(engine, result, start, end, partnerKey.toInt(), &reason);
        break;
    }
    case ReportKind::StockQuantity: {
        StockQuery query = stockQueryFrom(conditions, settings->stockFilter);
        const bool hasDate = std::any_of(conditions.cbegin(), conditions.cend(), [](const QueryCondition& c) {
            return c.eName.compare(QLatin1String("BillDate"), Qt::CaseInsensitive) == 0;
        });
        // A BillDate condition given by the user replaces the window; otherwise the window's days
        // bound the stock query.
        if (!hasDate) {
            query.start = start;
            query.end = end;
        }
        QString caption = engine.caption();
        if (!conditions.isEmpty()) {
            ConditionText text;
            if (!BuildConditionSql(conn, conditions, text, error)) return false;
            caption = text.summary;
        }
        // --id: the goods of the summary's row, by its name as the drill-down chooses, and its code.
        if (partnerKey.isValid() && !partnerKey.isNull()) {
            query.goodsCode = r.id;
            query.goodsName = nameOfKey(conn, QStringLiteral("B_Goods"), QStringLiteral("GoodsId"), partnerKey);
            caption = QStringLiteral("[货品名称 包含 %1  %2").arg(query.goodsName, caption.mid(1));
        }
        ok = runStockQuantity(engine, query, caption, result, &reason);
        break;
    }
    case ReportKind::Profit: {
        bool hasDate = false;
        for (const QueryCondition& c : conditions)
            hasDate = hasDate || c.eName.compare(QLatin1String("BillDate"), Qt::CaseInsensitive) == 0;
        if (hasDate) {
            ConditionText text;
            if (!BuildConditionSql(conn, conditions, text, error)) return false;
            // A search failure with no reason is not final: the plain engine run is tried when
            // searchProfit left no active result.
            if (!searchProfit(engine, conditions, text.summary, result, &reason) && !reason.isEmpty()) break;
            ok = result.Active() || engine.run(result, &reason);
        } else {
            ok = engine.run(result, &reason);
        }
        break;
    }
    case ReportKind::LedgerSummary: {
        const bool hasDate = std::any_of(conditions.cbegin(), conditions.cend(), [](const QueryCondition& c) {
            return c.eName.compare(QLatin1String("BillDate"), Qt::CaseInsensitive) == 0;
        });
        if (!hasDate) {
            QueryCondition d;
            d.eName = QStringLiteral("BillDate");
            d.value1 = start.toString(QStringLiteral("yyyy-MM-dd"));
            d.value2 = end.toString(QStringLiteral("yyyy-MM-dd"));
            // Put first so that the window always reaches the ledger summary as a BillDate
            // condition when the user gave none.
            conditions.prepend(d);
        }
        ok = searchLedgerSummary(engine, conditions, engine.caption(), result, &reason);
        break;
    }
    default: {
        QString condition = engine.condition();
        QString caption = engine.caption();
        if (!conditions.isEmpty()) {
            ConditionText text;
            if (!BuildConditionSql(conn, conditions, text, error)) return false;
            // text.sql is appended directly after the trimmed engine condition, so any joining
            // word has to come from text.sql itself.
            condition = condition.trimmed() + text.sql;
            caption += text.summary;
        }
        if (!keyCondition.isEmpty()) {
            condition = keyCondition + QStringLiteral(" and ") + condition;
            caption = keyCaption + caption.mid(1);
        }
        // The window alone stays the engine's own, so a report with monthly totals reads them.
        if (!conditions.isEmpty() || !keyCondition.isEmpty()) engine.setCondition(condition, caption);
        ok = engine.run(result, &reason);
    }
    }
    if (!ok) return fail(error, reason.isEmpty() ? QStringLiteral("执行报表失败！") : reason);
    // Cost columns are masked for operators who may not see cost, before numbers are formatted.
    engine.applyCostMask(result, ReportEngine::maySeeCost(conn, op));
    applyNumberFormats(result);

    // Columns: every field, or the grid's visible columns.
    QList<int> shown;
    QStringList titles;
    if (r.asShown && settings->kind == ReportKind::GoodsStock) {
        // Its columns are the statement's own, one per store: the grid shows them all.
        for (int i = 0; i < result.FieldCount(); ++i) {
            shown << i;
            titles << result.Fields(i).FieldName();
        }
    } else if (r.asShown) {
        ViewColumns columns;
        if (!LoadGridColumns(conn, settings->moduleCode(), columns)) return fail(error, conn.lastError().description);
        for (const ViewColumn& c : columns) {
            // Grid columns keep the grid's order. Hidden columns and columns absent from the
            // result are dropped.
            const int index = result.fieldIndex(c.fieldName);
            if (!c.visible || index < 0) continue;
            shown << index;
            titles << (c.title.isEmpty() ? c.fieldName : c.title);
        }
    } else {
        const QStringList sources = QStringList{engine.reportSql()} + schemaTexts();
        for (int i = 0; i < result.FieldCount(); ++i) {
            shown << i;
            titles << spelledAs(result.Fields(i).FieldName(), sources);
        }
    }
    out << titles.join(QLatin1Char('\t')) << '\n';
    for (int row = 0; row < result.RecordCount(); ++row) {
        QStringList cells;
        for (int index : shown)
            cells << (r.asShown ? escapeCell(result.displayTextAt(row, index)) : formatCell(result.valueAt(row, index)));
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
    if (settings->footer != FooterKind::None) {
        // Server footers come from the engine. Grid footers are summed here over the footer fields
        // after the first.
        const QHash<QString, double> sums = settings->footer == FooterKind::Server
                                                ? engine.footerSums(result)
                                                : ReportEngine::gridSums(result, settings->footerFields.mid(1));
        QStringList cells;
        for (int index : shown) {
            const QString name = result.Fields(index).FieldName();
            int at = -1;
            for (int i = 0; i < settings->footerFields.size() && at < 0; ++i)
                if (settings->footerFields.at(i).compare(name, Qt::CaseInsensitive) == 0) at = i;
            // The first footer field names the column that carries the 合计 label, a later field
            // gets its sum, and any other column stays empty. With footer fields Name, Qty and
            // Amount, 合计 goes under Name and sums go under Qty and Amount.
            if (at == 0)
                cells << QStringLiteral("合计");
            else if (at > 0)
                cells << (r.asShown ? formatNumber(sums.value(settings->footerFields.at(at)), name)
                                    : formatCell(sums.value(settings->footerFields.at(at))));
            else
                cells << QString();
        }
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
    out.flush();
    return true;
}

// Lists each catalogue report, one per line, as its module code padded to 22 characters followed
// by its menu caption.
QString reportModulesHelp() {
    QString text;
    for (const ReportSettings& s : reportCatalogue())
        text += QStringLiteral("  %1  %2\n").arg(s.moduleCode().leftJustified(22), s.menuCaption);
    return text;
}

} // namespace jxc::cli

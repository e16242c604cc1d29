/*
 * Builds the default report templates from a form's columns: list() lays out a title, a boxed
 * table and totals, and bill() lays out a company and head block repeated on every page, the lines
 * table, totals, the amount in words and the signature row. Table decides the paper orientation
 * and scales the designed column widths to the printable width. The band helpers place each cell
 * at the x and width Table computed for the same column index, so headers, data and total cells
 * line up. Positions are millimetres within their band, and cell text holds bracketed expressions
 * for the report engine to evaluate.
 */
#include "DefaultTemplates.h"

#include <algorithm>
#include <numeric>

namespace jxc::printing {

namespace {

// Height of every table row, header row and total row, and of each row of a bill's head fields.
constexpr double kRowHeight = 6;
constexpr double kTableFont = 9;
constexpr double kPortraitWidth = 190; // A4 portrait less the default margins

// True for a name that needs no extra brackets: a letter or underscore first, then letters, digits
// or underscores, so "Qty_2" passes while "Unit Price" and "2nd" do not.
bool isPlainName(const QString& s) {
    if (s.isEmpty() || !(s[0].isLetter() || s[0] == u'_')) return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
}

// Summed columns and columns with a number pattern are right-aligned; a date pattern such as
// "yyyy-mm-dd" has neither '0' nor '#', so dates stay left-aligned.
bool isNumeric(const TemplateColumn& c) {
    return c.summed || c.displayFormat.contains(u'0') || c.displayFormat.contains(u'#');
}

ReportObject text(const QString& name, const QRectF& r, const QString& content, double size = kTableFont) {
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.x = r.x();
    o.y = r.y();
    o.width = r.width();
    o.height = r.height();
    o.text = content;
    o.font.size = size;
    return o;
}

// Table cells sit at the top of their band and are boxed on all four sides, so adjacent cells
// share borders.
ReportObject cell(const QString& name, double x, double width, const QString& content) {
    ReportObject o = text(name, QRectF(x, 0, width, kRowHeight), content);
    o.frame.left = o.frame.top = o.frame.right = o.frame.bottom = true;
    return o;
}

ReportObject centered(const QString& name, double y, double width, double height, const QString& content,
                      double size, bool bold) {
    ReportObject o = text(name, QRectF(0, y, width, height), content, size);
    o.hAlign = HAlign::Center;
    o.font.bold = bold;
    return o;
}

// Paper and the columns' printed widths: landscape when the designed widths do not fit upright, then
// scaled to fill the width exactly.
struct Table {
    PageSettings page;
    double width = 0;
    QList<double> x, widths;

    // Example: widths 30, 40 and 50 sum to 120, which fits upright; with a printable width of 190
    // the factor k is about 1.583, giving widths 47.5, 63.3 and 79.2 at x 0, 47.5 and 110.8,
    // ending exactly at 190.
    explicit Table(const QList<TemplateColumn>& columns) {
        const double natural = std::accumulate(columns.begin(), columns.end(), 0.0,
                                               [](double s, const TemplateColumn& c) { return s + c.width; });
        // Only the designed total decides the orientation; the scaling below then stretches or
        // shrinks every column by the same factor.
        if (natural > kPortraitWidth) page.orientation = Orientation::Landscape;
        width = page.sizeMm().width() - page.margins.left - page.margins.right;
        // With no columns, or only zero widths, the factor is 0 rather than a division by zero,
        // and every column gets no width.
        const double k = natural > 0 ? width / natural : 0;
        double at = 0;
        for (const TemplateColumn& c : columns) {
            x << at;
            widths << c.width * k;
            at += c.width * k;
        }
    }
};

Band band(BandKind kind, const QString& name, double height, const QString& source = {}) {
    Band b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    b.dataSource = source;
    return b;
}

Band columnHeader(const QList<TemplateColumn>& columns, const Table& t) {
    Band b = band(BandKind::ColumnHeader, QStringLiteral("columnHeader"), kRowHeight);
    for (int i = 0; i < columns.size(); ++i) {
        // Header and data cells index t.x and t.widths with the same i, which Table filled in the
        // order of this same column list.
        ReportObject o = cell(u"head_" + columns[i].field, t.x[i], t.widths[i], columns[i].title);
        o.hAlign = HAlign::Center;
        o.font.bold = true;
        b.objects << o;
    }
    return b;
}

Band dataBand(const QList<TemplateColumn>& columns, const Table& t, const QString& source) {
    Band b = band(BandKind::MasterData, QStringLiteral("data"), kRowHeight, source);
    for (int i = 0; i < columns.size(); ++i) {
        const TemplateColumn& c = columns[i];
        // The data cell prints the bare field of the current row; the band's data source supplies
        // that row.
        ReportObject o = cell(c.field, t.x[i], t.widths[i], DefaultTemplates::fieldExpression({}, c.field));
        o.displayFormat = c.displayFormat;
        o.hAlign = isNumeric(c) ? HAlign::Right : HAlign::Left;
        b.objects << o;
    }
    return b;
}

// "合计" over the columns before the first summed one, each summed column's total under it, empty cells
// elsewhere. Nothing when no column is summed.
QList<ReportObject> totalRow(const QList<TemplateColumn>& columns, const Table& t, double y) {
    // Example: columns A, B, C (summed) and D give a label box from 0 to t.x[2] spanning A and B,
    // a SUM cell under C and an empty boxed cell under D.
    const auto first = std::find_if(columns.begin(), columns.end(), [](const auto& c) { return c.summed; });
    if (first == columns.end()) return {};
    const int firstSummed = int(first - columns.begin());
    QList<ReportObject> row;
    // When the first column is itself summed there is nothing to its left, so no label is made.
    if (firstSummed > 0) {
        ReportObject label = cell(QStringLiteral("totalLabel"), 0, t.x[firstSummed], QStringLiteral("合计"));
        label.hAlign = HAlign::Center;
        label.font.bold = true;
        row << label;
    }
    for (int i = firstSummed; i < columns.size(); ++i) {
        const TemplateColumn& c = columns[i];
        const QString sum =
            c.summed ? QString(u"[SUM(" + DefaultTemplates::fieldExpression({}, c.field) + u")]") : QString();
        ReportObject o = cell(u"total_" + c.field, t.x[i], t.widths[i], sum);
        o.displayFormat = c.displayFormat;
        o.hAlign = HAlign::Right;
        row << o;
    }
    // Every cell is moved to the caller's y; both templates pass 0, the top of their summary band.
    for (ReportObject& o : row)
        o.y = y;
    return row;
}

// Height 6, with the page number text from 1 to 6 at size 8, centred across the printable width.
Band pageFooter(double width) {
    Band b = band(BandKind::PageFooter, QStringLiteral("pageFooter"), 6);
    b.objects << centered(QStringLiteral("pageNo"), 1, width, 5,
                          QStringLiteral("第[PAGE#]页 共[TOTALPAGES]页"), 8, false);
    return b;
}

} // namespace

QStringList DefaultTemplates::companyFields() {
    return {QStringLiteral("CorpName"),  QStringLiteral("Address"), QStringLiteral("Tel"),
            QStringLiteral("LawPerson"), QStringLiteral("TaxNo"),   QStringLiteral("Bank"),
            QStringLiteral("BankId")};
}

// Examples: ("", "Qty") gives "[Qty]", ("Master", "Qty") gives "[Master.Qty]", and ("", "Unit
// Price") gives "[[Unit Price]]"; a source that is not a plain name also selects the doubled
// brackets.
QString DefaultTemplates::fieldExpression(const QString& source, const QString& field) {
    const QString name = source.isEmpty() ? field : source + u'.' + field;
    if (isPlainName(field) && (source.isEmpty() || isPlainName(source))) return u'[' + name + u']';
    return u"[[" + name + u"]]";
}

ReportTemplate DefaultTemplates::list(const ListTemplateSpec& spec) {
    // Table is built first because the orientation and printable width it chooses size every band
    // below.
    const Table t(spec.columns);
    ReportTemplate tpl;
    tpl.name = kStandardName;
    tpl.page = t.page;

    // The title band is 18 high: the title fills 0 to 10, and the condition and print date share
    // the row from 11 to 17, the condition taking the left 70 percent and wrapping, the date the
    // right 30 percent.
    Band title = band(BandKind::ReportTitle, QStringLiteral("title"), 18);
    title.objects << centered(QStringLiteral("title"), 0, t.width, 10, spec.title, 16, true);
    ReportObject condition =
        text(QStringLiteral("condition"), QRectF(0, 11, t.width * 0.7, 6), u'[' + kConditionVariable + u']');
    condition.wordWrap = true;
    ReportObject date = text(QStringLiteral("printDate"), QRectF(t.width * 0.7, 11, t.width * 0.3, 6),
                             QStringLiteral("打印日期：[DATE]"));
    date.hAlign = HAlign::Right;
    title.objects << condition << date;
    tpl.bands << title << columnHeader(spec.columns, t) << dataBand(spec.columns, t, kMasterSource);

    // The summary band is added only when some column is summed; the page footer follows either
    // way.
    const QList<ReportObject> totals = totalRow(spec.columns, t, 0);
    if (!totals.isEmpty()) {
        Band summary = band(BandKind::Summary, QStringLiteral("summary"), kRowHeight);
        summary.objects = totals;
        tpl.bands << summary;
    }
    tpl.bands << pageFooter(t.width);
    return tpl;
}

ReportTemplate DefaultTemplates::bill(const BillTemplateSpec& spec) {
    const Table t(spec.lines);
    ReportTemplate tpl;
    tpl.name = kStandardName;
    tpl.page = t.page;

    // Company, title and head on every page, so each sheet of a long bill says whose and which it is.
    Band head = band(BandKind::PageHeader, QStringLiteral("billHead"), 0);
    // Company name from 0 to 8, contact line from 8 to 13 and title from 14 to 24; the head fields
    // start below, at 26.
    head.objects << centered(QStringLiteral("corpName"), 0, t.width, 8, QStringLiteral("[Company.CorpName]"),
                             14, true)
                 << centered(QStringLiteral("corpContact"), 8, t.width, 5,
                             QStringLiteral("地址：[Company.Address]　电话：[Company.Tel]"), 9, false)
                 << centered(QStringLiteral("title"), 14, t.width, 10, spec.title, 16, true);
    // back() is the title, the last object added above.
    head.objects.back().font.underline = true;
    constexpr int kPerRow = 3;
    const double fieldWidth = t.width / kPerRow;
    double y = 26;
    // Field i goes to row i / 3 and column i % 3: the fifth field (i 4) lands in the second row,
    // middle column, at y 32.
    for (int i = 0; i < spec.headFields.size(); ++i) {
        const TemplateColumn& f = spec.headFields[i];
        const double top = y + (i / kPerRow) * kRowHeight;
        ReportObject o =
            text(u"head_" + f.field, QRectF((i % kPerRow) * fieldWidth, top, fieldWidth, kRowHeight),
                 f.title + u'：' + fieldExpression(kMasterSource, f.field));
        o.displayFormat = f.displayFormat;
        head.objects << o;
    }
    // Rounds the row count up: five fields give (5 + 2) / 3 = 2 rows, so 26 + 12 + 1 = 39; with no
    // head fields the band is 27 high.
    head.height = y + (spec.headFields.size() + kPerRow - 1) / kPerRow * kRowHeight + 1;
    tpl.bands << head << columnHeader(spec.lines, t) << dataBand(spec.lines, t, kDetailSource);

    Band summary = band(BandKind::Summary, QStringLiteral("summary"), 0);
    summary.objects = totalRow(spec.lines, t, 0);
    // The next row starts under the total row when there is one, otherwise at the top of the band.
    y = summary.objects.isEmpty() ? 0 : kRowHeight;
    QString amount = spec.amountInWords ? spec.amountField : QString();
    // With amountInWords on and no amountField, the search runs from the last line column and
    // stops at the first summed one; with neither, amount stays empty and no amount row is
    // printed.
    for (auto it = spec.lines.crbegin(); spec.amountInWords && amount.isEmpty() && it != spec.lines.crend();
         ++it)
        if (it->summed) amount = it->field;
    if (!amount.isEmpty()) {
        ReportObject words = cell(QStringLiteral("amountInWords"), 0, t.width,
                                  u"金额大写：[DToCC(SUM(" + fieldExpression({}, amount) + u"))]");
        words.y = y;
        summary.objects << words;
        y += kRowHeight;
    }
    // Operator and date sit 1 below the last row. Example: totals plus amount in words put y at
    // 12, so this row spans 13 to 19 and the band is 19 high.
    ReportObject op = text(QStringLiteral("operator"), QRectF(0, y + 1, t.width / 2, kRowHeight),
                           u"制单人：" + fieldExpression(kMasterSource, spec.operatorField));
    ReportObject date = text(QStringLiteral("printDate"), QRectF(t.width / 2, y + 1, t.width / 2, kRowHeight),
                             QStringLiteral("打印日期：[DATE]"));
    date.hAlign = HAlign::Right;
    summary.objects << op << date;
    summary.height = y + 1 + kRowHeight;
    tpl.bands << summary << pageFooter(t.width);
    return tpl;
}

} // namespace jxc::printing

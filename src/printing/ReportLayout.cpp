/*
 * Lays a report template out onto pages in one walk over the master rows. Paginator takes the
 * first band of each kind, pairs group headers with footers by their expression and precomputes
 * every group's key per row. For each row it closes the groups whose key changed, innermost first,
 * then opens new ones and places the data band. It breaks the page when a band would reach the
 * footer area. Every band prints through one LayoutContext whose row, scope and page are set just
 * before. ReportLayout::run makes a second pass only when a text mentions TOTALPAGES, passing the
 * first pass's page count.
 */
#include "ReportLayout.h"

#include "BandPrinter.h"
#include "LayoutContext.h"

#include <limits>

namespace jxc::printing {

namespace {

struct Group {
    const Band* header = nullptr;
    const Band* footer = nullptr;
    // The group expression as a text template; a bare expression is wrapped in brackets.
    std::optional<TextTemplate> key;
};

class Paginator {
public:
    Paginator(const ReportTemplate& tpl, const ReportInput& input, int totalPages)
        : m_tpl(tpl), m_page(tpl.page), m_totalPages(totalPages) {
        collectBands();
        // Without a MasterData band the first source added is still looked up, but m_rows stays 0,
        // so no data rows print.
        m_masterSource = m_master ? input.source(m_master->dataSource) : input.source({});
        m_rows = m_master && m_masterSource ? m_masterSource->rowCount() : 0;
        // Created here, once the master source is known.
        m_ctx.emplace(input, m_masterSource, m_master ? m_master->dataSource : QString());
        if (m_master && !m_masterSource)
            m_errors
                << QStringLiteral("%1: no data source named '%2'").arg(m_master->name, m_master->dataSource);
    }

    LayoutResult run() {
        computeGroupKeys();
        startPage();
        std::vector<int> groupStart(m_groups.size(), 0);
        for (int r = 0; r < m_rows; ++r) {
            // changed is the outermost level whose key differs from the previous row; it and every
            // inner level close and reopen. With groups Region, City and rows (N,A) then (N,B),
            // changed is 1. Row 0 opens every level; an unchanged row leaves changed past the last
            // level.
            int changed = r == 0 ? 0 : int(m_groups.size());
            for (int g = 0; r > 0 && g < int(m_groups.size()); ++g)
                if (m_keys[g][r] != m_keys[g][r - 1]) {
                    changed = g;
                    break;
                }
            for (int g = int(m_groups.size()) - 1; r > 0 && g >= changed; --g)
                if (m_groups[g].footer) put(*m_groups[g].footer, groupStart[g], r, r - 1);
            for (int g = changed; g < int(m_groups.size()); ++g) {
                groupStart[g] = r;
                // A header's scope is its whole group, found by looking ahead, so totals in
                // headers work.
                if (m_groups[g].header) put(*m_groups[g].header, r, groupEnd(g, r), r);
            }
            putMaster(r);
        }
        // After the last row every open group closes; with no rows no group band prints.
        for (int g = int(m_groups.size()) - 1; m_rows > 0 && g >= 0; --g)
            if (m_groups[g].footer) put(*m_groups[g].footer, groupStart[g], m_rows, m_rows - 1);
        putColumnFooter();
        // Set before the summary so a page break it causes does not repeat the column footer.
        m_dataFinished = true;
        // The summary totals all rows; with no rows its row is -1, so master fields read null.
        if (m_summary) put(*m_summary, 0, m_rows, m_rows - 1);
        finishPage();

        LayoutResult result;
        result.pages = std::move(m_pages);
        result.errors = m_errors + m_printer.errors();
        return result;
    }

private:
    void collectBands() {
        for (const Band& b : m_tpl.bands) {
            switch (b.kind) {
            case BandKind::ReportTitle:
                // Only the first band of each kind is used; later ones are ignored.
                m_title = m_title ? m_title : &b;
                break;
            case BandKind::PageHeader:
                m_pageHeader = m_pageHeader ? m_pageHeader : &b;
                break;
            case BandKind::ColumnHeader:
                m_columnHeader = m_columnHeader ? m_columnHeader : &b;
                break;
            case BandKind::MasterData:
                m_master = m_master ? m_master : &b;
                break;
            case BandKind::ColumnFooter:
                m_columnFooter = m_columnFooter ? m_columnFooter : &b;
                break;
            case BandKind::PageFooter:
                m_pageFooter = m_pageFooter ? m_pageFooter : &b;
                break;
            case BandKind::Summary:
                m_summary = m_summary ? m_summary : &b;
                break;
            case BandKind::GroupHeader:
            case BandKind::GroupFooter: {
                // Header and footer of one group share its expression; the first one named is the outermost.
                Group* g = nullptr;
                for (Group& existing : m_groups) {
                    const Band* other = existing.header ? existing.header : existing.footer;
                    // Bands are paired by exact expression text; a second header with the same
                    // expression replaces the first.
                    if (other->groupExpression == b.groupExpression) g = &existing;
                }
                if (!g) g = &m_groups.emplace_back();
                (b.kind == BandKind::GroupHeader ? g->header : g->footer) = &b;
                break;
            }
            }
        }
        for (Group& g : m_groups) {
            const QString expr = (g.header ? g.header : g.footer)->groupExpression.trimmed();
            // A bare field name such as Region becomes [Region]; text that already has a bracket
            // is used as written.
            g.key.emplace(expr.contains(u'[') ? expr : u'[' + expr + u']');
        }
    }

    void computeGroupKeys() {
        m_keys.assign(m_groups.size(), {});
        for (size_t g = 0; g < m_groups.size(); ++g) {
            const Band* band = m_groups[g].header ? m_groups[g].header : m_groups[g].footer;
            QStringList faults;
            m_keys[g].reserve(m_rows);
            for (int r = 0; r < m_rows; ++r) {
                m_ctx->setRow(r);
                // Scope is the row itself, so a total inside a group key sees one row.
                m_ctx->setScope(r, r + 1);
                m_keys[g].push_back(m_groups[g].key->evaluate(*m_ctx, {}, faults));
            }
            // Each fault is reported once per group, not once per row.
            faults.removeDuplicates();
            for (const QString& f : faults)
                m_errors << QStringLiteral("%1 group: %2").arg(band->name, f);
        }
    }

    // First row after the group of level g that starts at row r.
    int groupEnd(int g, int r) const {
        // A level ends where it or any outer level changes: with keys Region, City and rows
        // (N,A),(N,A),(S,A), groupEnd(1,0) is 2 although City stays A.
        int end = r + 1;
        for (; end < m_rows; ++end) {
            bool same = true;
            for (int k = 0; k <= g && same; ++k)
                same = m_keys[k][end] == m_keys[k][r];
            if (!same) break;
        }
        return end;
    }

    bool continuous() const { return m_page.paper == PaperKind::Continuous; }
    double contentWidth() const {
        return m_page.sizeMm().width() - m_page.margins.left - m_page.margins.right;
    }
    // Page header and footer skip page 1 unless printOnFirstPage is set.
    bool onPage(const Band* b) const { return b && (m_pageNo > 1 || b->printOnFirstPage); }
    double footerHeight() const { return onPage(m_pageFooter) ? m_pageFooter->height : 0; }
    double limit() const {
        // Continuous paper never breaks.
        if (continuous()) return std::numeric_limits<double>::infinity();
        // Room for the column footer is reserved only when there is a data band to go with it.
        const double columnFooter = m_master && m_columnFooter ? m_columnFooter->height : 0;
        return m_page.sizeMm().height() - m_page.margins.bottom - footerHeight() - columnFooter;
    }

    void startPage() {
        ++m_pageNo;
        m_pages.push_back(LayoutPage{m_page.sizeMm(), {}});
        m_y = m_page.margins.top;
        m_pageFirstRow = m_nextRow;
        m_column = -1;
        // Headers see the next row to print, clamped to the last; with no rows this is -1.
        const int row = std::min(m_nextRow, m_rows - 1);
        if (m_pageNo == 1 && m_title) place(*m_title, 0, m_rows, row);
        // Page and column headers get an empty scope, so their totals give 0 or null.
        if (onPage(m_pageHeader)) place(*m_pageHeader, m_pageFirstRow, m_pageFirstRow, row);
        if (m_master && m_columnHeader) place(*m_columnHeader, m_pageFirstRow, m_pageFirstRow, row);
        // ensureRoom never breaks a page with nothing below its headers, so a band taller than the
        // page is placed anyway instead of breaking without end.
        m_emptyY = m_y;
    }

    void putColumnFooter() {
        if (m_master && m_columnFooter && !m_columnFooterDone)
            place(*m_columnFooter, m_pageFirstRow, m_nextRow, m_nextRow - 1);
        m_columnFooterDone = true;
    }

    void finishPage() {
        putColumnFooter();
        if (onPage(m_pageFooter)) {
            // On cut sheets the footer sits against the bottom margin; on continuous paper it
            // follows the content.
            const double y =
                continuous() ? m_y : m_page.sizeMm().height() - m_page.margins.bottom - m_pageFooter->height;
            m_y = y;
            place(*m_pageFooter, m_pageFirstRow, m_nextRow, m_nextRow - 1);
        }
        // Continuous pages shrink to their content plus the bottom margin.
        if (continuous()) m_pages.back().sizeMm.setHeight(m_y + m_page.margins.bottom);
    }

    // Breaks the page unless the band fits; a page with nothing but its headers takes any band.
    void ensureRoom(double height) {
        // The 1e-6 mm tolerance lets bands that sum exactly to the limit fit despite rounding.
        if (m_y + height <= limit() + 1e-6 || m_y <= m_emptyY + 1e-6) return;
        finishPage();
        // A break during the data gives the new page its own column footer; one during the summary
        // does not.
        m_columnFooterDone = m_dataFinished;
        startPage();
    }

    void put(const Band& band, int scopeBegin, int scopeEnd, int row) {
        ensureRoom(band.height);
        place(band, scopeBegin, scopeEnd, row);
    }

    void place(const Band& band, int scopeBegin, int scopeEnd, int row, double x = -1) {
        m_ctx->setRow(row);
        m_ctx->setScope(scopeBegin, scopeEnd);
        m_ctx->setPage(m_pageNo, m_totalPages);
        m_printer.print(band, QPointF(x < 0 ? m_page.margins.left : x, m_y), *m_ctx, m_pages.back());
        m_y += band.height;
        // Any full-width band ends a line of columns, so the next data row starts a new line.
        m_column = -1;
    }

    void putMaster(int r) {
        // A column count below 1 counts as one.
        const int columns = std::max(1, m_page.columns);
        // 190 mm of content, 3 columns and a 5 mm gap give (190 - 10) / 3 = 60 mm per column.
        const double width = (contentWidth() - m_page.columnGap * (columns - 1)) / columns;
        // Room is checked only when a new line of columns starts, after the last line filled up or
        // was interrupted.
        if (m_column < 0 || m_column >= columns) {
            ensureRoom(m_master->height);
            m_rowTop = m_y;
            m_column = 0;
        }
        const double x = m_page.margins.left + m_column * (width + m_page.columnGap);
        const int column = m_column;
        // Each cell of a line starts at the line's top; after the last cell m_y ends at the line's
        // top plus band height plus rowGap.
        m_y = m_rowTop;
        place(*m_master, r, r + 1, r, x);
        m_y += m_page.rowGap;
        m_column = column + 1;
        m_nextRow = r + 1;
    }

    const ReportTemplate& m_tpl;
    const PageSettings& m_page;
    const int m_totalPages;
    const Band *m_title = nullptr, *m_pageHeader = nullptr, *m_columnHeader = nullptr, *m_master = nullptr,
               *m_columnFooter = nullptr, *m_pageFooter = nullptr, *m_summary = nullptr;
    std::vector<Group> m_groups;
    std::vector<std::vector<QString>> m_keys;
    const ReportDataSource* m_masterSource = nullptr;
    int m_rows = 0;
    std::optional<LayoutContext> m_ctx;
    BandPrinter m_printer;
    QStringList m_errors;

    std::vector<LayoutPage> m_pages;
    int m_pageNo = 0;
    int m_pageFirstRow = 0, m_nextRow = 0;
    double m_y = 0, m_emptyY = 0, m_rowTop = 0;
    int m_column = -1;
    bool m_columnFooterDone = false;
    bool m_dataFinished = false;
};

// A case-blind text search over object texts; any mention counts, even inside a longer word.
bool usesTotalPages(const ReportTemplate& tpl) {
    for (const Band& b : tpl.bands)
        for (const ReportObject& o : b.objects)
            if (o.text.contains(QLatin1String("TOTALPAGES"), Qt::CaseInsensitive)) return true;
    return false;
}

} // namespace

LayoutResult ReportLayout::run(const ReportTemplate& tpl, const ReportInput& input) {
    // The first pass passes 0 as the total page count.
    LayoutResult first = Paginator(tpl, input, 0).run();
    if (!usesTotalPages(tpl)) return first;
    // Band heights do not depend on texts, so the second pass breaks pages at the same rows.
    return Paginator(tpl, input, int(first.pages.size())).run();
}

} // namespace jxc::printing

/*
 * Builds the SQL and bound parameters a selection dialog opens, from a base query plus
 * contains-filters on the code or name column. InitialSelectionQuery chooses the first list from
 * the filters passed in and hands the single-filter cases to SearchSelectionQuery. For an empty
 * search, SearchSelectionQuery calls back into InitialSelectionQuery with no filters. Typed text
 * only ever reaches the SQL as a bound parameter.
 */
#include "SelectionQuery.h"

#include "db/Connection.h"
#include "framework/SqlHelpers.h"

#include <QRegularExpression>

namespace jxc {

namespace {

QString containsPattern(const QString& text) {
    // The text is escaped and wrapped, so "ab" becomes a pattern of the form %ab% that matches
    // anywhere in the column.
    return QLatin1Char('%') + likeEscaped(text) + QLatin1Char('%');
}

QString withWhere(const QString& baseSql) {
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Any whole word "where", in any letter case, counts as present; otherwise "where 1=1" is
    // added so every filter can start with "and".
    return baseSql.contains(where) ? baseSql : baseSql + QStringLiteral(" where 1=1 ");
}

QString likeParam(Connection& conn, const QString& column, const QString& param) {
    // likeTerm builds the per-connection match expression for the column, while the text itself
    // stays a :param binding.
    return likeTerm(conn, column, QLatin1Char(':') + param);
}

QString orderBy(const SelectionSpec& spec) {
    return QStringLiteral(" order by ") + spec.codeField;
}

} // namespace

SelectionQuery InitialSelectionQuery(Connection& conn, const SelectionSpec& spec, const QString& codeFilter,
                                     const QString& nameFilter) {
    SelectionQuery q;
    q.params = spec.baseParams;
    const QString base = withWhere(spec.baseSql);
    // With both filters the terms are joined with "or": code matches the code text, name matches
    // the name text, and for goods the main and extra barcodes also match the code text.
    if (!codeFilter.isEmpty() && !nameFilter.isEmpty()) {
        QStringList terms{likeParam(conn, spec.codeField, QStringLiteral("CodeFilter")),
                          likeParam(conn, spec.nameField, QStringLiteral("NameFilter"))};
        q.params.insert(QStringLiteral("CodeFilter"), containsPattern(codeFilter));
        q.params.insert(QStringLiteral("NameFilter"), containsPattern(nameFilter));
        if (spec.goods) {
            terms << likeParam(conn, QStringLiteral("BarCode"), QStringLiteral("BarFilter"))
                  << QStringLiteral(
                         "exists (select 1 from B_BarCode x where x.GoodsId=B_Goods.GoodsId and %1)")
                         .arg(likeParam(conn, QStringLiteral("x.BarCode"), QStringLiteral("ExtraBarFilter")));
            // Both barcode terms reuse the code filter text under separate parameter names.
            q.params.insert(QStringLiteral("BarFilter"), containsPattern(codeFilter));
            q.params.insert(QStringLiteral("ExtraBarFilter"), containsPattern(codeFilter));
        }
        q.sql = base + QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + QLatin1Char(')') +
                orderBy(spec);
        // The combo is set to name while the text shown is the code filter.
        q.filterField = FilterField::Name;
        q.filterText = codeFilter;
    } else if (!codeFilter.isEmpty()) {
        q = SearchSelectionQuery(conn, spec, FilterField::Code, codeFilter);
    } else if (!nameFilter.isEmpty()) {
        q = SearchSelectionQuery(conn, spec, FilterField::Name, nameFilter);
    } else {
        // A list of tens of thousands of goods must still open at once.
        q.sql = base + orderBy(spec) + QStringLiteral(" limit %1").arg(kSelectionRowLimit);
        q.filterField = FilterField::Name;
        q.hintVisible = true;
    }
    return q;
}

SelectionQuery SearchSelectionQuery(Connection& conn, const SelectionSpec& spec, FilterField field,
                                    const QString& text) {
    if (text.isEmpty()) {
        // An empty search gives the unfiltered first list but keeps the combo on the field that
        // was chosen.
        SelectionQuery all = InitialSelectionQuery(conn, spec, {}, {});
        all.filterField = field;
        return all;
    }
    SelectionQuery q;
    q.params = spec.baseParams;
    const QString column = field == FilterField::Code ? spec.codeField : spec.nameField;
    q.sql = withWhere(spec.baseSql) + QStringLiteral(" and ") +
            likeParam(conn, column, QStringLiteral("Filter")) + orderBy(spec);
    q.params.insert(QStringLiteral("Filter"), containsPattern(text));
    q.filterField = field;
    q.filterText = text;
    return q;
}

} // namespace jxc

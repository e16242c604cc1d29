#include "SelectionQuery.h"

#include "db/Backend.h"
#include "db/Connection.h"

#include <QRegularExpression>

namespace jxc {

namespace {

// "%text%" with the pattern characters of the text escaped by "!".
QString containsPattern(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('!'), QLatin1String("!!"))
        .replace(QLatin1Char('%'), QLatin1String("!%"))
        .replace(QLatin1Char('_'), QLatin1String("!_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString withWhere(const QString& baseSql) {
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return baseSql.contains(where) ? baseSql : baseSql + QStringLiteral(" where 1=1 ");
}

QString likeTerm(Connection& conn, const QString& column, const QString& param) {
    return QStringLiteral("%1 %2 :%3 escape '!'").arg(column, conn.backend().likeOperator(), param);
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
    if (!codeFilter.isEmpty() && !nameFilter.isEmpty()) {
        QStringList terms{likeTerm(conn, spec.codeField, QStringLiteral("CodeFilter")),
                          likeTerm(conn, spec.nameField, QStringLiteral("NameFilter"))};
        q.params.insert(QStringLiteral("CodeFilter"), containsPattern(codeFilter));
        q.params.insert(QStringLiteral("NameFilter"), containsPattern(nameFilter));
        if (spec.goods) {
            terms << likeTerm(conn, QStringLiteral("BarCode"), QStringLiteral("BarFilter"))
                  << QStringLiteral(
                         "exists (select 1 from B_BarCode x where x.GoodsId=B_Goods.GoodsId and %1)")
                         .arg(likeTerm(conn, QStringLiteral("x.BarCode"), QStringLiteral("ExtraBarFilter")));
            q.params.insert(QStringLiteral("BarFilter"), containsPattern(codeFilter));
            q.params.insert(QStringLiteral("ExtraBarFilter"), containsPattern(codeFilter));
        }
        q.sql = base + QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + QLatin1Char(')') +
                orderBy(spec);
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
        SelectionQuery all = InitialSelectionQuery(conn, spec, {}, {});
        all.filterField = field;
        return all;
    }
    SelectionQuery q;
    q.params = spec.baseParams;
    const QString column = field == FilterField::Code ? spec.codeField : spec.nameField;
    q.sql = withWhere(spec.baseSql) + QStringLiteral(" and ") +
            likeTerm(conn, column, QStringLiteral("Filter")) + orderBy(spec);
    q.params.insert(QStringLiteral("Filter"), containsPattern(text));
    q.filterField = field;
    q.filterText = text;
    return q;
}

} // namespace jxc

/*
 * Resolves names and totals for the expression evaluator during layout. bind classifies a name
 * once: keywords first, then variables, then master fields, then Source.Field references. name
 * caches that classification per spelling but reads the row, page and scope current at each call.
 * aggregate re-evaluates its argument once per row of the scope by moving the current row, then
 * puts it back.
 */
#include "LayoutContext.h"

namespace jxc::printing {

LayoutContext::LayoutContext(const ReportInput& input, const ReportDataSource* master, QString masterName)
    : m_input(input), m_master(master), m_masterName(std::move(masterName)) {}

LayoutContext::Binding LayoutContext::bind(const QString& name) const {
    using K = Binding::Kind;
    const QString upper = name.toUpper();
    if (upper == u"PAGE#") return {K::Page};
    if (upper == u"TOTALPAGES") return {K::TotalPages};
    if (upper == u"LINE#") return {K::Line};
    if (upper == u"DATE") return {K::Date};
    if (upper == u"TIME") return {K::Time};
    // Variables win over a master field of the same name; the variable's value is taken at first
    // use and cached with the binding.
    if (m_input.hasVariable(name)) return {K::Variable, nullptr, -1, m_input.variable(name)};
    if (m_master && m_master->hasField(name)) return {K::MasterField, m_master, m_master->fieldIndex(name)};
    // Source.Field: the master source at the current row, any other source at its first row (a bill's
    // header block next to its lines).
    if (const qsizetype dot = name.indexOf(u'.'); dot > 0) {
        const ReportDataSource* src = m_input.source(name.left(dot));
        const int field = src ? src->fieldIndex(name.mid(dot + 1)) : -1;
        // Naming the master source explicitly still reads the current row, not the first.
        if (field >= 0) return {src == m_master ? K::MasterField : K::SourceField, src, field};
    }
    return {};
}

QVariant LayoutContext::name(const QString& name) {
    auto it = m_bindings.constFind(name);
    // The cache key is the name as written, so "qty" and "QTY" get separate entries that bind
    // alike; Unknown is cached too, so each later use throws without re-resolving.
    if (it == m_bindings.cend()) it = m_bindings.insert(name, bind(name));
    const Binding& b = *it;
    switch (b.kind) {
    case Binding::Kind::Page:
        return m_page;
    case Binding::Kind::TotalPages:
        return m_totalPages;
    case Binding::Kind::Line:
        // Lines count from 1: row 0 prints as 1.
        return m_row + 1;
    case Binding::Kind::Date:
        return m_input.now.date();
    case Binding::Kind::Time:
        return m_input.now.time();
    case Binding::Kind::Variable:
        return b.value;
    case Binding::Kind::MasterField:
        // While no row is set (the initial -1) master fields read as null.
        return m_row < 0 ? QVariant() : b.source->value(m_row, b.field);
    case Binding::Kind::SourceField:
        return b.source->rowCount() > 0 ? b.source->value(0, b.field) : QVariant();
    case Binding::Kind::Unknown:
        break;
    }
    throw ExpressionError{QStringLiteral("unknown name '%1'").arg(name)};
}

QVariant LayoutContext::aggregate(const QString& function, const Expr* arg) {
    // A total inside another total's argument is rejected rather than evaluated.
    if (m_inAggregate) throw ExpressionError{QStringLiteral("%1 inside another total").arg(function)};
    const int savedRow = m_row;
    m_inAggregate = true;
    int count = 0;
    double sum = 0;
    QVariant best;
    try {
        for (int r = m_scopeBegin; r < m_scopeEnd; ++r) {
            m_row = r;
            // With no argument every row counts, so COUNT gives the scope's row count and MIN or
            // MAX give null.
            if (!arg) {
                ++count;
                continue;
            }
            const QVariant v = ExpressionEvaluator::evaluate(*arg, *this);
            // Nulls neither count nor enter AVG's divisor: values 4, null, 8 give COUNT 2, SUM 12,
            // AVG 6.
            if (v.isNull()) continue;
            ++count;
            if (function == u"COUNT") continue;
            const double d = ExpressionEvaluator::toNumber(v);
            sum += d;
            // Any function other than MIN keeps the larger value.
            if (!best.isValid() || (function == u"MIN" ? d < best.toDouble() : d > best.toDouble())) best = d;
        }
    } catch (...) {
        m_row = savedRow;
        m_inAggregate = false;
        throw;
    }
    m_row = savedRow;
    m_inAggregate = false;
    if (function == u"COUNT") return count;
    if (function == u"SUM") return sum;
    if (function == u"AVG") return count ? QVariant(sum / count) : QVariant();
    return best; // MIN, MAX: null over no values
}

} // namespace jxc::printing

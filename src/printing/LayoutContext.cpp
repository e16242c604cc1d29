#include "LayoutContext.h"

namespace jxc::printing {

LayoutContext::LayoutContext(const ReportInput& input, const ReportDataSource* master, QString masterName)
    : m_input(input), m_master(master), m_masterName(std::move(masterName)) {}

QVariant LayoutContext::name(const QString& name) {
    const QString upper = name.toUpper();
    if (upper == u"PAGE#") return m_page;
    if (upper == u"TOTALPAGES") return m_totalPages;
    if (upper == u"LINE#") return m_row + 1;
    if (upper == u"DATE") return m_input.now.date();
    if (upper == u"TIME") return m_input.now.time();
    if (m_input.hasVariable(name)) return m_input.variable(name);
    if (m_master && m_master->hasField(name)) return m_row < 0 ? QVariant() : m_master->value(m_row, name);
    // Source.Field: the master source at the current row, any other source at its first row (a bill's
    // header block next to its lines).
    if (const qsizetype dot = name.indexOf(u'.'); dot > 0) {
        const QString sourceName = name.left(dot), field = name.mid(dot + 1);
        if (const ReportDataSource* src = m_input.source(sourceName); src && src->hasField(field)) {
            const bool isMaster = src == m_master;
            const int row = isMaster ? m_row : 0;
            return row < 0 || row >= src->rowCount() ? QVariant() : src->value(row, field);
        }
    }
    throw ExpressionError{QStringLiteral("unknown name '%1'").arg(name)};
}

QVariant LayoutContext::aggregate(const QString& function, const Expr* arg) {
    if (m_inAggregate) throw ExpressionError{QStringLiteral("%1 inside another total").arg(function)};
    const int savedRow = m_row;
    m_inAggregate = true;
    int count = 0;
    double sum = 0;
    QVariant best;
    try {
        for (int r = m_scopeBegin; r < m_scopeEnd; ++r) {
            m_row = r;
            if (!arg) {
                ++count;
                continue;
            }
            const QVariant v = ExpressionEvaluator::evaluate(*arg, *this);
            if (v.isNull()) continue;
            ++count;
            if (function == u"COUNT") continue;
            const double d = ExpressionEvaluator::toNumber(v);
            sum += d;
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

#pragma once

#include "ExpressionEvaluator.h"
#include "ReportInput.h"

#include <QHash>

namespace jxc::printing {

// What the expressions of the band being printed see: the current row of the master source, the rows the
// band sums over (a group, a page or the whole report), page numbers, variables and the other sources.
class LayoutContext : public ExpressionContext {
public:
    LayoutContext(const ReportInput& input, const ReportDataSource* master, QString masterName);

    void setRow(int row) { m_row = row; }
    // Rows [begin, end) of the master source that aggregates run over.
    void setScope(int begin, int end) {
        m_scopeBegin = begin;
        m_scopeEnd = end;
    }
    void setPage(int page, int totalPages) {
        m_page = page;
        m_totalPages = totalPages;
    }

    QVariant name(const QString& name) override;
    QVariant aggregate(const QString& function, const Expr* arg) override;

private:
    // What a name refers to, worked out once per distinct name: lookups ignore case, which is slow.
    struct Binding {
        enum class Kind { Page, TotalPages, Line, Date, Time, Variable, MasterField, SourceField, Unknown };
        Kind kind = Kind::Unknown;
        const ReportDataSource* source = nullptr;
        int field = -1;
        QVariant value;
    };
    Binding bind(const QString& name) const;

    QHash<QString, Binding> m_bindings;
    const ReportInput& m_input;
    const ReportDataSource* m_master;
    QString m_masterName;
    int m_row = -1;
    int m_scopeBegin = 0, m_scopeEnd = 0;
    int m_page = 0, m_totalPages = 0;
    bool m_inAggregate = false;
};

} // namespace jxc::printing

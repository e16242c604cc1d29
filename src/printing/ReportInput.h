#pragma once

#include "ReportDataSource.h"

#include <QDateTime>
#include <QHash>
#include <QVariantMap>

#include <memory>

namespace jxc::printing {

// Everything a template prints from: named data sources, named variables and the moment of printing.
class ReportInput {
public:
    void addSource(const QString& name, std::shared_ptr<const ReportDataSource> source);
    // nullptr when unknown; an empty name gives the only (or first added) source.
    const ReportDataSource* source(const QString& name) const;
    QStringList sourceNames() const { return m_sourceOrder; }

    // Variables such as "查询条件" and "操作员"; names are matched without regard to case.
    void setVariable(const QString& name, const QVariant& value);
    // The company block, printed as [Company.CorpName], [Company.Tel] and so on.
    void setCompany(const QVariantMap& fields);
    // Names as first set, in that order (the company block's as "Company.<field>").
    QStringList variableNames() const { return m_variableOrder; }
    bool hasVariable(const QString& name) const { return m_variables.contains(name.toLower()); }
    QVariant variable(const QString& name) const { return m_variables.value(name.toLower()); }

    // [DATE] and [TIME]; fixed by tests, the current time otherwise.
    QDateTime now = QDateTime::currentDateTime();

private:
    QHash<QString, std::shared_ptr<const ReportDataSource>> m_sources;
    QStringList m_sourceOrder;
    QHash<QString, QVariant> m_variables;
    QStringList m_variableOrder;
};

} // namespace jxc::printing

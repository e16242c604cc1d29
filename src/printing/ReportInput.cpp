/*
 * Stores sources and variables under lower-cased keys so lookups ignore case. Separate lists keep
 * each name as first spelled, in order of first use.
 */
#include "ReportInput.h"

namespace jxc::printing {

void ReportInput::addSource(const QString& name, std::shared_ptr<const ReportDataSource> source) {
    // Re-adding a name in another case replaces the source but keeps the first spelling and
    // position.
    if (!m_sources.contains(name.toLower())) m_sourceOrder << name;
    m_sources.insert(name.toLower(), std::move(source));
}

const ReportDataSource* ReportInput::source(const QString& name) const {
    // An empty name gives the first source added, or nullptr when there is none.
    if (name.isEmpty()) return m_sourceOrder.isEmpty() ? nullptr : source(m_sourceOrder.first());
    const auto it = m_sources.constFind(name.toLower());
    return it == m_sources.cend() ? nullptr : it->get();
}

void ReportInput::setVariable(const QString& name, const QVariant& value) {
    if (!m_variables.contains(name.toLower())) m_variableOrder << name;
    m_variables.insert(name.toLower(), value);
}

void ReportInput::setCompany(const QVariantMap& fields) {
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        setVariable(u"Company." + it.key(), it.value());
}

} // namespace jxc::printing

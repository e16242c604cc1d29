#include "FormRegistry.h"

#include "CommonBase.h"

namespace jxc {

FormRegistry& FormRegistry::instance() {
    static FormRegistry registry;
    return registry;
}

void FormRegistry::add(const QString& className, Factory factory) {
    m_factories.insert(className, std::move(factory));
}

bool FormRegistry::contains(const QString& className) const {
    return m_factories.contains(className);
}

TfrmCommonBase* FormRegistry::create(const QString& className, QWidget* parent) const {
    const auto it = m_factories.constFind(className);
    return it == m_factories.constEnd() ? nullptr : (*it)(parent);
}

QStringList FormRegistry::names() const {
    QStringList list = m_factories.keys();
    list.sort();
    return list;
}

} // namespace jxc

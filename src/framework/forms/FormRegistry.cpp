/*
 * Keeps two name-keyed factory tables in a function-local static instance. Form factories have
 * their products stamped with the class name as a property; standalone factories receive the
 * connection instead. Adding under an existing name replaces the earlier factory.
 */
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
    if (it == m_factories.constEnd()) return nullptr;
    // A factory may return nullptr, which is passed through without the property.
    TfrmCommonBase* form = (*it)(parent);
    // The manual's page of a window is found by the class it was registered under.
    if (form) form->setProperty(kFormClassProperty, className);
    return form;
}

void FormRegistry::addStandalone(const QString& className, StandaloneFactory factory) {
    m_standalone.insert(className, std::move(factory));
}

QDialog* FormRegistry::createStandalone(const QString& className, Connection& conn, QWidget* parent) const {
    const auto it = m_standalone.constFind(className);
    return it == m_standalone.constEnd() ? nullptr : (*it)(conn, parent);
}

QStringList FormRegistry::names() const {
    // Sorted for a stable listing; only form factories are listed, not standalone ones.
    QStringList list = m_factories.keys();
    list.sort();
    return list;
}

} // namespace jxc

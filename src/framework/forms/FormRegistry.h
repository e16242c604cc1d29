#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace jxc {

class TfrmCommonBase;

// Forms by class name ("TfrmAccountInfo"), so menus and navigation panels can open forms that live in
// other libraries, and show items whose form does not exist yet as disabled.
class FormRegistry {
public:
    using Factory = std::function<TfrmCommonBase*(QWidget* parent)>;

    static FormRegistry& instance();

    void add(const QString& className, Factory factory);
    bool contains(const QString& className) const;
    // A new form owned by parent, or nullptr for an unknown name.
    TfrmCommonBase* create(const QString& className, QWidget* parent) const;
    QStringList names() const;

private:
    QHash<QString, Factory> m_factories;
};

// Registers a form class with a default factory; use at start-up, e.g.
// registerFormClass<TfrmAccountInfo>("TfrmAccountInfo").
template <class Form> void registerFormClass(const QString& className) {
    FormRegistry::instance().add(className,
                                 [](QWidget* parent) -> TfrmCommonBase* { return new Form(parent); });
}

} // namespace jxc

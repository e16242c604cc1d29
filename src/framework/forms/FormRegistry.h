#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

namespace jxc {

class Connection;
class TfrmCommonBase;

// Forms by class name ("TfrmAccountInfo"), so menus and navigation panels can open forms that live in
// other libraries, and show items whose form does not exist yet as disabled.
// The property a registered form carries with its class name.
inline constexpr char kFormClassProperty[] = "jxcFormClass";

class FormRegistry {
public:
    using Factory = std::function<TfrmCommonBase*(QWidget* parent)>;
    // A window outside the form chain that takes the connection when it is made (the dictionary editor).
    using StandaloneFactory = std::function<QDialog*(Connection& conn, QWidget* parent)>;

    static FormRegistry& instance();

    void add(const QString& className, Factory factory);
    bool contains(const QString& className) const;
    // A new form owned by parent, or nullptr for an unknown name.
    TfrmCommonBase* create(const QString& className, QWidget* parent) const;
    QStringList names() const;

    void addStandalone(const QString& className, StandaloneFactory factory);
    // A form of either kind is known under the name.
    bool knows(const QString& className) const {
        return contains(className) || m_standalone.contains(className);
    }
    // A new standalone window owned by parent, or nullptr when none is known under the name.
    QDialog* createStandalone(const QString& className, Connection& conn, QWidget* parent) const;

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, StandaloneFactory> m_standalone;
};

// Registers a form class with a default factory; use at start-up, e.g.
// registerFormClass<TfrmAccountInfo>("TfrmAccountInfo").
template <class Form> void registerFormClass(const QString& className) {
    FormRegistry::instance().add(className,
                                 [](QWidget* parent) -> TfrmCommonBase* { return new Form(parent); });
}

} // namespace jxc

/*
 * Loads the manual's topic table from a resource once and answers which manual page belongs to a
 * form class. A form's own line wins. Otherwise, the first main menu that has both an entry
 * opening that class and a menu line supplies the page. Otherwise, the contents page is used.
 */
#include "HelpTopics.h"

#include "MainMenuTable.h"

#include "framework/forms/FormRegistry.h"

#include <QFile>
#include <QWidget>

namespace jxc {

const HelpTopics& HelpTopics::instance() {
    static const HelpTopics topics = [] {
        QFile file(QStringLiteral(":/jxc/manual/topics.tsv"));
        // A missing resource leaves both tables empty, so every pageFor lookup falls through to
        // the contents page.
        return HelpTopics(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
    }();
    return topics;
}

// Lines "form<TAB>TfrmBuy<TAB>purchase.html#buy" and "menu<TAB>进货管理(&I)<TAB>purchase.html"; "#" starts
// a comment line.
HelpTopics::HelpTopics(const QString& tsv) {
    for (const QString& line : tsv.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        // Lines without exactly three tab-separated fields are skipped. Only the page is trimmed,
        // so keys must match exactly, and a later line with the same key replaces an earlier one.
        if (parts.size() != 3) continue;
        const QString page = parts[2].trimmed();
        if (parts[0] == QLatin1String("form"))
            m_forms.insert(parts[1], page);
        else if (parts[0] == QLatin1String("menu"))
            m_menus.insert(parts[1], page);
    }
}

namespace {

bool opens(const MenuEntry& entry, const QString& formClass) {
    if (entry.kind == MenuEntry::Form) return entry.target == formClass;
    // Separators, commands and submenu markers never open a form.
    if (entry.kind != MenuEntry::Action) return false;
    const MenuActionSpec* action = findMenuAction(entry.target);
    return action && action->formClass == formClass;
}

} // namespace

QString HelpTopics::pageFor(const QString& formClass) const {
    if (const auto it = m_forms.constFind(formClass); it != m_forms.constEnd()) return *it;
    // Menus are searched in order, so a form reachable from two menus, such as TfrmRptPay_T under
    // 进货管理 and 财务管理, gets the first of them that has a menu line.
    for (const MenuSpec& menu : mainMenus())
        for (const MenuEntry& entry : menu.entries)
            if (opens(entry, formClass) && m_menus.contains(menu.title)) return m_menus.value(menu.title);
    return contentsPage();
}

QStringList HelpTopics::pages() const {
    QStringList all = m_forms.values() + m_menus.values();
    all << contentsPage();
    all.removeDuplicates();
    return all;
}

QString helpFormClassOf(const QWidget* w) {
    // Walks up the parent chain and returns the first class found; a widget tree without the
    // property gives an empty string.
    for (; w; w = w->parentWidget()) {
        const QVariant cls = w->property(kFormClassProperty);
        if (cls.isValid()) return cls.toString();
    }
    return {};
}

} // namespace jxc

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QWidget;

namespace jxc {

// Where the manual speaks of a window. manual/topics.tsv names a page (with an anchor) per form class
// and per main menu; a form without a line of its own gets the page of the menu that opens it, any
// other window the manual's contents.
class HelpTopics {
public:
    static const HelpTopics& instance(); // the manual built into the program
    explicit HelpTopics(const QString& tsv);

    // "purchase.html#buy", relative to the manual's folder.
    QString pageFor(const QString& formClass) const;
    QString pageForMenu(const QString& menuTitle) const { return m_menus.value(menuTitle); }
    // Every page named, for checks.
    QStringList pages() const;

    static QString contentsPage() { return QStringLiteral("index.html"); }

private:
    QHash<QString, QString> m_forms;
    QHash<QString, QString> m_menus;
};

// The registered form class of the window w belongs to: w, or the nearest window it was opened from.
QString helpFormClassOf(const QWidget* w);

} // namespace jxc

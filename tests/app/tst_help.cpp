// The manual: every page and anchor the windows and the pages point to exists, and F1 opens the page of
// the window in front.
#include "app/mainwindow/HelpTopics.h"
#include "app/mainwindow/MainMenuTable.h"
#include "app/mainwindow/TfrmHelp.h"
#include "framework/forms/FormRegistry.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// Prefix of the Qt resource folder that holds the manual's pages, styles and images.
const QString kManual = QStringLiteral(":/jxc/manual/");

// A page that is missing or cannot be read gives an empty string, which missingTarget reports as
// "no page".
QString readPage(const QString& page) {
    QFile file(kManual + page);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// "" when page#anchor is there, else what is missing.
QString missingTarget(const QString& target) {
    // Section 0 is the text before the first '#' and section 1 the rest. For example,
    // "sales.html#buy" gives page "sales.html" and anchor "buy", while "sales.html" gives an empty
    // anchor that is not checked.
    const QString page = target.section(QLatin1Char('#'), 0, 0);
    const QString anchor = target.section(QLatin1Char('#'), 1);
    const QString text = readPage(page);
    if (text.isEmpty()) return QStringLiteral("no page ") + page;
    // The anchor counts only when it appears literally as id="…" in double quotes.
    if (!anchor.isEmpty() && !text.contains(QStringLiteral("id=\"%1\"").arg(anchor)))
        return QStringLiteral("no anchor ") + target;
    return {};
}

} // namespace

TEST(Manual, TopicsAndLinksLeadToExistingPagesAndAnchors) {
    QStringList missing;
    // Every page named in the topics table must exist, along with its anchor.
    for (const QString& page : HelpTopics::instance().pages())
        if (const QString m = missingTarget(page); !m.isEmpty()) missing << QStringLiteral("topics.tsv: ") + m;

    // The value may not contain a colon, so links with a scheme such as http: or mailto: are not
    // followed.
    static const QRegularExpression href(QStringLiteral("(?:href|src)=\"([^\":]+)\""));
    QDirIterator it(kManual, {QStringLiteral("*.html")});
    int pages = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = path.mid(kManual.size());
        ++pages;
        const QString text = readPage(name);
        EXPECT_TRUE(text.contains(QStringLiteral("<title>"))) << name.toStdString();
        for (auto m = href.globalMatch(text); m.hasNext();) {
            QString target = m.next().captured(1);
            // A bare anchor refers to the page that holds it, so the page name is put in front.
            if (target.startsWith(QLatin1Char('#'))) target.prepend(name);
            // Style sheets and images only have to exist; other targets go through the page and
            // anchor check.
            if (target.endsWith(QLatin1String(".css")) || target.endsWith(QLatin1String(".png"))) {
                if (!QFile::exists(kManual + target)) missing << name + QStringLiteral(": no file ") + target;
            } else if (const QString miss = missingTarget(target); !miss.isEmpty()) {
                missing << name + QStringLiteral(": ") + miss;
            }
        }
    }
    // Guards against a missing resource folder, where zero pages would make the test pass
    // trivially.
    EXPECT_GT(pages, 5);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

TEST(Manual, EveryMenuOfFormsHasItsPage) {
    QStringList without;
    for (const MenuSpec& menu : mainMenus()) {
        bool opensForms = false;
        // A menu needs a page as soon as any of its entries opens a form or runs an action.
        for (const MenuEntry& entry : menu.entries)
            opensForms = opensForms || entry.kind == MenuEntry::Form || entry.kind == MenuEntry::Action;
        if (opensForms && HelpTopics::instance().pageForMenu(menu.title).isEmpty()) without << menu.title;
    }
    EXPECT_TRUE(without.isEmpty()) << without.join(QLatin1Char(' ')).toStdString();
}

TEST(Manual, FormsFindTheirSectionTheirMenusPageOrTheContents) {
    // Topics are parsed from literal text: a comment line, a form line, a menu line, and a line
    // with no tabs.
    const HelpTopics topics(QStringLiteral("# comment\nform\tTfrmBuy\tpurchase.html#buy\n"
                                           "menu\t销售管理(&O)\tsales.html\nbroken line\n"));
    EXPECT_EQ(topics.pageFor(QStringLiteral("TfrmBuy")), QStringLiteral("purchase.html#buy"));
    // TfrmSale1 has no line of its own: the page of the menu that opens it.
    EXPECT_EQ(topics.pageFor(QStringLiteral("TfrmSale1")), QStringLiteral("sales.html"));
    // A class with neither its own line nor a menu falls back to the contents page.
    EXPECT_EQ(topics.pageFor(QStringLiteral("TfrmNoSuchForm")), QStringLiteral("index.html"));
}

TEST(Manual, F1OpensThePageOfTheFormInFrontFromAnyOfItsControls) {
    QWidget form;
    // The form class is set only as a property, since this widget is no registered form.
    form.setProperty(kFormClassProperty, QStringLiteral("TfrmBuy"));
    auto* editor = new QLineEdit(&form);
    (new QVBoxLayout(&form))->addWidget(editor);
    // A dialog opened from the form (a detail dialog) finds the form's page through its parent.
    QWidget dialog(&form, Qt::Dialog);
    auto* dialogEditor = new QLineEdit(&dialog);

    installHelpKey();
    form.show();
    // The form is made active explicitly, since F1 is expected to open the page of the window in
    // front.
    QApplication::setActiveWindow(&form);
    editor->setFocus();
    ASSERT_EQ(QApplication::activeWindow(), &form);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(editor, &f1);
    EXPECT_TRUE(f1.isAccepted());
    // The manual opens as a child of the form, so findChild finds it there.
    auto* help = form.findChild<TfrmHelp*>();
    ASSERT_NE(help, nullptr) << "F1 opened no manual";
    EXPECT_EQ(help->browser()->source(), TfrmHelp::pageUrl(QStringLiteral("purchase.html#buy")));
    EXPECT_FALSE(help->browser()->toPlainText().isEmpty());
    // The title is checked for the purchase page's heading, not for the file name.
    EXPECT_TRUE(help->windowTitle().contains(QStringLiteral("进货管理")));
    help->close();
    QApplication::processEvents();

    // showFor, given the dialog's editor, reaches the form's page through the dialog's parent.
    TfrmHelp* fromDialog = TfrmHelp::showFor(dialogEditor);
    EXPECT_EQ(fromDialog->browser()->source(), TfrmHelp::pageUrl(QStringLiteral("purchase.html#buy")));
    fromDialog->close();
}

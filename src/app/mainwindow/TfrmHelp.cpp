/*
 * Shows the built-in HTML manual in a dialog and installs an application-wide F1 handler. A page
 * name becomes a qrc URL loaded into a text browser. The back and forward buttons follow the
 * browser's history signals, and the window title follows each page's title. showFor opens an
 * application-modal, self-deleting help window over the window in front. The F1 filter calls
 * showFor for any window but the help itself.
 */
#include "TfrmHelp.h"

#include "HelpTopics.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace jxc {

QUrl TfrmHelp::pageUrl(const QString& page) {
    // The page is appended as it is, so an anchor such as "purchase.html#buy" becomes the URL's
    // fragment.
    return QUrl(QStringLiteral("qrc:/jxc/manual/") + page);
}

TfrmHelp::TfrmHelp(const QString& page, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmHelp"));
    setWindowTitle(QStringLiteral("帮助"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("brwManual"));
    m_browser->setOpenExternalLinks(true);
    // The browser does not follow the pages' stylesheet link: the sheet is every page's default.
    if (QFile css(QStringLiteral(":/jxc/manual/style.css")); css.open(QIODevice::ReadOnly))
        m_browser->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
    auto* contents = new QPushButton(QStringLiteral("目录(&C)"), this);
    auto* back = new QPushButton(QStringLiteral("后退(&B)"), this);
    auto* forward = new QPushButton(QStringLiteral("前进(&F)"), this);
    auto* close = new QPushButton(QStringLiteral("关闭(&X)"), this);
    // Both start disabled; the browser's backwardAvailable and forwardAvailable signals enable
    // them once there is history.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this,
            [this] { m_browser->setSource(pageUrl(HelpTopics::contentsPage())); });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        // An untitled page keeps the plain caption rather than one ending in " - ".
        setWindowTitle(title.isEmpty() ? QStringLiteral("帮助") : QStringLiteral("帮助 - ") + title);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    resize(820, 620);
    // Loaded last, after the title connection exists, so the first page sets the title the same
    // way as later ones.
    m_browser->setSource(pageUrl(page));
}

TfrmHelp* TfrmHelp::showFor(QWidget* w) {
    QWidget* front = w ? w->window() : nullptr;
    auto* help = new TfrmHelp(HelpTopics::instance().pageFor(helpFormClassOf(w)), front);
    // Closing, including reject from the close button, deletes the dialog, so the returned pointer
    // must not be kept beyond that.
    help->setAttribute(Qt::WA_DeleteOnClose);
    // Above a modal form, and readable while it stays open underneath.
    help->setWindowModality(Qt::ApplicationModal);
    help->show();
    return help;
}

namespace {

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare F1 is taken; Shift+F1 and the like pass on to the focused widget.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
        QWidget* front = QApplication::activeWindow();
        // F1 while the help window is active is let through, so help never stacks a second help
        // dialog.
        if (!front || !watched->isWidgetType() || qobject_cast<TfrmHelp*>(front)) return false;
        TfrmHelp::showFor(QApplication::focusWidget() ? QApplication::focusWidget() : front);
        return true;
    }
};

} // namespace

void installHelpKey() {
    static HelpKeyFilter* filter = nullptr;
    // The static pointer makes later calls do nothing, and nothing is installed without an
    // application object. The filter is a child of the application, so it lives as long as the
    // application does.
    if (filter || !qApp) return;
    filter = new HelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace jxc

#pragma once

#include <QDialog>

class QTextBrowser;

namespace jxc {

// The manual, built into the program as HTML, in a browser window with contents, back and forward.
class TfrmHelp : public QDialog {
    Q_OBJECT
public:
    // page: relative to the manual's folder, with an optional anchor ("purchase.html#buy").
    explicit TfrmHelp(const QString& page, QWidget* parent = nullptr);

    QTextBrowser* browser() const { return m_browser; }

    static QUrl pageUrl(const QString& page);
    // The manual at the page of the window in front (w), above whatever is modal; it closes itself.
    static TfrmHelp* showFor(QWidget* w);

private:
    QTextBrowser* m_browser;
};

// F1 in any window opens the manual at that window's page (the main window's own F1 action does the
// same for it).
void installHelpKey();

} // namespace jxc

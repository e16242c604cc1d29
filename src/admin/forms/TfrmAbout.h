#pragma once

#include "framework/forms/DialogBase.h"

class QLabel;

namespace jxc {

// "关于本系统": the product, its version and build date, the libraries it runs on, the maker's address.
class TfrmAbout : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    static QString productName();
    static QString versionText();
    // The build date "YYYY-MM-DD".
    static QString buildDate();
    static QString websiteUrl();

    QLabel* lblVersion() const { return m_version; }
    QLabel* lblLibraries() const { return m_libraries; }
    QLabel* lblWebsite() const { return m_website; }

private:
    QLabel* m_version;
    QLabel* m_libraries;
    QLabel* m_website;
};

} // namespace jxc

#pragma once

#include <QTranslator>

namespace jxc {

// Qt's own texts (message-box buttons, file and print dialogs, the file list's columns and types) in
// Chinese as the rest of the program: Qt's Chinese catalogue from its translations folder, a few
// texts that catalogue lacks, and Chinese as the default locale for dates and month names.
// Call once, after the QApplication exists; each program (desk and till) calls it from main.
void installQtChinese();

// The texts the shipped Qt catalogue leaves in English (the file dialog's "Folder", "%1 File", ...).
class QtChineseSupplement : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace jxc

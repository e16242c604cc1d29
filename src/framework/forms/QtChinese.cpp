#include "QtChinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <cstring>

namespace jxc {

namespace {

struct Supplement {
    const char* context;
    const char* source;
    const char* text;
};

// The file icon provider names the types of the file dialog's list; Qt's catalogue still has them
// under an older context, so they would show in English.
const Supplement kSupplement[] = {
    {"QAbstractFileIconProvider", "Folder", "文件夹"},
    {"QAbstractFileIconProvider", "File", "文件"},
    {"QAbstractFileIconProvider", "%1 File", "%1 文件"},
    {"QAbstractFileIconProvider", "Drive", "驱动器"},
    {"QAbstractFileIconProvider", "Alias", "别名"},
    {"QAbstractFileIconProvider", "Shortcut", "快捷方式"},
};

} // namespace

QString QtChineseSupplement::translate(const char* context, const char* sourceText, const char*, int) const {
    if (!context || !sourceText) return {};
    for (const Supplement& s : kSupplement)
        if (std::strcmp(context, s.context) == 0 && std::strcmp(sourceText, s.source) == 0)
            return QString::fromUtf8(s.text);
    return {};
}

void installQtChinese() {
    auto* app = QCoreApplication::instance();
    if (!app) return;
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    auto* qtbase = new QTranslator(app);
    if (qtbase->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtbase);
    else
        delete qtbase;
    // Installed last, so asked first: it answers only its own texts.
    QCoreApplication::installTranslator(new QtChineseSupplement(app));
}

} // namespace jxc

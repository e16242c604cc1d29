/*
 * Runs the save dialog used for exports. AskExportFile cleans the suggested caption with
 * exportBaseName, starts the dialog in lastExportFolder, and on acceptance stores the chosen
 * file's folder through rememberExportFolder. The folder lives in the default QSettings under one
 * key, so every export shares it.
 */
#include "ExportFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace jxc {

namespace {

const QString kFolderKey = QStringLiteral("Export/LastFolder");

} // namespace

QString exportBaseName(const QString& caption) {
    QString name;
    for (const QChar c : caption)
        if (!QStringLiteral("/\\:*?\"<>|").contains(c) && c.isPrint()) name += c;
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1); // not a hidden file
    return name;
}

QString lastExportFolder() {
    const QString kept = QSettings().value(kFolderKey).toString();
    // A kept folder that has since been deleted, or that is not a directory, is ignored; the
    // documents folder comes next, then home.
    if (!kept.isEmpty() && QFileInfo(kept).isDir()) return kept;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void rememberExportFolder(const QString& chosenFile) {
    QSettings settings;
    settings.setValue(kFolderKey, QFileInfo(chosenFile).absolutePath());
}

QString AskExportFile(QWidget* parent, const QString& suggestedName, const QString& filter,
                      const QString& suffix) {
    QFileDialog dialog(parent, QStringLiteral("导出文件"), lastExportFolder(), filter);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    const QString name = exportBaseName(suggestedName);
    // With an empty cleaned name no file is preselected; e.g. the name "Stock" with suffix "xlsx"
    // preselects "Stock.xlsx".
    if (!name.isEmpty()) dialog.selectFile(suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix);
    // Cancel returns an empty string and leaves the remembered folder unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    rememberExportFolder(chosen);
    return chosen;
}

} // namespace jxc

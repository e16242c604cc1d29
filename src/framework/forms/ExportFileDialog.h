#pragma once

#include <QString>

class QWidget;

namespace jxc {

// The save dialog of every "导出": the name suggested is the window's caption (as a file name may hold
// it), the folder the last export went to (kept in the program's settings) is where it starts, and the
// folder chosen is kept for the next one. A name typed without an extension gets suffix (none when it is
// empty). The path chosen, empty when cancelled.
QString AskExportFile(QWidget* parent, const QString& suggestedName,
                      const QString& filter = QStringLiteral("Excel 文件 (*.xlsx)"),
                      const QString& suffix = QStringLiteral("xlsx"));

// A window caption as a file name: without the characters file systems refuse (/\:*?"<>|).
QString exportBaseName(const QString& caption);
// The folder of the last export, the user's documents (else home) before the first.
QString lastExportFolder();
void rememberExportFolder(const QString& chosenFile);

} // namespace jxc

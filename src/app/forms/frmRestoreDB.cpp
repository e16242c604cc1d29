/*
 * Supplies the restore dialog's texts, an open-file chooser for .dat files and the work:
 * RestoreAccountSet, with its percentages sent to the shared bar. Unlike backup, the chosen name
 * is used exactly as the dialog returns it, because fileNameFromChoice is not overridden here.
 */
#include "frmRestoreDB.h"

#include "db/AccountBackup.h"

#include <QFileDialog>

namespace jxc {

namespace {

TfrmBackupRestoreBase::Texts restoreTexts() {
    return {QStringLiteral("数据恢复"),
            QStringLiteral("frmRestoreDB"),
            QStringLiteral("文件名："),
            QStringLiteral("帐套名："),
            {QStringLiteral("说明：1、恢复数据时请确认没有人正在使用该帐套。"),
             QStringLiteral("2、恢复数据会覆盖当前帐套的数据，在恢复前请考虑清楚。"),
             QStringLiteral("3、恢复数据必须在服务器上进行。")},
            QStringLiteral("恢复")};
}

QString chooseRestoreFile(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("打开备份文件"), QString(),
                                        QStringLiteral("Database Backup Files (*.dat)"));
}

} // namespace

TfrmRestoreDB::TfrmRestoreDB(QWidget* parent)
    : TfrmBackupRestoreBase(restoreTexts(), chooseRestoreFile, parent) {}

bool TfrmRestoreDB::run(Connection& conn, const QString& fileName) {
    // The stage text passed to the callback is dropped; only the percentage is shown.
    return RestoreAccountSet(conn, fileName, [this](int percent, const QString&) { showProgress(percent); });
}

} // namespace jxc

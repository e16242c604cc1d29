/*
 * Supplies the backup dialog's texts, a save-file chooser for .dat files and the work. The chosen
 * name gets the backup suffix through WithBackupSuffix, and BackupAccountSet's percentages go to
 * the shared bar while its stage text is dropped.
 */
#include "frmBackupDB.h"

#include "db/AccountBackup.h"

#include <QFileDialog>

namespace jxc {

namespace {

TfrmBackupRestoreBase::Texts backupTexts() {
    return {QStringLiteral("数据备份"),
            QStringLiteral("frmBackupDB"),
            QStringLiteral("备份文件名："),
            QStringLiteral("备份帐套名："),
            {QStringLiteral("说明：1、备份可防止因意外而造成的数据损失,建议常备份。"),
             QStringLiteral("2、建议在无人使用该帐套时进行备份。"),
             QStringLiteral("3、备份数据必须在服务器上进行。")},
            QStringLiteral("备份")};
}

// An empty result means the user cancelled, which the base treats as no change to the name.
QString chooseBackupFile(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("保存备份文件"), QString(),
                                        QStringLiteral("Database Backup Files (*.dat)"));
}

} // namespace

TfrmBackupDB::TfrmBackupDB(QWidget* parent)
    : TfrmBackupRestoreBase(backupTexts(), chooseBackupFile, parent) {}

QString TfrmBackupDB::fileNameFromChoice(const QString& chosen) const {
    return WithBackupSuffix(chosen);
}

bool TfrmBackupDB::run(Connection& conn, const QString& fileName) {
    return BackupAccountSet(conn, fileName, [this](int percent, const QString&) { showProgress(percent); });
}

} // namespace jxc

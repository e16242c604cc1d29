#pragma once

#include "BackupRestoreBase.h"

namespace jxc {

// "数据备份": backs the open set up into a file.
class TfrmBackupDB : public TfrmBackupRestoreBase {
    Q_OBJECT
public:
    explicit TfrmBackupDB(QWidget* parent = nullptr);

protected:
    QString fileNameFromChoice(const QString& chosen) const override;
    bool run(Connection& conn, const QString& fileName) override;
};

} // namespace jxc

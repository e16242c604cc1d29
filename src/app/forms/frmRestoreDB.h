#pragma once

#include "BackupRestoreBase.h"

namespace jxc {

// "数据恢复": restores the open set from a backup file, after the question.
class TfrmRestoreDB : public TfrmBackupRestoreBase {
    Q_OBJECT
public:
    explicit TfrmRestoreDB(QWidget* parent = nullptr);

protected:
    bool run(Connection& conn, const QString& fileName) override;
};

} // namespace jxc

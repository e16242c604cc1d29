#pragma once

#include "framework/forms/DialogBase.h"

class QCheckBox;
class QProgressBar;
class QPushButton;

namespace jxc {

// "帐套清空": empties the open set, keeping basic data when asked; system managers only.
class TfrmClearData : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmClearData(QWidget* parent = nullptr);

    void InitForm() override;

    QCheckBox* chkBaseData = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

public Q_SLOTS:
    void btnOKClick();
    void btnCancelClick();
};

} // namespace jxc

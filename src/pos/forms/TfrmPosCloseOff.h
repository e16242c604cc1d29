#pragma once

#include "framework/forms/DialogBase.h"

class QLabel;

namespace jxc {

// "POS日结": what the close-off does and what to check first, and the button that runs it.
class TfrmPosCloseOff : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmPosCloseOff(QWidget* parent = nullptr);

    QLabel* label(int i) const { return m_labels[i]; }
    // "确定": the close-off up to now. With nothing to close the form stays open; otherwise it says
    // whether the close-off succeeded and closes.
    void btnOKClick();

private:
    QLabel* m_labels[4];
};

// Registers TfrmPosBill and TfrmPosCloseOff in FormRegistry.
void registerPosBillForms();

} // namespace jxc

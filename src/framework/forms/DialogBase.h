#pragma once

#include "CommonBase.h"

namespace jxc {

// Dialogs, detail editors, selection dialogs and small tool windows: a fixed border that cannot be
// resized, no help button.
class TfrmDialogBase : public TfrmCommonBase {
    Q_OBJECT
public:
    explicit TfrmDialogBase(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace jxc

#pragma once

#include "CommonBase.h"

class QWidget;

namespace jxc {

// Dialogs, detail editors, selection dialogs and small tool windows: a fixed border that cannot be
// resized, no help button.
class TfrmDialogBase : public TfrmCommonBase {
    Q_OBJECT
public:
    explicit TfrmDialogBase(QWidget* parent = nullptr);

protected:
    // For a dialog without module rights that only system managers may use (run from InitForm): false
    // when the operator is one; otherwise the refusal is shown, `ok` disabled and the dialog closed once
    // it has been shown, as a form refused by its rights.
    bool RefuseUnlessSystemManager(QWidget* ok);
    void showEvent(QShowEvent* event) override;
};

} // namespace jxc

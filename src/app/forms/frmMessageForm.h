#pragma once

#include "framework/forms/frmBase.h"

class QLabel;
class QProgressBar;

namespace jxc {

// The borderless form that shows the stages of a set's upgrade while it blocks the user-interface thread.
class TfrmMessageForm : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmMessageForm(QWidget* parent = nullptr);

    // Shows the stage (an empty text keeps the previous one) and the percentage, painted at once.
    void showProgress(int percent, const QString& text);

    QLabel* lblMsg = nullptr;
    QProgressBar* pgbUpgrade = nullptr;
};

} // namespace jxc

#pragma once

#include "db/Wait.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QFrame;

namespace jxc {

// The wait form: a borderless panel with a label and a busy bar, repainted before each blocking call.
class TfrmShowMessage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmShowMessage(QWidget* parent = nullptr);
    void setText(const QString& text);
    void setProgress(int done, int total);
    // Paints now, so the text is visible before the caller blocks.
    void repaintNow();

    QLabel* Label1 = nullptr;
    QProgressBar* Animate1 = nullptr;

private:
    QFrame* Panel1 = nullptr;
};

// Makes the wait form the application's wait indicator.
void installWaitForm();

} // namespace jxc

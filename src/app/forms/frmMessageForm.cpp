/*
 * Builds a frameless dialog with a boxed panel holding a wrapping message label and a bar from 0
 * to 100. showProgress updates both, shows and raises the form and repaints it at once.
 */
#include "frmMessageForm.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace jxc {

TfrmMessageForm::TfrmMessageForm(QWidget* parent) : TfrmBase(parent) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    outer->addWidget(panel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 18, 24, 18);
    lblMsg = new QLabel(panel);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setMinimumWidth(360);
    lblMsg->setWordWrap(true);
    layout->addWidget(lblMsg);
    pgbUpgrade = new QProgressBar(panel);
    pgbUpgrade->setRange(0, 100);
    layout->addWidget(pgbUpgrade);
}

void TfrmMessageForm::showProgress(int percent, const QString& text) {
    if (!text.isEmpty()) lblMsg->setText(text);
    // Out-of-range values are clamped, so 120 shows as 100 and -5 shows as 0.
    pgbUpgrade->setValue(qBound(0, percent, 100));
    if (!isVisible()) show();
    raise();
    repaint();
}

} // namespace jxc

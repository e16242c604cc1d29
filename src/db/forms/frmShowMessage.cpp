/*
 * Builds the wait form and adapts it to the WaitIndicator interface. installWaitForm installs a
 * static WaitFormIndicator. begin creates a fresh form over the active window and sets the wait
 * cursor; progress updates the text and bar; end deletes the form and restores the cursor. Each
 * step calls repaintNow, which handles pending events other than user input, so the form is drawn
 * even though the caller blocks the thread.
 */
#include "frmShowMessage.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <memory>

namespace jxc {

TfrmShowMessage::TfrmShowMessage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    outer->addWidget(Panel1);
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(24, 18, 24, 18);
    Label1 = new QLabel(QStringLiteral("正在处理，请稍候..."), Panel1);
    Label1->setAlignment(Qt::AlignCenter);
    Animate1 = new QProgressBar(Panel1);
    Animate1->setRange(0, 0); // busy indicator until a total is known
    Animate1->setTextVisible(false);
    layout->addWidget(Label1);
    layout->addWidget(Animate1);
    setMinimumWidth(360);
}

void TfrmShowMessage::setText(const QString& text) {
    // An empty text keeps the label shown before.
    if (!text.isEmpty()) Label1->setText(text);
}

void TfrmShowMessage::setProgress(int done, int total) {
    // With done 3 and total 10, the bar shows 30%. A total of 0 or less returns it to the busy
    // animation.
    if (total > 0) {
        Animate1->setRange(0, total);
        Animate1->setValue(done);
        Animate1->setTextVisible(true);
    } else {
        Animate1->setRange(0, 0);
        Animate1->setTextVisible(false);
    }
}

void TfrmShowMessage::repaintNow() {
    show();
    raise();
    repaint();
    // User input is excluded so clicks and keys are not acted on during the blocking operation.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace {

class WaitFormIndicator : public WaitIndicator {
public:
    void begin(const QString& text) override {
        // A new form replaces any earlier one.
        m_form = std::make_unique<TfrmShowMessage>(QApplication::activeWindow());
        m_form->setText(text);
        m_form->repaintNow();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    void progress(const QString& text, int done, int total) override {
        // progress before begin, or after end, does nothing.
        if (!m_form) return;
        m_form->setText(text);
        m_form->setProgress(done, total);
        m_form->repaintNow();
    }
    void end() override {
        m_form.reset();
        // Undoes the one setOverrideCursor made in begin.
        QApplication::restoreOverrideCursor();
    }

private:
    std::unique_ptr<TfrmShowMessage> m_form;
};

} // namespace

void installWaitForm() {
    static WaitFormIndicator indicator;
    setWaitIndicator(&indicator);
}

} // namespace jxc

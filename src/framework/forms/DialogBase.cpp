#include "DialogBase.h"

#include <QLayout>
#include <QShowEvent>

namespace jxc {

TfrmDialogBase::TfrmDialogBase(QWidget* parent) : TfrmCommonBase(parent) {
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(false);
}

void TfrmDialogBase::showEvent(QShowEvent* event) {
    // Derived dialogs build their controls after construction: the size is fixed once they are in place.
    if (!event->spontaneous()) {
        if (layout())
            layout()->setSizeConstraint(QLayout::SetFixedSize);
        else
            setFixedSize(size());
    }
    TfrmCommonBase::showEvent(event);
}

} // namespace jxc

/*
 * Base for fixed-size dialogs: fixed-size hint, no help button, size fixed at the first
 * program-made show, and a system-manager check.
 */
#include "DialogBase.h"

#include "db/BasicQueries.h"
#include "db/Messages.h"
#include "db/WorkingState.h"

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

// Returns false when allowed; otherwise shows a message, disables ok and queues close, so it runs
// after the caller returns.
bool TfrmDialogBase::RefuseUnlessSystemManager(QWidget* ok) {
    Connection* conn = connection();
    if (conn && IsSystemManager(*conn, workingState().operatorCode)) return false;
    ShowMsg(QStringLiteral("只有系统管理员才能使用该功能！ "));
    ok->setEnabled(false);
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return true;
}

} // namespace jxc

#pragma once

#include <QList>
#include <QString>

namespace jxc {

// A picture or report label of a navigation frame: either one of the main window's shared actions, or
// a form of its own with a caption.
struct NavigationItem {
    QString caption;   // empty for an action (the action's caption is shown)
    QString action;    // the shared action's name, or empty
    QString formClass; // the form opened when no action is named
};

// One navigation frame and the label of the left bar that brings it to the front.
struct NavigationFrameSpec {
    QString className;    // TfrmIBuy, ...
    QString objectName;   // frmIBuy1, ...
    QString selectorName; // lblBuy, ...
    QString selectorText; // "进货管理", ...
    QList<NavigationItem> pictures;
    QList<NavigationItem> reports;
};

// The six frames in the order of the left bar.
const QList<NavigationFrameSpec>& navigationFrames();

} // namespace jxc

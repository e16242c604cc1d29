#pragma once

#include "NavigationTable.h"

#include <QFrame>
#include <functional>

class QAction;
class QToolButton;

namespace jxc {

class HoverLabel;

// A navigation frame: an upper panel of picture buttons (the main bills) and a lower panel of labels
// (the main reports), built from its entry of the navigation table. Every picture and label runs the
// action the main window gives for its item, and is enabled while that action is.
class NavigationFrame : public QFrame {
    Q_OBJECT
public:
    using ActionFor = std::function<QAction*(const NavigationItem&)>;

    NavigationFrame(const NavigationFrameSpec& spec, const ActionFor& actionFor, QWidget* parent = nullptr);

    const NavigationFrameSpec& spec() const { return m_spec; }
    const QList<QToolButton*>& pictures() const { return m_pictures; }
    const QList<HoverLabel*>& reports() const { return m_reports; }

private:
    NavigationFrameSpec m_spec;
    QList<QToolButton*> m_pictures;
    QList<HoverLabel*> m_reports;
};

} // namespace jxc

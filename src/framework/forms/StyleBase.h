#pragma once

#include "CommonBase.h"

class QToolBar;
class QVBoxLayout;

namespace jxc {

// Lists, bills, reports and other windows with a tool bar: the container clbUser across the top holds
// the flat tool bar tlbFunction; derived forms add their tool buttons to it and their content to
// contentLayout().
class TfrmStyleBase : public TfrmCommonBase {
    Q_OBJECT
public:
    explicit TfrmStyleBase(QWidget* parent = nullptr);

    QWidget* clbUser() const { return m_clbUser; }
    QToolBar* tlbFunction() const { return m_tlbFunction; }
    // The area below the tool bar.
    QVBoxLayout* contentLayout() const { return m_content; }
    // Puts the catalogue's action of that name on the tool bar; nullptr for an unknown name.
    QAction* addFunction(const QString& actionName);

private:
    QWidget* m_clbUser;
    QToolBar* m_tlbFunction;
    QVBoxLayout* m_content;
};

} // namespace jxc

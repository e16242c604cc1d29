/*
 * Builds the tool-bar frame for list, bill and report windows. A margin-free vertical layout holds
 * the clbUser strip with its fixed tool bar on top and a padded content layout below. addFunction
 * moves named actions from the form's action catalogue onto that bar.
 */
#include "StyleBase.h"

#include <QToolBar>
#include <QVBoxLayout>

namespace jxc {

TfrmStyleBase::TfrmStyleBase(QWidget* parent) : TfrmCommonBase(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_clbUser = new QWidget(this);
    m_clbUser->setObjectName(QStringLiteral("clbUser"));
    auto* bar = new QVBoxLayout(m_clbUser);
    bar->setContentsMargins(0, 0, 0, 0);
    m_tlbFunction = new QToolBar(m_clbUser);
    m_tlbFunction->setObjectName(QStringLiteral("tlbFunction"));
    m_tlbFunction->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_tlbFunction->setMovable(false);
    m_tlbFunction->setFloatable(false);
    bar->addWidget(m_tlbFunction);
    outer->addWidget(m_clbUser);

    m_content = new QVBoxLayout;
    m_content->setContentsMargins(4, 4, 4, 4);
    // Stretch 1 gives the content area all spare height, so the tool bar keeps its natural size.
    outer->addLayout(m_content, 1);
}

QAction* TfrmStyleBase::addFunction(const QString& actionName) {
    QAction* a = action(actionName);
    // An unknown name adds nothing and returns nullptr to the caller.
    if (a) m_tlbFunction->addAction(a);
    return a;
}

} // namespace jxc

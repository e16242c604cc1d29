#include "CommonBase.h"

#include <QShowEvent>

namespace jxc {

TfrmCommonBase::TfrmCommonBase(QWidget* parent) : TfrmBase(parent), m_core(new FormCore(this)) {}

TfrmCommonBase::~TfrmCommonBase() = default;

void TfrmCommonBase::LoadGridColumns(QAbstractItemView*, const QString&) {}

void TfrmCommonBase::PrintWithTemplate(QAction*) {}

void TfrmCommonBase::PrintMenuClick(QAction*) {}

void TfrmCommonBase::BeforePrintReport() {}

void TfrmCommonBase::ApplyRights() {
    m_core->applyRightsBase();
}

void TfrmCommonBase::InitForm() {
    m_core->initFormBase([this] { ApplyRights(); });
}

QString TfrmCommonBase::NewBillNo(const QString&) {
    return {};
}

void TfrmCommonBase::showEvent(QShowEvent* event) {
    TfrmBase::showEvent(event);
    if (!event->spontaneous()) m_core->showSequence([this] { InitForm(); });
}

void TfrmCommonBase::done(int result) {
    m_core->closeStep();
    TfrmBase::done(result);
}

} // namespace jxc

#include "MasterDataForms.h"

#include "frmAddEditBase.h"
#include "frmBaseDataBase.h"
#include "frmGoodsDetail.h"

#include "framework/forms/FormRegistry.h"

namespace jxc {

const QList<MasterListEntry>& masterListEntries() {
    static const QList<MasterListEntry> entries = {
        {"TfrmGoods", "frmGoods", MasterKind::Goods},
        {"TfrmClient", "frmClient", MasterKind::Client},
        {"TfrmSupplier", "frmSupplier", MasterKind::Supplier},
        {"TfrmStore", "frmStore", MasterKind::Store},
        {"TfrmEmploy", "frmEmploy", MasterKind::Employ},
        {"TfrmDepartment", "frmDepartment", MasterKind::Department},
        {"TfrmPayType", "frmPayType", MasterKind::PayType},
        {"TfrmBank", "frmBank", MasterKind::Bank},
        {"TfrmSIOType", "frmSIOType", MasterKind::SIOType},
    };
    return entries;
}

TfrmBaseDataBase* createMasterList(const QString& className, QWidget* parent) {
    for (const MasterListEntry& e : masterListEntries()) {
        if (e.className != className) continue;
        auto* form = new TfrmBaseDataBase(parent);
        form->setObjectName(e.className);
        form->setModuleCode(e.moduleCode);
        form->setViewId(e.moduleCode);
        form->setDetailDialog(e.kind == MasterKind::Goods ? new TfrmGoodsDetail(form)
                                                          : new TfrmAddEditBase(e.kind, form));
        return form;
    }
    return nullptr;
}

void registerMasterDataListForms() {
    for (const MasterListEntry& e : masterListEntries()) {
        FormRegistry::instance().add(e.className, [name = e.className](QWidget* parent) -> TfrmCommonBase* {
            return createMasterList(name, parent);
        });
    }
}

} // namespace jxc

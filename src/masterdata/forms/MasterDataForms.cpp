/*
 * Keeps one table mapping each master-data list class to its module code, member kind and detail
 * dialog class, and builds forms from it. createMasterList makes the list (TfrmGoods for goods,
 * the generic list otherwise) and gives it a detail dialog parented to the form.
 * ShowNewDetailDialog finds an entry by detail class and shows a one-off dialog.
 * registerMasterDataListForms puts a factory for each class name into FormRegistry.
 */
#include "MasterDataForms.h"

#include "TfrmGoods.h"
#include "frmAddEditBase.h"
#include "frmBaseDataBase.h"
#include "frmGoodsDetail.h"

#include "framework/DataDictionary.h"
#include "framework/forms/FormRegistry.h"

#include <memory>

namespace jxc {

const QList<MasterListEntry>& masterListEntries() {
    // Built once on first use. The module code also serves as the list's view id.
    static const QList<MasterListEntry> entries = {
        {"TfrmGoods", "frmGoods", MasterKind::Goods, "TfrmGoodsDetail"},
        {"TfrmClient", "frmClient", MasterKind::Client, "TfrmClientDetail"},
        {"TfrmSupplier", "frmSupplier", MasterKind::Supplier, "TfrmSupplierDetail"},
        {"TfrmStore", "frmStore", MasterKind::Store, "TfrmStoreDetail"},
        {"TfrmEmploy", "frmEmploy", MasterKind::Employ, "TfrmEmployDetail"},
        {"TfrmDepartment", "frmDepartment", MasterKind::Department, "TfrmDepartmentDetail"},
        {"TfrmPayType", "frmPayType", MasterKind::PayType, "TfrmPayTypeDetail"},
        {"TfrmBank", "frmBank", MasterKind::Bank, "TfrmBankDetail"},
        {"TfrmSIOType", "frmSIOType", MasterKind::SIOType, "TfrmSIOTypeDetail"},
    };
    return entries;
}

TfrmBaseDataBase* createMasterList(const QString& className, QWidget* parent) {
    for (const MasterListEntry& e : masterListEntries()) {
        if (e.className != className) continue;
        // The goods list needs its own subclass for grid entry. Every other member shares the
        // generic list.
        auto* form = e.kind == MasterKind::Goods ? new TfrmGoods(parent) : new TfrmBaseDataBase(parent);
        form->setObjectName(e.className);
        form->setModuleCode(e.moduleCode);
        form->setViewId(e.moduleCode);
        form->setDetailDialog(createDetailDialog(e.kind, form));
        return form;
    }
    return nullptr;
}

TfrmAddEditBase* createDetailDialog(MasterKind kind, QWidget* parent) {
    if (kind == MasterKind::Goods) return new TfrmGoodsDetail(parent);
    return new TfrmAddEditBase(kind, parent);
}

bool ShowNewDetailDialog(QWidget* parent, Connection& conn, const QString& detailClass,
                         const QString& viewId) {
    for (const MasterListEntry& e : masterListEntries()) {
        if (e.detailClass != detailClass) continue;
        const QString listSql = GetViewSql(conn, viewId);
        // Either dictionary look-up failing returns false before any dialog is created.
        if (listSql.isEmpty()) return false;
        const QString keyField = GetViewKeyField(conn, viewId);
        if (keyField.isEmpty()) return false;
        // Made for this one use and released afterwards.
        std::unique_ptr<TfrmAddEditBase> dialog(createDetailDialog(e.kind, parent));
        ShowAddEditDialog(dialog.get(), listSql, keyField, &conn);
        return true;
    }
    return false;
}

void registerMasterDataListForms() {
    for (const MasterListEntry& e : masterListEntries()) {
        // The lambda captures the class name by value. Each factory therefore looks its entry up
        // again whenever the form is requested.
        FormRegistry::instance().add(e.className, [name = e.className](QWidget* parent) -> TfrmCommonBase* {
            return createMasterList(name, parent);
        });
    }
}

} // namespace jxc

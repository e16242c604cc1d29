/*
 * Lists the five POS and VIP list forms and builds each as a common base-data list with its detail
 * dialog. The lists, together with the rights, options and card-password forms, are registered
 * with the form registry by class name. Each registry factory captures its class name and looks
 * the entry up again when called.
 */
#include "PosMasterForms.h"

#include "PosDetailDialogs.h"
#include "TfrmPosOptions.h"
#include "TfrmPosRightSet.h"
#include "TfrmVIPChangePass.h"

#include "framework/forms/FormRegistry.h"
#include "masterdata/forms/frmBaseDataBase.h"

#include <QAction>

namespace jxc {

const QList<PosListEntry>& posListEntries() {
    // The last value is fullTools: it is false for the three POS lists, which have their search,
    // print and export actions hidden.
    static const QList<PosListEntry> entries = {
        {"TfrmPosMachine", "frmPosMachine", "POS机资料", MasterKind::PosMachine, false},
        {"TfrmPosClassNo", "frmPosClassNo", "班次资料", MasterKind::PosClassNo, false},
        {"TfrmPosOperator", "frmPosOperator", "收银员资料", MasterKind::PosOperator, false},
        {"TfrmVIPCards", "frmVIPCards", "会员资料管理", MasterKind::VIPCard, true},
        {"TfrmAutoDiscount", "frmAutoDiscount", "会员折扣设置", MasterKind::AutoDiscount, true},
    };
    return entries;
}

TfrmBaseDataBase* createPosList(const QString& className, QWidget* parent) {
    for (const PosListEntry& e : posListEntries()) {
        if (e.className != className) continue;
        auto* form = new TfrmBaseDataBase(parent);
        form->setObjectName(e.className);
        form->setWindowTitle(e.caption);
        form->setModuleCode(e.moduleCode);
        // The module code doubles as the view id.
        form->setViewId(e.moduleCode);
        // The dialog is created with the form as its parent.
        form->setDetailDialog(createPosDetailDialog(e.kind, form));
        if (!e.fullTools) {
            for (const char* name : {"acSearch", "acPrint", "acExport"})
                if (QAction* a = form->action(QString::fromLatin1(name))) a->setVisible(false);
        }
        return form;
    }
    return nullptr;
}

void registerPosMasterForms() {
    for (const PosListEntry& e : posListEntries()) {
        // The class name is captured by value, and each call builds a new list through the same
        // lookup.
        FormRegistry::instance().add(e.className, [name = e.className](QWidget* parent) -> TfrmCommonBase* {
            return createPosList(name, parent);
        });
    }
    registerFormClass<TfrmPosRightSet>(QStringLiteral("TfrmPosRightSet"));
    registerFormClass<TfrmPosOptions>(QStringLiteral("TfrmPosOptions"));
    registerFormClass<TfrmVIPChangePass>(QStringLiteral("TfrmVIPChangePass"));
}

} // namespace jxc

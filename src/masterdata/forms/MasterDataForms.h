#pragma once

#include "masterdata/DetailMember.h"

#include <QList>
#include <QString>

class QWidget;

namespace jxc {

class TfrmBaseDataBase;

// One list of the family: its class name (the menu's), its module code (= view id) and the member
// whose detail dialog it opens.
struct MasterListEntry {
    QString className;
    QString moduleCode;
    MasterKind kind;
};

const QList<MasterListEntry>& masterListEntries();

// The list of an entry with its detail dialog, not yet shown; nullptr for an unknown class.
TfrmBaseDataBase* createMasterList(const QString& className, QWidget* parent = nullptr);

// Registers every master-data list form under its class name (TfrmClient, TfrmStore, ...) in
// FormRegistry.
void registerMasterDataListForms();

} // namespace jxc

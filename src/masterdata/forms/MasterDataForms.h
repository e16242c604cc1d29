#pragma once

#include "masterdata/DetailMember.h"

#include <QList>
#include <QString>

class QWidget;

namespace jxc {

class Connection;
class TfrmAddEditBase;
class TfrmBaseDataBase;

// One list of the family: its class name (the menu's), its module code (= view id) and the member
// whose detail dialog it opens.
struct MasterListEntry {
    QString className;
    QString moduleCode;
    MasterKind kind;
    QString detailClass; // its detail dialog's class name
};

const QList<MasterListEntry>& masterListEntries();

// The list of an entry with its detail dialog, not yet shown; nullptr for an unknown class.
TfrmBaseDataBase* createMasterList(const QString& className, QWidget* parent = nullptr);

// The detail dialog of a member (the goods dialog for goods), not yet shown.
TfrmAddEditBase* createDetailDialog(MasterKind kind, QWidget* parent = nullptr);

// "新增" of a selection dialog: the detail dialog of that class on a new row of the master list of the
// view (its statement and key read from the data dictionary), shown modally over parent and released
// afterwards. False when the class is unknown or the dictionary lacks the statement or the key.
bool ShowNewDetailDialog(QWidget* parent, Connection& conn, const QString& detailClass,
                         const QString& viewId);

// Registers every master-data list form under its class name (TfrmClient, TfrmStore, ...) in
// FormRegistry.
void registerMasterDataListForms();

} // namespace jxc

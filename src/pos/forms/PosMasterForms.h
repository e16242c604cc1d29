#pragma once

#include "masterdata/DetailMember.h"

#include <QList>
#include <QString>

class QWidget;

namespace jxc {

class TfrmBaseDataBase;

// One list of the POS back office or the VIP cards: its class name (the menu's), its module code
// (= view id), its caption, its member, and whether it has search, print and export.
struct PosListEntry {
    QString className;
    QString moduleCode;
    QString caption;
    MasterKind kind;
    bool fullTools;
};

const QList<PosListEntry>& posListEntries();

// The list of an entry with its detail dialog, not yet shown; nullptr for an unknown class.
TfrmBaseDataBase* createPosList(const QString& className, QWidget* parent = nullptr);

// Registers the lists, the cashier rights, the front-desk options and the card password change.
void registerPosMasterForms();

} // namespace jxc

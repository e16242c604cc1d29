#pragma once

#include "masterdata/TypeTree.h"

#include <QString>

class QWidget;

namespace jxc {

class Connection;

// The tree forms by class name ("TfrmGoodsType", "TfrmClientType", "TfrmArea", "TfrmStoreType",
// "TfrmIEType"); the member behind a name, false for another name.
bool typeTreeKindOf(const QString& className, TypeTreeKind& kind);
QString typeTreeClassName(TypeTreeKind kind);
// Registers the five tree forms (maintenance windows) in FormRegistry.
void registerTypeTreeForms();

// Shows the tree of that kind as a modal picker; true with the node's code and text when one was picked.
bool PickTypeCode(QWidget* parent, Connection& conn, TypeTreeKind kind, QString& code, QString& name);

} // namespace jxc

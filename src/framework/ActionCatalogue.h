#pragma once

#include <QList>
#include <QString>

namespace jxc {

// The fixed actions every form of the framework carries, with the captions, hints and shortcuts the
// operators know. Forms attach behaviour to them; only acClose does something in the base.
struct ActionSpec {
    QString name;     // acNew, acEdit, ...
    QString caption;  // shown on tool bars and menus
    QString hint;     // tool tip; empty for none
    QString shortcut; // in QKeySequence's portable text; empty for none
};

const QList<ActionSpec>& formActionCatalogue();
// nullptr when the name is not one of the catalogue's.
const ActionSpec* findFormAction(const QString& name);

// The actions whose use a right grants (their Tag records the grant).
const QStringList& rightGuardedActions();

} // namespace jxc

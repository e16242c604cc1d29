/*
 * Keeps the five tree kinds and their form class names in one table. The table serves lookups in
 * both directions, the FormRegistry factories that create maintenance windows, and the modal
 * picker. The picker gives the window its kind's class name as object name and turns on picking
 * mode.
 */
#include "TypeTreeForms.h"

#include "TfrmTreeEditBase.h"

#include "framework/forms/FormRegistry.h"

#include <array>

namespace jxc {

namespace {

struct TreeForm {
    TypeTreeKind kind;
    const char* className;
};
// Both lookups scan this table in order and return the first entry that matches.
constexpr std::array<TreeForm, 5> kTreeForms = {{
    {TypeTreeKind::Goods, "TfrmGoodsType"},
    {TypeTreeKind::Client, "TfrmClientType"},
    {TypeTreeKind::Area, "TfrmArea"},
    {TypeTreeKind::Store, "TfrmStoreType"},
    {TypeTreeKind::IE, "TfrmIEType"},
}};

} // namespace

bool typeTreeKindOf(const QString& className, TypeTreeKind& kind) {
    for (const TreeForm& f : kTreeForms)
        if (className == QLatin1String(f.className)) {
            kind = f.kind;
            return true;
        }
    return false;
}

QString typeTreeClassName(TypeTreeKind kind) {
    for (const TreeForm& f : kTreeForms)
        if (f.kind == kind) return QString::fromLatin1(f.className);
    return {};
}

void registerTypeTreeForms() {
    for (const TreeForm& f : kTreeForms) {
        const TypeTreeKind kind = f.kind;
        FormRegistry::instance().add(
            QString::fromLatin1(f.className),
            [kind](QWidget* parent) -> TfrmCommonBase* { return new TfrmTreeEditBase(kind, parent); });
    }
}

// The result is true only for a non-empty code, so exiting, or picking the root (which has no
// code), returns false.
bool PickTypeCode(QWidget* parent, Connection& conn, TypeTreeKind kind, QString& code, QString& name) {
    TfrmTreeEditBase tree(kind, parent);
    tree.setObjectName(typeTreeClassName(kind));
    tree.AssignConnection(&conn);
    tree.setPickingMode(true);
    tree.exec();
    code = tree.pickedCode();
    name = tree.pickedName();
    return !code.isEmpty();
}

} // namespace jxc

/*
 * Connects the condition dialog's value inputs and the selection dialogs to the master-data
 * pickers. Two tables map a condition input kind either to a look-up, together with the column
 * holding its key, or to a type tree. PickConditionValue checks the tree table first and the
 * look-up table second. installMasterDataPickers swaps in a fresh selection adapter and registers
 * the value picker and the add-new handler.
 */
#include "MasterDataPickers.h"

#include "DialogSelectionUi.h"
#include "MasterDataForms.h"
#include "TfrmSelect.h"
#include "TypeTreeForms.h"

#include "db/DataSet.h"
#include "framework/forms/frmCondition.h"

#include <memory>

namespace jxc {

namespace {

struct LookupInput {
    int rType;
    LookupKind kind;
    const char* keyField;
};
// For example, kind 14 opens the salesman look-up and returns its EmployID as the key. Kind 15
// reads the same column from the employee look-up.
constexpr LookupInput kLookupInputs[] = {
    {11, LookupKind::Client, "ClientId"},   {12, LookupKind::Supplier, "SupplierId"},
    {13, LookupKind::Store, "StoreId"},     {14, LookupKind::Salesman, "EmployID"},
    {15, LookupKind::Employee, "EmployID"}, {25, LookupKind::SIOType, "TypeID"},
};

struct TreeInput {
    int rType;
    TypeTreeKind kind;
};
constexpr TreeInput kTreeInputs[] = {
    {21, TypeTreeKind::Goods},
    {22, TypeTreeKind::Client},
    {23, TypeTreeKind::Store},
    {24, TypeTreeKind::Area},
};

} // namespace

bool PickConditionValue(QWidget* parent, Connection& conn, int rType, QString& key, QString& shown) {
    // Both outputs are cleared first, so an unknown kind returns false with both empty.
    key.clear();
    shown.clear();
    for (const TreeInput& t : kTreeInputs)
        if (t.rType == rType) return PickTypeCode(parent, conn, t.kind, key, shown);
    for (const LookupInput& l : kLookupInputs) {
        if (l.rType != rType) continue;
        // An empty code matches nothing, so the selection dialog opens at once.
        DataSet ds;
        DialogSelectionUi ui(conn, parent);
        if (!LookupRow(conn, l.kind, QStringLiteral("Code"), QString(), ds, &ui) || ds.IsEmpty())
            return false;
        // The key column depends on the look-up kind, while the shown text is always the Name
        // column.
        key = ds.FieldByName(QString::fromLatin1(l.keyField)).AsString();
        shown = ds.FieldByName(QStringLiteral("Name")).AsString();
        return true;
    }
    return false;
}

void installMasterDataPickers(Connection& conn, QWidget* parent) {
    static std::unique_ptr<DialogSelectionUi> ui;
    // The old adapter is unplugged before the static pointer replaces and destroys it. The
    // look-ups therefore never point at a destroyed adapter between the two steps.
    setSelectionUi(nullptr);
    ui = std::make_unique<DialogSelectionUi>(conn, parent);
    setSelectionUi(ui.get());
    TfrmCondition::setValuePicker(&PickConditionValue);
    TfrmSelect::setAddNewHandler(&ShowNewDetailDialog);
}

} // namespace jxc

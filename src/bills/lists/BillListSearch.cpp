/*
 * Runs one modal bill search. It builds the list by class name, hands it the condition kept from
 * the previous search and shows it. Afterwards it copies the list's condition back into the
 * caller's struct and returns the chosen bill number.
 */
#include "BillListSearch.h"

#include "BillListForms.h"

#include <memory>

namespace jxc {

QString SearchBills(QWidget* parent, Connection& conn, const QString& listClass,
                    BillListCondition& condition) {
    // The unique_ptr deletes the list when the function returns, which is only after its condition
    // and choice have been read.
    std::unique_ptr<TfrmBillList> list(createBillList(listClass, parent));
    if (!list) return {};
    list->AssignConnection(&conn);
    list->setCondition(condition.sql, condition.caption);
    list->exec();
    condition.sql = list->conditionSql();
    condition.caption = list->conditionCaption();
    return list->chosenBillNo();
}

} // namespace jxc

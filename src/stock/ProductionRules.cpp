/*
 * Two head-filling rules for production bills. The first takes an assembly model's finished goods
 * through the goods lookup, restricted to IsCombine=1. The second reads a material draw's
 * department from its employee's record. Both write through the local setHead, which first puts a
 * browsing head into edit so the writes take, and which skips any column the head lacks.
 */
#include "ProductionRules.h"

#include "bills/engine/BillDocument.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "masterdata/Lookup.h"

namespace jxc {

namespace {

void setHead(DataSet& head, const char* column, const QVariant& value) {
    if (head.State() == DataSetState::Browse) head.Edit();
    if (Field* f = head.FindField(QLatin1String(column))) f->setValue(value);
}

} // namespace

bool ChooseModelGoods(BillDocument& model, const QString& column, const QString& text, SelectionUi* ui) {
    // A model that is not being edited returns false before any lookup runs.
    if (!model.isEditing()) return false;
    DataSet row;
    // Goods count as found only when the lookup succeeds and gives a row. A failed lookup and an
    // empty result both clear the goods.
    const bool found = LookupGoods(model.connection(), column, text.trimmed(), row,
                                   QStringLiteral("IsCombine=1"), QVariant(), ui) &&
                       !row.IsEmpty();
    DataSet& head = model.head();
    if (!found) {
        setHead(head, "GoodsId", QVariant());
        setHead(head, "GoodsName", QString());
        setHead(head, "Unit1", QString());
        return false;
    }
    setHead(head, "GoodsId", row.FieldByName(QStringLiteral("GoodsId")).Value());
    setHead(head, "GoodsName", row.FieldByName(QStringLiteral("Name")).Value());
    setHead(head, "Unit1", row.FieldByName(QStringLiteral("Unit1")).Value());
    // Quantity is written only when goods were found. Clearing leaves the old quantity in place.
    setHead(head, "Quantity", 1.0);
    return true;
}

bool FillDrawDepartment(BillDocument& draw) {
    DataSet& head = draw.head();
    const Field* employ = head.FindField(QStringLiteral("EmployId"));
    // A missing or null employee leaves the department unchanged.
    if (!employ || employ->IsNull()) return false;
    DataSet dpt;
    if (!dpt.open(draw.connection(),
                  QStringLiteral("select a.DptId,b.Name as DptName from B_Employ a "
                                 "left join B_Department b on a.DptId=b.DptId where EmployId=:Id"),
                  {{QStringLiteral("Id"), employ->Value()}}) ||
        dpt.IsEmpty())
        return false;
    // The left join keeps the employee row when its department has no B_Department row, so DptName
    // is then null and clears the head's name.
    setHead(head, "DptId", dpt.FieldByName(QStringLiteral("DptId")).Value());
    setHead(head, "DptName", dpt.FieldByName(QStringLiteral("DptName")).Value());
    return true;
}

} // namespace jxc

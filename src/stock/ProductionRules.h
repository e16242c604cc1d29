#pragma once

#include <QString>

namespace jxc {

class BillDocument;
class SelectionUi;

// The finished goods of an assembly model: only goods marked for assembly (IsCombine 1) can be
// chosen, by the column ("Name" or "Code") and its text, else in the selection dialog restricted the
// same way. Found: GoodsId, GoodsName, Unit1 and a quantity of 1; otherwise the goods are cleared.
// True when goods were taken. Nothing while the model is not edited.
bool ChooseModelGoods(BillDocument& model, const QString& column, const QString& text,
                      SelectionUi* ui = nullptr);

// A material draw's department follows its employee: DptId and DptName from the employee's record
// (cleared when the employee has none). False when the head names no employee or on a database error.
bool FillDrawDepartment(BillDocument& draw);

} // namespace jxc

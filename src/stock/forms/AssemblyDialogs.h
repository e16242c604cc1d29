#pragma once

#include "framework/forms/DialogBase.h"

class QLineEdit;

namespace jxc {

class DataSet;
class DBGrid;

// "选择组装模型": the models of one goods item. OK, Cancel and a double click all close it; the model
// under the cursor at that moment is the one used.
class TfrmSelectCombineModel : public TfrmDialogBase {
    Q_OBJECT
public:
    TfrmSelectCombineModel(DataSet& models, QWidget* parent = nullptr);
    DBGrid* gdModel() const { return m_grid; }
    // The row under the cursor (0 when there is none).
    int chosenRow() const;

    // Shows the dialog over the models; the row to use.
    static int choose(QWidget* parent, DataSet& models);

private:
    DBGrid* m_grid;
};

// "调整成品数量": the finished quantity, to set without rescaling the components.
class TfrmAdjustQty : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmAdjustQty(double quantity, QWidget* parent = nullptr);
    QLineEdit* edtQty() const { return m_qty; }
    // The edit as a number; 0 when it is not one.
    double quantity() const;

private:
    QLineEdit* m_qty;
};

} // namespace jxc

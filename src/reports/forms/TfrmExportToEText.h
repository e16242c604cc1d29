#pragma once

#include "db/DataSet.h"
#include "framework/forms/DialogBase.h"

class QComboBox;

namespace jxc {

class DBGrid;

// "导出电子秤文件格式": the goods the goods list found (its Condition, limited to five-character codes)
// written as the PLU file of a label scale (ScaleExport). Rows deleted here leave the list only.
class TfrmExportToEText : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmExportToEText(QWidget* parent = nullptr);
    ~TfrmExportToEText() override;

    // The goods list's condition; the dynamic property "Condition" set by the opener is read when empty.
    QString Condition;

    DataSet& dtsList() { return m_list; }
    DBGrid* DBGrid1() const { return m_grid; }
    QComboBox* cmbModel() const { return m_model; }

    void InitForm() override;
    // Reached from the goods list, whose module the operator was admitted to.
    void ApplyRights() override {}

    void btnDelClick();
    // Asks for the file and exports; the outcome through ShowMsg.
    void btnOKClick();
    // Writes the list to path for the chosen model and tells the outcome; true when written.
    bool exportTo(const QString& path);

private:
    DataSet m_list;
    DBGrid* m_grid;
    QComboBox* m_model;
};

} // namespace jxc

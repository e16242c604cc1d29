#pragma once

#include "framework/forms/StyleBase.h"
#include "reports/LabelSheet.h"

#include <memory>

namespace jxc {

class DBGrid;

// "条码标签打印": the entry sheet gdDetail of goods and label counts (LabelSheet); printing expands it
// into one row per label and prints them through the module's label templates (the print menu).
class TfrmPrintBarCode : public TfrmStyleBase {
    Q_OBJECT
public:
    explicit TfrmPrintBarCode(QWidget* parent = nullptr);
    ~TfrmPrintBarCode() override;

    DBGrid* gdDetail() const { return m_grid; }
    // Null until InitForm has a connection.
    LabelSheet* sheet() const { return m_sheet.get(); }
    DataSet* dtsSearch() const { return m_sheet ? &m_sheet->sheet() : nullptr; }
    DataSet* dtsDetail() const { return m_sheet ? &m_sheet->labels() : nullptr; }

    void InitForm() override;
    void PrintMenuClick(QAction* menuItem) override;
    void BeforePrintReport() override;

    void tbDelLineClick();
    void acSetColumnExecute();
    void acSaveColumnSetExecute();
    // Double click on the grid: the goods look-up when on the Code column.
    void gdDetailDblClick(const QString& fieldName);

private:
    DBGrid* m_grid;
    std::unique_ptr<LabelSheet> m_sheet;
};

} // namespace jxc

#pragma once

#include "framework/ViewColumns.h"
#include "frmBaseDataBase.h"
#include "masterdata/GoodsRules.h"

#include <QKeySequence>

#include <memory>

class QCheckBox;

namespace jxc {

// The goods list: sorted by code, cost prices masked without the right, the delete that clears
// zero-stock rows first, the scale export on the spare button, and the grid entry mode ("在表格中录入"):
// goods typed straight into the grid, each row written when it is left, a new row proposing the
// previous one's values with the next code, the type picked from the goods type tree.
class TfrmGoods : public TfrmBaseDataBase {
    Q_OBJECT
public:
    explicit TfrmGoods(QWidget* parent = nullptr);
    ~TfrmGoods() override;

    QCheckBox* chkGridEdit() const { return m_gridEditBox; }
    bool gridEdit() const { return m_gridEdit; }
    // Switches the grid entry mode; false when the list could not be re-read (the mode then stays).
    bool setGridEdit(bool on);
    // Grid entry: posts the row being edited and starts a new one (Insert, or Down on the last row).
    bool appendRow();
    // Grid entry: the goods type tree as a picker for the current row; true when a type was picked.
    bool pickType();
    // The type column of the grid entry mode (the picker's column).
    static QString typeColumn() { return QStringLiteral("TypeName"); }

    void InitForm() override;
    void acDelExecute() override;
    void acSaveColumnSetExecute() override;
    void gdBaseDataDblClick() override;
    // Leaving the form posts a row being edited in the grid.
    void done(int result) override;

protected:
    void afterListOpen() override;
    QString listOrder() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColumns();
    bool typeColumnIsCurrent() const;
    void openScaleExport();

    QCheckBox* m_gridEditBox;
    std::unique_ptr<GoodsGridEntry> m_entry;
    ViewColumns m_listColumns; // the dictionary's layout of the read-only list
    bool m_gridEdit = false;
    bool m_costVisible = true;
    QKeySequence m_closeKey; // the close action's key, taken off while entering in the grid
};

} // namespace jxc

#pragma once

#include "db/DataSet.h"
#include "framework/forms/DialogBase.h"

class QCheckBox;
class QPushButton;

namespace jxc {

class DBGrid;

// "收银员权限设置": the cashiers, and the ten front-desk rights of the current one as check boxes. Any
// change of a box, including the ticks loaded for a cashier, marks the form modified; while it is,
// moving to another cashier and leaving the form save the current cashier's rights first.
class TfrmPosRightSet : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmPosRightSet(QWidget* parent = nullptr);
    ~TfrmPosRightSet() override;

    void InitForm() override;
    // Saves the ticked rights of the current cashier (one transaction); a failure is shown.
    bool btnOKClick();
    // "退出" (Esc): saves when modified, then closes.
    void btnExitClick();
    void reject() override;

    DataSet& dtsOperator() { return m_operators; }
    DBGrid* grdPosOperator() const { return m_grid; }
    // The box of a right (RightId 1..10), nullptr for another id.
    QCheckBox* rightBox(int rightId) const;
    bool modified() const { return m_modified; }

private:
    void dtsOperatorBeforeScroll();
    void dtsOperatorAfterScroll();

    DataSet m_operators;
    DBGrid* m_grid;
    QList<QCheckBox*> m_boxes;
    QPushButton* m_ok;
    QPushButton* m_exit;
    bool m_modified = false;
};

} // namespace jxc

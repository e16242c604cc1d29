#pragma once

#include "bills/forms/uBill.h"
#include "bills/lists/BillListSearch.h"

#include <functional>

class QLineEdit;

namespace jxc {

class LookupEdit;

// What the production bills share: the employee and memo editors, the search through the bill's list
// (with the date range kept between searches or not), and red reversal only where the kind has it.
class TfrmProductionBill : public TfrmBill {
    Q_OBJECT
public:
    TfrmProductionBill(const BillKind& kind, const QString& title, const QString& listClass,
                       bool keepCondition, QWidget* parent = nullptr);

    LookupEdit* dbeEmployName() const { return m_employ; }
    QLineEdit* dbeMemo() const { return m_memo; }

    // The bill list; the chosen bill is shown.
    void acSearchExecute() override;

protected:
    void InitForm() override;
    // The employee look-up (tag 9) and the memo at their places in the head.
    void placeEmploy(const QString& caption, int row, int col);
    void placeMemo(int row, int col, int span);
    // Fills the grid again after the lines were replaced.
    void linesChanged();
    // A head field's change runs fn while the bill is edited (bound whenever the head opens).
    void onHeadChange(const QString& column, std::function<void(Field&)> fn);
    void dtsMasterAfterOpen() override;

    LookupEdit* m_employ = nullptr;
    QLineEdit* m_memo;

private:
    QString m_listClass;
    bool m_keepCondition;
    BillListCondition m_condition;
    struct HeadHook {
        QString column;
        std::function<void(Field&)> fn;
        Field* bound = nullptr;
    };
    QList<HeadHook> m_headHooks;
};

} // namespace jxc

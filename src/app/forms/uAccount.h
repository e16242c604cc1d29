#pragma once

#include "db/AccountRegistry.h"
#include "db/DataSet.h"
#include "framework/forms/CommonBase.h"

class QLabel;
class QPushButton;
class QTableView;

namespace jxc {

class DataSetModel;

// "选择帐套": the registered sets in a plain grid (hidden sets only after Ctrl+Alt+Shift+P), with
// opening, creating and deleting a set and changing the server connection. Accepted when a set was
// opened (its database current and its parameters in the working state).
class TfrmAccount : public TfrmCommonBase {
    Q_OBJECT
public:
    explicit TfrmAccount(QWidget* parent = nullptr);
    ~TfrmAccount() override;

    void InitForm() override;

    DataSet& dtsAccount() { return m_dts; }
    // The grid's current row as a registry row; nullopt when the grid is empty.
    std::optional<AccountSetRow> currentSet() const;

    QLabel* lblWelcome = nullptr;
    QTableView* grdAccount = nullptr;
    QPushButton* btbOK = nullptr;
    QPushButton* btbAdd = nullptr;
    QPushButton* btbDel = nullptr;
    QPushButton* btnChangeLink = nullptr;
    QPushButton* btbExit = nullptr;

public Q_SLOTS:
    void btbOKClick();
    void btbAddClick();
    void btbDelClick();
    void btnChangeLinkClick();
    void btbExitClick();

protected:
    // The hidden-set keys, with Ctrl, Alt and Shift held together: H hides the current set, G shows it,
    // P lists hidden sets too, O lists the visible ones only.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Reads the registry again and stays on the set with this id when it is still listed.
    void requery(int stayOn = 0);
    void setPreview(bool visible);
    void followDataSetRow(int row);

    DataSet m_dts;
    DataSetModel* m_model = nullptr;
};

} // namespace jxc

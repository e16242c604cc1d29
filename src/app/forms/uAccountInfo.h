/*
 * Declares the account-set parameters dialog: a tab widget with company fields and parameter check
 * boxes, OK and Cancel slots, and private helpers for building each page and reacting to the POS
 * and price choices. The values behind the widgets live in m_params, which callers reach through
 * dtsAccountInfo.
 */
#pragma once

#include "db/DataSet.h"
#include "framework/forms/DialogBase.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace jxc {

// "帐套参数": the open set's company data and parameters (S_AccountInfo), and whether it is the POS set.
class TfrmAccountInfo : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmAccountInfo(QWidget* parent = nullptr);
    ~TfrmAccountInfo() override;

    void InitForm() override;

    // Returns a reference to the member, so callers read and change the same DataSet the dialog
    // keeps, not a copy.
    DataSet& dtsAccountInfo() { return m_params; }

    QTabWidget* pages = nullptr;
    QLineEdit* edtCorpName = nullptr;
    QLineEdit* Address = nullptr;
    QLineEdit* LawMan = nullptr;
    QLineEdit* BankName = nullptr;
    QLineEdit* BankNo = nullptr;
    QLineEdit* Tel = nullptr;
    QLineEdit* TaxNo = nullptr;
    QLineEdit* dbeTaxRate = nullptr;
    QCheckBox* dbchkPreview = nullptr;
    QButtonGroup* DBRadioGroup1 = nullptr;
    QLineEdit* CRate = nullptr;
    QCheckBox* dbchkNegStock = nullptr;
    QCheckBox* dbchkBuyDispCPrice = nullptr;
    QCheckBox* dbchkSeleStore = nullptr;
    QCheckBox* chkIsPos = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

public Q_SLOTS:
    void btnOKClick();
    void btnCancelClick();

private:
    QWidget* buildCompanyPage();
    QWidget* buildParamsPage();
    void chkIsPosClick(bool ticked);
    void getPriceChosen(int rule);
    void showGetPrice();

    DataSet m_params;
};

} // namespace jxc

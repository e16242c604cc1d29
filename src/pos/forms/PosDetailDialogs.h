#pragma once

#include "masterdata/forms/frmAddEditBase.h"

#include <functional>

class QComboBox;
class QLineEdit;

namespace jxc {

// The add/edit dialog of a POS or VIP member: the common dialog on the member's table and layout, the
// member's save checks attached to its record.
class TfrmPosDetail : public TfrmAddEditBase {
    Q_OBJECT
public:
    using Rules = std::function<void(AddEditRecord&)>;
    TfrmPosDetail(MasterKind kind, Rules rules, QWidget* parent = nullptr);

protected:
    AddEditRecord* createRecord(Connection& conn) override;

private:
    Rules m_rules;
};

// The dialog of a member made by class name (TfrmPosMachineDetail, ..., TfrmAutoDiscountDetail).
TfrmAddEditBase* createPosDetailDialog(MasterKind kind, QWidget* parent = nullptr);

// "收银员资料": the password and its confirmation are typed into unbound edits, never shown from the
// table (it holds only the hash). Left empty on a stored cashier, the stored password stays.
class TfrmPosOperatorDetail : public TfrmPosDetail {
    Q_OBJECT
public:
    explicit TfrmPosOperatorDetail(QWidget* parent = nullptr);

    void InitForm() override;
    QLineEdit* dbePass() const { return m_pass; }
    QLineEdit* edtPass2() const { return m_pass2; }

protected:
    SaveResult saveRecord() override;

private:
    void clearPasswords();

    QLineEdit* m_pass;
    QLineEdit* m_pass2;
};

// "会员管理": the balance is typed only for a stored-value card, the rate only for "自定义折扣";
// choosing another discount type clears the rate.
class TfrmVIPCardsDetail : public TfrmPosDetail {
    Q_OBJECT
public:
    explicit TfrmVIPCardsDetail(QWidget* parent = nullptr);

    QComboBox* cmbCardType() const;
    QComboBox* cmbDiscountType() const;

protected:
    void updateEditorStates() override;
};

} // namespace jxc

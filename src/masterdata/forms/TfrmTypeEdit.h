#pragma once

#include "framework/forms/DialogBase.h"

#include <QVariant>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jxc {

// The node dialog of the type trees: the generated code (never typed) and the name of one type.
class TfrmTypeEdit : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmTypeEdit(const QString& caption = QStringLiteral("分类编辑"), QWidget* parent = nullptr);

    // The values shown; flag matters only where the dialog has the income/expense choice.
    virtual void setValues(const QString& code, const QString& name, const QVariant& flag = {});
    // OK: the trimmed texts become the results; cancel clears them.
    void confirm();
    void cancel();
    QString editedCode() const { return m_editedCode; }
    QString editedName() const { return m_editedName; }
    // The chosen flag (1 income, 0 expense) where the dialog has the choice, else null.
    virtual QVariant editedFlag() const { return {}; }

    QLineEdit* edtCode() const { return m_code; }
    QLineEdit* edtName() const { return m_name; }

protected:
    void showEvent(QShowEvent* event) override;
    // Where members put their own inputs, below the name.
    void addExtra(QWidget* widget);

private:
    QLineEdit* m_code;
    QLineEdit* m_name;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QString m_editedCode;
    QString m_editedName;
};

// The income/expense types add whether a type is income or expense; a new type is an expense.
class TfrmIETypeEdit : public TfrmTypeEdit {
    Q_OBJECT
public:
    explicit TfrmIETypeEdit(QWidget* parent = nullptr);

    void setValues(const QString& code, const QString& name, const QVariant& flag = {}) override;
    QVariant editedFlag() const override;

    QRadioButton* rbIncome() const { return m_income; }
    QRadioButton* rbExpense() const { return m_expense; }

private:
    QGroupBox* m_group;
    QRadioButton* m_income;
    QRadioButton* m_expense;
};

} // namespace jxc

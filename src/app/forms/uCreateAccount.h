#pragma once

#include "db/CreateAccountSet.h"
#include "framework/forms/DialogBase.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace jxc {

// "新建帐套": a set name and a database name; a refusal selects and focuses the entry it is about.
class TfrmCreateAccount : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmCreateAccount(QWidget* parent = nullptr);

    // The set made by the last successful OK (its names as created), for whoever opened the dialog.
    const CreateAccountSetResult& created() const { return m_created; }
    // OK only checks the names and closes with them in created(), making nothing: the upgrade into a new
    // set makes the set itself.
    void setNamesOnly(bool namesOnly) { m_namesOnly = namesOnly; }

    QLineEdit* edtAccountName = nullptr;
    QLineEdit* edtDBName = nullptr;
    QProgressBar* prbCreate = nullptr;
    QPushButton* btbOK = nullptr;
    QPushButton* btbCancel = nullptr;

public Q_SLOTS:
    void btbOKClick();
    void btbCancelClick();

private:
    CreateAccountSetResult m_created;
    bool m_namesOnly = false;
};

} // namespace jxc

#pragma once

#include "admin/RightsEditor.h"
#include "framework/forms/DialogBase.h"

#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace jxc {

// "设置权限": an operator's rights per module, the same ticks granted to every module chosen.
class TfrmSetRight : public TfrmDialogBase {
    Q_OBJECT
public:
    TfrmSetRight(QString userCode, QString userName, QWidget* parent = nullptr);
    ~TfrmSetRight() override;

    void InitForm() override;
    // The group combo, the module list's current row and the tick cell, as the user works them.
    void cmbModuleGroupChange(int index);
    void gdModuleCurrentChanged(int row);
    void gdRightCellClick(int row);
    // "授权": the ticks to every selected module (the current one when none is selected).
    bool btnOKClick();

    // The editor once the form is shown (nullptr before).
    RightsEditor* editor() const { return m_editor.get(); }
    QComboBox* cmbModuleGroup() const { return m_groups; }
    QListWidget* gdModule() const { return m_modules; }
    QTableWidget* gdRight() const { return m_rights; }

private:
    void showRights();
    void showModules();
    QList<int> chosenModules() const;

    QString m_userCode;
    QString m_userName;
    std::unique_ptr<RightsEditor> m_editor;
    QLabel* m_user;
    QComboBox* m_groups;
    QListWidget* m_modules;
    QTableWidget* m_rights;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_filling = false;
};

} // namespace jxc

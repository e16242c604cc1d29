#pragma once

#include "masterdata/forms/frmBaseDataBase.h"

#include <functional>

namespace jxc {

class TfrmOperatorDetail;
class TfrmSetRight;

// "操作员及权限设置": the operators of the set, for system managers only; new and edit open the operator
// dialog, "授权" the rights editor, and system managers' rows are refused both and the delete.
class TfrmOperator : public TfrmBaseDataBase {
    Q_OBJECT
public:
    explicit TfrmOperator(QWidget* parent = nullptr);

    // Refuses everyone but system managers before the list is read.
    void ApplyRights() override;
    void acNewExecute() override;
    void acEditExecute() override;
    void gdBaseDataDblClick() override;
    void acDelExecute() override;
    // "授权".
    void tbRightClick();

    // Tests drive the dialogs the list opens here instead of showing them.
    using DetailRunner = std::function<void(TfrmOperatorDetail&)>;
    using RightsRunner = std::function<void(TfrmSetRight&)>;
    static void setDetailRunner(DetailRunner runner);
    static void setRightsRunner(RightsRunner runner);

private:
    QString currentCode();
    void runDetail(int operatorId);
};

} // namespace jxc

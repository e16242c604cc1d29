#pragma once

#include "framework/forms/DialogBase.h"

#include <QHash>

class QCheckBox;
class QLineEdit;

namespace jxc {

// "前台收银设置": the sixteen front-desk options (PosOptions), read on every showing, written as a
// whole by "确定". No module code: no rights check and no log entries.
class TfrmPosOptions : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmPosOptions(QWidget* parent = nullptr);

    void InitForm() override;
    // "确定": writes the options and closes; a failure is shown and the form stays open.
    bool btnOKClick();

    // The edit or check box of an option's control name ("edtDigit", "chkVIPCard").
    QLineEdit* edit(const QString& control) const;
    QCheckBox* box(const QString& control) const;

private:
    QHash<QString, QWidget*> m_controls;
};

} // namespace jxc

#pragma once

#include "DialogBase.h"

class QLineEdit;
class QPushButton;

namespace jxc {

// The name prompt of the template manager ("报表名称输入").
class TfrmInputRptName : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmInputRptName(QWidget* parent = nullptr);

    QLineEdit* edtRptName() const { return m_name; }
    // The trimmed name after "确定"; empty after "取消".
    QString rptName() const;

    // Shows the prompt with the name preset; the trimmed name, or empty when cancelled.
    static QString ask(QWidget* parent, const QString& preset = {});

private:
    QLineEdit* m_name;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace jxc

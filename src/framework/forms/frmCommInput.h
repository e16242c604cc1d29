#pragma once

#include "DialogBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc {

// A one-line prompt: the caller sets the caption and the label, shows it modally and reads the text.
// Enter in the edit closes it as OK does.
class TfrmCommInput : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmCommInput(QWidget* parent = nullptr);

    void setPrompt(const QString& label);
    QString inputText() const;
    void setInputText(const QString& text);

    QLabel* lblInput() const { return m_label; }
    QLineEdit* edtInput() const { return m_edit; }
    QPushButton* BitBtn1() const { return m_ok; }

    // Shows the prompt modally; false when it was closed without OK.
    static bool getText(QWidget* parent, const QString& caption, const QString& label, QString& text);

private:
    QLabel* m_label;
    QLineEdit* m_edit;
    QPushButton* m_ok;
};

} // namespace jxc

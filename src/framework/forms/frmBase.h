#pragma once

#include <QDialog>

namespace jxc {

// The root of the form chain: the application's icon, the system's Chinese font at 9 points, and
// centred on the screen when first shown (over the opener when it has one).
class TfrmBase : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBase(QWidget* parent = nullptr);

    // The font every form uses: a CJK sans-serif of 9 points, with 宋体 and SimSun where installed.
    static QFont formFont();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_placed = false;
};

} // namespace jxc

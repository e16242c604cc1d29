#pragma once

#include <QColor>
#include <QDoubleSpinBox>
#include <QPushButton>

namespace jxc::printing {

// A millimetre (or point) box of the property panel.
QDoubleSpinBox* newLengthBox(QWidget* parent, double min = -500, double max = 2000,
                             const QString& suffix = " mm");

// A button showing a colour and choosing one; an optional colour also offers "none" (empty name).
class ColorButton : public QPushButton {
    Q_OBJECT
public:
    ColorButton(bool optional, QWidget* parent = nullptr);
    QString colorName() const { return m_color; }
    void setColorName(const QString& name);

Q_SIGNALS:
    void colorChosen(const QString& name);

private:
    void choose();
    bool m_optional;
    QString m_color;
};

} // namespace jxc::printing

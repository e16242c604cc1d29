/*
 * Small input widgets for the property panel. newLengthBox makes a spin box with one decimal and
 * half-unit steps. ColorButton shows a swatch and a colour name, lets the user pick a new colour
 * and reports it through colorChosen. An empty name means no colour.
 */
#include "PropertyWidgets.h"

#include <QColorDialog>
#include <QMenu>
#include <QPainter>

namespace jxc::printing {

QDoubleSpinBox* newLengthBox(QWidget* parent, double min, double max, const QString& suffix) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(min, max);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(suffix);
    // With keyboard tracking off, the value is committed on Enter or loss of focus, not on every
    // keystroke.
    box->setKeyboardTracking(false);
    return box;
}

ColorButton::ColorButton(bool optional, QWidget* parent) : QPushButton(parent), m_optional(optional) {
    connect(this, &QPushButton::clicked, this, &ColorButton::choose);
    setColorName({});
}

void ColorButton::setColorName(const QString& name) {
    m_color = name;
    QPixmap swatch(16, 16);
    swatch.fill(name.isEmpty() ? QColor(Qt::transparent) : QColor(name));
    // The outline is drawn at 15×15 so that it stays inside the 16×16 pixmap.
    QPainter(&swatch).drawRect(0, 0, 15, 15);
    setIcon(swatch);
    setText(name.isEmpty() ? QStringLiteral("无") : name);
}

void ColorButton::choose() {
    if (m_optional) {
        QMenu menu(this);
        QAction* none = menu.addAction(QStringLiteral("无"));
        QAction* pick = menu.addAction(QStringLiteral("选择颜色..."));
        // The menu opens just below the button's bottom-left corner.
        QAction* chosen = menu.exec(mapToGlobal(QPoint(0, height())));
        if (chosen == none) {
            setColorName({});
            Q_EMIT colorChosen({});
        }
        // Choosing "none" or dismissing the menu (a null action) ends here; only the pick entry
        // goes on to the colour dialog.
        if (chosen != pick) return;
    }
    const QColor c = QColorDialog::getColor(m_color.isEmpty() ? QColor(Qt::white) : QColor(m_color), this,
                                            QStringLiteral("选择颜色"));
    // A cancelled dialog gives an invalid colour, which changes nothing and emits no signal.
    if (!c.isValid()) return;
    setColorName(c.name());
    Q_EMIT colorChosen(c.name());
}

} // namespace jxc::printing

#pragma once

#include <QColor>
#include <QLabel>

namespace jxc {

// A clickable label: red with the hand cursor while the mouse is over it, back to its resting colour
// when the mouse leaves. The navigation bar makes the selected label's resting colour blue.
class HoverLabel : public QLabel {
    Q_OBJECT
public:
    explicit HoverLabel(const QString& text, QWidget* parent = nullptr);

    static QColor hoverColor() { return Qt::red; }

    QColor color() const;
    // The colour shown now and after every hover.
    void setRestingColor(const QColor& color);
    QColor restingColor() const { return m_resting; }

Q_SIGNALS:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintText(const QColor& color);

    QColor m_resting = Qt::black;
    bool m_pressed = false;
};

} // namespace jxc

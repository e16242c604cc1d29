#pragma once

#include <QWidget>

namespace jxc::printing {

// A millimetre ruler beside the canvas. The horizontal one counts from the left margin, the vertical one
// from the top of each band: the coordinates objects have in the property panel.
class RulerWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThickness = 22;
    struct Segment {
        double startPx; // where 0 mm is, in this widget's coordinates
        double lengthMm;
    };

    explicit RulerWidget(Qt::Orientation orientation, QWidget* parent = nullptr);
    void setScale(double pxPerMm, QList<Segment> segments);
    // The pointer's position along the ruler; negative hides the marker.
    void setMarker(double px);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    double m_k = 1;
    QList<Segment> m_segments;
    double m_marker = -1;
};

} // namespace jxc::printing

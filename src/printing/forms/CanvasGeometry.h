#pragma once

#include "ObjectRef.h"
#include "printing/ReportTemplate.h"

#include <QRectF>
#include <vector>

namespace jxc::printing {

// Where the designer draws things, in widget pixels: the paper, a caption strip above each band, the
// bands stacked in list order inside the margins. Object coordinates are millimetres from their band's
// top left corner, so each band has its own origin.
class CanvasGeometry {
public:
    static constexpr double kGutter = 28;  // grey room around the paper
    static constexpr double kCaption = 18; // band caption strip, not part of the printed page

    CanvasGeometry(const ReportTemplate& tpl, double pxPerMm);

    double pxPerMm() const { return m_k; }
    QRectF paper() const { return m_paper; }
    double contentLeft() const { return m_contentLeft; }
    double contentWidthMm() const { return m_contentWidthMm; }
    QSizeF canvasSize() const { return {m_paper.right() + kGutter, m_paper.bottom() + kGutter}; }

    int bandCount() const { return int(m_bands.size()); }
    QRectF captionRect(int band) const { return m_bands[band].caption; }
    QRectF bandRect(int band) const { return m_bands[band].body; }
    // The band whose body or caption holds the point; -1 outside every band.
    int bandAt(QPointF px, bool* onCaption = nullptr) const;
    // The band whose bottom edge is within a few pixels of the point; -1 when none.
    int bandEdgeAt(QPointF px) const;

    QPointF toPx(int band, QPointF mm) const;
    QRectF toPx(int band, const QRectF& mm) const;
    QPointF toMm(int band, QPointF px) const;

private:
    struct BandBox {
        QRectF caption, body;
    };
    double m_k;
    QRectF m_paper;
    double m_contentLeft = 0, m_contentWidthMm = 0;
    std::vector<BandBox> m_bands;
};

// An object's box in millimetres; a line's box may have a negative width or height.
inline QRectF objectRect(const ReportObject& o) {
    return {o.x, o.y, o.width, o.height};
}

} // namespace jxc::printing

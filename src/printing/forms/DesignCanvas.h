#pragma once

#include "CanvasGeometry.h"
#include "TemplateDocument.h"

#include <QWidget>

namespace jxc::printing {

// The page being designed: bands and their objects drawn as they print (texts show their source),
// selection with handles, moving, resizing, rubber-band selection, drawing new objects, band heights by
// their bottom edge, fields dropped from the field list, arrow keys and Delete. Every change goes
// through the document as one undo step, committed when the mouse is released.
class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    enum class Tool { Select, Text, Line, Rectangle, Picture, Barcode };
    static inline const QString kMimeType = QStringLiteral("application/x-jxc-report-text");

    explicit DesignCanvas(TemplateDocument* doc, QWidget* parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void setTool(Tool tool);
    Tool tool() const { return m_tool; }
    void setSnapToGrid(bool on) { m_snap = on; }

    const ObjectRefs& selection() const { return m_selection; }
    void setSelection(ObjectRefs refs);
    // The band picked by its caption (shown in the property panel); -1 when none.
    int currentBand() const { return m_currentBand; }
    void setCurrentBand(int band);
    // The band new and pasted objects go to: the current band, else that of the selection, else the
    // first master data band, else the first band.
    int targetBand() const;

    CanvasGeometry geometry() const { return CanvasGeometry(m_doc->tpl(), pxPerMm()); }
    double pxPerMm() const;
    QSize sizeHint() const override;

    // A new object of a tool's kind with its default look, at a box in millimetres.
    static ReportObject newObject(Tool tool, const QRectF& rectMm);

Q_SIGNALS:
    void selectionChanged();
    void toolDone();
    void zoomChanged(double zoom);
    // The pointer's position in the coordinates of the band under it (band -1: outside the bands).
    void pointerMoved(int band, QPointF mm);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Drag { None, Move, Resize, Rubber, Create, BandHeight };

    void documentChanged();
    void paintBand(QPainter& p, const CanvasGeometry& g, int band);
    void paintSelection(QPainter& p, const CanvasGeometry& g);
    // The box an object is drawn with, the drag under way applied.
    QRectF shownRect(ObjectRef ref) const;
    ObjectRef objectAt(const CanvasGeometry& g, QPointF px) const;
    // Resize handle under the point of the single selected object: 0..7 clockwise from top left, -1 none.
    int handleAt(const CanvasGeometry& g, QPointF px) const;
    QList<QRectF> handles(const CanvasGeometry& g, ObjectRef ref) const;
    QRectF resized(const QRectF& start, QPointF deltaMm) const;
    double snap(double mm) const;
    QPointF snap(QPointF mm) const { return {snap(mm.x()), snap(mm.y())}; }
    void updateCursor(const CanvasGeometry& g, QPointF px);
    void selectInRubber(const CanvasGeometry& g, bool add);

    TemplateDocument* m_doc;
    double m_zoom = 1.0;
    Tool m_tool = Tool::Select;
    bool m_snap = true;
    ObjectRefs m_selection;
    int m_currentBand = -1;

    Drag m_drag = Drag::None;
    QPointF m_pressPx;
    int m_pressBand = -1;
    QPointF m_pressMm;
    QPointF m_dragDelta; // millimetres, for Move and Resize
    int m_handle = -1;
    QRectF m_rubber; // pixels
    double m_bandStartHeight = 0;
};

} // namespace jxc::printing

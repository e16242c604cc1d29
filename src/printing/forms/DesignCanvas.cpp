/*
 * Interactive design surface. Painting draws the paper, band captions, grid dots and each object
 * through the print renderer, with any drag in progress applied on top. A mouse press picks a drag
 * mode (create, resize handle, band edge, move, caption pick, rubber band). Moves only update
 * m_dragDelta or m_rubber for the preview. The release commits one document call. Band height is
 * the exception: it is written into storage while dragging and reset just before the commit.
 * Document changes drop selection entries and a current band that no longer exist.
 */
#include "DesignCanvas.h"

#include "BandNames.h"
#include "DesignPainter.h"
#include "printing/PainterRenderer.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace jxc::printing {

namespace {

// Grid step in millimetres, used by snap() and by arrow-key nudges while snapping is on.
constexpr double kGridMm = 1.0;
// Handle size in screen pixels, so handles keep their size at every zoom.
constexpr double kHandlePx = 7;
// Handed to moveObjects for arrow-key nudges only. Mouse moves pass no key.
constexpr int kNudgeMergeKey = 1;

const QColor kSelection(0, 120, 215);

// Background of a band caption, chosen by band kind. Kinds not listed share the default colour.
QColor captionColor(BandKind kind) {
    switch (kind) {
    case BandKind::MasterData:
        return QColor(0xd6, 0xe8, 0xfa);
    case BandKind::GroupHeader:
    case BandKind::GroupFooter:
        return QColor(0xe3, 0xf1, 0xd8);
    case BandKind::ReportTitle:
    case BandKind::Summary:
        return QColor(0xfb, 0xe9, 0xcf);
    default:
        return QColor(0xe8, 0xe8, 0xee);
    }
}

bool isLine(const ReportObject& o) {
    return o.kind == ObjectKind::Line;
}

// Projects p onto the line through a and b, clamps the parameter t to 0..1 so the nearest point
// stays on the segment, and returns the distance. Example: a=(0,0), b=(10,0), p=(15,3) gives
// t=1.5, clamped to 1, so the distance is to (10,0), √34 ≈ 5.83. A zero-length segment gives t=0,
// the distance to a.
double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
    const QPointF q = a + t * d - p;
    return std::hypot(q.x(), q.y());
}

} // namespace

// Mouse tracking lets hover update the cursor with no button held. Strong focus is needed for
// arrow keys and Delete.
DesignCanvas::DesignCanvas(TemplateDocument* doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAutoFillBackground(false);
    connect(doc, &TemplateDocument::changed, this, &DesignCanvas::documentChanged);
}

// Example: zoom 1 on a 96 dpi screen gives 96/25.4 ≈ 3.78 px per mm.
double DesignCanvas::pxPerMm() const {
    return m_zoom * logicalDpiX() / 25.4;
}

// Derived from the geometry at the current zoom, so `resize(sizeHint())` after zooming or after
// band changes makes the widget match the paper.
QSize DesignCanvas::sizeHint() const {
    return geometry().canvasSize().toSize();
}

void DesignCanvas::setZoom(double zoom) {
    // Limited to 0.25..4. A value fuzzily equal to the current zoom changes nothing and emits
    // nothing.
    zoom = std::clamp(zoom, 0.25, 4.0);
    if (qFuzzyCompare(zoom, m_zoom)) return;
    m_zoom = zoom;
    resize(sizeHint());
    update();
    Q_EMIT zoomChanged(m_zoom);
}

void DesignCanvas::setTool(Tool tool) {
    m_tool = tool;
    setCursor(tool == Tool::Select ? Qt::ArrowCursor : Qt::CrossCursor);
}

// Refs the document rejects are dropped first. An unchanged selection emits nothing. A non-empty
// selection clears the current band, so at most one of the two is active.
void DesignCanvas::setSelection(ObjectRefs refs) {
    refs.erase(std::remove_if(refs.begin(), refs.end(), [this](ObjectRef r) { return !m_doc->isValid(r); }),
               refs.end());
    if (refs == m_selection) return;
    m_selection = std::move(refs);
    if (!m_selection.isEmpty()) m_currentBand = -1;
    update();
    Q_EMIT selectionChanged();
}

void DesignCanvas::setCurrentBand(int band) {
    // An index at or past the band count becomes -1. This always clears the selection and emits,
    // even when nothing changed.
    m_currentBand = band < m_doc->bandCount() ? band : -1;
    m_selection.clear();
    update();
    Q_EMIT selectionChanged();
}

int DesignCanvas::targetBand() const {
    // Returns -1 only when the template has no bands. With a selection, its first entry decides.
    if (m_currentBand >= 0) return m_currentBand;
    if (!m_selection.isEmpty()) return m_selection.first().band;
    for (int i = 0; i < m_doc->bandCount(); ++i)
        if (m_doc->band(i).kind == BandKind::MasterData) return i;
    return m_doc->bandCount() > 0 ? 0 : -1;
}

void DesignCanvas::documentChanged() {
    // Positions of removed objects or bands are gone; the rest keep their meaning.
    ObjectRefs kept = m_selection;
    kept.erase(std::remove_if(kept.begin(), kept.end(), [this](ObjectRef r) { return !m_doc->isValid(r); }),
               kept.end());
    // Earlier indices keep their meaning, so a current band at or past the new count is the only
    // case known to be gone. The resize always runs because band heights and counts change the
    // canvas size.
    const bool bandGone = m_currentBand >= m_doc->bandCount();
    if (bandGone) m_currentBand = -1;
    resize(sizeHint());
    update();
    if (kept != m_selection || bandGone) {
        m_selection = kept;
        Q_EMIT selectionChanged();
    }
}

ReportObject DesignCanvas::newObject(Tool tool, const QRectF& rectMm) {
    ReportObject o;
    QRectF r = rectMm;
    // A press and release less than 1 mm apart in both directions counts as a click and gets the
    // tool's default size. Otherwise the dragged box is used.
    const bool clicked = std::abs(r.width()) < 1 && std::abs(r.height()) < 1;
    switch (tool) {
    // Select falls through to Text, which is the kind dropEvent asks for.
    case Tool::Select:
    case Tool::Text:
        o.kind = ObjectKind::Text;
        o.text = QStringLiteral("文本");
        if (clicked) r.setSize({30, 6});
        break;
    case Tool::Line:
        o.kind = ObjectKind::Line;
        if (clicked) r.setSize({40, 0});
        break;
    case Tool::Rectangle:
        o.kind = ObjectKind::Rectangle;
        if (clicked) r.setSize({30, 15});
        break;
    case Tool::Picture:
        o.kind = ObjectKind::Picture;
        if (clicked) r.setSize({30, 30});
        break;
    case Tool::Barcode:
        o.kind = ObjectKind::Barcode;
        o.text = DesignPainter::sampleBarcodeData(BarcodeType::Code128);
        o.font.size = 8;
        if (clicked) r.setSize({45, 15});
        break;
    }
    // Lines keep their signed width and height as the vector from start to end. Example: dragging
    // from (20,10) to (5,10) gives a line with x 20 and width -15, but a rectangle with x 5 and
    // width 15.
    if (o.kind != ObjectKind::Line) r = r.normalized();
    o.x = r.x();
    o.y = r.y();
    o.width = r.width();
    o.height = r.height();
    return o;
}

double DesignCanvas::snap(double mm) const {
    // With snapping, values round to the 1 mm grid (12.6 → 13). Without it, they round to 0.1 mm
    // (12.64 → 12.6).
    return m_snap ? std::round(mm / kGridMm) * kGridMm : std::round(mm * 10) / 10;
}

// ---- painting

QRectF DesignCanvas::shownRect(ObjectRef ref) const {
    const QRectF r = objectRect(m_doc->object(ref));
    // Only selected objects follow a drag. The resize preview applies only to a single selection,
    // matching what the release commits.
    if (!m_selection.contains(ref)) return r;
    if (m_drag == Drag::Move) return r.translated(m_dragDelta);
    if (m_drag == Drag::Resize && m_selection.size() == 1) return resized(r, m_dragDelta);
    return r;
}

void DesignCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const CanvasGeometry g = geometry();
    p.fillRect(rect(), QColor(0x8a, 0x8f, 0x98));
    // A translucent copy of the paper offset by 3 px serves as a drop shadow. The two dashed lines
    // mark the left and right edges of the content width.
    p.fillRect(g.paper().translated(3, 3), QColor(0, 0, 0, 60));
    p.fillRect(g.paper(), Qt::white);
    p.setPen(QPen(QColor(0xa0, 0xc0, 0xe0), 1, Qt::DashLine));
    const double right = g.contentLeft() + g.contentWidthMm() * g.pxPerMm();
    p.drawLine(QPointF(g.contentLeft(), g.paper().top()), QPointF(g.contentLeft(), g.paper().bottom()));
    p.drawLine(QPointF(right, g.paper().top()), QPointF(right, g.paper().bottom()));
    for (int b = 0; b < g.bandCount(); ++b)
        paintBand(p, g, b);
    paintSelection(p, g);
    // The rubber or create box is painted last so it stays above objects and handles.
    if (m_drag == Drag::Rubber || m_drag == Drag::Create) {
        p.setPen(QPen(kSelection, 1, Qt::DashLine));
        p.setBrush(QColor(0, 120, 215, 30));
        p.drawRect(m_rubber.normalized());
    }
}

void DesignCanvas::paintBand(QPainter& p, const CanvasGeometry& g, int b) {
    const Band& band = m_doc->band(b);
    const QRectF caption = g.captionRect(b);
    const QRectF body = g.bandRect(b);
    // The current band's caption is highlighted instead of using its kind colour.
    p.fillRect(caption, b == m_currentBand ? kSelection.lighter(160) : captionColor(band.kind));
    p.setPen(b == m_currentBand ? kSelection : QColor(0x55, 0x55, 0x55));
    QFont f = font();
    f.setPointSizeF(8.5);
    p.setFont(f);
    p.drawText(caption.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, bandCaption(band));
    // Example: 5 mm is about 18.9 px at zoom 1 and 96 dpi, so dots are drawn. At zoom 0.25 it is
    // about 4.7 px, which is under 8, so they are skipped.
    if (g.pxPerMm() * 5 >= 8) { // grid dots every 5 mm where they do not crowd
        p.setPen(QColor(0xd0, 0xd4, 0xdc));
        const double step = 5 * g.pxPerMm();
        for (double y = body.top() + step; y < body.bottom(); y += step)
            for (double x = g.contentLeft(); x < body.right(); x += step)
                p.drawPoint(QPointF(x, y));
    }
    p.setPen(QPen(QColor(0xb0, 0xb0, 0xb8), 1, Qt::DotLine));
    p.drawLine(body.bottomLeft(), body.bottomRight());

    p.save();
    // Clipping keeps objects that extend past their band from painting over the next band. The
    // extra pixel keeps the bottom row.
    p.setClipRect(body.adjusted(0, 0, 0, 1));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QPointF origin = g.toPx(b, QPointF(0, 0));
    for (int i = 0; i < band.objects.size(); ++i) {
        const ObjectRef ref{b, i};
        // A copy takes the shown box, so a drag preview renders at its moving position without
        // touching the document.
        ReportObject o = band.objects[i];
        const QRectF r = shownRect(ref);
        o.x = r.x();
        o.y = r.y();
        o.width = r.width();
        o.height = r.height();
        LayoutPage page;
        page.items = DesignPainter::primitives(o, QPointF(0, 0));
        // Millimetres are scaled by the zoom, font points by the device: one renderer for both.
        p.save();
        // The origin is in pixels and the primitives are in millimetres, so the translation must
        // come before the scale.
        p.translate(origin);
        p.scale(m_zoom, m_zoom);
        PainterRenderer::paintPage(p, page, logicalDpiX() / 25.4);
        p.restore();
        // Objects with no outline of their own (not lines, no frame, not rectangles) get a dotted
        // box so their extent stays visible.
        if (!isLine(o) && !o.frame.any() && o.kind != ObjectKind::Rectangle) {
            p.setPen(QPen(QColor(0xa8, 0xb4, 0xc8), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(g.toPx(b, r));
        }
    }
    p.restore();
}

QList<QRectF> DesignCanvas::handles(const CanvasGeometry& g, ObjectRef ref) const {
    // Eight boxes centred on the corners and edge midpoints, clockwise from top left: 0 top-left,
    // 1 top, 2 top-right, 3 right, 4 bottom-right, 5 bottom, 6 bottom-left, 7 left. They use the
    // shown box, so they follow the drag.
    const QRectF mm = shownRect(ref);
    const double h = kHandlePx;
    auto at = [&](QPointF c) { return QRectF(c.x() - h / 2, c.y() - h / 2, h, h); };
    // A line gets only 0 (start) and 4 (end). The other six slots are null rectangles that callers
    // skip through isNull(). The end is the start plus the signed width and height.
    if (isLine(m_doc->object(ref))) {
        QList<QRectF> out(8);
        out[0] = at(g.toPx(ref.band, mm.topLeft()));
        out[4] = at(g.toPx(ref.band, mm.topLeft() + QPointF(mm.width(), mm.height())));
        return out;
    }
    const QRectF r = g.toPx(ref.band, mm);
    return {at(r.topLeft()),     at({r.center().x(), r.top()}),
            at(r.topRight()),    at({r.right(), r.center().y()}),
            at(r.bottomRight()), at({r.center().x(), r.bottom()}),
            at(r.bottomLeft()),  at({r.left(), r.center().y()})};
}

void DesignCanvas::paintSelection(QPainter& p, const CanvasGeometry& g) {
    for (const ObjectRef& ref : m_selection) {
        // With several objects selected, the first one's handles are filled. This is the same
        // entry targetBand() uses.
        const bool anchor = ref == m_selection.first() && m_selection.size() > 1;
        p.setPen(QPen(kSelection, 1));
        p.setBrush(anchor ? kSelection : QColor(Qt::white));
        // Lines get no dashed box, only their endpoint handles.
        if (!isLine(m_doc->object(ref))) {
            p.save();
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kSelection, 1, Qt::DashLine));
            p.drawRect(g.toPx(ref.band, shownRect(ref)));
            p.restore();
        }
        for (const QRectF& h : handles(g, ref))
            if (!h.isNull()) p.drawRect(h);
    }
}

// ---- hit tests

ObjectRef DesignCanvas::objectAt(const CanvasGeometry& g, QPointF px) const {
    const int b = g.bandAt(px);
    if (b < 0) return {};
    const QList<ReportObject>& objects = m_doc->band(b).objects;
    // The last object is painted on top, so searching backwards picks the one the user sees. Lines
    // hit within 4 px of their segment. Other objects hit within a 2 px margin around their
    // normalised box. On a miss the caller sees band < 0.
    for (int i = int(objects.size()) - 1; i >= 0; --i) { // topmost first
        const ReportObject& o = objects[i];
        const QRectF r = g.toPx(b, objectRect(o));
        if (isLine(o) ? distanceToSegment(px, r.topLeft(), r.topLeft() + QPointF(r.width(), r.height())) <= 4
                      : r.normalized().adjusted(-2, -2, 2, 2).contains(px))
            return {b, i};
    }
    return {};
}

int DesignCanvas::handleAt(const CanvasGeometry& g, QPointF px) const {
    // Handles can be grabbed only when exactly one object is selected. They get 2 px of slack on
    // each side.
    if (m_selection.size() != 1) return -1;
    const QList<QRectF> hs = handles(g, m_selection.first());
    for (int i = 0; i < hs.size(); ++i)
        if (!hs[i].isNull() && hs[i].adjusted(-2, -2, 2, 2).contains(px)) return i;
    return -1;
}

QRectF DesignCanvas::resized(const QRectF& start, QPointF d) const {
    // Handle 0 moves a line's start and keeps its end. Example: a line at (10,10) with size (20,0)
    // dragged by (5,2) becomes (15,12) with size (15,-2), so it still ends at (30,10). Any other
    // handle moves the end.
    if (m_selection.size() == 1 && isLine(m_doc->object(m_selection.first()))) {
        if (m_handle == 0)
            return QRectF(start.x() + d.x(), start.y() + d.y(), start.width() - d.x(),
                          start.height() - d.y());
        return QRectF(start.x(), start.y(), start.width() + d.x(), start.height() + d.y());
    }
    double l = start.left(), t = start.top(), r = start.right(), b = start.bottom();
    // The left edge moves for handles 0, 6 and 7, the right for 2, 3 and 4, the top for 0, 1 and
    // 2, and the bottom for 4, 5 and 6.
    if (m_handle == 0 || m_handle == 6 || m_handle == 7) l += d.x();
    if (m_handle == 2 || m_handle == 3 || m_handle == 4) r += d.x();
    if (m_handle == 0 || m_handle == 1 || m_handle == 2) t += d.y();
    if (m_handle == 4 || m_handle == 5 || m_handle == 6) b += d.y();
    // Normalising lets a drag past the opposite edge flip the box, and each side is kept at least
    // 1 mm. Example: a 30 mm wide box dragged by -35 mm on handle 3 becomes 5 mm wide, left of its
    // old left edge.
    QRectF out = QRectF(QPointF(l, t), QPointF(r, b)).normalized();
    out.setWidth(std::max(out.width(), 1.0));
    out.setHeight(std::max(out.height(), 1.0));
    return out;
}

void DesignCanvas::updateCursor(const CanvasGeometry& g, QPointF px) {
    // Priority follows mousePressEvent: handle, then band edge, then object. A line's endpoints
    // move freely, so they get a crosshair instead of a directional cursor.
    if (m_tool != Tool::Select) return setCursor(Qt::CrossCursor);
    const int h = handleAt(g, px);
    static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                             Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    if (h >= 0) return setCursor(isLine(m_doc->object(m_selection.first())) ? Qt::CrossCursor : shapes[h]);
    if (g.bandEdgeAt(px) >= 0) return setCursor(Qt::SplitVCursor);
    setCursor(objectAt(g, px).band >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

// ---- mouse

void DesignCanvas::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    setFocus();
    const CanvasGeometry g = geometry();
    const QPointF px = e->position();
    m_pressPx = px;
    m_dragDelta = {};
    bool onCaption = false;
    // onCaption tells a press on a band's caption from one in its body.
    m_pressBand = g.bandAt(px, &onCaption);
    m_pressMm = m_pressBand >= 0 ? g.toMm(m_pressBand, px) : QPointF();
    const bool add = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);

    // Drawing tools start Create only inside a band body, with the start point snapped. Presses on
    // a caption or outside the bands do nothing.
    if (m_tool != Tool::Select) {
        if (m_pressBand >= 0 && !onCaption) {
            m_drag = Drag::Create;
            m_pressMm = snap(m_pressMm);
            m_rubber = QRectF(px, px);
        }
        return;
    }
    // Handles are tested before band edges and objects, so a handle overlapping either one wins.
    if ((m_handle = handleAt(g, px)) >= 0) {
        m_drag = Drag::Resize;
        return;
    }
    if (const int edge = g.bandEdgeAt(px); edge >= 0) {
        m_drag = Drag::BandHeight;
        // m_pressBand is reused to hold the band whose bottom edge is being dragged.
        m_pressBand = edge;
        m_bandStartHeight = m_doc->band(edge).height;
        return;
    }
    const ObjectRef hit = objectAt(g, px);
    if (hit.band >= 0) {
        ObjectRefs sel = m_selection;
        // A modifier-click on a selected object only removes it and starts no drag.
        if (add && sel.contains(hit)) {
            sel.removeAll(hit);
            setSelection(sel);
            return;
        }
        // Clicking an already selected object keeps the whole selection, so a group can be moved
        // by any member.
        if (!sel.contains(hit)) {
            if (!add) sel.clear();
            sel << hit;
            setSelection(sel);
        }
        m_drag = Drag::Move;
        return;
    }
    if (onCaption) return setCurrentBand(m_pressBand);
    // An empty spot clears the selection unless a modifier is held. Outside all bands it also
    // clears the current band. Inside a band it starts a rubber band.
    if (!add) setSelection({});
    if (m_pressBand < 0) {
        setCurrentBand(-1);
        return;
    }
    m_drag = Drag::Rubber;
    m_rubber = QRectF(px, px);
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* e) {
    const CanvasGeometry g = geometry();
    const QPointF px = e->position();
    const int band = g.bandAt(px);
    // Emitted on every move, including during drags.
    Q_EMIT pointerMoved(band, band >= 0 ? g.toMm(band, px) : QPointF());
    const QPointF deltaMm = (px - m_pressPx) / g.pxPerMm();
    switch (m_drag) {
    case Drag::None:
        return updateCursor(g, px);
    case Drag::Move:
    case Drag::Resize:
        // The delta is snapped, not the resulting position. Example: an object at 10.3 mm dragged
        // 4.6 mm moves 5 mm to 15.3 and keeps its off-grid fraction.
        m_dragDelta = snap(deltaMm);
        break;
    case Drag::BandHeight: {
        // Shown at once, committed as one step on release.
        m_doc->storage().bands[m_pressBand].height = std::max(0.0, snap(m_bandStartHeight + deltaMm.y()));
        resize(sizeHint());
        break;
    }
    case Drag::Rubber:
        m_rubber = QRectF(m_pressPx, px);
        break;
    case Drag::Create: {
        // Both ends are snapped before conversion to pixels, so the preview box matches the object
        // the release creates.
        const QPointF end = snap(g.toMm(m_pressBand, px));
        m_rubber = QRectF(g.toPx(m_pressBand, m_pressMm), g.toPx(m_pressBand, end));
        break;
    }
    }
    update();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const CanvasGeometry g = geometry();
    // The mode is reset before committing, so repaints and documentChanged calls caused by the
    // commit see no drag and shownRect returns plain boxes.
    const Drag drag = std::exchange(m_drag, Drag::None);
    switch (drag) {
    case Drag::None:
        break;
    case Drag::Move:
        m_doc->moveObjects(m_selection, m_dragDelta);
        break;
    case Drag::Resize:
        if (m_selection.size() == 1)
            m_doc->setGeometry(m_selection.first(),
                               resized(objectRect(m_doc->object(m_selection.first())), m_dragDelta));
        break;
    case Drag::BandHeight: {
        Band after = m_doc->band(m_pressBand);
        // The old height back first, so that the command records the change.
        m_doc->storage().bands[m_pressBand].height = m_bandStartHeight;
        // An unchanged height commits nothing, so a plain click on an edge leaves no undo step.
        if (after.height != m_bandStartHeight) m_doc->changeBand(m_pressBand, after);
        break;
    }
    case Drag::Rubber:
        selectInRubber(g, e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
        break;
    case Drag::Create: {
        const QPointF end = snap(g.toMm(m_pressBand, e->position()));
        const ObjectRef ref = m_doc->addObject(m_pressBand, newObject(m_tool, QRectF(m_pressMm, end)));
        setSelection({ref});
        // After one object is drawn, the canvas returns to the Select tool and tells listeners
        // through toolDone.
        setTool(Tool::Select);
        Q_EMIT toolDone();
        break;
    }
    }
    m_dragDelta = {};
    update();
}

void DesignCanvas::selectInRubber(const CanvasGeometry& g, bool add) {
    // An object is taken if its box touches the area at all, not only when enclosed. Boxes are
    // widened by 1 px so zero-width or zero-height lines can still intersect. Adding keeps the
    // previous selection and skips duplicates, across all bands.
    ObjectRefs sel = add ? m_selection : ObjectRefs();
    const QRectF area = m_rubber.normalized();
    for (int b = 0; b < m_doc->bandCount(); ++b)
        for (int i = 0; i < m_doc->band(b).objects.size(); ++i)
            if (area.intersects(
                    g.toPx(b, objectRect(m_doc->band(b).objects[i])).normalized().adjusted(0, 0, 1, 1)) &&
                !sel.contains(ObjectRef{b, i}))
                sel << ObjectRef{b, i};
    setSelection(sel);
}

void DesignCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
    const ObjectRef hit = objectAt(geometry(), e->position());
    // Lines and rectangles have no text to edit. A cancelled or unchanged dialog commits nothing.
    if (hit.band < 0 || m_doc->object(hit).kind == ObjectKind::Line) return;
    ReportObject o = m_doc->object(hit);
    if (o.kind == ObjectKind::Rectangle) return;
    bool ok = false;
    const QString text =
        QInputDialog::getMultiLineText(this, QStringLiteral("编辑内容"),
                                       QStringLiteral("文本（[字段]、[变量] 或 [表达式]）："), o.text, &ok);
    if (!ok || text == o.text) return;
    o.text = text;
    m_doc->changeObject(hit, o);
}

void DesignCanvas::keyPressEvent(QKeyEvent* e) {
    // Shift moves 5 mm. Otherwise the step is the grid step with snapping on, or 0.1 mm with it
    // off. Nudges are not snapped, so an object at 10.3 mm moves to 11.3.
    const double step = e->modifiers() & Qt::ShiftModifier ? 5 : (m_snap ? kGridMm : 0.1);
    QPointF d;
    switch (e->key()) {
    case Qt::Key_Left:
        d = {-step, 0};
        break;
    case Qt::Key_Right:
        d = {step, 0};
        break;
    case Qt::Key_Up:
        d = {0, -step};
        break;
    case Qt::Key_Down:
        d = {0, step};
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        m_doc->deleteObjects(m_selection);
        return;
    case Qt::Key_Escape:
        setTool(Tool::Select);
        Q_EMIT toolDone();
        setSelection({});
        return;
    default:
        return QWidget::keyPressEvent(e);
    }
    // Arrow keys with an empty selection do nothing.
    if (!m_selection.isEmpty()) m_doc->moveObjects(m_selection, d, kNudgeMergeKey);
}

void DesignCanvas::wheelEvent(QWheelEvent* e) {
    if (!(e->modifiers() & Qt::ControlModifier)) return QWidget::wheelEvent(e);
    // One notch multiplies by 1.25 or by 0.8. These are inverses, so zooming in and back out
    // returns to the same zoom unless the 0.25..4 limit cut in. Without Ctrl the wheel falls
    // through to the base class.
    setZoom(m_zoom * (e->angleDelta().y() > 0 ? 1.25 : 0.8));
    e->accept();
}

// ---- drops from the field list

void DesignCanvas::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasFormat(kMimeType)) e->acceptProposedAction();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent* e) {
    // Entering only checks the MIME type. Moving also requires a band under the pointer, so the
    // drop cursor shows where a drop would land.
    if (e->mimeData()->hasFormat(kMimeType) && geometry().bandAt(e->position()) >= 0)
        e->acceptProposedAction();
    else
        e->ignore();
}

void DesignCanvas::dropEvent(QDropEvent* e) {
    const CanvasGeometry g = geometry();
    const int band = g.bandAt(e->position());
    if (band < 0 || !e->mimeData()->hasFormat(kMimeType)) return;
    // A zero-size box counts as a click, so the text gets the default 30×6 mm size at the snapped
    // drop point.
    ReportObject o = newObject(Tool::Text, QRectF(snap(g.toMm(band, e->position())), QSizeF(0, 0)));
    o.text = QString::fromUtf8(e->mimeData()->data(kMimeType));
    // The object never starts above the top of its band.
    o.y = std::max(0.0, o.y);
    // The name is the dropped text without its first and last character, for example "[Qty]" gives
    // "Qty".
    o.name = o.text.mid(1, o.text.size() - 2);
    const ObjectRef ref = m_doc->addObject(band, o);
    setSelection({ref});
    e->acceptProposedAction();
    setFocus();
}

} // namespace jxc::printing

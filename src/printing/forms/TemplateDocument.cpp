/*
 * Holds the template being designed together with a QUndoStack. Each public edit either pushes one
 * command or wraps several in a macro. The commands are given this document, change the template
 * through storage() and report through notifyChanged(). Loading or setting a template clears the
 * history and marks it clean, so isModified() means an edit since then or since markSaved().
 * Objects are addressed by band index and position in the band, which is why deletes are ordered
 * and new bands are placed by print rank.
 */
#include "TemplateDocument.h"

#include "AddBandCommand.h"
#include "AddObjectCommand.h"
#include "ChangeBandCommand.h"
#include "ChangeObjectCommand.h"
#include "ChangePageCommand.h"
#include "DeleteBandCommand.h"
#include "DeleteObjectCommand.h"
#include "MoveObjectsCommand.h"
#include "ResizeObjectCommand.h"
#include "printing/TemplateSerializer.h"

#include <algorithm>

namespace jxc::printing {

TemplateDocument::TemplateDocument(QObject* parent) : QObject(parent) {}

void TemplateDocument::setTemplate(ReportTemplate tpl) {
    // Clear, replace, then mark clean, so the new template starts unmodified with nothing to undo.
    m_undo.clear();
    m_tpl = std::move(tpl);
    m_undo.setClean();
    Q_EMIT changed();
}

bool TemplateDocument::load(const QByteArray& bytes, QStringList* errors) {
    auto tpl = TemplateSerializer::load(bytes, errors);
    // On a failed load the current template and history are left untouched; the serializer fills
    // errors.
    if (!tpl) return false;
    setTemplate(std::move(*tpl));
    return true;
}

QByteArray TemplateDocument::save() const {
    return TemplateSerializer::save(m_tpl);
}

bool TemplateDocument::isValid(ObjectRef ref) const {
    // object() only goes through at(), so callers holding refs that may be stale check them here
    // first.
    return ref.band >= 0 && ref.band < bandCount() && ref.object >= 0 &&
           ref.object < m_tpl.bands[ref.band].objects.size();
}

const ReportObject& TemplateDocument::object(ObjectRef ref) const {
    return m_tpl.bands.at(ref.band).objects.at(ref.object);
}

ObjectRef TemplateDocument::addObject(int band, const ReportObject& object) {
    // A new object goes to the end of its band, so its position is the band's current object
    // count.
    const ObjectRef at{band, int(m_tpl.bands.at(band).objects.size())};
    m_undo.push(new AddObjectCommand(this, at, object));
    return at;
}

void TemplateDocument::deleteObjects(ObjectRefs refs) {
    // Refs that no longer point at an object are dropped before anything is pushed.
    refs.erase(std::remove_if(refs.begin(), refs.end(), [this](ObjectRef r) { return !isValid(r); }),
               refs.end());
    if (refs.isEmpty()) return;
    // Highest position first, so the positions still to delete stay right.
    std::sort(refs.begin(), refs.end(), std::greater<>());
    // unique removes only adjacent duplicates, which the sort has brought together, so a ref
    // listed twice is deleted once.
    refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
    // The macro makes the whole deletion one undo step, labelled with the count.
    m_undo.beginMacro(QStringLiteral("删除 %1 个对象").arg(refs.size()));
    for (ObjectRef r : refs)
        m_undo.push(new DeleteObjectCommand(this, r));
    m_undo.endMacro();
}

void TemplateDocument::moveObjects(const ObjectRefs& refs, QPointF deltaMm, int mergeKey) {
    // An empty selection or a zero move pushes nothing, so the history gets no empty step.
    if (refs.isEmpty() || deltaMm.isNull()) return;
    m_undo.push(new MoveObjectsCommand(this, refs, deltaMm, mergeKey));
}

void TemplateDocument::setGeometry(ObjectRef ref, const QRectF& rectMm) {
    const ReportObject& o = object(ref);
    // An unchanged rectangle pushes nothing; align relies on this for objects already in line.
    if (QRectF(o.x, o.y, o.width, o.height) == rectMm) return;
    m_undo.push(new ResizeObjectCommand(this, ref, rectMm));
}

void TemplateDocument::changeObject(ObjectRef ref, const ReportObject& after, int mergeKey) {
    m_undo.push(new ChangeObjectCommand(this, ref, after, mergeKey));
}

void TemplateDocument::align(const ObjectRefs& refs, Alignment how) {
    if (refs.size() < 2) return;
    // refs[0] is the anchor and is never moved.
    const ReportObject& a = object(refs.first());
    const QRectF anchor(a.x, a.y, a.width, a.height);
    m_undo.beginMacro(QStringLiteral("对齐"));
    for (qsizetype i = 1; i < refs.size(); ++i) {
        const ReportObject& o = object(refs[i]);
        QRectF r(o.x, o.y, o.width, o.height);
        switch (how) {
        case Alignment::Left:
            r.moveLeft(anchor.left());
            break;
        case Alignment::Right:
            r.moveRight(anchor.right());
            break;
        case Alignment::Top:
            r.moveTop(anchor.top());
            break;
        case Alignment::Bottom:
            r.moveBottom(anchor.bottom());
            break;
        case Alignment::HCenter:
            // Anchor x 10, width 40 has its centre at 30; an object 20 wide gets left 30 - 10 =
            // 20.
            r.moveLeft(anchor.center().x() - r.width() / 2);
            break;
        case Alignment::VCenter:
            r.moveTop(anchor.center().y() - r.height() / 2);
            break;
        case Alignment::SameWidth:
            // setWidth keeps the left edge and moves the right one; SameHeight likewise keeps the
            // top.
            r.setWidth(anchor.width());
            break;
        case Alignment::SameHeight:
            r.setHeight(anchor.height());
            break;
        }
        // Going through setGeometry means objects already aligned add no command inside the macro.
        setGeometry(refs[i], r);
    }
    m_undo.endMacro();
}

namespace {
// Where a kind of band prints, top to bottom.
int printRank(BandKind kind) {
    // PageFooter and any kind not listed rank 8, last.
    switch (kind) {
    case BandKind::ReportTitle:
        return 0;
    case BandKind::PageHeader:
        return 1;
    case BandKind::ColumnHeader:
        return 2;
    case BandKind::GroupHeader:
        return 3;
    case BandKind::MasterData:
        return 4;
    case BandKind::GroupFooter:
        return 5;
    case BandKind::ColumnFooter:
        return 6;
    case BandKind::Summary:
        return 7;
    case BandKind::PageFooter:
        break;
    }
    return 8;
}
} // namespace

int TemplateDocument::addBand(const Band& band) {
    int at = 0;
    // Skips every band ranked at or before the new one, so it goes after existing bands of its
    // kind. For [PageHeader, MasterData, PageFooter], a GroupHeader (rank 3) stops at MasterData
    // (rank 4) and is inserted at 1.
    while (at < bandCount() && printRank(m_tpl.bands[at].kind) <= printRank(band.kind))
        ++at;
    m_undo.push(new AddBandCommand(this, at, band));
    return at;
}

void TemplateDocument::deleteBand(int index) {
    // The index is handed to the command unchecked; the same holds for changeBand.
    m_undo.push(new DeleteBandCommand(this, index));
}

void TemplateDocument::changeBand(int index, const Band& after, int mergeKey) {
    m_undo.push(new ChangeBandCommand(this, index, after, mergeKey));
}

void TemplateDocument::changePage(const PageSettings& page, int mergeKey) {
    m_undo.push(new ChangePageCommand(this, page, mergeKey));
}

} // namespace jxc::printing

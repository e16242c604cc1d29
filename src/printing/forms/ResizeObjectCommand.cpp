/*
 * An undo command that stores one object's box before and after a change, and writes either box
 * back into the document's storage, then notifies listeners.
 */
#include "ResizeObjectCommand.h"

namespace jxc::printing {

ResizeObjectCommand::ResizeObjectCommand(TemplateDocument* doc, ObjectRef ref, const QRectF& rect,
                                         QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("调整大小"), parent), m_doc(doc), m_ref(ref), m_after(rect) {
    const ReportObject& o = doc->object(ref);
    // The before box is read at construction, so the command must be made before the object is
    // changed.
    m_before = QRectF(o.x, o.y, o.width, o.height);
}

void ResizeObjectCommand::apply(const QRectF& r) {
    // The object is reached by band and object index, so those indexes must still point at it when
    // the command is undone or redone.
    ReportObject& o = m_doc->storage().bands[m_ref.band].objects[m_ref.object];
    o.x = r.x();
    o.y = r.y();
    o.width = r.width();
    o.height = r.height();
    m_doc->notifyChanged();
}

void ResizeObjectCommand::redo() {
    apply(m_after);
}

void ResizeObjectCommand::undo() {
    apply(m_before);
}

} // namespace jxc::printing

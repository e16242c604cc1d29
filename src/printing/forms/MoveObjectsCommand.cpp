/*
 * Undoable move of a set of template objects: redo adds the delta to each object's x and y, undo
 * subtracts it, and both notify the document. Same-key commands fold into one step.
 */
#include "MoveObjectsCommand.h"

namespace jxc::printing {

MoveObjectsCommand::MoveObjectsCommand(TemplateDocument* doc, ObjectRefs refs, QPointF delta, int mergeKey,
                                       QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("移动"), parent), m_doc(doc), m_refs(std::move(refs)), m_delta(delta),
      m_mergeKey(mergeKey) {}

void MoveObjectsCommand::shift(QPointF delta) {
    for (const ObjectRef& r : m_refs) {
        ReportObject& o = m_doc->storage().bands[r.band].objects[r.object];
        o.x += delta.x();
        o.y += delta.y();
    }
    m_doc->notifyChanged();
}

void MoveObjectsCommand::redo() {
    shift(m_delta);
}

void MoveObjectsCommand::undo() {
    shift(-m_delta);
}

bool MoveObjectsCommand::mergeWith(const QUndoCommand* other) {
    const auto* o = static_cast<const MoveObjectsCommand*>(other);
    // Lists that differ, even only in order, start a new step; equal lists sum, e.g. (1,0) then
    // (1,0) give (2,0).
    if (o->m_refs != m_refs) return false;
    m_delta += o->m_delta;
    return true;
}

} // namespace jxc::printing

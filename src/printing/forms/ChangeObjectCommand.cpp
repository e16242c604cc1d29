/*
 * Undoable replacement of one object, addressed by band and object position, with a new version.
 * The constructor captures the current object as the before state. Redo and undo assign the after
 * or before copy into that slot and notify the document.
 */
#include "ChangeObjectCommand.h"

namespace jxc::printing {

ChangeObjectCommand::ChangeObjectCommand(TemplateDocument* doc, ObjectRef ref, ReportObject after,
                                         int mergeKey, QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("修改属性"), parent), m_doc(doc), m_ref(ref), m_before(doc->object(ref)),
      m_after(std::move(after)), m_mergeKey(mergeKey) {}

void ChangeObjectCommand::redo() {
    m_doc->storage().bands[m_ref.band].objects[m_ref.object] = m_after;
    m_doc->notifyChanged();
}

void ChangeObjectCommand::undo() {
    m_doc->storage().bands[m_ref.band].objects[m_ref.object] = m_before;
    m_doc->notifyChanged();
}

// Qt offers only commands with the same id, so the cast holds. A different object refuses the
// merge. The same object keeps the first before state and the latest after state.
bool ChangeObjectCommand::mergeWith(const QUndoCommand* other) {
    const auto* o = static_cast<const ChangeObjectCommand*>(other);
    if (o->m_ref != m_ref) return false;
    m_after = o->m_after;
    return true;
}

} // namespace jxc::printing

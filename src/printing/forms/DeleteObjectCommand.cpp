/*
 * Undoable removal of one object. The constructor copies it, redo removes its slot from the band,
 * and undo reinserts the copy at that index, so later objects return to their old positions.
 */
#include "DeleteObjectCommand.h"

namespace jxc::printing {

DeleteObjectCommand::DeleteObjectCommand(TemplateDocument* doc, ObjectRef ref, QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("删除对象"), parent), m_doc(doc), m_ref(ref), m_object(doc->object(ref)) {}

void DeleteObjectCommand::redo() {
    m_doc->storage().bands[m_ref.band].objects.removeAt(m_ref.object);
    m_doc->notifyChanged();
}

void DeleteObjectCommand::undo() {
    m_doc->storage().bands[m_ref.band].objects.insert(m_ref.object, m_object);
    m_doc->notifyChanged();
}

} // namespace jxc::printing

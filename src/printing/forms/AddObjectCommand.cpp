/*
 * Undoable object insertion: redo inserts a stored copy at m_at.object in band m_at.band, and undo
 * removes that position; each then calls notifyChanged. Both rely on the bands and objects being
 * as redo left them.
 */
#include "AddObjectCommand.h"

namespace jxc::printing {

AddObjectCommand::AddObjectCommand(TemplateDocument* doc, ObjectRef at, ReportObject object,
                                   QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("添加对象"), parent), m_doc(doc), m_at(at), m_object(std::move(object)) {}

void AddObjectCommand::redo() {
    m_doc->storage().bands[m_at.band].objects.insert(m_at.object, m_object);
    m_doc->notifyChanged();
}

void AddObjectCommand::undo() {
    m_doc->storage().bands[m_at.band].objects.removeAt(m_at.object);
    m_doc->notifyChanged();
}

} // namespace jxc::printing

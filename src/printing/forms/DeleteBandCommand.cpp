/*
 * Undoable removal of the band at a position. The constructor copies the whole band, objects
 * included, and undo reinserts that copy at the same index.
 */
#include "DeleteBandCommand.h"

namespace jxc::printing {

DeleteBandCommand::DeleteBandCommand(TemplateDocument* doc, int index, QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("删除带区"), parent), m_doc(doc), m_index(index), m_band(doc->band(index)) {
}

void DeleteBandCommand::redo() {
    m_doc->storage().bands.removeAt(m_index);
    m_doc->notifyChanged();
}

void DeleteBandCommand::undo() {
    m_doc->storage().bands.insert(m_index, m_band);
    m_doc->notifyChanged();
}

} // namespace jxc::printing

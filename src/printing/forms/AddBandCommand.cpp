/*
 * Undoable band insertion: redo inserts a stored copy at m_index, and undo removes whatever is at
 * that index. This holds only while every later change has already been undone.
 */
#include "AddBandCommand.h"

namespace jxc::printing {

AddBandCommand::AddBandCommand(TemplateDocument* doc, int index, Band band, QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("添加带区"), parent), m_doc(doc), m_index(index), m_band(std::move(band)) {}

void AddBandCommand::redo() {
    m_doc->storage().bands.insert(m_index, m_band);
    m_doc->notifyChanged();
}

void AddBandCommand::undo() {
    m_doc->storage().bands.removeAt(m_index);
    m_doc->notifyChanged();
}

} // namespace jxc::printing

/*
 * Undoable swap of the template's page settings between a snapshot taken at construction and the
 * new settings. The document is notified after each swap.
 */
#include "ChangePageCommand.h"

namespace jxc::printing {

ChangePageCommand::ChangePageCommand(TemplateDocument* doc, PageSettings after, int mergeKey,
                                     QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("修改页面"), parent), m_doc(doc), m_before(doc->tpl().page),
      m_after(std::move(after)), m_mergeKey(mergeKey) {}

void ChangePageCommand::redo() {
    m_doc->storage().page = m_after;
    m_doc->notifyChanged();
}

void ChangePageCommand::undo() {
    m_doc->storage().page = m_before;
    m_doc->notifyChanged();
}

// No target check is needed because a template has one page, so any command with the same id
// simply extends this one.
bool ChangePageCommand::mergeWith(const QUndoCommand* other) {
    m_after = static_cast<const ChangePageCommand*>(other)->m_after;
    return true;
}

} // namespace jxc::printing

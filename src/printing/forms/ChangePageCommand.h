/*
 * Declares the page-settings undo command. A nonzero merge key yields an id in this class's own
 * high-bit range, so repeated edits with that key merge. Key 0 gives -1, which never merges.
 */
#pragma once

#include "TemplateDocument.h"

#include <QUndoCommand>

namespace jxc::printing {

// Changes the page settings: paper, orientation, margins, label columns.
class ChangePageCommand : public QUndoCommand {
public:
    ChangePageCommand(TemplateDocument* doc, PageSettings after, int mergeKey = 0,
                      QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;
    int id() const override { return m_mergeKey ? (0x4000000 | m_mergeKey) : -1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    TemplateDocument* m_doc;
    PageSettings m_before, m_after;
    int m_mergeKey;
};

} // namespace jxc::printing

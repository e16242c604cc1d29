#pragma once

#include "TemplateDocument.h"

#include <QUndoCommand>

namespace jxc::printing {

// Removes a band with its objects; undo restores both.
class DeleteBandCommand : public QUndoCommand {
public:
    DeleteBandCommand(TemplateDocument* doc, int index, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    TemplateDocument* m_doc;
    int m_index;
    Band m_band;
};

} // namespace jxc::printing

#pragma once

#include "TemplateDocument.h"

#include <QUndoCommand>

namespace jxc::printing {

// Inserts a band (with its objects) at a position of the band list.
class AddBandCommand : public QUndoCommand {
public:
    AddBandCommand(TemplateDocument* doc, int index, Band band, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    TemplateDocument* m_doc;
    int m_index;
    Band m_band;
};

} // namespace jxc::printing

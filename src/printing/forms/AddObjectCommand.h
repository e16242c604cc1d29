#pragma once

#include "TemplateDocument.h"

#include <QUndoCommand>

namespace jxc::printing {

// Inserts an object into a band at a given position (the end by default).
class AddObjectCommand : public QUndoCommand {
public:
    AddObjectCommand(TemplateDocument* doc, ObjectRef at, ReportObject object,
                     QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    TemplateDocument* m_doc;
    ObjectRef m_at;
    ReportObject m_object;
};

} // namespace jxc::printing

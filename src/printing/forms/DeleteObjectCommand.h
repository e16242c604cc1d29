#pragma once

#include "TemplateDocument.h"

#include <QUndoCommand>

namespace jxc::printing {

// Removes one object; undo puts it back at the same position.
class DeleteObjectCommand : public QUndoCommand {
public:
    DeleteObjectCommand(TemplateDocument* doc, ObjectRef ref, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    TemplateDocument* m_doc;
    ObjectRef m_ref;
    ReportObject m_object;
};

} // namespace jxc::printing

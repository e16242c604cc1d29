#pragma once

#include "TemplateDocument.h"

#include <QUndoCommand>

namespace jxc::printing {

// Gives one object a new box (position and size), from resize handles or alignment.
class ResizeObjectCommand : public QUndoCommand {
public:
    ResizeObjectCommand(TemplateDocument* doc, ObjectRef ref, const QRectF& rect,
                        QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    void apply(const QRectF& r);

    TemplateDocument* m_doc;
    ObjectRef m_ref;
    QRectF m_before, m_after;
};

} // namespace jxc::printing

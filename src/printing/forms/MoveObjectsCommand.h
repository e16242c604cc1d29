#pragma once

#include "TemplateDocument.h"

#include <QUndoCommand>

namespace jxc::printing {

// Shifts objects by a distance in millimetres. Arrow-key nudges of the same objects merge into one step.
class MoveObjectsCommand : public QUndoCommand {
public:
    MoveObjectsCommand(TemplateDocument* doc, ObjectRefs refs, QPointF delta, int mergeKey = 0,
                       QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;
    int id() const override { return m_mergeKey ? (0x1000000 | m_mergeKey) : -1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    void shift(QPointF delta);

    TemplateDocument* m_doc;
    ObjectRefs m_refs;
    QPointF m_delta;
    int m_mergeKey;
};

} // namespace jxc::printing

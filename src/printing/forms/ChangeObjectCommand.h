#pragma once

#include "TemplateDocument.h"

#include <QUndoCommand>

namespace jxc::printing {

// Replaces an object's properties (the property panel). Typing into one field of the same object merges.
class ChangeObjectCommand : public QUndoCommand {
public:
    ChangeObjectCommand(TemplateDocument* doc, ObjectRef ref, ReportObject after, int mergeKey = 0,
                        QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;
    int id() const override { return m_mergeKey ? (0x2000000 | m_mergeKey) : -1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    TemplateDocument* m_doc;
    ObjectRef m_ref;
    ReportObject m_before, m_after;
    int m_mergeKey;
};

} // namespace jxc::printing

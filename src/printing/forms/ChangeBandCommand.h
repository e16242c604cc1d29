#pragma once

#include "TemplateDocument.h"

#include <QUndoCommand>

namespace jxc::printing {

// Changes a band's own properties (kind, name, height, data source, group, first page); its objects stay.
class ChangeBandCommand : public QUndoCommand {
public:
    ChangeBandCommand(TemplateDocument* doc, int index, const Band& after, int mergeKey = 0,
                      QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;
    int id() const override { return m_mergeKey ? (0x3000000 | m_mergeKey) : -1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    void apply(const Band& from);

    TemplateDocument* m_doc;
    int m_index;
    Band m_before, m_after; // without objects
    int m_mergeKey;
};

} // namespace jxc::printing

/*
 * Undoable edit of one band's own properties. The constructor snapshots the band before the edit
 * and the wanted state after it, both without objects. Redo and undo copy one snapshot over the
 * stored band but keep its live object list. With a nonzero merge key, successive edits of the
 * same band fold into one step.
 */
#include "ChangeBandCommand.h"

namespace jxc::printing {

namespace {
Band withoutObjects(Band b) {
    b.objects.clear();
    return b;
}
} // namespace

ChangeBandCommand::ChangeBandCommand(TemplateDocument* doc, int index, const Band& after, int mergeKey,
                                     QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("修改带区"), parent), m_doc(doc), m_index(index),
      m_before(withoutObjects(doc->band(index))), m_after(withoutObjects(after)), m_mergeKey(mergeKey) {}

void ChangeBandCommand::apply(const Band& from) {
    Band& b = m_doc->storage().bands[m_index];
    // The objects are moved out before the assignment, because `b = from` would otherwise replace
    // them with the empty list in the snapshot.
    QList<ReportObject> objects = std::move(b.objects);
    b = from;
    b.objects = std::move(objects);
    m_doc->notifyChanged();
}

void ChangeBandCommand::redo() {
    apply(m_after);
}

void ChangeBandCommand::undo() {
    apply(m_before);
}

// Qt calls this only for a command with an equal id, so the cast holds. A different band index
// ends the run. The same index keeps this command's before state and takes the newer after state.
bool ChangeBandCommand::mergeWith(const QUndoCommand* other) {
    const auto* o = static_cast<const ChangeBandCommand*>(other);
    if (o->m_index != m_index) return false;
    m_after = o->m_after;
    return true;
}

} // namespace jxc::printing

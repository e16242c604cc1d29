#pragma once

#include "ObjectRef.h"
#include "printing/ReportTemplate.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QUndoStack>

namespace jxc::printing {

enum class Alignment { Left, Right, Top, Bottom, HCenter, VCenter, SameWidth, SameHeight };

// The template being designed and its edit history. Every edit is an undo command on the stack; the
// widgets only read the template and call the edit functions, and repaint on changed().
class TemplateDocument : public QObject {
    Q_OBJECT
public:
    explicit TemplateDocument(QObject* parent = nullptr);

    const ReportTemplate& tpl() const { return m_tpl; }
    QUndoStack* undoStack() { return &m_undo; }

    // Replaces the template and forgets the history; the document counts as saved.
    void setTemplate(ReportTemplate tpl);
    bool load(const QByteArray& bytes, QStringList* errors = nullptr);
    QByteArray save() const;
    bool isModified() const { return !m_undo.isClean(); }
    void markSaved() { m_undo.setClean(); }

    bool isValid(ObjectRef ref) const;
    const ReportObject& object(ObjectRef ref) const;
    const Band& band(int index) const { return m_tpl.bands.at(index); }
    int bandCount() const { return int(m_tpl.bands.size()); }

    // ---- edits, each one step of the history
    ObjectRef addObject(int band, const ReportObject& object);
    void deleteObjects(ObjectRefs refs);
    // Consecutive moves with the same mergeKey (not 0) and the same objects are one step (arrow keys).
    void moveObjects(const ObjectRefs& refs, QPointF deltaMm, int mergeKey = 0);
    void setGeometry(ObjectRef ref, const QRectF& rectMm);
    // Property edits; consecutive edits of the same object with the same mergeKey (not 0) are one step.
    void changeObject(ObjectRef ref, const ReportObject& after, int mergeKey = 0);
    // Lines up refs[1..] with refs[0].
    void align(const ObjectRefs& refs, Alignment how);
    // A new band goes where its kind prints: after the bands that print before it.
    int addBand(const Band& band);
    void deleteBand(int index);
    // The band's own properties; its objects stay.
    void changeBand(int index, const Band& after, int mergeKey = 0);
    void changePage(const PageSettings& page, int mergeKey = 0);

    // ---- for the undo commands
    ReportTemplate& storage() { return m_tpl; }
    void notifyChanged() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    ReportTemplate m_tpl;
    QUndoStack m_undo;
};

} // namespace jxc::printing

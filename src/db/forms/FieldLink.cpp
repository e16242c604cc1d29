/*
 * Keeps one editor widget and one named data-set field in step. The constructor subscribes to the
 * data set's changes and to the editor's signals, chosen by widget type, then shows the field's
 * value. Editor signals go through userEdited, which puts the data set in edit state. Line edits
 * only mark themselves dirty and write on commit; other editors write at once. Data-set changes
 * arrive through onChange and redraw the editor with refresh. m_updating stops the signals that
 * redraw raises from being taken as user input.
 */
#include "FieldLink.h"

#include "db/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace jxc {

namespace {

// True when any time section is displayed; the value is then read as a date-time rather than a
// date.
bool showsTime(const QDateTimeEdit* e) {
    return e->displayedSections() & QDateTimeEdit::TimeSections_Mask;
}

} // namespace

FieldLink::FieldLink(DataSet* dataSet, const QString& fieldName, QWidget* editor)
    : QObject(editor), m_ds(dataSet), m_fieldName(fieldName), m_editor(editor) {
    // The observer id is kept so the destructor can unregister the callback that captures this.
    if (m_ds) m_observer = m_ds->addObserver([this](const DataSetChange& c) { onChange(c); });
    connectEditor();
    refresh();
}

FieldLink::~FieldLink() {
    // m_ds is null after a Destroyed notice, so a data set that is gone is not touched.
    if (m_ds) m_ds->removeObserver(m_observer);
}

Field* FieldLink::field() const {
    // The field is looked up by name on every call, giving null once the data set is gone or lacks
    // the field.
    return m_ds ? m_ds->FindField(m_fieldName) : nullptr;
}

void FieldLink::connectEditor() {
    QWidget* w = m_editor;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // textEdited fires only for user input, not for setText, so refresh never marks the link
        // dirty.
        connect(e, &QLineEdit::textEdited, this, [this] {
            m_dirty = true;
            userEdited();
        });
        connect(e, &QLineEdit::editingFinished, this, [this] { commit(); });
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        // textChanged also fires from setPlainText; m_updating and the comparison in showValue
        // keep that from counting as an edit.
        connect(e, &QPlainTextEdit::textChanged, this, [this] { userEdited(); });
    } else if (auto* e = qobject_cast<QComboBox*>(w)) {
        connect(e, &QComboBox::currentIndexChanged, this, [this] { userEdited(); });
        // Typing in an editable combo changes the edit text without changing the index, so both
        // signals are followed.
        if (e->isEditable()) connect(e, &QComboBox::editTextChanged, this, [this] { userEdited(); });
    } else if (auto* e = qobject_cast<QCheckBox*>(w)) {
        connect(e, &QCheckBox::toggled, this, [this] { userEdited(); });
    } else if (auto* e = qobject_cast<QDateTimeEdit*>(w)) {
        connect(e, &QDateTimeEdit::dateTimeChanged, this, [this] { userEdited(); });
    } else if (auto* e = qobject_cast<QSpinBox*>(w)) {
        connect(e, &QSpinBox::valueChanged, this, [this] { userEdited(); });
    } else if (auto* e = qobject_cast<QDoubleSpinBox*>(w)) {
        connect(e, &QDoubleSpinBox::valueChanged, this, [this] { userEdited(); });
    } else if (w) {
        qWarning("FieldLink: editor %s is not supported", w->metaObject()->className());
    }
}

void FieldLink::userEdited() {
    if (m_updating || !m_editor) return;
    Field* f = field();
    m_updating = true; // entering edit state must not overwrite the input
    // editing is false when the field is missing, cannot be modified, or Edit fails. The editor is
    // then reset to the field's value.
    const bool editing = f && f->CanModify() && m_ds->Edit();
    m_updating = false;
    if (!editing) {
        refresh();
        return;
    }
    // A line edit waits for commit; every other editor writes its value now.
    if (!qobject_cast<QLineEdit*>(m_editor.data())) write(editorValue());
}

bool FieldLink::commit() {
    // Nothing pending counts as success without a write. The flag is cleared before writing.
    if (!m_dirty) return true;
    m_dirty = false;
    return write(editorValue());
}

bool FieldLink::write(const QVariant& value) {
    Field* f = field();
    if (!f) return false;
    m_updating = true;
    // setValue is tried only when the data set could enter edit state.
    const bool ok = m_ds->Edit() && f->setValue(value);
    m_updating = false;
    // On refusal, the data set's errorText is shown as a warning.
    if (!ok && m_ds) ShowMsg(m_ds->errorText(), MsgKind::Warning);
    refresh(); // refused: the old value; accepted: the value as the field keeps it
    return ok;
}

QVariant FieldLink::editorValue() const {
    QWidget* w = m_editor;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
    if (auto* e = qobject_cast<QComboBox*>(w)) {
        const QVariant data = e->currentData();
        // Item data is returned only while the shown text is still the current item's text. Text
        // typed over an editable combo is returned as text.
        if (data.isValid() && e->currentText() == e->itemText(e->currentIndex())) return data;
        return e->currentText();
    }
    if (auto* e = qobject_cast<QCheckBox*>(w)) return e->isChecked() ? 1 : 0;
    if (auto* e = qobject_cast<QDateTimeEdit*>(w)) {
        // The minimum date with a special text stands for "no date".
        if (!e->specialValueText().isEmpty() && e->date() == e->minimumDate()) return QVariant();
        return showsTime(e) ? QVariant(e->dateTime()) : QVariant(e->date());
    }
    if (auto* e = qobject_cast<QSpinBox*>(w)) return e->value();
    if (auto* e = qobject_cast<QDoubleSpinBox*>(w)) return e->value();
    return {};
}

void FieldLink::showValue(const QVariant& value) {
    QWidget* w = m_editor;
    Field* f = field();
    // This text is used by line edits, plain text edits and the combo fallback.
    const QString text = f ? f->AsString() : QString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        if (e->toPlainText() != text) e->setPlainText(text);
    } else if (auto* e = qobject_cast<QComboBox*>(w)) {
        // A null value selects index -1. Otherwise the combo is searched by item data, then by the
        // field's text.
        int i = value.isNull() ? -1 : e->findData(value);
        if (i < 0 && !value.isNull()) i = e->findText(text);
        // A non-editable combo takes the index even when it is -1, clearing the selection. An
        // editable one with no match shows the text instead.
        if (i >= 0 || !e->isEditable())
            e->setCurrentIndex(i);
        else
            e->setEditText(text);
    } else if (auto* e = qobject_cast<QCheckBox*>(w)) {
        e->setChecked(f && f->AsBoolean());
    } else if (auto* e = qobject_cast<QDateTimeEdit*>(w)) {
        // A null value shows the minimum date, which editorValue reads back as null when a special
        // value text is set.
        if (value.isNull())
            e->setDate(e->minimumDate());
        else
            e->setDateTime(f->AsDateTime());
    } else if (auto* e = qobject_cast<QSpinBox*>(w)) {
        e->setValue(f ? int(f->AsInteger()) : 0);
    } else if (auto* e = qobject_cast<QDoubleSpinBox*>(w)) {
        e->setValue(f ? f->AsFloat() : 0.0);
    }
}

void FieldLink::applyReadOnly(bool readOnly) {
    QWidget* w = m_editor;
    // QAbstractSpinBox also covers date and time edits. Check boxes and combos have no read-only
    // mode, so they are disabled instead.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(readOnly);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        e->setReadOnly(readOnly);
    else if (auto* e = qobject_cast<QAbstractSpinBox*>(w))
        e->setReadOnly(readOnly);
    else if (w)
        w->setEnabled(!readOnly);
}

void FieldLink::refresh() {
    if (!m_editor) return;
    Field* f = field();
    m_updating = true;
    // The flag is held while the widget is set, so the signals that raises are ignored by
    // userEdited and onChange.
    showValue(f ? f->Value() : QVariant());
    applyReadOnly(!f || !f->CanModify());
    m_updating = false;
    // Any pending line-edit input is dropped once the field's value is shown.
    m_dirty = false;
}

void FieldLink::onChange(const DataSetChange& change) {
    switch (change.kind) {
    case DataSetChange::UpdateRecord:
        // A pending line-edit input is written before the row is posted.
        commit();
        break;
    case DataSetChange::Destroyed:
        // With the data set gone, field() is null, so refresh empties the editor and makes it
        // read-only.
        m_ds = nullptr;
        refresh();
        break;
    case DataSetChange::AboutToReset:
    case DataSetChange::AboutToInsert:
    case DataSetChange::AboutToRemove:
        break;
    case DataSetChange::RowChanged:
        // Another field's change must not wipe input still being typed here.
        if (m_updating || m_dirty || (m_ds && change.row != m_ds->currentRow())) break;
        refresh();
        break;
    case DataSetChange::StateChanged:
        // A line edit holding input is left alone while the data set is not browsing. Once it
        // returns to Browse, the editor is redrawn and the input is dropped.
        if (m_updating || (m_dirty && m_ds && m_ds->State() != DataSetState::Browse)) break;
        refresh();
        break;
    default:
        // Every other kind of change redraws unless the change came from this link's own write.
        if (!m_updating) refresh();
        break;
    }
}

} // namespace jxc

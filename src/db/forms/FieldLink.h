#pragma once

#include "db/DataSet.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace jxc {

// Binds an editor widget to a field of a data set: the editor shows the current row's value and follows
// scrolling; an edit by the user puts the data set in edit state and writes the value back (a line
// edit when editing finishes or before the row is posted, the other editors at once). A value the field
// refuses is reported through ShowMsg and the editor shows the field's value again. The editor is
// read-only while the field or the data set cannot be modified.
// Editors: QLineEdit, QComboBox (item data when the item has it, else the text), QCheckBox (1/0),
// QDateEdit/QDateTimeEdit, QSpinBox, QDoubleSpinBox, QPlainTextEdit. The link is a child of the editor.
class FieldLink : public QObject {
    Q_OBJECT
public:
    FieldLink(DataSet* dataSet, const QString& fieldName, QWidget* editor);
    ~FieldLink() override;

    QWidget* editor() const { return m_editor; }
    DataSet* dataSet() const { return m_ds; }
    Field* field() const;
    // Shows the field's current value and read-only state.
    void refresh();
    // Writes a pending line-edit input; false when the field refused it.
    bool commit();

private:
    void connectEditor();
    void onChange(const DataSetChange& change);
    void userEdited();
    bool write(const QVariant& value);
    QVariant editorValue() const;
    void showValue(const QVariant& value);
    void applyReadOnly(bool readOnly);

    DataSet* m_ds;
    QString m_fieldName;
    QPointer<QWidget> m_editor;
    DataSetEvent<const DataSetChange&>::Id m_observer = 0;
    bool m_updating = false; // the editor is being set from the field
    bool m_dirty = false;    // a line edit holds input not yet written
};

} // namespace jxc

#pragma once

#include "DialogBase.h"

#include "framework/QueryConditions.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace jxc {

class DBGrid;

// The condition dialog of lists and reports: the user picks a field of the module's catalogue, a
// comparison and a value and adds the condition to the form's buffer; OK checks the required fields
// and builds the SQL condition and the readable summary from the buffer.
class TfrmCondition : public TfrmDialogBase {
    Q_OBJECT
public:
    // The look-up and type-tree inputs (kinds 11 to 25): fills the key compared in SQL and the text
    // shown; false when nothing was picked (both are cleared then). The master-data selection dialogs
    // install it; until one is installed those inputs are plain text edits whose text is both.
    using ValuePicker =
        std::function<bool(QWidget* parent, Connection& conn, int rType, QString& key, QString& shown)>;
    static void setValuePicker(ValuePicker picker);
    static bool hasValuePicker();

    TfrmCondition(Connection& conn, const QList<QueryField>& fields, DataSet& buffer,
                  QWidget* parent = nullptr);

    // Chooses a field by its position in the catalogue (-1: none), as picking it in the list does.
    void chooseField(int index);
    // The checks and the new buffer row of ">>" / "添加条件"; false (after the message) when refused.
    bool addCondition();
    void deleteCondition();
    void resetConditions();
    // OK: required fields, then the texts; false (after the message) while the dialog must stay open.
    bool confirm();
    // The texts built by a confirmed dialog.
    const ConditionText& conditionText() const { return m_text; }

    QComboBox* cmbFieldName() const { return m_field; }
    QComboBox* cmbOperator() const { return m_operator; }
    QLineEdit* edtValue() const { return m_edit; }
    QToolButton* btnPick() const { return m_pick; }
    QComboBox* cmbValue() const { return m_list; }
    QDateEdit* dteStart() const { return m_start; }
    QDateEdit* dteEnd() const { return m_end; }
    DBGrid* grdCondition() const { return m_grid; }
    QPushButton* spbOK() const { return m_ok; }

private:
    enum class Input { Edit, List, Dates };
    Input inputOf(int rType) const;
    void pickValue();

    Connection& m_conn;
    QList<QueryField> m_fields;
    DataSet& m_buffer;
    ConditionText m_text;
    QString m_pickedKey; // the key of a picked look-up value
    QComboBox* m_field;
    QComboBox* m_operator;
    QStackedWidget* m_value;
    QLineEdit* m_edit;
    QToolButton* m_pick;
    QComboBox* m_list;
    QDateEdit* m_start;
    QDateEdit* m_end;
    DBGrid* m_grid;
    QPushButton* m_ok;
};

// Shows the condition dialog of a module over the form's buffer (opened empty on first use; it keeps
// its conditions between showings). A confirmed dialog gives the texts, a cancelled one two empty
// texts; callers substitute out.condition() (or "1=1" when empty) for their view's "%s". False only
// when the catalogue or the buffer could not be read (the reason in conn.lastError()).
bool ShowConditionDialog(Connection& conn, const QString& moduleCode, DataSet& buffer, ConditionText& out,
                         QWidget* parent = nullptr);

} // namespace jxc

/*
 * Builds and drives the condition dialog. The chosen field's rType selects one page of a value
 * stack: an edit with an optional pick button, a list, or a date range. Added conditions become
 * rows of the caller's buffer, which the read-only grid shows. confirm checks required fields and
 * builds the SQL and summary texts into m_text. The value picker is one process-wide function,
 * shared by every dialog.
 */
#include "frmCondition.h"

#include "DBGrid.h"

#include "ButtonRow.h"
#include "db/DataSet.h"
#include "db/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

TfrmCondition::ValuePicker& valuePicker() {
    // A function-local static, so the picker exists on first use; it stays empty until
    // setValuePicker installs one.
    static TfrmCondition::ValuePicker picker;
    return picker;
}

QPushButton* makeButton(const QString& text, const char* name) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QDateEdit* makeDate(const QDate& date, const char* name) {
    auto* edit = new QDateEdit(date);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

bool isPickerKind(int rType) {
    // Inclusive range: kinds 11 and 25 are picker kinds, 10 and 26 are not.
    return rType >= 11 && rType <= 25;
}

} // namespace

void TfrmCondition::setValuePicker(ValuePicker picker) {
    valuePicker() = std::move(picker);
}

bool TfrmCondition::hasValuePicker() {
    return bool(valuePicker());
}

// The date range defaults to the last 30 days up to today.
TfrmCondition::TfrmCondition(Connection& conn, const QList<QueryField>& fields, DataSet& buffer,
                             QWidget* parent)
    : TfrmDialogBase(parent), m_conn(conn), m_fields(fields), m_buffer(buffer), m_field(new QComboBox),
      m_operator(new QComboBox), m_value(new QStackedWidget), m_edit(new QLineEdit), m_pick(new QToolButton),
      m_list(new QComboBox), m_start(makeDate(QDate::currentDate().addDays(-30), "dteStart")),
      m_end(makeDate(QDate::currentDate(), "dteEnd")), m_grid(new DBGrid),
      m_ok(makeButton(QStringLiteral("确 定"), "spbOK")) {
    setWindowTitle(QString());
    m_field->setObjectName(QStringLiteral("cmbFieldName"));
    m_operator->setObjectName(QStringLiteral("cmbOperator"));
    m_edit->setObjectName(QStringLiteral("edtValue"));
    m_list->setObjectName(QStringLiteral("cmbValue"));
    m_grid->setObjectName(QStringLiteral("grdCondition"));
    for (const QueryField& f : m_fields)
        m_field->addItem(f.cName);
    // Starts with no field chosen, so the user must pick one before adding.
    m_field->setCurrentIndex(-1);
    m_field->setMinimumWidth(180);
    m_pick->setText(QStringLiteral("…"));
    m_pick->setObjectName(QStringLiteral("btnPick"));

    auto* editPage = new QWidget;
    auto* editRow = new QHBoxLayout(editPage);
    editRow->setContentsMargins(0, 0, 0, 0);
    editRow->setSpacing(2);
    editRow->addWidget(m_edit, 1);
    editRow->addWidget(m_pick);
    auto* datePage = new QWidget;
    datePage->setObjectName(QStringLiteral("pnlValue"));
    auto* dates = new QFormLayout(datePage);
    dates->setContentsMargins(0, 0, 0, 0);
    dates->addRow(QStringLiteral("开始日期："), m_start);
    dates->addRow(QStringLiteral("结束日期："), m_end);
    // Page order must match the Input enum (Edit 0, List 1, Dates 2), because chooseField selects
    // the page by int(input).
    m_value->addWidget(editPage);
    m_value->addWidget(m_list);
    m_value->addWidget(datePage);

    auto* define = new QGroupBox(QStringLiteral("定义条件"));
    auto* form = new QFormLayout(define);
    form->addRow(QStringLiteral("条件名："), m_field);
    form->addRow(QStringLiteral("比较符号："), m_operator);
    form->addRow(QStringLiteral("条件值："), m_value);
    QPushButton* add1 = makeButton(QStringLiteral("添加条件"), "spbAdd1");
    form->addRow(QString(), add1);

    QPushButton* add = makeButton(QStringLiteral(">>"), "spbAdd");
    add->setFixedWidth(36);

    m_grid->setReadOnly(true);
    m_grid->setTitleSort(false);
    m_grid->setMinimumSize(360, 200);
    m_grid->setDataSet(&m_buffer);
    m_grid->setColumns({{QStringLiteral("CName"), QStringLiteral("条件名称"), 100},
                        {QStringLiteral("Operator"), QStringLiteral("比较符"), 60},
                        {QStringLiteral("CValue"), QStringLiteral("条件值"), 150}});
    auto* defined = new QGroupBox(QStringLiteral("已定义查询条件"));
    auto* definedLayout = new QVBoxLayout(defined);
    definedLayout->addWidget(m_grid);

    auto* top = new QHBoxLayout;
    top->addWidget(define);
    top->addWidget(add, 0, Qt::AlignVCenter);
    top->addWidget(defined, 1);

    QPushButton* del = makeButton(QStringLiteral("删除条件"), "spbDel");
    QPushButton* reset = makeButton(QStringLiteral("重新设置"), "spbReset");
    QPushButton* cancel = makeButton(QStringLiteral("取 消"), "spbCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttonRow({m_ok, cancel}, {del, reset}));

    // activated fires only on a user choice, so programmatic index changes do not re-enter
    // chooseField.
    connect(m_field, &QComboBox::activated, this, &TfrmCondition::chooseField);
    connect(add, &QPushButton::clicked, this, &TfrmCondition::addCondition);
    connect(add1, &QPushButton::clicked, this, &TfrmCondition::addCondition);
    connect(m_pick, &QToolButton::clicked, this, &TfrmCondition::pickValue);
    connect(del, &QPushButton::clicked, this, &TfrmCondition::deleteCondition);
    connect(reset, &QPushButton::clicked, this, &TfrmCondition::resetConditions);
    connect(m_ok, &QPushButton::clicked, this, &TfrmCondition::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Puts the dialog in its no-field state: the edit page, no operators and a hidden pick button.
    chooseField(-1);
}

TfrmCondition::Input TfrmCondition::inputOf(int rType) const {
    // rType 2 is tested first, so it always gets the date pair even if it also has list values.
    if (rType == 2) return Input::Dates;
    if (!conditionListValues(rType).isEmpty()) return Input::List;
    return Input::Edit;
}

void TfrmCondition::chooseField(int index) {
    if (m_field->currentIndex() != index) m_field->setCurrentIndex(index);
    m_operator->clear();
    m_edit->clear();
    // Clearing the picked key stops a key from the previous field being used for the new one.
    m_pickedKey.clear();
    if (index < 0 || index >= m_fields.size()) {
        m_value->setCurrentIndex(0);
        m_pick->hide();
        return;
    }
    const QueryField& f = m_fields[index];
    m_operator->addItems(conditionOperators(f.dType));
    // If the default operator is not in the list, findText gives -1 and the current text stays
    // empty, which addCondition then refuses.
    m_operator->setCurrentIndex(m_operator->findText(defaultConditionOperator(f.dType)));
    const Input input = inputOf(f.rType);
    m_value->setCurrentIndex(int(input));
    const bool picker = isPickerKind(f.rType) && hasValuePicker();
    // For picker kinds the edit is read-only, so its text can only come from the picker and stays
    // paired with m_pickedKey.
    m_edit->setReadOnly(picker);
    m_pick->setVisible(picker);
    if (input == Input::List) {
        m_list->clear();
        m_list->addItems(conditionListValues(f.rType));
        m_list->setCurrentIndex(-1);
    }
}

void TfrmCondition::pickValue() {
    const int index = m_field->currentIndex();
    if (index < 0 || !hasValuePicker()) return;
    QString key, shown;
    // A cancelled pick clears both values, emptying the edit and the key.
    if (!valuePicker()(this, m_conn, m_fields[index].rType, key, shown)) key.clear(), shown.clear();
    m_pickedKey = key;
    m_edit->setText(shown);
}

bool TfrmCondition::addCondition() {
    const int index = m_field->currentIndex();
    if (index < 0 || index >= m_fields.size()) {
        ShowMsg(QStringLiteral("请选择条件名！ "));
        m_field->setFocus();
        return false;
    }
    if (m_operator->currentText().isEmpty()) {
        ShowMsg(QStringLiteral("请选择比较符！ "));
        m_operator->setFocus();
        return false;
    }
    const QueryField& f = m_fields[index];
    QString text, value1, value2, shown;
    QWidget* input = m_edit;
    switch (inputOf(f.rType)) {
    case Input::Edit:
        text = m_edit->text();
        shown = text;
        // For picker kinds the SQL compares the picked key, not the shown text; with no key the
        // text is cleared, so the value check sees an empty value.
        value1 = isPickerKind(f.rType) && hasValuePicker() ? m_pickedKey : text;
        if (isPickerKind(f.rType) && hasValuePicker() && m_pickedKey.isEmpty()) text.clear();
        break;
    case Input::List:
        text = value1 = shown = m_list->currentText();
        input = m_list;
        break;
    case Input::Dates:
        // The date edits' text uses their yyyy-MM-dd display format; the summary joins the two
        // with "至".
        value1 = m_start->text();
        value2 = m_end->text();
        shown = value1 + QStringLiteral("至") + value2;
        input = m_start;
        break;
    }
    const QString error = conditionValueError(f.dType, f.rType, text, value1, value2);
    if (!error.isEmpty()) {
        ShowMsg(error);
        // Focus goes to whichever input supplied the bad value.
        input->setFocus();
        return false;
    }
    return AppendCondition(m_buffer, f, m_operator->currentText(), value1, value2, shown);
}

void TfrmCondition::deleteCondition() {
    // Removes only the buffer's current record, which is the row the grid points at.
    if (m_buffer.Active() && !m_buffer.IsEmpty()) m_buffer.Delete();
}

void TfrmCondition::resetConditions() {
    while (m_buffer.Active() && !m_buffer.IsEmpty()) {
        m_buffer.First();
        // Stops if a delete fails; without this break a refused delete would loop forever.
        if (!m_buffer.Delete()) break;
    }
}

bool TfrmCondition::confirm() {
    // Required fields are checked before any SQL is built.
    const QString missing = missingRequiredCondition(m_fields, conditionsFromBuffer(m_buffer));
    if (!missing.isEmpty()) {
        ShowMsg(missing);
        return false;
    }
    QString error;
    // m_text is only filled on success, and the dialog only closes on success.
    if (!BuildConditionSql(m_conn, m_buffer, m_text, &error)) {
        ShowMsg(error, MsgKind::Warning);
        return false;
    }
    accept();
    return true;
}

bool ShowConditionDialog(Connection& conn, const QString& moduleCode, DataSet& buffer, ConditionText& out,
                         QWidget* parent) {
    // out is reset first, so a failure or a cancel leaves two empty texts.
    out = {};
    QList<QueryField> fields;
    if (!LoadQueryFields(conn, moduleCode, fields)) return false;
    // The buffer is opened only when it is inactive, so conditions added in an earlier showing are
    // kept.
    if (!buffer.Active() && !OpenConditionBuffer(conn, buffer)) return false;
    TfrmCondition dialog(conn, fields, buffer, parent);
    // A cancel still returns true; only a failed read of the catalogue or the buffer returns
    // false.
    if (dialog.exec() == QDialog::Accepted) out = dialog.conditionText();
    return true;
}

} // namespace jxc

/*
 * Provides a generic detail dialog for one master record, built from the member's DetailLayout.
 * Each editor goes onto the top form or onto a tab page. Most editors are bound to the single-row
 * data set m_row through FieldLinks. Check boxes for suspended and flag-text fields, display
 * fields and type-pick fields are instead refreshed by refreshUnbound whenever m_row changes.
 * InitForm creates the AddEditRecord, fills the price-level and department combos, opens the row
 * from DialogSql and KeyValue and/or starts a new row, and then sets editor and button states. The
 * links are committed into m_row before a save, a type pick and the close question.
 */
#include "frmAddEditBase.h"

#include "TypeTreeForms.h"

#include "db/Connection.h"
#include "db/forms/FieldLink.h"
#include "framework/forms/ButtonRow.h"
#include "framework/forms/FormCore.h"
#include "masterdata/MemberRules.h"
#include "masterdata/OpeningBalance.h"
#include "masterdata/PickLists.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jxc {

namespace {

// There is one runner for all dialogs, and while it is empty run falls back to exec.
TfrmAddEditBase::Runner& runner() {
    static TfrmAddEditBase::Runner r;
    return r;
}

bool isCheck(EditorKind kind) {
    return kind == EditorKind::Check || kind == EditorKind::Suspended || kind == EditorKind::FlagText;
}

// What an unbound check box writes for a tick, and whether a stored value shows as ticked.
QVariant checkValue(const DetailEditor& e, bool ticked) {
    // A flag-text box writes the first choice when ticked and the second when not; a suspended box
    // writes 0 when ticked and 1 when not.
    if (e.kind == EditorKind::FlagText) return e.choices.value(ticked ? 0 : 1);
    return ticked ? 0 : 1; // suspended: ticked = not in use
}

bool shownTicked(const DetailEditor& e, const QVariant& v) {
    if (e.kind == EditorKind::FlagText) return v.toString() == e.choices.value(0);
    // A null value shows as unticked, so a suspended box is ticked only for a stored 0.
    return !v.isNull() && v.toInt() == 0;
}

} // namespace

TfrmAddEditBase::TfrmAddEditBase(MasterKind kind, QWidget* parent)
    : TfrmAddEditBase(detailMember(kind), detailLayout(kind), parent) {}

TfrmAddEditBase::TfrmAddEditBase(const DetailMember& member, const DetailLayout& layout, QWidget* parent)
    : TfrmDialogBase(parent), m_member(member), m_layout(layout) {
    setModuleCode(m_member.moduleCode);
    setWindowTitle(m_member.caption);
    m_addNew = new QPushButton(QStringLiteral("新增(F2)"), this);
    m_save = new QPushButton(QStringLiteral("保存(F4)"), this);
    m_exit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    m_addNew->setObjectName(QStringLiteral("spAddNew"));
    m_save->setObjectName(QStringLiteral("spSave"));
    m_exit->setObjectName(QStringLiteral("spExit"));
    m_save->setAutoDefault(false);
    m_addNew->setAutoDefault(false);
    m_exit->setAutoDefault(false);
    buildEditors();

    // A button works only while its action does (rights) and its own state allows.
    auto onNew = [this] {
        if (m_addNew->isEnabled()) acNewExecute();
    };
    auto onSave = [this] {
        if (m_save->isEnabled()) acSaveExecute();
    };
    connect(m_addNew, &QPushButton::clicked, this, [this] {
        if (QAction* a = action(QStringLiteral("acNew")); a && !a->isEnabled()) return;
        acNewExecute();
    });
    connect(m_save, &QPushButton::clicked, this, [this] { acSaveExecute(); });
    connect(m_exit, &QPushButton::clicked, this, &TfrmAddEditBase::reject);
    // The actions run only while their buttons are enabled. A click on new checks the action's
    // enabled state instead, and a click on save relies on the button check inside acSaveExecute.
    if (QAction* a = action(QStringLiteral("acNew"))) connect(a, &QAction::triggered, this, onNew);
    if (QAction* a = action(QStringLiteral("acSave"))) connect(a, &QAction::triggered, this, onSave);

    m_row.addObserver([this](const DataSetChange& change) {
        // The refresh waits for the notifications that follow a change, because the row is not yet
        // settled while it is about to reset, insert or remove.
        if (change.kind != DataSetChange::AboutToReset && change.kind != DataSetChange::AboutToInsert &&
            change.kind != DataSetChange::AboutToRemove && change.kind != DataSetChange::Destroyed)
            refreshUnbound();
    });
}

TfrmAddEditBase::~TfrmAddEditBase() {
    // The links observe m_row: they go before it.
    for (FieldLink* link : std::as_const(m_links))
        delete link;
    m_links.clear();
}

QWidget* TfrmAddEditBase::makeEditor(const DetailEditor& e) {
    QWidget* w = nullptr;
    switch (e.kind) {
    case EditorKind::Text:
    case EditorKind::Number:
    case EditorKind::Opening:
        w = new QLineEdit(this);
        // Number and opening-balance editors are right-aligned.
        if (e.kind != EditorKind::Text) static_cast<QLineEdit*>(w)->setAlignment(Qt::AlignRight);
        break;
    case EditorKind::Display: {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        w = edit;
        break;
    }
    case EditorKind::TypePick: {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        QAction* ellipsis = edit->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                            QLineEdit::TrailingPosition);
        ellipsis->setObjectName(e.name + QStringLiteral("Button"));
        ellipsis->setToolTip(QStringLiteral("选择(C)"));
        connect(ellipsis, &QAction::triggered, this, [this, name = e.name] { pickType(name); });
        // The key C in this field opens the picker; see eventFilter.
        edit->installEventFilter(this);
        w = edit;
        break;
    }
    case EditorKind::Memo:
        w = new QPlainTextEdit(this);
        w->setMaximumHeight(60);
        break;
    case EditorKind::Date:
    case EditorKind::DateTime: {
        auto* date = e.kind == EditorKind::Date ? new QDateEdit(this) : new QDateTimeEdit(this);
        date->setCalendarPopup(true);
        date->setDisplayFormat(e.kind == EditorKind::Date ? QStringLiteral("yyyy-MM-dd")
                                                          : QStringLiteral("yyyy-MM-dd HH:mm"));
        // The minimum date shown blank stands for "no date".
        date->setMinimumDate(QDate(1900, 1, 1));
        date->setSpecialValueText(QStringLiteral(" "));
        w = date;
        break;
    }
    case EditorKind::Check:
    case EditorKind::Suspended:
    case EditorKind::FlagText:
        w = new QCheckBox(e.label, this);
        break;
    case EditorKind::Choices: {
        auto* combo = new QComboBox(this);
        combo->addItem(QString());
        combo->addItems(e.choices);
        w = combo;
        break;
    }
    case EditorKind::PriceLevel:
    case EditorKind::Department:
        w = new QComboBox(this);
        break;
    case EditorKind::InOut: {
        auto* combo = new QComboBox(this);
        // The first item carries 1 and the second 0. Index -1 leaves the combo with no selection
        // until the link shows a value.
        combo->addItem(QStringLiteral("入库类"), 1);
        combo->addItem(QStringLiteral("出库类"), 0);
        combo->setCurrentIndex(-1);
        w = combo;
        break;
    }
    }
    w->setObjectName(e.name);
    m_editors.insert(e.name, w);
    // The suspended and flag-text boxes and the display fields are kept by refreshUnbound; the rest
    // are bound.
    if (e.kind == EditorKind::TypePick) return w;
    if (e.kind == EditorKind::Suspended || e.kind == EditorKind::FlagText) {
        auto* box = static_cast<QCheckBox*>(w);
        // These checks react only to the operator's clicks. With no active row nothing happens; an
        // empty row first starts a new record; a browsing row is put into edit. If the value is
        // refused, the tick is put back.
        connect(box, &QCheckBox::clicked, this, [this, box, e](bool ticked) {
            if (!m_row.Active()) return;
            if (m_row.IsEmpty() && !acNewExecute()) return;
            if (m_row.State() == DataSetState::Browse && !m_row.Edit()) return;
            if (!m_row.FieldByName(e.field).setValue(checkValue(e, ticked))) box->setChecked(!ticked);
        });
    } else if (e.kind != EditorKind::Display && e.kind != EditorKind::PriceLevel &&
               e.kind != EditorKind::Department) {
        // The link also covers plain Check boxes. m_links owns every link and the destructor
        // deletes them.
        m_links.append(new FieldLink(&m_row, e.field, w));
    }
    return w;
}

void TfrmAddEditBase::buildEditors() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    layout->addLayout(top);
    QList<QFormLayout*> pageForms;
    if (!m_layout.pages.isEmpty()) {
        m_pages = new QTabWidget(this);
        m_pages->setObjectName(QStringLiteral("pgcDetail"));
        for (const QString& title : m_layout.pages) {
            auto* page = new QWidget(m_pages);
            pageForms.append(new QFormLayout(page));
            m_pages->addTab(page, title);
        }
        layout->addWidget(m_pages);
    }
    for (const DetailEditor& e : m_layout.editors) {
        QWidget* w = makeEditor(e);
        // An editor whose page index is negative or out of range goes onto the top form.
        QFormLayout* form = e.page >= 0 && e.page < pageForms.size() ? pageForms.at(e.page) : top;
        // Check boxes carry their own label, so their row has an empty caption; other captions get
        // a trailing full-width colon if they lack one.
        if (isCheck(e.kind))
            form->addRow(QString(), w);
        else
            form->addRow(e.label.endsWith(QStringLiteral("：")) ? e.label : e.label + QStringLiteral("："),
                         w);
    }
    layout->addLayout(buttonRow({m_addNew, m_save, m_exit}));
    setMinimumWidth(460);
}

// Choice lists of other tables are read on every showing (the rows may have changed meanwhile); their
// combos are linked afterwards, so the link finds the items it shows.
void TfrmAddEditBase::fillLookups() {
    // Only department combos get a blank item with null data, so that no department can be chosen;
    // price levels do not. If the list fails to open, the combo is left with no items, or with
    // just the blank.
    for (const DetailEditor& e : m_layout.editors) {
        if (e.kind != EditorKind::PriceLevel && e.kind != EditorKind::Department) continue;
        auto* combo = static_cast<QComboBox*>(m_editors.value(e.name));
        const QString key =
            e.kind == EditorKind::PriceLevel ? QStringLiteral("LID") : QStringLiteral("DptId");
        const bool ok = e.kind == EditorKind::PriceLevel ? OpenPriceLevels(*connection(), m_lookup)
                                                         : OpenDepartments(*connection(), m_lookup);
        combo->clear();
        if (e.kind == EditorKind::Department) combo->addItem(QString(), QVariant());
        if (ok) {
            for (m_lookup.First(); !m_lookup.Eof(); m_lookup.Next())
                combo->addItem(m_lookup.FieldByName(QStringLiteral("Name")).AsString(),
                               m_lookup.FieldValues(key));
        }
        m_lookup.Close();
        if (!combo->findChild<FieldLink*>()) m_links.append(new FieldLink(&m_row, e.field, combo));
    }
}

void TfrmAddEditBase::refreshUnbound() {
    for (const DetailEditor& e : m_layout.editors) {
        QWidget* w = m_editors.value(e.name);
        // Without an active row, a current row, or the field itself, boxes show unticked and text
        // fields show empty.
        const bool hasRow = m_row.Active() && !m_row.IsEmpty() && m_row.FindField(e.field);
        if (e.kind == EditorKind::Suspended || e.kind == EditorKind::FlagText) {
            auto* box = static_cast<QCheckBox*>(w);
            const QVariant v = hasRow ? m_row.FieldValues(e.field) : QVariant();
            box->setChecked(shownTicked(e, v));
            // The box can be clicked only while the row can be modified.
            box->setEnabled(m_row.CanModify());
        } else if (e.kind == EditorKind::Display || e.kind == EditorKind::TypePick) {
            static_cast<QLineEdit*>(w)->setText(hasRow ? m_row.FieldByName(e.field).AsString() : QString());
        }
    }
}

void TfrmAddEditBase::InitForm() {
    TfrmDialogBase::InitForm();
    // Without rights or a connection, no record is created, and every operation that needs
    // m_record then returns at once.
    if (noRight() || !connection()) return;
    m_record = createRecord(*connection());
    m_record->refreshList = [this] { Q_EMIT RefreshList(); };
    QAction* acNew = action(QStringLiteral("acNew"));
    // Adding new rows is allowed when the action is missing or its tag is non-zero.
    m_record->setNewAllowed(!acNew || FormCore::tag(acNew) != 0);
    fillLookups();
    // The lookups are filled first so that the record's values find their combo items. In new mode
    // a new row starts after any opened row.
    if (!DialogSql.isEmpty()) openRecord();
    if (mode == EditMode::emNew) newRecord();
    for (const DetailEditor& e : m_layout.editors) {
        if (e.kind == EditorKind::Opening)
            m_editors.value(e.name)->setEnabled(mode != EditMode::emView &&
                                                OpeningBalanceEditable(*m_record));
    }
    // The links refresh only after the row is opened or started, so they show its values.
    for (FieldLink* link : std::as_const(m_links))
        link->refresh();
    refreshUnbound();
    updateEditorStates();
    // In view mode both buttons are disabled; otherwise only save is enabled.
    if (mode == EditMode::emView)
        setButtons(false, false);
    else
        setButtons(false, true);
    if (m_pages) m_pages->setCurrentIndex(0);
    focusField(m_record->codeField());
}

AddEditRecord* TfrmAddEditBase::createRecord(Connection& conn) {
    m_ownRecord = std::make_unique<AddEditRecord>(conn, m_member, m_row);
    attachMemberRules(*m_ownRecord);
    return m_ownRecord.get();
}

// A key that parses as an integer is passed as a number, for example "42" becomes 42, while "A01"
// stays a string.
QVariant TfrmAddEditBase::keyVariant() const {
    bool ok = false;
    const qlonglong key = KeyValue.toLongLong(&ok);
    return ok ? QVariant(key) : QVariant(KeyValue);
}

bool TfrmAddEditBase::openRecord() {
    return m_record->open(DialogSql, keyVariant(), mode);
}

bool TfrmAddEditBase::newRecord() {
    return m_record->newRow();
}

SaveResult TfrmAddEditBase::saveRecord() {
    return m_record->save();
}

QWidget* TfrmAddEditBase::page(int index) const {
    return m_pages && index >= 0 && index < m_pages->count() ? m_pages->widget(index) : nullptr;
}

void TfrmAddEditBase::setButtons(bool addNew, bool save) {
    m_addNew->setEnabled(addNew);
    m_save->setEnabled(save);
}

bool TfrmAddEditBase::acNewExecute() {
    // View mode never starts a new row. If newRecord fails, mode and buttons stay unchanged.
    if (!m_record || mode == EditMode::emView) return false;
    KeyValue.clear();
    if (!newRecord()) return false;
    mode = EditMode::emNew;
    updateEditorStates();
    setButtons(false, true);
    focusField(m_record->codeField());
    return true;
}

void TfrmAddEditBase::commitEditors() {
    for (FieldLink* link : std::as_const(m_links))
        link->commit();
}

SaveResult TfrmAddEditBase::acSaveExecute() {
    // A disabled save button returns a default SaveResult without committing anything.
    if (!m_record || !m_save->isEnabled()) return {};
    commitEditors();
    const SaveResult result = saveRecord();
    // The mode is taken from the record whether or not the save succeeded.
    mode = m_record->editMode();
    if (result.ok()) {
        KeyValue = m_record->keyValue().toString();
        // The record has started the next new row when the operator may add one.
        const bool editing = m_row.State() == DataSetState::Insert;
        // A row in Insert state leaves save enabled and new disabled; otherwise new is enabled and
        // save disabled.
        setButtons(!editing, editing);
    }
    for (FieldLink* link : std::as_const(m_links))
        link->refresh();
    refreshUnbound();
    updateEditorStates();
    focusField(result.focusField);
    // A close requested by the record calls the base accept directly.
    if (result.closeDialog) TfrmDialogBase::accept();
    return result;
}

void TfrmAddEditBase::focusField(const QString& field) {
    for (const DetailEditor& e : m_layout.editors) {
        // Field names are compared without case, and only the first matching editor gets focus,
        // after its tab is made current.
        if (e.field.compare(field, Qt::CaseInsensitive) != 0) continue;
        QWidget* w = m_editors.value(e.name);
        if (m_pages && e.page >= 0) m_pages->setCurrentIndex(e.page);
        w->setFocus();
        return;
    }
}

bool TfrmAddEditBase::pickType(const QString& editorName) {
    if (!m_record || !connection() || mode == EditMode::emView) return false;
    for (const DetailEditor& e : m_layout.editors) {
        if (e.name != editorName || e.kind != EditorKind::TypePick) continue;
        QString code, name;
        if (!PickTypeCode(this, *connection(), e.tree, code, name)) return false;
        // Editors are committed first so that values typed elsewhere go into the row before the
        // record writes the picked code and name.
        commitEditors();
        const bool ok = m_record->setPicked(e.codeField, code, e.field, name);
        // The picked name lives in a type-pick field, which has no link, so it is shown through
        // refreshUnbound.
        refreshUnbound();
        return ok;
    }
    return false;
}

bool TfrmAddEditBase::eventFilter(QObject* watched, QEvent* event) {
    // In a type field the key C picks; every other key typed there is ignored.
    if (event->type() == QEvent::KeyPress && watched->objectName() != QString() &&
        m_editors.value(watched->objectName()) == watched) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_C && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            pickType(watched->objectName());
            return true;
        }
    }
    return TfrmDialogBase::eventFilter(watched, event);
}

bool TfrmAddEditBase::FormCloseQuery() {
    if (!m_record) return true;
    // Editors are committed first so that the close question sees unsaved changes.
    commitEditors();
    return m_record->closeQuery();
}

void TfrmAddEditBase::reject() {
    // Esc and the exit button both come here, and the dialog stays open when the record refuses to
    // close.
    if (!FormCloseQuery()) return;
    TfrmDialogBase::reject();
}

void TfrmAddEditBase::run() {
    if (runner()) {
        runner()(*this);
        return;
    }
    exec();
}

void TfrmAddEditBase::setRunner(Runner r) {
    runner() = std::move(r);
}

void ShowAddEditDialog(TfrmAddEditBase* dialog, const QString& listSql, const QString& keyField,
                       Connection* conn) {
    // A null dialog is ignored. Otherwise the dialog always opens in new mode with an empty key.
    if (!dialog) return;
    dialog->DialogSql = AddEditRecord::dialogSql(listSql);
    dialog->KeyField = keyField;
    dialog->KeyValue.clear();
    dialog->mode = EditMode::emNew;
    dialog->AssignConnection(conn);
    dialog->run();
}

} // namespace jxc

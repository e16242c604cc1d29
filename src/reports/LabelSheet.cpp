/*
 * Keeps the in-memory label entry sheet and its label rows. open fills the sheet with blank rows
 * and then attaches look-ups to changes of Code and Name. lookup fills or resets the current row
 * from the goods table, detaching those handlers while it writes so that its own writes do not
 * trigger it again. expand rebuilds the label set as one row per label wanted.
 */
#include "LabelSheet.h"

#include "db/Connection.h"
#include "masterdata/Lookup.h"

namespace jxc {

namespace {

const QString kCode = QStringLiteral("Code");
const QString kName = QStringLiteral("Name");
const QString kNum = QStringLiteral("Num");

// Edit and Insert are both the states of a row not yet posted.
bool isEditing(const DataSet& ds) {
    return ds.State() == DataSetState::Edit || ds.State() == DataSetState::Insert;
}

} // namespace

LabelSheet::LabelSheet(Connection& conn) : m_conn(conn) {
    // Never written to the database: every change stays pending in memory.
    m_sheet.setLockType(ltBatchOptimistic);
    m_labels.setLockType(ltBatchOptimistic);
    // "Before the edit" is the value the row had when it was last posted.
    m_sheet.AfterPost.attach([this](DataSet&) { m_sheet.CommitUpdates(); });
}

const QStringList& LabelSheet::labelFields() {
    // The same names are used in the sheet, the goods and the labels, so lookup and expand copy
    // field by field by name.
    static const QStringList fields = {kCode,
                                       QStringLiteral("BarCode"),
                                       kName,
                                       QStringLiteral("Unit1"),
                                       QStringLiteral("Model"),
                                       QStringLiteral("SPrice1"),
                                       QStringLiteral("SPPrice"),
                                       QStringLiteral("LowPrice"),
                                       QStringLiteral("GLevel"),
                                       QStringLiteral("PArea")};
    return fields;
}

bool LabelSheet::open(const QString& sql, QString* error) {
    // Handlers from an earlier open are detached first, so a reopen never leaves two look-ups
    // bound.
    unbindLookup();
    if (!m_sheet.open(m_conn, sql) || !m_labels.open(m_conn, sql)) {
        // Reports the set that failed: if the sheet is active, the labels failed to open. If the
        // sheet failed, the labels were never opened.
        if (error) *error = m_sheet.Active() ? m_labels.errorText() : m_sheet.errorText();
        return false;
    }
    // The blank rows are added before binding, so setting Code here starts no look-up.
    for (int i = 0; i < kEmptyRows; ++i) {
        m_sheet.Append();
        m_sheet.FieldByName(kCode).setValue(QString());
        m_sheet.Post();
    }
    m_sheet.First();
    bindLookup();
    return true;
}

void LabelSheet::bindLookup() {
    // The handles are kept so unbindLookup detaches exactly these handlers.
    m_codeHandler = m_sheet.FieldByName(kCode).OnChange.attach([this](Field&) { lookup(kCode); });
    m_nameHandler = m_sheet.FieldByName(kName).OnChange.attach([this](Field&) { lookup(kName); });
}

void LabelSheet::unbindLookup() {
    if (Field* f = m_sheet.FindField(kCode)) f->OnChange.detach(m_codeHandler);
    if (Field* f = m_sheet.FindField(kName)) f->OnChange.detach(m_nameHandler);
    m_codeHandler = m_nameHandler = 0;
}

void LabelSheet::clearGoods() {
    for (const QString& f : {kName, QStringLiteral("Unit1"), QStringLiteral("Model"), QStringLiteral("GLevel"),
                             QStringLiteral("PArea")})
        m_sheet.FieldByName(f).setValue(QString());
    for (const QString& f : {QStringLiteral("SPrice1"), QStringLiteral("SPPrice"), QStringLiteral("LowPrice")})
        m_sheet.FieldByName(f).Clear();
    // Num 0 means a cleared row yields no labels in expand.
    m_sheet.FieldByName(kNum).setValue(0);
}

bool LabelSheet::lookup(const QString& column) {
    // No active sheet, or no rows, means no look-up and a false result.
    if (!m_sheet.Active() || m_sheet.IsEmpty()) return false;
    const QVariant value = m_sheet.FieldByName(column).Value();
    DataSet goods;
    // The typed value is trimmed. 1=1 adds no extra condition, and m_ui is passed for the
    // selection offered on no match.
    const bool found = LookupGoods(m_conn, column, value.toString().trimmed(), goods, QStringLiteral("1=1"),
                                   QVariant(), m_ui) &&
                       !goods.IsEmpty();
    // The handlers are off while the row is written, because setting Code or Name would otherwise
    // call lookup again from inside itself.
    unbindLookup();
    // A look-up asked for outside an edit (a double click) posts the row it fills.
    const bool began = !isEditing(m_sheet) && m_sheet.Edit();
    if (found) {
        // GLevel is blanked rather than copied from the goods, and Num starts at one label.
        for (const QString& f : labelFields())
            if (f.compare(QStringLiteral("GLevel"), Qt::CaseInsensitive) != 0)
                m_sheet.FieldByName(f).setValue(goods.FieldByName(f).Value());
        m_sheet.FieldByName(QStringLiteral("GLevel")).setValue(QString());
        m_sheet.FieldByName(kNum).setValue(1);
    } else {
        // OldValue is the code as last posted, which the CommitUpdates after each post keeps
        // current. Typing an unknown code over ABC puts ABC back, while an unknown code typed into
        // a blank row clears the row.
        const QVariant before = m_sheet.FieldByName(kCode).OldValue();
        m_sheet.FieldByName(kCode).setValue(before.isNull() ? QVariant(QString()) : before);
        if (before.toString().isEmpty()) clearGoods();
    }
    // Only a row that this call put into edit is posted. An edit that the user began stays open.
    if (began) m_sheet.Post();
    bindLookup();
    return found;
}

void LabelSheet::expand() {
    if (!m_sheet.Active() || !m_labels.Active()) return;
    // A pending edit is posted first so that its code and Num are counted.
    if (isEditing(m_sheet)) m_sheet.Post();
    m_labels.DisableControls();
    // Deleting the first row until none are left removes every old label.
    while (!m_labels.IsEmpty()) {
        m_labels.First();
        m_labels.Delete();
    }
    m_sheet.DisableControls();
    for (int row = 0; row < m_sheet.RecordCount(); ++row) {
        // valueAt reads rows by index without moving the cursor. Rows with an empty code are
        // unused blanks.
        if (m_sheet.valueAt(row, m_sheet.fieldIndex(kCode)).toString().isEmpty()) continue;
        const int num = m_sheet.valueAt(row, m_sheet.fieldIndex(kNum)).toInt();
        // For example, Num 3 appends three label rows with Num 1 each, and Num 0 or less appends
        // none.
        for (int i = 0; i < num; ++i) {
            m_labels.Append();
            for (const QString& f : labelFields())
                m_labels.FieldByName(f).setValue(m_sheet.valueAt(row, m_sheet.fieldIndex(f)));
            m_labels.FieldByName(kNum).setValue(1);
            m_labels.Post();
        }
    }
    // Both sets return to their first row before their controls are enabled again.
    m_sheet.First();
    m_sheet.EnableControls();
    m_labels.First();
    m_labels.EnableControls();
}

} // namespace jxc

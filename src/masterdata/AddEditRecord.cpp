/*
 * Drives one master-data row through an add/edit dialog. open loads the row, or an empty result
 * for a new one, into the shared DataSet and keeps changes on the client until they are sent. save
 * fills a blank code, requires a name and runs the member's hooks, then writes the row in one
 * transaction. Before writing, capture records the mode, key and field values; if writeRow fails,
 * restore reads the row again and puts them back so it is pending again. The hook std::functions
 * are optional and each runs only when set.
 */
#include "AddEditRecord.h"

#include "MasterCodes.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Messages.h"
#include "framework/Rights.h"
#include "framework/SqlHelpers.h"
#include "framework/SystemLog.h"

namespace jxc {

AddEditRecord::AddEditRecord(Connection& conn, const DetailMember& member, DataSet& row)
    : m_conn(conn), m_member(member), m_row(row) {}

bool AddEditRecord::open(const QString& dialogSql, const QVariant& keyValue, EditMode mode) {
    m_mode = mode;
    // A new row has no key until its save assigns one.
    m_keyValue = mode == EditMode::emNew ? QVariant() : keyValue;
    Params params;
    QString sql = dialogSql;
    if (mode == EditMode::emNew) {
        // A condition that is never true yields no rows but keeps the list's columns for a new
        // row.
        sql += QStringLiteral(" and 1<>1 ");
    } else {
        sql += QStringLiteral(" and %1=:KeyValue").arg(m_member.keyField);
        params.insert(QStringLiteral("KeyValue"), keyValue);
    }
    m_row.Close();
    // View mode is read-only; the other modes batch their changes until UpdateBatch sends them.
    m_row.setLockType(mode == EditMode::emView ? ltReadOnly : ltBatchOptimistic);
    m_row.setUpdateTable(m_member.table);
    m_row.setKeyFields({m_member.keyField});
    return m_row.open(m_conn, sql, params);
}

bool AddEditRecord::newRow() {
    if (!m_row.Active() && !m_row.open()) return false;
    // Refused while a row is pending, so unsaved input is never replaced by a fresh row.
    if (m_row.State() == DataSetState::Edit || m_row.State() == DataSetState::Insert) return false;
    if (!m_row.Append()) return false;
    m_keyValue = {};
    m_mode = EditMode::emNew;
    if (afterNewRow) afterNewRow();
    return true;
}

QString AddEditRecord::dialogSql(const QString& listSql, const QString& condition) {
    return SubstituteCondition(listSql, condition);
}

QString AddEditRecord::logName() {
    // The module's name when one is found, otherwise the member caption.
    const QString name = GetModuleName(m_conn, m_member.moduleCode);
    return name.isEmpty() ? m_member.caption : name;
}

AddEditRecord::Snapshot AddEditRecord::capture() const {
    Snapshot s{m_mode, m_keyValue, {}};
    for (int i = 0; i < m_row.FieldCount(); ++i) {
        const Field& f = m_row.Fields(i);
        // Calculated fields are skipped because restore writes every captured value back into its
        // field.
        if (!f.isCalculated()) s.values.append({f.FieldName(), f.Value()});
    }
    return s;
}

// After a rolled-back save the data set believes the row was written: read it again as the database
// has it and put the typed values back, so the row is pending once more (and the editors, bound to
// the same fields, keep showing them).
void AddEditRecord::restore(const Snapshot& s) {
    m_mode = s.mode;
    m_keyValue = s.key;
    m_row.Requery();
    bool editing = false;
    if (s.mode == EditMode::emNew) {
        editing = m_row.Append();
    } else if (m_row.Locate(m_member.keyField, s.key)) {
        editing = m_row.Edit();
    }
    if (!editing) return;
    for (const auto& [name, value] : s.values) {
        // The key of a new row is skipped, because writeRow had filled it with a NextKeyValue that
        // was never committed.
        if (s.mode == EditMode::emNew && name.compare(m_member.keyField, Qt::CaseInsensitive) == 0) continue;
        Field& f = m_row.FieldByName(name);
        if (f.Value() != value) f.setValue(value);
    }
    // Unless the member sets backToEditOnFailure, the restored values are posted into the batch
    // instead of being left in editing.
    if (!m_member.backToEditOnFailure) m_row.Post();
}

bool AddEditRecord::writeRow(const Snapshot& s) {
    if (s.mode == EditMode::emNew) {
        // The new key is drawn before the post; a value of 0 or less stops the save.
        const qint64 key = NextKeyValue(m_conn, m_member.table, m_member.keyField);
        if (key <= 0) return false;
        m_row.FieldByName(m_member.keyField).setValue(key);
    }
    if (beforePost) beforePost();
    // The post happens before the transaction starts and only moves the row into the client batch.
    if (!m_row.Post()) return false;
    Transaction trans(m_conn);
    if (!trans.isActive()) return false;
    // A hook that returns false ends the write before commit is reached.
    if (beforeWrite && !beforeWrite()) return false;
    if (!m_row.UpdateBatch()) return false;
    // The key is read after UpdateBatch, so afterWrite and keyValue() see a new row's key.
    m_keyValue = m_row.FieldValues(m_member.keyField);
    if (afterWrite && !afterWrite()) return false;
    return trans.commit();
}

SaveResult AddEditRecord::save() {
    SaveResult result;
    result.focusField = m_codeField;
    if (m_mode == EditMode::emView || !m_row.Active()) return result;
    // An empty result gets a row appended, so a save on an untouched dialog still has a row to
    // fill.
    if (m_row.IsEmpty() && !m_row.Append()) return result;
    if (m_row.State() == DataSetState::Browse && !m_row.Edit()) return result;

    if (precheck && !precheck(result)) return result;
    Field& code = m_row.FieldByName(m_codeField);
    // A blank or whitespace-only code is replaced by the next numeric code of the member's
    // codeWidth; if none is found the save fails.
    if (code.AsString().trimmed().isEmpty()) {
        const QString next = NextNumericCode(m_conn, m_member.table, m_codeField, m_member.codeWidth);
        if (next.isEmpty()) {
            ShowMsg(m_member.failureMessage);
            result.outcome = SaveResult::Failed;
            return result;
        }
        code.setValue(next);
    }
    // A missing name is Invalid rather than Failed, and the editor's focus moves to the name
    // field.
    if (m_row.FieldByName(m_nameField).AsString().trimmed().isEmpty()) {
        ShowMsgCaption(m_member.emptyNameMessage, QStringLiteral("提示"), MsgKind::Info);
        result.focusField = m_nameField;
        return result;
    }
    if (validate && !validate(result)) return result;

    // The snapshot is taken after the code is filled, so a restored row keeps the generated code.
    const Snapshot before = capture();
    if (!writeRow(before)) {
        restore(before);
        ShowMsg(m_member.failureMessage);
        result.outcome = SaveResult::Failed;
        return result;
    }
    if (refreshList) refreshList();
    // The row is saved: a log failure is not a failed save.
    WriteSystemLog(m_conn,
                   (before.mode == EditMode::emNew ? QStringLiteral("新增") : QStringLiteral("修改")) +
                       logName());
    ShowMsg(m_member.successMessage);
    result.outcome = SaveResult::Saved;
    // An edited SIOType row closes its dialog; otherwise a successful save starts a new row when
    // new rows are allowed.
    if (m_member.kind == MasterKind::SIOType && before.mode == EditMode::emEdit)
        result.closeDialog = true;
    else if (m_newAllowed)
        newRow();
    return result;
}

bool AddEditRecord::setPicked(const QString& codeField, const QString& code, const QString& displayField,
                              const QString& name) {
    if (m_mode == EditMode::emView || !m_row.Active()) return false;
    // An empty row goes through newRow, so afterNewRow's defaults are applied before the pick.
    if (m_row.IsEmpty() && !newRow()) return false;
    if (m_row.State() == DataSetState::Browse && !m_row.Edit()) return false;
    if (!m_row.FieldByName(codeField).setValue(code)) return false;
    // The display column comes from the list's join: shown only, never written.
    if (Field* shown = m_row.FindField(displayField)) shown->setValue(name);
    return true;
}

bool AddEditRecord::closeQuery() {
    const bool editing = m_row.State() == DataSetState::Edit || m_row.State() == DataSetState::Insert;
    if (!editing) return true;
    const Field* code = m_row.FindField(m_codeField);
    const Field* name = m_row.FindField(m_nameField);
    // A pending row with neither a code nor a name typed is dropped without asking.
    const bool typed = (code && !code->AsString().isEmpty()) || (name && !name->AsString().isEmpty());
    if (!typed) {
        m_row.Cancel();
        return true;
    }
    if (!Ask(QStringLiteral("资料未保存,确定要退出吗？"))) return false;
    m_row.Cancel();
    // CancelUpdates also drops posted changes that were never sent.
    m_row.CancelUpdates();
    return true;
}

} // namespace jxc

/*
 * An in-memory table of typed fields and rows, with a cursor, edit states and change notices for
 * views. Rows are addressed by their index in m_rows. m_order lists the live rows in base order,
 * and m_view is the filtered and sorted list of row indexes that the cursor m_cur walks. Editing
 * runs Edit, Insert or Append, then setFieldValue, then Post or Cancel; each Before handler can
 * stop the operation through abort(), which runGuarded turns into a false result. In
 * batch-optimistic mode rows keep their original values and statuses until CommitUpdates or
 * CancelUpdates, and observers receive every notice unless DisableControls holds them back.
 */
#include "DataSet.h"

#include "Connection.h"
#include "FieldCompare.h"
#include "FilterExpression.h"
#include "SortKeyColumn.h"
#include "ValueLimits.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace jxc {

DataSet::DataSet() = default;
// Zeroed so that the Destroyed notice reaches observers even while a DisableControls block is
// open.
DataSet::~DataSet() {
    m_disableCount = 0;
    notify(DataSetChange::Destroyed);
}

// ---------------------------------------------------------------- fields

Field& DataSet::addField(const QString& name, FieldType type, int size, FieldKind kind) {
    // A name that already resolves (case-insensitively) returns the existing field unchanged,
    // whatever type, size or kind was asked for.
    if (Field* existing = FindField(name)) return *existing;
    m_fields.push_back(std::make_unique<Field>(this, name, type, kind, size));
    rebuildFieldIndex();
    // On an open set every row gets an empty value appended, keeping one value per field in each
    // row; views are told to reset around the change.
    if (Active()) {
        notify(DataSetChange::AboutToReset);
        for (Row& r : m_rows)
            r.values.append(QVariant());
        notify(DataSetChange::Reset);
    }
    return *m_fields.back();
}

void DataSet::rebuildFieldIndex() {
    m_fieldIndex.clear();
    m_exactFieldIndex.clear();
    // The cache of recent lookups holds field indexes, so it has to be emptied whenever the
    // indexes are renumbered.
    m_recentNames.fill({});
    for (int i = 0; i < int(m_fields.size()); ++i) {
        m_fields[i]->m_index = i;
        m_fieldIndex.insert(m_fields[i]->FieldName().toLower(), i);
        m_exactFieldIndex.insert(m_fields[i]->FieldName(), i);
    }
}

Field* DataSet::FindField(const QString& name) const {
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : m_fields[i].get();
}

Field& DataSet::FieldByName(const QString& name) const {
    if (Field* f = FindField(name)) return *f;
    // Never returns null. An unknown name is logged, the error is recorded, and one placeholder
    // field of type Unknown, created on first use, is returned.
    qWarning("DataSet: no field named %s", qUtf8Printable(name));
    const_cast<DataSet*>(this)->m_error = QStringLiteral("字段“%1”不存在").arg(name);
    if (!m_missingField) {
        m_missingField = std::make_unique<Field>(nullptr, QString(), FieldType::Unknown, FieldKind::Data, 0);
    }
    return *m_missingField;
}

int DataSet::fieldIndex(const QString& name) const {
    if (name.isEmpty()) return -1;
    // Compares data pointers and lengths, not characters, so it hits only when the caller passes
    // the same shared string again, such as one literal reused in a loop. The cached copy keeps
    // that data alive, so its pointer cannot be reused by another string while it is cached.
    for (const RecentName& r : m_recentNames)
        if (r.name.constData() == name.constData() && r.name.size() == name.size()) return r.index;
    // Most callers spell the name as the field has it; only the others pay for folding the case.
    const auto exact = m_exactFieldIndex.constFind(name);
    // Tries the exact spelling first, then the trimmed lower-cased name, so " Qty " and "QTY" both
    // find a field named "qty". Unknown names are cached too, as -1.
    const int index =
        exact != m_exactFieldIndex.constEnd() ? *exact : m_fieldIndex.value(name.trimmed().toLower(), -1);
    m_recentNames[m_nextRecentName] = {name, index};
    // The cache works as a ring: each lookup overwrites the oldest entry.
    m_nextRecentName = (m_nextRecentName + 1) % m_recentNames.size();
    return index;
}

QStringList DataSet::fieldNames() const {
    QStringList names;
    for (const auto& f : m_fields)
        names << f->FieldName();
    return names;
}

QVariant DataSet::FieldValues(const QString& name) const {
    return FieldByName(name).Value();
}

bool DataSet::setFieldValues(const QString& name, const QVariant& value) {
    Field* f = FindField(name);
    return f ? f->setValue(value) : fail(QStringLiteral("字段“%1”不存在").arg(name));
}

int DataSet::accessRow() const {
    // m_override lets calculation, filtering and display text read a row other than the current
    // one. Otherwise the cursor's view position is mapped to its storage row, or -1 when there is
    // none.
    if (m_override >= 0) return m_override;
    return m_cur >= 0 && m_cur < int(m_view.size()) ? m_view[m_cur] : -1;
}

QVariant DataSet::storedValue(int fieldIndex) const {
    const int r = accessRow();
    if (r < 0 || fieldIndex < 0) return {};
    return m_rows[r].values.at(fieldIndex);
}

QVariant DataSet::oldValue(int fieldIndex) const {
    const int r = accessRow();
    if (r < 0 || fieldIndex < 0) return {};
    const Row& row = m_rows[r];
    // A newly inserted row has no old value. A row never edited gives its current values, because
    // no original was saved.
    if (row.status == RowStatus::Inserted) return {};
    return row.original ? row.original->at(fieldIndex) : row.values.at(fieldIndex);
}

bool DataSet::fail(const QString& message) {
    m_error = message;
    return false;
}

void DataSet::abort(const QString& message) {
    m_abort = true;
    m_abortMessage = message;
}

bool DataSet::runBefore(DataSetEvent<DataSet&>& event) {
    return runGuarded([&] { event(*this); });
}

bool DataSet::runGuarded(const std::function<void()>& call) {
    // Nested operations inside a handler have their own abort state.
    const bool outerAbort = m_abort;
    const QString outerMessage = m_abortMessage;
    m_abort = false;
    m_abortMessage.clear();
    call();
    // The nested call's abort becomes this call's error and result. The outer state is then put
    // back, so a handler that runs another operation neither clears nor sets its caller's abort.
    const bool aborted = m_abort;
    if (aborted) m_error = m_abortMessage;
    m_abort = outerAbort;
    m_abortMessage = outerMessage;
    return !aborted;
}

bool DataSet::setFieldValue(Field& field, const QVariant& value) {
    const int i = field.Index();
    const int r = accessRow();
    if (!Active() || r < 0) return fail(QStringLiteral("数据集未打开或没有当前记录"));
    // Calculated fields accept values only while calcRow runs, and skip the read-only check,
    // validation and change notices.
    if (field.isCalculated()) {
        if (m_state != DataSetState::CalcFields)
            return fail(QStringLiteral("计算字段“%1”只能在计算时赋值").arg(field.FieldName()));
        QVariant converted;
        if (!field.convert(value, converted, m_error)) return false;
        m_rows[r].values[i] = converted;
        return true;
    }
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return fail(QStringLiteral("数据集不在编辑或插入状态"));
    if (field.ReadOnly() || !CanModify())
        return fail(QStringLiteral("字段“%1”不能修改").arg(field.FieldName()));
    QVariant converted;
    QString error;
    if (!field.convert(value, converted, error)) return fail(error);
    error = fieldValueError(field, converted);
    if (!error.isEmpty()) return fail(error);
    const QVariant previous = m_rows[r].values.at(i);
    // Writing the value already stored changes nothing and returns true: both null, or equal after
    // normalising the stored value and of the same type. m_modified and the notices stay untouched
    // then.
    if (previous.isNull() == converted.isNull() &&
        (converted.isNull() || (normalizedValue(field.DataType(), previous) == converted &&
                                previous.typeId() == converted.typeId())))
        return true;
    m_rows[r].values[i] = converted;
    if (!field.OnValidate.isEmpty()) {
        // The new value is stored before OnValidate so the handler reads it. An abort puts the
        // previous value back and, when the handler gave no message, records a generic one.
        if (!runGuarded([&] { field.OnValidate(field); })) {
            m_rows[r].values[i] = previous;
            if (m_error.isEmpty()) m_error = QStringLiteral("字段“%1”的值无效").arg(field.FieldName());
            return false;
        }
    }
    m_modified = true;
    field.OnChange(field);
    // Calculated fields are refreshed and views told only when the cursor's own row was written,
    // not during an override.
    if (hasCalcFields() && m_override < 0) calcRow(r);
    if (m_override < 0) notify(DataSetChange::RowChanged, m_cur);
    return true;
}

void DataSet::fieldDisplayChanged() {
    if (!Active()) return;
    notify(DataSetChange::AboutToReset);
    notify(DataSetChange::Reset);
}

// ---------------------------------------------------------------- calculated fields

bool DataSet::hasCalcFields() const {
    if (OnCalcFields.isEmpty()) return false;
    return std::any_of(m_fields.begin(), m_fields.end(), [](const auto& f) { return f->isCalculated(); });
}

void DataSet::calcRow(int row) {
    const int savedOverride = m_override;
    const DataSetState savedState = m_state;
    m_override = row;
    m_state = DataSetState::CalcFields;
    // Calculated values are cleared first, so a field the handler does not assign ends up null
    // rather than keeping the last row's result.
    for (const auto& f : m_fields)
        if (f->isCalculated()) m_rows[row].values[f->Index()] = QVariant();
    OnCalcFields(*this);
    m_state = savedState;
    m_override = savedOverride;
}

void DataSet::calcAll() {
    if (!hasCalcFields()) return;
    // Walks m_order, so rows hidden by the filter are calculated too.
    for (int r : m_order)
        calcRow(r);
}

// ---------------------------------------------------------------- rows and view

int DataSet::newRow() {
    Row row;
    row.values.resize(FieldCount());
    row.status = RowStatus::Inserted;
    m_rows.push_back(std::move(row));
    return int(m_rows.size()) - 1;
}

void DataSet::discardRow(int row) {
    auto it = std::find(m_order.begin(), m_order.end(), row);
    if (it != m_order.end()) m_order.erase(it);
    // Only the last row can leave storage. Any other row is marked dead and emptied, so the
    // indexes of later rows, and bookmarks to them, stay valid.
    if (row == int(m_rows.size()) - 1) {
        m_rows.pop_back();
    } else {
        m_rows[row].dead = true;
        m_rows[row].values = {};
        m_rows[row].original.reset();
    }
}

void DataSet::clearRows() {
    m_rows.clear();
    m_order.clear();
    m_view.clear();
    m_cur = -1;
    m_override = -1;
    m_returnRow = -1;
    m_editSaved.clear();
    // Increasing the generation makes every bookmark taken before this call invalid.
    ++m_generation;
}

bool DataSet::rowPassesFilter(int row) {
    if (!m_filtered) return true;
    // Both the parsed expression and the filter function must accept the row. The function runs
    // with the row as override and in Filter state, so its field reads see that row.
    if (m_filterExpr && !m_filterExpr->matches([&](int f) {
            return normalizedValue(m_fields[f]->DataType(), m_rows[row].values.at(f));
        }))
        return false;
    if (!m_filterFn) return true;
    const int savedOverride = m_override;
    const DataSetState savedState = m_state;
    m_override = row;
    m_state = DataSetState::Filter;
    const bool ok = m_filterFn(*this);
    m_state = savedState;
    m_override = savedOverride;
    return ok;
}

bool DataSet::parseSort(const QString& text, std::vector<SortKey>& keys) {
    keys.clear();
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Each comma-separated part is a field name, optionally followed by asc or desc. A last
        // word that is neither stays part of the name, and surrounding brackets are removed.
        // Example: "[Unit Price] desc, Code" gives Unit Price descending, then Code ascending.
        QStringList words = part.simplified().split(QLatin1Char(' '));
        if (words.isEmpty() || words.first().isEmpty()) continue;
        bool descending = false;
        if (words.size() > 1) {
            const QString dir = words.takeLast();
            if (dir.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0)
                descending = true;
            else if (dir.compare(QLatin1String("asc"), Qt::CaseInsensitive) != 0)
                words << dir;
        }
        QString name = words.join(QLatin1Char(' '));
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            name = name.mid(1, name.size() - 2);
        const int f = fieldIndex(name);
        // One unknown field fails the whole text; rebuildView then leaves the view in base order.
        if (f < 0) return fail(QStringLiteral("排序字段“%1”不存在").arg(name));
        keys.push_back({f, descending});
    }
    return true;
}

void DataSet::rebuildView(int keepRow) {
    m_view.clear();
    m_view.reserve(m_order.size());
    // Rows marked Deleted in batch mode never appear in the view.
    for (int r : m_order)
        if (m_rows[r].status != RowStatus::Deleted && rowPassesFilter(r)) m_view.push_back(r);
    std::vector<SortKey> keys;
    if (!m_sortText.isEmpty() && parseSort(m_sortText, keys) && !keys.empty()) {
        // Keys converted once per row, not once per comparison.
        const size_t n = m_view.size();
        std::vector<SortKeyColumn> columns;
        columns.reserve(keys.size());
        for (const SortKey& key : keys) {
            const FieldType type = m_fields[key.field]->DataType();
            std::vector<QVariant> values(n);
            for (size_t i = 0; i < n; ++i)
                values[i] = normalizedValue(type, m_rows[m_view[i]].values.at(key.field));
            columns.emplace_back(std::move(values));
        }
        std::vector<int> positions(n);
        std::iota(positions.begin(), positions.end(), 0);
        // The stable sort keeps base order among rows with equal keys; a descending key reverses
        // only its own comparison.
        std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
            for (size_t k = 0; k < keys.size(); ++k) {
                const int c = columns[k].compare(size_t(a), size_t(b));
                if (c != 0) return keys[k].descending ? c > 0 : c < 0;
            }
            return false;
        });
        std::vector<int> sorted(n);
        for (size_t i = 0; i < n; ++i)
            sorted[i] = m_view[positions[i]];
        m_view.swap(sorted);
    }
    // The cursor goes to keepRow when that row is still visible, else to the first row, or -1 when
    // the view is empty.
    m_cur = m_view.empty() ? -1 : 0;
    if (keepRow >= 0) {
        auto it = std::find(m_view.begin(), m_view.end(), keepRow);
        if (it != m_view.end()) m_cur = int(it - m_view.begin());
    }
    updateEdges();
}

void DataSet::updateEdges() {
    // After a rebuild eof is set only for an empty view; MoveBy sets it when a step runs past the
    // end.
    m_bof = m_view.empty() || m_cur <= 0;
    m_eof = m_view.empty();
}

// ---------------------------------------------------------------- navigation

bool DataSet::checkBrowseMode() {
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert) return true;
    // Leaving edit state posts when something changed and cancels otherwise; a failed Post stops
    // the move.
    return m_modified ? Post() : Cancel();
}

bool DataSet::scrollTo(int pos, bool alwaysNotify) {
    if (!Active()) return fail(QStringLiteral("数据集未打开"));
    if (!checkBrowseMode()) return false;
    if (m_view.empty()) {
        m_bof = m_eof = true;
        return true;
    }
    // Positions out of range are clamped, so Next on the last row stays on it.
    pos = std::clamp(pos, 0, int(m_view.size()) - 1);
    if (!runBefore(BeforeScroll)) return false;
    const bool moved = pos != m_cur;
    m_cur = pos;
    if (moved) notify(DataSetChange::CurrentChanged, m_cur);
    // AfterScroll runs only when the row changed, unless the caller asks for it anyway, as First,
    // Last and Locate do.
    if (moved || alwaysNotify) AfterScroll(*this);
    return true;
}

bool DataSet::First() {
    if (!scrollTo(0, true)) return false;
    m_bof = true;
    m_eof = m_view.empty();
    return true;
}

bool DataSet::Last() {
    if (!scrollTo(int(m_view.size()) - 1, true)) return false;
    m_eof = true;
    m_bof = m_view.empty();
    return true;
}

bool DataSet::MoveBy(int distance) {
    if (!Active()) return fail(QStringLiteral("数据集未打开"));
    if (distance == 0) return checkBrowseMode();
    const int count = int(m_view.size());
    // Example: with 5 rows and the cursor at 4, MoveBy(1) computes target 5. scrollTo clamps it to
    // 4 and eof becomes true because 5 >= 5; MoveBy(-1) from row 0 sets bof the same way.
    const int target = m_cur + distance;
    if (!scrollTo(target, false)) return false;
    m_bof = count == 0 || target < 0;
    m_eof = count == 0 || target >= count;
    return true;
}

bool DataSet::Next() {
    return MoveBy(1);
}

bool DataSet::Prior() {
    return MoveBy(-1);
}

bool DataSet::setCurrentRow(int row) {
    if (row < 0 || row >= int(m_view.size())) return fail(QStringLiteral("记录号超出范围"));
    if (!scrollTo(row, false)) return false;
    m_bof = m_eof = false;
    return true;
}

// ---------------------------------------------------------------- editing

bool DataSet::Edit() {
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) return true;
    if (!CanModify()) return fail(Active() ? QStringLiteral("数据集只读") : QStringLiteral("数据集未打开"));
    // Edit on an empty view starts an append instead.
    if (m_view.empty()) return Append();
    if (!runBefore(BeforeEdit)) return false;
    Row& row = m_rows[m_view[m_cur]];
    // m_editSaved is what Cancel restores. original is created only once, and only for loaded
    // rows, so repeated edits before a batch commit still compare against the values first loaded.
    m_editSaved = row.values;
    if (!row.original && row.status != RowStatus::Inserted)
        row.original = std::make_unique<QList<QVariant>>(row.values);
    m_state = DataSetState::Edit;
    m_modified = false;
    notify(DataSetChange::StateChanged, m_cur);
    AfterEdit(*this);
    return true;
}

bool DataSet::Insert() {
    if (!CanModify()) return fail(Active() ? QStringLiteral("数据集只读") : QStringLiteral("数据集未打开"));
    if (!checkBrowseMode()) return false;
    if (!runBefore(BeforeInsert) || !runBefore(BeforeScroll)) return false;
    // The new row goes before the current one, both in m_order and in the view. With no current
    // row it is put first in the view and last in m_order.
    const int pos = m_cur < 0 ? 0 : m_cur;
    m_returnRow = accessRow();
    const int r = newRow();
    auto at = m_returnRow < 0 ? m_order.end() : std::find(m_order.begin(), m_order.end(), m_returnRow);
    m_order.insert(at, r);
    return enterInsert(pos, r);
}

bool DataSet::Append() {
    if (!CanModify()) return fail(Active() ? QStringLiteral("数据集只读") : QStringLiteral("数据集未打开"));
    if (!checkBrowseMode()) return false;
    if (!runBefore(BeforeInsert) || !runBefore(BeforeScroll)) return false;
    m_returnRow = accessRow();
    const int r = newRow();
    m_order.push_back(r);
    // The appended row is shown last even on a sorted view; it takes its sorted place only at the
    // next rebuild.
    const int pos = int(m_view.size());
    return enterInsert(pos, r);
}

// Shows the new row r at view position pos and puts the set in insert state.
bool DataSet::enterInsert(int pos, int r) {
    notify(DataSetChange::AboutToInsert, pos);
    m_view.insert(m_view.begin() + pos, r);
    m_cur = pos;
    m_state = DataSetState::Insert;
    notify(DataSetChange::Inserted, pos);
    // OnNewRecord runs in Insert state so it can set defaults. m_modified is cleared afterwards,
    // so a row holding only defaults is cancelled, not posted, when the cursor leaves it.
    OnNewRecord(*this);
    if (hasCalcFields()) calcRow(r);
    m_modified = false;
    m_bof = m_eof = false;
    notify(DataSetChange::CurrentChanged, m_cur);
    notify(DataSetChange::StateChanged, m_cur);
    AfterInsert(*this);
    AfterScroll(*this);
    return true;
}

bool DataSet::Cancel() {
    if (m_state == DataSetState::Edit) {
        Row& row = m_rows[m_view[m_cur]];
        // The snapshot is restored, but original is dropped only for rows with no pending batch
        // change.
        row.values = m_editSaved;
        if (row.status == RowStatus::Unchanged) row.original.reset();
        m_editSaved.clear();
        m_state = DataSetState::Browse;
        m_modified = false;
        notify(DataSetChange::RowChanged, m_cur);
        notify(DataSetChange::StateChanged, m_cur);
        AfterCancel(*this);
        return true;
    }
    if (m_state != DataSetState::Insert) return true;
    const int r = m_view[m_cur];
    const int pos = m_cur;
    // Browse before the views hear of the removal: a view that moves its current row away from the
    // row going must not post or cancel it a second time.
    m_state = DataSetState::Browse;
    m_modified = false;
    notify(DataSetChange::AboutToRemove, pos);
    m_view.erase(m_view.begin() + pos);
    discardRow(r);
    notify(DataSetChange::Removed, pos);
    auto back = std::find(m_view.begin(), m_view.end(), m_returnRow);
    // The cursor returns to the row that was current before the insert. Failing that it stays at
    // the same position, or on the last row, or at -1 when the view is empty.
    m_cur = back != m_view.end() ? int(back - m_view.begin()) : std::min(pos, int(m_view.size()) - 1);
    updateEdges();
    notify(DataSetChange::CurrentChanged, m_cur);
    notify(DataSetChange::StateChanged, m_cur);
    AfterCancel(*this);
    return true;
}

bool DataSet::Post() {
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert) return true;
    // Sent even under DisableControls, so views can move pending editor text into the row before
    // it is written.
    notify(DataSetChange::UpdateRecord, m_cur);
    if (!runBefore(BeforePost)) return false;
    // OnPostError chooses the outcome: Retry writes again, Abort fails with the error text
    // cleared, and Fail, the default, keeps the error.
    while (!postWrite()) {
        PostErrorAction action = PostErrorAction::Fail;
        const QString error = m_error;
        OnPostError(*this, error, action);
        if (action == PostErrorAction::Retry) continue;
        if (action == PostErrorAction::Abort) m_error.clear();
        return false;
    }
    const int r = m_view[m_cur];
    Row& row = m_rows[r];
    // In batch mode a loaded row edited back to its original values drops its snapshot and stays
    // Unchanged; any other change makes it Modified. Inserted and Modified rows keep their status.
    // In other lock modes a posted row counts as saved.
    if (m_lockType == ltBatchOptimistic) {
        if (row.status == RowStatus::Unchanged && row.original) {
            if (*row.original == row.values)
                row.original.reset();
            else
                row.status = RowStatus::Modified;
        }
    } else {
        row.status = RowStatus::Unchanged;
        row.original.reset();
    }
    m_editSaved.clear();
    m_state = DataSetState::Browse;
    m_modified = false;
    if (hasCalcFields()) calcRow(r);
    notify(DataSetChange::RowChanged, m_cur);
    notify(DataSetChange::StateChanged, m_cur);
    AfterPost(*this);
    return true;
}

bool DataSet::postWrite() {
    // Without immediate writes Post changes only memory.
    if (!immediateWrites()) return true;
    const int r = m_view[m_cur];
    return m_state == DataSetState::Insert ? writeInsert(r) : writeUpdate(r);
}

bool DataSet::Delete() {
    if (!Active() || m_view.empty()) return fail(QStringLiteral("没有可删除的记录"));
    if (m_state == DataSetState::Insert) return Cancel();
    if (!CanModify()) return fail(QStringLiteral("数据集只读"));
    // An edit in progress is discarded, not posted, before the row is deleted.
    if (m_state == DataSetState::Edit) Cancel();
    if (!runBefore(BeforeDelete)) return false;
    const int r = m_view[m_cur];
    // The row is removed from the view only after the database delete succeeded.
    if (immediateWrites() && !writeDelete(r)) return false;
    const int pos = m_cur;
    notify(DataSetChange::AboutToRemove, pos);
    m_view.erase(m_view.begin() + pos);
    // In batch mode a loaded row stays in storage as Deleted for a later commit; inserted rows,
    // and every row in other modes, are discarded.
    if (m_lockType == ltBatchOptimistic && m_rows[r].status != RowStatus::Inserted)
        m_rows[r].status = RowStatus::Deleted;
    else
        discardRow(r);
    notify(DataSetChange::Removed, pos);
    m_cur = std::min(pos, int(m_view.size()) - 1);
    m_bof = m_view.empty();
    m_eof = m_view.empty();
    notify(DataSetChange::CurrentChanged, m_cur);
    AfterDelete(*this);
    AfterScroll(*this);
    return true;
}

RowStatus DataSet::rowStatus() const {
    const int r = accessRow();
    return r < 0 ? RowStatus::Unchanged : m_rows[r].status;
}

bool DataSet::hasPendingUpdates() const {
    return std::any_of(m_order.begin(), m_order.end(),
                       [this](int r) { return m_rows[r].status != RowStatus::Unchanged; });
}

void DataSet::CommitUpdates() {
    // A copy is walked because discardRow erases entries from m_order.
    const std::vector<int> order = m_order;
    for (int r : order) {
        Row& row = m_rows[r];
        if (row.status == RowStatus::Deleted) {
            discardRow(r);
        } else {
            row.status = RowStatus::Unchanged;
            row.original.reset();
        }
    }
}

void DataSet::CancelUpdates() {
    if (!Active()) return;
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) Cancel();
    notify(DataSetChange::AboutToReset);
    const int current = accessRow();
    const std::vector<int> order = m_order;
    for (int r : order) {
        Row& row = m_rows[r];
        if (row.status == RowStatus::Inserted) {
            discardRow(r);
            continue;
        }
        if (row.original) row.values = *row.original;
        row.original.reset();
        row.status = RowStatus::Unchanged;
        if (hasCalcFields()) calcRow(r);
    }
    // The current row may have been discarded as an insert, so the cursor is kept only when the
    // row survived.
    const bool currentSurvives = current >= 0 && current < int(m_rows.size()) && !m_rows[current].dead;
    rebuildView(currentSurvives ? current : -1);
    notify(DataSetChange::Reset);
}

// ---------------------------------------------------------------- filter, sort, search

bool DataSet::setFilter(const QString& expression) {
    std::unique_ptr<FilterExpression> parsed;
    // An expression set before any field exists is stored unparsed. A parse error leaves the
    // previous filter in place.
    if (!expression.trimmed().isEmpty() && !m_fields.empty()) {
        parsed = std::make_unique<FilterExpression>();
        QString error;
        if (!parsed->parse(
                expression, [this](const QString& n) { return fieldIndex(n); }, &error))
            return fail(error);
    }
    m_filterText = expression.trimmed();
    m_filterExpr = std::move(parsed);
    // The new filter is applied at once only when filtering is on and the set is open.
    return m_filtered && Active() ? setFiltered(true) : true;
}

void DataSet::compileFilter() {
    m_filterExpr.reset();
    if (m_filterText.isEmpty()) return;
    auto parsed = std::make_unique<FilterExpression>();
    if (parsed->parse(
            m_filterText, [this](const QString& n) { return fieldIndex(n); }, &m_error))
        m_filterExpr = std::move(parsed);
}

void DataSet::setFilterFunction(std::function<bool(DataSet&)> predicate) {
    m_filterFn = std::move(predicate);
    if (m_filtered && Active()) setFiltered(true);
}

bool DataSet::setFiltered(bool on) {
    m_filtered = on;
    if (!Active()) return true;
    if (!checkBrowseMode()) return false;
    const int before = accessRow();
    notify(DataSetChange::AboutToReset);
    rebuildView(before);
    notify(DataSetChange::Reset);
    // AfterScroll runs when the filter moved the cursor, for example because it hid the current
    // row.
    if (accessRow() != before) AfterScroll(*this);
    return true;
}

bool DataSet::setSort(const QString& fields) {
    std::vector<SortKey> keys;
    // The text is checked before anything changes, so an invalid sort keeps the old one.
    if (!parseSort(fields, keys)) return false;
    if (Active() && !checkBrowseMode()) return false;
    m_sortText = fields.trimmed();
    if (!Active()) return true;
    notify(DataSetChange::AboutToReset);
    rebuildView(accessRow());
    notify(DataSetChange::Reset);
    return true;
}

int DataSet::findRow(const QStringList& names, const QVariantList& values, LocateOptions options) {
    std::vector<int> fields;
    for (const QString& n : names) {
        const int f = fieldIndex(n);
        // Records the error and returns -1 in one statement.
        if (f < 0) return fail(QStringLiteral("字段“%1”不存在").arg(n)), -1;
        fields.push_back(f);
    }
    // A count of values that differs from the count of fields gives -1 without an error.
    if (fields.empty() || values.size() != int(fields.size())) return -1;
    const Qt::CaseSensitivity cs =
        options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int pos = 0; pos < int(m_view.size()); ++pos) {
        const Row& row = m_rows[m_view[pos]];
        bool all = true;
        for (size_t k = 0; k < fields.size() && all; ++k) {
            const QVariant v = normalizedValue(m_fields[fields[k]]->DataType(), row.values.at(fields[k]));
            const QVariant& want = values.at(int(k));
            // Null matches only null. PartialKey compares text fields by prefix, so "Ap" finds
            // "Apple"; all other values need compareValues to report equality.
            if (v.isNull() || want.isNull()) {
                all = v.isNull() && want.isNull();
            } else if (options.testFlag(LocateOption::PartialKey) && !isNumberVariant(v) &&
                       v.typeId() == QMetaType::QString) {
                all = v.toString().startsWith(want.toString(), cs);
            } else {
                all = compareValues(v, want, cs) == 0;
            }
        }
        if (all) return pos;
    }
    return -1;
}

namespace {

QStringList splitFieldList(const QString& fields) {
    QStringList names;
    // Names may be separated by ";" or ",", so "Code; Name" gives Code and Name.
    for (const QString& n : fields.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty()) names << n.trimmed();
    return names;
}

QVariantList asValueList(const QVariant& v) {
    // A single value is wrapped, so a one-field key needs no list; several fields take a
    // QVariantList in the same order.
    return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList{v};
}

} // namespace

bool DataSet::Locate(const QString& keyFields, const QVariant& keyValues, LocateOptions options) {
    if (!Active()) return false;
    if (!checkBrowseMode()) return false;
    const int pos = findRow(splitFieldList(keyFields), asValueList(keyValues), options);
    if (pos < 0) return false;
    if (!scrollTo(pos, true)) return false;
    m_bof = m_eof = false;
    return true;
}

QVariant DataSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields) {
    if (!Active()) return {};
    const int pos = findRow(splitFieldList(keyFields), asValueList(keyValues), {});
    if (pos < 0) return {};
    const QStringList results = splitFieldList(resultFields);
    QVariantList out;
    for (const QString& n : results)
        out << valueAt(pos, fieldIndex(n));
    // One result name gives its plain value, several give a list. An unknown name yields an
    // invalid QVariant, because valueAt rejects index -1.
    return results.size() == 1 ? out.first() : QVariant(out);
}

Bookmark DataSet::GetBookmark() const {
    const int r = accessRow();
    return r < 0 ? Bookmark{} : Bookmark{r, m_generation};
}

bool DataSet::BookmarkValid(const Bookmark& b) const {
    // Valid only within the same generation, that is, until the next clearRows, and only for a
    // live row not marked Deleted.
    return b.row >= 0 && b.generation == m_generation && b.row < int(m_rows.size()) && !m_rows[b.row].dead &&
           m_rows[b.row].status != RowStatus::Deleted;
}

bool DataSet::GotoBookmark(const Bookmark& b) {
    if (!BookmarkValid(b)) return fail(QStringLiteral("书签无效"));
    auto it = std::find(m_view.begin(), m_view.end(), b.row);
    if (it == m_view.end()) return fail(QStringLiteral("书签所指记录不在当前过滤结果中"));
    return setCurrentRow(int(it - m_view.begin()));
}

// ---------------------------------------------------------------- views

void DataSet::DisableControls() {
    ++m_disableCount;
}

void DataSet::EnableControls() {
    // Calls nest: only the outermost EnableControls acts, and it sends a reset only when some
    // notice was held back.
    if (m_disableCount == 0 || --m_disableCount > 0) return;
    if (!m_suppressed) return;
    m_suppressed = false;
    notify(DataSetChange::AboutToReset);
    notify(DataSetChange::Reset);
}

DataSetEvent<const DataSetChange&>::Id
DataSet::addObserver(std::function<void(const DataSetChange&)> observer) {
    return m_observers.attach(std::move(observer));
}

void DataSet::notify(DataSetChange::Kind kind, int row) {
    // UpdateRecord always passes, because Post depends on views writing their pending edits into
    // the row.
    if (m_disableCount > 0 && kind != DataSetChange::UpdateRecord) {
        m_suppressed = true;
        return;
    }
    m_observers(DataSetChange{kind, row});
}

QVariant DataSet::valueAt(int row, int fieldIndex) const {
    if (row < 0 || row >= int(m_view.size()) || fieldIndex < 0 || fieldIndex >= FieldCount()) return {};
    return normalizedValue(m_fields[fieldIndex]->DataType(), m_rows[m_view[row]].values.at(fieldIndex));
}

bool DataSet::setValueAt(int row, int fieldIndex, const QVariant& value) {
    if (row < 0 || row >= int(m_view.size()) || fieldIndex < 0 || fieldIndex >= FieldCount())
        return fail(QStringLiteral("记录号超出范围"));
    if (m_state != DataSetState::Browse) return fail(QStringLiteral("数据集不在浏览状态"));
    // Stores the value as given, without conversion, validation, m_modified or calculated fields,
    // and only in browse state.
    m_rows[m_view[row]].values[fieldIndex] = value;
    notify(DataSetChange::RowChanged, row);
    return true;
}

QString DataSet::displayTextAt(int row, int fieldIndex) const {
    if (row < 0 || row >= int(m_view.size()) || fieldIndex < 0 || fieldIndex >= FieldCount()) return {};
    auto* self = const_cast<DataSet*>(this);
    const int saved = self->m_override;
    // DisplayText reads through accessRow, so the override points it at the requested row; the
    // previous override is put back afterwards.
    self->m_override = m_view[row];
    const QString text = m_fields[fieldIndex]->DisplayText();
    self->m_override = saved;
    return text;
}

} // namespace jxc

// DataSet: opening from SQL and writing rows back (immediate post and batch updates).
#include "DataSet.h"

#include "Connection.h"
#include "FieldCompare.h"
#include "SqlFunctions.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <numeric>

namespace jxc {

namespace {

// SQLite reports dates as text; its declared column type ("DATE", "NUMERIC(18,2)") says what they are.
QString sqliteDeclaredType(const QSqlQuery& q, int column) {
    // The SQLite driver exposes its statement as a sqlite3_stmt* in the handle variant. With any
    // other handle, or no statement, the declaration is empty.
    const QVariant h = q.result()->handle();
    if (qstrcmp(h.typeName(), "sqlite3_stmt*") != 0) return {};
    sqlite3_stmt* stmt = *static_cast<sqlite3_stmt* const*>(h.constData());
    if (!stmt) return {};
    // sqlite3_column_decltype gives null for a column that is an expression rather than a table
    // column. The text is upper-cased for the tests below.
    const char* t = sqlite3_column_decltype(stmt, column);
    return t ? QString::fromUtf8(t).toUpper() : QString();
}

// The order of the tests matters. DATETIME and TIMESTAMP are checked before DATE, and TIME reaches
// String only after those, so TIMESTAMP gives DateTime while TIME gives String. BIGINT contains
// INT and gives Integer, and NUMERIC(18,2) reaches the numeric list and gives Float.
FieldType typeFromDeclaration(const QString& decl) {
    if (decl.isEmpty()) return FieldType::Unknown;
    if (decl.startsWith(QLatin1String("DATETIME")) || decl.startsWith(QLatin1String("TIMESTAMP")))
        return FieldType::DateTime;
    if (decl.startsWith(QLatin1String("DATE"))) return FieldType::Date;
    if (decl.startsWith(QLatin1String("BOOL")) || decl == QLatin1String("BIT")) return FieldType::Boolean;
    // INT is tested before CHAR, TEXT, BLOB and the numeric words, following SQLite's own affinity
    // order.
    if (decl.contains(QLatin1String("INT"))) return FieldType::Integer;
    if (decl.contains(QLatin1String("CHAR")) || decl.contains(QLatin1String("TEXT")) ||
        decl.contains(QLatin1String("CLOB")) || decl.startsWith(QLatin1String("TIME")))
        return FieldType::String;
    if (decl.contains(QLatin1String("BLOB")) || decl.contains(QLatin1String("BYTEA"))) return FieldType::Blob;
    for (const char* numeric : {"REAL", "FLOA", "DOUB", "NUM", "DEC", "MONEY"})
        if (decl.contains(QLatin1String(numeric))) return FieldType::Float;
    // Unknown lets the caller fall back to the value's meta type.
    return FieldType::Unknown;
}

// The declared length of a text column, "VARCHAR(200)" -> 200; PostgreSQL reports it with the column.
int declaredLength(const QString& decl) {
    // With no '(', or no number between the parentheses, the result is 0, meaning no declared
    // length.
    const int open = decl.indexOf(QLatin1Char('('));
    if (open < 0) return 0;
    const int close = decl.indexOf(QLatin1Char(')'), open);
    return qMax(0, decl.mid(open + 1, close - open - 1).trimmed().toInt());
}

// Used when no declaration decides the type: the driver's meta type for the column chooses, and
// times are kept as text.
FieldType typeFromMetaType(int id) {
    if (isIntegerMetaType(id)) return FieldType::Integer;
    switch (id) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::QString:
    case QMetaType::QTime:
        return FieldType::String;
    default:
        return FieldType::Unknown;
    }
}

// A text field's size is its column's length in characters, which the value limits hold it to.
int columnSize(FieldType type, const QString& decl, const QSqlField& column) {
    // Only SQLite text columns take their declared length. Other columns use the driver's reported
    // length, and an unknown length (negative) is clamped to 0.
    if (type == FieldType::String && !decl.isEmpty()) return declaredLength(decl);
    return qMax(0, column.length());
}

// PostgreSQL folds unquoted names to lower case; the statement's own text has the spelling to show.
QHash<QString, QString> spellingsIn(const QString& sql) {
    // The pattern is compiled once. In SELECT BillNo FROM t, BillNo is stored under billno. Words
    // already in lower case are skipped, and the first spelling of a name wins.
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    QHash<QString, QString> out;
    for (auto it = word.globalMatch(sql); it.hasNext();) {
        const QString w = it.next().captured();
        if (w != w.toLower() && !out.contains(w.toLower())) out.insert(w.toLower(), w);
    }
    return out;
}

// Two nulls are equal, and a null never equals a non-null value. Otherwise compareValues decides
// case-sensitively, so a change in letter case counts as a change.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return compareValues(a, b, Qt::CaseSensitive) == 0;
}

} // namespace

// The connection, statement and parameters are kept so that Requery and open() can run them again.
bool DataSet::open(Connection& conn, const QString& sql, const Params& params) {
    m_conn = &conn;
    m_sql = sql;
    m_params = params;
    return open();
}

bool DataSet::open() {
    // Close does nothing on an inactive set. m_error is cleared so that any later failure message
    // belongs to this open.
    Close();
    m_error.clear();
    if (!loadRows()) return false;
    finishOpen(true);
    return true;
}

bool DataSet::Requery() {
    // A closed set is opened instead. An open one must first leave edit or insert state, then
    // reloads in place; finishOpen(false) skips AfterOpen.
    if (!Active()) return open();
    if (!checkBrowseMode()) return false;
    if (!loadRows()) return false;
    finishOpen(false);
    return true;
}

void DataSet::Close() {
    if (!Active()) return;
    // Pending edits are cancelled before BeforeClose runs, so its handlers see the set in browse
    // state.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) Cancel();
    BeforeClose(*this);
    notify(DataSetChange::AboutToReset);
    clearRows();
    m_state = DataSetState::Inactive;
    m_bof = m_eof = true;
    notify(DataSetChange::Reset);
}

bool DataSet::loadRows() {
    if (!m_conn || m_sql.trimmed().isEmpty()) {
        // An in-memory set: the program's fields, no rows.
        notify(DataSetChange::AboutToReset);
        clearRows();
        return true;
    }
    bool reading = false;
    // The callback runs only once the query has executed. reading records that the reset has
    // begun, so a later failure knows it must end it.
    const bool ok = m_conn->readQuery(m_sql, m_params, [&](QSqlQuery& q) {
        reading = true;
        notify(DataSetChange::AboutToReset);
        clearRows();
        bindResultFields(q);
        const int columns = q.record().count();
        const int total = FieldCount();
        // q.size() is -1 when the driver cannot report it, and then no space is reserved.
        if (q.size() > 0) m_rows.reserve(size_t(q.size()));
        while (q.next()) {
            Row row;
            row.values.reserve(total); // exact: resize alone would round the block up
            row.values.resize(total);
            QVariant* cells = row.values.data();
            // Only the query's columns are filled; fields the program added after them stay null.
            for (int i = 0; i < columns; ++i)
                cells[i] = q.value(i);
            m_rows.push_back(std::move(row));
        }
        return true;
    });
    if (!ok) {
        // Rows read before the failure are dropped, and the open AboutToReset gets its Reset. An
        // active set is marked inactive because it now holds no rows.
        if (reading) { // the rows came short: none of them is shown
            clearRows();
            notify(DataSetChange::Reset);
            if (Active()) m_state = DataSetState::Inactive;
        }
        return fail(m_conn->lastError().description);
    }
    // Spare capacity over one eighth is given back. 1000 rows in space for 1200 exceed the 1125
    // limit and are shrunk; in space for 1100 they are not.
    if (m_rows.capacity() > m_rows.size() + m_rows.size() / 8) m_rows.shrink_to_fit();
    // The view order starts as the rows' read order, 0..n-1.
    m_order.resize(m_rows.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    return true;
}

// The fields match when each column has, at the same index, a non-calculated field of the same
// name (ignoring case). Any field past the columns must also be one the program added, not one
// taken from an earlier query.
bool DataSet::fieldsMatchColumns(const QSqlRecord& rec) const {
    const int columns = rec.count();
    if (int(m_fields.size()) < columns) return false;
    for (int i = 0; i < int(m_fields.size()); ++i) {
        const Field* f = m_fields[i].get();
        if (!f) return false;
        if (i >= columns) {
            if (f->m_fromQuery) return false; // a column of the last statement this one lacks
        } else if (f->isCalculated() || f->FieldName().compare(rec.fieldName(i), Qt::CaseInsensitive) != 0) {
            return false;
        }
    }
    return true;
}

void DataSet::bindResultFields(QSqlQuery& q) {
    const QSqlRecord rec = q.record();
    const bool sqlite = m_conn->driver() == Driver::SQLite;
    if (fieldsMatchColumns(rec)) {
        // The same columns in the same order as last time (a bill opened after another): the fields
        // stay, only the types are taken again.
        for (int i = 0; i < rec.count(); ++i) {
            Field& f = *m_fields[i];
            // Fields the program defined keep their own type even when they sit at a column's
            // index.
            if (!f.m_fromQuery) continue;
            const QSqlField column = rec.field(i);
            const QString decl = sqlite ? sqliteDeclaredType(q, i) : QString();
            FieldType type = sqlite ? typeFromDeclaration(decl) : FieldType::Unknown;
            if (type == FieldType::Unknown) type = typeFromMetaType(column.metaType().id());
            f.m_type = type;
            f.m_size = columnSize(type, decl, column);
        }
        return;
    }
    // Name spellings are looked up only for drivers other than SQLite.
    const QHash<QString, QString> spellings = sqlite ? QHash<QString, QString>() : spellingsIn(m_sql);
    std::vector<std::unique_ptr<Field>> fields;
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField column = rec.field(i);
        QString name = column.name();
        // A lower-case name takes the statement's spelling when there is one: column billno
        // becomes BillNo if the SQL wrote BillNo.
        if (!sqlite && name == name.toLower()) name = spellings.value(name, name);
        const QString decl = sqlite ? sqliteDeclaredType(q, i) : QString();
        FieldType type = sqlite ? typeFromDeclaration(decl) : FieldType::Unknown;
        if (type == FieldType::Unknown) type = typeFromMetaType(column.metaType().id());
        const int size = columnSize(type, decl, column);
        // A field of the same name (ignoring case) is moved into the new list, so its object and
        // any settings on it survive. Only fields taken from a query get the new type and size.
        auto existing = std::find_if(m_fields.begin(), m_fields.end(), [&](const auto& f) {
            return f && !f->isCalculated() && f->FieldName().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (existing != m_fields.end()) {
            std::unique_ptr<Field> f = std::move(*existing);
            if (f->m_fromQuery) {
                f->m_type = type;
                f->m_size = size;
            }
            fields.push_back(std::move(f));
            continue;
        }
        // New columns become data fields marked m_fromQuery. fieldsMatchColumns and the loop below
        // use that mark to tell them from the program's fields.
        auto f = std::make_unique<Field>(this, name, type, FieldKind::Data, size);
        f->m_fromQuery = true;
        fields.push_back(std::move(f));
    }
    // Fields the program added (extra buffer columns, calculated fields) stay, after the columns.
    for (auto& f : m_fields)
        if (f && !f->m_fromQuery) fields.push_back(std::move(f));
    // Slots moved out of m_fields are null, and replacing the whole vector discards them.
    m_fields = std::move(fields);
    rebuildFieldIndex();
    // Field indexes may have changed, so the update columns are resolved again before the next
    // write.
    m_updateColumnsResolved = false;
}

void DataSet::finishOpen(bool fireAfterOpen) {
    // Every successful open or requery ends here, in browse state and unmodified. The filter is
    // compiled and calculated fields computed before rebuildView(-1) builds the view; the Reset
    // notice then lets observers read the finished view.
    m_state = DataSetState::Browse;
    m_modified = false;
    compileFilter();
    calcAll();
    rebuildView(-1);
    notify(DataSetChange::Reset);
    if (fireAfterOpen) AfterOpen(*this);
    // AfterScroll fires on every open and requery.
    AfterScroll(*this);
}

// ---------------------------------------------------------------- writing

void DataSet::setUpdateTable(const QString& table) {
    // Changing the table invalidates the cached column mapping.
    m_updateTable = table.trimmed();
    m_updateColumnsResolved = false;
}

void DataSet::setUpdateFields(const QStringList& fields) {
    m_updateFieldNames = fields;
    m_updateColumnsResolved = false;
}

bool DataSet::immediateWrites() const {
    // True only with optimistic locking, a connection and an update table all present.
    return m_lockType == ltOptimistic && m_conn && !m_updateTable.isEmpty();
}

// The mapping is cached until the table, field list or fields change. A query that matches no rows
// still yields the table's column names.
bool DataSet::resolveUpdateColumns() {
    if (m_updateColumnsResolved) return true;
    m_updateColumns.clear();
    std::optional<QSqlQuery> q =
        m_conn->query(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(m_updateTable));
    if (!q) return fail(m_conn->lastError().description);
    const QSqlRecord table = q->record();
    // With an explicit field list, each name must be both a field and a table column; the first
    // name that is not fails the whole resolution. Names are trimmed before matching against the
    // table.
    if (!m_updateFieldNames.isEmpty()) {
        for (const QString& name : m_updateFieldNames) {
            const int f = fieldIndex(name);
            const int c = table.indexOf(name.trimmed());
            if (f < 0 || c < 0)
                return fail(QStringLiteral("字段“%1”不是表“%2”的列").arg(name, m_updateTable));
            // Each pair holds the field index and the table's own spelling of the column, which is
            // quoted when statements are built.
            m_updateColumns.emplace_back(f, table.fieldName(c));
        }
    } else {
        // Only columns of the update table: fields from joins and calculated fields stay out.
        for (const auto& f : m_fields) {
            if (f->isCalculated()) continue;
            const int c = table.indexOf(f->FieldName());
            if (c >= 0) m_updateColumns.emplace_back(f->Index(), table.fieldName(c));
        }
    }
    // An empty mapping fails, so no statement is ever built without columns.
    if (m_updateColumns.empty()) return fail(QStringLiteral("表“%1”中没有可写的字段").arg(m_updateTable));
    m_updateColumnsResolved = true;
    return true;
}

bool DataSet::whereByKey(int row, QString& where, Params& params) {
    const Row& r = m_rows[row];
    // The row is found by its original values when it has them, so a changed key column still
    // matches the row as stored.
    const QList<QVariant>& keyValues = r.original ? *r.original : r.values;
    std::vector<std::pair<int, QString>> keys;
    if (m_keyFields.isEmpty()) {
        // With no key fields set, every update column is part of the key, so the row must match on
        // all of them.
        keys = m_updateColumns;
    } else {
        for (const QString& name : m_keyFields) {
            const int f = fieldIndex(name);
            if (f < 0) return fail(QStringLiteral("关键字段“%1”不存在").arg(name));
            auto it = std::find_if(m_updateColumns.begin(), m_updateColumns.end(),
                                   [f](const auto& c) { return c.first == f; });
            // A key field that is not among the update columns uses its own trimmed name as the
            // column.
            keys.emplace_back(f, it != m_updateColumns.end() ? it->second : name.trimmed());
        }
    }
    QStringList terms;
    for (size_t i = 0; i < keys.size(); ++i) {
        const QString column = Connection::quoteIdentifier(keys[i].second);
        const QVariant value = keyValues.at(keys[i].first);
        // A null key uses IS NULL, because = NULL matches nothing in SQL.
        if (value.isNull()) {
            terms << column + QStringLiteral(" IS NULL");
        } else {
            // Key parameters are named k0, k1, ... by key position. This keeps them apart from the
            // v-numbered values, so both fit in one params map.
            const QString p = QStringLiteral("k%1").arg(i);
            terms << column + QStringLiteral(" = :") + p;
            params.insert(p, value);
        }
    }
    where = terms.join(QStringLiteral(" AND "));
    return true;
}

bool DataSet::writeInsert(int row) {
    if (!resolveUpdateColumns()) return false;
    const Row& r = m_rows[row];
    QStringList columns;
    QStringList values;
    Params params;
    for (const auto& [f, column] : m_updateColumns) {
        // Null values are left out so the table's defaults apply. If every value is null, the
        // statement becomes INSERT ... DEFAULT VALUES.
        if (r.values.at(f).isNull()) continue;
        // Names follow params.size(), so they run v0, v1, ... with no gaps even when columns are
        // skipped.
        const QString p = QStringLiteral("v%1").arg(params.size());
        columns << Connection::quoteIdentifier(column);
        values << QLatin1Char(':') + p;
        params.insert(p, r.values.at(f));
    }
    const QString sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_updateTable)
                                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(m_updateTable, columns.join(QStringLiteral(", ")),
                                                     values.join(QStringLiteral(", ")));
    if (!m_conn->exec(sql, params)) return fail(m_conn->lastError().description);
    return true;
}

bool DataSet::writeUpdate(int row) {
    if (!resolveUpdateColumns()) return false;
    const Row& r = m_rows[row];
    // A row with no original values has nothing to compare against, so nothing is written.
    if (!r.original) return true;
    QStringList sets;
    Params params;
    for (const auto& [f, column] : m_updateColumns) {
        // Only changed columns are set; if none changed, no statement is sent.
        if (sameValue(r.values.at(f), r.original->at(f))) continue;
        const QString p = QStringLiteral("v%1").arg(params.size());
        sets << Connection::quoteIdentifier(column) + QStringLiteral(" = :") + p;
        params.insert(p, r.values.at(f));
    }
    if (sets.isEmpty()) return true;
    QString where;
    if (!whereByKey(row, where, params)) return false;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(m_updateTable, sets.join(QStringLiteral(", ")), where);
    if (!m_conn->exec(sql, params)) return fail(m_conn->lastError().description);
    // No affected row means the key matched nothing in the table, and this is reported as a
    // failure.
    if (m_conn->lastRowsAffected() == 0)
        return fail(QStringLiteral("找不到要更新的记录，它可能已被其他用户修改或删除"));
    return true;
}

bool DataSet::writeDelete(int row) {
    if (!resolveUpdateColumns()) return false;
    QString where;
    Params params;
    if (!whereByKey(row, where, params)) return false;
    if (!m_conn->exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_updateTable, where), params))
        return fail(m_conn->lastError().description);
    if (m_conn->lastRowsAffected() == 0)
        return fail(QStringLiteral("找不到要删除的记录，它可能已被其他用户修改或删除"));
    return true;
}

bool DataSet::UpdateBatch() {
    if (!Active()) return fail(QStringLiteral("数据集未打开"));
    if (!checkBrowseMode()) return false;
    // With nothing pending the call succeeds, even without an update table.
    if (!hasPendingUpdates()) return true;
    if (!m_conn || m_updateTable.isEmpty()) return fail(QStringLiteral("数据集没有设置更新表"));
    if (!resolveUpdateColumns()) return false;
    // An outer transaction stays the caller's: this method begins, commits or rolls back only a
    // transaction it started itself.
    const bool ownTransaction = !m_conn->inTransaction();
    if (ownTransaction && !m_conn->beginTrans()) return fail(m_conn->lastError().description);
    bool ok = true;
    // Deletes run first, then updates, then inserts, each pass in view order. The first failing
    // row stops all later writes.
    for (RowStatus pass : {RowStatus::Deleted, RowStatus::Modified, RowStatus::Inserted}) {
        for (size_t i = 0; ok && i < m_order.size(); ++i) {
            const int r = m_order[i];
            if (m_rows[r].status != pass) continue;
            ok = pass == RowStatus::Deleted    ? writeDelete(r)
                 : pass == RowStatus::Modified ? writeUpdate(r)
                                               : writeInsert(r);
        }
    }
    if (!ok) {
        // The failing write's message is kept and reported again after the rollback.
        const QString error = m_error;
        if (ownTransaction) m_conn->rollbackTrans();
        return fail(error);
    }
    if (ownTransaction && !m_conn->commitTrans()) return fail(m_conn->lastError().description);
    // Row statuses are accepted only after a successful commit. On failure they stay pending for
    // another attempt.
    CommitUpdates();
    return true;
}

} // namespace jxc

/*
 * Holds one bill's head and line data sets and moves them between the browse, edit and red states.
 * open reads a stored bill by number, or empty sets for a new one; newBill, edit and makeRed
 * prepare the head and lines for input; savedAs returns to browse once BillSaver has stored the
 * bill. Each step follows the BillKind's statements and columns and its optional callbacks
 * (refusals, defaults, cell locks, linesOpened). m_lastItemNo holds the highest line number so
 * that appended lines get fresh numbers. LineRules::Mute guards stop the line rules while the
 * document fills fields itself, and every state change resets the automatic allocation.
 */
#include "BillDocument.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "framework/BillNumbering.h"

#include "LineIteration.h"

namespace jxc {

namespace {

// Matches the trimmed text against Name when column is "Name" (in any case), otherwise against
// Code, among used goods only. "limit 2" is enough to tell a unique match from an ambiguous one.
// Example: two used goods with the same name give 0, as do blank text and no match.
int exactGoods(Connection& conn, const QString& column, const QString& text) {
    if (text.trimmed().isEmpty()) return 0;
    int id = 0;
    conn.readQuery(QStringLiteral("select GoodsId from B_Goods where %1=:Text and IsUsed=1 limit 2")
                       .arg(column.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("Name")
                                : QStringLiteral("Code")),
                   {{QStringLiteral("Text"), text.trimmed()}}, [&](QSqlQuery& q) {
                       if (q.next()) id = q.value(0).toInt();
                       if (q.next()) id = 0; // not one goods item
                       return true;
                   });
    return id;
}

} // namespace

BillDocument::BillDocument(Connection& conn, const BillKind& kind)
    : m_conn(conn), m_kind(kind), m_rules(*this) {
    // The default picker ignores the store and asks for an exact match.
    m_picker = [this](const QString& column, const QString& text, int) {
        return exactGoods(m_conn, column, text);
    };
    // Rows never go back through the data sets: the saver writes explicit statements.
    m_head.setLockType(ltBatchOptimistic);
    m_lines.setLockType(ltBatchOptimistic);
}

BillDocument::~BillDocument() = default;

QString BillDocument::billNo() const {
    return hasBill() ? m_head.FieldByName(m_kind.keyField).AsString() : QString();
}

// The "where 1=2" form returns no rows yet opens the data set with the statement's columns, so a
// new bill can append into it.
QString BillDocument::headStatement(const QString& billNo) const {
    return billNo.isEmpty() ? m_kind.headSql + QStringLiteral(" where 1=2")
                            : m_kind.headSql + QStringLiteral(" where %1=:Key").arg(m_kind.headKeyColumn);
}

QString BillDocument::lineStatement(const QString& billNo) const {
    return billNo.isEmpty()
               ? m_kind.lineSql + QStringLiteral(" where 1=2")
               : m_kind.lineSql + QStringLiteral(" where %1=:Key order by ItemNo").arg(m_kind.lineKeyColumn);
}

bool BillDocument::open(const QString& billNo) {
    // The rules stay silent while both data sets are replaced.
    LineRules::Mute mute(m_rules);
    const Params params = billNo.isEmpty() ? Params{} : Params{{QStringLiteral("Key"), billNo}};
    m_head.Close();
    if (!m_head.open(m_conn, headStatement(billNo), params)) return false;
    m_currentKey = billNo;
    m_isNewBill = false;
    setState(BillState::Browse);
    // The lines follow the key the head actually holds: an unknown number leaves the head empty,
    // and the lines then open empty too.
    return openLines(m_head.IsEmpty() ? QString() : m_head.FieldByName(m_kind.keyField).AsString());
}

bool BillDocument::openLines(const QString& billNo) {
    const Params params = billNo.isEmpty() ? Params{} : Params{{QStringLiteral("Key"), billNo}};
    m_lines.Close();
    // Reset before the head-only return, so a bill without lines never carries a number left over
    // from an earlier bill.
    m_lastItemNo = 0;
    if (!hasLines()) return true; // a head-only bill keeps its lines closed
    if (!m_lines.open(m_conn, lineStatement(billNo), params)) return false;
    m_rules.bind(m_lines);
    m_lastItemNo = 0;
    forEachLine(m_lines, [this](DataSet& ds) {
        m_lastItemNo = std::max(m_lastItemNo, int(ds.FieldByName(QStringLiteral("ItemNo")).AsInteger()));
        return true;
    });
    m_lines.First();
    if (m_kind.linesOpened) m_kind.linesOpened(*this);
    return true;
}

bool BillDocument::newBill() {
    // Opening with an empty number leaves both data sets active but empty, ready for the Append
    // below.
    if (!open(QString())) return false;
    m_currentKey.clear();
    m_lastItemNo = 0;
    m_isNewBill = true;
    setState(BillState::Edit);
    LineRules::Mute mute(m_rules);
    if (!m_head.Append()) return false;
    const WorkingState& ws = workingState();
    // The working date is used when set, otherwise today's date.
    const QDate date = ws.workDate.isValid() ? ws.workDate.date() : QDate::currentDate();
    m_head.FieldByName(QStringLiteral("BillDate")).setValue(date);
    m_head.FieldByName(QStringLiteral("Operator")).setValue(ws.operatorName);
    const QString number = NewBillNo(m_conn, m_kind.numberKind);
    if (!number.isEmpty()) m_head.FieldByName(m_kind.keyField).setValue(number);
    if (m_kind.newDefaults) m_kind.newDefaults(*this);
    return true;
}

bool BillDocument::edit() {
    if (!hasBill()) return false;
    if (m_kind.editRefusal) {
        const QString refusal = m_kind.editRefusal(*this);
        if (!refusal.isEmpty()) {
            ShowMsg(refusal);
            return false;
        }
    }
    if (!m_head.Edit()) return false;
    m_isNewBill = false;
    setState(BillState::Edit);
    return true;
}

bool BillDocument::makeRed() {
    // A red reversal starts only from browse on a shown bill of a kind that has one.
    if (!m_kind.hasRedReversal || m_state != BillState::Browse || !hasBill()) return false;
    if (m_kind.redRefusal) {
        const QString refusal = m_kind.redRefusal(*this);
        if (!refusal.isEmpty()) {
            ShowMsg(refusal);
            return false;
        }
    }
    {
        LineRules::Mute mute(m_rules);
        if (!m_head.Edit()) return false;
        // Clearing the number makes the save number this bill afresh. Tally columns start empty,
        // and the kind's red head columns are negated (an Amount of 150 becomes -150).
        m_head.FieldByName(m_kind.keyField).Clear();
        for (const QString& c : m_kind.tallyHeadColumns)
            if (Field* f = m_head.FindField(c)) f->Clear();
        for (const QString& c : m_kind.redHeadColumns)
            if (Field* f = m_head.FindField(c)) f->setValue(-f->AsFloat());
        m_head.Post();
    }
    m_isNewBill = true;
    setState(BillState::Red);
    // Only lines whose key field has text are reversed; any other line is left as it is.
    m_lines.setFilterFunction([this](DataSet& ds) {
        const Field* f = ds.FindField(m_kind.keyField);
        return f && !f->AsString().isEmpty();
    });
    m_lines.setFiltered(true);
    const bool ok = forEachLine(m_lines, [this](DataSet& ds) {
        if (!ds.Edit()) return false;
        {
            // Only the clearing of tallies is muted; the negation below runs with the rules on, so
            // each line is recomputed (a Quantity of 4 becomes -4 and its amounts follow).
            LineRules::Mute mute(m_rules);
            for (const QString& c : m_kind.tallyLineColumns)
                if (Field* f = ds.FindField(c)) f->Clear();
        }
        Field& negated = ds.FieldByName(m_kind.redLineColumn);
        negated.setValue(-negated.AsFloat());
        return ds.Post();
    });
    // The filter is removed whatever the outcome, so a failed line does not leave the lines
    // filtered.
    m_lines.setFiltered(false);
    m_lines.setFilterFunction({});
    return ok;
}

bool BillDocument::appendLine() {
    if (!m_lines.Active()) return false;
    LineRules::Mute mute(m_rules);
    if (!m_lines.Append()) return false;
    m_lines.FieldByName(QStringLiteral("ItemNo")).setValue(++m_lastItemNo);
    if (Field* key = m_lines.FindField(m_kind.keyField)) {
        // The line takes the head's number when there is a bill; on a new bill whose number could
        // not be taken, that value is empty.
        if (hasBill()) key->setValue(m_head.FieldByName(m_kind.keyField).Value());
    }
    return true;
}

bool BillDocument::deleteLine() {
    if (!m_lines.Active() || m_lines.IsEmpty()) return false;
    if (m_kind.lineDeleteRefusal) {
        const QString refusal = m_kind.lineDeleteRefusal(*this);
        if (!refusal.isEmpty()) {
            ShowMsg(refusal);
            return false;
        }
    }
    return m_lines.Delete();
}

bool BillDocument::postEdits() {
    // The head is posted before the lines, and the first failure stops the loop.
    for (DataSet* ds : {&m_head, &m_lines}) {
        const DataSetState s = ds->State();
        if ((s == DataSetState::Edit || s == DataSetState::Insert) && !ds->Post()) return false;
    }
    return true;
}

void BillDocument::padBlankLines(int count) {
    if (!m_lines.Active()) return;
    // Stops at the first append or post that fails, so the loop cannot spin. Example: a bill of 3
    // lines padded to 20 gets 17 posted blank lines.
    while (m_lines.RecordCount() < count) {
        if (!appendLine() || !m_lines.Post()) break;
    }
    m_lines.First();
}

void BillDocument::deleteBlankLines() {
    if (!m_lines.Active()) return;
    LineRules::Mute mute(m_rules);
    // With the filter showing only blank lines, the first one is deleted again and again until
    // none is left.
    m_lines.setFilterFunction([this](DataSet& ds) { return !isBillLine(ds); });
    m_lines.setFiltered(true);
    while (!m_lines.IsEmpty()) {
        m_lines.First();
        if (!m_lines.Delete()) break;
    }
    m_lines.setFiltered(false);
    m_lines.setFilterFunction({});
    // Blank lines were never stored: the lines added next follow the bill's own lines.
    m_lastItemNo = 0;
    forEachLine(m_lines, [this](DataSet& ds) {
        m_lastItemNo = std::max(m_lastItemNo, int(ds.FieldByName(QStringLiteral("ItemNo")).AsInteger()));
        return true;
    });
}

bool BillDocument::applyToAllLines(const QString& column, double value) {
    if (!isEditing() || value <= 0 || !m_lines.FindField(column)) return false;
    // Pending edits are posted first, because walking the lines moves the current row.
    if (!postEdits()) return false;
    return forEachLine(m_lines, [&](DataSet& ds) {
        // Blank lines are skipped, so padding never receives a discount or tax rate.
        if (!isBillLine(ds)) return true;
        return ds.Edit() && ds.FieldByName(column).setValue(value) && ds.Post();
    });
}

bool BillDocument::isGoodsLine(const DataSet& lines) {
    const Field* code = lines.FindField(QStringLiteral("Code"));
    return code && !code->IsNull() && !code->AsString().isEmpty();
}

bool BillDocument::isBillLine(const DataSet& lines) const {
    const Field* mark = lines.FindField(m_kind.lineMark);
    return mark && !mark->IsNull() && !mark->AsString().isEmpty();
}

bool BillDocument::isCellLocked(const Field& field) {
    // A kind without a lineLocked callback locks no cell.
    return m_kind.lineLocked && m_kind.lineLocked(*this, field);
}

// The store is read from the head column the kind's storeFilter names. It is 0 when the kind names
// none, the column is missing, or no bill is shown.
int BillDocument::lineStoreId() const {
    QString column;
    switch (m_kind.storeFilter) {
    case StoreFilter::None:
        return 0;
    case StoreFilter::Store:
        column = QStringLiteral("StoreId");
        break;
    case StoreFilter::OutStore:
        column = QStringLiteral("OutStoreId");
        break;
    }
    const Field* f = m_head.FindField(column);
    return f && m_head.Active() && !m_head.IsEmpty() ? int(f->AsInteger()) : 0;
}

void BillDocument::savedAs(const QString& billNo) {
    // The lines hold what was just stored (every column the table shares with them, the goods' own
    // columns filled as they were entered): they are kept rather than read back. Blank lines were never
    // stored. The head is read again for the names of the partners it refers to.
    LineRules::Mute mute(m_rules);
    if (m_lines.Active()) {
        deleteBlankLines();
        // Accepts the lines' cached changes as they are, then points their statement and
        // parameters at the saved number without reading them again.
        m_lines.CommitUpdates();
        m_lines.setCommandText(lineStatement(billNo));
        m_lines.setParams({{QStringLiteral("Key"), billNo}});
        m_lines.First();
    }
    m_head.Close();
    m_head.open(m_conn, headStatement(billNo), {{QStringLiteral("Key"), billNo}});
    m_currentKey = billNo;
    m_isNewBill = false;
    setState(BillState::Browse);
}

void BillDocument::setState(BillState state) {
    // Any change of state turns the automatic allocation off.
    m_state = state;
    setAutoAllocation(AutoAllocation::Off);
}

} // namespace jxc

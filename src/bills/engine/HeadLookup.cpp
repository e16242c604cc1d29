/*
 * Maps a head editor's tag and name column to the master table it looks up, and keeps the head
 * look-ups of one bill. bind() hooks each name field's change handler, and it must run after the
 * head is open. A name change, the edit button or Enter on an empty editor all lead to run().
 * run() finds the master row through LookupRow and writes the id, the name and any extra columns
 * back into the head. While it writes, a Mute is held so the handlers ignore its own writes.
 */
#include "HeadLookup.h"

#include "BillDocument.h"

#include "db/Connection.h"
#include "db/DataSet.h"

#include <array>

namespace jxc {

namespace {

// One row of the tag table; a tag may appear on several rows (6 serves three bank columns), and
// rowKey names the master row's key, which can differ from the head's id column.
struct Entry {
    int tag;
    const char* name;
    const char* id;
    LookupKind kind;
    const char* rowKey;
};

// Order matters: headLookupSpec takes the first row matching the tag, so tag 6 with an empty name
// column gives BankName.
const std::array<Entry, 15>& entries() {
    static const std::array<Entry, 15> table = {{
        {1, "ClientName", "ClientID", LookupKind::Client, "ClientID"},
        {2, "SupplierName", "SupplierID", LookupKind::Supplier, "SupplierID"},
        {3, "StoreName", "StoreID", LookupKind::Store, "StoreID"},
        {4, "ExeManName", "ExeManID", LookupKind::Salesman, "EmployID"},
        {5, "PayTypeName", "PayTypeID", LookupKind::PayType, "PayTypeID"},
        {6, "BankName", "BankId", LookupKind::Bank, "BankID"},
        {6, "InBankName", "InBankId", LookupKind::Bank, "BankID"},
        {6, "OutBankName", "OutBankId", LookupKind::Bank, "BankID"},
        {7, "OutStoreName", "OutStoreID", LookupKind::Store, "StoreID"},
        {8, "InStoreName", "InStoreID", LookupKind::Store, "StoreID"},
        {9, "EmployName", "EmployID", LookupKind::Employee, "EmployID"},
        {10, "SIOName", "TypeID", LookupKind::SIOType, "TypeID"},
        {11, "DptName", "DptID", LookupKind::Department, "DptID"},
        {12, "CardNo", "CardId", LookupKind::VIPCard, "CardId"},
        {13, "DealerName", "DealerID", LookupKind::Client, "ClientID"},
    }};
    return table;
}

bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// These repeat the tags of the card, client and stock in/out type rows in the table above; run()
// keys its extra columns on them.
constexpr int kCard = 12;
constexpr int kClient = 1;
constexpr int kSIOType = 10;

} // namespace

// Example: (6, "outbankname") skips BankName and InBankName and returns OutBankName, OutBankId,
// Bank and BankID; (6) returns BankName; an unknown tag or a column its tag does not serve gives
// nullopt.
std::optional<HeadLookupSpec> headLookupSpec(int tag, const QString& nameColumn) {
    for (const Entry& e : entries()) {
        if (e.tag != tag) continue;
        if (!nameColumn.isEmpty() && !same(nameColumn, QLatin1String(e.name))) continue;
        return HeadLookupSpec{e.tag, QLatin1String(e.name), QLatin1String(e.id), e.kind,
                              QLatin1String(e.rowKey)};
    }
    return std::nullopt;
}

HeadLookups::~HeadLookups() {
    unbind();
}

// Duplicates are kept; specOf returns the first spec for a column and bind hooks a field only
// once.
void HeadLookups::add(const HeadLookupSpec& spec) {
    m_specs.append(spec);
}

// Detaches by the handle attach returned, so only this object's handlers are removed.
void HeadLookups::unbind() {
    for (auto it = m_bound.begin(); it != m_bound.end(); ++it)
        it.key()->OnChange.detach(it.value());
    m_bound.clear();
}

// Unbinding first lets bind run again after the head reopens without hooking a field twice; name
// columns the head lacks are skipped. The spec is captured by value, so later appends to m_specs
// do not reach a handler.
void HeadLookups::bind() {
    unbind();
    DataSet& head = m_doc.head();
    for (const HeadLookupSpec& spec : m_specs) {
        Field* f = head.FindField(spec.nameColumn);
        if (!f || m_bound.contains(f)) continue;
        m_bound.insert(f, f->OnChange.attach([this, spec](Field& field) { nameChanged(spec, field); }));
    }
}

const HeadLookupSpec* HeadLookups::specOf(const QString& nameColumn) const {
    for (const HeadLookupSpec& spec : m_specs)
        if (same(spec.nameColumn, nameColumn)) return &spec;
    return nullptr;
}

// Skips while muted or not editing, and when there is neither an id to clear nor text to look up;
// an emptied name with an id set still runs, with empty text, and clears the id.
void HeadLookups::nameChanged(const HeadLookupSpec& spec, Field& field) {
    if (m_mute > 0 || !m_doc.isEditing()) return;
    const Field* id = m_doc.head().FindField(spec.idColumn);
    const QString text = field.AsString().trimmed();
    if ((!id || id->IsNull()) && text.isEmpty()) return;
    run(spec, text);
}

bool HeadLookups::editButton(const QString& nameColumn) {
    const HeadLookupSpec* spec = specOf(nameColumn);
    if (!spec || !m_doc.isEditing()) return false;
    const Field* name = m_doc.head().FindField(nameColumn);
    return run(*spec, name ? name->AsString().trimmed() : QString());
}

// Only an empty editor over a null id runs, with empty text; otherwise it returns false and leaves
// the head unchanged.
bool HeadLookups::enterPressed(const QString& nameColumn, const QString& typed) {
    const HeadLookupSpec* spec = specOf(nameColumn);
    if (!spec || !m_doc.isEditing()) return false;
    const Field* id = m_doc.head().FindField(spec->idColumn);
    if ((id && !id->IsNull()) || !typed.trimmed().isEmpty()) return false;
    run(*spec, QString());
    return true;
}

// The row counts as found only when LookupRow succeeds and the row is not empty.
bool HeadLookups::run(const HeadLookupSpec& spec, const QString& text, SelectionUi* ui) {
    if (!m_doc.isEditing() || !m_doc.head().Active()) return false;
    Connection& conn = m_doc.connection();
    DataSet row;
    // Cards go by their number, the other rows by their code.
    const QString column = spec.tag == kCard ? QStringLiteral("CardNo") : QStringLiteral("Code");
    const bool found = LookupRow(conn, spec.kind, column, text, row, ui) && !row.IsEmpty();

    // The mute covers every write below; without it, writing the name column would fire
    // nameChanged and run the look-up again.
    Mute mute(*this);
    DataSet& head = m_doc.head();
    // A head in browse state is put into edit; if that fails nothing is written and the result is
    // false even when a row was found.
    if (head.State() == DataSetState::Browse && !head.Edit()) return false;
    auto set = [&](const QString& column, const QVariant& value) {
        if (Field* f = head.FindField(column)) f->setValue(value);
    };
    if (found) {
        set(spec.idColumn, row.FieldByName(spec.rowKey).Value());
        if (spec.tag == kCard) {
            set(QStringLiteral("CardNo"), row.FieldByName(QStringLiteral("CardNo")).Value());
            set(QStringLiteral("BAmount"), row.FieldByName(QStringLiteral("Amount")).Value());
        } else {
            set(spec.nameColumn, row.FieldByName(QStringLiteral("Name")).Value());
        }
        if (spec.tag == kSIOType)
            set(QStringLiteral("IsIn"), row.FieldByName(QStringLiteral("IsIn")).Value());
        // Only tag 1 sets the bill's client discount, so a dealer pick leaves it as it was; a row
        // without SaleDiscount gives 0.
        if (spec.tag == kClient) {
            const Field* d = row.FindField(QStringLiteral("SaleDiscount"));
            m_doc.setClientDiscount(d ? int(d->AsInteger()) : 0);
        }
        return true;
    }
    set(spec.idColumn, QVariant());
    if (spec.tag == kSIOType) set(QStringLiteral("IsIn"), QVariant());
    if (spec.tag == kCard) {
        set(QStringLiteral("CardNo"), QVariant());
        set(QStringLiteral("BAmount"), 0);
    } else {
        set(spec.nameColumn, QString());
    }
    return false;
}

} // namespace jxc

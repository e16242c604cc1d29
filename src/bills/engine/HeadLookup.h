#pragma once

#include "masterdata/Lookup.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace jxc {

class BillDocument;
class Connection;
class DataSet;
class Field;

// A head look-up of a bill form: the editor of a name column takes a code; the row found (or picked in
// the selection dialog) sets the id column and the name. Identified by the editor's Tag, 1 to 13; the
// stored-value card (12) goes by its number and brings its balance (BAmount).
struct HeadLookupSpec {
    int tag = 0;
    QString nameColumn;
    QString idColumn;
    LookupKind kind = LookupKind::Client;
    QString rowKey; // key column of the master row
};

// The look-up of an editor with this tag over nameColumn (tag 6 serves BankName, InBankName and
// OutBankName; the other tags have one column each and an empty nameColumn takes it). None for an
// unknown tag or a column the tag does not serve.
std::optional<HeadLookupSpec> headLookupSpec(int tag, const QString& nameColumn = {});

// The head look-ups of one bill: each name column's change runs its look-up, as do the edit button and
// Enter on an empty editor. Look-ups write the head only while the bill is edited; their own writes do
// not run them again.
class HeadLookups {
public:
    explicit HeadLookups(BillDocument& doc) : m_doc(doc) {}
    ~HeadLookups();
    HeadLookups(const HeadLookups&) = delete;
    HeadLookups& operator=(const HeadLookups&) = delete;

    void add(const HeadLookupSpec& spec);
    const QList<HeadLookupSpec>& specs() const { return m_specs; }
    // Hooks the change handlers of the name fields the head has (call after the head opened).
    void bind();

    // The look-up with a text: found: the id, the name and the extra columns; not found or cancelled:
    // the id and the extras cleared, the name empty. True when a row was taken. Nothing while the bill
    // is not edited.
    bool run(const HeadLookupSpec& spec, const QString& text, SelectionUi* ui = nullptr);
    // The edit button: the name column's current text.
    bool editButton(const QString& nameColumn);
    // Enter in the editor showing `typed`: runs (and opens the dialog) only when the id is null and
    // nothing is typed. True when it ran.
    bool enterPressed(const QString& nameColumn, const QString& typed);

    // Writes to the head in this scope do not run the look-ups (a pick-up copying a salesman).
    class Mute {
    public:
        explicit Mute(HeadLookups& h) : m_h(h) { ++m_h.m_mute; }
        ~Mute() { --m_h.m_mute; }

    private:
        HeadLookups& m_h;
    };

private:
    const HeadLookupSpec* specOf(const QString& nameColumn) const;
    void nameChanged(const HeadLookupSpec& spec, Field& field);
    void unbind();

    BillDocument& m_doc;
    QList<HeadLookupSpec> m_specs;
    QHash<Field*, int> m_bound;
    int m_mute = 0;
};

} // namespace jxc

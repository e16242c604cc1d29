#pragma once

#include "BillKind.h"
#include "LineRules.h"

#include "db/DataSet.h"

#include <QString>

#include <functional>

namespace jxc {

class Connection;

enum class BillState { Browse = 0, Edit = 1, Red = 2 };

// How a payment's or receipt's lines got their amounts: typed, or spread by the automatic allocation,
// which the save then makes again inside its transaction (over the same lines, or over every open bill
// of the partner as they are at that moment) so that no other save can change the open amounts under it.
enum class AutoAllocation { Off, OverLines, OverOpenBills };

// Finds the goods item a typed code or name stands for; 0 when there is none or the choice was
// cancelled. `column` is "Code" or "Name"; `storeId` is the store whose stock a selection dialog shows
// (0: total stock). The default takes an exact match among used goods; a form puts the selection
// dialog behind it.
using GoodsPicker = std::function<int(const QString& column, const QString& text, int storeId)>;

// One bill as it is edited: the head and line data sets, the bill state and the kind's description.
// Nothing is written through the data sets; BillSaver stores the bill. A form binds its editors and
// grid to head() and lines() and drives the bill through these operations; the line rules run from
// the lines' field events, so typing into the grid and setting a field in code behave the same.
class BillDocument {
public:
    BillDocument(Connection& conn, const BillKind& kind);
    ~BillDocument();
    BillDocument(const BillDocument&) = delete;
    BillDocument& operator=(const BillDocument&) = delete;

    Connection& connection() const { return m_conn; }
    const BillKind& kind() const { return m_kind; }
    DataSet& head() { return m_head; }
    DataSet& lines() { return m_lines; }
    BillState state() const { return m_state; }
    bool isEditing() const { return m_state != BillState::Browse; }
    // True for a new bill or a red reversal awaiting its save; false for a modified stored bill.
    bool isNewBill() const { return m_isNewBill; }
    QString currentKey() const { return m_currentKey; }
    int lastItemNo() const { return m_lastItemNo; }
    bool hasBill() const { return m_head.Active() && !m_head.IsEmpty(); }
    QString billNo() const;

    // The client's sale discount chosen in a head of this form; copied to new lines when above 0.
    int clientDiscount() const { return m_clientDiscount; }
    void setClientDiscount(int percent) { m_clientDiscount = percent; }
    void setGoodsPicker(GoodsPicker picker) { m_picker = std::move(picker); }
    const GoodsPicker& goodsPicker() const { return m_picker; }

    // Shows the stored bill with this number (an empty or unknown number: no bill) in browse state.
    // False on a database error (the reason in connection().lastError()).
    bool open(const QString& billNo);
    bool reopen() { return open(m_currentKey); }
    // New: an empty head in insert with the working date, the operator, a number of the kind (empty
    // when none could be taken; the save asks again) and the kind's defaults; no lines.
    bool newBill();
    // Edit: the shown bill becomes editable; its number stays.
    bool edit();
    // Red reversal: the shown bill becomes a new bill without a number whose lines have their
    // quantities negated (the line rules run on each); its own tallies start empty, its links stay.
    // A refusal of the kind is shown and answers false.
    bool makeRed();
    // Cancel: the bill shown before is read again, in browse state.
    bool cancel() { return open(m_currentKey); }

    // Appends a line numbered after the highest line number handed out; it stays current, in insert.
    bool appendLine();
    // Deletes the current line unless the kind refuses (the refusal is shown).
    bool deleteLine();
    // Posts a pending edit of the head and of the current line.
    bool postEdits();
    // Appends blank lines until the bill holds `count` lines; removes them again (the next line is then
    // numbered after the highest line left).
    void padBlankLines(int count = 20);
    void deleteBlankLines();
    // Whole-bill discount or tax rate: a value above 0 goes to every goods line's column (Discount or
    // TaxRate), each line recomputed; 0, a negative value or a bill without the column changes nothing.
    bool applyToAllLines(const QString& column, double value);
    // True when a line carries a goods item (its Code is set).
    static bool isGoodsLine(const DataSet& lines);
    // True when the current line is part of the bill (the kind's line mark is set): blank lines are not.
    bool isBillLine(const DataSet& lines) const;
    bool hasLines() const { return !m_kind.lineTable.isEmpty(); }
    // True when typing into this field of the current line is ignored (a price taken from a source).
    bool isCellLocked(const Field& field);

    // The store a goods selection for a line shows stock of.
    int lineStoreId() const;

    LineRules& rules() { return m_rules; }

    // The automatic allocation last made on this bill and the head amount it spread; Off again once
    // another bill is shown or this one changes state (a line's amount typed by hand clears it too).
    AutoAllocation autoAllocation() const { return m_autoAllocation; }
    double autoAllocatedAmount() const { return m_autoAllocatedAmount; }
    void setAutoAllocation(AutoAllocation mode, double amount = 0) {
        m_autoAllocation = mode;
        m_autoAllocatedAmount = amount;
    }

    // Called by the saver after a successful save.
    void savedAs(const QString& billNo);

private:
    bool openLines(const QString& billNo);
    // The statements that read a stored bill (an empty number: none, for a new bill).
    QString headStatement(const QString& billNo) const;
    QString lineStatement(const QString& billNo) const;
    void setState(BillState state);

    Connection& m_conn;
    const BillKind& m_kind;
    DataSet m_head;
    DataSet m_lines;
    LineRules m_rules;
    GoodsPicker m_picker;
    BillState m_state = BillState::Browse;
    bool m_isNewBill = false;
    QString m_currentKey;
    int m_lastItemNo = 0;
    int m_clientDiscount = 0;
    AutoAllocation m_autoAllocation = AutoAllocation::Off;
    double m_autoAllocatedAmount = 0;
};

} // namespace jxc

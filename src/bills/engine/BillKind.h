#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace jxc {

class BillDocument;
class Connection;
class DataSet;
class Field;
struct EffectContext;

// How a goods line gets its default price when its goods item is entered.
enum class PriceRule {
    None,     // no default price
    Purchase, // the supplier's last purchase price, else the cost (when the set shows purchase prices)
    Sale,     // by the set's GetPrice rule: last sale price, price level or cost times CPriceRate
    Cost      // the cost with 4 decimals (stock moves, checks, assembly)
};

// The head column that limits the goods selection to one store's stock.
enum class StoreFilter { None, Store, OutStore };

// A head column that must not be empty at save, with the message shown when it is. `when`, if set,
// decides whether the check applies to this head.
struct RequiredField {
    QString field;
    QString message;
    std::function<bool(const DataSet& head)> when;
};

// Everything that makes one kind of bill: tables, numbering, statements, line rules, checks and the
// effects of storing it. Adding a kind means writing one of these; the engine does the rest.
struct BillKind {
    QString numberKind; // B_BillNo.BillID and the kind's name
    QString moduleCode; // rights, log and templates
    QString headTable;
    QString lineTable; // empty: a head without lines
    QString keyField = QStringLiteral("BillNo");
    // Head and line statements without a condition. They must select every column of the tables
    // (tallies and links included): modification stores exactly the columns the data sets carry.
    // The engine appends " where <keyColumn>=:Key" (and the lines' order by ItemNo).
    QString headSql;
    QString lineSql;
    QString headKeyColumn; // as written in headSql's condition, e.g. "a.BillNo"
    QString lineKeyColumn;

    PriceRule priceRule = PriceRule::None;
    StoreFilter storeFilter = StoreFilter::None;
    // Goods columns copied into a line besides GoodsId, Code, Name, Unit1, BarCode, Model.
    QStringList goodsColumns;
    // Lines of goods: the goods look-up and line arithmetic run on them and their goods are locked at
    // save. Off for lines of another sort (an expense's lines by type).
    bool goodsLines = true;
    // The line column that makes a line part of the bill; lines without it are blank and not stored.
    QString lineMark = QStringLiteral("Code");
    // The head's Amount is the lines' total at save; off where the head's own amount is typed.
    bool amountFromLines = true;
    bool hasRedReversal = false;

    // Defaults of a new head (after BillDate, Operator and BillNo are set).
    std::function<void(BillDocument&)> newDefaults;
    // The check catalogue: runs after the engine's recomputation of a line field.
    std::function<void(BillDocument&, Field&)> lineCheck;
    // Messages of the check catalogue that only warn: the value typed stays.
    QStringList entryWarnings;
    // Fields typed into that are ignored on the current line (the value goes back at once).
    std::function<bool(BillDocument&, const Field&)> lineLocked;
    // Line columns besides Quantity, Price, TPrice, Discount and TaxRate whose change recomputes the line.
    QStringList lineFigures;
    // The line's own arithmetic for bills not priced by Price (a move valued at cost, a count's
    // difference): replaces the engine's after `changed` changed. It writes under LineRules::Mute.
    std::function<void(BillDocument&, const QString& changed)> lineArithmetic;
    // After a goods item filled the current line (its default price written).
    std::function<void(BillDocument&)> goodsFilled;
    // Required head fields in order; then `validate` for what a list cannot say. Lines are checked by
    // the engine with `noLinesMessage` (empty: a bill without lines is allowed).
    std::vector<RequiredField> required;
    QString noLinesMessage;
    std::function<bool(BillDocument&)> validate; // shows its own message; false stops the save
    // Before the required fields: a question that may stop the save (false); asked once per save.
    std::function<bool(BillDocument&)> confirmSave;
    // After the checks, before a number is taken: a refusal that needs the whole bill (shows its own
    // message; false stops the save).
    std::function<bool(BillDocument&)> beforeStore;
    // Before validation: head columns that follow from the lines (an order's IsFinish).
    std::function<void(BillDocument&)> prepareSave;
    // A refusal text for deleting the shown bill, or empty.
    std::function<QString(BillDocument&)> deleteRefusal;
    // A refusal text for editing the shown bill, or empty (the save refuses it again: referenceRefusal).
    std::function<QString(BillDocument&)> editRefusal;
    // Other bills pointing at a stored bill of this kind (the payments or receipts settling it, the
    // returns of its lines), read inside the transaction that deletes or modifies it: a refusal naming
    // them, or empty. `keptItems` is null for a deletion (any such bill refuses it); for a modification
    // it holds the line numbers the new version keeps (a bill pointing at another line refuses it).
    // `failed` is set on a database error.
    std::function<QString(Connection&, const QString& billNo, const QList<int>* keptItems, bool& failed)>
        referenceRefusal;
    // A refusal text for deleting the current line, or empty.
    std::function<QString(BillDocument&)> lineDeleteRefusal;
    // A refusal text for reversing the shown bill, or empty.
    std::function<QString(BillDocument&)> redRefusal;
    // The bill's own tallies: figures other bills keep up to date (a purchase's paid and returned
    // amounts, its lines' returned quantities, an order line's received quantity). A red-reversal copy
    // starts without them; a modification stores the values the database holds at that moment, not
    // the ones read when the bill was opened.
    QStringList tallyHeadColumns;
    QStringList tallyLineColumns;
    // Reversing a stored bill of this kind takes stock out without the negative-stock refusal.
    bool reversalIgnoresNegStock = false;
    // What a red reversal negates: this column of every stored line (the line rules recompute a goods
    // line from its quantity), and these head columns (a typed amount).
    QString redLineColumn = QStringLiteral("Quantity");
    QStringList redHeadColumns;
    // After the lines were read (stored, or empty for a new bill): figures the statement cannot give and
    // the handlers of the kind's own columns.
    std::function<void(BillDocument&)> linesOpened;
    // Inside the save's transaction, after the stored version was reversed and before the rows are
    // written: what the kind chooses from figures no other save may change before this one commits (the
    // automatic allocation of a payment or receipt). The kind's checks run again after it. False fails
    // the transaction (the context carries the reason).
    std::function<bool(EffectContext&, BillDocument&)> chooseInTransaction;

    // The bill's effects on stock and balances, run inside the save's transaction after the rows are
    // written (sign +1) and, with sign -1, on the stored rows before they are deleted. False fails the
    // transaction; the context carries the reason.
    std::function<bool(EffectContext&, DataSet& head, DataSet& lines, int sign)> effects;
};

} // namespace jxc

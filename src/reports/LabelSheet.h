#pragma once

#include "db/DataSet.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace jxc {

class Connection;
class SelectionUi;

// The entry sheet of barcode label printing and the label rows it expands into. Both data sets are
// opened on the statement of the view "frmPrintBarCode" (no rows) and live only in memory: the sheet
// holds the goods typed or picked and how many labels each wants, the labels one row per label, which
// is what a label template prints from.
class LabelSheet {
public:
    static inline const QString kViewId = QStringLiteral("frmPrintBarCode");
    static constexpr int kEmptyRows = 100;

    explicit LabelSheet(Connection& conn);
    LabelSheet(const LabelSheet&) = delete;
    LabelSheet& operator=(const LabelSheet&) = delete;

    DataSet& sheet() { return m_sheet; }
    DataSet& labels() { return m_labels; }
    // The goods selection dialog offered when a typed code or name matches nothing (nullptr: the
    // installed one).
    void setSelectionUi(SelectionUi* ui) { m_ui = ui; }

    // Opens both data sets on the statement, then appends the empty rows to the sheet and binds the
    // look-up to changes of Code and Name. False with the reason when the statement does not run.
    bool open(const QString& sql, QString* error = nullptr);
    // The goods look-up of the current sheet row on its Code or Name: a goods found fills the row
    // (Num 1); nothing found puts Code back to its value before the edit, and clears the row when that
    // was empty. True when goods were found.
    bool lookup(const QString& column);
    // Rebuilds the label rows from the sheet: for every row with a code, Num copies of it (Num 1 each);
    // Num 0 or less gives none. The sheet returns to its first row.
    void expand();

    // The label columns copied from the sheet, in the view's order (Num comes after them).
    static const QStringList& labelFields();

private:
    void bindLookup();
    void unbindLookup();
    void clearGoods();

    Connection& m_conn;
    DataSet m_sheet;
    DataSet m_labels;
    SelectionUi* m_ui = nullptr;
    int m_codeHandler = 0;
    int m_nameHandler = 0;
};

} // namespace jxc

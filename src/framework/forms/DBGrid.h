#pragma once

#include "framework/ViewColumns.h"

#include <QHash>
#include <QPair>
#include <QTableView>

#include <functional>

namespace jxc {

class DataSet;
class DataSetModel;
class DBGridFooter;
class DBGridModel;

// The data-aware grid of lists, bills and reports: a table over a DataSet with its columns from the
// data dictionary (titles, widths, visibility, read-only; fixed columns frozen at the left), a footer row
// (fixed texts and column sums that follow the data), multi-column sort by clicking titles (Ctrl or
// Shift adds a column), cell edit buttons, multi-row selection, read-only and editable modes, Enter
// moving like Tab where the form asks for it, and the export of every row to a workbook.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    // Prints or previews a grid in a form's own way (see setPrintHandler).
    using PrintHandler = std::function<bool(DBGrid& grid, bool preview)>;

    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const;
    DBGridModel* gridModel() const { return m_model; }
    DataSetModel* dataSetModel() const { return m_dsModel; }

    // ---- columns
    // Lays the columns out from definitions: fixed columns first (frozen at the left), then the others,
    // each group in the given order. An empty list shows every visible field.
    void setColumns(const ViewColumns& columns);
    // The columns as they stand, in display order, with their current widths and visibility.
    ViewColumns columns() const;
    int columnOfField(const QString& fieldName) const;
    // Field name of a column, empty when none.
    QString fieldOfColumn(int column) const;
    int frozenColumnCount() const { return m_frozenCount; }
    // Position in the data set's rows of the current cell, -1 when none.
    int currentDataRow() const;

    // ---- modes
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // Several whole rows may be selected (Ctrl and Shift clicks).
    void setMultiSelect(bool on);
    bool multiSelect() const { return m_multiSelect; }
    // The selected rows (positions in the data set's rows), ascending; the current row when none is.
    QList<int> selectedDataRows() const;
    // Enter moves to the next cell as Tab does (the last cell of a row goes on to the next row).
    void setEnterMovesLikeTab(bool on) { m_enterAsTab = on; }
    bool enterMovesLikeTab() const { return m_enterAsTab; }
    // Moves the current cell to the next (or previous) visible, editable-or-not cell, wrapping rows.
    // Enter calls it (in a cell editor too) when it moves like Tab; a grid may move otherwise.
    virtual void moveLikeTab(bool forward);

    // ---- sort by titles
    void setTitleSort(bool on) { m_titleSort = on; }
    bool titleSort() const { return m_titleSort; }
    // What a click on a column's title does: sort by that column alone (again: the other direction),
    // or with add set (Ctrl or Shift held) add it to the sort or turn its direction.
    void titleClick(int column, bool add);
    // The sort in force: field names and whether descending.
    QList<QPair<QString, bool>> sortFields() const { return m_sort; }
    void clearSort();

    // ---- footer
    void setFooterText(const QString& fieldName, const QString& text);
    // The column's sum over every row, formatted with displayFormat (else the field's own format).
    void setFooterSum(const QString& fieldName, const QString& displayFormat = {});
    void clearFooter();
    bool footerVisible() const { return !m_footer.isEmpty(); }
    QString footerText(int column) const;
    bool footerIsSum(int column) const;
    double footerSum(const QString& fieldName) const { return m_sums.value(fieldName.toLower()); }

    // ---- cell edit buttons
    void setEditButton(const QString& fieldName, bool on = true);
    bool hasEditButton(int column) const;
    void clickEditButton(const QModelIndex& index);

    // ---- export and printing
    // Writes every row of the visible columns to an .xlsx workbook. False with the reason in error.
    bool exportToXlsx(const QString& path, QString* error = nullptr);
    // Asks for the file ("*.xlsx") and exports; messages through ShowMsg. False when cancelled or failed.
    bool exportWithDialog();
    // Exports to the file for a chosen name (xlsxFileName); the failure through ShowMsg. False when failed.
    bool exportToChosen(const QString& chosen);
    // The name the export writes to: ".xlsx" appended only when the chosen name lacks it. Every workbook
    // the program writes is named by this one rule, after the format it really holds.
    static QString xlsxFileName(const QString& chosen);
    static void setPrintHandler(PrintHandler handler);
    // Prints (or previews) through the installed handler, else with the standard list template made from
    // the grid (GridPrinting.h); false when nothing was printed.
    bool printGrid(bool preview = true);

Q_SIGNALS:
    // The "…" button of a cell was clicked; row is the position in the data set's rows.
    void editButtonClicked(const QString& fieldName, int row);
    void sortChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    struct FooterCell {
        bool sum = false;
        QString text; // the fixed text
        QString format;
    };

    void applyLayout();
    void applySort();
    void recomputeFooter();
    void placeOverlays();
    void updateFrozen();
    int frozenWidth() const;
    void followDataSetRow(int row);

    DataSetModel* m_dsModel;
    DBGridModel* m_model;
    DBGridFooter* m_footerWidget = nullptr;
    QTableView* m_frozen = nullptr;
    QHash<QString, FooterCell> m_footer; // by lower-case field name
    QHash<QString, double> m_sums;
    QStringList m_editButtons; // lower-case field names
    QList<QPair<QString, bool>> m_sort;
    int m_frozenCount = 0;
    bool m_multiSelect = false;
    bool m_enterAsTab = false;
    bool m_titleSort = true;
    bool m_inGeometry = false;
};

} // namespace jxc

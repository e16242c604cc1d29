#pragma once

#include "DialogBase.h"

#include "framework/ViewColumns.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

namespace jxc {

class DBGrid;

// "设置列": which of a grid's columns are shown, in which order, with which title and width. Fixed
// columns are never offered and keep their visibility. OK applies the choice to the open grid only;
// saving the layout ("保存界面") makes it permanent.
class TfrmSetColumn : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmSetColumn(DBGrid* grid, QWidget* parent = nullptr);

    QListWidget* lstSelect() const { return m_select; } // shown columns, in order
    QListWidget* lstALL() const { return m_all; }       // hidden columns
    QPushButton* spbOK() const { return m_ok; }
    QPushButton* spbCancel() const { return m_cancel; }
    QLineEdit* edtTitle() const { return m_title; }
    QSpinBox* spnWidth() const { return m_width; }

    // The buttons' moves: the selected items (or all) from one list to the end of the other.
    void addSelected();
    void addAll();
    void removeSelected();
    void removeAll();
    // Moves the current item of lstSelect up or down.
    void moveCurrent(int by);

    // The columns the dialog would give the grid.
    ViewColumns chosenColumns() const;

private:
    QListWidgetItem* itemFor(int column) const;
    void moveItems(QListWidget* from, QListWidget* to, bool all);
    void updateButtons();
    void showCurrent();
    void apply();

    DBGrid* m_grid;
    ViewColumns m_columns; // the grid's columns as they were, edited titles and widths
    QListWidget* m_select;
    QListWidget* m_all;
    QLineEdit* m_title;
    QSpinBox* m_width;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// Shows the column dialog for a grid; true when it was confirmed.
bool ShowColumnSetup(DBGrid* grid, QWidget* parent = nullptr);

} // namespace jxc

#pragma once

#include <QStyledItemDelegate>

namespace jxc {

class DBGrid;

// Cells of a DBGrid: a small "…" button at the right of the current cell of a writable grid in the
// columns that have an edit button (a click on it is reported by the grid), and Enter inside a cell editor
// moving on like Tab where the grid asks for it.
class DBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DBGridDelegate(DBGrid* grid);

    // The button's rectangle inside a cell.
    static QRect buttonRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    // The button shows, and takes clicks, on the current cell of a writable grid only.
    bool showsButton(const QModelIndex& index) const;
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    DBGrid* m_grid;
};

} // namespace jxc

#pragma once

#include <QWidget>

namespace jxc {

class DBGrid;

// The footer row under a DBGrid's cells: one cell per column, aligned with the columns as they scroll;
// frozen columns keep their place.
class DBGridFooter : public QWidget {
    Q_OBJECT
public:
    explicit DBGridFooter(DBGrid* grid);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DBGrid* m_grid;
};

} // namespace jxc

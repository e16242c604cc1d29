#pragma once

#include "framework/forms/DialogBase.h"

#include <QStringList>

class QLabel;
class QTableWidget;

namespace jxc {

// A small read-only display: a goods name above a grid of texts; Enter closes it.
class TfrmTextGridDialog : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmTextGridDialog(QWidget* parent = nullptr);

    void setGoodsName(const QString& name);
    // The grid's titles and rows of cell texts (rows shorter than the titles leave the rest empty).
    void setRows(const QStringList& titles, const QList<QStringList>& rows);

    QLabel* lblGoods() const { return m_goods; }
    QTableWidget* grid() const { return m_grid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_goods;
    QTableWidget* m_grid;
};

} // namespace jxc

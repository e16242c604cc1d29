#pragma once

#include "db/DataSet.h"
#include "framework/forms/StyleBase.h"

class QLabel;

namespace jxc {

class DBGrid;

// "操作日志": the system log in the order written, filtered by a condition, sorted by its titles, and
// cleared at once by "清除日志".
class TfrmSystemLog : public TfrmStyleBase {
    Q_OBJECT
public:
    explicit TfrmSystemLog(QWidget* parent = nullptr);
    ~TfrmSystemLog() override;

    void InitForm() override;
    // The grid's columns are fixed here, not in the data dictionary.
    void LoadGridColumns(QAbstractItemView* grid, const QString& viewId) override;
    // "过滤": the condition dialog; applyCondition is its result.
    void tbSearchClick();
    bool applyCondition(const QString& condition, const QString& summary);
    // "清除日志".
    void tbClearClick();

    DataSet& dtsSystemLog() { return m_log; }
    DBGrid* grdSystemLog() const { return m_grid; }
    QLabel* lblCondition() const { return m_condition; }
    QString condition() const { return m_where; }

private:
    DataSet m_log;
    DataSet m_search;
    DBGrid* m_grid;
    QLabel* m_condition;
    QString m_where = QStringLiteral("1=1");
};

} // namespace jxc

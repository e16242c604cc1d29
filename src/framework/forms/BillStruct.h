#pragma once

#include "frmBase.h"

#include "db/DataSet.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace jxc {

class Connection;
class DBGrid;

// "数据字典": the editor of the data dictionary's views (S_VTable) by type: a view's identifier, name,
// type and SQL, and its column definitions, which it can generate from the SQL's result columns. The
// SQL it stores runs in every operator's forms, so only system managers may open it; others are told
// so and the window closes.
class TSysView : public TfrmBase {
    Q_OBJECT
public:
    explicit TSysView(Connection& conn, QWidget* parent = nullptr);

    // The operator may use the editor; otherwise says so and returns false.
    static bool mayOpen(Connection& conn);
    bool refused() const { return m_refused; }

    // Re-reads the views of the chosen type.
    bool requery();
    // "新增", "保存", "删除", "取消", "删除行".
    void addView();
    bool saveViews();
    bool deleteView();
    void cancelChanges();
    void deleteLine();
    // Replaces the definitions by one row per result column of the statement; false (after "SQL语句有
    // 语法错!") when the statement cannot be opened as it stands.
    bool generateColumns(const QString& sql);

    DataSet& dtsMaster() { return m_master; }
    DataSet& dtsDetail() { return m_detail; }
    QComboBox* cmbType() const { return m_type; }
    QPlainTextEdit* txtSql() const { return m_sql; }
    DBGrid* DBGrid1() const { return m_columnsGrid; }
    DBGrid* DBGrid2() const { return m_viewsGrid; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadDetail();
    void storeDetail();

    Connection& m_conn;
    DataSet m_master;
    DataSet m_detail;
    QComboBox* m_type;
    QLineEdit* m_viewId;
    QPlainTextEdit* m_sql;
    DBGrid* m_viewsGrid;
    DBGrid* m_columnsGrid;
    bool m_sqlChanged = false;
    bool m_checked = false;
    bool m_refused = false;
};

} // namespace jxc

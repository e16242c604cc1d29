#pragma once

#include "ViewColumns.h"

#include <QString>

namespace jxc {

class Connection;
class DataSet;

// The data dictionary: each view's SQL and column definitions in S_VTable (VTSql, and Fields in the
// JSON form of ViewFields.md). The column layout is one per view, shared by every operator of the
// account set. Read failures are told to the user ("没有找到该模块的数据字典！ ", "存取数据库时失败！ ",
// "数据字典中没有设置主键！ ", warning boxes captioned "错误").

// Fills ds (made an in-memory set of S_ViewDlt's structure) with the view's definitions. On a missing
// view or a database error it shows the message, leaves ds as it was and returns false.
bool LoadViewFields(Connection& conn, const QString& viewId, DataSet& ds);
// The same read as a list: the data part of laying out a grid from its view.
bool LoadGridColumns(Connection& conn, const QString& viewId, ViewColumns& columns);

// The view's SQL, trimmed; empty (after the message) when the view is missing or on a database error.
QString GetViewSql(Connection& conn, const QString& viewId);
// FieldName of the first definition marked as key, trimmed; empty (after a message) when there is none.
QString GetViewKeyField(Connection& conn, const QString& viewId);
// Stores a view's SQL (reports that build their statement at run time). False on a database error,
// the reason in conn.lastError().
bool SaveViewSql(Connection& conn, const QString& viewId, const QString& sql);

// Stores a grid's columns, in display order, as the view's definitions. Key flags are not taken from
// the grid: a column is key when its field was a key of the stored definitions (exact name), wherever
// it has moved. Silent: a missing view stores nothing, a failure changes nothing; both return false.
bool SaveGridColumns(Connection& conn, const QString& viewId, const ViewColumns& gridColumns);

} // namespace jxc

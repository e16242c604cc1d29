-- @table Q_QueryField
-- @upgrade add
-- The fields of the operator list's and the system-log viewer's catalogues (both name their table "a").
DELETE FROM Q_QueryField WHERE QueryCode IN ('frmOperator', 'frmSystemLog');
INSERT INTO Q_QueryField (QueryCode, ItemNo, CName, EName, TableName, DType, RType, IsBase) VALUES
    ('frmOperator', 1, '操作员代码', 'Code', 'a', 1, 1, 0),
    ('frmOperator', 2, '操作员名称', 'Name', 'a', 1, 1, 0),
    ('frmSystemLog', 1, '时间', 'OccurTime', 'a', 3, 2, 0),
    ('frmSystemLog', 2, '计算机名', 'ComputerName', 'a', 1, 1, 0),
    ('frmSystemLog', 3, '用户名称', 'UserName', 'a', 1, 1, 0),
    ('frmSystemLog', 4, '说明', 'ExPlain', 'a', 1, 1, 0);

-- @table S_VTable
-- @upgrade add
-- The operator list of the system managers. It names its columns: the password column is never read
-- by a list.
INSERT INTO S_VTable (VTableID, Name, Type, VTSql, Fields)
VALUES ('frmOperator', '操作员及权限', 'List', 'select a.OperatorId, a.Code, a.Name, a.SysManager, case when a.SysManager = 1 then ''是'' else '''' end as SysManagerText, a.Memo from B_Operator a where %s',
        {TEXT_BYTES:'{"format": "jxc.viewfields", "version": 1, "columns": [{"FieldName": "OperatorId", "CFieldName": "OperatorId", "FWidth": 0, "IsReadOnly": true, "IsVisible": false, "IsFix": true, "IsKey": true}, {"FieldName": "Code", "CFieldName": "操作员代码", "FWidth": 90, "IsReadOnly": true, "IsVisible": true, "IsFix": false, "IsKey": false}, {"FieldName": "Name", "CFieldName": "操作员名称", "FWidth": 140, "IsReadOnly": true, "IsVisible": true, "IsFix": false, "IsKey": false}, {"FieldName": "SysManagerText", "CFieldName": "系统管理员", "FWidth": 80, "IsReadOnly": true, "IsVisible": true, "IsFix": false, "IsKey": false}, {"FieldName": "Memo", "CFieldName": "备注", "FWidth": 200, "IsReadOnly": true, "IsVisible": true, "IsFix": false, "IsKey": false}]}'})
ON CONFLICT (VTableID) DO UPDATE SET Name = excluded.Name, VTSql = excluded.VTSql;

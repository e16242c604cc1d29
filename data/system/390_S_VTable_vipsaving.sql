-- @table S_VTable
-- @upgrade add
-- The top-up of stored-value cards: its head statement (the form appends its condition on the key;
-- every column of the table, with the card's number and balance and the employee's name) and the
-- columns of its list. A top-up has no lines.
INSERT INTO S_VTable (VTableID, Name, Type, VTSql, Fields)
VALUES ('frmVIPSaving', '会员卡充值', 'Bill', 'select a.*,c.CardNo,c.Amount as BAmount,e.Name as EmployName from PosVIPSaving a left join B_VIPCards c on c.CardId=a.CardId left join B_Employ e on e.EmployID=a.EmployID',
        {TEXT_BYTES:'{"format": "jxc.viewfields", "version": 1, "columns": [{"FieldName": "BillNo", "CFieldName": "单据编号", "FWidth": 110, "IsReadOnly": true, "IsVisible": true, "IsFix": false, "IsKey": true}, {"FieldName": "BillDate", "CFieldName": "开单日期", "FWidth": 80, "IsReadOnly": true, "IsVisible": true, "IsFix": false, "IsKey": false}, {"FieldName": "CardNo", "CFieldName": "会员卡号", "FWidth": 100, "IsReadOnly": true, "IsVisible": true, "IsFix": false, "IsKey": false}, {"FieldName": "Amount", "CFieldName": "充值金额", "FWidth": 80, "IsReadOnly": true, "IsVisible": true, "IsFix": false, "IsKey": false}, {"FieldName": "EmployName", "CFieldName": "经手人", "FWidth": 60, "IsReadOnly": true, "IsVisible": true, "IsFix": false, "IsKey": false}, {"FieldName": "Operator", "CFieldName": "制单人", "FWidth": 60, "IsReadOnly": true, "IsVisible": true, "IsFix": false, "IsKey": false}, {"FieldName": "Memo", "CFieldName": "备注", "FWidth": 150, "IsReadOnly": true, "IsVisible": true, "IsFix": false, "IsKey": false}]}'})
ON CONFLICT (VTableID) DO UPDATE SET Name = excluded.Name, VTSql = excluded.VTSql;

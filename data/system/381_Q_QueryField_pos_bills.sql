-- @table Q_QueryField
-- @upgrade add
-- The fields of the POS bill list's catalogue (the list's view names the head table "a"). The
-- catalogue is deleted and written again, which leaves the other modules' catalogues alone.
DELETE FROM Q_QueryField WHERE QueryCode IN ('frmPosBillList');
INSERT INTO Q_QueryField (QueryCode, ItemNo, CName, EName, TableName, DType, RType, IsBase) VALUES
    ('frmPosBillList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmPosBillList', 2, '销售日期', 'BillDate', 'a', 3, 2, 0),
    ('frmPosBillList', 3, '仓库', 'StoreId', 'a', 6, 13, 0),
    ('frmPosBillList', 4, '业务员', 'ExeManId', 'a', 6, 14, 0),
    ('frmPosBillList', 5, '总金额', 'Amount', 'a', 2, 1, 0),
    ('frmPosBillList', 6, '应收金额', 'RealAmount', 'a', 2, 1, 0),
    ('frmPosBillList', 7, '已日结', 'IsCloseOff', 'a', 2, 1, 0),
    ('frmPosBillList', 8, '备注', 'Memo', 'a', 1, 1, 0);

-- @table Q_QueryField
-- @upgrade add
-- The fields of the stock move and check bill lists' catalogues (the lists' views name the head table
-- "a"). These catalogues are deleted and written again, which leaves the other modules' alone.
DELETE FROM Q_QueryField WHERE QueryCode IN ('frmMoveBillList', 'frmCheckBillList');
INSERT INTO Q_QueryField (QueryCode, ItemNo, CName, EName, TableName, DType, RType, IsBase) VALUES
    ('frmMoveBillList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmMoveBillList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmMoveBillList', 3, '调出仓库', 'OutStoreId', 'a', 6, 13, 0),
    ('frmMoveBillList', 4, '调入仓库', 'InStoreId', 'a', 6, 13, 0),
    ('frmMoveBillList', 5, '金额', 'Amount', 'a', 2, 1, 0),
    ('frmMoveBillList', 6, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmMoveBillList', 7, '备注', 'Memo', 'a', 1, 1, 0),
    ('frmCheckBillList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmCheckBillList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmCheckBillList', 3, '盘点仓库', 'StoreId', 'a', 6, 13, 0),
    ('frmCheckBillList', 4, '金额', 'Amount', 'a', 2, 1, 0),
    ('frmCheckBillList', 5, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmCheckBillList', 6, '备注', 'Memo', 'a', 1, 1, 0);

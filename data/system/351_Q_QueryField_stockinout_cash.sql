-- @table Q_QueryField
-- @upgrade add
-- The fields of the other stock in/out, expense, other income and bank transfer bill lists' catalogues
-- (the lists' views name the head table "a"). These catalogues are deleted and written again, which
-- leaves the other modules' catalogues alone.
DELETE FROM Q_QueryField WHERE QueryCode IN ('frmStockInOutList', 'frmExpenseBillList', 'frmIncomeBillList', 'frmBankInOutList');
INSERT INTO Q_QueryField (QueryCode, ItemNo, CName, EName, TableName, DType, RType, IsBase) VALUES
    ('frmStockInOutList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmStockInOutList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmStockInOutList', 3, '业务类型', 'TypeID', 'a', 6, 25, 0),
    ('frmStockInOutList', 4, '仓库', 'StoreId', 'a', 6, 13, 0),
    ('frmStockInOutList', 5, '收发单位', 'RSUnit', 'a', 1, 1, 0),
    ('frmStockInOutList', 6, '经手人', 'EmployID', 'a', 6, 15, 0),
    ('frmStockInOutList', 7, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmStockInOutList', 8, '备注', 'Memo', 'a', 1, 1, 0),
    ('frmExpenseBillList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmExpenseBillList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmExpenseBillList', 3, '经手人', 'EmployID', 'a', 6, 15, 0),
    ('frmExpenseBillList', 4, '金额', 'Amount', 'a', 2, 1, 0),
    ('frmExpenseBillList', 5, '票号', 'CheckNo', 'a', 1, 1, 0),
    ('frmExpenseBillList', 6, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmExpenseBillList', 7, '备注', 'Memo', 'a', 1, 1, 0),
    ('frmIncomeBillList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmIncomeBillList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmIncomeBillList', 3, '经手人', 'EmployID', 'a', 6, 15, 0),
    ('frmIncomeBillList', 4, '金额', 'Amount', 'a', 2, 1, 0),
    ('frmIncomeBillList', 5, '票号', 'CheckNo', 'a', 1, 1, 0),
    ('frmIncomeBillList', 6, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmIncomeBillList', 7, '备注', 'Memo', 'a', 1, 1, 0),
    ('frmBankInOutList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmBankInOutList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmBankInOutList', 3, '经手人', 'EmployID', 'a', 6, 15, 0),
    ('frmBankInOutList', 4, '金额', 'Amount', 'a', 2, 1, 0),
    ('frmBankInOutList', 5, '票号', 'CheckNo', 'a', 1, 1, 0),
    ('frmBankInOutList', 6, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmBankInOutList', 7, '备注', 'Memo', 'a', 1, 1, 0);

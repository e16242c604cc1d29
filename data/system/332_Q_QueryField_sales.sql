-- @table Q_QueryField
-- @upgrade add
-- The fields of the sales bill lists' catalogues (the lists' views name the head table "a"). These
-- catalogues are deleted and written again, which leaves the other modules' catalogues alone.
DELETE FROM Q_QueryField WHERE QueryCode IN ('frmSOrderBillList', 'frmSale1BillList', 'frmSale2BillList', 'frmSReturnBillList');
INSERT INTO Q_QueryField (QueryCode, ItemNo, CName, EName, TableName, DType, RType, IsBase) VALUES
    ('frmSOrderBillList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmSOrderBillList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmSOrderBillList', 3, '客户', 'ClientId', 'a', 6, 11, 0),
    ('frmSOrderBillList', 4, '交货日期', 'DeliveryDate', 'a', 3, 2, 0),
    ('frmSOrderBillList', 5, '业务员', 'ExeManId', 'a', 6, 14, 0),
    ('frmSOrderBillList', 6, '金额', 'Amount', 'a', 2, 1, 0),
    ('frmSOrderBillList', 7, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmSOrderBillList', 8, '备注', 'Memo', 'a', 1, 1, 0),
    ('frmSale1BillList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmSale1BillList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmSale1BillList', 3, '客户', 'ClientId', 'a', 6, 11, 0),
    ('frmSale1BillList', 4, '仓库', 'StoreId', 'a', 6, 13, 0),
    ('frmSale1BillList', 5, '业务员', 'ExeManId', 'a', 6, 14, 0),
    ('frmSale1BillList', 6, '金额', 'Amount', 'a', 2, 1, 0),
    ('frmSale1BillList', 7, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmSale1BillList', 8, '备注', 'Memo', 'a', 1, 1, 0),
    ('frmSale2BillList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmSale2BillList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmSale2BillList', 3, '客户', 'ClientId', 'a', 6, 11, 0),
    ('frmSale2BillList', 4, '仓库', 'StoreId', 'a', 6, 13, 0),
    ('frmSale2BillList', 5, '业务员', 'ExeManId', 'a', 6, 14, 0),
    ('frmSale2BillList', 6, '金额', 'Amount', 'a', 2, 1, 0),
    ('frmSale2BillList', 7, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmSale2BillList', 8, '备注', 'Memo', 'a', 1, 1, 0),
    ('frmSReturnBillList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmSReturnBillList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmSReturnBillList', 3, '客户', 'ClientId', 'a', 6, 11, 0),
    ('frmSReturnBillList', 4, '仓库', 'StoreId', 'a', 6, 13, 0),
    ('frmSReturnBillList', 5, '业务员', 'ExeManId', 'a', 6, 14, 0),
    ('frmSReturnBillList', 6, '金额', 'Amount', 'a', 2, 1, 0),
    ('frmSReturnBillList', 7, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmSReturnBillList', 8, '备注', 'Memo', 'a', 1, 1, 0);

-- @table Q_QueryField
-- @upgrade add
-- The fields of the purchase bill lists' catalogues (the lists' views name the head table "a"). These
-- catalogues are deleted and written again, which leaves the other modules' catalogues alone.
DELETE FROM Q_QueryField WHERE QueryCode IN ('frmBOrderBillList', 'frmBuyBillList', 'frmBReturnBillList');
INSERT INTO Q_QueryField (QueryCode, ItemNo, CName, EName, TableName, DType, RType, IsBase) VALUES
    ('frmBOrderBillList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmBOrderBillList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmBOrderBillList', 3, '供应商', 'SupplierId', 'a', 6, 12, 0),
    ('frmBOrderBillList', 4, '交货日期', 'DeliveryDate', 'a', 3, 2, 0),
    ('frmBOrderBillList', 5, '业务员', 'ExeManId', 'a', 6, 14, 0),
    ('frmBOrderBillList', 6, '金额', 'Amount', 'a', 2, 1, 0),
    ('frmBOrderBillList', 7, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmBOrderBillList', 8, '备注', 'Memo', 'a', 1, 1, 0),
    ('frmBuyBillList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmBuyBillList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmBuyBillList', 3, '供应商', 'SupplierId', 'a', 6, 12, 0),
    ('frmBuyBillList', 4, '仓库', 'StoreId', 'a', 6, 13, 0),
    ('frmBuyBillList', 5, '业务员', 'ExeManId', 'a', 6, 14, 0),
    ('frmBuyBillList', 6, '金额', 'Amount', 'a', 2, 1, 0),
    ('frmBuyBillList', 7, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmBuyBillList', 8, '备注', 'Memo', 'a', 1, 1, 0),
    ('frmBReturnBillList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmBReturnBillList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmBReturnBillList', 3, '供应商', 'SupplierId', 'a', 6, 12, 0),
    ('frmBReturnBillList', 4, '仓库', 'StoreId', 'a', 6, 13, 0),
    ('frmBReturnBillList', 5, '业务员', 'ExeManId', 'a', 6, 14, 0),
    ('frmBReturnBillList', 6, '金额', 'Amount', 'a', 2, 1, 0),
    ('frmBReturnBillList', 7, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmBReturnBillList', 8, '备注', 'Memo', 'a', 1, 1, 0);

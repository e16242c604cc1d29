-- @table Q_QueryField
-- @upgrade add
-- The fields of the payment and receipt lists' catalogues (the lists' views name the head table "a").
-- These catalogues are deleted and written again, which leaves the other modules' catalogues alone.
DELETE FROM Q_QueryField WHERE QueryCode IN ('frmPayBillList', 'frmChargeBillList');
INSERT INTO Q_QueryField (QueryCode, ItemNo, CName, EName, TableName, DType, RType, IsBase) VALUES
    ('frmPayBillList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmPayBillList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmPayBillList', 3, '供应商', 'SupplierId', 'a', 6, 12, 0),
    ('frmPayBillList', 4, '付款类型', 'PayStyle', 'a', 1, 1, 0),
    ('frmPayBillList', 5, '票号', 'CheckNo', 'a', 1, 1, 0),
    ('frmPayBillList', 6, '付款金额', 'Amount', 'a', 2, 1, 0),
    ('frmPayBillList', 7, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmPayBillList', 8, '备注', 'Memo', 'a', 1, 1, 0),
    ('frmChargeBillList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmChargeBillList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmChargeBillList', 3, '客户', 'ClientId', 'a', 6, 11, 0),
    ('frmChargeBillList', 4, '收款类型', 'ChargeStyle', 'a', 1, 1, 0),
    ('frmChargeBillList', 5, '票号', 'CheckNo', 'a', 1, 1, 0),
    ('frmChargeBillList', 6, '收款金额', 'Amount', 'a', 2, 1, 0),
    ('frmChargeBillList', 7, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmChargeBillList', 8, '备注', 'Memo', 'a', 1, 1, 0);

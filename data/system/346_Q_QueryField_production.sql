-- @table Q_QueryField
-- @upgrade add
-- The fields of the production bill lists' catalogues (the lists' views name the head table "a"). These
-- catalogues are deleted and written again, which leaves the other modules' catalogues alone.
DELETE FROM Q_QueryField WHERE QueryCode IN ('frmCombineBillList', 'frmMMaterialList', 'frmPPlanList', 'frmDrawItemList');
INSERT INTO Q_QueryField (QueryCode, ItemNo, CName, EName, TableName, DType, RType, IsBase) VALUES
    ('frmCombineBillList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmCombineBillList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmCombineBillList', 3, '仓库', 'StoreId', 'a', 6, 13, 0),
    ('frmCombineBillList', 4, '经手人', 'EmployID', 'a', 6, 15, 0),
    ('frmCombineBillList', 5, '数量', 'Quantity', 'a', 2, 1, 0),
    ('frmCombineBillList', 6, '金额', 'Amount', 'a', 2, 1, 0),
    ('frmCombineBillList', 7, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmCombineBillList', 8, '备注', 'Memo', 'a', 1, 1, 0),
    ('frmMMaterialList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmMMaterialList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmMMaterialList', 3, '自编号', 'SelfCode', 'a', 1, 1, 0),
    ('frmMMaterialList', 4, '经手人', 'EmployID', 'a', 6, 15, 0),
    ('frmMMaterialList', 5, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmMMaterialList', 6, '备注', 'Memo', 'a', 1, 1, 0),
    ('frmPPlanList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmPPlanList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmPPlanList', 3, '自编号', 'SelfCode', 'a', 1, 1, 0),
    ('frmPPlanList', 4, '计划人', 'EmployID', 'a', 6, 15, 0),
    ('frmPPlanList', 5, '金额', 'Amount', 'a', 2, 1, 0),
    ('frmPPlanList', 6, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmPPlanList', 7, '备注', 'Memo', 'a', 1, 1, 0),
    ('frmDrawItemList', 1, '单据编号', 'BillNo', 'a', 1, 1, 0),
    ('frmDrawItemList', 2, '开单日期', 'BillDate', 'a', 3, 2, 0),
    ('frmDrawItemList', 3, '领料仓库', 'StoreId', 'a', 6, 13, 0),
    ('frmDrawItemList', 4, '领料人', 'EmployId', 'a', 6, 15, 0),
    ('frmDrawItemList', 5, '制单人', 'Operator', 'a', 1, 1, 0),
    ('frmDrawItemList', 6, '备注', 'Memo', 'a', 1, 1, 0);

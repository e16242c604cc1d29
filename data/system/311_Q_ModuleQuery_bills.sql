-- @table Q_ModuleQuery
-- @upgrade add
-- The query catalogues of the purchase bill lists: each list has one of its own name.
INSERT INTO Q_ModuleQuery (ModuleCode, QueryCode) VALUES
    ('frmBOrderBillList', 'frmBOrderBillList'),
    ('frmBuyBillList', 'frmBuyBillList'),
    ('frmBReturnBillList', 'frmBReturnBillList')
ON CONFLICT (ModuleCode) DO NOTHING;

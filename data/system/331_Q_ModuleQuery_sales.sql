-- @table Q_ModuleQuery
-- @upgrade add
-- The query catalogues of the sales bill lists: each list has one of its own name.
INSERT INTO Q_ModuleQuery (ModuleCode, QueryCode) VALUES
    ('frmSOrderBillList', 'frmSOrderBillList'),
    ('frmSale1BillList', 'frmSale1BillList'),
    ('frmSale2BillList', 'frmSale2BillList'),
    ('frmSReturnBillList', 'frmSReturnBillList')
ON CONFLICT (ModuleCode) DO NOTHING;

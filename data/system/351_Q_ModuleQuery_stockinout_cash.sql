-- @table Q_ModuleQuery
-- @upgrade add
-- The query catalogues of the other stock in/out, expense, other income and bank transfer bill lists:
-- each list has one of its own name.
INSERT INTO Q_ModuleQuery (ModuleCode, QueryCode) VALUES
    ('frmStockInOutList', 'frmStockInOutList'),
    ('frmExpenseBillList', 'frmExpenseBillList'),
    ('frmIncomeBillList', 'frmIncomeBillList'),
    ('frmBankInOutList', 'frmBankInOutList')
ON CONFLICT (ModuleCode) DO NOTHING;

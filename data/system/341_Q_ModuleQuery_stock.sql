-- @table Q_ModuleQuery
-- @upgrade add
-- The query catalogues of the stock move and check bill lists.
INSERT INTO Q_ModuleQuery (ModuleCode, QueryCode) VALUES
    ('frmMoveBillList', 'frmMoveBillList'),
    ('frmCheckBillList', 'frmCheckBillList')
ON CONFLICT (ModuleCode) DO NOTHING;

-- @table Q_ModuleQuery
-- @upgrade add
-- The query catalogues of the payment and receipt lists: each list has one of its own name.
INSERT INTO Q_ModuleQuery (ModuleCode, QueryCode) VALUES
    ('frmPayBillList', 'frmPayBillList'),
    ('frmChargeBillList', 'frmChargeBillList')
ON CONFLICT (ModuleCode) DO NOTHING;

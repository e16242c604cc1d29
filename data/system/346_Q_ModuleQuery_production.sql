-- @table Q_ModuleQuery
-- @upgrade add
-- The query catalogues of the production bill lists: each list has one of its own name.
INSERT INTO Q_ModuleQuery (ModuleCode, QueryCode) VALUES
    ('frmCombineBillList', 'frmCombineBillList'),
    ('frmMMaterialList', 'frmMMaterialList'),
    ('frmPPlanList', 'frmPPlanList'),
    ('frmDrawItemList', 'frmDrawItemList')
ON CONFLICT (ModuleCode) DO NOTHING;

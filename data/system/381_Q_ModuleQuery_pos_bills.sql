-- @table Q_ModuleQuery
-- @upgrade add
-- The query catalogue of the POS bill list.
INSERT INTO Q_ModuleQuery (ModuleCode, QueryCode) VALUES
    ('frmPosBillList', 'frmPosBillList')
ON CONFLICT (ModuleCode) DO NOTHING;

-- @table Q_ModuleQuery
-- @upgrade add
-- The query catalogues of the operator list and the system-log viewer.
INSERT INTO Q_ModuleQuery (ModuleCode, QueryCode) VALUES
    ('frmOperator', 'frmOperator'),
    ('frmSystemLog', 'frmSystemLog')
ON CONFLICT (ModuleCode) DO NOTHING;

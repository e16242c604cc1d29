-- @table Q_ModuleQuery
-- @upgrade add
-- The query catalogues of the master-data lists: each list has one of its own name.
INSERT INTO Q_ModuleQuery (ModuleCode, QueryCode) VALUES
    ('frmGoods', 'frmGoods'),
    ('frmClient', 'frmClient'),
    ('frmSupplier', 'frmSupplier'),
    ('frmStore', 'frmStore'),
    ('frmEmploy', 'frmEmploy'),
    ('frmDepartment', 'frmDepartment'),
    ('frmPayType', 'frmPayType'),
    ('frmBank', 'frmBank'),
    ('frmSIOType', 'frmSIOType')
ON CONFLICT (ModuleCode) DO NOTHING;

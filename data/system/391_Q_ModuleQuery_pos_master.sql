-- @table Q_ModuleQuery
-- @upgrade add
-- The query catalogues of the VIP card and spending-band lists (the POS master lists have no search).
INSERT INTO Q_ModuleQuery (ModuleCode, QueryCode) VALUES
    ('frmVIPCards', 'frmVIPCards'),
    ('frmAutoDiscount', 'frmAutoDiscount')
ON CONFLICT (ModuleCode) DO NOTHING;

-- The last purchase price of a goods item from a supplier is looked up while a purchase is typed: the
-- supplier's purchases newest first come straight from this index, so the look-up reads the few latest
-- bills instead of every purchase line of the goods. It covers the supplier look-ups of the old index.
CREATE INDEX IX_I_Buy_SupplierId_BillDate ON I_Buy (SupplierId, BillDate, BillNo);
DROP INDEX IX_I_Buy_SupplierId;

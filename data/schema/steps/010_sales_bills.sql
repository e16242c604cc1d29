-- The sales bills: the last sale price of a goods item to a client is looked up while a sale is typed,
-- the client's credit and cash sales newest first straight from these indexes (as the last purchase
-- price reads the supplier's purchases), instead of every sale line of the goods. They cover the client
-- look-ups of the old indexes (the credit sale's client-and-date index of the reports gains the number).
-- Also the sales bills' head and line views, the query fields of their
-- lists and their standard print templates (system data), which existing sets pick up here.
CREATE INDEX IX_O_Sale1_ClientId_BillDate_BillNo ON O_Sale1 (ClientId, BillDate, BillNo);
DROP INDEX IX_O_Sale1_ClientId_BillDate;
CREATE INDEX IX_O_Sale2_ClientId_BillDate ON O_Sale2 (ClientId, BillDate, BillNo);
DROP INDEX IX_O_Sale2_ClientId;

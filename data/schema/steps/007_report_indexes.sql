-- The reports' views, statements, query fields and standard templates (system data), and the indexes
-- their conditions use: the registration's purchase day, the orders' delivery day, and partner-and-day
-- indexes for the ledgers and the partner reports, which read one partner's bills of a period.
CREATE INDEX IX_O_ClientBuy_BuyDate ON O_ClientBuy (BuyDate);
CREATE INDEX IX_O_SOrder_DeliveryDate ON O_SOrder (DeliveryDate);
CREATE INDEX IX_I_BOrder_DeliveryDate ON I_BOrder (DeliveryDate);
CREATE INDEX IX_O_Sale1_ClientId_BillDate ON O_Sale1 (ClientId, BillDate);
DROP INDEX IX_O_Sale1_ClientId;
CREATE INDEX IX_O_SReturn_ClientId_BillDate ON O_SReturn (ClientId, BillDate);
DROP INDEX IX_O_SReturn_ClientId;
CREATE INDEX IX_O_Charge_ClientId_BillDate ON O_Charge (ClientId, BillDate);
DROP INDEX IX_O_Charge_ClientId;
CREATE INDEX IX_I_BReturn_SupplierId_BillDate ON I_BReturn (SupplierId, BillDate);
DROP INDEX IX_I_BReturn_SupplierId;
CREATE INDEX IX_I_Pay_SupplierId_BillDate ON I_Pay (SupplierId, BillDate);
DROP INDEX IX_I_Pay_SupplierId;

-- Server views of an account set. They are dropped before the migration steps run and created again
-- afterwards, so this file always describes the latest schema. Views use built-in functions only:
-- SQLite refuses application functions inside a schema object.

DROP VIEW IF EXISTS vstock;
DROP VIEW IF EXISTS vSale;
DROP VIEW IF EXISTS O_SaleDetail;
DROP VIEW IF EXISTS O_Sale;

-- Heads of credit sales (SaleKind 1) and cash sales (SaleKind 2).
CREATE VIEW O_Sale AS
SELECT BillNo, BillDate, ClientId, StoreId, ExeManId, Operator, Amount, Memo, 1 AS SaleKind
FROM O_Sale1
UNION ALL
SELECT BillNo, BillDate, ClientId, StoreId, ExeManId, Operator, Amount, Memo, 2 AS SaleKind
FROM O_Sale2;

-- Lines of credit and cash sales.
CREATE VIEW O_SaleDetail AS
SELECT BillNo, ItemNo, GoodsId, Quantity, Price, TPrice, TaxRate, Discount, Amount, CPrice, ReturnQty
FROM O_Sale1Detail
UNION ALL
SELECT BillNo, ItemNo, GoodsId, Quantity, Price, TPrice, TaxRate, Discount, Amount, CPrice, ReturnQty
FROM O_Sale2Detail;

-- Sale lines with the date, client and store of their bill.
CREATE VIEW vSale AS
SELECT d.BillNo, d.ItemNo, h.BillDate, h.ClientId, h.StoreId, d.GoodsId, d.Quantity, d.Price,
       d.Amount, d.CPrice
FROM O_Sale1Detail d JOIN O_Sale1 h ON h.BillNo = d.BillNo
UNION ALL
SELECT d.BillNo, d.ItemNo, h.BillDate, h.ClientId, h.StoreId, d.GoodsId, d.Quantity, d.Price,
       d.Amount, d.CPrice
FROM O_Sale2Detail d JOIN O_Sale2 h ON h.BillNo = d.BillNo;

-- Stock per store and goods item with the item's current cost price.
CREATE VIEW vstock AS
SELECT s.GoodsId, s.StoreId, st.Code AS storeCode, st.Name AS StoreName, s.Quantity, g.CPrice
FROM D_Stock s
JOIN B_Store st ON st.StoreId = s.StoreId
JOIN B_Goods g ON g.GoodsId = s.GoodsId;

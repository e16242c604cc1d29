-- Server views of an account set. They are dropped before the migration steps run and created again
-- afterwards, so this file always describes the latest schema. Views use built-in functions only:
-- SQLite refuses application functions inside a schema object.

DROP VIEW IF EXISTS vRptHistoryBill;
DROP VIEW IF EXISTS vRptBankMove;
DROP VIEW IF EXISTS vRptStockMove;
DROP VIEW IF EXISTS vRptStockMoveOther;
DROP VIEW IF EXISTS vRptStockMoveTrade;
DROP VIEW IF EXISTS vRptChargeMove;
DROP VIEW IF EXISTS vRptPayMove;
DROP VIEW IF EXISTS vRptBuyLine;
DROP VIEW IF EXISTS vRptSaleLine;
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

-- Lines of the reports on sales: credit and cash sales, and sales returns with negated figures (Sign).
-- Amount is the amount before tax, TaxAmount the tax in it and Amount_T the line's amount with tax;
-- CostAmount the cost of the goods at the sale's cost price. Report conditions name these columns
-- unqualified; both servers push those on the bills' columns into each arm, where the bills' indexes
-- serve them.
CREATE VIEW vRptSaleLine AS
SELECT t.BillType,
       t.BillNo,
       t.BillDate,
       t.ClientId,
       p.Code AS ClientCode,
       p.Name AS ClientName,
       t.StoreId,
       s.Code AS StoreCode,
       s.Name AS StoreName,
       t.ExeManId,
       e.Code AS ExeManCode,
       e.Name AS ExeManName,
       t.ItemNo,
       t.GoodsId,
       g.Code AS GoodsCode,
       g.Name AS GoodsName,
       g.Unit1 AS Unit,
       g.TypeCode AS GoodsTypeCode,
       t.Sign * COALESCE(t.Quantity, 0) AS Quantity,
       t.TPrice AS Price,
       t.Sign * COALESCE(t.Amount, 0) / (1 + COALESCE(t.TaxRate, 0) / 100.0) AS Amount,
       t.Sign * (COALESCE(t.Amount, 0) - COALESCE(t.Amount, 0) / (1 + COALESCE(t.TaxRate, 0) / 100.0)) AS TaxAmount,
       t.Sign * COALESCE(t.Amount, 0) AS Amount_T,
       t.CPrice,
       t.Sign * COALESCE(t.CPrice, 0) * COALESCE(t.Quantity, 0) AS CostAmount,
       t.Operator,
       t.Memo
FROM (
    SELECT '销售开单' AS BillType, 1 AS Sign, h.BillNo, h.BillDate, h.ClientId, h.StoreId, h.ExeManId, h.Operator,
           h.Memo, d.ItemNo, d.GoodsId, d.Quantity, d.TPrice, d.TaxRate, d.Amount, d.CPrice
    FROM O_Sale1Detail d JOIN O_Sale1 h ON h.BillNo = d.BillNo
    UNION ALL
    SELECT '现款销售' AS BillType, 1 AS Sign, h.BillNo, h.BillDate, h.ClientId, h.StoreId, h.ExeManId, h.Operator,
           h.Memo, d.ItemNo, d.GoodsId, d.Quantity, d.TPrice, d.TaxRate, d.Amount, d.CPrice
    FROM O_Sale2Detail d JOIN O_Sale2 h ON h.BillNo = d.BillNo
    UNION ALL
    SELECT '销售退货' AS BillType, -1 AS Sign, h.BillNo, h.BillDate, h.ClientId, h.StoreId, h.ExeManId, h.Operator,
           h.Memo, d.ItemNo, d.GoodsId, d.Quantity, d.TPrice, d.TaxRate, d.Amount, d.CPrice
    FROM O_SReturnDetail d JOIN O_SReturn h ON h.BillNo = d.BillNo
) t
LEFT JOIN B_Client p ON p.ClientId = t.ClientId
LEFT JOIN B_Store s ON s.StoreId = t.StoreId
LEFT JOIN B_Employ e ON e.EmployID = t.ExeManId
LEFT JOIN B_Goods g ON g.GoodsId = t.GoodsId;

-- Lines of the reports on purchasing: purchases, and purchase returns negated (columns as in vRptSaleLine).
CREATE VIEW vRptBuyLine AS
SELECT t.BillType,
       t.BillNo,
       t.BillDate,
       t.SupplierId,
       p.Code AS SupplierCode,
       p.Name AS SupplierName,
       t.StoreId,
       s.Code AS StoreCode,
       s.Name AS StoreName,
       t.ExeManId,
       e.Code AS ExeManCode,
       e.Name AS ExeManName,
       t.ItemNo,
       t.GoodsId,
       g.Code AS GoodsCode,
       g.Name AS GoodsName,
       g.Unit1 AS Unit,
       g.TypeCode AS GoodsTypeCode,
       t.Sign * COALESCE(t.Quantity, 0) AS Quantity,
       t.TPrice AS Price,
       t.Sign * COALESCE(t.Amount, 0) / (1 + COALESCE(t.TaxRate, 0) / 100.0) AS Amount,
       t.Sign * (COALESCE(t.Amount, 0) - COALESCE(t.Amount, 0) / (1 + COALESCE(t.TaxRate, 0) / 100.0)) AS TaxAmount,
       t.Sign * COALESCE(t.Amount, 0) AS Amount_T,
       t.Operator,
       t.Memo
FROM (
    SELECT '进货开单' AS BillType, 1 AS Sign, h.BillNo, h.BillDate, h.SupplierId, h.StoreId, h.ExeManId, h.Operator,
           h.Memo, d.ItemNo, d.GoodsId, d.Quantity, d.TPrice, d.TaxRate, d.Amount
    FROM I_BuyDetail d JOIN I_Buy h ON h.BillNo = d.BillNo
    UNION ALL
    SELECT '进货退货' AS BillType, -1 AS Sign, h.BillNo, h.BillDate, h.SupplierId, h.StoreId, h.ExeManId, h.Operator,
           h.Memo, d.ItemNo, d.GoodsId, d.Quantity, d.TPrice, d.TaxRate, d.Amount
    FROM I_BReturnDetail d JOIN I_BReturn h ON h.BillNo = d.BillNo
) t
LEFT JOIN B_Supplier p ON p.SupplierId = t.SupplierId
LEFT JOIN B_Store s ON s.StoreId = t.StoreId
LEFT JOIN B_Employ e ON e.EmployID = t.ExeManId
LEFT JOIN B_Goods g ON g.GoodsId = t.GoodsId;

-- What moves a supplier's payable: purchases raise it (SAmount), returns not refunded in cash (RAmount)
-- and payments other than advances (CAmount) lower it.
CREATE VIEW vRptPayMove AS
SELECT h.SupplierId, h.BillDate, h.BillNo, '进货开单' AS BillType, COALESCE(h.Amount, 0) AS SAmount,
       0 AS RAmount, 0 AS CAmount, h.Memo
FROM I_Buy h
UNION ALL
SELECT h.SupplierId, h.BillDate, h.BillNo, '进货退货', 0, COALESCE(h.Amount, 0), 0, h.Memo
FROM I_BReturn h WHERE COALESCE(h.IsRCash, 0) = 0
UNION ALL
SELECT h.SupplierId, h.BillDate, h.BillNo, '进货付款', 0, 0, COALESCE(h.Amount, 0), h.Memo
FROM I_Pay h WHERE COALESCE(h.PayStyle, '') <> '预付款';

-- What moves a client's receivable: credit sales raise it, returns not refunded in cash and receipts
-- other than advances lower it.
CREATE VIEW vRptChargeMove AS
SELECT h.ClientId, h.BillDate, h.BillNo, '销售开单' AS BillType, COALESCE(h.Amount, 0) AS SAmount,
       0 AS RAmount, 0 AS CAmount, h.Memo
FROM O_Sale1 h
UNION ALL
SELECT h.ClientId, h.BillDate, h.BillNo, '销售退货', 0, COALESCE(h.Amount, 0), 0, h.Memo
FROM O_SReturn h WHERE COALESCE(h.IsRCash, 0) = 0
UNION ALL
SELECT h.ClientId, h.BillDate, h.BillNo, '销售收款', 0, 0, COALESCE(h.Amount, 0), h.Memo
FROM O_Charge h WHERE COALESCE(h.ChargeStyle, '') <> '预收款';

-- Every movement of stock, one row per bill line and store, as the bills moved D_Stock: what came in
-- (InQty) and what went out (OutQty), in the goods' first unit. A red reversal's lines carry negated
-- quantities and so take back what the bill moved. A count in progress (IsFinish -1) has moved nothing
-- until it is finished. In two parts: the trade bills (purchases and sales with their returns), whose
-- lines the monthly totals R_StockMonth also keep, and every other bill.
CREATE VIEW vRptStockMoveTrade AS
SELECT '进货开单' AS BillType, h.BillNo, h.BillDate, h.StoreId, d.ItemNo, d.GoodsId,
       COALESCE(d.Quantity, 0) AS InQty, 0 AS OutQty
FROM I_BuyDetail d JOIN I_Buy h ON h.BillNo = d.BillNo
UNION ALL
SELECT '进货退货', h.BillNo, h.BillDate, h.StoreId, d.ItemNo, d.GoodsId, 0, COALESCE(d.Quantity, 0)
FROM I_BReturnDetail d JOIN I_BReturn h ON h.BillNo = d.BillNo
UNION ALL
SELECT '销售开单', h.BillNo, h.BillDate, h.StoreId, d.ItemNo, d.GoodsId, 0, COALESCE(d.Quantity, 0)
FROM O_Sale1Detail d JOIN O_Sale1 h ON h.BillNo = d.BillNo
UNION ALL
SELECT '现款销售', h.BillNo, h.BillDate, h.StoreId, d.ItemNo, d.GoodsId, 0, COALESCE(d.Quantity, 0)
FROM O_Sale2Detail d JOIN O_Sale2 h ON h.BillNo = d.BillNo
UNION ALL
SELECT '销售退货', h.BillNo, h.BillDate, h.StoreId, d.ItemNo, d.GoodsId, COALESCE(d.Quantity, 0), 0
FROM O_SReturnDetail d JOIN O_SReturn h ON h.BillNo = d.BillNo;

CREATE VIEW vRptStockMoveOther AS
SELECT '库存盘点' AS BillType, h.BillNo, h.BillDate, h.StoreId, d.ItemNo, d.GoodsId,
       CASE WHEN d.Quantity > 0 THEN d.Quantity ELSE 0 END AS InQty,
       CASE WHEN d.Quantity < 0 THEN -d.Quantity ELSE 0 END AS OutQty
FROM D_CheckDetail d JOIN D_Check h ON h.BillNo = d.BillNo WHERE COALESCE(h.IsFinish, 0) <> -1
UNION ALL
SELECT '仓库调出', h.BillNo, h.BillDate, h.OutStoreId, d.ItemNo, d.GoodsId, 0, COALESCE(d.Quantity, 0)
FROM D_MoveDetail d JOIN D_Move h ON h.BillNo = d.BillNo
UNION ALL
SELECT '仓库调入', h.BillNo, h.BillDate, h.InStoreId, d.ItemNo, d.GoodsId, COALESCE(d.Quantity, 0), 0
FROM D_MoveDetail d JOIN D_Move h ON h.BillNo = d.BillNo
UNION ALL
SELECT CASE WHEN COALESCE(h.IsCombine, 0) = 1 THEN '组装增加' ELSE '拆卸减少' END, h.BillNo, h.BillDate, h.StoreId,
       0, h.GoodsId, CASE WHEN COALESCE(h.IsCombine, 0) = 1 THEN COALESCE(h.Quantity, 0) ELSE 0 END,
       CASE WHEN COALESCE(h.IsCombine, 0) = 1 THEN 0 ELSE COALESCE(h.Quantity, 0) END
FROM D_Combine h
UNION ALL
SELECT CASE WHEN COALESCE(h.IsCombine, 0) = 1 THEN '组装减少' ELSE '拆卸增加' END, h.BillNo, h.BillDate, h.StoreId,
       d.ItemNo, d.GoodsId, CASE WHEN COALESCE(h.IsCombine, 0) = 1 THEN 0 ELSE COALESCE(d.Quantity, 0) END,
       CASE WHEN COALESCE(h.IsCombine, 0) = 1 THEN COALESCE(d.Quantity, 0) ELSE 0 END
FROM D_CombineDetail d JOIN D_Combine h ON h.BillNo = d.BillNo
UNION ALL
SELECT CASE WHEN h.IsIn = 1 THEN '其他入库' ELSE '其他出库' END, h.BillNo, h.BillDate, h.StoreId, d.ItemNo, d.GoodsId,
       CASE WHEN h.IsIn = 1 THEN COALESCE(d.Quantity, 0) ELSE 0 END,
       CASE WHEN h.IsIn = 1 THEN 0 ELSE COALESCE(d.Quantity, 0) END
FROM D_InOutDetail d JOIN D_InOut h ON h.BillNo = d.BillNo WHERE h.IsIn IN (0, 1)
UNION ALL
SELECT '领料出库', h.BillNo, h.BillDate, h.StoreId, d.ItemNo, d.GoodsId, 0, COALESCE(d.Quantity, 0)
FROM D_DrawDetail d JOIN D_DrawItem h ON h.BillNo = d.BillNo;

CREATE VIEW vRptStockMove AS
SELECT * FROM vRptStockMoveTrade
UNION ALL
SELECT * FROM vRptStockMoveOther;

-- What moves the money of a cash or bank account: AddAmount in, DecAmount out, as the bills moved
-- B_Bank.Amount. Payments and receipts move money unless they only settle against an advance or the
-- balance; returns only when refunded in cash. A bill moved the account by its amount in cents, half away
-- from zero, even one stored before amounts were kept in cents: so does its row here.
CREATE VIEW vRptBankMove AS
SELECT h.BankId, h.BillDate, h.BillNo, '进货付款' AS BillType, 0 AS AddAmount, RoundTo(COALESCE(h.Amount, 0), 2) AS DecAmount,
       h.Memo
FROM I_Pay h WHERE h.PayStyle IN ('应付款', '预付款', '直接付款')
UNION ALL
SELECT h.BankId, h.BillDate, h.BillNo, '进货退货', RoundTo(COALESCE(h.Amount, 0), 2), 0, h.Memo
FROM I_BReturn h WHERE h.IsRCash = 1
UNION ALL
SELECT h.BankId, h.BillDate, h.BillNo, '费用开支', 0, RoundTo(COALESCE(h.Amount, 0), 2), h.Memo
FROM C_Expense h
UNION ALL
SELECT h.BankId, h.BillDate, h.BillNo, '销售收款', RoundTo(COALESCE(h.Amount, 0), 2), 0, h.Memo
FROM O_Charge h WHERE h.ChargeStyle IN ('应收款', '预收款', '直接收款')
UNION ALL
SELECT h.BankId, h.BillDate, h.BillNo, '现款销售', RoundTo(COALESCE(h.Amount, 0), 2), 0, h.Memo
FROM O_Sale2 h
UNION ALL
SELECT h.BankId, h.BillDate, h.BillNo, '销售退货', 0, RoundTo(COALESCE(h.Amount, 0), 2), h.Memo
FROM O_SReturn h WHERE h.IsRCash = 1
UNION ALL
SELECT h.BankId, h.BillDate, h.BillNo, '其它收入', RoundTo(COALESCE(h.Amount, 0), 2), 0, h.Memo
FROM C_Income h
UNION ALL
SELECT h.OutBankId, h.BillDate, h.BillNo, '帐户转出', 0, RoundTo(COALESCE(h.Amount, 0), 2), h.Memo
FROM C_BankInOut h
UNION ALL
SELECT h.InBankId, h.BillDate, h.BillNo, '帐户转入', RoundTo(COALESCE(h.Amount, 0), 2), 0, h.Memo
FROM C_BankInOut h;

-- The bills of every kind for the business log, BillType as its dispatch table names them; a count in
-- progress is a bill only once it is finished.
CREATE VIEW vRptHistoryBill AS
SELECT '进货订单' AS BillType, BillNo, BillDate, Amount, Operator, Memo FROM I_BOrder
UNION ALL SELECT '进货单', BillNo, BillDate, Amount, Operator, Memo FROM I_Buy
UNION ALL SELECT '进货退货单', BillNo, BillDate, Amount, Operator, Memo FROM I_BReturn
UNION ALL SELECT '付款单', BillNo, BillDate, Amount, Operator, Memo FROM I_Pay
UNION ALL SELECT '销售订单', BillNo, BillDate, Amount, Operator, Memo FROM O_SOrder
UNION ALL SELECT '销售单', BillNo, BillDate, Amount, Operator, Memo FROM O_Sale1
UNION ALL SELECT '现款销售单', BillNo, BillDate, Amount, Operator, Memo FROM O_Sale2
UNION ALL SELECT '销售退货单', BillNo, BillDate, Amount, Operator, Memo FROM O_SReturn
UNION ALL SELECT '收款单', BillNo, BillDate, Amount, Operator, Memo FROM O_Charge
UNION ALL SELECT '仓库盘点单', BillNo, BillDate, Amount, Operator, Memo FROM D_Check WHERE COALESCE(IsFinish, 0) <> -1
UNION ALL SELECT '仓库调拨单', BillNo, BillDate, Amount, Operator, Memo FROM D_Move
UNION ALL SELECT '组装/拆卸单', BillNo, BillDate, Amount, Operator, Memo FROM D_Combine
UNION ALL SELECT '其他出入库', BillNo, BillDate, Amount, Operator, Memo FROM D_InOut
UNION ALL SELECT '费用单', BillNo, BillDate, Amount, Operator, Memo FROM C_Expense
UNION ALL SELECT '其它收入单', BillNo, BillDate, Amount, Operator, Memo FROM C_Income
UNION ALL SELECT '银行存取款', BillNo, BillDate, Amount, Operator, Memo FROM C_BankInOut
UNION ALL SELECT '领料单', BillNo, BillDate, Amount, Operator, Memo FROM D_DrawItem
UNION ALL SELECT '组装模型(配料单)', BillNo, BillDate, Amount, Operator, Memo FROM D_MMaterial
UNION ALL SELECT '生产计划单', BillNo, BillDate, Amount, Operator, Memo FROM D_PPlan;

-- Monthly totals of the trade bills (purchases, purchase returns, sales, cash sales, sales returns),
-- kept by their saves: the reports over long periods read a row per goods item or client and month
-- instead of every line, and the lines only for the days before and after the whole months. A row
-- goes when no line counts in it any more (Lines 0). Filled here from the bills already stored (each
-- head with its lines by their key).
CREATE TABLE R_StockMonth (
    GoodsId INTEGER NOT NULL,
    StoreId INTEGER NOT NULL,
    Month DATE NOT NULL,
    InQty DOUBLE PRECISION NOT NULL DEFAULT 0,
    OutQty DOUBLE PRECISION NOT NULL DEFAULT 0,
    Lines INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (GoodsId, StoreId, Month)
);
CREATE TABLE R_SaleGoodsMonth (
    GoodsId INTEGER NOT NULL,
    Month DATE NOT NULL,
    Quantity DOUBLE PRECISION NOT NULL DEFAULT 0,
    Amount DOUBLE PRECISION NOT NULL DEFAULT 0,
    TaxAmount DOUBLE PRECISION NOT NULL DEFAULT 0,
    Amount_T DOUBLE PRECISION NOT NULL DEFAULT 0,
    CostAmount DOUBLE PRECISION NOT NULL DEFAULT 0,
    Lines INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (GoodsId, Month)
);
CREATE TABLE R_SaleClientMonth (
    ClientId INTEGER NOT NULL,
    Month DATE NOT NULL,
    Quantity DOUBLE PRECISION NOT NULL DEFAULT 0,
    Amount DOUBLE PRECISION NOT NULL DEFAULT 0,
    TaxAmount DOUBLE PRECISION NOT NULL DEFAULT 0,
    Amount_T DOUBLE PRECISION NOT NULL DEFAULT 0,
    CostAmount DOUBLE PRECISION NOT NULL DEFAULT 0,
    Lines INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (ClientId, Month)
);
-- The reports read a range of months and sum by goods item or client: these indexes hold all they read.
CREATE INDEX IX_R_StockMonth_Month ON R_StockMonth (Month, GoodsId, StoreId, InQty, OutQty);
CREATE INDEX IX_R_SaleGoodsMonth_Month ON R_SaleGoodsMonth (Month, GoodsId, Quantity, Amount, TaxAmount, Amount_T);
CREATE INDEX IX_R_SaleClientMonth_Month ON R_SaleClientMonth (Month, ClientId, Quantity, Amount, TaxAmount, Amount_T);

INSERT INTO R_StockMonth (GoodsId, StoreId, Month, InQty, OutQty, Lines)
SELECT GoodsId, StoreId, Month, sum(InQty), sum(OutQty), count(*) FROM (
    SELECT d.GoodsId, COALESCE(h.StoreId, 0) AS StoreId, AddDays(h.BillDate, 1 - CAST(substr(CAST(h.BillDate AS VARCHAR(10)), 9, 2) AS INTEGER)) AS Month, COALESCE(d.Quantity, 0) AS InQty, 0 AS OutQty FROM I_Buy h CROSS JOIN I_BuyDetail d WHERE h.BillNo = d.BillNo
    UNION ALL
    SELECT d.GoodsId, COALESCE(h.StoreId, 0) AS StoreId, AddDays(h.BillDate, 1 - CAST(substr(CAST(h.BillDate AS VARCHAR(10)), 9, 2) AS INTEGER)) AS Month, 0 AS InQty, COALESCE(d.Quantity, 0) AS OutQty FROM I_BReturn h CROSS JOIN I_BReturnDetail d WHERE h.BillNo = d.BillNo
    UNION ALL
    SELECT d.GoodsId, COALESCE(h.StoreId, 0) AS StoreId, AddDays(h.BillDate, 1 - CAST(substr(CAST(h.BillDate AS VARCHAR(10)), 9, 2) AS INTEGER)) AS Month, 0 AS InQty, COALESCE(d.Quantity, 0) AS OutQty FROM O_Sale1 h CROSS JOIN O_Sale1Detail d WHERE h.BillNo = d.BillNo
    UNION ALL
    SELECT d.GoodsId, COALESCE(h.StoreId, 0) AS StoreId, AddDays(h.BillDate, 1 - CAST(substr(CAST(h.BillDate AS VARCHAR(10)), 9, 2) AS INTEGER)) AS Month, 0 AS InQty, COALESCE(d.Quantity, 0) AS OutQty FROM O_Sale2 h CROSS JOIN O_Sale2Detail d WHERE h.BillNo = d.BillNo
    UNION ALL
    SELECT d.GoodsId, COALESCE(h.StoreId, 0) AS StoreId, AddDays(h.BillDate, 1 - CAST(substr(CAST(h.BillDate AS VARCHAR(10)), 9, 2) AS INTEGER)) AS Month, COALESCE(d.Quantity, 0) AS InQty, 0 AS OutQty FROM O_SReturn h CROSS JOIN O_SReturnDetail d WHERE h.BillNo = d.BillNo
) t GROUP BY GoodsId, StoreId, Month;

INSERT INTO R_SaleGoodsMonth (GoodsId, Month, Quantity, Amount, TaxAmount, Amount_T, CostAmount, Lines)
SELECT GoodsId, Month, sum(Quantity), sum(Amount), sum(TaxAmount), sum(Amount_T), sum(CostAmount), count(*) FROM (
    SELECT d.GoodsId AS GoodsId, AddDays(h.BillDate, 1 - CAST(substr(CAST(h.BillDate AS VARCHAR(10)), 9, 2) AS INTEGER)) AS Month, 1 * COALESCE(d.Quantity, 0) AS Quantity, 1 * COALESCE(d.Amount, 0) / (1 + COALESCE(d.TaxRate, 0) / 100.0) AS Amount, 1 * (COALESCE(d.Amount, 0) - COALESCE(d.Amount, 0) / (1 + COALESCE(d.TaxRate, 0) / 100.0)) AS TaxAmount, 1 * COALESCE(d.Amount, 0) AS Amount_T, 1 * COALESCE(d.CPrice, 0) * COALESCE(d.Quantity, 0) AS CostAmount FROM O_Sale1 h CROSS JOIN O_Sale1Detail d WHERE h.BillNo = d.BillNo
    UNION ALL
    SELECT d.GoodsId AS GoodsId, AddDays(h.BillDate, 1 - CAST(substr(CAST(h.BillDate AS VARCHAR(10)), 9, 2) AS INTEGER)) AS Month, 1 * COALESCE(d.Quantity, 0) AS Quantity, 1 * COALESCE(d.Amount, 0) / (1 + COALESCE(d.TaxRate, 0) / 100.0) AS Amount, 1 * (COALESCE(d.Amount, 0) - COALESCE(d.Amount, 0) / (1 + COALESCE(d.TaxRate, 0) / 100.0)) AS TaxAmount, 1 * COALESCE(d.Amount, 0) AS Amount_T, 1 * COALESCE(d.CPrice, 0) * COALESCE(d.Quantity, 0) AS CostAmount FROM O_Sale2 h CROSS JOIN O_Sale2Detail d WHERE h.BillNo = d.BillNo
    UNION ALL
    SELECT d.GoodsId AS GoodsId, AddDays(h.BillDate, 1 - CAST(substr(CAST(h.BillDate AS VARCHAR(10)), 9, 2) AS INTEGER)) AS Month, -1 * COALESCE(d.Quantity, 0) AS Quantity, -1 * COALESCE(d.Amount, 0) / (1 + COALESCE(d.TaxRate, 0) / 100.0) AS Amount, -1 * (COALESCE(d.Amount, 0) - COALESCE(d.Amount, 0) / (1 + COALESCE(d.TaxRate, 0) / 100.0)) AS TaxAmount, -1 * COALESCE(d.Amount, 0) AS Amount_T, -1 * COALESCE(d.CPrice, 0) * COALESCE(d.Quantity, 0) AS CostAmount FROM O_SReturn h CROSS JOIN O_SReturnDetail d WHERE h.BillNo = d.BillNo
) t GROUP BY GoodsId, Month;

INSERT INTO R_SaleClientMonth (ClientId, Month, Quantity, Amount, TaxAmount, Amount_T, CostAmount, Lines)
SELECT ClientId, Month, sum(Quantity), sum(Amount), sum(TaxAmount), sum(Amount_T), sum(CostAmount), count(*) FROM (
    SELECT COALESCE(h.ClientId, 0) AS ClientId, AddDays(h.BillDate, 1 - CAST(substr(CAST(h.BillDate AS VARCHAR(10)), 9, 2) AS INTEGER)) AS Month, 1 * COALESCE(d.Quantity, 0) AS Quantity, 1 * COALESCE(d.Amount, 0) / (1 + COALESCE(d.TaxRate, 0) / 100.0) AS Amount, 1 * (COALESCE(d.Amount, 0) - COALESCE(d.Amount, 0) / (1 + COALESCE(d.TaxRate, 0) / 100.0)) AS TaxAmount, 1 * COALESCE(d.Amount, 0) AS Amount_T, 1 * COALESCE(d.CPrice, 0) * COALESCE(d.Quantity, 0) AS CostAmount FROM O_Sale1 h CROSS JOIN O_Sale1Detail d WHERE h.BillNo = d.BillNo
    UNION ALL
    SELECT COALESCE(h.ClientId, 0) AS ClientId, AddDays(h.BillDate, 1 - CAST(substr(CAST(h.BillDate AS VARCHAR(10)), 9, 2) AS INTEGER)) AS Month, 1 * COALESCE(d.Quantity, 0) AS Quantity, 1 * COALESCE(d.Amount, 0) / (1 + COALESCE(d.TaxRate, 0) / 100.0) AS Amount, 1 * (COALESCE(d.Amount, 0) - COALESCE(d.Amount, 0) / (1 + COALESCE(d.TaxRate, 0) / 100.0)) AS TaxAmount, 1 * COALESCE(d.Amount, 0) AS Amount_T, 1 * COALESCE(d.CPrice, 0) * COALESCE(d.Quantity, 0) AS CostAmount FROM O_Sale2 h CROSS JOIN O_Sale2Detail d WHERE h.BillNo = d.BillNo
    UNION ALL
    SELECT COALESCE(h.ClientId, 0) AS ClientId, AddDays(h.BillDate, 1 - CAST(substr(CAST(h.BillDate AS VARCHAR(10)), 9, 2) AS INTEGER)) AS Month, -1 * COALESCE(d.Quantity, 0) AS Quantity, -1 * COALESCE(d.Amount, 0) / (1 + COALESCE(d.TaxRate, 0) / 100.0) AS Amount, -1 * (COALESCE(d.Amount, 0) - COALESCE(d.Amount, 0) / (1 + COALESCE(d.TaxRate, 0) / 100.0)) AS TaxAmount, -1 * COALESCE(d.Amount, 0) AS Amount_T, -1 * COALESCE(d.CPrice, 0) * COALESCE(d.Quantity, 0) AS CostAmount FROM O_SReturn h CROSS JOIN O_SReturnDetail d WHERE h.BillNo = d.BillNo
) t GROUP BY ClientId, Month;

-- @procedure InOutItemTotal
-- @params StartDate, EndDate, GoodsCode, GoodsName, GoodsTypeCode, StoreId, %Cond
-- Purchase, sale and stock in one row per goods item for the days StartDate to EndDate: the quantity
-- before the first day, purchases and sales (returns netted) with their amounts, the other movements in
-- and out (moves, counts, assembly, other in/out, draws) and the quantity after the last day.
-- Arguments as GoodsInOutTotal's.
SELECT * FROM (
    SELECT g.GoodsId, g.Code AS GoodsCode, g.Name AS GoodsName, g.Unit1 AS Unit, g.TypeCode AS GoodsTypeCode,
           COALESCE(s.Quantity, 0) - COALESCE(a.InQty, 0) + COALESCE(a.OutQty, 0) - COALESCE(m.InQty, 0)
               + COALESCE(m.OutQty, 0) AS StockQty_S,
           COALESCE(m.BuyQty, 0) AS BuyQty,
           COALESCE(b.Amount, 0) AS BuyAmount,
           COALESCE(m.SaleQty, 0) AS SaleQty,
           COALESCE(l.Amount, 0) AS SaleAmount,
           COALESCE(m.OtherInQty, 0) AS OtherInQty,
           COALESCE(m.OtherOutQty, 0) AS OtherOutQty,
           COALESCE(s.Quantity, 0) - COALESCE(a.InQty, 0) + COALESCE(a.OutQty, 0) AS StockQty_E
    FROM B_Goods g
    LEFT JOIN (SELECT GoodsId, sum(Quantity) AS Quantity FROM D_Stock
               WHERE :StoreId < 0 OR StoreId = :StoreId GROUP BY GoodsId) s ON s.GoodsId = g.GoodsId
    LEFT JOIN (SELECT GoodsId, sum(InQty) AS InQty, sum(OutQty) AS OutQty,
                      sum(CASE WHEN BillType IN ('进货开单', '进货退货') THEN InQty - OutQty ELSE 0 END) AS BuyQty,
                      sum(CASE WHEN BillType IN ('销售开单', '现款销售', '销售退货') THEN OutQty - InQty ELSE 0 END)
                          AS SaleQty,
                      sum(CASE WHEN BillType IN ('进货开单', '进货退货', '销售开单', '现款销售', '销售退货') THEN 0
                               ELSE InQty END) AS OtherInQty,
                      sum(CASE WHEN BillType IN ('进货开单', '进货退货', '销售开单', '现款销售', '销售退货') THEN 0
                               ELSE OutQty END) AS OtherOutQty
               FROM vRptStockMove
               WHERE BillDate >= :StartDate AND BillDate <= :EndDate AND (:StoreId < 0 OR StoreId = :StoreId)
               GROUP BY GoodsId) m ON m.GoodsId = g.GoodsId
    LEFT JOIN (SELECT GoodsId, sum(InQty) AS InQty, sum(OutQty) AS OutQty FROM vRptStockMove
               WHERE BillDate > :EndDate AND (:StoreId < 0 OR StoreId = :StoreId)
               GROUP BY GoodsId) a ON a.GoodsId = g.GoodsId
    LEFT JOIN (SELECT GoodsId, sum(Amount_T) AS Amount FROM vRptBuyLine
               WHERE BillDate >= :StartDate AND BillDate <= :EndDate AND (:StoreId < 0 OR StoreId = :StoreId)
               GROUP BY GoodsId) b ON b.GoodsId = g.GoodsId
    LEFT JOIN (SELECT GoodsId, sum(Amount_T) AS Amount FROM vRptSaleLine
               WHERE BillDate >= :StartDate AND BillDate <= :EndDate AND (:StoreId < 0 OR StoreId = :StoreId)
               GROUP BY GoodsId) l ON l.GoodsId = g.GoodsId
    WHERE g.IsStock = 1
      AND g.Code LIKE COALESCE(CAST(:GoodsCode AS VARCHAR(200)), '') || '%' ESCAPE '!'
      AND g.Name LIKE '%' || COALESCE(CAST(:GoodsName AS VARCHAR(200)), '') || '%' ESCAPE '!'
      AND COALESCE(g.TypeCode, '') LIKE COALESCE(CAST(:GoodsTypeCode AS VARCHAR(200)), '') || '%' ESCAPE '!'
) t
WHERE (StockQty_S <> 0 OR StockQty_E <> 0 OR BuyQty <> 0 OR SaleQty <> 0 OR OtherInQty <> 0 OR OtherOutQty <> 0)
  AND (:%Cond)
ORDER BY GoodsCode

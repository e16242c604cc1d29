-- @procedure GoodsInOutTotal
-- @params StartDate, EndDate, GoodsCode, GoodsName, GoodsTypeCode, StoreId, %Cond, HeadEnd, TailStart, MonthFrom, MonthTo, AfterMonth
-- The stock quantity summary: one row per stock-kept goods item that had stock or moved, with its
-- quantity before the first day (StockQty_S), what came in and went out in the days StartDate to
-- EndDate and its quantity after the last day (StockQty_E), in store StoreId or in every store (-1).
-- The quantities are counted back from the stock on hand, so opening stock entered without a bill counts.
-- Goods are chosen by code and type code from their start and by a part of the name (empty or null: all),
-- each given with LIKE's "%", "_" and "!" escaped by "!", so a typed one matches only itself.
-- %Cond is a condition on the result's columns built by the program.
-- The trade bills' movements come from their monthly totals for the months MonthFrom up to (not
-- including) MonthTo that the days cover whole, and from their lines for the days StartDate up to (not
-- including) HeadEnd and TailStart to EndDate; those after the last day from the totals from AfterMonth
-- on and the lines before it. The other bills' movements come from their lines.
SELECT * FROM (
    SELECT g.GoodsId, g.Code AS GoodsCode, g.Name AS GoodsName, g.Unit1 AS Unit, g.TypeCode AS GoodsTypeCode,
           g.CPrice,
           COALESCE(s.Quantity, 0) - COALESCE(a.InQty, 0) + COALESCE(a.OutQty, 0) - COALESCE(m.InQty, 0)
               + COALESCE(m.OutQty, 0) AS StockQty_S,
           COALESCE(m.InQty, 0) AS InQty,
           COALESCE(m.OutQty, 0) AS OutQty,
           COALESCE(s.Quantity, 0) - COALESCE(a.InQty, 0) + COALESCE(a.OutQty, 0) AS StockQty_E
    FROM B_Goods g
    LEFT JOIN (SELECT GoodsId, sum(Quantity) AS Quantity FROM D_Stock
               WHERE :StoreId < 0 OR StoreId = :StoreId GROUP BY GoodsId) s ON s.GoodsId = g.GoodsId
    LEFT JOIN (SELECT GoodsId, sum(InQty) AS InQty, sum(OutQty) AS OutQty FROM (
                   SELECT GoodsId, sum(InQty) AS InQty, sum(OutQty) AS OutQty FROM R_StockMonth
                   WHERE Month >= :MonthFrom AND Month < :MonthTo AND (:StoreId < 0 OR StoreId = :StoreId)
                   GROUP BY GoodsId
                   UNION ALL
                   SELECT GoodsId, sum(InQty), sum(OutQty) FROM vRptStockMoveTrade
                   WHERE BillDate >= :StartDate AND BillDate < :HeadEnd AND (:StoreId < 0 OR StoreId = :StoreId)
                   GROUP BY GoodsId
                   UNION ALL
                   SELECT GoodsId, sum(InQty), sum(OutQty) FROM vRptStockMoveTrade
                   WHERE BillDate >= :TailStart AND BillDate <= :EndDate AND (:StoreId < 0 OR StoreId = :StoreId)
                   GROUP BY GoodsId
                   UNION ALL
                   SELECT GoodsId, sum(InQty), sum(OutQty) FROM vRptStockMoveOther
                   WHERE BillDate >= :StartDate AND BillDate <= :EndDate AND (:StoreId < 0 OR StoreId = :StoreId)
                   GROUP BY GoodsId) w
               GROUP BY GoodsId) m ON m.GoodsId = g.GoodsId
    LEFT JOIN (SELECT GoodsId, sum(InQty) AS InQty, sum(OutQty) AS OutQty FROM (
                   SELECT GoodsId, sum(InQty) AS InQty, sum(OutQty) AS OutQty FROM R_StockMonth
                   WHERE Month >= :AfterMonth AND (:StoreId < 0 OR StoreId = :StoreId)
                   GROUP BY GoodsId
                   UNION ALL
                   SELECT GoodsId, sum(InQty), sum(OutQty) FROM vRptStockMoveTrade
                   WHERE BillDate > :EndDate AND BillDate < :AfterMonth AND (:StoreId < 0 OR StoreId = :StoreId)
                   GROUP BY GoodsId
                   UNION ALL
                   SELECT GoodsId, sum(InQty), sum(OutQty) FROM vRptStockMoveOther
                   WHERE BillDate > :EndDate AND (:StoreId < 0 OR StoreId = :StoreId)
                   GROUP BY GoodsId) w
               GROUP BY GoodsId) a ON a.GoodsId = g.GoodsId
    WHERE g.IsStock = 1
      AND g.Code LIKE COALESCE(CAST(:GoodsCode AS VARCHAR(200)), '') || '%' ESCAPE '!'
      AND g.Name LIKE '%' || COALESCE(CAST(:GoodsName AS VARCHAR(200)), '') || '%' ESCAPE '!'
      AND COALESCE(g.TypeCode, '') LIKE COALESCE(CAST(:GoodsTypeCode AS VARCHAR(200)), '') || '%' ESCAPE '!'
) t
WHERE (StockQty_S <> 0 OR InQty <> 0 OR OutQty <> 0 OR StockQty_E <> 0) AND (:%Cond)
ORDER BY GoodsCode

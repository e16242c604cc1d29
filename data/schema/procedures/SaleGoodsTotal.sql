-- @procedure SaleGoodsTotal
-- @params StartDate, EndDate, HeadEnd, TailStart, MonthFrom, MonthTo
-- The goods sales summary for the days StartDate to EndDate, the rows of frmRptGoodsSale_T's statement
-- with that window as its condition: from the monthly totals for the months MonthFrom up to (not
-- including) MonthTo that the days cover whole, and from the sale lines for the days StartDate up to
-- (not including) HeadEnd and TailStart to EndDate.
SELECT a.GoodsId, m.Code AS GoodsCode, m.Name AS GoodsName, m.Unit1 AS Unit, a.Quantity,
       CASE WHEN a.Quantity <> 0 THEN a.Amount_T / a.Quantity END AS Price, a.Amount, a.TaxAmount, a.Amount_T
FROM (
    SELECT GoodsId, sum(Quantity) AS Quantity, sum(Amount) AS Amount, sum(TaxAmount) AS TaxAmount,
           sum(Amount_T) AS Amount_T
    FROM (
        SELECT GoodsId, sum(Quantity) AS Quantity, sum(Amount) AS Amount, sum(TaxAmount) AS TaxAmount,
               sum(Amount_T) AS Amount_T
        FROM R_SaleGoodsMonth WHERE Month >= :MonthFrom AND Month < :MonthTo GROUP BY GoodsId
        UNION ALL
        SELECT GoodsId, sum(Quantity), sum(Amount), sum(TaxAmount), sum(Amount_T)
        FROM vRptSaleLine WHERE BillDate >= :StartDate AND BillDate < :HeadEnd GROUP BY GoodsId
        UNION ALL
        SELECT GoodsId, sum(Quantity), sum(Amount), sum(TaxAmount), sum(Amount_T)
        FROM vRptSaleLine WHERE BillDate >= :TailStart AND BillDate <= :EndDate GROUP BY GoodsId
    ) w
    GROUP BY GoodsId
) a
LEFT JOIN B_Goods m ON m.GoodsId = a.GoodsId
ORDER BY GoodsCode

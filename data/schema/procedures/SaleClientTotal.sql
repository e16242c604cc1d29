-- @procedure SaleClientTotal
-- @params StartDate, EndDate, HeadEnd, TailStart, MonthFrom, MonthTo
-- The client sales summary for the days StartDate to EndDate, the rows of frmRptClientSale_T's
-- statement with that window as its condition, taken as SaleGoodsTotal takes them (the totals keep a
-- sale without client under ClientId -1; 0 is the walk-in client).
SELECT a.ClientId, m.Code AS ClientCode, m.Name AS ClientName, a.Quantity, a.Amount, a.TaxAmount, a.Amount_T
FROM (
    SELECT ClientId, sum(Quantity) AS Quantity, sum(Amount) AS Amount, sum(TaxAmount) AS TaxAmount,
           sum(Amount_T) AS Amount_T
    FROM (
        SELECT NULLIF(ClientId, -1) AS ClientId, sum(Quantity) AS Quantity, sum(Amount) AS Amount,
               sum(TaxAmount) AS TaxAmount, sum(Amount_T) AS Amount_T
        FROM R_SaleClientMonth WHERE Month >= :MonthFrom AND Month < :MonthTo GROUP BY ClientId
        UNION ALL
        SELECT ClientId, sum(Quantity), sum(Amount), sum(TaxAmount), sum(Amount_T)
        FROM vRptSaleLine WHERE BillDate >= :StartDate AND BillDate < :HeadEnd GROUP BY ClientId
        UNION ALL
        SELECT ClientId, sum(Quantity), sum(Amount), sum(TaxAmount), sum(Amount_T)
        FROM vRptSaleLine WHERE BillDate >= :TailStart AND BillDate <= :EndDate GROUP BY ClientId
    ) w
    GROUP BY ClientId
) a
LEFT JOIN B_Client m ON m.ClientId = a.ClientId
ORDER BY ClientCode

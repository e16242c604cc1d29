-- @procedure PayTotal
-- @params StartDate, EndDate, %Cond
-- One row per supplier of the payable ledger for the days StartDate to EndDate (texts "YYYY-MM-DD"): the
-- balance before the first day (the opening payable and every movement before it), the period's increase
-- and decrease and the balance after the last day. Those with neither a balance nor a movement are left
-- out. %Cond is a condition on these columns built by the program (values already literals).
SELECT * FROM (
    SELECT p.SupplierId, p.Code AS SupplierCode, p.Name AS SupplierName,
           COALESCE(p.FirstPay, 0) + COALESCE(b.Amount, 0) AS Amount_Start,
           COALESCE(m.AddAmount, 0) AS Amount_Add,
           COALESCE(m.DecAmount, 0) AS Amount_Dec,
           COALESCE(p.FirstPay, 0) + COALESCE(b.Amount, 0) + COALESCE(m.AddAmount, 0) - COALESCE(m.DecAmount, 0)
               AS Amount_End,
           COALESCE(m.Moves, 0) AS Moves
    FROM B_Supplier p
    LEFT JOIN (SELECT SupplierId, sum(SAmount - RAmount - CAmount) AS Amount
               FROM vRptPayMove WHERE BillDate < :StartDate GROUP BY SupplierId) b ON b.SupplierId = p.SupplierId
    LEFT JOIN (SELECT SupplierId, sum(SAmount) AS AddAmount, sum(RAmount + CAmount) AS DecAmount, count(*) AS Moves
               FROM vRptPayMove WHERE BillDate >= :StartDate AND BillDate <= :EndDate GROUP BY SupplierId) m
           ON m.SupplierId = p.SupplierId
) a
WHERE (Amount_Start <> 0 OR Moves > 0) AND (:%Cond)
ORDER BY SupplierCode

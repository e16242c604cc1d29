-- @procedure ChargeTotal
-- @params StartDate, EndDate, %Cond
-- One row per client of the receivable ledger for the days StartDate to EndDate (texts "YYYY-MM-DD"): the
-- balance before the first day (the opening receivable and every movement before it), the period's increase
-- and decrease and the balance after the last day. Those with neither a balance nor a movement are left
-- out. %Cond is a condition on these columns built by the program (values already literals).
SELECT * FROM (
    SELECT p.ClientId, p.Code AS ClientCode, p.Name AS ClientName,
           COALESCE(p.FirstReceive, 0) + COALESCE(b.Amount, 0) AS Amount_Start,
           COALESCE(m.AddAmount, 0) AS Amount_Add,
           COALESCE(m.DecAmount, 0) AS Amount_Dec,
           COALESCE(p.FirstReceive, 0) + COALESCE(b.Amount, 0) + COALESCE(m.AddAmount, 0) - COALESCE(m.DecAmount, 0)
               AS Amount_End,
           COALESCE(m.Moves, 0) AS Moves
    FROM B_Client p
    LEFT JOIN (SELECT ClientId, sum(SAmount - RAmount - CAmount) AS Amount
               FROM vRptChargeMove WHERE BillDate < :StartDate GROUP BY ClientId) b ON b.ClientId = p.ClientId
    LEFT JOIN (SELECT ClientId, sum(SAmount) AS AddAmount, sum(RAmount + CAmount) AS DecAmount, count(*) AS Moves
               FROM vRptChargeMove WHERE BillDate >= :StartDate AND BillDate <= :EndDate GROUP BY ClientId) m
           ON m.ClientId = p.ClientId
) a
WHERE (Amount_Start <> 0 OR Moves > 0) AND (:%Cond)
ORDER BY ClientCode

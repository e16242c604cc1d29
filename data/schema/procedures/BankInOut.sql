-- @procedure BankInOut
-- @params StartDate, EndDate, %Cond
-- One row per cash or bank account for the days StartDate to EndDate (texts "YYYY-MM-DD"): the balance
-- before the first day (the opening amount and every movement before it), the period's money in and out
-- and the balance after the last day. %Cond is a condition on these columns (the alias a may qualify
-- them) built by the program, values already literals.
SELECT * FROM (
    SELECT b.BankID AS BankId, b.Code AS BankCode, b.Name AS BankName,
           COALESCE(b.FirstAmount, 0) + COALESCE(p.Amount, 0) AS Amount_Start,
           COALESCE(m.AddAmount, 0) AS Amount_Add,
           COALESCE(m.DecAmount, 0) AS Amount_Dec,
           COALESCE(b.FirstAmount, 0) + COALESCE(p.Amount, 0) + COALESCE(m.AddAmount, 0) - COALESCE(m.DecAmount, 0)
               AS Amount_End
    FROM B_Bank b
    LEFT JOIN (SELECT BankId, sum(AddAmount - DecAmount) AS Amount
               FROM vRptBankMove WHERE BillDate < :StartDate GROUP BY BankId) p ON p.BankId = b.BankID
    LEFT JOIN (SELECT BankId, sum(AddAmount) AS AddAmount, sum(DecAmount) AS DecAmount
               FROM vRptBankMove WHERE BillDate >= :StartDate AND BillDate <= :EndDate GROUP BY BankId) m
           ON m.BankId = b.BankID
) a
WHERE (:%Cond)
ORDER BY BankCode

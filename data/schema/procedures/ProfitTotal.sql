-- @procedure ProfitTotal
-- @params StartDate, EndDate
-- The profit statement of the days StartDate to EndDate, one line per item in ItemNo order: sales before
-- tax (returns netted) less their cost gives the gross profit; other income, expenses and the gains and
-- losses of stock counts (finished ones: a count in progress has changed nothing) lead to the profit.
-- The lines add up: 3 = 1 - 2, 7 = 3 + 4 - 5 + 6.
WITH s AS (
    SELECT COALESCE(sum(Amount), 0) AS Amount, COALESCE(sum(CostAmount), 0) AS Cost FROM vRptSaleLine
    WHERE BillDate >= :StartDate AND BillDate <= :EndDate
), o AS (
    SELECT (SELECT COALESCE(sum(Amount), 0) FROM C_Income WHERE BillDate >= :StartDate AND BillDate <= :EndDate)
               AS Income,
           (SELECT COALESCE(sum(Amount), 0) FROM C_Expense WHERE BillDate >= :StartDate AND BillDate <= :EndDate)
               AS Expense,
           (SELECT COALESCE(sum(d.Amount), 0) FROM D_CheckDetail d JOIN D_Check h ON h.BillNo = d.BillNo
            WHERE h.BillDate >= :StartDate AND h.BillDate <= :EndDate AND COALESCE(h.IsFinish, 0) <> -1)
               AS CheckAmount
)
SELECT ItemNo, ItemName, Amount FROM (
    SELECT 1 AS ItemNo, '一、销售收入' AS ItemName, s.Amount AS Amount FROM s
    UNION ALL SELECT 2, '减：销售成本', s.Cost FROM s
    UNION ALL SELECT 3, '二、销售毛利', s.Amount - s.Cost FROM s
    UNION ALL SELECT 4, '加：其它收入', o.Income FROM o
    UNION ALL SELECT 5, '减：费用支出', o.Expense FROM o
    UNION ALL SELECT 6, '加：库存盘点损益', o.CheckAmount FROM o
    UNION ALL SELECT 7, '三、利润总额', s.Amount - s.Cost + o.Income - o.Expense + o.CheckAmount FROM s, o
) t
ORDER BY ItemNo

-- @procedure GoodsInOutDetail
-- @params StartDate, EndDate, GoodsCode, GoodsName, GoodsTypeCode, StoreId, %Cond
-- The stock quantity detail: every movement of the chosen goods in the days StartDate to EndDate, in
-- store StoreId or in every store (-1), by goods and date (of a move, what left before what came). Arguments as GoodsInOutTotal's.
SELECT * FROM (
    SELECT m.BillType, m.BillNo, m.BillDate, m.ItemNo, m.StoreId, st.Code AS StoreCode, st.Name AS StoreName,
           g.GoodsId, g.Code AS GoodsCode, g.Name AS GoodsName, g.Unit1 AS Unit, g.TypeCode AS GoodsTypeCode,
           m.InQty, m.OutQty
    FROM vRptStockMove m
    JOIN B_Goods g ON g.GoodsId = m.GoodsId
    LEFT JOIN B_Store st ON st.StoreId = m.StoreId
    WHERE m.BillDate >= :StartDate AND m.BillDate <= :EndDate AND (:StoreId < 0 OR m.StoreId = :StoreId)
      AND g.IsStock = 1
      AND g.Code LIKE COALESCE(CAST(:GoodsCode AS VARCHAR(200)), '') || '%' ESCAPE '!'
      AND g.Name LIKE '%' || COALESCE(CAST(:GoodsName AS VARCHAR(200)), '') || '%' ESCAPE '!'
      AND COALESCE(g.TypeCode, '') LIKE COALESCE(CAST(:GoodsTypeCode AS VARCHAR(200)), '') || '%' ESCAPE '!'
) t
WHERE (:%Cond)
ORDER BY GoodsCode, BillDate, BillNo, ItemNo, InQty

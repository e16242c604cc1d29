-- @procedure GoodsIsUsed
-- @params GoodsId
-- One row, RetValue 1 when stored business data uses the goods item: a bill line, the finished goods
-- of an assembly or an assembly model, a till sale, or stock other than 0 (the goods list removes
-- zero-stock rows itself before deleting an item).
SELECT CASE WHEN
       EXISTS (SELECT 1 FROM D_Stock WHERE GoodsId = :GoodsId AND COALESCE(Quantity, 0) <> 0)
    OR EXISTS (SELECT 1 FROM I_BOrderDetail WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM I_BuyDetail WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM I_BReturnDetail WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM O_SOrderDetail WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM O_Sale1Detail WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM O_Sale2Detail WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM O_SReturnDetail WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM O_ClientBuyDetail WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM D_MoveDetail WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM D_CheckDetail WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM D_Combine WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM D_CombineDetail WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM D_InOutDetail WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM D_MMaterial WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM D_MMaterialDetail WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM D_PPlanDetail WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM D_DrawDetail WHERE GoodsId = :GoodsId)
    OR EXISTS (SELECT 1 FROM PosDetail WHERE GoodsId = :GoodsId)
  THEN 1 ELSE 0 END AS RetValue

-- Goods made by assembly (可组装/拆卸): a stationery gift box and an office set, with a few made before
-- the books began.
INSERT INTO B_Goods (GoodsId, Code, Name, FullName, TypeCode, BarCode, Unit1, Unit2, UnitRate, PArea, CPrice, SPrice1, SPrice2, SPrice3, SPrice4, TopQty, DownQty, IsUsed, IsStock, IsCombine) VALUES (50, '000050', '文具礼盒', '文具礼盒(荧光笔2支、笔记本、回形针)', '001003', '6930000000501', '盒', '箱', 20, '自行组装', 10.0, 16.0, 15.0, 14.0, 13.0, 200, 5, 1, 1, 1);
INSERT INTO B_Goods (GoodsId, Code, Name, FullName, TypeCode, BarCode, Unit1, Unit2, UnitRate, PArea, CPrice, SPrice1, SPrice2, SPrice3, SPrice4, TopQty, DownQty, IsUsed, IsStock, IsCombine) VALUES (51, '000051', '办公装订套装', '办公装订套装(订书机、订书钉2盒)', '001003', '6930000000518', '套', '箱', 20, '自行组装', 15.0, 24.0, 22.0, 20.0, 19.0, 200, 5, 1, 1, 1);
INSERT INTO D_Stock (GoodsId, StoreId, Quantity) VALUES (50, 1, 5);
INSERT INTO D_Stock (GoodsId, StoreId, Quantity) VALUES (51, 1, 3);

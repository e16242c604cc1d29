-- @table B_PayType
-- @upgrade none
-- The usual payment methods of a new set.
INSERT INTO B_PayType (PayTypeID, Code, Name, IsUsed) VALUES (1, '01', '现金', 1);
INSERT INTO B_PayType (PayTypeID, Code, Name, IsUsed) VALUES (2, '02', '支票', 1);
INSERT INTO B_PayType (PayTypeID, Code, Name, IsUsed) VALUES (3, '03', '银行转帐', 1);
INSERT INTO B_PayType (PayTypeID, Code, Name, IsUsed) VALUES (4, '04', '刷卡', 1);
INSERT INTO B_PayType (PayTypeID, Code, Name, IsUsed) VALUES (5, '05', '汇票', 1);

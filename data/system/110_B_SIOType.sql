-- @table B_SIOType
-- @upgrade none
-- The kinds of other stock in/out bills a new set starts with (IsIn 1: stock in, 0: stock out).
INSERT INTO B_SIOType (TypeId, Code, Name, IsIn) VALUES (1, '001', '借进', 1);
INSERT INTO B_SIOType (TypeId, Code, Name, IsIn) VALUES (2, '002', '借进还回', 0);
INSERT INTO B_SIOType (TypeId, Code, Name, IsIn) VALUES (3, '003', '借出', 0);
INSERT INTO B_SIOType (TypeId, Code, Name, IsIn) VALUES (4, '004', '借出还回', 1);

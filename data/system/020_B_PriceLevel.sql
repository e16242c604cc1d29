-- @table B_PriceLevel
-- @upgrade add
-- The sale-price levels a client can have: level N proposes the goods' SPriceN.
INSERT INTO B_PriceLevel (LID, Name) VALUES (1, '零售价') ON CONFLICT DO NOTHING;
INSERT INTO B_PriceLevel (LID, Name) VALUES (2, '批发价') ON CONFLICT DO NOTHING;
INSERT INTO B_PriceLevel (LID, Name) VALUES (3, '大客户价') ON CONFLICT DO NOTHING;
INSERT INTO B_PriceLevel (LID, Name) VALUES (4, '特约价') ON CONFLICT DO NOTHING;

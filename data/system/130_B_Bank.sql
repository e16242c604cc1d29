-- @table B_Bank
-- @upgrade none
-- The cash account of a new set.
INSERT INTO B_Bank (BankID, Code, Name, BankCode, FirstAmount, Amount, IsUsed) VALUES (1, '01', '现金', '', 0, 0, 1);

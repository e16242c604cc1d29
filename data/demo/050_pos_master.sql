-- Demo POS master data: the shop's two tills, its shifts, cashiers with their front-desk rights, the
-- front-desk options, VIP cards of every card and discount type, and the spending bands. The POS bills
-- and the top-ups that use them are demo bills (demo/bills).

INSERT INTO PosMachine (PosMachineId, MachineCode, MachineName, Memo) VALUES (1, '01', '1号收银机', '门市部入口');
INSERT INTO PosMachine (PosMachineId, MachineCode, MachineName, Memo) VALUES (2, '02', '2号收银机', '门市部出口');

INSERT INTO PosClassNo (ClassId, ClassCode, ClassName) VALUES (1, '01', '早班');
INSERT INTO PosClassNo (ClassId, ClassCode, ClassName) VALUES (2, '02', '晚班');

-- Every cashier's front-desk password is "123" (stored as its salted hash).
INSERT INTO PosOperator (OperatorId, Code, Name, Password, SysManager) VALUES (1, '001', '赵敏', '$argon2id$v=19$m=65536,t=2,p=1$oJrWoewYf8e77txZm6nvKw$cpdC/tptEeR6RaaFjAtN1nx3rvAkw/uG5XCRwBjMndY', 1);
INSERT INTO PosOperator (OperatorId, Code, Name, Password, SysManager) VALUES (2, '002', '孙丽', '$argon2id$v=19$m=65536,t=2,p=1$Z9ZPgbR6sdWEJhY5scKSMw$cO+RIb3DftVfUYUHnbsdg6HqDEnPmcEDyx+PjoNFkS0', 0);
INSERT INTO PosOperator (OperatorId, Code, Name, Password, SysManager) VALUES (3, '003', '周杰', '$argon2id$v=19$m=65536,t=2,p=1$7nH9bwLt0Bf/mz/uEIXUdg$yluqI7EjkS1aC+tzC0j03V6LGxgZiVaMpizRii6UJ+Y', 0);

-- The head cashier has every right; the others sell, take returns and see their own takings.
INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (1, 1);
INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (1, 2);
INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (1, 3);
INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (1, 4);
INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (1, 5);
INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (1, 6);
INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (1, 7);
INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (1, 8);
INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (1, 9);
INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (1, 10);
INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (2, 2);
INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (2, 6);
INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (2, 8);
INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (2, 9);
INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (3, 2);
INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (3, 8);

INSERT INTO PosOptions (OptionName, OptionValue) VALUES ('Header1', '演示商贸有限公司');
INSERT INTO PosOptions (OptionName, OptionValue) VALUES ('Header2', '门市部  中山路88号');
INSERT INTO PosOptions (OptionName, OptionValue) VALUES ('Footer1', '谢谢惠顾，欢迎再次光临！');
INSERT INTO PosOptions (OptionName, OptionValue) VALUES ('Footer2', '服务电话 0571-88886666');
INSERT INTO PosOptions (OptionName, OptionValue) VALUES ('Digit', '2');
INSERT INTO PosOptions (OptionName, OptionValue) VALUES ('PointRate', '10');
INSERT INTO PosOptions (OptionName, OptionValue) VALUES ('DiscountCol', '是');
INSERT INTO PosOptions (OptionName, OptionValue) VALUES ('PrintVIPCard', '是');
INSERT INTO PosOptions (OptionName, OptionValue) VALUES ('PrintExeMan', '否');
INSERT INTO PosOptions (OptionName, OptionValue) VALUES ('PrintBillNo', '是');
INSERT INTO PosOptions (OptionName, OptionValue) VALUES ('PrintPoint', '是');
INSERT INTO PosOptions (OptionName, OptionValue) VALUES ('PrintDisAmount', '是');
INSERT INTO PosOptions (OptionName, OptionValue) VALUES ('GoodsOneLine', '否');
INSERT INTO PosOptions (OptionName, OptionValue) VALUES ('NotPointSP', '是');
INSERT INTO PosOptions (OptionName, OptionValue) VALUES ('NotPointLP', '是');
INSERT INTO PosOptions (OptionName, OptionValue) VALUES ('NotPointIP', '否');

-- Balances of the stored-value cards are those their demo top-ups leave.
INSERT INTO B_VIPCards (CardId, CardNo, CardType, DiscountType, HandOutDate, ValidDate, HolderName, HolderId, Discount, Amount, CardState, Password) VALUES (1, 'VIP0001', '储值卡', '会员价消费', '2026-09-01', '2028-08-31', '黄晓明', '330102198805120011', NULL, 0, '有效', '');
INSERT INTO B_VIPCards (CardId, CardNo, CardType, DiscountType, HandOutDate, ValidDate, HolderName, HolderId, Discount, Amount, CardState, Password) VALUES (2, 'VIP0002', '储值卡', '累计消费折扣', '2026-09-15', '2028-09-14', '林小红', '330106199203150042', NULL, 0, '有效', '');
INSERT INTO B_VIPCards (CardId, CardNo, CardType, DiscountType, HandOutDate, ValidDate, HolderName, HolderId, Discount, Amount, CardState, Password) VALUES (3, 'VIP0003', '普通卡', '自定义折扣', '2026-10-08', '2027-10-07', '吴刚', '330104197911300013', 95, 0, '有效', '');
INSERT INTO B_VIPCards (CardId, CardNo, CardType, DiscountType, HandOutDate, ValidDate, HolderName, HolderId, Discount, Amount, CardState, Password) VALUES (4, 'VIP0004', '普通卡', '会员价消费', '2026-10-20', '2027-10-19', '郑爽', '330105199507070024', NULL, 0, '有效', '');
INSERT INTO B_VIPCards (CardId, CardNo, CardType, DiscountType, HandOutDate, ValidDate, HolderName, HolderId, Discount, Amount, CardState, Password) VALUES (5, 'VIP0005', '储值卡', '自定义折扣', '2026-06-01', '2026-11-30', '何平', '330103198101010035', 90, 0, '无效', '');

INSERT INTO B_AutoDiscount (DiscountId, DownAmount, UpAmount, Discount) VALUES (1, 0, 999.99, 98);
INSERT INTO B_AutoDiscount (DiscountId, DownAmount, UpAmount, Discount) VALUES (2, 1000, 4999.99, 95);
INSERT INTO B_AutoDiscount (DiscountId, DownAmount, UpAmount, Discount) VALUES (3, 5000, 99999999, 90);

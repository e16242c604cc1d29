-- @table B_BillNo
-- @upgrade add
-- One numbering row per kind of bill. A number is the prefix, the machine code, the date and a daily
-- sequence; BillDate in the past makes the first number taken restart the counter at 1. An upgrade
-- only adds kinds that are missing, so the counters of a set in use are kept.
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('BOrder', 'JD', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 进货订单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('Buy', 'JH', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 进货单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('BReturn', 'JT', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 进货退货单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('Pay', 'FK', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 付款单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('SOrder', 'XD', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 销售订单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('Sale1', 'XS', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 销售单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('Sale2', 'XK', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 现款销售单，也用于POS日结
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('SReturn', 'XT', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 销售退货单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('Charge', 'SK', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 收款单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('Move', 'DB', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 仓库调拨单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('ClientBuy', 'GM', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 客户购买登记
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('Check', 'PD', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 库存盘点单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('Combine', 'ZZ', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 组装/拆卸单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('StockInOut', 'QT', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 其他出入库单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('MMaterial', 'PL', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 组装模型(配料单)
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('PPlan', 'SC', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 生产计划单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('DrawItem', 'LL', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 领料单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('Expense', 'FY', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 费用单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('Income', 'SR', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 其它收入单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('BankInOut', 'YH', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 银行存取款单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('VIPSaving', 'CZ', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 会员卡充值单
INSERT INTO B_BillNo (BillID, Prefix, MachineID, BillDate, Num) VALUES ('PosBill', 'POS', '', '2000-01-01', 1) ON CONFLICT DO NOTHING; -- 前台POS单

-- @table S_Module
-- @upgrade replace
-- Every module of the rights catalogue: a form (its code is the form's name) or a pseudo-module guarding a
-- detail of forms. The name is the window caption and the text of the system log's entries. MID orders the
-- modules in the rights editor.

-- 系统维护
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (1, 'frmOperator', '操作员及权限', '01');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (2, 'frmSystemLog', '操作日志', '01');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (3, 'frmAccountInfo', '帐套参数', '01');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (4, 'frmBackupDB', '数据备份', '01');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (5, 'frmRestoreDB', '数据恢复', '01');

-- 基本资料
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (6, 'frmSupplier', '供应商资料', '02');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (7, 'frmClient', '客户资料', '02');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (8, 'frmStore', '仓库资料', '02');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (9, 'frmGoods', '货品资料', '02');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (10, 'frmSIOType', '其他出入库类型', '02');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (11, 'frmArea', '地区资料', '02');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (12, 'frmClientType', '客户类别', '02');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (13, 'frmStoreType', '仓库类别', '02');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (14, 'frmGoodsType', '货品类别', '02');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (15, 'frmDepartment', '部门资料', '02');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (16, 'frmEmploy', '员工资料', '02');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (17, 'frmPayType', '收付款方式', '02');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (18, 'frmBank', '现金银行', '02');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (19, 'frmIEType', '收入支出类别', '02');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (20, 'frmPrintBarCode', '条码标签打印', '02');

-- 进货管理
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (21, 'frmBOrder', '进货订单', '03');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (22, 'frmBuy', '进货开单', '03');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (23, 'frmBReturn', '进货退货', '03');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (24, 'frmPay', '进货付款', '03');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (25, 'frmRptSupplier_T', '供应商供货汇总表', '03');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (26, 'frmRptSupplier_D', '供应商供货明细表', '03');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (27, 'frmRptGoodsBuy_T', '商品采购汇总表', '03');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (28, 'frmRptGoodsBuy_D', '商品采购明细表', '03');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (29, 'frmRptExeManBuy_T', '业务员采购汇总表', '03');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (30, 'frmRptExeManBuy_D', '业务员采购明细表', '03');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (31, 'frmRptNotPay_Buy', '进货未付单据', '03');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (32, 'frmRptBOrder_D', '进货订单完成情况', '03');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (33, 'frmRptBOrderAlert', '进货订单到期报警', '03');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (34, 'frmRptPay_T', '应付款帐簿', '03');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (35, 'frmRptPayDetail', '应付帐薄明细', '03');

-- 销售管理
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (36, 'frmSOrder', '销售订单', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (37, 'frmSale1', '销售开单', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (38, 'frmSale2', '现款销售', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (39, 'frmSReturn', '销售退货', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (40, 'frmCharge', '销售收款', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (41, 'frmClientBuy', '客户购买登记', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (42, 'frmRptClientBuy_D', '客户购买登记明细表', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (43, 'frmRptClientSale_T', '客户销售汇总表', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (44, 'frmRptClientSale_D', '客户销售明细表', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (45, 'frmRptGoodsSale_T', '商品销售汇总表', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (46, 'frmRptGoodsSale_D', '商品销售明细表', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (47, 'frmRptExeManSale_T', '业务员销售汇总表', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (48, 'frmRptExeManSale_D', '业务员销售明细表', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (49, 'frmRptStoreSale_T', '仓库销售汇总表', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (50, 'frmRptStoreSale_D', '仓库销售明细表', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (51, 'frmRptGoodsProfit_T', '货品销售毛利汇总表', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (52, 'frmRptSaleProfit_T', '客户销售毛利汇总表', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (53, 'frmRptSaleProfit_D', '销售毛利明细表', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (54, 'frmRptSaleProfit_B', '销售按单毛利', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (55, 'frmRptNotPay_Sale', '销售未收单据', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (56, 'frmRptSOrder_D', '销售订单完成情况', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (57, 'frmRptSOrderAlert', '销售订单超期报警', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (58, 'frmRptCharge_T', '应收款帐簿', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (59, 'frmRptChargeDetail', '应收帐簿明细', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (60, 'frmRptSaleBill', '收款汇总表', '04');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (61, 'frmRptChargeExpiry', '超期应收款报警', '04');

-- 生产管理
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (62, 'frmMMaterial', '组装模型(配料单)', '05');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (63, 'frmPPlan', '生产计划单', '05');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (64, 'frmDrawItem', '领料单', '05');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (65, 'frmCombine', '组装单', '05');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (66, 'frmDisassembly', '拆卸单', '05');

-- 库存管理
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (67, 'frmMove', '仓库调拨单', '06');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (68, 'frmCheck', '库存盘点', '06');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (69, 'frmStockInOut', '其他出入库', '06');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (70, 'frmRptStock_Curr', '当前库存明细表', '06');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (71, 'frmRptGoodsStock', '商品货位报表', '06');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (72, 'frmRptGoodsInOut_T', '库存数量汇总表', '06');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (73, 'frmRptGoodsInOut_D', '库存数量明细表', '06');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (74, 'frmRptMove_T', '仓库调拨汇总表', '06');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (75, 'frmRptMove_D', '仓库调拨明细表', '06');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (76, 'frmRptStockInOut_T', '其它出入库汇总表', '06');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (77, 'frmRptStockInOut_D', '其它出入库明细表', '06');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (78, 'frmRptStockLack_T', '库存不足报警', '06');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (79, 'frmRptStockOver_T', '库存积压报警', '06');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (80, 'frmRptStockLack_D', '库存不足报警(分仓库)', '06');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (81, 'frmRptStockOver_D', '库存积压报警(分仓库)', '06');

-- 现金银行
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (82, 'frmExpense', '费用开支', '07');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (83, 'frmIncome', '其它收入', '07');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (84, 'frmBankInOut', '银行存取款', '07');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (85, 'frmRptBank_T', '现金银行汇总表', '07');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (86, 'frmRptBank_D', '现金银行明细表', '07');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (87, 'frmRptExpense_T', '费用汇总表', '07');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (88, 'frmInCome_T', '其它收入汇总表', '07');

-- 财务管理
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (89, 'frmRptProfitTotal', '经营情况表(利润表)', '08');

-- POS收银管理
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (90, 'frmPosMachine', 'POS机资料', '09');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (91, 'frmPosClassNo', '班次资料', '09');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (92, 'frmPosOperator', '收银员资料', '09');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (93, 'frmPosRightSet', '收银员权限设置', '09');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (94, 'frmVIPCards', '会员资料管理', '09');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (95, 'frmAutoDiscount', '会员折扣设置', '09');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (96, 'frmVIPChangePass', '更改会员密码', '09');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (97, 'frmVIPSaving', '会员卡充值', '09');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (98, 'frmPosBill', 'POS单查询', '09');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (99, 'frmPosOperator_T', '收银员销售汇总表', '09');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (100, 'frmRptPosMachine_T', 'POS机销售汇总表', '09');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (101, 'frmRptClassNo_T', '班次销售汇总', '09');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (102, 'frmPosCloseoff', 'POS销售日结', '09');

-- 经营分析
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (103, 'frmRptClientGoods_T', '客户/货品销售汇总表', '10');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (104, 'frmRptStoreGoods_ST', '仓库/货品销售汇总表', '10');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (105, 'frmRptExeManGoods_ST', '业务员/货品销售汇总表', '10');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (106, 'frmRptSupplierGoods_T', '供应商/货品进货汇总表', '10');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (107, 'frmRptStoreGoods_BT', '仓库/货品进货汇总表', '10');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (108, 'frmRptExeManGoods_BT', '业务员/货品进货汇总表', '10');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (109, 'frmRptInOutItem_T', '进销存一体表', '10');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (110, 'frmHistoryBill', '经营日志', '10');

-- 单据列表
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (111, 'frmBOrderBillList', '采购订单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (112, 'frmBuyBillList', '进货开单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (113, 'frmBReturnBillList', '采购退货单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (114, 'frmSOrderBillList', '销售订单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (115, 'frmSale1BillList', '销售单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (116, 'frmSale2BillList', '现款销售单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (117, 'frmSReturnBillList', '销售退货单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (118, 'frmPayBillList', '付款单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (119, 'frmChargeBillList', '收款单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (120, 'frmMoveBillList', '仓库调拨单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (121, 'frmCheckBillList', '盘点单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (122, 'frmCombineBillList', '组装/拆卸单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (123, 'frmStockInOutList', '其他出入库单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (124, 'frmExpenseBillList', '费用单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (125, 'frmIncomeBillList', '其它收入单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (126, 'frmBankInOutList', '银行存取款单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (127, 'frmDrawItemList', '领料单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (128, 'frmMMaterialList', '配料单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (129, 'frmPPlanList', '生产计划单', '11');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (130, 'frmPosBillList', 'POS单列表', '11');

-- 特殊权限
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (131, 'CPrice', '查看成本价', '12');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (132, 'Price', '查看组装成本', '12');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (133, 'StockQty', '查看库存数量', '12');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (134, 'LowPrice', '低于最低价销售', '12');
INSERT INTO S_Module (MID, ModuleCode, ModuleName, MGroupCode) VALUES (135, 'QueryHisBill', '查询历史单据', '12');

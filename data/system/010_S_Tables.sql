-- @table S_Tables
-- @upgrade replace
-- Every table of an account set with its kind and clearing level. TableType: 0 business records,
-- 1 basic data, 2 system tables (never cleared). Clearing walks RLevel from 8 down to 0 and copying
-- from 0 up to 8, so a table has a higher level than every table it refers to.

-- TableType 0
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_TmpStock', 0, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('M_SystemLog', 0, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('R_StockMonth', 0, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('R_SaleGoodsMonth', 0, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('R_SaleClientMonth', 0, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_CarriedForward', 0, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_Stock', 0, 1);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('O_ClientBuy', 0, 1);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('C_BankInOut', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('C_Expense', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('C_Income', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_Check', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_Combine', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_DrawItem', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_InOut', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_MMaterial', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_Move', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_PPlan', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('I_BOrder', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('I_BReturn', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('I_Buy', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('I_Pay', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('O_Charge', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('O_ClientBuyDetail', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('O_SOrder', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('O_SReturn', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('O_Sale1', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('O_Sale2', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('PosBill', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('PosVIPSaving', 0, 2);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('C_ExpenseDetail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('C_IncomeDetail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_CheckDetail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_CombineDetail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_DrawDetail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_InOutDetail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_MMaterialDetail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_MoveDetail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('D_PPlanDetail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('I_BOrderDetail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('I_BReturnDetail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('I_BuyDetail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('I_PayDetail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('O_ChargeDetail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('O_SOrderDetail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('O_SReturnDetail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('O_Sale1Detail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('O_Sale2Detail', 0, 3);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('PosDetail', 0, 3);
-- TableType 1
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_Area', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_AutoDiscount', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_Bank', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_Client', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_ClientType', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_Department', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_Goods', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_GoodsType', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_IEType', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_Operator', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_PayType', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_SIOType', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_Store', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_StoreType', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_Supplier', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_VIPCards', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('PosClassNo', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('PosMachine', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('PosOperator', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('PosOptions', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('S_UserRight', 1, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_BarCode', 1, 1);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_Employ', 1, 1);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_GoodsCombine', 1, 1);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('PosOperatorRight', 1, 1);
-- TableType 2
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_BillNo', 2, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('B_PriceLevel', 2, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('M_Report', 2, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('Q_ModuleQuery', 2, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('Q_QueryCondition', 2, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('Q_QueryField', 2, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('S_AccountInfo', 2, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('S_Module', 2, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('S_ModuleGroup', 2, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('S_ModuleGroupRight', 2, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('S_Right', 2, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('S_Tables', 2, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('S_VTable', 2, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('S_Version', 2, 0);
INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('S_ViewDlt', 2, 0);

-- @table Q_ModuleQuery
-- @upgrade add
-- The reports' query catalogues, each under the report's module code.
-- Made by reportQueryModulesSql (src/reports/ReportDictionary.h); a test compares this file with it.
INSERT INTO Q_ModuleQuery (ModuleCode, QueryCode) VALUES
    ('frmRptStock_Curr', 'frmRptStock_Curr'),
    ('frmRptGoodsStock', 'frmRptGoodsStock'),
    ('frmRptGoodsInOut_T', 'frmRptGoodsInOut_T'),
    ('frmRptGoodsInOut_D', 'frmRptGoodsInOut_D'),
    ('frmRptMove_T', 'frmRptMove_T'),
    ('frmRptMove_D', 'frmRptMove_D'),
    ('frmRptStockInOut_T', 'frmRptStockInOut_T'),
    ('frmRptStockInOut_D', 'frmRptStockInOut_D'),
    ('frmRptStockLack_T', 'frmRptStockLack_T'),
    ('frmRptStockOver_T', 'frmRptStockOver_T'),
    ('frmRptStockLack_D', 'frmRptStockLack_D'),
    ('frmRptStockOver_D', 'frmRptStockOver_D'),
    ('frmRptBank_T', 'frmRptBank_T'),
    ('frmRptExpense_T', 'frmRptExpense_T'),
    ('frmInCome_T', 'frmInCome_T'),
    ('frmRptProfitTotal', 'frmRptProfitTotal'),
    ('frmRptClientGoods_T', 'frmRptClientGoods_T'),
    ('frmRptStoreGoods_ST', 'frmRptStoreGoods_ST'),
    ('frmRptExeManGoods_ST', 'frmRptExeManGoods_ST'),
    ('frmRptSupplierGoods_T', 'frmRptSupplierGoods_T'),
    ('frmRptStoreGoods_BT', 'frmRptStoreGoods_BT'),
    ('frmRptExeManGoods_BT', 'frmRptExeManGoods_BT'),
    ('frmRptInOutItem_T', 'frmRptInOutItem_T'),
    ('frmHistoryBill', 'frmHistoryBill'),
    ('frmPosOperator_T', 'frmPosOperator_T'),
    ('frmRptPosMachine_T', 'frmRptPosMachine_T'),
    ('frmRptClassNo_T', 'frmRptClassNo_T')
ON CONFLICT (ModuleCode) DO NOTHING;

-- @table Q_ModuleQuery
-- @upgrade add
-- The reports' query catalogues, each under the report's module code.
-- Made by reportQueryModulesSql (src/reports/ReportDictionary.h); a test compares this file with it.
INSERT INTO Q_ModuleQuery (ModuleCode, QueryCode) VALUES
    ('frmRptSupplier_T', 'frmRptSupplier_T'),
    ('frmRptSupplier_D', 'frmRptSupplier_D'),
    ('frmRptGoodsBuy_T', 'frmRptGoodsBuy_T'),
    ('frmRptGoodsBuy_D', 'frmRptGoodsBuy_D'),
    ('frmRptExeManBuy_T', 'frmRptExeManBuy_T'),
    ('frmRptExeManBuy_D', 'frmRptExeManBuy_D'),
    ('frmRptNotPay_Buy', 'frmRptNotPay_Buy'),
    ('frmRptBOrder_D', 'frmRptBOrder_D'),
    ('frmRptBOrderAlert', 'frmRptBOrderAlert'),
    ('frmRptPay_T', 'frmRptPay_T'),
    ('frmRptClientBuy_D', 'frmRptClientBuy_D'),
    ('frmRptClientSale_T', 'frmRptClientSale_T'),
    ('frmRptClientSale_D', 'frmRptClientSale_D'),
    ('frmRptGoodsSale_T', 'frmRptGoodsSale_T'),
    ('frmRptGoodsSale_D', 'frmRptGoodsSale_D'),
    ('frmRptExeManSale_T', 'frmRptExeManSale_T'),
    ('frmRptExeManSale_D', 'frmRptExeManSale_D'),
    ('frmRptStoreSale_T', 'frmRptStoreSale_T'),
    ('frmRptStoreSale_D', 'frmRptStoreSale_D'),
    ('frmRptGoodsProfit_T', 'frmRptGoodsProfit_T'),
    ('frmRptSaleProfit_T', 'frmRptSaleProfit_T'),
    ('frmRptSaleProfit_D', 'frmRptSaleProfit_D'),
    ('frmRptSaleProfit_B', 'frmRptSaleProfit_B'),
    ('frmRptNotPay_Sale', 'frmRptNotPay_Sale'),
    ('frmRptSOrder_D', 'frmRptSOrder_D'),
    ('frmRptSOrderAlert', 'frmRptSOrderAlert'),
    ('frmRptCharge_T', 'frmRptCharge_T'),
    ('frmRptSaleBill', 'frmRptSaleBill')
ON CONFLICT (ModuleCode) DO NOTHING;

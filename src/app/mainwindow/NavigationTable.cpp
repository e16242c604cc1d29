/*
 * Holds the fixed table of the six navigation frames in left-bar order. Each entry gives the
 * frame's class and object names, its selector's name and text, then its pictures and reports.
 * Each item either names a shared main-window action or carries its own caption and form class.
 */
#include "NavigationTable.h"

namespace jxc {

namespace {

// Only the action name is set; the caption stays empty so the shared action's own caption is
// shown.
NavigationItem viaAction(const QString& action) {
    return {{}, action, {}};
}

// Fields follow NavigationItem's order (caption, action, formClass), so the action name stays
// empty and the item opens formClass directly.
NavigationItem form(const QString& caption, const QString& formClass) {
    return {caption, {}, formClass};
}

} // namespace

const QList<NavigationFrameSpec>& navigationFrames() {
    // Built once, on the first call, and returned by reference afterwards. Items repeat across
    // frames (acPay, acCharge and the two ledger reports). Each repeated action name resolves to
    // one shared action, while each repeated form() item becomes a separate action. The system
    // frame has no reports, so its grid stays empty.
    static const QList<NavigationFrameSpec> frames = {
        {"TfrmIBuy",
         "frmIBuy1",
         "lblBuy",
         "进货管理",
         {viaAction("acBOrder"), viaAction("acBuy"), viaAction("acBReturn"), viaAction("acPay")},
         {form("商品进货明细表", "TfrmRptGoodsBuy_D"), form("商品进货汇总表", "TfrmRptGoodsBuy_T"),
          form("供应商供货明细表", "TfrmRptSupplier_D"), form("供应商供货汇总表", "TfrmRptSupplier_T"),
          form("业务员进货明细表", "TfrmRptExeManBuy_D"), form("业务员进货汇总表", "TfrmRptExeManBuy_T"),
          form("应付款帐簿", "TfrmRptPay_T"), form("进货订单完成情况", "TfrmRptBOrder_D")}},
        {"TfrmISale",
         "frmISale1",
         "lblSale",
         "销售管理",
         {viaAction("acSOrder"), viaAction("acSale1"), viaAction("acSReturn"), viaAction("acCharge"),
          viaAction("acSale2")},
         {form("商品销售明细表", "TfrmRptGoodsSale_D"), form("商品销售汇总表", "TfrmRptGoodsSale_T"),
          form("客户销售明细表", "TfrmRptClientSale_D"), form("客户销售汇总表", "TfrmRptClientSale_T"),
          form("业务员销售明细表", "TfrmRptExeManSale_D"), form("业务员销售汇总表", "TfrmRptExeManSale_T"),
          form("应收款帐簿", "TfrmRptCharge_T"), form("销售订单完成情况", "TfrmRptSOrder_D")}},
        {"TfrmIStock",
         "frmIStock1",
         "lblStock",
         "库存管理",
         {viaAction("acCheck"), viaAction("acMove"), viaAction("acCombine")},
         {form("当前库存明细表", "TfrmRptStock_Curr"), form("商品货位报表", "TfrmRptGoodsStock"),
          form("库存数量明细表", "TfrmRptGoodsInOut_D"), form("库存数量汇总表", "TfrmRptGoodsInOut_T"),
          form("库存不足报警", "TfrmRptStockLack_T"), form("库存积压报警", "TfrmRptStockOver_T")}},
        {"TfrmIFinance",
         "frmIFinance1",
         "lblFinance",
         "财务管理",
         {viaAction("acPay"), viaAction("acCharge")},
         {form("应付款帐簿", "TfrmRptPay_T"), form("应收款帐簿", "TfrmRptCharge_T")}},
        {"TfrmIBank",
         "frmIBank1",
         "lblBank",
         "现金银行",
         {form("费用开支", "TfrmExpense"), form("其它收入", "TfrmIncome"),
          form("银行存取款", "TfrmBankInOut")},
         {form("现金银行汇总表", "TfrmRptBank_T"), form("现金银行明细表", "TfrmRptBank_D")}},
        {"TfrmISystem",
         "frmISystem1",
         "lblSystem",
         "系统维护",
         {form("操作员及权限", "TfrmOperator"), form("数据备份", "TfrmBackupDB"),
          form("数据恢复", "TfrmRestoreDB"), form("帐套参数", "TfrmAccountInfo"),
          form("口令设置", "TfrmChangePass")},
         {}},
    };
    return frames;
}

} // namespace jxc

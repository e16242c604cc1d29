/*
 * Describes the main window's menus as plain data: an ordered list of MenuSpec, each with a title,
 * an object name that may be empty and a flat list of entries made by the small helpers, plus a
 * separate table of shared actions that act entries name. Both lists are built once, on the first
 * call, into function-local statics and handed out by reference, so references and pointers into
 * them stay valid. Submenus are not nested: a sub entry opens one, the next endSub closes it, and
 * every entry between them belongs to it.
 */
#include "MainMenuTable.h"

namespace jxc {

namespace {

// A visible entry that opens the form registered under formClass. objectName stays empty unless
// given; most entries have none, while some, such as mnuSystemLog and mnuPPlan, carry one.
MenuEntry form(const QString& caption, const QString& formClass, const QString& objectName = {}) {
    MenuEntry e;
    e.kind = MenuEntry::Form;
    e.caption = caption;
    e.target = formClass;
    e.objectName = objectName;
    return e;
}

// Like form but with visible set to false. The entry stays in the table, so HelpTopics::pageFor
// still finds the form through it: TfrmRptStockLack_D gets 库存管理's page when it has no line of its
// own.
MenuEntry hiddenForm(const QString& caption, const QString& formClass, const QString& objectName = {}) {
    MenuEntry e = form(caption, formClass, objectName);
    e.visible = false;
    return e;
}

// An item running a shared action; with a caption of its own where the menu names it differently.
MenuEntry act(const QString& action, const QString& caption = {}) {
    // Kind Action makes target a name in menuActions rather than a form class; unlike form and
    // cmd, the caption stays empty unless given.
    MenuEntry e;
    e.kind = MenuEntry::Action;
    e.target = action;
    e.caption = caption;
    return e;
}

// A command entry has no target, only a MainCommand. Passing visible as false keeps the command in
// the table but hidden, as for 帐套启用 and 导出系统数据.
MenuEntry cmd(const QString& caption, MainCommand command, const QString& objectName = {},
              bool visible = true) {
    MenuEntry e;
    e.kind = MenuEntry::Command;
    e.caption = caption;
    e.command = command;
    e.objectName = objectName;
    e.visible = visible;
    return e;
}

MenuEntry sep() {
    return MenuEntry{};
}

// Opens a submenu with this caption and object name. It holds every entry up to the next endSub,
// so each sub needs its own endSub later in the same entry list, as under 售后服务 and 会员管理.
MenuEntry sub(const QString& caption, const QString& objectName = {}) {
    MenuEntry e;
    e.kind = MenuEntry::Submenu;
    e.caption = caption;
    e.objectName = objectName;
    return e;
}

// Sets only the kind; caption, target and object name are not set.
MenuEntry endSub() {
    MenuEntry e;
    e.kind = MenuEntry::EndSubmenu;
    return e;
}

// Entries repeat across menus: 组装模型(配料单), acCombine and acDisassembly appear under both 生产管理 and
// 库存管理, 应付款帐簿 and 应收款帐簿 appear under their trade menu and 财务管理, and acPay and acCharge return
// under 财务管理 captioned 付款单 and 收款单. Because pageFor takes the first menu in this order that has a
// help line, reordering menus can change such a form's help page.
QList<MenuSpec> buildMenus() {
    // Each brace group holds a title, an object name ({} where there is none) and the entries. The
    // title, including its (&X) mnemonic, is also the key for menu lines in the manual's topic
    // table, so renaming a title drops that menu's help page unless the table changes with it.
    return {
        {"系统维护(&S)",
         {},
         {
             form("操作员及权限", "TfrmOperator"),
             form("口令设置", "TfrmChangePass"),
             cmd("更换操作员", MainCommand::SwitchOperator, "mnuChangeOperator"),
             form("操作日志", "TfrmSystemLog", "mnuSystemLog"),
             sep(),
             cmd("切换帐套", MainCommand::SwitchAccountSet, "mnuSwitchAccountSet"),
             form("帐套参数", "TfrmAccountInfo"),
             cmd("帐套启用", MainCommand::EnableAccountSet, "mnuEnableAccountSet", false),
             form("帐套清空", "TfrmClearData"),
             form("数据清理", "TfrmDelBillData"),
             sep(),
             form("数据备份", "TfrmBackupDB"),
             form("数据恢复", "TfrmRestoreDB"),
             hiddenForm("数据字典编辑", "TSysView", "mnuEditDataDic"),
             cmd("导出系统数据", MainCommand::ExportSystemData, "mnuExportSysData", false),
             sep(),
             cmd("退出系统", MainCommand::Quit, "mnuQuit"),
         }},
        {"基本资料(&B)",
         {},
         {
             act("acSupplier"),
             act("acClient"),
             act("acStore"),
             act("acGoods"),
             form("其他出入库类型", "TfrmSIOType"),
             sep(),
             act("acArea"),
             act("acClientType"),
             act("acStoreType"),
             act("acGoodsType"),
             sep(),
             act("acDepartment"),
             act("acEmploy"),
             sep(),
             act("acPayType"),
             act("acBank"),
             form("收入支出类别", "TfrmIEType"),
             sep(),
             form("条码标签打印", "TfrmPrintBarCode"),
         }},
        {"进货管理(&I)",
         "mnuIN",
         {
             act("acBOrder"),
             act("acBuy"),
             act("acBReturn"),
             act("acPay"),
             sep(),
             form("供应商供货汇总表", "TfrmRptSupplier_T"),
             form("供应商供货明细表", "TfrmRptSupplier_D"),
             form("商品采购汇总表", "TfrmRptGoodsBuy_T"),
             form("商品采购明细表", "TfrmRptGoodsBuy_D"),
             form("业务员采购汇总表", "TfrmRptExeManBuy_T"),
             form("业务员采购明细表", "TfrmRptExeManBuy_D"),
             sep(),
             form("进货未付单据", "TfrmRptNotPay_Buy"),
             form("进货订单完成情况", "TfrmRptBOrder_D"),
             form("进货订单到期报警", "TfrmRptBOrderAlert"),
             sep(),
             form("应付款帐簿", "TfrmRptPay_T"),
             form("应付帐薄明细", "TfrmRptPayDetail"),
         }},
        {"销售管理(&O)",
         "mnuOut",
         {
             act("acSOrder"),
             act("acSale1"),
             act("acSale2"),
             act("acSReturn"),
             act("acCharge"),
             sep(),
             sub("售后服务", "mnuService"),
             act("acClientBuy"),
             form("客户购买登记明细表", "TfrmRptClientBuy_D"),
             endSub(),
             sep(),
             form("客户销售汇总表", "TfrmRptClientSale_T"),
             form("客户销售明细表", "TfrmRptClientSale_D"),
             form("商品销售汇总表", "TfrmRptGoodsSale_T"),
             form("商品销售明细表", "TfrmRptGoodsSale_D"),
             form("业务员销售汇总表", "TfrmRptExeManSale_T"),
             form("业务员销售明细表", "TfrmRptExeManSale_D"),
             form("仓库销售汇总表", "TfrmRptStoreSale_T"),
             form("仓库销售明细表", "TfrmRptStoreSale_D"),
             sep(),
             form("货品销售毛利汇总表", "TfrmRptGoodsProfit_T"),
             form("客户销售毛利汇总表", "TfrmRptSaleProfit_T"),
             form("销售毛利明细表", "TfrmRptSaleProfit_D"),
             form("销售按单毛利", "TfrmRptSaleProfit_B"),
             sep(),
             form("销售未收单据", "TfrmRptNotPay_Sale"),
             form("销售订单完成情况", "TfrmRptSOrder_D"),
             form("销售订单超期报警", "TfrmRptSOrderAlert"),
             sep(),
             form("应收款帐簿", "TfrmRptCharge_T"),
             form("应收帐簿明细", "TfrmRptChargeDetail"),
             form("收款汇总表", "TfrmRptSaleBill"),
             form("超期应收款报警", "TfrmRptChargeExpiry"),
         }},
        {"生产管理",
         "mnuProduction",
         {
             form("组装模型(配料单)", "TfrmMMaterial"),
             form("生产计划单", "TfrmPPlan", "mnuPPlan"),
             form("领料单", "TfrmDrawItem", "mnuDrawItem"),
             sep(),
             act("acCombine", "货品组装"),
             act("acDisassembly", "货品拆卸"),
         }},
        {"库存管理(&D)",
         "mnuStock",
         {
             act("acMove"),
             act("acCheck"),
             form("其他出入库", "TfrmStockInOut"),
             sep(),
             form("组装模型(配料单)", "TfrmMMaterial", "mnuMMaterial"),
             act("acCombine", "货品组装"),
             act("acDisassembly", "货品拆卸"),
             sep(),
             form("当前库存明细表", "TfrmRptStock_Curr"),
             form("商品货位报表", "TfrmRptGoodsStock"),
             form("库存数量汇总表", "TfrmRptGoodsInOut_T"),
             form("库存数量明细表", "TfrmRptGoodsInOut_D"),
             form("仓库调拨汇总表", "TfrmRptMove_T"),
             form("仓库调拨明细表", "TfrmRptMove_D"),
             form("其它出入库汇总表", "TfrmRptStockInOut_T"),
             form("其它出入库明细表", "TfrmRptStockInOut_D"),
             sep(),
             form("库存不足报警", "TfrmRptStockLack_T"),
             form("库存积压报警", "TfrmRptStockOver_T"),
             hiddenForm("库存不足报警(分仓库)", "TfrmRptStockLack_D"),
             hiddenForm("库存积压报警(分仓库)", "TfrmRptStockOver_D"),
         }},
        {"现金银行",
         {},
         {
             form("费用开支", "TfrmExpense"),
             form("其它收入", "TfrmIncome"),
             form("银行存取款", "TfrmBankInOut"),
             sep(),
             form("现金银行汇总表", "TfrmRptBank_T"),
             form("现金银行明细表", "TfrmRptBank_D"),
             form("费用汇总表", "TfrmRptExpense_T"),
             form("其它收入汇总表", "TfrmInCome_T"),
         }},
        {"财务管理",
         {},
         {
             act("acPay", "付款单"),
             act("acCharge", "收款单"),
             sep(),
             form("应付款帐簿", "TfrmRptPay_T"),
             form("应收款帐簿", "TfrmRptCharge_T"),
             form("经营情况表(利润表)", "TfrmRptProfitTotal"),
         }},
        {"POS收银管理",
         "mnuPOS",
         {
             form("POS机资料", "TfrmPosMachine"),
             form("班次资料", "TfrmPosClassNo"),
             form("收银员资料", "TfrmPosOperator"),
             form("收银员权限设置", "TfrmPosRightSet"),
             form("前台收银设置", "TfrmPosOptions"),
             sep(),
             sub("会员管理"),
             form("会员资料管理", "TfrmVIPCards"),
             form("会员折扣设置", "TfrmAutoDiscount"),
             form("更改会员密码", "TfrmVIPChangePass"),
             form("会员卡充值", "TfrmVIPSaving"),
             endSub(),
             sep(),
             form("POS单查询", "TfrmPosBill"),
             form("收银员销售汇总表", "TfrmPosOperator_T"),
             form("POS机销售汇总表", "TfrmRptPosMachine_T"),
             form("班次销售汇总", "TfrmRptClassNo_T"),
             sep(),
             form("POS销售日结", "TfrmPosCloseOff"),
         }},
        {"经营分析",
         {},
         {
             form("客户/货品销售汇总表", "TfrmRptClientGoods_T"),
             form("仓库/货品销售汇总表", "TfrmRptStoreGoods_ST"),
             form("业务员/货品销售汇总表", "TfrmRptExeManGoods_ST"),
             sep(),
             form("供应商/货品进货汇总表", "TfrmRptSupplierGoods_T"),
             form("仓库/货品进货汇总表", "TfrmRptStoreGoods_BT"),
             form("业务员/货品进货汇总表", "TfrmRptExeManGoods_BT"),
             sep(),
             form("进销存一体表", "TfrmRptInOutItem_T"),
             form("经营日志", "TfrmHistoryBill"),
         }},
        {"帮助",
         {},
         {
             cmd("帮助", MainCommand::Help, "acHelp"),
             cmd("访问我们网站", MainCommand::Website, "mnuWebsite"),
             sep(),
             form("关于...(&A)", "TfrmAbout"),
         }},
    };
}

} // namespace

// The shared actions that act entries refer to: a name, a caption, the form class to open and an
// optional module code. A name missing here makes findMenuAction return nullptr, and HelpTopics
// then treats that act entry as opening no form.
const QList<MenuActionSpec>& menuActions() {
    // acCombine and acDisassembly both open TfrmCombine and differ only in the module code, so
    // pageFor reaches the same form's page through either.
    static const QList<MenuActionSpec> actions = {
        {"acGoods", "货品资料", "TfrmGoods", {}},
        {"acClient", "客户资料", "TfrmClient", {}},
        {"acSupplier", "供应商资料", "TfrmSupplier", {}},
        {"acStore", "仓库资料", "TfrmStore", {}},
        {"acArea", "地区资料", "TfrmArea", {}},
        {"acDepartment", "部门资料", "TfrmDepartment", {}},
        {"acEmploy", "员工资料", "TfrmEmploy", {}},
        {"acPayType", "收付款方式", "TfrmPayType", {}},
        {"acBank", "现金银行", "TfrmBank", {}},
        {"acGoodsType", "货品类别", "TfrmGoodsType", {}},
        {"acClientType", "客户类别", "TfrmClientType", {}},
        {"acStoreType", "仓库类别", "TfrmStoreType", {}},
        {"acBOrder", "进货订单", "TfrmBOrder", {}},
        {"acBuy", "进货开单", "TfrmBuy", {}},
        {"acBReturn", "进货退货", "TfrmBReturn", {}},
        {"acPay", "进货付款", "TfrmPay", {}},
        {"acSOrder", "销售订单", "TfrmSOrder", {}},
        {"acSale1", "销售开单", "TfrmSale1", {}},
        {"acSale2", "现款销售", "TfrmSale2", {}},
        {"acSReturn", "销售退货", "TfrmSReturn", {}},
        {"acCharge", "销售收款", "TfrmCharge", {}},
        {"acMove", "仓库调拨单", "TfrmMove", {}},
        {"acCheck", "库存盘点", "TfrmCheckStock", {}},
        // One form in two modes; the form reads its mode from the module code.
        {"acCombine", "组装单", "TfrmCombine", "frmCombine"},
        {"acDisassembly", "拆卸单", "TfrmCombine", "frmDisassembly"},
        {"acClientBuy", "客户购买登记", "TfrmClientBuy", {}},
    };
    return actions;
}

// Searches linearly in table order and returns a pointer into the static list, or nullptr when no
// action has that name; of two actions with the same name, only the first would ever be found.
const MenuActionSpec* findMenuAction(const QString& name) {
    for (const MenuActionSpec& a : menuActions())
        if (a.name == name) return &a;
    return nullptr;
}

const QList<MenuSpec>& mainMenus() {
    // Built by buildMenus on the first call only; later calls return the same list.
    static const QList<MenuSpec> menus = buildMenus();
    return menus;
}

} // namespace jxc

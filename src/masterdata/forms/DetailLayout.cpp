/*
 * Builds the fixed editor layout of each master-data detail dialog. Each layout pairs a member
 * kind with its page titles and an ordered list of editors, where each editor has a control name,
 * a column, a label, a kind and a page. Per-kind builders assemble these lists, and client and
 * supplier reuse the shared contact and bank groups. detailLayout builds all nine layouts once,
 * keeps them in a function-local static array, and returns the entry whose kind matches.
 */
#include "DetailLayout.h"

#include "masterdata/PickLists.h"

#include <array>

namespace jxc {

namespace {

using K = EditorKind;

// Shared page titles for client, supplier and employee. Editors with page 0 go on the first title
// and editors with page 1 on the second.
const QStringList kTwoPages = {QStringLiteral("基本信息"), QStringLiteral("其它信息")};

// Contact and bank fields that clients and suppliers share.
QList<DetailEditor> partnerContactEditors() {
    // All contact editors sit on page 0. The list is returned by value, so each layout appends its
    // own copy.
    return {{"dbeContactor", "Contactor", "联系人", K::Text, 0},
            {"dbeTel", "Phone", "电话", K::Text, 0},
            {"dbeMobilePhone", "MobilePhone", "手机", K::Text, 0},
            {"dbeFax", "Fax", "传真", K::Text, 0},
            {"dbePostCode", "PostCode", "邮编", K::Text, 0},
            {"dbeAddr", "Address", "地址", K::Text, 0},
            {"dbeEMail", "EMail", "EMail", K::Text, 0}};
}

QList<DetailEditor> partnerBankEditors() {
    // The bank editors go on the second page (page 1), after whatever the caller has already put
    // on page 0.
    return {{"dbeBank", "Bank", "开户银行", K::Text, 1},
            {"dbeBankId", "BankId", "银行帐号", K::Text, 1},
            {"dbeTaxId", "TaxId", "纳税号", K::Text, 1}};
}

// The code, short name, suspension box and opening receivable pass no page, so they keep -1 and
// sit above the pages. The type and area pickers and the full name start page 0.
DetailLayout client() {
    QList<DetailEditor> editors = {
        {"dbeClientCode", "Code", "客户编码", K::Text},
        {"dbeClientShortName", "Name", "客户简称", K::Text},
        {"dbchIsUsed", "IsUsed", "暂停使用", K::Suspended},
        {"dbeCharge", "FirstReceive", "期初应收款：", K::Opening},
        typePickEditor("dbeClientType", "TypeName", "TypeCode", "客户类别", TypeTreeKind::Client, 0),
        typePickEditor("dbeArea", "AreaName", "AreaCode", "所属地区", TypeTreeKind::Area, 0),
        {"dbeFullName", "FullName", "客户全称", K::Text, 0}};
    // The order of the appends is the order of the editors in the dialog. Contact fields and Url
    // close page 0, then bank, pricing, credit and memo fill page 1.
    editors << partnerContactEditors() << DetailEditor{"dbeUrl", "Url", "网址", K::Text, 0}
            << partnerBankEditors()
            << QList<DetailEditor>{{"dbePriceLevel", "PriceLevel", "售价级别", K::PriceLevel, 1},
                                   {"dbeDiscount", "SaleDiscount", "销售折扣", K::Number, 1},
                                   {"dbeCredit", "Credit", "信誉额度(元)", K::Number, 1},
                                   {"dbeTermDays", "ClientTermDays", "收款期限(天)", K::Number, 1},
                                   {"dbeMemo", "Memo", "备注", K::Memo, 1}};
    // Aggregate initialisation in member order: kind, page titles, editors.
    return {MasterKind::Client, kTwoPages, editors};
}

// Shaped like the client layout but without a client type picker or pricing fields. Here Url is
// placed on page 1, after the bank fields.
DetailLayout supplier() {
    QList<DetailEditor> editors = {
        {"dbeSupplierCode", "Code", "供应商编码", K::Text},
        {"dbeSupplierShortName", "Name", "供应商简称", K::Text},
        {"dbchIsUsed", "IsUsed", "暂停使用", K::Suspended},
        {"dbePayable", "FirstPay", "期初应付款：", K::Opening},
        typePickEditor("dbeArea", "AreaName", "AreaCode", "所属地区", TypeTreeKind::Area, 0),
        {"dbeFullName", "FullName", "供应商全称", K::Text, 0}};
    // Unlike the client, the Url editor is given page 1, so it follows the bank fields on the
    // second page.
    editors << partnerContactEditors() << partnerBankEditors()
            << QList<DetailEditor>{{"dbeUrl", "Url", "网址", K::Text, 1},
                                   {"dbeMemo", "Memo", "备注", K::Memo, 1}};
    return {MasterKind::Supplier, kTwoPages, editors};
}

// The page list is empty and no editor passes a page, so every editor, including the type picker,
// keeps -1 and the dialog has no pages.
DetailLayout store() {
    return {MasterKind::Store,
            {},
            {{"dbeStoreCode", "Code", "仓库编码", K::Text},
             {"dbeStoreName", "Name", "仓库名称", K::Text},
             typePickEditor("dbeStoreType", "TypeName", "TypeCode", "仓库类别", TypeTreeKind::Store),
             {"dbeLocation", "Location", "仓库位置", K::Text},
             {"dbeMemo", "Memo", "备注", K::Memo},
             {"dbchIsUsed", "IsUsed", "暂停使用", K::Suspended},
             {"dbchkIsPos", "IsPos", "该仓库为POS销售仓库", K::Check}}};
}

// Code, name and the salesman flag stay above the pages. Sex and education are Choices editors
// whose fixed texts come from SexChoices and CultureChoices.
DetailLayout employ() {
    return {MasterKind::Employ,
            kTwoPages,
            {{"dbeCode", "Code", "员工编码", K::Text},
             {"dbeName", "Name", "员工名称", K::Text},
             {"dbchIsExeMan", "IsExeMan", "业务员标志", K::Check},
             {"dblcDepartment", "DptId", "部门", K::Department, 0},
             {"dbeTel", "Phone", "电话", K::Text, 0},
             {"dbeMobilePhone", "MobilePhone", "手机", K::Text, 0},
             {"dbeEMail", "EMail", "EMail", K::Text, 0},
             {"dbePostCode", "PostCode", "邮编", K::Text, 0},
             {"dbeAddr", "Address", "地址", K::Text, 0},
             {"dbcmSex", "Sex", "性别", K::Choices, 1, SexChoices()},
             {"dbdtBirthday", "Birthday", "出生日期", K::Date, 1},
             {"dbcmCulture", "Culture", "学历", K::Choices, 1, CultureChoices()},
             {"dbeIDCode", "IDCard", "身份证号", K::Text, 1},
             {"dbeDuty", "Duty", "职务", K::Text, 1},
             {"dbdtEnterDate", "EnterDate", "入职日期", K::Date, 1},
             {"dbeForeFather", "Forefather", "籍贯", K::Text, 1},
             {"dbePay", "Pay", "基本工资", K::Number, 1},
             {"dbeMemo", "Memo", "备注", K::Memo, 1}}};
}

// Three page titles are given, but every editor here uses -1, 0 or 1, so no editor of this list
// lands on the third page.
DetailLayout goods() {
    return {MasterKind::Goods,
            {QStringLiteral("基本信息"), QStringLiteral("其它信息"), QStringLiteral("库存信息")},
            {{"dbeGoodsCode", "Code", "货品编码", K::Text},
             {"dbeGoodsName", "Name", "货品简称", K::Text},
             {"dbchIsUsed", "IsUsed", "暂停使用", K::Suspended},
             typePickEditor("dbeType", "TypeName", "TypeCode", "货品类别", TypeTreeKind::Goods, 0),
             {"dbeBarCode", "BarCode", "条形码", K::Text, 0},
             {"dbeModel", "Model", "型号规格", K::Text, 0},
             {"dbeBUnit", "Unit1", "基本单位", K::Text, 0},
             {"dbePUnit", "Unit2", "包装单位", K::Text, 0},
             {"dbeUnitRate", "UnitRate", "包装规格", K::Number, 0},
             {"dbeCPrice", "CPrice", "成本均价", K::Number, 0},
             {"dbeSPrice1", "SPrice1", "销售价1(零售价)", K::Number, 0},
             {"dbeSPrice2", "SPrice2", "销售价2", K::Number, 0},
             {"dbeSPrice3", "SPrice3", "销售价3", K::Number, 0},
             {"dbeSPrice4", "SPrice4", "销售价4", K::Number, 0},
             {"dbchIsCombine", "IsCombine", "可组装/拆卸", K::Check, 0},
             {"dbchkIsStock", "IsStock", "非库存商品", K::Suspended, 0},
             {"dbeTopQty", "TopQty", "库存上限", K::Number, 1},
             {"dbeDownQty", "DownQty", "库存下限", K::Number, 1},
             {"dbePArea", "PArea", "生产厂家", K::Text, 1},
             {"dtSPBeginDate", "SPBeginDate", "开始时间", K::DateTime, 1},
             {"dtSPEndDate", "SPEndDate", "结束时间", K::DateTime, 1},
             {"dbeSPPrice", "SPPrice", "促 销 价", K::Number, 1},
             {"dbeSPQuantity", "SPQuantity", "促 销 量", K::Number, 1},
             {"dbeSPTakeQty", "SPMakeQty", "已促销量", K::Number, 1},
             {"dbeBillQty", "SPBillQty", "每单限量", K::Number, 1},
             {"dbeInsiderPrice", "InsiderPrice", "会 员 价", K::Number, 1},
             {"dbeLowPrice", "LowPrice", "特　价", K::Number, 1},
             {"dbchkIsLowPrice", "IsLowPrice", "特价商品", K::Check, 1},
             {"dbeMemo", "Memo", "备注", K::Memo, 1}}};
}

// The smallest layout: only code and name, both above the pages. Pay types and departments use it
// as is, while bank and sioType extend it.
DetailLayout codeName(MasterKind kind, const QString& codeLabel, const QString& nameLabel) {
    return {kind, {}, {{"dbeCode", "Code", codeLabel, K::Text}, {"dbeName", "Name", nameLabel, K::Text}}};
}

DetailLayout bank() {
    DetailLayout l = codeName(MasterKind::Bank, "帐户代码", "帐户名称");
    // Appended after code and name, so the account number and the opening amount follow them in
    // dialog order.
    l.editors.append({"dbeBankCode", "BankCode", "银行帐号", K::Text});
    l.editors.append({"dbeFristAmount", "FirstAmount", "期初金额", K::Opening});
    return l;
}

DetailLayout sioType() {
    DetailLayout l = codeName(MasterKind::SIOType, "代码：", "名称：");
    // A single InOut editor on IsIn follows the code and name.
    l.editors.append({"rdgIOType", "IsIn", "出入库类型", K::InOut});
    return l;
}

} // namespace

// The editor's field is the display column it shows. The picked code goes to codeField instead,
// and tree chooses which type tree is offered.
DetailEditor typePickEditor(const QString& name, const QString& displayField, const QString& codeField,
                            const QString& label, TypeTreeKind tree, int page) {
    // The constructor takes no code column or tree, so both are assigned after construction. The
    // choices list stays empty.
    DetailEditor e(name, displayField, label, EditorKind::TypePick, page);
    e.codeField = codeField;
    e.tree = tree;
    return e;
}

const DetailLayout& detailLayout(MasterKind kind) {
    // Built on the first call only, so the returned references stay valid for the rest of the
    // program. There is one entry per kind listed.
    static const std::array<DetailLayout, 9> layouts = {
        goods(),
        client(),
        supplier(),
        store(),
        employ(),
        bank(),
        codeName(MasterKind::PayType, "代码", "名称"),
        codeName(MasterKind::Department, "部门代码", "部门名称"),
        sioType(),
    };
    // Linear search by kind. For example, MasterKind::Bank returns the sixth entry, and a kind
    // with no entry falls back to the first one, the goods layout.
    for (const DetailLayout& l : layouts)
        if (l.kind == kind) return l;
    return layouts.front();
}

} // namespace jxc

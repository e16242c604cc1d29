/*
 * A fixed table of nine master-data members, one per MasterKind, each holding its form, caption,
 * table, key field, code width and messages, looked up by kind.
 */
#include "DetailMember.h"

#include <array>

namespace jxc {

namespace {

// The success message shared by most entries; Goods carries its own text.
const QString kSaved = QStringLiteral("保存数据成功！ ");

const std::array<DetailMember, 9>& members() {
    static const std::array<DetailMember, 9> list = {{
        {MasterKind::Goods, "frmGoods", "货品资料编辑", "B_Goods", "GoodsId", 6, "货品名称不能为空！",
         "保存数据成功!", "保存数据失败! 已存在相同的代码。", true},
        {MasterKind::Client, "frmClient", "客户资料编辑", "B_Client", "ClientId", 5, "客户名称不能为空！",
         kSaved, "保存数据失败！已存在相同的代码或名称。", true},
        {MasterKind::Supplier, "frmSupplier", "供应商资料编辑", "B_Supplier", "SupplierId", 5,
         "供应商名称不能为空！", kSaved, "保存数据失败！已存在相同的代码或名称！", true},
        {MasterKind::Store, "frmStore", "仓库资料编辑", "B_Store", "StoreId", 2, "仓库名称不能为空！", kSaved,
         "保存数据失败！已存在相同的代码！", true},
        {MasterKind::Employ, "frmEmploy", "员工资料编辑", "B_Employ", "EmployID", 5, "员工名称不能为空！",
         kSaved, "保存数据失败！已存在相同的代码！", true},
        {MasterKind::Bank, "frmBank", "现金银行", "B_Bank", "BankID", 2, "名称不能为空！", kSaved,
         "保存数据失败！代码已经存在。", false},
        {MasterKind::PayType, "frmPayType", "收付款方式", "B_PayType", "PayTypeID", 2, "名称不能为空！",
         kSaved, "保存数据失败！代码已经存在。", false},
        {MasterKind::Department, "", "部门设置", "B_Department", "DptId", 2, "名称不能为空！", kSaved,
         "保存数据失败！代码已经存在。", false},
        {MasterKind::SIOType, "frmSIOType", "其他出入库类型编辑", "B_SIOType", "TypeID", 2, "名称不能为空！",
         kSaved, "保存数据失败！", true},
    }};
    return list;
}

} // namespace

const DetailMember& detailMember(MasterKind kind) {
    // A linear search; a kind with no entry falls back to the first entry (Goods) instead of
    // failing.
    for (const DetailMember& m : members())
        if (m.kind == kind) return m;
    return members().front();
}

} // namespace jxc

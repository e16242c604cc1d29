/*
 * Declares the editors of each POS and VIP dialog as DetailLayout tables, along with the class
 * name each dialog takes. posLayout finds a layout by kind in a static array. The dialogs look
 * editors up by the object names given here, such as dbeDiscount, dbeAmount, cmbCardType and
 * dbchIsAdmin, so renaming one here also requires renaming it where PosDetailDialogs looks it up.
 */
#include "PosLayouts.h"

#include "pos/VipMembers.h"

#include <array>

namespace jxc {

namespace {

using K = EditorKind;

// The single page caption used by the machine, class and cashier layouts. The card and
// spending-band layouts pass no page captions.
const QStringList kBasic = {QStringLiteral("基本信息")};

DetailLayout vipCard() {
    return {MasterKind::VIPCard,
            {},
            {{"dbeCardNo", "CardNo", "会员卡号", K::Text},
             {"cmbCardType", "CardType", "会员卡类型", K::Choices, -1, vipCardTypes()},
             {"cmbDiscountType", "DiscountType", "优惠方式", K::Choices, -1, vipDiscountTypes()},
             {"dtHandOutDate", "HandOutDate", "发卡日期", K::Date},
             {"dtValidDate", "ValidDate", "有效日期", K::Date},
             {"dbeHolderName", "HolderName", "持卡人姓名", K::Text},
             {"dbeHolderID", "HolderId", "证件号码", K::Text},
             {"dbeAmount", "Amount", "卡内余额", K::Number},
             {"dbeDiscount", "Discount", "折 扣 率(%)", K::Number},
             {"chkCardState", "CardState", "会员卡有效", K::FlagText, -1,
              {QStringLiteral("有效"), QStringLiteral("无效")}}}};
}

} // namespace

const DetailLayout& posLayout(MasterKind kind) {
    // Built once on first call; the array holds the five kinds that createPosDetailDialog handles.
    static const std::array<DetailLayout, 5> layouts = {{
        {MasterKind::PosMachine,
         kBasic,
         {{"dbePosCode", "MachineCode", "POS机代码", K::Text, 0},
          {"dbePosName", "MachineName", "POS机名称", K::Text, 0},
          {"dbeMemo", "Memo", "备注", K::Text, 0}}},
        {MasterKind::PosClassNo,
         kBasic,
         {{"dbeCode", "ClassCode", "班次代码", K::Text, 0}, {"dbeName", "ClassName", "班次名称", K::Text, 0}}},
        // The password edits are the dialog's own (unbound), put between name and flag.
        {MasterKind::PosOperator,
         kBasic,
         {{"dbeCode", "Code", "收银员代码", K::Text, 0},
          {"dbeName", "Name", "收银员名称", K::Text, 0},
          {"dbchIsAdmin", "SysManager", "POS管理员", K::Check, 0}}},
        vipCard(),
        {MasterKind::AutoDiscount,
         {},
         {{"dbeDownAmount", "DownAmount", "消费下限", K::Number},
          {"dbeUpAmount", "UpAmount", "消费上限", K::Number},
          {"dbeDiscount", "Discount", "折 扣 率(%)", K::Number}}},
    }};
    for (const DetailLayout& l : layouts)
        if (l.kind == kind) return l;
    // An unknown kind falls back to the first layout (PosMachine) rather than failing, whereas
    // posLayoutClass returns an empty string in that case.
    return layouts.front();
}

QString posLayoutClass(MasterKind kind) {
    switch (kind) {
    case MasterKind::PosMachine:
        return QStringLiteral("TfrmPosMachineDetail");
    case MasterKind::PosClassNo:
        return QStringLiteral("TfrmPosClassNoDetail");
    case MasterKind::PosOperator:
        return QStringLiteral("TfrmPosOperatorDetail");
    case MasterKind::VIPCard:
        return QStringLiteral("TfrmVIPCardsDetail");
    case MasterKind::AutoDiscount:
        return QStringLiteral("TfrmAutoDiscountDetail");
    default:
        return {};
    }
}

} // namespace jxc

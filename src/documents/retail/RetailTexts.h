#pragma once
// The texts of the retail counter, in one place.
#include <QString>

namespace retail::msg {
inline const QString kTitle = QStringLiteral("零售单");
inline const QString kCardHint = QStringLiteral("***会员消费请先刷会员卡");
inline const QString kUnsettledReadOnly = QStringLiteral("未结存单据只能删除和查看不能修改!");
inline const QString kStoreFixed = QStringLiteral("系统已设置为不允许修改销售门店!");
inline const QString kDealPriceFixed = QStringLiteral("对不起,系统已设置为不允许修改成交价或金额!");
inline const QString kDiscountFixed = QStringLiteral("对不起,系统已设置为不允许修改折扣!");
inline const QString kReceivedAboveTotal = QStringLiteral("实收金额超过商品合计金额");
inline const QString kReductionTooLarge =
    QStringLiteral("操作有问题:优惠金额超过任何一商品的成交价,如果你需要强制过账,请在下面列表中修改成交价格!");

// The settings of group 'lingshou'.
inline const QString kEditStore = QStringLiteral("允许修改销售门店");
inline const QString kEditDealPrice = QStringLiteral("允许修改成交价");
inline const QString kEditDiscount = QStringLiteral("允许修改折扣");
inline const QString kDirectPost = QStringLiteral("直接结存过账");
inline const QString kDrawerOnCheckout = QStringLiteral("开票打开钱箱");
inline const QString kAutoTotalDiscount = QStringLiteral("允许自动修改总折扣");
inline const QString kRoundDealPrice = QStringLiteral("成交价抹零");
inline const QString kMemberSms = QStringLiteral("会员发送短信");
}

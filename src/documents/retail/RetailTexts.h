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
inline const QString kMemberAmbiguous = QStringLiteral("该会员卡号、姓名或电话指向多个会员，请准确填写并确认会员的唯一!");
inline const QString kMemberUnknown = QStringLiteral("会员编号有误或已作废!");
inline const QString kTenderedShort = QStringLiteral("收款金额不足!");
inline const QString kPrintQuestion = QStringLiteral("交易完成,是否打印小票?");
// Ours: the card no longer covers the payment when the sale is written.
inline const QString kCardShort = QStringLiteral("卡上余额不足,请重新刷充值卡!");
// Ours: a card payment above the sale (the lines changed behind F6), and a
// return, whose refund never goes onto a card.
inline const QString kCardAboveSale = QStringLiteral("充值卡支付额超过实收金额,请重新刷充值卡!");
inline const QString kReturnNotToCard = QStringLiteral("只有充值卡付款的零售单才能退回充值卡,请选择其他交易方式!");
// Ours: a return of a card-paid sale goes back onto the card first.
inline const QString kRefundToCard = QStringLiteral("该零售单由充值卡付款,退款先退回充值卡!");
inline const QString kCardRefundTaken = QStringLiteral("该零售单的充值卡付款已退回,请重新调入零售单!");
// Ours: the sale's card made void since the return took the sale over.
inline const QString kRefundCardVoid = QStringLiteral("该零售单的充值卡已作废,退款改为现金,请重新调入零售单!");
inline QString cardRefundLine(const QString& card, const QString& amount, const QString& balance)
{
    return QStringLiteral("退回充值卡 ") + card + QStringLiteral(": ") + amount + QStringLiteral("  退后余额: ") + balance;
}
// Ours: the part of a refund that goes out of the till beside the card's, on a line of its own.
inline QString cardAndCashLine(const QString& card, const QString& amount, const QString& balance, const QString& cash)
{
    return cardRefundLine(card, amount, balance) + QStringLiteral("\n另退现金: ") + cash;
}
// Ours: a sale is given back no more than once.
inline const QString kSaleAllReturned = QStringLiteral("该零售单的商品已全部退货,不能再退货!");
inline QString returnAboveSale(const QString& row, const QString& name, const QString& sale, const QString& left)
{
    return QStringLiteral("错误:第") + row + QStringLiteral("行,") + name + QStringLiteral("退货数量超过零售单") + sale
           + QStringLiteral("的未退数量") + left + QStringLiteral("!");
}
inline QString returnNotOnSale(const QString& row, const QString& name, const QString& sale)
{
    return QStringLiteral("错误:第") + row + QStringLiteral("行,零售单") + sale + QStringLiteral("中没有商品") + name
           + QStringLiteral("!");
}
inline QString refundAboveSale(const QString& sale, const QString& left)
{
    return QStringLiteral("实付金额超过零售单") + sale + QStringLiteral("的未退金额") + left + QStringLiteral("!");
}
// Ours: 充值卡 chosen as the method while no card pays the sale.
inline const QString kCardMethodWithoutCard = QStringLiteral("充值卡支付额为0,请按充值卡(F6)刷卡或选择其他交易方式!");
inline const QString kNoCardSale = QStringLiteral("无法使用充值卡,没有销售商品或销售总额为0!");
inline const QString kCardCancelled = QStringLiteral("充值卡付款模式取消!");
inline const QString kCashMethod = QStringLiteral("现金付款");
inline const QString kCardMethod = QStringLiteral("充值卡");
inline QString zeroPriceAsk(const QString& row, const QString& name)
{
    return QStringLiteral("提醒:第") + row + QStringLiteral("行,") + name + QStringLiteral("的成交价为0,是否要继续?按是继续,按否返回!");
}
inline QString noWarehouseRow(const QString& row, const QString& name)
{
    return QStringLiteral("错误:第") + row + QStringLiteral("行,指定仓库没有") + name + QStringLiteral("的商品信息,请仔细查询!");
}
inline QString stockShort(const QString& row, const QString& name)
{
    return QStringLiteral("提醒:第") + row + QStringLiteral("行,指定仓库") + name
           + QStringLiteral("的库存不足,强行操作会产生负库存,按是继续,按否返回!");
}

// The settings of group 'lingshou'.
inline const QString kEditStore = QStringLiteral("允许修改销售门店");
inline const QString kEditDealPrice = QStringLiteral("允许修改成交价");
inline const QString kEditDiscount = QStringLiteral("允许修改折扣");
inline const QString kDirectPost = QStringLiteral("直接结存过账");
inline const QString kDrawerOnCheckout = QStringLiteral("开票打开钱箱");
inline const QString kAutoTotalDiscount = QStringLiteral("允许自动修改总折扣");
inline const QString kRoundDealPrice = QStringLiteral("成交价抹零");
inline const QString kMemberSms = QStringLiteral("会员发送短信");

// The counter's return ("零售退货单") where it words things otherwise.
inline const QString kReturnTitle = QStringLiteral("零售退货单");
inline const QString kFillInWarehouse = QStringLiteral("请填写收货仓库!");
inline const QString kPaidShort = QStringLiteral("付款金额不足!");
inline const QString kPaidAboveTotal = QStringLiteral("实付金额超过商品合计金额");
inline QString returnQuantityZero(const QString& row, const QString& name)
{
    return QStringLiteral("错误:第") + row + QStringLiteral("行,") + name + QStringLiteral("退货数量不能为0!");
}
// The settings of group 'lingshoutui' besides the shared ones above.
inline const QString kEditReturnPrice = QStringLiteral("允许修改退货价");
inline const QString kReceiptRequired = QStringLiteral("凭收银小票予以退货");
// The return's product entry searches names (and their initials) or codes (and item numbers).
inline const QString kSearchByName = QStringLiteral("按照商品名称");
inline const QString kSearchByCode = QStringLiteral("按照商品编码");
}

#pragma once
// The texts the document screens show, in one place.
#include <QString>

namespace doc::msg {
inline const QString kErrorCaption = QStringLiteral("报错信息");
inline const QString kFillPartner = QStringLiteral("请填写单位信息!");
inline const QString kFillHandler = QStringLiteral("请填写单据经手人!");
inline const QString kFillNumber = QStringLiteral("请填写单据编号!");
inline const QString kFillWarehouse = QStringLiteral("请选择或填写仓库名称!");
inline const QString kFillPayMethod = QStringLiteral("请选择或填写交易方式!");
// The sales document's empty fields.
inline const QString kFillCustomer = QStringLiteral("请填写购买单位!");
inline const QString kFillStore = QStringLiteral("请填写销售门店名称!");
inline const QString kFillSaleHandler = QStringLiteral("请填写经手人!");
inline const QString kFillOutWarehouse = QStringLiteral("请填写出货仓库!");
inline const QString kUnknownPartner = QStringLiteral("错误:单位列表中无此单位信息,请查询并确认!");
inline const QString kUnknownHandler = QStringLiteral("错误:员工列表中无此经手人信息,请查询并确认!");
inline const QString kUnknownStore = QStringLiteral("错误:无此门店信息!");
inline const QString kUnknownWarehouse = QStringLiteral("错误:仓库列表中无此仓库信息,请查询并确认!");
inline const QString kSameWarehouses = QStringLiteral("错误:发货仓库与收货仓库同名,请查询并确认!");
inline const QString kNumberTaken = QStringLiteral("错误:单据编号不可以重复!");
inline const QString kPaidAbovePayable = QStringLiteral("有问题,实际付款金额超过了应付金额!");
inline const QString kReceivedAboveDue = QStringLiteral("有问题,实际收款金额超过应收金额!");
inline const QString kCompleteOrder = QStringLiteral("是否要同时完成处理订单?");
inline const QString kNotFound = QStringLiteral("该单据不存在!");
inline const QString kPostedReadOnly = QStringLiteral("该单据已过账不能修改了!");
inline const QString kNoPrevious = QStringLiteral("没有上一张!");
inline const QString kNoNext = QStringLiteral("没有下一张!");
inline const QString kNumberUnknown = QStringLiteral("编号不存在!");
inline const QString kPostedNotDraft = QStringLiteral("过账单据不能保存为草稿");
inline const QString kFillTemplateName = QStringLiteral("请填写模板名称!");
inline const QString kTemplateExists = QStringLiteral("该模板已存在!");
inline const QString kUnsaved = QStringLiteral("该单据尚未保存,请选择以下操作!");
inline const QString kRetailPriceFixed = QStringLiteral("不能修改零售单价!");
inline const QString kProductHint = QStringLiteral("品名\\编码\\货号\\规格按回车继续");
// Ours: the amount of a line cannot give a price while its quantity is 0.
inline const QString kNoPriceWithoutQuantity = QStringLiteral("数量为0时不能由金额计算单价,请先填写数量!");

// Ours: a return taken over from a sale that was reversed meanwhile.
inline QString takenFromReversed(const QString& kind, const QString& number)
{
    return kind + number + QStringLiteral("已被红冲,不能退货!");
}

inline QString noGoods(const QString& noun) { return QStringLiteral("没有可") + noun + QStringLiteral("的商品信息!"); }
inline QString postedAskPrint(const QString& kind) { return kind + QStringLiteral("过账成功!是否打印单据?"); }
// `list`: the name of the line's grid where a kind has two ("换入列表").
inline QString lineProductMissing(const QString& row, const QString& name, const QString& list = QString())
{
    return QStringLiteral("错误:") + list + QStringLiteral("第") + row + QStringLiteral("行,") + name + QStringLiteral("不存在或已被删除!");
}
inline QString lineQuantityZero(const QString& row, const QString& name)
{
    return QStringLiteral("错误:第") + row + QStringLiteral("行,") + name + QStringLiteral("数量为0!");
}
inline QString lineAmountZero(const QString& row, const QString& name)
{
    return QStringLiteral("错误:第") + row + QStringLiteral("行,") + name + QStringLiteral("金额不能为0!");
}
// The account entry of payments and receipts.
inline const QString kAccountHint = QStringLiteral("名称\\编号\\按回车继续");
inline QString lineSaleQuantityZero(const QString& row, const QString& name)
{
    return QStringLiteral("错误:第") + row + QStringLiteral("行,") + name + QStringLiteral("销售数量不能为0!");
}
// A sale's line short of stock in its warehouse (asked, Yes sells into negative stock).
inline QString saleStockShort(const QString& row, const QString& name)
{
    return QStringLiteral("提醒:第") + row + QStringLiteral("行,指定仓库") + name + QStringLiteral("的库存不足,强行通过会出现负库存,是否继续?");
}
inline const QString kReceivedAboveReceivable = QStringLiteral("有问题,实际收款金额超过应收金额!");
// The sales return: its refund paid above the refund due, and the questions
// about goods the sales records do not show as sold.
inline const QString kRefundPaidAboveDue = QStringLiteral("有问题,实际付款金额超过应付金额!");
inline const QString kAccountQuery = QStringLiteral("账目疑问");
inline QString returnNeverSold(const QString& row, const QString& name)
{
    return QStringLiteral("第") + row + QStringLiteral("行,没有") + name + QStringLiteral("商品的销售记录,按是强行通过,按否返回修改!");
}
inline QString returnNotSoldInStore(const QString& row, const QString& store, const QString& name)
{
    return QStringLiteral("第") + row + QStringLiteral("行,门店") + store + QStringLiteral("没有商品") + name
           + QStringLiteral("的销售记录,按是强行通过,按否返回修改!");
}
inline QString returnAboveStoreSales(const QString& row, const QString& store, const QString& name)
{
    return QStringLiteral("第") + row + QStringLiteral("行,门店") + store + QStringLiteral("中退货的商品") + name
           + QStringLiteral("数量超过其在该店的所有销售数量,按是强行通过,按否返回修改!");
}
inline QString returnNotBoughtByCustomer(const QString& row, const QString& customer, const QString& name)
{
    return QStringLiteral("第") + row + QStringLiteral("行,没有购买单位") + customer + QStringLiteral("购买商品") + name
           + QStringLiteral("的销售记录,按是强行通过,按否返回修改!");
}
// Ours: stock moves only with a quantity above 0.
inline QString lineQuantityNegative(const QString& row, const QString& name, const QString& list = QString())
{
    return QStringLiteral("错误:") + list + QStringLiteral("第") + row + QStringLiteral("行,") + name + QStringLiteral("数量不能小于0!");
}

// Goods sent back to a supplier need that much stock in the warehouse they leave.
inline QString lineReturnShortage(const QString& row, const QString& name)
{
    return QStringLiteral("错误:第") + row + QStringLiteral("行,") + name
           + QStringLiteral("退货数量大于指定仓库的库存或指定仓库无此商品信息!");
}
// Ours: a typed figure that is no number, named by its column's caption.
inline QString lineNotANumber(const QString& row, const QString& name, const QString& field)
{
    return QStringLiteral("错误:第") + row + QStringLiteral("行,") + name + QStringLiteral("的") + field
        + QStringLiteral("不是有效的数字!");
}
// Ours: a text longer than its column, on a line.
inline QString lineTextTooLong(const QString& row, const QString& name, const QString& tooLong)
{
    return QStringLiteral("第") + row + QStringLiteral("行,") + name + QStringLiteral(": ") + tooLong;
}
inline const QString kMemoField = QStringLiteral("备注");
inline const QString kNumberField = QStringLiteral("单据编号");
inline const QString kTemplateNameField = QStringLiteral("模板名称");

// Stock documents: the transfer names its two warehouses, the loss and
// overflow reports their one.
inline const QString kFillStockWarehouse = QStringLiteral("请填写仓库信息!");
inline const QString kFillSendingWarehouse = QStringLiteral("请填写发货仓库信息!");
inline const QString kFillReceivingWarehouse = QStringLiteral("请填写收货仓库信息!");
inline const QString kUnknownSendingWarehouse = QStringLiteral("错误:仓库列表中无此发货仓库信息,请查询并确认!");
inline const QString kUnknownReceivingWarehouse = QStringLiteral("错误:仓库列表中无此收货仓库信息,请查询并确认!");
inline QString lineTransferShortage(const QString& row, const QString& name)
{
    return QStringLiteral("错误:第") + row + QStringLiteral("行,指定发货仓库中没有") + name
           + QStringLiteral("足够的库存可以调拨或没有此商品信息!");
}
inline QString lineLossShortage(const QString& row, const QString& name)
{
    return QStringLiteral("错误:第") + row + QStringLiteral("行,") + name
           + QStringLiteral("报损数量大于指定仓库的库存或指定仓库无此商品信息!");
}

// Stocktaking.
inline const QString kCountHint = QStringLiteral("***小提示,当设置批量盘点时,红色列表项表示编码有重复,或对应不止一个商品");
inline const QString kCountComputed = QStringLiteral("盘点单据中库存数量、金额及盈亏由系统自动计算不能手动修改!");
inline const QString kCountWarehouseFirst = QStringLiteral("请先填写或选择仓库信息!");
inline const QString kCountNotNumeric = QStringLiteral("导入的盘点库存数字不合规范!");
inline const QString kCountDifferencesOnly = QStringLiteral("系统将自动选出盘点数量与库存数量不符的信息,是否继续?");
inline const QString kCountImportTip = QStringLiteral("点此导入盘点数据");
inline const QString kCountFilterTip = QStringLiteral("点此筛选显示库存误差的商品");
inline const QString kImportBadEntry = QStringLiteral("无效的导入格式!");
inline const QString kImportOpenFailed = QStringLiteral("文件打开失败。");
inline const QString kImportDone = QStringLiteral("数据导入成功!");
// Ours: one product counted on two lines would set its stock twice.
inline QString lineCountedTwice(const QString& row, const QString& name, const QString& earlier)
{
    return QStringLiteral("错误:第") + row + QStringLiteral("行,") + name + QStringLiteral("与第") + earlier
           + QStringLiteral("行商品重复,请合并盘点数量!");
}
// Ours: codes of an import that match no product, named before the success.
inline const QString kImportSkippedCodes = QStringLiteral("以下编码没有对应的商品,已跳过:");

// The sales exchange: its empty fields and lists, its warehouses, the goods
// taken back (换入) and given out (换出), and the actual difference.
inline const QString kFillInWarehouse = QStringLiteral("请填写换入仓库信息!");
inline const QString kFillExchangeHandler = QStringLiteral("请填写经手人信息!");
inline const QString kFillExchangeStore = QStringLiteral("请填写销售门店信息!");
inline const QString kFillEntryNumber = QStringLiteral("请填写录单编号!");
inline const QString kFillOutWarehouse2 = QStringLiteral("请填写换出仓库信息!");
inline const QString kNoGoodsBack = QStringLiteral("没有可换入的商品信息!");
inline const QString kNoGoodsOut = QStringLiteral("没有可换出的商品信息!");
inline const QString kUnknownInWarehouse = QStringLiteral("错误:仓库列表中无此换入仓库信息,请查询并确认!");
inline const QString kUnknownOutWarehouse = QStringLiteral("错误:仓库列表中无此换出仓库信息,请查询并确认!");
inline const QString kGoodsBackList = QStringLiteral("换入列表");
inline const QString kGoodsOutList = QStringLiteral("换出列表");
// `side`: 换入 or 换出.
inline QString exchangeLineZero(const QString& list, const QString& row, const QString& name, const QString& side)
{
    return QStringLiteral("错误:") + list + QStringLiteral("第") + row + QStringLiteral("行,") + name + side
           + QStringLiteral("数量或单价为0!");
}
inline QString exchangeNotSoldInStore(const QString& row, const QString& store, const QString& name)
{
    return kGoodsBackList + QStringLiteral("第") + row + QStringLiteral("行,门店") + store + QStringLiteral("没有商品") + name
           + QStringLiteral("的销售记录,按是强行通过,按否返回修改!");
}
inline QString exchangeAboveStoreSales(const QString& row, const QString& store, const QString& name)
{
    return QStringLiteral("第") + row + QStringLiteral("行,门店") + store + QStringLiteral("中换入的商品") + name
           + QStringLiteral("数量超过其在该店的所有销售数量,按是强行通过,按否返回修改!");
}
inline QString exchangeNotBoughtByCustomer(const QString& row, const QString& customer, const QString& name)
{
    return kGoodsBackList + QStringLiteral("第") + row + QStringLiteral("行,没有购买单位") + customer + QStringLiteral("购买商品") + name
           + QStringLiteral("的销售记录,按是强行通过,按否返回修改!");
}
inline QString exchangeStockShort(const QString& row, const QString& name)
{
    return kGoodsOutList + QStringLiteral("第") + row + QStringLiteral("行,指定换出仓库中没有") + name
           + QStringLiteral("足够的库存可以销售是否继续?");
}
inline const QString kDifferenceZero = QStringLiteral("实际补差金额为0,按是继续通过,按否返回修改!");
inline const QString kDifferenceNegative = QStringLiteral("实际补差金额为负数,按是将返款给客户,按否返回修改!");
inline const QString kExchangePosted = QStringLiteral("销售换货单已过账!");

// Status banner sentences by open mode.
QString bannerText(const QString& mode);
}

#pragma once
// Opening balances and the one-time opening of the books.
//
// While the books are closed the store enters its opening stock (per product
// and warehouse), its partners' opening receivables and payables and its
// finance accounts' opening amounts. Opening the books turns the opening stock
// into current stock in one unit; from then on every opening editor refuses.
#include "data/AdoConn.h"

#include <QString>
#include <functional>

namespace opening {

inline const QString kFnOpenBooks = QStringLiteral("期初开账");
inline const QString kFnStock = QStringLiteral("期初商品库存");
inline const QString kFnPartners = QStringLiteral("期初应收应付");

inline const QString kNoProducts = QStringLiteral("不能够开账:您至少要输入商品信息!");
inline const QString kAlreadyOpen = QStringLiteral("请不要重复开账!");
inline const QString kOpened = QStringLiteral("开账成功!您可以做账了!");
inline const QString kOpenedCaption = QStringLiteral("完成");
inline const QString kPreparing = QStringLiteral("正在做开帐准备工作,请稍候...");
inline const QString kStockFrozen = QStringLiteral("您已经开账,不能再修改期初数据了!");
inline const QString kPartnersFrozen = QStringLiteral("开账后,就不能修改期初应收应付了!");
inline const QString kNoRecord = QStringLiteral("记录不存在!");
inline const QString kNoWarehouse = QStringLiteral("请先设置仓库,再录入期初库存!");
inline const QString kErrorCaption = QStringLiteral("报错信息");
// The editors' captions of their figures, for the refusal of a text that is no number.
inline const QString kStockQuantityField = QStringLiteral("期初库存");
inline const QString kStockPriceField = QStringLiteral("进货均价");
inline const QString kStockAmountField = QStringLiteral("合计金额");
inline const QString kCustomerAmountField = QStringLiteral("应收款");
inline const QString kCustomerSettledField = QStringLiteral("收款到账");
inline const QString kSupplierAmountField = QStringLiteral("应付款");
inline const QString kSupplierSettledField = QStringLiteral("付款到账");
inline const QString kAccountAmountField = QStringLiteral("金额");

inline const QString kLogOpenBooks = QStringLiteral("系统开帐");
inline const QString kLogStock = QStringLiteral("修改期初库存");
inline const QString kLogPartner = QStringLiteral("修改期初应收应付");
inline const QString kLogAccount = QStringLiteral("修改期初科目");

enum class OpenResult { Opened, Refused, NoProducts, AlreadyOpen, Failed };

// True while the books are closed; else shows `refusal` (or the error of the
// test) and returns false. The opening editors ask it before they open.
bool stillClosed(CAdoConn& conn, const QString& refusal);

// The whole opening: right 期初开账 at level 3, at least one product, the
// books not open yet (books::areOpen); then the flag row (a row of the
// account without the open mark gets it), current stock replaced by the opening stock
// (one INSERT ... SELECT per table) and the log row, all in one unit. Shows
// the refusal, the error or the success message itself. `busy` is told when
// the unit starts (true) and ends (false), for a wait box around it.
OpenResult openBooks(CAdoConn& conn, const std::function<void(bool running)>& busy = {});

// --- Opening stock editor arithmetic -------------------------------------
// What the editors show while figures are typed: texts count by their
// leading numeric part; empty, non-numeric or not finite is 0. A save reads
// its figures strictly: a text that is no number is refused.
double leadingNumber(const QString& text);
// Standard text form of a double: up to 15 significant digits, no grouping.
QString numberText(double v);
// Quantity or unit cost changed: the amount is unit cost × quantity.
QString amountFor(const QString& quantity, const QString& price);
// Amount changed: the unit cost is amount ÷ quantity, 0 without a quantity.
QString priceFor(const QString& quantity, const QString& amount);

struct StockFigures {
    QString kucun = QStringLiteral("1");
    QString jia = QStringLiteral("0");
    QString zonge = QStringLiteral("0");
};

// Writes the product's figures in warehouse `ckid` (added or updated) and
// brings its qckucun row in line: quantity and value are the sums over its
// warehouses; the unit cost is the warehouse's own with one warehouse row,
// else value ÷ quantity (0 without a quantity). One unit, logged.
// ckid 0 means the account's only (or first) warehouse.
bool saveStock(CAdoConn& conn, qint64 qckcid, qint64 spid, qint64 ckid, StockFigures figures);

// Figures of the newest other qckucun row, for the "上次期初记录" switch.
StockFigures lastFigures(CAdoConn& conn, qint64 qckcid);
bool lastRecordSwitch(CAdoConn& conn);
bool setLastRecordSwitch(CAdoConn& conn, bool on);

// --- Opening receivables and payables ------------------------------------
// Writes the pair of the partner's kind (customer: yshou/yshoud, any other
// kind: yfu/yfud) into its qcdanwei row and its danwei row, in one unit.
bool savePartner(CAdoConn& conn, qint64 qcysfid, const QString& amount, const QString& settled);
bool hasPartnerRow(CAdoConn& conn, qint64 qcysfid);

// --- Opening account balances --------------------------------------------
// Amount as stored: a write-off account ('收入冲账', '支出冲账') keeps a
// non-zero amount negative whatever sign was typed.
double storedAccountAmount(const QString& shuxing, const QString& typed);
// `function` is the right of the calling screen (期初收入信息 / 期初支出信息).
bool saveAccount(CAdoConn& conn, const QString& function, qint64 kmid, const QString& typed);

}  // namespace opening

#pragma once
// The member screens that list one member's history, and what the member
// list's commands call to open them for the chosen member.
#include "data/Dialect.h"

#include <QString>
#include <optional>

class QLabel;
class QWidget;
struct ChosenPeriod;

void registerMemberHistoryScreens();

namespace memberscreens {
// "积分兑换明细" of the member list: the right 会员积分处理明细 (1), the
// period dialog, then the history of that member; nothing on Cancel.
bool openRedemptionHistory(QWidget* parent, qint64 hyid, const QString& name);
// "消费明细" of the member list: the right 会员消费明细 (1), the period
// dialog, then that member's purchases; nothing on Cancel.
bool openPurchaseHistory(QWidget* parent, qint64 hyid, const QString& name);
// "积分兑换" of the member list: the redemption dialog with the member
// filled in; true when an exchange was recorded (the list refreshes).
bool openRedemption(QWidget* parent, qint64 hyid);

// The blue captions over the member histories.
QLabel* blueLabel(const QString& text, QWidget* parent);
// "查询时间段:2026年05月", "查询时间段:从…至…", or "查询时间段:所有时间" without a period.
QString periodCaption(const std::optional<dialect::Period>& period, int year, int month);
QString periodCaption(const ChosenPeriod& p);
}

#pragma once
// The member screens of the histories, the redemption, the birthday
// reminder, SMS and Excel, registered as the member list's commands (the
// list tests the rights and asks the period of a history before it calls them).
#include "data/Dialect.h"

#include <QString>
#include <optional>

class QLabel;
class QWidget;
struct ChosenPeriod;

void registerMemberHistoryScreens();

namespace memberscreens {
// The blue captions over the member histories.
QLabel* blueLabel(const QString& text, QWidget* parent);
// "查询时间段:2026年05月", "查询时间段:从…至…", or "查询时间段:所有时间" without a period.
QString periodCaption(const std::optional<dialect::Period>& period, int year, int month);
QString periodCaption(const ChosenPeriod& p);
}

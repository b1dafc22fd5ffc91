#pragma once
// 选择时间段 of the journal and the lists beside it: the period dialog, as a
// period of whole days (a month or a date range) and the caption that names it.
#include "data/Dialect.h"

#include <QString>
#include <optional>

class QWidget;

// False when the dialog was cancelled.
bool askPeriod(QWidget* parent, std::optional<dialect::Period>* period, QString* caption);

#pragma once
// The posted stocktakings "库存盘点" and the lines of one of them
// "库存盘点明细": book, counted and difference figures (counted − book) of
// quantity and amount. A stocktaking is listed while its pandian row exists
// (the posting writes it, the reversal deletes it) and its handler and
// warehouse rows do; a line while its product and category rows do.
#include "controls/ListSpec.h"
#include "data/Dialect.h"

#include <QString>
#include <optional>

namespace stocktakings {

inline const QString kTitle = QStringLiteral("库存盘点");
inline const QString kFunction = QStringLiteral("库存盘点");
inline const QString kFindKind = QStringLiteral("库存盘点查询");
inline const QString kLinesTitle = QStringLiteral("库存盘点明细");
inline const QString kLinesFindKind = QStringLiteral("库存盘点明细查询");
inline const QString kLinesSearchPrompt = QStringLiteral("品名\\编码\\货号\\规格按回车继续");

// The account's posted stocktakings, oldest first.
ListSpec listSpec(int pageSize);
// Those posted in `period` (none: all).
ListFilter ofPeriod(const std::optional<dialect::Period>& period);
// The lines view's label of a stocktaking.
QString linesLabel(const QString& warehouse, const QString& number);

// The lines of stocktaking `number`.
ListSpec linesSpec(int pageSize, const QString& number);
// Columns shown only while a switch of the settings group 'shangpin' is on.
QList<QPair<int, QString>> linesSwitchedColumns();

}

#pragma once
// "会员充值消费明细": the stored-value movements of the members (hyczmx rows
// whose member and employee exist), oldest first. Reversed movements
// (hong 1) are red and count 0 in the totals; card payments kept unsettled
// (hong 2) are blue and count.
#include "controls/ListSpec.h"
#include "data/ConnectionSettings.h"
#include "data/Dialect.h"

#include <QDate>
#include <QString>
#include <optional>

namespace topuphistory {

inline const QString kFunction = QStringLiteral("会员充值消费明细");
inline const QString kTopUp = QStringLiteral("充值");
inline const QString kCardPayment = QStringLiteral("消费");
// The colour of a card payment kept unsettled (hong 2).
inline constexpr quint32 kUnsettledRgb = 0x0B0BFB;

ListSpec spec(int pageSize);

// One member's movements in a period (none: every period); a period alone when hyid is 0.
ListFilter ofMember(qint64 hyid, const std::optional<dialect::Period>& period);

// "查询条件": an empty text adds nothing; the dates always hold.
struct Query {
    QString hybh;      // card number contains
    QString lei;       // kind of movement, exactly
    QString jingshou;  // handler's name contains
    QDate from, to;
    QString ming;      // the member picked in the dialog (the label only)
};
ListFilter ofQuery(Engine engine, const Query& q);
}

#pragma once
// The SMS notices a sale sends once it has committed: the customer of a
// posted sale ("销售发货") and the member of a counter sale ("会员消费"),
// posted or kept. They gather what the templates name and hand it to the
// notice service, which checks the switch of the account, the phone and the
// allowance and queues the text; a refusal or an error leaves the sale as it
// was. Times are "yyyy-MM-dd HH:mm:ss", numbers the shortest plain text.
#include "data/AdoConn.h"
#include "sms/SmsNotice.h"

#include <optional>

namespace notices {
// The customer `dwid` of sale `number`: its contact person, the sale's
// stored time, and its first product's name followed by "等" when it has
// more lines.
sms::NoticeResult toCustomer(CAdoConn& conn, const QString& number, qint64 dwid);
// The member `hyid` of counter sale `number`: the amount collected, the
// points the sale earned ("0" when it earned none), and the member's
// stored value and points as they stand after the sale.
sms::NoticeResult toMember(CAdoConn& conn, const QString& number, qint64 hyid, double collected, std::optional<qint64> points);
}

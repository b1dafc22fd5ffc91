#pragma once
// Small rows a posting writes besides its document, on the caller's
// connection inside its unit.
#include "data/AdoConn.h"

#include <QString>
#include <optional>

namespace postingrows {

// The account's payment method of that text (spxsfangshi, unique per account
// and text), added when it is new; *fsid receives its id. A blank text is
// refused.
bool paymentMethod(CAdoConn& conn, const QString& text, qint64* fsid, QString* error);

// The handler's performance (ygyeji) changed by one relative update; a
// handler without a row changes nothing.
bool addPerformance(CAdoConn& conn, qint64 ygid, double quantity, double amount, QString* error);
// Its statement, to send with others; none for no handler.
std::optional<Sql> performanceUpdate(qint64 ygid, double quantity, double amount);

// The partner's balances moved by a document: the booked amount into
// `bookedColumn`, the cash into `paidColumn`, added (sign > 0) or taken off.
Sql partnerUpdate(const QString& bookedColumn, const QString& paidColumn, int sign, qint64 dwid, double booked,
                  double cash);
}

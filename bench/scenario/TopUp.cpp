// A member top-up as its dialog posts it: the member found by card number,
// the cash typed (the credited amount follows it unless given), "充值".
#include "Recorder.h"
#include "Runner.h"
#include "data/ServerTime.h"
#include "members/TopUp.h"

namespace scenario {

Outcome Runner::onTopUp(const DocSpec& d, Recorder& r)
{
    Outcome out;
    out.kind = d.kind;
    CAdoConn conn;
    const QDate opened = servertime::now(conn).date();
    topup::Request q;
    q.hyid = topup::byNumber(conn, d.header.value(QStringLiteral("member"))).hyid;
    const QString cash = d.header.value(QStringLiteral("cash"));
    q.cash = topup::typedAmount(cash);
    q.credited = topup::typedAmount(d.header.value(QStringLiteral("credited"), cash));
    q.proposed = topup::proposedSerial(conn, opened);
    q.serial = d.number.isEmpty() ? q.proposed : d.number;
    q.opened = opened;
    q.memo = d.header.value(QStringLiteral("memo"));
    const topup::Result res = topup::post(conn, q);
    if (res.outcome == topup::Outcome::Posted)
        out.result = res.serial;
    else
        out.refusal = r.refusal();
    return out;
}
}

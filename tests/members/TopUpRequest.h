#pragma once
// A top-up of the store fixture's member as the counter proposes it: dated
// by the server, with the next serial of that day.
#include "data/AdoConn.h"
#include "data/ServerTime.h"
#include "documents/DocFixture.h"
#include "members/TopUp.h"

namespace topupfixture {
inline topup::Request request(double cash, double credited)
{
    CAdoConn conn;
    topup::Request r;
    r.hyid = docfixture::ids().member;
    r.cash = cash;
    r.credited = credited;
    r.opened = servertime::now(conn).date();
    r.proposed = topup::proposedSerial(conn, r.opened);
    r.serial = r.proposed;
    return r;
}
}

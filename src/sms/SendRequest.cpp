#include "sms/SendRequest.h"

#include <utility>

namespace sms {

namespace {
SendRequest& pending()
{
    static SendRequest r;
    return r;
}
}

void setSendRequest(const SendRequest& r) { pending() = r; }

SendRequest takeSendRequest() { return std::exchange(pending(), SendRequest()); }
}

#pragma once
// What the SMS senders read about the signed-in account, never write: its
// switches in yonghu.yonghu and its allowance in duanxin.cangku.
#include <QString>
#include <optional>

namespace sms {

struct AccountSwitches {
    bool on = false;      // dxzt: the account may send
    int shenhe = 0;       // review flag copied into the send dialog's queue rows
    bool filter = false;  // dxgl = 1: texts are screened for sensitive words
};

// The account's switches; nothing after a failure, which has been shown (a
// missing account row as the account database's own failure text).
std::optional<AccountSwitches> accountSwitches(const QString& connectionName = {});

// Messages the account may still send (0 without a row); nothing after a
// failure, which the connection has shown.
std::optional<int> allowance(const QString& connectionName = {});
}

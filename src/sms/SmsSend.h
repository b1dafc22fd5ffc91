#pragma once
// Sending from the send dialog: the checks before queueing, in the order
// the user meets them, and one queue row per recipient with "{客户}"
// replaced by the recipient's name, all rows in one unit.
#include "sms/SendRequest.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace sms {

struct Recipient {
    QString hao;
    QString ming;  // put in place of "{客户}"
};

// The recipients of a request as they are now. Group modes read each key's
// row of the account: a member's phone and name, a partner's phone and
// contact person; a row deleted meanwhile is left out, a key listed twice
// counts twice. "single" is the request's own row; a typed number gets the
// name "客户". Nothing after a read failure (shown).
std::optional<QList<Recipient>> recipientsOf(const SendRequest& r, const QString& typedNumber,
                                             const QString& connectionName = {});

struct Draft {
    SendRequest request;
    QString number;  // the number field: the typed number or what the caller shows there
    QString text;
};

struct SendOutcome {
    enum Kind { Queued, Refused, SensitiveWord, Failed } kind = Failed;
    enum Field { None, Number, Text } focus = None;  // where the dialog puts the cursor
    int queued = 0;
};

// Shows a refusal or failure itself. SensitiveWord: the refusal was shown
// and the dialog shows the word list next. `progress(done, total)` follows
// the rows being queued.
SendOutcome send(const Draft& d, const std::function<void(int, int)>& progress = {},
                 const QString& connectionName = {});
}

#pragma once
// The account's SMS signature (dian.dx_qianming, one row per account),
// appended by the automatic senders.
#include <QString>

namespace sms {

// The default signature from a store's name: its first 6 GBK bytes, cut
// before a character that would be split; "客服" without a store.
QString defaultSignature(const QString& storeName);

// Writes the default signature of the store bound to this computer when the
// account has none; two computers at once still make one row. False after a
// failure (shown).
bool ensureSignature();
}

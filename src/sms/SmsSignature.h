#pragma once
// The account's SMS signature (dian.dx_qianming, one row per account),
// appended by the automatic senders.
#include <QString>
#include <optional>

namespace sms {

// A name cut to a signature's length: its first 6 GBK bytes, cut before a
// character that would be split.
QString cutToSignature(const QString& name);
// The default signature from a store's name, cut as above; "客服" without a store.
QString defaultSignature(const QString& storeName);
// The account's signature as the template screen keeps it; empty when the
// account has none. nullopt after a read failure (shown).
std::optional<QString> accountSignature(const QString& connectionName = {});
// `text` with the signature appended, as the automatic notices send it.
QString signedText(const QString& text, const QString& signature);

// Writes the default signature of the store bound to this computer when the
// account has none; two computers at once still make one row. False after a
// failure (shown).
bool ensureSignature();
}

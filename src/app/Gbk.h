#pragma once
// GBK bytes of a text. Texts are stored as UTF-8; GBK is used only where a
// rule counts or hashes bytes (password digests, SMS length, pinyin).
#include <QByteArray>
#include <QString>

namespace gbk {
// Characters GBK cannot hold become '?', as the old code page did.
QByteArray encode(const QString& text);
// False when this machine has no GBK converter (ICU missing).
bool available();
}

#pragma once
// The SMS service's sensitive words (duanxin.mingan, shared by all
// accounts, read only) and the check of a text against them.
#include <QString>
#include <QStringList>

namespace sms {

// Every word in mgid order, "" for an empty or NULL one. *ok is false when
// the read failed (the connection has shown why); the words read so far stay.
QStringList sensitiveWords(bool* ok = nullptr, const QString& connectionName = {});

enum class WordCheck {
    Clean,   // no word found
    Found,   // the text holds a word
    Failed,  // the words could not be read (shown): the text is refused
};

// A word matches as a run of whole characters of the text, exactly as
// stored (no case folding, no trimming). An empty word is passed over.
WordCheck CheckMingan(const QString& text, const QString& connectionName = {});
}

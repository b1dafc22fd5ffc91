/*
 * Reads the word list anew for each check and stops at the first word the text contains. A failed
 * read has its own result, so that callers do not mistake it for a text without such words.
 */
#include "sms/SensitiveWords.h"

#include "data/AdoConn.h"

#include <QSqlRecord>

namespace sms {

QStringList sensitiveWords(bool* ok, const QString& connectionName)
{
    CAdoConnDuanxin conn(connectionName);
    QStringList words;
    const bool read = conn.ForEach(Sql("SELECT zi FROM duanxin.mingan ORDER BY mgid"), [&](const QSqlRecord& r) {
        words << r.value(0).toString();
        return true;
    });
    if (ok)
        *ok = read;
    return words;
}

WordCheck CheckMingan(const QString& text, const QString& connectionName)
{
    bool ok = false;
    const QStringList words = sensitiveWords(&ok, connectionName);
    // Words read before a failure are not used, since a partial list could miss a match.
    if (!ok)
        return WordCheck::Failed;
    // QString holds whole characters, so a match never straddles two of them.
    for (const QString& w : words)
        if (!w.isEmpty() && text.contains(w, Qt::CaseSensitive))
            return WordCheck::Found;
    return WordCheck::Clean;
}
}

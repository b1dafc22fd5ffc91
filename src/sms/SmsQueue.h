#pragma once
// The SMS queue (duanxin.fslb): the program appends one row per message and
// the SMS service sends and removes them. Rows get the database's key.
#include <QList>
#include <QString>
#include <functional>

namespace sms {

struct QueueRow {
    QString hao;      // the recipient's phone
    QString neirong;  // the final text
};

// Appends the rows for the signed-in account as one unit: every row or
// none. `queued` is told the count after each row. False after a failure,
// whose text is in *error (not shown).
bool queueRows(const QList<QueueRow>& rows, int shenhe, const std::function<void(int)>& queued, QString* error,
               const QString& connectionName = {});

// The account still has rows in the queue: messages not yet sent.
bool outboxHasRows(const QString& connectionName = {});
}

/*
 * Puts messages into the queue table within one unit of work, and tells whether the signed-in
 * account has rows there.
 */
#include "sms/SmsQueue.h"

#include "app/MirlApp.h"
#include "data/UnitOfWork.h"

namespace sms {

bool queueRows(const QList<QueueRow>& rows, int shenhe, const std::function<void(int)>& queued, QString* error,
               const QString& connectionName)
{
    CAdoConnDuanxin conn(connectionName);
    const qint64 yhid = theApp.m_strUserId.toLongLong();
    return runUnit(conn, [&](QString*) {
        int n = 0;
        for (const QueueRow& r : rows) {
            const QVariantMap row{{"yhid", yhid}, {"hao", r.hao}, {"neirong", r.neirong}, {"shenhe", shenhe}};
            // A key of 0 or less counts as a failed insert, and returning false gives up the whole
            // unit.
            if (conn.Insert(QStringLiteral("duanxin.fslb"), row, QStringLiteral("fslbid")) <= 0)
                return false;
            // Called while the unit is still open, so even the last count does not mean that the
            // rows are committed.
            if (queued)
                queued(++n);
        }
        return true;
    }, error);
}

bool outboxHasRows(const QString& connectionName)
{
    CAdoConnDuanxin conn(connectionName);
    return conn.Scalar(Sql("SELECT fslbid FROM duanxin.fslb WHERE yhid=:yhid").bind("yhid", theApp.m_strUserId.toLongLong()))
        .isValid();
}
}

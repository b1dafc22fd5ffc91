/*
 * Writes the operations of one employee session to a text file and stores the file's name on the
 * row that opened the session. WriteLogFile gets that row from signInRow, looks for the employee's
 * next sign-in as the end, writes the rows between them, and updates the database last. Once the
 * start is known, row ids rather than times bound the session. The account, employee and sign-in
 * data are read from theApp, so this has to run before they are cleared.
 */
#include "app/SessionLog.h"
#include "app/MirlApp.h"
#include "app/OperationLog.h"
#include "app/Prompt.h"
#include "data/Dialect.h"
#include "data/PrivateFiles.h"
#include "data/ServerTime.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <limits>

QString CRizhi::folder() { return theApp.m_settings.dataFolder() + QStringLiteral("Data/Logfile/"); }

// Gives 0 when no row matches, since max() over no rows is null and converts to 0; WriteLogFile
// takes that as nothing to write.
qint64 CRizhi::signInRow()
{
    // The id kept at sign-in is exact, so the search by time serves only when it is absent.
    if (theApp.m_nLoginRzid > 0)
        return theApp.m_nLoginRzid;
    // Signed in by a path that did not keep its row: the newest sign-in row
    // of this employee since the sign-in time.
    return m_connYonghu
        .Scalar(Sql("SELECT max(rzid) FROM yonghu.rizhi WHERE yhid=:yhid AND ygid=:ygid AND lid=2 "
                    "AND neirong=:login AND shijian>=:t")
                    .bind("yhid", theApp.m_strUserId.toLongLong())
                    .bind("ygid", theApp.m_strYgid.toLongLong())
                    .bind("login", operationlog::kLogin)
                    .bind("t", theApp.m_strLoginTime))
        .toLongLong();
}

bool CRizhi::WriteLogFile(QString* writtenPath)
{
    const qint64 from = signInRow();
    if (from <= 0)
        return false;
    const qint64 yhid = theApp.m_strUserId.toLongLong();
    const qint64 ygid = theApp.m_strYgid.toLongLong();

    // The session runs from its sign-in row to the next sign-in of the same
    // employee (a later session of the same person), in the order of the rows.
    const QVariant next = m_connYonghu.Scalar(Sql("SELECT min(rzid) FROM yonghu.rizhi WHERE yhid=:yhid AND ygid=:ygid "
                                                  "AND lid=2 AND neirong=:login AND rzid>:from")
                                                  .bind("yhid", yhid)
                                                  .bind("ygid", ygid)
                                                  .bind("login", operationlog::kLogin)
                                                  .bind("from", from));
    // Without a later sign-in the end is open. With from 120 and the next sign-in at row 150, the
    // employee's rows 120 to 149 are written; with no next one, those from 120 on.
    const qint64 until = next.isNull() || !next.isValid() ? std::numeric_limits<qint64>::max() : next.toLongLong();

    // An invalid time formats as an empty text, so a failed time query ends here, before a file
    // exists.
    const QString stamp = servertime::now(m_connYonghu).toString(QStringLiteral("yyyyMMddHHmmss"));
    if (stamp.isEmpty())
        return false;
    // The row id keeps two sessions that end in the same second apart.
    const QString name = QStringLiteral("%1_%2.txt").arg(stamp).arg(from);
    privatefiles::makeFolder(folder());
    const QString path = folder() + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        prompt::error(QStringLiteral("无法写入日志文件: ") + path);
        return false;
    }
    // Protected while the file is still empty, before an operation is written into it.
    privatefiles::protect(path);
    // The inner join supplies the employee's name, so a log row whose employee record is gone does
    // not appear in the file.
    const bool read = m_connYonghu.ForEach(
        Sql("SELECT b.ming, a.shijian, a.neirong FROM yonghu.rizhi a "
            "JOIN dian.yuangong b ON b.ygid=a.ygid AND b.userid=a.yhid "
            "WHERE a.yhid=:yhid AND a.ygid=:ygid AND a.lid=2 AND a.rzid>=:from AND a.rzid<:until ORDER BY a.rzid")
            .bind("yhid", yhid)
            .bind("ygid", ygid)
            .bind("from", from)
            .bind("until", until),
        [&](const QSqlRecord& r) {
            const QString entry = r.value(0).toString() + QString(9, QLatin1Char(' ')) + dialect::timeText(r.value(1))
                + QString(15, QLatin1Char(' ')) + r.value(2).toString() + QStringLiteral("\n\n");
            file.write(entry.toUtf8());
            return true;
        });
    // Closing comes first, so that the entries have left the buffer before the row is made to
    // point to the file. After a failed read the name is not stored, and the row does not lead to
    // a partial file.
    file.close();
    if (!read)
        return false;
    if (!m_connYonghu.ExecuteSQL(Sql("UPDATE yonghu.rizhi SET wenjian=:f WHERE rzid=:rzid AND yhid=:yhid")
                                     .bind("f", name)
                                     .bind("rzid", from)
                                     .bind("yhid", yhid)))
        return false;
    // Set on full success only; after a failure the caller's text is left as it was.
    if (writtenPath)
        *writtenPath = path;
    return true;
}

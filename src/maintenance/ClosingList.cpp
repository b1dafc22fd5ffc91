#include "maintenance/ClosingList.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/AdoConn.h"
#include "data/Dialect.h"
#include "maintenance/Closing.h"

#include <QFile>
#include <QSqlRecord>

namespace closinglist {
QString askOpen(const QString& name) { return QStringLiteral("确认要打开已扎账目:") + name + QStringLiteral("吗?"); }
QString askAgain(const QString& name)
{
    return QStringLiteral("您打开的已扎账目:") + name + QStringLiteral("没有完成,是否重新扎帐?");
}
QString askRemove(const QString& name) { return QStringLiteral("确认要删除已扎账目:") + name + QStringLiteral("吗?"); }

std::optional<QList<Row>> rows()
{
    CAdoConn conn;
    QList<Row> out;
    const bool ok = conn.ForEach(
        Sql("SELECT a.zzid, a.ming, b.ming, c.ming, a.shijian, a.wancheng, a.did, a.wenjian "
            "FROM dian.zhazhanglist a JOIN dian.yuangong b ON b.ygid=a.ygid AND b.userid=a.userid "
            "JOIN dian.dian c ON c.did=a.did AND c.userid=a.userid "
            "WHERE a.userid=:userid AND a.moren<>2 ORDER BY a.zzid"),
        [&out](const QSqlRecord& r) {
            out.append({r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                        dialect::timeText(r.value(4)), r.value(5).toInt() != 0, r.value(6).toLongLong(), r.value(7).toString()});
            return true;
        });
    if (!ok)
        return std::nullopt;  // the connection has shown why
    return out;
}

Open open(const Row& row)
{
    // Opening hands the closing to the viewer (moren) or runs it again: both write.
    if (row.zzid <= 0 || !rights::check(kTitle, rights::Operate) || !prompt::yes(askOpen(row.ming)))
        return Open::Nothing;
    // The archive file lies on the computer of the store that made it.
    CAdoConn conn;
    const QVariant here = closing::storeOfThisComputer(conn);
    if (!here.isValid())
        return Open::Nothing;
    const auto notHere = [] {
        prompt::warning(kNotHere, prompt::kError);
        return Open::Nothing;
    };
    if (row.did != here.toLongLong())
        return notHere();
    // Finished or not as it stands now, not as the list read it.
    const QVariant done = conn.Scalar(Sql("SELECT wancheng FROM dian.zhazhanglist WHERE zzid=:z AND userid=:userid").bind("z", row.zzid));
    if (!done.isValid() || done.isNull())
        return Open::Nothing;
    if (done.toInt() != 0) {
        // An unfinished closing has no archive (a failed run leaves none).
        if (!QFile::exists(CAdoConnZhazhang::folder() + row.wenjian))
            return notHere();
        closing::showInViewer(row.zzid);
        return Open::Shown;
    }
    return prompt::yes(askAgain(row.ming)) ? Open::RunAgain : Open::Nothing;
}

bool remove(const Row& row)
{
    if (row.zzid <= 0 || !rights::check(kTitle, rights::Operate) || !prompt::yes(askRemove(row.ming)))
        return false;
    CAdoConn conn;
    if (!conn.ExecuteSQL(Sql("UPDATE dian.zhazhanglist SET moren=2 WHERE zzid=:z AND userid=:userid").bind("z", row.zzid)))
        return false;
    if (conn.numRowsAffected() == 0)
        return false;
    prompt::info(kRemoved, prompt::kDoneInfo);
    return true;
}
}

/*
 * Reads the published version from the database, weighs it against the running one and turns the
 * result into silence, a notice or a forced update. read() leaves the number in
 * theApp.m_nServerVersion, and startUpdater() quotes it in its messages, so a read has to come
 * before the updater is started. checkAtStartup(), noticeOff() and setNoticeOff() share one switch
 * row per account in dian.tishi, where caozuo 1 means the notice is off.
 */
#include "app/Upgrade.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"

#include <QFileInfo>
#include <QProcess>

namespace upgrade {
QString updaterSetting() { return QStringLiteral("upgrade/updater"); }

Published read()
{
    Published p;
    CAdoConnYonghu yonghu;
    const CRecordset rs = yonghu.GetRecordSet(Sql("SELECT banben, qiangzhi, beizhu FROM yonghu.shengji WHERE ming=:m").bind("m", kProduct));
    if (rs.IsEOF())
        return p;
    p.found = true;
    p.banben = static_cast<int>(rs.toInt("banben"));
    p.qiangzhi = rs.toInt("qiangzhi") == 1;
    p.beizhu = rs.GetCollect("beizhu");
    theApp.m_nServerVersion = p.banben;
    return p;
}

bool noticeOff()
{
    CAdoConn conn;
    return conn.Scalar(Sql("SELECT caozuo FROM dian.tishi WHERE lei=:lei AND userid=:userid").bind("lei", kNoticeKind)).toInt() == 1;
}

bool setNoticeOff(bool off)
{
    CAdoConn conn;
    const Sql upd = Sql("UPDATE dian.tishi SET caozuo=:c WHERE lei=:lei AND userid=:userid").bind("c", off ? 1 : 0).bind("lei", kNoticeKind);
    if (!conn.ExecuteSQL(upd))
        return false;
    // No affected row is taken to mean that the account has no switch row yet, so one is inserted.
    if (conn.numRowsAffected() > 0)
        return true;
    return conn.ExecuteSQL(Sql("INSERT INTO dian.tishi (userid, lei, caozuo) VALUES (:userid, :lei, :c)")
                               .bind("lei", kNoticeKind)
                               .bind("c", off ? 1 : 0));
}

Action checkAtStartup()
{
    CAdoConn conn;
    const CRecordset rs = conn.GetRecordSet(Sql("SELECT caozuo FROM dian.tishi WHERE lei=:lei AND userid=:userid").bind("lei", kNoticeKind));
    if (!rs.IsOpen())
        return Action::Nothing;
    bool off = false;
    if (rs.IsEOF()) {
        if (!conn.ExecuteSQL(Sql("INSERT INTO dian.tishi (userid, lei, caozuo) VALUES (:userid, :lei, 0)").bind("lei", kNoticeKind)))
            return Action::Nothing;
    } else {
        off = rs.toInt("caozuo") == 1;
    }
    // read() writes this field on success alone; the reset keeps an older number from surviving a
    // check that finds nothing.
    theApp.m_nServerVersion = 0;
    const Published p = read();
    if (!p.found || p.banben <= theApp.m_nVersion)
        return Action::Nothing;
    // A forced update outranks the switch, so it applies even with notices off.
    if (p.qiangzhi)
        return Action::ForceUpdate;
    return off ? Action::Nothing : Action::ShowNotice;
}

bool startUpdater()
{
    const QString program = theApp.m_settings.value(updaterSetting(), QString()).toString();
    // Each test guards the next, and a failed launch also falls through to the message below.
    if (!program.isEmpty() && QFileInfo(program).isAbsolute() && QFileInfo(program).isExecutable()
        && QProcess::startDetached(program, {}))
        return true;
    // No updater here: say where the new version is to be had.
    const QString page = theApp.m_settings.value(QStringLiteral("upgrade/downloadPage"), QString()).toString();
    prompt::info(page.isEmpty() ? QStringLiteral("发现新版本%1,请向软件供应商索取新版本安装。").arg(theApp.m_nServerVersion)
                                : QStringLiteral("发现新版本%1,请从 %2 下载新版本安装。").arg(theApp.m_nServerVersion).arg(page));
    return false;
}
}

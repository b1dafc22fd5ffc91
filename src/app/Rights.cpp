/*
 * Answers what the signed-in employee may do, from the state in theApp and the rights tables.
 * readLevel() does the lookup and keeps "could not be read" (-1) apart from "no right" (0);
 * levelOf() and allowed() merge the two, while check() needs the difference to decide whether to
 * show a message. Nothing is cached here, so a changed right counts at the next call.
 */
#include "app/Rights.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"

namespace rights {
namespace {
// The employee's level on `function`, or -1 when the rights could not be read.
int readLevel(const QString& function)
{
    if (isAdministrator())
        return Operate;
    if (theApp.m_strYgBianhao.isEmpty() || theApp.m_strUserId.isEmpty())
        return None;
    CAdoConn conn;
    CRecordset rs = conn.GetRecordSet(
        Sql("SELECT max(quanxian) AS quanxian FROM dian.qxian WHERE lei=:lei AND bianhao=:bianhao AND userid=:userid")
            .bind("lei", function)
            .bind("bianhao", theApp.m_strYgBianhao));
    if (!rs.IsOpen())
        return -1;
    // max() without grouping yields a row even when nothing matches, so a missing right shows up
    // as NULL.
    if (rs.IsEOF() || rs.isNull("quanxian"))
        return None;
    const int level = int(rs.toInt("quanxian"));
    return level >= View && level <= Operate ? level : None;  // a stray value grants nothing
}
}

bool isAdministrator() { return theApp.m_strJibie == level::kAdmin; }

int levelOf(const QString& function) { return qMax(readLevel(function), 0); }

bool allowed(const QString& function, int level) { return levelOf(function) >= level; }

bool check(const QString& function, int level)
{
    // A failed read gives -1, which is below every Level value: access is denied, but without the
    // refusal message.
    const int held = readLevel(function);
    if (held >= level)
        return true;
    if (held >= 0)
        prompt::warning(kRefusal);
    return false;
}

bool checkAdministrator()
{
    if (isAdministrator())
        return true;
    prompt::warning(kAdminOnly);
    return false;
}

QList<int> offeredLevels(const QString& function)
{
    CAdoConn conn;
    CRecordset rs = conn.GetRecordSet(
        Sql("SELECT cha, dayin, caozuo FROM dian.qxlei WHERE ming=:ming AND userid=:userid ORDER BY qleiid")
            .bind("ming", function));
    QList<int> out;
    if (!rs.IsOpen() || rs.IsEOF())
        return out;
    // The three columns are independent flags: cha 1, dayin 0, caozuo 1 gives View and Operate
    // without Print.
    if (rs.toInt("cha") != 0)
        out << View;
    if (rs.toInt("dayin") != 0)
        out << Print;
    if (rs.toInt("caozuo") != 0)
        out << Operate;
    return out;
}
}

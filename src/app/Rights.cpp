#include "app/Rights.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"

namespace rights {
int levelOf(const QString& function)
{
    if (theApp.isAdministrator())
        return 3;
    if (theApp.m_strYgid.isEmpty())
        return 0;
    CAdoConn conn;
    const QVariant v = conn.Scalar(Sql("SELECT max(jibie) FROM dian.qxian WHERE ygid=:ygid AND gongneng=:f AND userid=:userid")
                                       .bind("ygid", theApp.m_strYgid.toLongLong())
                                       .bind("f", function));
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

bool allowed(const QString& function, int level) { return levelOf(function) >= level; }

bool check(const QString& function, int level)
{
    if (allowed(function, level))
        return true;
    prompt::info(kRefusal);
    return false;
}
}

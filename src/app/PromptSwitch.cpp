#include "app/PromptSwitch.h"

namespace promptswitch {
int caozuo(CAdoConn& conn, const QString& lei)
{
    const QVariant v =
        conn.Scalar(Sql("SELECT caozuo FROM dian.tishi WHERE userid=:userid AND lei=:lei ORDER BY tsid").bind("lei", lei));
    return v.isValid() ? v.toInt() : -1;
}

bool ensureRow(CAdoConn& conn, const QString& lei)
{
    return conn.ExecuteSQL(Sql("INSERT INTO dian.tishi (userid, lei, caozuo) "
                               "SELECT CAST(:userid AS BIGINT), CAST(:lei AS VARCHAR(50)), 0 WHERE NOT EXISTS "
                               "(SELECT 1 FROM dian.tishi WHERE userid=:userid AND lei=:lei)")
                               .bind("lei", lei));
}

bool setNoMore(CAdoConn& conn, const QString& lei, bool noMore)
{
    return conn.ExecuteSQL(
        Sql("UPDATE dian.tishi SET caozuo=:c WHERE userid=:userid AND lei=:lei").bind("c", noMore ? 1 : 0).bind("lei", lei));
}
}

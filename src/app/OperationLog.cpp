#include "app/OperationLog.h"
#include "app/MirlApp.h"
#include "data/Dialect.h"

namespace operationlog {
bool write(const QString& neirong, QString* error)
{
    CAdoConnYonghu conn;
    const bool ok = conn.ExecuteSQL(Sql(QStringLiteral("INSERT INTO yonghu.rizhi (yhid, lid, ygid, shijian, neirong, wenjian) "
                                              "VALUES (:yhid, 2, :ygid, %1, :neirong, '')")
                                   .arg(dialect::nowExpr(conn.engine())))
                               .bind("yhid", theApp.m_strUserId.toLongLong())
                               .bind("ygid", theApp.m_strYgid.toLongLong())
                               .bind("neirong", neirong));
    if (!ok && error)
        *error = conn.lastError();
    return ok;
}

qint64 writeSignIn()
{
    CAdoConnYonghu conn;
    return conn.Insert(QStringLiteral("yonghu.rizhi"),
                       {{QStringLiteral("yhid"), theApp.m_strUserId.toLongLong()},
                        {QStringLiteral("lid"), 2},
                        {QStringLiteral("ygid"), theApp.m_strYgid.toLongLong()},
                        {QStringLiteral("shijian"), theApp.m_strLoginTime},
                        {QStringLiteral("neirong"), kLogin},
                        {QStringLiteral("wenjian"), QStringLiteral("")}},
                       QStringLiteral("rzid"));
}
}

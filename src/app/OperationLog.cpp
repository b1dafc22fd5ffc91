#include "app/OperationLog.h"
#include "app/MirlApp.h"
#include "data/Dialect.h"

namespace operationlog {
namespace {
const char* kInsertLog = "INSERT INTO yonghu.rizhi (yhid, lid, ygid, shijian, neirong, wenjian) "
                         "VALUES (:%1, 2, :ygid, %2, :neirong, '')";
}

bool write(CAdoConn& conn, const QString& neirong, QString* error)
{
    const bool ok = conn.ExecuteSQL(Sql(QString::fromLatin1(kInsertLog).arg(QStringLiteral("userid"), dialect::nowExpr(conn.engine())))
                                        .bind("ygid", theApp.m_strYgid.toLongLong())
                                        .bind("neirong", neirong));
    if (!ok && error)
        *error = conn.lastError();
    return ok;
}

bool write(const QString& neirong, QString* error)
{
    CAdoConnYonghu conn;
    const bool ok = conn.ExecuteSQL(Sql(QString::fromLatin1(kInsertLog).arg(QStringLiteral("yhid"), dialect::nowExpr(conn.engine())))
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

#include "app/OperationLog.h"
#include "app/MirlApp.h"
#include "data/LogRows.h"

namespace operationlog {
bool write(CAdoConn& conn, const QString& neirong, QString* error)
{
    return logrows::add(conn, conn.userId().toLongLong(), theApp.m_strYgid.toLongLong(), neirong, error);
}

bool write(const QString& neirong, QString* error)
{
    CAdoConnYonghu conn;
    return logrows::add(conn, theApp.m_strUserId.toLongLong(), theApp.m_strYgid.toLongLong(), neirong, error);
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

#include "data/ServerTime.h"
#include "data/Dialect.h"

namespace servertime {
QString nowText(AdoConnBase& conn)
{
    // Every statement on the store database must name the account; this one
    // asks for no row, so it carries a harmless account condition.
    Sql sql(QStringLiteral("SELECT %1 AS shijian WHERE :userid=:userid").arg(dialect::nowExpr(conn.engine())));
    sql.bind(QStringLiteral("userid"), 0);  // the store connection binds its own account over it
    return dialect::timeText(conn.Scalar(sql));
}

QDateTime now(AdoConnBase& conn) { return QDateTime::fromString(nowText(conn), dialect::kTimeFormat); }

QString todayText(AdoConnBase& conn) { return nowText(conn).left(10); }
}

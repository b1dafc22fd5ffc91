#include "documents/kinds/SalesFamily.h"
#include "documents/DocumentSession.h"

namespace doc {

namespace {
const char* const kWholesale = "(SELECT pifajia FROM dian.shangpin WHERE spid=:spid AND userid=:userid)";
}

double SalesFamily::lastPrice(DocumentSession& s, qint64 spid)
{
    // One statement; each source is one indexed row.
    Sql sql;
    if (!s.m_strOrderNumber.isEmpty()) {
        sql += QStringLiteral("SELECT COALESCE((SELECT jia FROM dian.djdingdan WHERE bianhao=:o AND spid=:spid AND userid=:userid "
                              "ORDER BY djddid LIMIT 1), %1)").arg(QLatin1String(kWholesale));
        sql.bind("o", s.m_strOrderNumber);
    } else if (s.option(QStringLiteral("自动记忆价格"))) {
        // A name that is no customer's prices from no customer's lines.
        const qint64 dwid = s.partnerId(s.head().partner);
        sql += QStringLiteral("SELECT COALESCE((SELECT jia FROM dian.djxiaoshou WHERE dwid=:dwid AND spid=:spid AND userid=:userid "
                              "ORDER BY djxsid DESC LIMIT 1), (SELECT jia FROM dian.djxiaoshou WHERE spid=:spid AND userid=:userid "
                              "ORDER BY djxsid DESC LIMIT 1), %1)").arg(QLatin1String(kWholesale));
        sql.bind("dwid", dwid ? dwid : -1);
    } else {
        sql += QStringLiteral("SELECT ") + QLatin1String(kWholesale);
    }
    return s.conn().Scalar(sql.bind("spid", spid)).toDouble();
}
}

#include "masterdata/Books.h"

namespace books {
QString openTest()
{
    return QStringLiteral("(SELECT count(*) FROM dian.kaizhang WHERE kai=:books_open AND userid=:userid)");
}

bool areOpen(CAdoConn& conn, bool* ok)
{
    const QVariant v = conn.Scalar(Sql(QStringLiteral("SELECT ") + openTest() + QStringLiteral(" WHERE :userid=:userid"))
                                       .bind("books_open", kOpenMark));
    if (ok)
        *ok = v.isValid();
    return v.toLongLong() > 0;
}
}

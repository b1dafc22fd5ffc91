#include "masterdata/Books.h"

namespace books {
bool areOpen(CAdoConn& conn, bool* ok)
{
    const QVariant v =
        conn.Scalar(Sql("SELECT count(*) FROM dian.kaizhang WHERE kai=:kai AND userid=:userid").bind("kai", QStringLiteral("开")));
    if (ok)
        *ok = v.isValid();
    return v.toLongLong() > 0;
}
}

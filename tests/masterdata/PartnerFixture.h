#pragma once
// The master data set-up (account 1 signed in as employee E01, administrator
// unless told otherwise; emptied tables between cases), plus a right granted
// to E01.
#include "masterdata/MasterFixture.h"

namespace partnerfixture {
using namespace masterfixture;

inline void grant(const QString& function, int level, const QString& bianhao = QStringLiteral("E01"))
{
    CAdoConn conn;
    QVERIFY(conn.Insert("dian.qxian",
                        {{"userid", 1}, {"bianhao", bianhao}, {"ming", bianhao}, {"lei", function}, {"quanxian", level}},
                        "qxid") > 0);
}
}

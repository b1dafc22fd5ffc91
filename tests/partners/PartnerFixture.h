/*
 * Sets the global session values and prepares or reads back database rows for tests. The table
 * helpers clear, count and read through CAdoConnYonghu, which applies no account rule, while a
 * granted right is stored for user id 1, the account that signing in selects. Rights go to
 * employee E01 by default, so they match the signed-in session.
 */
#pragma once
// Account 1 signed in as employee E01 (administrator unless told otherwise),
// emptied tables between cases, and a right granted to E01.
#include "app/MirlApp.h"
#include "data/AdoConn.h"

#include <QSqlRecord>
#include <QtTest>

namespace partnerfixture {

inline void signIn(const QString& level = QStringLiteral("系统管理员"))
{
    theApp.m_strUserId = QStringLiteral("1");
    theApp.m_strJibie = level;
    theApp.m_strYgBianhao = QStringLiteral("E01");
    theApp.m_strYgid = QStringLiteral("7");
    theApp.m_strShibie = QStringLiteral("PC-A");
}

inline void clear(const QStringList& tables)
{
    CAdoConnYonghu any;  // no account rule: clears every account
    for (const QString& t : tables)
        QVERIFY2(any.ExecuteSQL(Sql("DELETE FROM " + t)), qPrintable(any.lastError()));
}

inline qint64 count(const QString& table, const QString& where = QStringLiteral("1=1"))
{
    CAdoConnYonghu any;
    return any.Scalar(Sql("SELECT count(*) FROM " + table + " WHERE " + where)).toLongLong();
}

inline void grant(const QString& function, int level, const QString& bianhao = QStringLiteral("E01"))
{
    CAdoConn conn;
    // QVERIFY returns from this helper only: a failed insert is recorded, but the calling test
    // runs on.
    QVERIFY(conn.Insert("dian.qxian",
                        {{"userid", 1}, {"bianhao", bianhao}, {"ming", bianhao}, {"lei", function}, {"quanxian", level}},
                        "qxid") > 0);
}

}

namespace partnerfixture {
inline QStringList logTexts()
{
    QStringList out;
    CAdoConnYonghu any;
    any.ForEach(Sql("SELECT neirong FROM yonghu.rizhi ORDER BY rzid"), [&](const QSqlRecord& r) {
        out << r.value(0).toString();
        return true;
    });
    return out;
}
}

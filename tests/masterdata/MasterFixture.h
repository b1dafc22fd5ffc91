#pragma once
// Shared set-up of the master data tests: account 1 signed in as the
// administrator on computer "PC-A", and emptied tables between cases.
#include "app/MirlApp.h"
#include "data/AdoConn.h"

#include <QSqlRecord>
#include <QtTest>

namespace masterfixture {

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

// Signed in as administrator over a store with no products, places,
// partners, accounts or opening figures, and the books closed.
inline void emptyStoreForOpening()
{
    signIn();
    clear({"dian.cangku", "dian.shangpin", "dian.lei", "dian.qckucun", "dian.qcckkucun", "dian.kucun", "dian.ckkucun",
           "dian.kaizhang", "dian.qxian", "yonghu.rizhi", "dian.tishi", "dian.qcdanwei", "dian.danwei WHERE dwid<>0",
           "dian.kemu", "dian.qckemu"});
}

inline qint64 count(const QString& table, const QString& where = QStringLiteral("1=1"))
{
    CAdoConnYonghu any;
    return any.Scalar(Sql("SELECT count(*) FROM " + table + " WHERE " + where)).toLongLong();
}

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

#pragma once
// The permission tests' store: account 1 with the administrator A01 signed
// in, the ordinary users E01 (商品信息 3) and E02 (no right), the employee
// E03 who is no user, and one group of functions whose offered levels
// differ; the stored rights read back as "function level" texts.
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "masterdata/MasterFixture.h"
#include "support/Rows.h"

#include <QSqlRecord>
#include <QtTest>

namespace permfixture {
using masterfixture::count;
using masterfixture::logTexts;

inline const QString kGroup = QStringLiteral("基本信息");
inline const QString kOtherGroup = QStringLiteral("系统维护");
inline const QString kAllThree = QStringLiteral("商品信息");  // offers view, print and operate

struct Ids {
    qint64 a01 = 0, e01 = 0, e02 = 0, e03 = 0;
};

inline qint64 employee(const QString& bianhao, const QString& jibie, int yonghu)
{
    return testrows::add("yuangong", {{"bianhao", bianhao}, {"ming", QStringLiteral("员工") + bianhao}, {"jibie", jibie},
                                      {"yonghu", yonghu}, {"did", 0}, {"mima", ""}, {"bangding", 0}},
                         "ygid");
}

inline void function(const QString& group, const QString& ming, int cha, int dayin, int caozuo)
{
    QVERIFY(testrows::add("qxlei", {{"lei", group}, {"ming", ming}, {"cha", cha}, {"dayin", dayin}, {"caozuo", caozuo}},
                          "qleiid") > 0);
}

inline void grant(const QString& bianhao, const QString& function, int level)
{
    QVERIFY(testrows::add("qxian", {{"bianhao", bianhao}, {"ming", QStringLiteral("员工") + bianhao}, {"lei", function},
                                    {"quanxian", level}},
                          "qxid") > 0);
}

// Fresh store, signed in as A01.
inline Ids setUp()
{
    masterfixture::clear({"dian.yuangong", "dian.qxian", "dian.qxlei", "yonghu.rizhi"});
    Ids ids{employee("A01", level::kAdmin, 1), employee("E01", level::kUser, 1), employee("E02", level::kUser, 1),
            employee("E03", level::kUser, 0)};
    masterfixture::signIn();
    theApp.m_strYgBianhao = QStringLiteral("A01");
    theApp.m_strYgid = QString::number(ids.a01);
    function(kGroup, kAllThree, 1, 2, 3);
    function(kGroup, QStringLiteral("单位信息"), 1, 0, 3);
    function(kGroup, QStringLiteral("期初开账"), 0, 0, 3);
    function(kGroup, QStringLiteral("客户信息"), 1, 2, 3);
    function(kGroup, QStringLiteral("仓库信息"), 1, 2, 0);
    function(kGroup, QStringLiteral("员工信息"), 1, 2, 3);
    function(kOtherGroup, QStringLiteral("修改密码"), 0, 0, 3);
    grant("E01", kAllThree, 3);
    return ids;
}

// The stored rights of a user, "function level", sorted.
inline QStringList rightsOf(const QString& bianhao)
{
    QStringList out;
    CAdoConn conn;
    conn.ForEach(Sql("SELECT lei, quanxian, ming FROM dian.qxian WHERE bianhao=:b AND userid=:userid").bind("b", bianhao),
                 [&](const QSqlRecord& r) {
                     out << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
                     return true;
                 });
    out.sort();
    return out;
}

inline QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

inline int yonghu(qint64 ygid)
{
    CAdoConn conn;
    return conn.Scalar(Sql("SELECT yonghu FROM dian.yuangong WHERE ygid=:id AND userid=:userid").bind("id", ygid)).toInt();
}
}

#pragma once
// The member tests' store: account 1 signed in as employee E01 (a row of
// yuangong), the member tables emptied, members added with their card type,
// points, phone and birthday, and one member of account 2.
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "masterdata/PartnerFixture.h"
#include "members/Members.h"

#include <QSqlRecord>
#include <QtTest>

namespace memberfixture {
using partnerfixture::grant;
using masterfixture::count;
using masterfixture::logTexts;

struct NewMember {
    QString bianhao, ming;
    qint64 jifen = 0;
    QString dianhua{};
    QString chusheng = QStringLiteral("1980-06-15");
    int nong = 0;
    bool valid = true;
    QString lei = QStringLiteral("金卡");
    int account = 1;
};

inline qint64 addMember(const NewMember& n)
{
    CAdoConn conn;
    conn.setUserId(QString::number(n.account));
    QString error;
    members::Member m;
    m.bianhao = n.bianhao;
    m.ming = n.ming;
    m.pinyin = members::pinyinCode(n.ming);
    m.dianhua = n.dianhua;
    m.chusheng = n.chusheng;
    m.nong = n.nong;
    m.jifen = n.jifen;
    m.hylid = members::ensureCardType(conn, n.lei, &error);
    const qint64 id = members::add(conn, m, &error);
    if (id <= 0)
        qWarning() << error;
    if (!n.valid)
        conn.ExecuteSQL(Sql("UPDATE dian.hy SET zuofei=:v WHERE hyid=:id AND userid=:userid").bind("v", members::kVoid).bind("id", id));
    return id;
}

inline QVariant scalarOf(const QString& sql)
{
    CAdoConnYonghu any;  // reads across accounts
    return any.Scalar(Sql(sql));
}

inline qint64 points(qint64 hyid)
{
    return qint64(scalarOf(QStringLiteral("SELECT jifen FROM dian.hy WHERE hyid=%1").arg(hyid)).toDouble());
}

// Signed in over a store without members, card types, exchanges or gifts;
// the employee E01 exists and is theApp's.
inline void emptyStore(const QString& level = QStringLiteral("系统管理员"))
{
    masterfixture::signIn(level);
    masterfixture::clear({"dian.hy", "dian.hylei", "dian.hyjifencl", "dian.hyduihuan", "dian.hyshengri", "dian.tishi",
                          "dian.qxian", "dian.yuangong", "yonghu.rizhi", "dian.shezhi", "dian.spxsmingxi"});
    CAdoConn conn;
    const qint64 ygid = conn.Insert("dian.yuangong", {{"userid", 1}, {"bianhao", "E01"}, {"ming", QStringLiteral("店员甲")}}, "ygid");
    QVERIFY(ygid > 0);
    theApp.m_strYgid = QString::number(ygid);
}
}

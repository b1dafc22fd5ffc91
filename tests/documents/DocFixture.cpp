#include "DocFixture.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Database.h"

#include <QSqlError>
#include <QtTest>
#include <QSqlQuery>

namespace docfixture {
namespace {
Ids g_ids;

struct T {
    const char* name;
    const char* columns;  // with %K key, %A amount, %P price, %Q quantity, %T time
    const char* uniques;  // "a,b;c,d"
    const char* catalog = "dian";
};

const T kTables[] = {
    {"bianhao", "bhid %K, userid BIGINT NOT NULL, lei VARCHAR(20), bianhao BIGINT", "userid,lei"},
    {"djlei", "djleiid %K, userid BIGINT NOT NULL, lei VARCHAR(20)", "userid,lei"},
    {"kaizhang", "id %K, userid BIGINT NOT NULL, kai VARCHAR(10), shijian %T", "userid"},
    {"shezhi", "sid %K, userid BIGINT NOT NULL, lei VARCHAR(50), ming VARCHAR(50), canshu INTEGER", "userid,lei,ming"},
    {"qxian", "qxid %K, userid BIGINT NOT NULL, bianhao VARCHAR(50), ming VARCHAR(50), lei VARCHAR(50), quanxian INTEGER", "userid,bianhao,lei"},
    {"tishi", "tsid %K, userid BIGINT NOT NULL, lei VARCHAR(50), caozuo INTEGER", "userid,lei"},
    {"danwei", "dwid %K, userid BIGINT NOT NULL, danwei VARCHAR(200), lei VARCHAR(20), dizhi VARCHAR(200), tel VARCHAR(50), "
               "fax VARCHAR(50), youbian VARCHAR(20), lianxiren VARCHAR(50), yshou %A DEFAULT 0, yfu %A DEFAULT 0, "
               "yshoud %A DEFAULT 0, yfud %A DEFAULT 0", "userid,lei,danwei"},
    {"yuangong", "ygid %K, userid BIGINT NOT NULL, bianhao VARCHAR(50), ming VARCHAR(50), jibie VARCHAR(20)", ""},
    {"cangku", "ckid %K, userid BIGINT NOT NULL, cangku VARCHAR(100), tel VARCHAR(50), dizhi VARCHAR(200), shibie VARCHAR(100) DEFAULT ''", "userid,cangku"},
    {"lei", "leiid %K, userid BIGINT NOT NULL, lei VARCHAR(100), quan VARCHAR(400)", ""},
    {"shangpin", "spid %K, userid BIGINT NOT NULL, spming VARCHAR(200), bianma VARCHAR(100), huohao VARCHAR(100), "
                 "guige VARCHAR(100), pinyin VARCHAR(200), leiid BIGINT, fguige VARCHAR(100), danwei VARCHAR(50), "
                 "chandi VARCHAR(100), linshou %P DEFAULT 0, zhekou NUMERIC(9,2) DEFAULT 0, chengjiao %P DEFAULT 0, "
                 "huiyuanjia %P DEFAULT 0, pifajia %P DEFAULT 0", ""},
    {"kucun", "kcid %K, userid BIGINT NOT NULL, spid BIGINT, kucun %Q, jia %P, zonge %A", "userid,spid"},
    {"ckkucun", "ckkcid %K, userid BIGINT NOT NULL, spid BIGINT, ckid BIGINT, kucun %Q, jia %P, zonge %A", "userid,spid,ckid"},
    {"qckucun", "qckcid %K, userid BIGINT NOT NULL, spid BIGINT, kucun %Q, jia %P, zonge %A", "userid,spid"},
    {"spmingxi", "spmxid %K, userid BIGINT NOT NULL, bianhao VARCHAR(50), spid BIGINT, lei VARCHAR(20), ckid BIGINT, "
                 "ruku %Q, chuku %Q, kucun %Q, kucun1 %Q, jia %P, jine %A, hong INTEGER, shijian %T, beizhu TEXT", ""},
    {"liushui", "lsid %K, userid BIGINT NOT NULL, bianhao VARCHAR(50), dwid BIGINT, lei VARCHAR(20), ygid1 BIGINT, "
                "ygid2 BIGINT, ygid3 BIGINT, jine %A, jine2 %A, hong INTEGER, shijian %T, beizhu TEXT", "userid,bianhao"},
    {"mingxi", "mxid %K, userid BIGINT NOT NULL, shouzhi VARCHAR(10), bianhao VARCHAR(50), lei VARCHAR(20), "
               "km_bianhao VARCHAR(50), ygid BIGINT, jine %A, hong INTEGER, shijian %T, beizhu TEXT", ""},
    {"caogao", "cgid %K, userid BIGINT NOT NULL, bianhao VARCHAR(50), lei VARCHAR(20), dwid BIGINT, ckid BIGINT, jine %A, "
               "ygid2 BIGINT, shijian %T, beizhu TEXT", "userid,bianhao,lei"},
    {"moban", "mbid %K, userid BIGINT NOT NULL, ming VARCHAR(100), lei VARCHAR(20), dwid BIGINT, ckid BIGINT, jine %A, "
              "ygid2 BIGINT, shijian %T, beizhu TEXT", "userid,ming"},
    {"djjintui", "djjtid %K, userid BIGINT NOT NULL, bianhao VARCHAR(100), lei VARCHAR(20), dwid BIGINT, ygid1 BIGINT, "
                 "ckid BIGINT, spid BIGINT, shu %Q, jia %P, jine %A, yfu %A, yfud %A, ldshijian %T, ygid2 BIGINT, "
                 "zzshijian %T, ygid3 BIGINT, beizhu TEXT, guozang VARCHAR(4)", ""},
    {"dingdan", "ddid %K, userid BIGINT NOT NULL, lei VARCHAR(20), bianhao VARCHAR(50), dwid BIGINT, ckid BIGINT, "
                "ygid BIGINT, jine %A, wancheng VARCHAR(4), beizhu TEXT, shijian %T", "userid,bianhao"},
    {"djdingdan", "djddid %K, userid BIGINT NOT NULL, bianhao VARCHAR(50), lei VARCHAR(20), dwid BIGINT, ygid1 BIGINT, "
                  "ckid BIGINT, spid BIGINT, shu %Q, jia %P, jine %A, yfu %A, shijian %T, ygid2 BIGINT, ygid3 BIGINT, "
                  "beizhu TEXT, wancheng VARCHAR(4)", ""},
    {"rizhi", "rzid %K, yhid BIGINT NOT NULL, lid INTEGER, ygid BIGINT, shijian %T, neirong VARCHAR(50), wenjian VARCHAR(100)", "",
     "yonghu"},
};

bool run(const QString& sql, QString* why)
{
    QSqlQuery q(Database::connection(Database::centralName()));
    if (!q.exec(sql)) {
        if (why)
            *why = q.lastError().text() + QStringLiteral(" in ") + sql;
        return false;
    }
    return true;
}
}

bool createTables(const TestDb& db, QString* why)
{
    CAdoConn conn;
    conn.Connect();
    const bool pg = db.isPostgres();
    if (pg)
        for (const QString& s : Database::catalogs())
            if (!run(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + s, why))
                return false;
    for (const T& t : kTables) {
        QString cols = QString::fromUtf8(t.columns);
        cols.replace("%K", pg ? "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT");
        cols.replace("%A", "NUMERIC(18,2)").replace("%P", "NUMERIC(18,6)").replace("%Q", "NUMERIC(18,4)");
        cols.replace("%T", pg ? "TIMESTAMP(0) DEFAULT now()" : "TEXT DEFAULT (datetime('now','localtime'))");
        const QString table = QString::fromLatin1(t.catalog) + '.' + QString::fromLatin1(t.name);
        if (!run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table, cols), why))
            return false;
        int i = 0;
        for (const QString& u : QString::fromLatin1(t.uniques).split(';', Qt::SkipEmptyParts)) {
            const QString idx = QStringLiteral("u_%1_%2").arg(QString::fromLatin1(t.name)).arg(i++);
            const QString text = pg ? QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(idx, table, u)
                                    : QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1.%2 ON %3 (%4)")
                                          .arg(QString::fromLatin1(t.catalog), idx, QString::fromLatin1(t.name), u);
            if (!run(text, why))
                return false;
        }
    }
    return true;
}

bool exec(const QString& sql) { return run(sql, nullptr); }

bool seed(QString* why)
{
    for (const T& t : kTables)
        if (!run(QStringLiteral("DELETE FROM %1.%2").arg(QString::fromLatin1(t.catalog), QString::fromLatin1(t.name)), why))
            return false;
    theApp.m_strUserId = QStringLiteral("1");
    theApp.m_strJibie = QStringLiteral("系统管理员");
    theApp.m_strYgBianhao = QStringLiteral("001");
    theApp.m_strShibie.clear();
    theApp.m_strOpenMode.clear();
    theApp.m_strOpenBianhao.clear();
    CAdoConn c;
    Ids& i = g_ids;
    i.employee = c.Insert("dian.yuangong", {{"userid", 1}, {"bianhao", "001"}, {"ming", QStringLiteral("张三")}, {"jibie", QStringLiteral("系统管理员")}}, "ygid");
    theApp.m_strYgid = QString::number(i.employee);
    i.supplier = c.Insert("dian.danwei", {{"userid", 1}, {"danwei", QStringLiteral("供货商甲")}, {"lei", QStringLiteral("供货商")}}, "dwid");
    i.warehouse = c.Insert("dian.cangku", {{"userid", 1}, {"cangku", QStringLiteral("总仓")}}, "ckid");
    i.warehouse2 = c.Insert("dian.cangku", {{"userid", 1}, {"cangku", QStringLiteral("分仓")}}, "ckid");
    i.category = c.Insert("dian.lei", {{"userid", 1}, {"lei", QStringLiteral("饮料")}, {"quan", QStringLiteral("饮料")}}, "leiid");
    i.product = c.Insert("dian.shangpin", {{"userid", 1}, {"spming", QStringLiteral("可乐")}, {"bianma", "KL01"}, {"leiid", i.category}, {"danwei", QStringLiteral("瓶")}}, "spid");
    i.product2 = c.Insert("dian.shangpin", {{"userid", 1}, {"spming", QStringLiteral("雪碧")}, {"bianma", "XB01"}, {"leiid", i.category}, {"danwei", QStringLiteral("瓶")}}, "spid");
    const bool ok = i.employee && i.supplier && i.warehouse && i.product
                    && c.Insert("dian.kaizhang", {{"userid", 1}, {"kai", QStringLiteral("开")}}, "id");
    if (!ok && why)
        *why = c.lastError();
    return ok;
}

Ids ids() { return g_ids; }

qint64 count(const QString& table, const QString& where)
{
    CAdoConnYonghu any;
    return any.Scalar(Sql(QStringLiteral("SELECT count(*) FROM ") + table + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))).toLongLong();
}

double value(const QString& sql)
{
    CAdoConnYonghu any;
    return any.Scalar(Sql(sql)).toDouble();
}

QString text(const QString& sql)
{
    CAdoConnYonghu any;
    return any.Scalar(Sql(sql)).toString();
}

void openDatabase(TestDb& db)
{
    MIRL_TEST_DB_SETUP(db);
    QString why;
    QVERIFY2(createTables(db, &why), qPrintable(why));
}

void seedStore()
{
    QString why;
    QVERIFY2(seed(&why), qPrintable(why));
}
}

#include "DocFixture.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/schema/TableDef.h"

#include <QSqlError>
#include <QtTest>
#include <QSqlQuery>

namespace docfixture {
namespace {
Ids g_ids;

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

bool exec(const QString& sql) { return run(sql, nullptr); }

bool seed(QString* why)
{
    // Every table of the central catalogs starts empty, except the shared
    // partner row 0 that the schema seeds.
    for (const schema::Table& t : schema::centralTables()) {
        const QString keep = t.qualified() == QLatin1String("dian.danwei") ? QStringLiteral(" WHERE dwid<>0") : QString();
        if (!run(QStringLiteral("DELETE FROM ") + t.qualified() + keep, why))
            return false;
    }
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
    MIRL_TEST_DB_SETUP_SCHEMA(db);
}

void seedStore()
{
    QString why;
    QVERIFY2(seed(&why), qPrintable(why));
}
}

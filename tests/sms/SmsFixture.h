#pragma once
// The SMS tests' store: account 1 signed in as the administrator, its
// switches and allowance, the service's sensitive words, and the queue
// read back in key order.
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "masterdata/PartnerFixture.h"

#include <QSqlRecord>
#include <QtTest>

namespace smsfixture {
using partnerfixture::grant;   // a right of employee E01
using partnerfixture::signIn;  // account 1, employee E01

inline const QString kPhone = QStringLiteral("13800000000");  // a customer's mobile number

struct Row {
    qint64 fslbid = 0;
    qint64 yhid = 0;
    QString hao, neirong;
    int shenhe = 0;
};

inline void exec(const Sql& sql)
{
    CAdoConnYonghu any;  // no account rule: the SMS catalog is shared by all accounts
    QVERIFY2(any.ExecuteSQL(sql), qPrintable(any.lastError()));
}

// Account 1's switches and allowance; the queue and the rights emptied.
inline void account(int dxzt, int shenhe, int dxgl, int shu, const QString& yonghu = QStringLiteral("shop"),
                    const QString& mima = QStringLiteral("0cc175b9c0f1b6a831c399e269772661"))
{
    for (const char* t : {"yonghu.yonghu", "duanxin.cangku", "duanxin.fslb", "duanxin.mingan", "dian.qxian"})
        exec(Sql("DELETE FROM " + QString::fromLatin1(t)));
    exec(Sql("INSERT INTO yonghu.yonghu (yhid, yonghu, mima, ming, dxzt, shenhe, dxgl) "
             "VALUES (1, :yonghu, :mima, '测试店', :dxzt, :shenhe, :dxgl)")
             .bind("yonghu", yonghu)
             .bind("mima", mima)
             .bind("dxzt", dxzt)
             .bind("shenhe", shenhe)
             .bind("dxgl", dxgl));
    exec(Sql("INSERT INTO duanxin.cangku (yhid, shu) VALUES (1, :shu)").bind("shu", shu));
}

inline void words(const QStringList& list)
{
    exec(Sql("DELETE FROM duanxin.mingan"));
    for (const QString& w : list)
        exec(Sql("INSERT INTO duanxin.mingan (zi) VALUES (:zi)").bind("zi", w));
}

inline QList<Row> queue()
{
    QList<Row> out;
    CAdoConnYonghu any;
    any.ForEach(Sql("SELECT fslbid, yhid, hao, neirong, shenhe FROM duanxin.fslb ORDER BY fslbid"), [&](const QSqlRecord& r) {
        out.append({r.value(0).toLongLong(), r.value(1).toLongLong(), r.value(2).toString(), r.value(3).toString(),
                    r.value(4).toInt()});
        return true;
    });
    return out;
}

inline QStringList queuedTexts()
{
    QStringList out;
    for (const Row& r : queue())
        out << r.hao + QLatin1Char(' ') + r.neirong;
    return out;
}

// While it lives, inserting a row of `table` whose `column` holds `value`
// fails: a statement that fails inside a unit.
class RefusedRows {
public:
    RefusedRows(bool postgres, const QString& table, const QString& column, const QString& value)
        : m_pg(postgres), m_table(table)
    {
        if (m_pg)
            exec(Sql(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT refused_rows CHECK (%2 <> '%3')").arg(table, column, value)));
        else
            exec(Sql(QStringLiteral("CREATE TEMP TRIGGER refused_rows BEFORE INSERT ON %1 WHEN NEW.%2='%3' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(table, column, value)));
    }
    ~RefusedRows()
    {
        exec(Sql(m_pg ? QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT refused_rows").arg(m_table)
                      : QStringLiteral("DROP TRIGGER temp.refused_rows")));
    }

private:
    bool m_pg;
    QString m_table;
};
}

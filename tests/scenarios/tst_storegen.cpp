// The generated store's history reads like one the postings wrote: every
// movement row keeps the warehouse's and the product's stock after it, from
// the opening stock on, so that the last row of each agrees with the stock tables.
#include "StoreGenerator.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QHash>
#include <QSqlRecord>
#include <QtTest>

class TestStoreGen : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }

    void movementsKeepTrueLevels()
    {
        theApp.m_strUserId = QStringLiteral("1");
        CAdoConn conn;
        QString error;
        QVERIFY2(storegen::prepare(conn, &error), qPrintable(error));
        storegen::Sizes s;
        s.products = 12;
        s.topCategories = 2;
        s.subCategories = 2;
        s.warehouses = 2;
        s.suppliers = 3;
        s.customers = 2;
        s.employees = 2;
        s.members = 3;
        s.documents = 8;
        s.movements = 40;
        QVERIFY2(storegen::generate(conn, s, &error), qPrintable(error));

        // Levels start at the opening stock and grow by each row's quantity.
        QHash<QString, double> warehouse, product;
        conn.ForEach(Sql("SELECT spid, ckid, kucun FROM dian.qcckkucun WHERE userid=:userid"), [&](const QSqlRecord& r) {
            warehouse[r.value(0).toString() + '/' + r.value(1).toString()] = r.value(2).toDouble();
            return true;
        });
        conn.ForEach(Sql("SELECT spid, kucun FROM dian.qckucun WHERE userid=:userid"), [&](const QSqlRecord& r) {
            product[r.value(0).toString()] = r.value(1).toDouble();
            return true;
        });
        int rows = 0;
        QString fault;
        conn.ForEach(Sql("SELECT spid, ckid, ruku, kucun, kucun1 FROM dian.spmingxi WHERE userid=:userid ORDER BY spmxid"),
                     [&](const QSqlRecord& r) {
                         ++rows;
                         const QString w = r.value(0).toString() + '/' + r.value(1).toString();
                         warehouse[w] += r.value(2).toDouble();
                         product[r.value(0).toString()] += r.value(2).toDouble();
                         if (r.value(3).toDouble() != warehouse[w] || r.value(4).toDouble() != product[r.value(0).toString()])
                             fault = QStringLiteral("%1: %2/%3, expected %4/%5").arg(w).arg(r.value(3).toDouble())
                                         .arg(r.value(4).toDouble()).arg(warehouse[w]).arg(product[r.value(0).toString()]);
                         return fault.isEmpty();
                     });
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(rows, 40);
        // The last levels are the stock tables'.
        conn.ForEach(Sql("SELECT spid, ckid, kucun FROM dian.ckkucun WHERE userid=:userid"), [&](const QSqlRecord& r) {
            if (warehouse.value(r.value(0).toString() + '/' + r.value(1).toString()) != r.value(2).toDouble())
                fault = QStringLiteral("ckkucun of %1/%2").arg(r.value(0).toString(), r.value(1).toString());
            return fault.isEmpty();
        });
        conn.ForEach(Sql("SELECT spid, kucun FROM dian.kucun WHERE userid=:userid"), [&](const QSqlRecord& r) {
            if (product.value(r.value(0).toString()) != r.value(1).toDouble())
                fault = QStringLiteral("kucun of %1").arg(r.value(0).toString());
            return fault.isEmpty();
        });
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

MIRL_TEST_GUILESS_MAIN(TestStoreGen)
#include "tst_storegen.moc"

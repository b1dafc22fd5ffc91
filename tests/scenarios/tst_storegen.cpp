// The generated store's history reads like one the postings wrote: every
// movement row keeps the warehouse's and the product's stock after it, from
// the opening stock on, so that the last row of each agrees with the stock tables.
// Its products and partners, loaded without the search indexes' triggers, get
// the same index rows the triggers write, and the triggers are back after it.
#include "StoreGenerator.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "documents/StockMonths.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QHash>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {
// A store of a few rows of each kind.
storegen::Sizes tiny(qint64 products, int suppliers, int customers, qint64 documents, qint64 movements)
{
    storegen::Sizes s;
    s.products = products;
    s.topCategories = 2;
    s.subCategories = 2;
    s.warehouses = 2;
    s.suppliers = suppliers;
    s.customers = customers;
    s.employees = 2;
    s.members = 3;
    s.documents = documents;
    s.movements = movements;
    return s;
}
}

class TestStoreGen : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }

    // The store's first account, and a second one with a longer history
    // generated after it (the two histories of one store the period
    // benchmark reads): its statements meet tables that already hold rows.
    void movementsKeepTrueLevels_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<qint64>("documents");
        QTest::addColumn<qint64>("movements");
        QTest::newRow("the first account") << "1" << qint64(8) << qint64(40);
        QTest::newRow("a second account, a longer history") << "2" << qint64(3000) << qint64(9000);
    }
    void movementsKeepTrueLevels()
    {
        QFETCH(QString, account);
        QFETCH(qint64, documents);
        QFETCH(qint64, movements);
        theApp.m_strUserId = account;
        CAdoConn conn;
        QString error;
        QVERIFY2(storegen::prepare(conn, &error), qPrintable(error));
        QVERIFY2(storegen::generate(conn, tiny(12, 3, 2, documents, movements), &error), qPrintable(error));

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
        // The monthly summary as the rows add up: by product, warehouse (0:
        // all) and month, the quantities in and out and the first and last row.
        struct Month {
            double in = 0, out = 0;
            qint64 first = 0, last = 0;
        };
        QMap<QString, Month> months;
        qint64 rows = 0;
        QString fault;
        conn.ForEach(Sql("SELECT spid, ckid, ruku, kucun, kucun1, chuku, spmxid, shijian, hong FROM dian.spmingxi "
                         "WHERE userid=:userid ORDER BY spmxid"),
                     [&](const QSqlRecord& r) {
                         ++rows;
                         const QString w = r.value(0).toString() + '/' + r.value(1).toString();
                         warehouse[w] += r.value(2).toDouble();
                         product[r.value(0).toString()] += r.value(2).toDouble();
                         if (r.value(3).toDouble() != warehouse[w] || r.value(4).toDouble() != product[r.value(0).toString()])
                             fault = QStringLiteral("%1: %2/%3, expected %4/%5").arg(w).arg(r.value(3).toDouble())
                                         .arg(r.value(4).toDouble()).arg(warehouse[w]).arg(product[r.value(0).toString()]);
                         if (r.value(8).toInt() != 0)
                             fault = QStringLiteral("a reversed row in the history");
                         const QString month = QString::number(stockmonths::monthOf(r.value(7)));
                         for (const QString& key : {w + '/' + month, r.value(0).toString() + "/0/" + month}) {
                             Month& m = months[key];
                             m.in += r.value(2).toDouble();
                             m.out += r.value(5).toDouble();
                             m.first = m.first ? m.first : r.value(6).toLongLong();
                             m.last = r.value(6).toLongLong();
                         }
                         return fault.isEmpty();
                     });
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(rows, movements);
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
        const auto text = [](double in, double out, qint64 first, qint64 last) {
            return QStringLiteral("%1 in, %2 out, rows %3-%4").arg(in).arg(out).arg(first).arg(last);
        };
        QMap<QString, QString> expected, summary;
        for (auto it = months.cbegin(); it != months.cend(); ++it)
            expected[it.key()] = text(it->in, it->out, it->first, it->last);
        conn.ForEach(Sql("SELECT spid, ckid, yue, ruku, chuku, shoumxid, momxid FROM dian.spmingxiyue WHERE userid=:userid"),
                     [&](const QSqlRecord& r) {
                         summary[QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()}.join('/')] =
                             text(r.value(3).toDouble(), r.value(4).toDouble(), r.value(5).toLongLong(), r.value(6).toLongLong());
                         return true;
                     });
        QCOMPARE(summary, expected);
        theApp.m_strUserId = QStringLiteral("1");
    }

    // Account 3 is generated (its rows outnumber account 1's, so the search
    // indexes are built after the load); account 4 gets copies of its
    // products and partners through the triggers. Both then hold the same
    // pieces, piece counts and trigram matches, row by row.
    void searchIndexesAsTheTriggersWriteThem()
    {
        CAdoConn conn;
        QString error;
        QSqlQuery q(Database::connection(conn.connectionName()));
        const auto journal = [&](const QString& file) {
            const QString mode = q.exec(QStringLiteral("PRAGMA %1.journal_mode").arg(file)) && q.next() ? q.value(0).toString() : QString();
            q.finish();
            return mode;
        };
        const QString journalBefore = db.isPostgres() ? QString() : journal(QStringLiteral("dian"));
        theApp.m_strUserId = QStringLiteral("3");
        QVERIFY2(storegen::prepare(conn, &error), qPrintable(error));
        QVERIFY2(storegen::generate(conn, tiny(40, 7, 5, 0, 0), &error), qPrintable(error));
        if (!db.isPostgres())  // the store's own journal again
            QCOMPARE(journal(QStringLiteral("dian")), journalBefore);

        QVERIFY2(q.exec("INSERT INTO dian.shangpin (userid, spming, bianma, huohao, guige, pinyin, leiid, fguige, danwei, "
                        "chandi, linshou, zhekou, chengjiao, huiyuanjia, pifajia) SELECT 4, spming, bianma, huohao, guige, "
                        "pinyin, leiid, fguige, danwei, chandi, linshou, zhekou, chengjiao, huiyuanjia, pifajia "
                        "FROM dian.shangpin WHERE userid=3 ORDER BY spid"),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec("INSERT INTO dian.danwei (userid, danwei, lei, pinyin, dizhi, tel, fax, youbian, youjian, lianxiren, "
                        "kaihu, zhanghao, shuihao, yshou, yfu, yshoud, yfud, beizhu) SELECT 4, danwei, lei, pinyin, dizhi, "
                        "tel, fax, youbian, youjian, lianxiren, kaihu, zhanghao, shuihao, 0, 0, 0, 0, '' "
                        "FROM dian.danwei WHERE userid=3 ORDER BY dwid"),
                 qPrintable(q.lastError().text()));

        struct Index {
            const char* what;
            QString sql;  // over :a, the account
        };
        const QList<Index> indexes = {
            {"product pieces", "SELECT z.zi, p.spming, z.lie FROM dian.shangpin_zi z JOIN dian.shangpin p ON "
                               "p.userid=z.userid AND p.spid=z.spid WHERE z.userid=%1 ORDER BY z.zi, p.spming"},
            {"product piece counts", "SELECT zi, shu FROM dian.shangpin_zishu WHERE userid=%1 ORDER BY zi"},
            {"partner pieces", "SELECT z.zi, p.danwei, z.lie FROM dian.danwei_zi z JOIN dian.danwei p ON "
                               "p.userid=z.userid AND p.dwid=z.dwid WHERE z.userid=%1 ORDER BY z.zi, p.danwei"},
            {"partner piece counts", "SELECT zi, shu FROM dian.danwei_zishu WHERE userid=%1 ORDER BY zi"},
            // Through the trigram index where the engine has one of its own.
            {"trigram matches", db.isPostgres()
                                    ? QStringLiteral("SELECT spming FROM dian.shangpin WHERE userid=%1 AND spming ILIKE '%家庭装%' "
                                                     "ORDER BY spming")
                                    : QStringLiteral("SELECT p.spming FROM dian.shangpin_fts f JOIN dian.shangpin p ON "
                                                     "p.spid=f.rowid WHERE f.shangpin_fts MATCH '\"家庭装\"' AND p.userid=%1 "
                                                     "ORDER BY p.spming")},
        };
        const auto rows = [&](const QString& sql, int account) {
            QStringList out;
            if (!q.exec(sql.arg(account)))
                return QStringList{q.lastError().text()};
            while (q.next()) {
                QStringList row;
                for (int c = 0; c < q.record().count(); ++c)
                    row << q.value(c).toString();
                out << row.join('|');
            }
            return out;
        };
        for (const Index& i : indexes) {
            const QStringList generated = rows(i.sql, 3);
            QVERIFY2(!generated.isEmpty(), i.what);
            QCOMPARE(generated, rows(i.sql, 4));
        }
        if (db.isPostgres())
            QVERIFY(q.exec("SELECT 1 FROM pg_indexes WHERE schemaname='dian' AND indexname='shangpin_fts'") && q.next());
        theApp.m_strUserId = QStringLiteral("1");
    }
};

MIRL_TEST_GUILESS_MAIN(TestStoreGen)
#include "tst_storegen.moc"

// The change mark a list turns its pages by: every writer moves it, another
// connection writing in any of the central catalogs (plain SQL, as another
// program would), this connection itself, another thread, and the
// connection's opening again; and on SQLite two
// marks taken with nothing written between them are equal (on PostgreSQL
// any commit on the server moves it, and the suite's other databases commit
// all the while). Inside a transaction there is no mark, since its own
// writes are not committed yet. A mark of some catalogs on SQLite moves
// with their files alone.
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/UnitOfWork.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

class TestChangeMark : public QObject {
    Q_OBJECT

    TestDb db;

    // Runs `text` as it stands on connection `name`, which `conn` opened.
    static bool plain(AdoConnBase& conn, const QString& text)
    {
        if (!conn.isConnected())
            conn.Connect();
        QSqlQuery q(Database::connection(conn.connectionName()));
        if (!q.exec(text)) {
            qWarning("%s: %s", qPrintable(text), qPrintable(q.lastError().text()));
            return false;
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        theApp.m_strUserId = QStringLiteral("1");
    }
    void cleanupTestCase()
    {
        Database::closeAll();
        db.tearDown();
    }

    void movesWithEveryWriter_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("catalogs");  // those the mark covers (none: all)
        QTest::addColumn<bool>("moves");
        const QString product = QStringLiteral("INSERT INTO dian.shangpin (userid, spming) VALUES (1, '品')");
        QTest::newRow("nothing written") << "" << "" << QStringList() << false;
        QTest::newRow("a read on another connection") << "another" << "SELECT count(*) FROM dian.shangpin" << QStringList() << false;
        QTest::newRow("a write that changes no row") << "another" << "DELETE FROM dian.shangpin WHERE spid < 0" << QStringList() << false;
        QTest::newRow("store catalog, another connection") << "another" << product << QStringList() << true;
        QTest::newRow("account catalog, another connection")
            << "another" << "INSERT INTO yonghu.rizhi (yhid, ygid, neirong) VALUES (1, 1, '登录')" << QStringList() << true;
        QTest::newRow("SMS catalog, another connection") << "another" << "INSERT INTO duanxin.mingxi (yhid, lei, shu) VALUES (1, '发送', 1)" << QStringList() << true;
        QTest::newRow("cloud catalog, another connection")
            << "another" << "INSERT INTO zdq.wx_smlog (userid, fujiama, torf) VALUES (1, 'x', 0)" << QStringList() << true;
        QTest::newRow("a row deleted on another connection") << "another" << "DELETE FROM dian.shangpin" << QStringList() << true;
        QTest::newRow("the same connection") << "same" << product << QStringList() << true;
        const QString signin = QStringLiteral("INSERT INTO yonghu.rizhi (yhid, ygid, neirong) VALUES (1, 1, '登录')");
        QTest::newRow("account catalog, a mark of the account catalog")
            << "another" << signin << QStringList{QStringLiteral("yonghu")} << true;
        QTest::newRow("account catalog, a mark of the store catalog")
            << "another" << signin << QStringList{QStringLiteral("dian")} << false;
        QTest::newRow("store catalog, a mark of both") << "another" << product
                                                        << QStringList{QStringLiteral("yonghu"), QStringLiteral("dian")} << true;
        QTest::newRow("another thread") << "thread" << product << QStringList() << true;
        // What a connection counts starts anew when it opens again: its old
        // marks prove nothing about the writes between.
        QTest::newRow("the connection opened again") << "reopened" << "" << QStringList() << true;
    }
    void movesWithEveryWriter()
    {
        QFETCH(QString, writer);
        QFETCH(QString, statement);
        QFETCH(QStringList, catalogs);
        QFETCH(bool, moves);
        CAdoConn conn;
        CAdoConn another(QStringLiteral("another"));
        // A row to delete, written and marked before.
        QVERIFY(plain(another, QStringLiteral("INSERT INTO dian.shangpin (userid, spming) VALUES (1, '旧')")));
        QVERIFY(conn.Scalar(Sql("SELECT count(*) FROM dian.shangpin WHERE userid=:userid")).isValid());
        const std::optional<QByteArray> before = conn.changeMark(catalogs);
        QVERIFY(before);
        const bool quiet = !db.isPostgres();  // no other writer on the server
        if (quiet)
            QCOMPARE(conn.changeMark(catalogs), before);  // taken twice, nothing between
        if (writer == QLatin1String("another")) {
            QVERIFY(plain(another, statement));
        } else if (writer == QLatin1String("same")) {
            QVERIFY(plain(conn, statement));
        } else if (writer == QLatin1String("reopened")) {
            Database::close(conn.connectionName());
            conn.Connect();
        } else if (writer == QLatin1String("thread")) {
            bool ok = false;
            QThread* t = QThread::create([&] {
                CAdoConn there;
                ok = plain(there, statement);
                Database::closeAll();
            });
            t->start();
            QVERIFY(t->wait(30000));
            delete t;
            QVERIFY(ok);
        }
        const std::optional<QByteArray> after = conn.changeMark(catalogs);
        QVERIFY(after);
        if (moves || quiet)
            QCOMPARE(after != before, moves);
        QVERIFY(plain(another, QStringLiteral("DELETE FROM dian.shangpin")));
    }

    // Inside a unit its own writes are not in the mark: none is given.
    void noneInsideATransaction()
    {
        CAdoConn conn;
        QVERIFY(conn.changeMark());
        {
            UnitOfWork unit(conn);
            QVERIFY(unit.isActive());
            QVERIFY(conn.ExecuteSQL(Sql("INSERT INTO dian.shangpin (userid, spming) VALUES (:userid, '品')")));
            QVERIFY(!conn.changeMark());
            unit.rollback();
        }
        QVERIFY(conn.changeMark());
    }
};

MIRL_TEST_GUILESS_MAIN(TestChangeMark)
#include "tst_changemark.moc"

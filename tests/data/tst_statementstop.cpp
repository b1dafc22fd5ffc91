// A statement running on another thread's connection, stopped from this
// one, on both engines: it fails with the code stopped() knows, and the
// connection stays open, the same connection, and reads right after it; a
// stopper of a connection that has closed, or one a newer stopper of its
// connection replaced, stops nothing; on SQLite a stop made before the
// statement begins still stops it.
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/StatementStop.h"
#include "support/HeldStatement.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>

class TestStatementStop : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        theApp.m_strUserId = QStringLiteral("1");
        CAdoConn conn;
        for (int i = 0; i < 7; ++i)
            QVERIFY(conn.Insert(QStringLiteral("dian.shangpin"), {{"userid", 1}, {"spming", QStringLiteral("品%1").arg(i)}},
                                QStringLiteral("spid"))
                    > 0);
    }
    void cleanupTestCase() { db.tearDown(); }

    void stopsTheStatementAndKeepsTheConnection()
    {
        HeldStatement held(db.engine());
        const Sql heldCount(QStringLiteral("SELECT count(*) AS n FROM dian.shangpin a WHERE a.userid=:userid AND ")
                            + held.condition());
        const Sql count(QStringLiteral("SELECT count(*) AS n FROM dian.shangpin a WHERE a.userid=:userid"));
        statementstop::Stopper stopper;
        QSemaphore taken, stopped, closed, goOn;
        bool heldRead = true, stoppedSo = false, sameConnection = false, stillOpen = false, reopened = false;
        qint64 after = -1, afterReopening = -1;
        QString error;
        QThread* worker = QThread::create([&] {
            CAdoConn conn;
            conn.setQuiet(true);
            conn.Connect();
            const void* before = TestDb::handleOf(conn.connectionName());
            stopper = statementstop::stopperOf(conn.connectionName());
            taken.release();
            heldRead = conn.GetRecordSet(heldCount).IsOpen();
            error = conn.lastError();
            stoppedSo = statementstop::stopped(conn.engine(), conn.lastErrorCode());
            stillOpen = conn.isConnected();
            sameConnection = before != nullptr && TestDb::handleOf(conn.connectionName()) == before;
            after = conn.Scalar(count).toLongLong();
            stopped.release();
            // Closed, its stopper stops nothing; opened again, it reads on.
            Database::closeAll();
            closed.release();
            goOn.acquire();
            afterReopening = conn.Scalar(count).toLongLong();
            reopened = conn.isConnected();
            Database::closeAll();
        });
        worker->start();
        QVERIFY(taken.tryAcquire(1, 20000));
        QVERIFY(stopper.valid());
        QVERIFY(held.waitForRuns(1));
        stopper.stop();
        const bool ended = stopped.tryAcquire(1, 20000);
        held.release();  // a statement the stop missed ends too
        QVERIFY(ended);
        QVERIFY(!heldRead);
        QVERIFY2(stoppedSo, qPrintable(error));
        QVERIFY(stillOpen);
        QVERIFY(sameConnection);
        QCOMPARE(after, qint64(7));
        QVERIFY(closed.tryAcquire(1, 20000));
        stopper.stop();
        goOn.release();
        QVERIFY(worker->wait(20000));
        delete worker;
        QCOMPARE(afterReopening, qint64(7));
        QVERIFY(reopened);
        QCOMPARE(held.runs(), 1);
    }

    // A stopper covers what its connection runs until a newer one is made:
    // one made before it stops nothing; on SQLite a stop before the
    // statement begins stops it when it begins (an interrupt alone would be
    // lost as it begins).
    void stopsWhatItsStopperCovers_data()
    {
        QTest::addColumn<bool>("stopBefore");
        QTest::newRow("a stopper made before the newest") << false;
        QTest::newRow("a stop before the statement begins") << true;
    }
    void stopsWhatItsStopperCovers()
    {
        QFETCH(bool, stopBefore);
        if (stopBefore && db.isPostgres())
            QSKIP("a cancel request reaches only a statement the server runs when it arrives");
        HeldStatement held(db.engine());
        const Sql heldCount(QStringLiteral("SELECT count(*) AS n FROM dian.shangpin a WHERE a.userid=:userid AND ")
                            + held.condition());
        statementstop::Stopper older, newest;
        QSemaphore taken, stopped, ended;
        bool read = false, stoppedSo = false;
        QThread* worker = QThread::create([&] {
            CAdoConn conn;
            conn.setQuiet(true);
            conn.Connect();
            older = statementstop::stopperOf(conn.connectionName());
            newest = statementstop::stopperOf(conn.connectionName());
            taken.release();
            stopped.acquire();
            read = conn.GetRecordSet(heldCount).IsOpen();
            stoppedSo = statementstop::stopped(conn.engine(), conn.lastErrorCode());
            ended.release();
            Database::closeAll();
        });
        worker->start();
        QVERIFY(taken.tryAcquire(1, 20000));
        (stopBefore ? newest : older).stop();
        stopped.release();
        if (!stopBefore) {
            QVERIFY(held.waitForRuns(1));
            held.release();
        }
        const bool done = ended.tryAcquire(1, 20000);
        held.release();
        QVERIFY(done);
        QVERIFY(worker->wait(20000));
        delete worker;
        QCOMPARE(read, !stopBefore);
        QCOMPARE(stoppedSo, stopBefore);
    }

    // Nothing to stop: a stopper made of nothing, or of a connection not open.
    void stopsNothingWithoutAConnection()
    {
        statementstop::Stopper none;
        QVERIFY(!none.valid());
        none.stop();
        QVERIFY(!statementstop::stopperOf(QStringLiteral("never opened")).valid());
    }
};

MIRL_TEST_GUILESS_MAIN(TestStatementStop)
#include "tst_statementstop.moc"

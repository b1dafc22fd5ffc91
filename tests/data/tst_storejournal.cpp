// The embedded store's journal: every catalog file in WAL, an older store
// (rollback journal, no waiting log rows) opens and is switched over, and the
// log rows a unit writes into the account catalog arrive exactly once, also
// when a crash between the files' commits left them waiting (the states such
// a crash leaves are made here by hand). On PostgreSQL a log row is one
// plain insert inside the unit.
#include "app/MirlApp.h"
#include "app/OperationLog.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/StatementJournal.h"
#include "data/UnitOfWork.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <atomic>
#include <mutex>
#include <optional>
#include <sys/resource.h>
#include <thread>

namespace {
QSqlDatabase central() { return Database::connection(Database::centralName()); }

bool run(const QString& sql)
{
    QSqlQuery q(central());
    if (q.exec(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

qint64 scalar(const QString& sql)
{
    CAdoConnYonghu any;
    any.Connect();
    QSqlQuery q(central());
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// Times this thread has given up the processor of its own accord so far.
long switchesOfThisThread()
{
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    return r.ru_nvcsw;
}

// The log texts in the order written.
QStringList logs()
{
    QStringList out;
    QSqlQuery q(central());
    q.exec(QStringLiteral("SELECT neirong FROM yonghu.rizhi ORDER BY rzid"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// One unit on the store that writes `texts` as log rows; committed or not.
bool logInUnit(const QStringList& texts, bool commit)
{
    CAdoConn conn;
    UnitOfWork uow(conn);
    if (!uow.isActive()) {
        qWarning("%s", qPrintable(uow.error()));
        return false;
    }
    for (const QString& t : texts) {
        QString err;
        if (!operationlog::write(conn, t, &err)) {
            qWarning("%s", qPrintable(err));
            return false;
        }
    }
    if (commit && !uow.commit()) {
        qWarning("%s", qPrintable(uow.error()));
        return false;
    }
    if (commit)
        return true;
    uow.rollback();
    return true;
}

// The temporary files SQLite has open in this process (it names them
// etilqs_* and removes them from their folder at once).
QStringList openTemporaryFiles()
{
    QStringList out;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.contains(QLatin1String("etilqs_")))
            out << target;
    }
    return out;
}

// A movement row noted `text`: a till's write.
bool insertTillRow(CAdoConn& conn, const char* text)
{
    return conn.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", QString::fromLatin1(text)}}, "mxid") > 0;
}

// Who had the write turn, in order: 'A' a till that keeps coming back for it,
// 'B' a till that waits behind it.
struct TurnOrder {
    std::mutex mutex;
    QString order;
    void add(char who)
    {
        std::lock_guard<std::mutex> lock(mutex);
        order += QLatin1Char(who);
    }
    QString get()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return order;
    }
};

// Till A posts `units` units one after the other, each holding the turn
// `unitMs` and followed by `gapUs` outside it; its first unit holds until
// till B has asked for the turn (and 20 ms more, so that B waits). A stops
// early once B has had its turn. Returns the order of the turns.
QString turnsOfTwoTills(int units, int unitMs, int gapUs)
{
    TurnOrder turns;
    std::atomic<bool> aHolding{false}, bAsked{false}, bHad{false};
    std::thread a([&] {
        CAdoConn conn(QStringLiteral("tillA"));
        for (int i = 0; i < units && !bHad; ++i) {
            UnitOfWork uow(conn);
            turns.add('A');
            insertTillRow(conn, "tillA");
            if (i == 0) {
                aHolding = true;
                while (!bAsked)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(unitMs));
            }
            uow.commit();
            if (gapUs > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(gapUs));
        }
        Database::closeAll();
    });
    std::thread b([&] {
        CAdoConn conn(QStringLiteral("tillB"));
        conn.Connect();
        while (!aHolding)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        bAsked = true;
        {
            UnitOfWork uow(conn);
            turns.add('B');
            bHad = true;
            insertTillRow(conn, "tillB");
            uow.commit();
        }
        Database::closeAll();
    });
    a.join();
    b.join();
    return turns.get();
}

void reopen()
{
    Database::closeAll();
    CAdoConn conn;
    conn.Connect();
    QVERIFY(conn.isConnected());
}
}

class TestStoreJournal : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        QVERIFY(run(QStringLiteral("DELETE FROM yonghu.rizhi")));
        if (!db.isPostgres()) {
            QVERIFY(run(QStringLiteral("DELETE FROM dian.rizhidai")));
            QVERIFY(run(QStringLiteral("DELETE FROM yonghu.rizhidao")));
        }
    }

    void everyCatalogFileIsInWal()
    {
        if (db.isPostgres())
            QSKIP("the embedded store's files");
        for (const QString& file : QStringList{QStringLiteral("main")} + Database::catalogs()) {
            QSqlQuery q(central());
            QVERIFY(q.exec(QStringLiteral("PRAGMA %1.journal_mode").arg(file)) && q.next());
            QCOMPARE(q.value(0).toString() + ' ' + file, QStringLiteral("wal ") + file);
        }
        // The account catalog is attached last: its file commits last. Every
        // file before it is on disk before the next one commits (FULL); the
        // last may lose its last commits to a power cut (NORMAL), which is
        // what a crash between the commits leaves.
        QCOMPARE(Database::catalogs().last(), QStringLiteral("yonghu"));
        for (const QString& file : Database::catalogs()) {
            QSqlQuery q(central());
            QVERIFY(q.exec(QStringLiteral("PRAGMA %1.synchronous").arg(file)) && q.next());
            const int expected = file == QLatin1String("yonghu") ? 1 : 2;
            QCOMPARE(QString::number(q.value(0).toInt()) + ' ' + file, QString::number(expected) + ' ' + file);
        }
    }

    // Units in a row, with two rows in one of them and one rolled back: each
    // committed row arrives once, in order, and nothing waits behind them
    // but the last unit's (dropped by the next unit once its arrival is kept).
    void loggedRowsArriveOnce()
    {
        QVERIFY(logInUnit({"a"}, true));
        QVERIFY(logInUnit({"b", "c"}, true));
        QVERIFY(logInUnit({"rolled back"}, false));
        QVERIFY(logInUnit({"d"}, true));
        QString err;
        QVERIFY2(operationlog::write("outside a unit", &err), qPrintable(err));
        QCOMPARE(logs(), QStringList({"a", "b", "c", "d", "outside a unit"}));
        QCOMPARE(scalar("SELECT count(DISTINCT yhid) FROM yonghu.rizhi"), qint64(1));
        QCOMPARE(scalar("SELECT min(yhid) FROM yonghu.rizhi"), qint64(1));
        if (db.isPostgres())
            return;
        QCOMPARE(scalar("SELECT count(*) FROM dian.rizhidai"), qint64(1));
        QCOMPARE(scalar("SELECT count(*) FROM yonghu.rizhidao"), qint64(1));
        reopen();
        QCOMPARE(logs(), QStringList({"a", "b", "c", "d", "outside a unit"}));
    }

    // The states a crash between the store's commit and the account's leaves:
    // a row waiting without its arrival (the unit's own, or one the unit
    // delivered), beside an arrival whose waiting row is gone. The next
    // opening, or the next unit that logs, delivers each once.
    void waitingRowsAreDeliveredOnce_data()
    {
        QTest::addColumn<bool>("byOpening");
        QTest::newRow("the next opening") << true;
        QTest::newRow("the next unit") << false;
    }
    void waitingRowsAreDeliveredOnce()
    {
        if (db.isPostgres())
            QSKIP("one commit spans the catalogs on PostgreSQL");
        QFETCH(bool, byOpening);
        QVERIFY(logInUnit({"kept"}, true));
        const qint64 kept = scalar("SELECT max(dai) FROM dian.rizhidai");
        // The crashed unit: it dropped "kept" from the waiting rows and wrote
        // "lost"; only the store's file committed.
        QVERIFY(run(QStringLiteral("DELETE FROM dian.rizhidai")));
        QVERIFY(run(QStringLiteral("INSERT INTO dian.rizhidai (yhid, lid, ygid, shijian, neirong, wenjian) "
                                   "VALUES (1, 2, 0, '2026-12-15 10:00:00', 'lost', '')")));
        QCOMPARE(logs(), QStringList({"kept"}));
        if (byOpening) {
            reopen();
            QCOMPARE(logs(), QStringList({"kept", "lost"}));
            reopen();  // delivered once: the arrival is kept with it
        }
        QVERIFY(logInUnit({"next"}, true));
        QCOMPARE(logs(), QStringList({"kept", "lost", "next"}));
        QCOMPARE(scalar("SELECT count(*) FROM yonghu.rizhi WHERE neirong='lost' AND shijian='2026-12-15 10:00:00'"), qint64(1));
        QVERIFY(logInUnit({"after"}, true));
        QCOMPARE(logs(), QStringList({"kept", "lost", "next", "after"}));
        // The stale arrival went with the tidying; keys are never given again.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM yonghu.rizhidao WHERE dai=%1").arg(kept)), qint64(0));
        QVERIFY(scalar("SELECT min(dai) FROM dian.rizhidai") > kept);
    }

    // A multi-row statement inside a unit keeps the pages it changes in a
    // statement journal (a write that may stop half-way: here over a NOT NULL
    // column), some 600 KB here. In a unit begun under
    // StatementJournalInMemory (a posting's) it stays in memory; any other
    // unit keeps SQLite's default, a temporary file past 64 KB, and the
    // setting is back to the default once the guard is gone.
    void statementJournalInMemoryOnlyWhereAsked_data()
    {
        QTest::addColumn<bool>("inMemory");
        QTest::newRow("a posting's unit") << true;
        QTest::newRow("any other unit") << false;
    }
    void statementJournalInMemoryOnlyWhereAsked()
    {
        if (db.isPostgres())
            QSKIP("the embedded store's files");
        QFETCH(bool, inMemory);
        const QString text(2000, QLatin1Char('x'));
        QSqlQuery fill(central());
        QVERIFY(central().transaction());
        QVERIFY(fill.prepare(QStringLiteral("INSERT INTO dian.rizhidai (yhid, neirong) VALUES (1, ?)")));
        for (int i = 0; i < 300; ++i) {
            fill.addBindValue(text);
            QVERIFY(fill.exec());
        }
        QVERIFY(run(QStringLiteral("INSERT INTO yonghu.rizhidao (dai) SELECT dai FROM dian.rizhidai")));
        QVERIFY(central().commit());
        QStringList open;
        {
            CAdoConn conn;
            std::optional<StatementJournalInMemory> guard;
            if (inMemory)
                guard.emplace(conn);
            UnitOfWork unit(conn);
            QVERIFY(unit.isActive());
            QVERIFY(run(QStringLiteral("UPDATE dian.rizhidai SET yhid=yhid+1, neirong=neirong || 'y'")));
            open = openTemporaryFiles();
        }
        QCOMPARE(open.isEmpty(), inMemory);
        QCOMPARE(scalar(QStringLiteral("PRAGMA temp_store")), 0);
    }

    // Two tills on one store: the second waits for the first's unit to end
    // however it ends, asleep (polling the file lock every half millisecond
    // gave up the processor some 600 times in these 300 ms), and then writes.
    void writerWaitsAsleepForItsTurn_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("rows");
        QTest::newRow("committed") << "commit" << 2;
        QTest::newRow("rolled back") << "rollback" << 1;
        QTest::newRow("inner unit left without commit") << "inner" << 1;
    }
    void writerWaitsAsleepForItsTurn()
    {
        if (db.isPostgres())
            QSKIP("the embedded store's writers");
        QFETCH(QString, end);
        QFETCH(int, rows);
        QVERIFY(run(QStringLiteral("DELETE FROM dian.mingxi")));
        std::atomic<bool> holding{false};
        bool firstWrote = false, secondBegan = false, secondCommitted = false;
        long switches = -1;
        std::thread first([&] {
            CAdoConn conn(QStringLiteral("till0"));
            {
                UnitOfWork uow(conn);
                firstWrote = uow.isActive() && insertTillRow(conn, "till0");
                holding = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                if (end == QLatin1String("commit")) {
                    uow.commit();
                } else if (end == QLatin1String("rollback")) {
                    uow.rollback();
                } else {
                    { UnitOfWork inner(conn); }
                    uow.commit();
                }
            }
            Database::closeAll();
        });
        std::thread second([&] {
            CAdoConn conn(QStringLiteral("till1"));
            conn.Connect();
            while (!holding)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const long before = switchesOfThisThread();
            {
                UnitOfWork uow(conn);
                switches = switchesOfThisThread() - before;
                secondBegan = uow.isActive();
                secondCommitted = secondBegan && insertTillRow(conn, "till1") && uow.commit();
            }
            Database::closeAll();
        });
        first.join();
        second.join();
        QVERIFY(firstWrote);
        QVERIFY(secondBegan);
        QVERIFY(secondCommitted);
        QVERIFY2(switches >= 0 && switches < 30, qPrintable(QString::number(switches)));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM dian.mingxi WHERE beizhu LIKE 'till%'")), qint64(rows));
    }

    // A till that gives the turn back while another waits, and comes back
    // for it at once, writes again before the waiter: the waiter's connection
    // would read its pages again and its thread start cold.
    void tillComingBackSoonKeepsItsTurn()
    {
        if (db.isPostgres())
            QSKIP("the embedded store's writers");
        // A loaded machine may keep the till's thread from coming back in
        // time (one try in twenty under the whole suite): it must keep its
        // turn in one of a few tries. Without the kept turn the waiter
        // always writes second.
        QStringList orders;
        while (orders.size() < 5 && (orders.isEmpty() || !orders.last().startsWith(QLatin1String("AA"))))
            orders << turnsOfTwoTills(4, 0, 300);
        QVERIFY2(orders.last().startsWith(QLatin1String("AA")), qPrintable(orders.join(QLatin1Char(' '))));
        QVERIFY2(orders.last().contains(QLatin1Char('B')), qPrintable(orders.last()));
    }

    // ... but only so many units and so long: then the waiter has its turn.
    void waiterHasItsTurnWhileAnotherKeepsComingBack_data()
    {
        QTest::addColumn<int>("unitMs");
        QTest::addColumn<int>("mostBefore");
        QTest::newRow("units back to back") << 0 << WriterTurn::kKeepUnits + 1;
        QTest::newRow("units of 30 ms") << 30 << WriterTurn::kKeepMs / 30 + 2;
    }
    void waiterHasItsTurnWhileAnotherKeepsComingBack()
    {
        if (db.isPostgres())
            QSKIP("the embedded store's writers");
        QFETCH(int, unitMs);
        QFETCH(int, mostBefore);
        const QString order = turnsOfTwoTills(400, unitMs, 0);
        const int before = order.indexOf(QLatin1Char('B'));
        QVERIFY2(before > 0 && before <= mostBefore, qPrintable(order));
    }

    // A keeper that does not come back holds nobody up for long: the waiter
    // has the turn by the end of the keeping, not at the end of its wait.
    void turnKeptForAWriterThatStaysAwayFreesItself()
    {
        if (db.isPostgres())
            QSKIP("the embedded store's writers");
        const QString store = QStringLiteral("keeper-stays-away");
        std::atomic<bool> holding{false}, asked{false};
        std::atomic<qint64> releasedAt{0}, takenAt{0};
        bool held = false;
        QElapsedTimer clock;
        clock.start();
        std::thread keeper([&] {
            WriterTurn turn(store);
            holding = true;
            while (!asked)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            releasedAt = clock.elapsed();
            turn.release();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        });
        std::thread waiter([&] {
            while (!holding)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            asked = true;
            WriterTurn turn(store, 1000);
            takenAt = clock.elapsed();
            held = turn.held();
        });
        keeper.join();
        waiter.join();
        QVERIFY(held);
        // Generous for a loaded machine, yet far below the waiter's own 1000 ms
        // and the keeper's 300 ms away, which a waiter asleep until woken waits.
        QVERIFY2(takenAt - releasedAt <= WriterTurn::kKeepMs + 200, qPrintable(QString::number(takenAt - releasedAt)));
    }

    // A store from before: rollback journal in every file, no waiting rows'
    // tables. It opens in WAL with its rows, and logs as a new one does.
    void olderStoreOpensInWal()
    {
        if (db.isPostgres())
            QSKIP("the embedded store's files");
        QVERIFY(logInUnit({"before"}, true));
        QVERIFY(run(QStringLiteral("DROP TABLE dian.rizhidai")));
        QVERIFY(run(QStringLiteral("DROP TABLE yonghu.rizhidao")));
        Database::closeAll();
        {
            const QString folder = db.settings().sqliteFolder;
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
            for (const QString& file : QStringList{QStringLiteral("mirl")} + Database::catalogs()) {
                raw.setDatabaseName(folder + file + QStringLiteral(".db"));
                QVERIFY(raw.open());
                QSqlQuery q(raw);
                QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) && q.next());
                QCOMPARE(q.value(0).toString(), QStringLiteral("delete"));
                q.finish();
                raw.close();
            }
            raw = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("older"));
            QVERIFY(!QFile::exists(folder + QStringLiteral("dian.db-wal")));
        }
        reopen();
        {
            QSqlQuery q(central());
            QVERIFY(q.exec(QStringLiteral("PRAGMA dian.journal_mode")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
        }
        QVERIFY(logInUnit({"after"}, true));
        QCOMPARE(logs(), QStringList({"before", "after"}));
    }
};

MIRL_TEST_GUILESS_MAIN(TestStoreJournal)
#include "tst_storejournal.moc"

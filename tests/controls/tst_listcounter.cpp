// The counting threads' reads, on both engines: a count made stale by a
// newer one is stopped on the server and never shown, and the count after it
// reads right on the connection it stopped, once the stale statements have
// ended; the count and the totals are read at once (the totals after the
// count where they took many times as long), the count shown as soon as
// either statement has it, the totals when theirs are read; a read failing
// from a stop meant for the statement before it on its connection is read
// again; the connections stay from one count to the next, and once the
// threads end, counts come as before.
#include "ProductsList.h"
#include "app/MirlApp.h"
#include "controls/ListCounter.h"
#include "controls/ListPager.h"
#include "data/Database.h"
#include "support/HeldStatement.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QSqlQuery>
#include <QtTest>
#include <sqlite3.h>

namespace {
// A counter and every count it handed over.
struct Counted {
    ListCounter counter;
    QList<ListCount> got;
    void start(const CountRequest& r)
    {
        counter.start(r, QStringLiteral("1"), [this](const ListCount& c) { got << c; });
    }
    // Handles events until `n` counts have come; false after 20 s.
    bool waitFor(int n)
    {
        const QDeadlineTimer deadline(20000);
        while (got.size() < n) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
};

QString totalOf(const ListCount& c) { return QString::asprintf("%.2f", c.totals.value(QStringLiteral("linshou")).toDouble()); }
}

class TestListCounter : public QObject {
    Q_OBJECT
    TestDb db;
    // What the gate saw on a counting thread before a count's reads.
    struct Seen {
        QString connection;  // the thread's central connection
        const void* handle;  // its driver's handle, null while not open
        qint64 backend;      // PostgreSQL: its server process
    };
    QMutex m_seenLock;
    QList<Seen> m_seen;

    static constexpr qint64 kRows = 25;            // the account's products
    static inline const QString kSum = "312.50";   // their prices

    // The products list's count request, its statements narrowed by `where`.
    static CountRequest pagerRequest(const QString& where)
    {
        CAdoConn conn;
        ListPager p(conn);
        p.setSpec(productslist::spec());
        ListFilter f;
        f.where = where;
        p.setFilter(f);
        return p.countRequest();
    }

    // A count of the products, its count statement and its totals
    // statement narrowed by the conditions given (a held one, say); without
    // `totals` it sums nothing.
    static CountRequest request(quint64 ticket, const QString& countWhere = {}, const QString& totalsWhere = {}, bool totals = true)
    {
        CountRequest r = pagerRequest(countWhere);
        if (totals) {
            r.totals = pagerRequest(totalsWhere).totals;
        } else {
            r.totals.reset();
            r.sums.clear();
        }
        r.counted = false;
        r.ticket = ticket;
        return r;
    }

    QList<Seen> seen()
    {
        QMutexLocker lock(&m_seenLock);
        return m_seen;
    }

    // The whole count of `c` is right: the count first (or with the
    // totals), the totals last, every count of `ticket`, none failed.
    static void verifyWhole(const QList<ListCount>& c, quint64 ticket)
    {
        QVERIFY(!c.isEmpty());
        QVERIFY(c.size() <= 2);
        QVERIFY(c.first().counted);
        QCOMPARE(c.first().rows, kRows);
        for (const ListCount& one : c) {
            QVERIFY2(one.ok, qPrintable(one.error));
            QCOMPARE(one.ticket, ticket);
        }
        QVERIFY(c.last().totalsRead);
        QCOMPARE(totalOf(c.last()), kSum);
        if (c.size() == 2)
            QVERIFY(!c.first().totalsRead && !c.last().counted);
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        theApp.m_strUserId = QStringLiteral("1");
        theApp.m_strJibie = QStringLiteral("系统管理员");
        productslist::seedWithOtherAccount();
        ListCounter::setGate([this] {
            const QString name = Database::centralName();
            const void* handle = TestDb::handleOf(name);
            qint64 backend = 0;
            if (handle && db.isPostgres()) {
                QSqlQuery q(Database::connection(name));
                if (q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next())
                    backend = q.value(0).toLongLong();
            }
            QMutexLocker lock(&m_seenLock);
            m_seen.append({name, handle, backend});
        });
    }
    void init()
    {
        // Every test on connections opened after its HeldStatement knew them.
        ListCounter::waitForAll();
        m_seen.clear();
    }
    void cleanup()
    {
        ListCounter::setThreadCount(0);
        ListCounter::waitForAll();
    }
    void cleanupTestCase()
    {
        ListCounter::setGate({});
        db.tearDown();
    }

    // A count held on the server, made stale by a newer count: its
    // statements are stopped there, which frees the threads for the newer
    // count while the hold still stands, and not read again; nothing of it
    // is handed over, the newer count is whole and right, read on the
    // connection that was stopped.
    void staleCountStopped_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<bool>("totalsHeld");
        QTest::newRow("its count, on the one connection") << 1 << false;
        QTest::newRow("its count and totals, on two") << 2 << true;
    }
    void staleCountStopped()
    {
        QFETCH(int, threads);
        QFETCH(bool, totalsHeld);
        HeldStatement held(db.engine());
        ListCounter::waitForAll();
        ListCounter::setThreadCount(threads);
        Counted c;
        // A connection opens. The count alone: a count statement that the
        // totals statement overtook is stopped, and that stop could reach
        // the held statement after it on its connection, which would then
        // be read again.
        c.start(request(1, {}, {}, false));
        QVERIFY(c.counter.wait(20000));
        c.got.clear();

        c.start(request(2, held.condition(), totalsHeld ? held.condition() : QString(), totalsHeld));
        QVERIFY(held.waitForRuns(threads));
        c.start(request(3));
        QVERIFY(c.counter.wait(20000));
        verifyWhole(c.got, 3);
        QCOMPARE(held.runs(), threads);
        if (threads == 1) {
            const QList<Seen> s = seen();
            QCOMPARE(s.size(), 3);
            QVERIFY(s[1].handle != nullptr);
            QCOMPARE(s[2].handle, s[1].handle);
        }
        // Nothing of the stale count comes later either.
        held.release();
        ListCounter::waitForAll();
        QCoreApplication::processEvents();
        verifyWhole(c.got, 3);
    }

    // The count and the totals read at once: the count shown as soon as
    // the count statement has it (the totals held: it comes alone, before
    // them), or with the totals when their statement ends first (both held,
    // the totals let go first: the count statement is stopped then, its
    // thread free while its hold still stands); whole and right either way,
    // in whichever order they end.
    void countAndTotalsAtOnce_data()
    {
        QTest::addColumn<bool>("countHeld");
        QTest::addColumn<bool>("totalsHeld");
        QTest::newRow("the count first") << false << true;
        QTest::newRow("the totals first") << true << true;
        QTest::newRow("as they come") << false << false;
    }
    void countAndTotalsAtOnce()
    {
        QFETCH(bool, countHeld);
        QFETCH(bool, totalsHeld);
        HeldStatement countHold(db.engine()), totalsHold(db.engine());
        ListCounter::waitForAll();
        ListCounter::setThreadCount(2);
        Counted c;
        c.start(request(7, countHeld ? countHold.condition() : QString(), totalsHeld ? totalsHold.condition() : QString()));
        if (totalsHeld) {
            QVERIFY(totalsHold.waitForRuns(1));
            if (countHeld) {
                QVERIFY(countHold.waitForRuns(1));
                totalsHold.release();
            }
            QVERIFY(c.waitFor(1));
            QCOMPARE(c.got.first().counted, true);
            QCOMPARE(c.got.first().rows, kRows);
            QCOMPARE(c.got.first().totalsRead, countHeld);
            QCOMPARE(c.counter.busy(), !countHeld);
        }
        if (countHeld) {
            // A count that needs both threads comes while the hold stands.
            Counted other;
            other.start(request(8));
            QVERIFY(other.counter.wait(20000));
            verifyWhole(other.got, 8);
            QCOMPARE(countHold.runs(), 1);
        }
        totalsHold.release();
        QVERIFY(c.counter.wait(20000));
        verifyWhole(c.got, 7);
    }

    // A list whose totals took many times its count reads them as its count
    // ends, not beside it: while its count is held, another list's count
    // takes the thread the totals would have taken, and the totals come
    // after the count, whole and right. Where they took about as long, or
    // nothing was read yet, both run at once.
    void totalsAfterACheapCount_data()
    {
        QTest::addColumn<double>("countMs");
        QTest::addColumn<double>("totalsMs");
        QTest::addColumn<bool>("after");
        QTest::newRow("totals many times the count") << 10.0 << 200.0 << true;
        QTest::newRow("about as long") << 10.0 << 15.0 << false;
        QTest::newRow("not read yet") << -1.0 << -1.0 << false;
    }
    void totalsAfterACheapCount()
    {
        QFETCH(double, countMs);
        QFETCH(double, totalsMs);
        QFETCH(bool, after);
        HeldStatement countHold(db.engine()), totalsHold(db.engine());
        ListCounter::waitForAll();
        ListCounter::setThreadCount(2);
        Counted c, other;
        c.counter.setPace(countMs, totalsMs);
        c.start(request(5, countHold.condition(), totalsHold.condition()));
        QVERIFY(countHold.waitForRuns(1));
        if (after) {
            other.start(request(6, {}, {}, false));
            QVERIFY(other.counter.wait(20000));
            QCOMPARE(totalsHold.runs(), 0);
        } else {
            QVERIFY(totalsHold.waitForRuns(1));  // beside the count, held as well
        }
        countHold.release();
        QVERIFY(totalsHold.waitForRuns(1));
        if (after) {
            QVERIFY(c.waitFor(1));
            QVERIFY(c.got[0].counted && !c.got[0].totalsRead);
        }
        totalsHold.release();
        QVERIFY(c.counter.wait(20000));
        verifyWhole(c.got, 5);
    }

    // A stop the counter never asked for (one meant for the statement
    // before on that connection, arriving late) fails the count it hits:
    // the count is read again and comes right, and no failure is told.
    void countStoppedByAStrayStopReadAgain()
    {
        HeldStatement held(db.engine());
        ListCounter::waitForAll();
        ListCounter::setThreadCount(1);
        Counted c;
        c.start(request(1));  // the connection opens
        QVERIFY(c.counter.wait(20000));
        c.got.clear();
        c.start(request(2, held.condition(), {}, false));
        QVERIFY(held.waitForRuns(1));
        const QList<Seen> s = seen();
        QCOMPARE(s.size(), 2);
        QVERIFY(s.last().handle != nullptr);
        // Stopped the way a late stop does: an interrupt on the connection,
        // a cancel of its server process.
        if (db.isPostgres()) {
            QSqlQuery q(Database::connection(Database::centralName()));
            QVERIFY(q.exec(QStringLiteral("SELECT pg_cancel_backend(%1)").arg(s.last().backend)) && q.next() && q.value(0).toBool());
        } else {
            sqlite3_interrupt(static_cast<sqlite3*>(const_cast<void*>(s.last().handle)));
        }
        QVERIFY(held.waitForRuns(2));  // read again, held again
        QVERIFY(c.got.isEmpty());
        held.release();
        QVERIFY(c.counter.wait(20000));
        QCOMPARE(c.got.size(), 1);
        QVERIFY2(c.got[0].ok, qPrintable(c.got[0].error));
        QVERIFY(c.got[0].counted && c.got[0].totalsRead);
        QCOMPARE(c.got[0].rows, kRows);
    }

    // A count whose stale one before it still runs its statements (a
    // stop takes a while to reach them) waits for them to end rather than
    // read beside them; a count of another list does not wait. The stale
    // statements here take the stop and go on until let go.
    void countWaitsForTheStaleOnesStatements()
    {
        HeldStatement hard(db.engine(), true);
        ListCounter::waitForAll();
        ListCounter::setThreadCount(3);
        Counted c, other;
        c.start(request(2, hard.condition(), hard.condition()));
        QVERIFY(hard.waitForRuns(2));
        c.start(request(3));
        other.start(request(9, {}, {}, false));  // on the thread left
        QVERIFY(other.counter.wait(20000));
        QCOMPARE(other.got.size(), 1);
        QCOMPARE(other.got[0].rows, kRows);
        QCOMPARE(seen().size(), 2);  // the stale count's and the other list's: the newer one waits
        QVERIFY(c.got.isEmpty());
        hard.release();
        QVERIFY(c.counter.wait(20000));
        verifyWhole(c.got, 3);
        QCOMPARE(seen().size(), 3);
    }

    // A counting thread keeps its connection from one count to the next;
    // once the threads end (as the program's end or a test's store ends
    // them), their connections are closed, and the next counts come as
    // before, on new ones.
    void countsAfterTheThreadsEnd()
    {
        ListCounter::setThreadCount(1);
        Counted c;
        for (quint64 ticket : {1, 2}) {
            c.got.clear();
            c.start(request(ticket));
            QVERIFY(c.counter.wait(20000));
            verifyWhole(c.got, ticket);
        }
        QList<Seen> s = seen();
        QCOMPARE(s.size(), 2);
        QCOMPARE(s[1].connection, s[0].connection);
        QVERIFY(s[1].handle != nullptr);  // open before its reads: kept
        QVERIFY(QSqlDatabase::connectionNames().contains(s[1].connection));
        ListCounter::waitForAll();
        QVERIFY(!QSqlDatabase::connectionNames().contains(s[1].connection));
        for (quint64 ticket : {3, 4}) {
            c.got.clear();
            c.start(request(ticket));
            QVERIFY(c.counter.wait(20000));
            verifyWhole(c.got, ticket);
        }
        s = seen();
        QCOMPARE(s.size(), 4);
        QVERIFY(s[3].handle != nullptr);
    }
};

MIRL_TEST_GUILESS_MAIN(TestListCounter)
#include "tst_listcounter.moc"

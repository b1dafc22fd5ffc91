// Document numbers: the counter row, when it moves, and concurrent postings.
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "documents/DocumentSession.h"
#include "documents/Numbering.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"
#include "support/Wait.h"

#include <QSqlQuery>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace docfixture;

class TestDocNumbering : public QObject {
    Q_OBJECT
    TestDb db;

    qint64 counter() { return qint64(value("SELECT bianhao FROM dian.bianhao WHERE lei='进货单' AND userid=1")); }

    // Posts a receipt of 10 units of `spid` for 60 under `number`, on a
    // connection of its own as another till does; *posted gets the number
    // it was posted under.
    static bool postAsTill(const QString& connection, const QString& number, qint64 spid, QString* posted)
    {
        bool ok = false;
        {
            doc::PurchaseReceipt b;
            doc::DocumentSession s(doc::purchaseReceipt(), b, connection);
            s.m_strMode = doc::kModeNew;
            s.m_serverDate = QDate::currentDate();
            s.head().number = number;
            fill(s, 10, 60, spid);
            ok = s.PostDocument();
            *posted = s.head().number;
        }
        Database::closeAll();
        return ok;
    }

    // A filled receipt of `qty` units of the product (or `spid`) for `amount`.
    static void fill(doc::DocumentSession& s, double qty, double amount, qint64 spid = 0)
    {
        doc::Header& h = s.head();
        h.partner = QStringLiteral("供货商甲");
        h.dwid = ids().supplier;
        h.handler = QStringLiteral("张三");
        h.handlerYgid = h.clerkYgid = ids().employee;
        h.warehouse = QStringLiteral("总仓");
        h.ckid = ids().warehouse;
        doc::Line& l = s.document().lines[0];
        l.spid = spid != 0 ? spid : ids().product;
        l.shu = QString::number(qty);
        l.jine = QString::number(amount);
        l.jia = QString::number(amount / qty);
        s.UpdateTotalsRow();
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    void format_data()
    {
        QTest::addColumn<qint64>("serial");
        QTest::addColumn<QString>("number");
        QTest::newRow("padded") << qint64(7) << QStringLiteral("JH-2015-06-09-007");
        QTest::newRow("three digits") << qint64(999) << QStringLiteral("JH-2015-06-09-999");
        QTest::newRow("grows past 999") << qint64(1000) << QStringLiteral("JH-2015-06-09-1000");
    }
    void format()
    {
        QFETCH(qint64, serial);
        QFETCH(QString, number);
        QCOMPARE(numbering::format(QStringLiteral("JH-"), QDate(2015, 6, 9), serial), number);
    }

    void firstNumberCreatesCounter()
    {
        ScriptedPrompter p;
        doc::PurchaseReceipt b;
        doc::DocumentSession s(doc::purchaseReceipt(), b);
        QCOMPARE(count("dian.bianhao"), 0);
        QVERIFY(s.open());
        QCOMPARE(count("dian.bianhao"), 1);
        QCOMPARE(counter(), 1);
        QVERIFY(s.head().number.endsWith(QStringLiteral("-001")));
        QVERIFY(s.head().number.startsWith(QStringLiteral("JH-") + s.m_serverDate.toString("yyyy-MM-dd")));
        // A second screen opened without a posting shows the same number.
        doc::DocumentSession again(doc::purchaseReceipt(), b);
        QVERIFY(again.open());
        QCOMPARE(again.head().number, s.head().number);
        QCOMPARE(counter(), 1);
    }

    void postingAdvancesOpeningDoesNot()
    {
        ScriptedPrompter p;
        doc::PurchaseReceipt b;
        doc::DocumentSession s(doc::purchaseReceipt(), b);
        QVERIFY(s.open());
        const QString first = s.head().number;
        fill(s, 1, 5);
        QVERIFY(s.PostDocument());
        QCOMPARE(s.head().number, first);
        QCOMPARE(counter(), 2);
        s.ResetForNewDocument();
        QVERIFY(s.head().number.endsWith(QStringLiteral("-002")));

        theApp.m_strOpenMode = doc::kModeView;
        theApp.m_strOpenBianhao = first;
        doc::DocumentSession view(doc::purchaseReceipt(), b);
        QVERIFY(view.open());
        QCOMPARE(view.head().number, first);
        QCOMPARE(counter(), 2);
        QVERIFY(theApp.m_strOpenMode.isEmpty());
        QVERIFY(theApp.m_strOpenBianhao.isEmpty());
    }

    void counterAt1000PrintsInFull()
    {
        ScriptedPrompter p;
        QVERIFY(exec("INSERT INTO dian.bianhao (userid, lei, bianhao) VALUES (1, '进货单', 1000)"));
        doc::PurchaseReceipt b;
        doc::DocumentSession s(doc::purchaseReceipt(), b);
        QVERIFY(s.open());
        QVERIFY2(s.head().number.endsWith(QStringLiteral("-1000")), qPrintable(s.head().number));
        fill(s, 1, 5);
        QVERIFY(s.PostDocument());
        QVERIFY(s.head().number.endsWith(QStringLiteral("-1000")));
        QCOMPARE(counter(), 1001);
    }

    // Two screens show the same number; the second posting is renumbered from
    // the counter, never refused and never given the taken number.
    void takenNumberIsRebuiltFromCounter()
    {
        ScriptedPrompter p;
        doc::PurchaseReceipt b;
        doc::DocumentSession a(doc::purchaseReceipt(), b), c(doc::purchaseReceipt(), b);
        QVERIFY(a.open());
        QVERIFY(c.open());
        QCOMPARE(a.head().number, c.head().number);
        fill(a, 1, 5);
        fill(c, 1, 5);
        QVERIFY(a.PostDocument());
        QVERIFY(c.PostDocument());
        QVERIFY(a.head().number != c.head().number);
        QVERIFY(c.head().number.endsWith(QStringLiteral("-002")));
        QCOMPARE(count("dian.liushui"), 2);
        QVERIFY(p.messages.isEmpty());
    }

    // A number typed by hand ahead of the counter, and the counter reaching
    // it later: the form then shows the counter's serial, which is taken.
    // The posting is refused with the kind's text and leaves the counter and
    // the journal as they were; the next serial after it posts.
    void counterReachingTypedNumberIsRefused()
    {
        ScriptedPrompter p;
        doc::PurchaseReceipt b;
        doc::DocumentSession s(doc::purchaseReceipt(), b);
        QVERIFY(s.open());
        const QString second = numbering::format("JH-", s.m_serverDate, 2);
        s.head().number = second;
        fill(s, 1, 5);
        QVERIFY(s.PostDocument());
        QCOMPARE(s.head().number, second);
        QCOMPARE(counter(), 1);  // a serial other than the counter's does not move it
        s.ResetForNewDocument();
        fill(s, 1, 5);
        QVERIFY(s.PostDocument());  // serial 1
        QCOMPARE(counter(), 2);
        s.ResetForNewDocument();
        QCOMPARE(s.head().number, second);
        fill(s, 1, 5);
        QVERIFY(!s.PostDocument());
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(p.last(), doc::purchaseReceipt().numberTakenText);
        QCOMPARE(counter(), 2);
        QCOMPARE(count("dian.liushui"), 2);
        s.head().number = numbering::format("JH-", s.m_serverDate, 3);
        QVERIFY(s.PostDocument());
        QCOMPARE(counter(), 2);
        QCOMPARE(count("dian.liushui"), 3);
    }

    // The fresh form after a unit shows the counter as it stands, whether the
    // unit took the shown serial, was renumbered, posted a typed number, or
    // rolled back after taking a serial (it asks no statement of its own
    // where the unit knew the counter).
    void freshFormShowsTheCounterAfterEveryUnit()
    {
        ScriptedPrompter p;
        doc::PurchaseReceipt b;
        doc::DocumentSession s(doc::purchaseReceipt(), b), other(doc::purchaseReceipt(), b);
        QVERIFY(s.open());
        QVERIFY(other.open());
        const auto freshIsCounter = [&](const char* step) {
            s.ResetForNewDocument();
            const QString shown = s.head().number;
            QVERIFY2(shown == numbering::format("JH-", s.head().date, counter()), step);
        };
        fill(s, 1, 5);
        QVERIFY(s.PostDocument());
        freshIsCounter("shown serial taken");
        // The other screen posts the number this one shows: this one is renumbered.
        fill(other, 1, 5);
        other.head().number = s.head().number;
        QVERIFY(other.PostDocument());
        fill(s, 1, 5);
        QVERIFY(s.PostDocument());
        QCOMPARE(counter(), 4);
        freshIsCounter("renumbered");
        s.head().number = numbering::format("JH-", s.head().date, 50);
        fill(s, 1, 5);
        QVERIFY(s.PostDocument());
        freshIsCounter("typed ahead of the counter");
        // A line's note too long for its column fails the unit after the serial was taken.
        fill(s, 1, 5);
        s.document().lines[0].beizhu = QString(3000, QLatin1Char('x'));
        QVERIFY(!s.PostDocument());
        QCOMPARE(counter(), 4);
        freshIsCounter("rolled back");
        QCOMPARE(count("dian.liushui"), 4);
    }

    void concurrentPostingsGetDistinctNumbers()
    {
        ScriptedPrompter p;
        {
            doc::PurchaseReceipt b;
            doc::DocumentSession s(doc::purchaseReceipt(), b);
            QVERIFY(s.open());  // counter row exists, as when both screens are open
        }
        const QDate today = QDate::currentDate();
        QString numbers[2];
        bool ok[2] = {false, false};
        auto post = [&](int i) {
            ok[i] = postAsTill(QStringLiteral("poster%1").arg(i), numbering::format("JH-", today, 1), ids().product, &numbers[i]);
        };
        std::thread t0(post, 0), t1(post, 1);
        t0.join();
        t1.join();
        QVERIFY(ok[0] && ok[1]);
        QVERIFY2(numbers[0] != numbers[1], qPrintable(numbers[0]));
        QCOMPARE(count("dian.liushui"), 2);
        QCOMPARE(counter(), 3);
        // Both receipts count.
        QCOMPARE(value("SELECT kucun FROM dian.kucun WHERE userid=1"), 20.0);
        QCOMPARE(value("SELECT zonge FROM dian.kucun WHERE userid=1"), 120.0);
        QCOMPARE(value("SELECT zonge FROM dian.ckkucun WHERE userid=1"), 120.0);
    }

    // Two tills of one kind show the same number. The first is held in the
    // middle of its unit, after it took its number: another transaction
    // holds the key of its journal row. The second posts meanwhile, with
    // the next serial: the first holds no counter row for its numbered rows,
    // only from its last rows to its commit.
    void aTillHeldInItsUnitDoesNotHoldTheOthers()
    {
        if (!db.isPostgres())
            QSKIP("the embedded store has one writer at a time");
        ScriptedPrompter p;
        {
            // The kind posted before, as on any day but the first.
            doc::PurchaseReceipt b;
            doc::DocumentSession s(doc::purchaseReceipt(), b);
            QVERIFY(s.open());
            fill(s, 1, 5);
            QVERIFY(s.PostDocument());
        }
        const QDate today = QDate::currentDate();
        QString error;
        QVERIFY2(Database::openCentral(QStringLiteral("holder"), &error), qPrintable(error));
        QSqlDatabase holder = Database::connection(QStringLiteral("holder"));
        QVERIFY(holder.transaction());
        QSqlQuery hold(holder);
        QVERIFY2(hold.exec(QStringLiteral("INSERT INTO dian.liushui (userid, bianhao, lei, dwid, ygid1, ygid2, ygid3, jine, jine2, hong) "
                                          "VALUES (1, '%1', '进货单', 0, 0, 0, 0, 0, 0, 0)")
                               .arg(numbering::format("JH-", today, 2))),
                 qPrintable(hold.lastError().text()));
        QString numbers[2];
        std::atomic<bool> done[2] = {false, false};
        bool ok[2] = {false, false};
        auto post = [&](int i) {
            // Products of their own: no product lock shared.
            ok[i] = postAsTill(QStringLiteral("till%1").arg(i), numbering::format("JH-", today, 2),
                               i == 0 ? ids().product : ids().product2, &numbers[i]);
            done[i] = true;
        };
        const auto waiting = [] {
            return value("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type='Lock' AND datname=current_database()");
        };
        std::thread first(post, 0);
        const bool firstHeld = testwait::until("the first till to wait for the journal key", [&] { return waiting() >= 1; });
        std::thread second;
        bool secondPosted = false;
        if (firstHeld) {
            second = std::thread(post, 1);
            secondPosted = QTest::qWaitFor([&] { return done[1].load(); }, 10000);
        }
        holder.rollback();
        first.join();
        if (second.joinable())
            second.join();
        hold = QSqlQuery();
        holder = QSqlDatabase();
        Database::close(QStringLiteral("holder"));
        QVERIFY2(secondPosted, "the second till waited for the first one's unit");
        QVERIFY(ok[0] && ok[1]);
        QCOMPARE(numbers[0], numbering::format("JH-", today, 2));
        QCOMPARE(numbers[1], numbering::format("JH-", today, 3));
        QCOMPARE(count("dian.liushui"), 3);
        QCOMPARE(counter(), 4);
        QCOMPARE(invariantFault(), QString());
    }
};

MIRL_TEST_GUILESS_MAIN(TestDocNumbering)
#include "tst_docnumbering.moc"

// One lock order for every posting and its reversal, on both engines: two
// tills at once, one selling to a member while the other sells to the same
// member with the same handler and reverses each sale, 100 documents each.
// Every document posts (and every reversal reverses) and the member, the
// handler and the stock add up; on PostgreSQL the server counts no deadlock
// (a deadlock is rerun, so only the count shows one).
// Then every other pair of writers that share rows, each on its own till.
#include "LockPairs.h"
#include "RetailFixture.h"
#include "data/AdoConn.h"
#include "documents/Reversal.h"
#include "documents/retail/RetailCounter.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QMutex>
#include <QtTest>

using namespace docfixture;

namespace {
constexpr int kDocuments = 100;
// Per till and pair on PostgreSQL: enough for the two units to overlap at
// every step many times over, few enough that each case runs in about a
// second. SQLite locks the whole database, so its tills only queue (and
// wait in its busy handler): a few documents show a lost write there.
int pairDocuments(const TestDb& db) { return db.isPostgres() ? 15 : 3; }
QMutex g_opening;  // tills open their counters one after the other (shared open request)

// One counter sale of `spid` × 1 to the member M001 on `connection`; its number.
QString sellOne(const QString& connection, qint64 spid)
{
    retail::Counter c(connection);
    {
        QMutexLocker lock(&g_opening);
        if (!retailfixture::openSale(c))
            return QString();
    }
    c.head().member = QStringLiteral("M001");
    if (!c.addProduct(spid) || !c.checkout())
        return QString();
    return c.session().m_strPostingNumber;
}

qint64 deadlocks()
{
    CAdoConnYonghu any;
    any.ExecuteSQL(Sql("SELECT pg_stat_clear_snapshot()"));
    return any.Scalar(Sql("SELECT deadlocks FROM pg_stat_database WHERE datname=current_database()")).toLongLong();
}
}

class TestLockOrder : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        retailfixture::seedCounter(true);
        // Each till its own product, so that only the handler and the member are shared.
        for (const qint64 spid : {retailfixture::ids().product, ids().product2}) {
            for (const char* t : {"kucun", "ckkucun"})
                QVERIFY(exec(QStringLiteral("DELETE FROM dian.%1 WHERE spid=%2").arg(QLatin1String(t)).arg(spid)));
            putStock(spid, ids().warehouse, 1000, 12);
        }
        retailfixture::setPrices(ids().product2, 20, 18, 100, 20);
    }

    void saleBesideSaleAndReversal()
    {
        const qint64 before = db.isPostgres() ? deadlocks() : 0;
        const double points = value(QStringLiteral("SELECT jifen FROM dian.hy WHERE hyid=%1").arg(retailfixture::ids().memberM));
        ScriptedPrompter prompts;
        int sold = 0, reversed = 0;
        bool ok[2] = {false, false};
        atOnce(QStringLiteral("lockorder"), [&](const QString& connection) {
            const bool seller = connection.endsWith(QLatin1Char('0'));
            for (int i = 0; i < kDocuments; ++i) {
                const QString number = sellOne(connection, seller ? retailfixture::ids().product : ids().product2);
                if (number.isEmpty())
                    return false;
                if (seller) {
                    ++sold;
                    continue;
                }
                if (doc::reversal::reverse(number, QStringLiteral("零售单"), connection) != doc::reversal::Outcome::Reversed)
                    return false;
                ++reversed;
            }
            return true;
        }, ok);
        QVERIFY2(ok[0] && ok[1], qPrintable(prompts.messages.join(QLatin1Char('|'))));
        QCOMPARE(sold, kDocuments);
        QCOMPARE(reversed, kDocuments);
        QCOMPARE(count("dian.liushui", "hong=0"), qint64(kDocuments));
        QCOMPARE(count("dian.liushui", "hong=1"), qint64(kDocuments));
        // The reversed sales left the member and the handler as the seller's sales alone make them.
        QVERIFY(value("SELECT min(jifen) FROM dian.djlinshou WHERE guozang='过'") > 0);
        QCOMPARE(value(QStringLiteral("SELECT jifen FROM dian.hy WHERE hyid=%1").arg(retailfixture::ids().memberM)),
                 points + value("SELECT sum(jifen) FROM dian.djlinshou WHERE guozang='过'"));
        QCOMPARE(value(QStringLiteral("SELECT shu FROM dian.ygyeji WHERE ygid=%1").arg(ids().employee)), double(kDocuments));
        QCOMPARE(stockRow(ids().product2).section(QLatin1Char('/'), 0, 0), QStringLiteral("1000"));
        QCOMPARE(invariantFault(), QString());
        if (db.isPostgres())
            QCOMPARE(deadlocks(), before);
    }

    // Two tills, each posting its writer's documents while the other posts
    // its own, on the rows both change: every document posts, the books add
    // up from the documents' own rows, and the server counts no deadlock.
    void pairsThatShareRows_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        const auto row = [](const char* first, const char* second) {
            QTest::addRow("%s / %s", first, second) << QString::fromUtf8(first) << QString::fromUtf8(second);
        };
        // Product and warehouse rows, and the statistics.
        row("purchase receipt", "sale");
        row("sale", "sales return");
        row("sale", "sale reversed");
        row("sale of both", "sales exchange");
        row("transfer", "loss report");
        row("transfer", "transfer back");
        row("stocktaking", "sale");
        // A partner's balances.
        row("purchase receipt", "purchase return");
        row("payment", "receipt");
        row("payment", "purchase receipt");
        // The handler's performance and the member.
        row("counter sale", "top-up");
        row("counter sale", "points redemption");
        row("card payment", "top-up reversed");
        row("counter sale reversed", "sale reversed");
        row("settlement", "counter sale");
        row("void", "counter sale");
        row("settlement", "points redemption");
    }
    void pairsThatShareRows()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        lockpairs::seed();
        const lockpairs::Writer writers[2] = {lockpairs::writer(first), lockpairs::writer(second)};
        QVERIFY(writers[0] && writers[1]);
        const int documents = pairDocuments(db);
        if (first == QLatin1String("settlement") || first == QLatin1String("void"))
            QVERIFY(lockpairs::keepSales(documents));
        const qint64 before = db.isPostgres() ? deadlocks() : 0;
        ScriptedPrompter prompts;
        int done[2] = {0, 0};
        bool ok[2] = {false, false};
        atOnce(QStringLiteral("pair"), [&](const QString& connection) {
            const int till = connection.endsWith(QLatin1Char('0')) ? 0 : 1;
            for (int i = 0; i < documents; ++i) {
                if (!writers[till](connection, i))
                    return false;
                ++done[till];
            }
            return true;
        }, ok);
        QVERIFY2(ok[0] && ok[1], qPrintable(QStringLiteral("%1 and %2 posted; ").arg(done[0]).arg(done[1])
                                              + prompts.messages.join(QLatin1Char('|'))));
        QCOMPARE(lockpairs::booksFault(), QString());
        QCOMPARE(invariantFault(), QString());
        if (db.isPostgres())
            QCOMPARE(deadlocks(), before);
    }
};

MIRL_TEST_GUILESS_MAIN(TestLockOrder)
#include "tst_lockorder.moc"

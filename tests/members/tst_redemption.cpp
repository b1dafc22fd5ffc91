// Points exchanged for gifts on both engines: the exchange row with the
// stored points around it, the gift list, refusals that write nothing, two
// counters on one card, voids that give the points back once, and the
// history list of one member.
#include "MemberFixture.h"
#include "controls/ListPager.h"
#include "data/UnitOfWork.h"
#include "members/Redemption.h"
#include "data/Database.h"
#include "masterdata/Books.h"
#include "support/Overlap.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

using namespace memberfixture;
using namespace redemption;

namespace {
// Reads the list for the account the default connection works for. The tests compare it as an
// ordered list, so both the names and their sequence count.
QStringList giftNames()
{
    CAdoConn conn;
    return gifts(conn);
}

// One stored exchange as the tests check it: points before, points given up, points left, and the
// gift's name. Redeeming 30 out of 100 reads 100, 30, 70, so jifen1 less jifen2 is jifen3.
struct ExchangeRow {
    qint64 jifen1 = -1, jifen2 = -1, jifen3 = -1;
    QString wupin;
};
// The exchange row holds just the gift's id, so the name comes through a join on account and id
// together. An exchange whose gift row was gone would drop out of this list. Rows come oldest
// first by hyclid. The text leaves :userid unbound here, since the connection supplies its own
// account.
QList<ExchangeRow> exchanges()
{
    QList<ExchangeRow> out;
    CAdoConn conn;
    conn.ForEach(Sql("SELECT a.jifen1, a.jifen2, a.jifen3, b.wupin FROM dian.hyjifencl a JOIN dian.hyduihuan b "
                     "ON b.userid=a.userid AND b.hydhid=a.hydhid WHERE a.userid=:userid ORDER BY a.hyclid"),
                 [&](const QSqlRecord& r) {
                     out.append({qint64(r.value(0).toDouble()), qint64(r.value(1).toDouble()), qint64(r.value(2).toDouble()),
                                 r.value(3).toString()});
                     // True asks for the next row; returning false here would end the list after
                     // one exchange.
                     return true;
                 });
    return out;
}

// Takes the connection from its caller so that twoCountersNeverOverdraw can run two redemptions on
// separate ones. Just a Failed outcome prints its error, because a refusal such as TooManyPoints
// is a result that tests expect.
Outcome redeemOn(CAdoConn& conn, qint64 hyid, qint64 pts, const QString& gift = QStringLiteral("保温杯"))
{
    QString error;
    const Outcome o = redeem(conn, {hyid, gift, pts, QString(), theApp.m_strYgid.toLongLong()}, nullptr, &error);
    if (o == Outcome::Failed)
        qWarning() << error;
    return o;
}

Outcome redeemPoints(qint64 hyid, qint64 pts, const QString& gift = QStringLiteral("保温杯"))
{
    CAdoConn conn;
    return redeemOn(conn, hyid, pts, gift);
}
}

// Each test starts from an emptied store with one member of 100 points in m_hyid, so the numbers
// in the tests are all worked from 100. Nothing carries over from one test to the next.
class TestRedemption : public QObject {
    Q_OBJECT
    TestDb db;
    qint64 m_hyid = 0;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        emptyStore();
        m_hyid = addMember({"H001", QStringLiteral("张三"), 100, "13900000001"});
        // Account 2 has a member under the same card number H001 with 500 points. A statement that
        // forgot the account would reach this row as well, which exchange() would notice by the
        // 500 changing.
        addMember({"H001", QStringLiteral("他人"), 500, "13900000009", {}, 0, true, QStringLiteral("金卡"), 2});
    }

    void exchange_data()
    {
        QTest::addColumn<qint64>("pts");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<qint64>("left");
        QTest::newRow("all the points") << qint64(100) << true << false << int(Outcome::Done) << qint64(0);
        QTest::newRow("part of them") << qint64(30) << true << false << int(Outcome::Done) << qint64(70);
        QTest::newRow("one point more") << qint64(101) << true << false << int(Outcome::TooManyPoints) << qint64(100);
        QTest::newRow("void card") << qint64(10) << false << false << int(Outcome::VoidCard) << qint64(100);
        // A left of -1 means there is no balance to compare, because the member's row is deleted
        // before the redemption runs.
        QTest::newRow("member deleted") << qint64(10) << true << true << int(Outcome::MemberGone) << qint64(-1);
    }
    void exchange()
    {
        QFETCH(qint64, pts);
        QFETCH(bool, valid);
        QFETCH(bool, gone);
        QFETCH(int, outcome);
        QFETCH(qint64, left);
        CAdoConn conn;
        // The card is voided, or below the member deleted, straight in the table before the
        // redemption. The request itself still carries a proper id and 10 points, so the refusal
        // has to come from what redeem() reads in the database.
        if (!valid)
            QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.hy SET zuofei=:v WHERE hyid=:id AND userid=:userid")
                                        .bind("v", members::kVoid).bind("id", m_hyid)));
        if (gone)
            QVERIFY(conn.ExecuteSQL(Sql("DELETE FROM dian.hy WHERE hyid=:id AND userid=:userid").bind("id", m_hyid)));

        QCOMPARE(int(redeemPoints(m_hyid, pts)), outcome);
        if (left >= 0)
            QCOMPARE(points(m_hyid), left);
        QCOMPARE(scalarOf("SELECT jifen FROM dian.hy WHERE userid=2").toDouble(), 500.0);  // another account untouched
        if (outcome == int(Outcome::Done)) {
            // The row must carry the balance on both sides of the exchange: for the 30 point case
            // 100, 30 and 70, where the last figure is also the member's stored balance checked
            // above.
            const QList<ExchangeRow> rows = exchanges();
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].jifen1, qint64(100));
            QCOMPARE(rows[0].jifen2, pts);
            QCOMPARE(rows[0].jifen3, left);
            QCOMPARE(giftNames(), QStringList{QStringLiteral("保温杯")});
            QCOMPARE(logTexts(), QStringList{kLogText});
        } else {
            // All or nothing: not even the new gift name stays.
            QVERIFY(exchanges().isEmpty());
            QVERIFY(giftNames().isEmpty());
            QVERIFY(logTexts().isEmpty());
            QVERIFY(!refusalText(Outcome(outcome)).isEmpty());
        }
    }

    void giftsKeepTheirOrderAndNames()
    {
        QCOMPARE(redeemPoints(m_hyid, 10, QStringLiteral("雨伞")), Outcome::Done);
        QCOMPARE(redeemPoints(m_hyid, 10, QStringLiteral("保温杯")), Outcome::Done);
        // The umbrella is redeemed a second time to show that a known name is reused: three
        // exchanges leave two names, in the order they first came up. Three times 10 points take
        // the balance from 100 to 70.
        QCOMPARE(redeemPoints(m_hyid, 10, QStringLiteral("雨伞")), Outcome::Done);
        QCOMPARE(giftNames(), (QStringList{QStringLiteral("雨伞"), QStringLiteral("保温杯")}));
        QCOMPARE(points(m_hyid), qint64(70));
        CAdoConn other;
        other.setUserId(QStringLiteral("2"));
        QVERIFY(gifts(other).isEmpty());
    }

    // Two counters redeem 60 of the 100 points at once: one of them is refused.
    void twoCountersNeverOverdraw()
    {
        bool ok[2] = {false, false};
        Outcome got[2] = {Outcome::Failed, Outcome::Failed};
        const auto counter = [&](int i) {
            // The index is captured by value because the parameter of counter() is gone once it
            // has returned this inner function. The results array is captured by reference and
            // outlives the overlap call.
            return [&, i](CAdoConn& conn) {
                got[i] = redeemOn(conn, m_hyid, 60);
                return got[i] == Outcome::Done;
            };
        };
        overlap(counter(0), counter(1), ok);
        QVERIFY(ok[0] != ok[1]);
        // The loser must be refused for its points and not by an error: after the first 60 there
        // are 40 left, less than the 60 it asks for. Had both read 100, the card would have given
        // out 120.
        QVERIFY(got[0] == Outcome::TooManyPoints || got[1] == Outcome::TooManyPoints);
        QCOMPARE(points(m_hyid), qint64(40));
        QCOMPARE(exchanges().size(), 1);
    }

    // A closing holds the account exclusively: a redemption or its void
    // waits for it as every posting does, and changes no points meanwhile.
    void closingHoldsRedemptionsOff()
    {
        if (!db.isPostgres())
            QSKIP("the embedded default's units take the database's write lock, which is the closing's hold");
        CAdoConn conn;
        QCOMPARE(redeemPoints(m_hyid, 30), Outcome::Done);
        // The exchange of 30 points is the one the void below tries to take back while the closing
        // holds the account.
        const qint64 hyclid = scalarOf("SELECT max(hyclid) FROM dian.hyjifencl").toLongLong();
        {
            CAdoConn closingConn(QStringLiteral("closing-hold"));
            books::ExclusiveHold hold(closingConn);
            QVERIFY(hold.held());
            CAdoConnYonghu session;  // the same connection, without the account rule
            // The limit has to be set on the connection that redeem() and voidExchange() use. The
            // hold is released further down by this same code, so without a limit the redemption
            // would wait for a release that could not come.
            QVERIFY(session.ExecuteSQL("SET lock_timeout = '300ms'"));
            QString error;
            QCOMPARE(redeem(conn, {m_hyid, QStringLiteral("保温杯"), 20, QString(), theApp.m_strYgid.toLongLong()}, nullptr, &error),
                     Outcome::Failed);
            QCOMPARE(voidExchange(conn, hyclid, &error), VoidOutcome::Failed);
            QVERIFY(session.ExecuteSQL("RESET lock_timeout"));
            // Still 70: a redemption that got through would have left 50, and a void that got
            // through would have brought back 100.
            QCOMPARE(points(m_hyid), qint64(70));
            QCOMPARE(exchanges().size(), 1);
        }
        // Closed after the block, once the hold and the connection object using that name have
        // been destroyed. The redemption below then goes through, taking 70 to 50.
        Database::close(QStringLiteral("closing-hold"));
        QCOMPARE(redeemPoints(m_hyid, 20), Outcome::Done);
        QCOMPARE(points(m_hyid), qint64(50));
    }

    void voidGivesThePointsBackOnce()
    {
        QCOMPARE(redeemPoints(m_hyid, 100), Outcome::Done);
        CAdoConn conn;
        QString error;
        // The gift list cannot be emptied while an exchange still refers to one of its gifts. The
        // same call succeeds at the end of this test, after the void has removed the exchange.
        QCOMPARE(clearGifts(conn, &error), ClearOutcome::InUse);
        QCOMPARE(giftNames().size(), 1);
        // Points earned since the exchange stay; the void adds its own 100.
        QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.hy SET jifen=25 WHERE hyid=:id AND userid=:userid").bind("id", m_hyid)));
        const qint64 hyclid = scalarOf("SELECT max(hyclid) FROM dian.hyjifencl").toLongLong();

        bool ok[2] = {false, false};
        VoidOutcome got[2] = {VoidOutcome::Failed, VoidOutcome::Failed};
        const auto voider = [&](int i) {
            return [&, i](CAdoConn& c) {
                QString e;
                got[i] = voidExchange(c, hyclid, &e);
                return got[i] == VoidOutcome::Voided;
            };
        };
        // Both voiders aim at the same exchange. One removes it and the other must find it gone,
        // otherwise the points would be given back twice.
        overlap(voider(0), voider(1), ok);
        QVERIFY(ok[0] != ok[1]);
        QVERIFY(got[0] == VoidOutcome::Gone || got[1] == VoidOutcome::Gone);
        // 25 held now plus the 100 returned is 125. Writing back the balance from before the
        // exchange would give 100, and two voids would give 225.
        QCOMPARE(points(m_hyid), qint64(125));
        QVERIFY(exchanges().isEmpty());
        QCOMPARE(logTexts(), (QStringList{kLogText, kVoidLogText}));

        QCOMPARE(voidExchange(conn, hyclid, &error), VoidOutcome::Gone);
        QCOMPARE(points(m_hyid), qint64(125));
        QCOMPARE(clearGifts(conn, &error), ClearOutcome::Cleared);
        QVERIFY(giftNames().isEmpty());
    }

    void loadShowsOneExchange()
    {
        CAdoConn conn;
        QString error;
        Recorded rec;
        QCOMPARE(redemption::redeem(conn, {m_hyid, QStringLiteral("保温杯"), 40, QStringLiteral("生日礼"), theApp.m_strYgid.toLongLong()},
                        &rec, &error),
                 Outcome::Done);
        // The Recorded result carries the balance before and after, the phone and the new row's
        // id, so the caller need not read the member again. The id then leads load() to the stored
        // row, which must tell the same figures.
        QCOMPARE(rec.before, qint64(100));
        QCOMPARE(rec.after, qint64(60));
        QCOMPARE(rec.phone, QStringLiteral("13900000001"));
        const std::optional<Record> r = redemption::load(conn, rec.hyclid);
        QVERIFY(r);
        QCOMPARE(r->bianhao, QStringLiteral("H001"));
        QCOMPARE(r->lei, QStringLiteral("金卡"));
        QCOMPARE(r->wupin, QStringLiteral("保温杯"));
        QCOMPARE(r->jingshou, QStringLiteral("店员甲"));
        QCOMPARE(r->jifen1, qint64(100));
        QCOMPARE(r->jifen2, qint64(40));
        QCOMPARE(r->jifen3, qint64(60));
        QCOMPARE(r->beizhu, QStringLiteral("生日礼"));
        // Another account's id finds nothing.
        CAdoConn other;
        other.setUserId(QStringLiteral("2"));
        QVERIFY(!redemption::load(other, rec.hyclid));
    }

    void historyListsOneMemberInThePeriod()
    {
        const qint64 other = addMember({"H002", QStringLiteral("李四"), 100});
        QCOMPARE(redeemPoints(m_hyid, 10), Outcome::Done);
        QCOMPARE(redeemPoints(other, 20), Outcome::Done);
        QCOMPARE(redeemPoints(m_hyid, 30), Outcome::Done);
        CAdoConn conn;
        // The points redeemed serve as the key to each row here, 10 and 30. The two times lie one
        // second apart across the end of March, so a period that is off at either end puts a row
        // in the wrong month.
        QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.hyjifencl SET shijian='2026-03-31 23:59:59' WHERE jifen2=10 AND userid=:userid")));
        QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.hyjifencl SET shijian='2026-04-01 00:00:00' WHERE jifen2=30 AND userid=:userid")));
        // Runs the history's own column set and filter through a pager and returns the points of
        // the rows found. A failed refresh gives an empty list, which none of the comparisons
        // below accepts.
        const auto listed = [&](const std::optional<dialect::Period>& p) {
            ListPager pager(conn);
            pager.setSpec(historySpec());
            pager.setFilter(ofMember(m_hyid, p));
            QList<qint64> out;
            if (!pager.refresh())
                return out;
            for (const auto& row : pager.rows())
                out << qint64(row.at(pager.columnIndex("jifen2")).toDouble());
            return out;
        };
        // Without a period both exchanges of this member are listed and the 20 points of the other
        // member are not. March then has to include its last second, and April its first.
        QCOMPARE(listed(std::nullopt), (QList<qint64>{10, 30}));
        QCOMPARE(listed(dialect::Period::month(2026, 3)), QList<qint64>{10});
        QCOMPARE(listed(dialect::Period::days(QDate(2026, 4, 1), QDate(2026, 4, 30))), QList<qint64>{30});
    }
};

MIRL_TEST_GUILESS_MAIN(TestRedemption)
#include "tst_redemption.moc"

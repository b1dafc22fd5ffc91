// The member service of the retail counter on both engines: lookups, sale
// credits, card payments and their undoing, alone and from two tills at once.
#include "data/AdoConn.h"
#include "data/UnitOfWork.h"
#include "members/CounterService.h"
#include "members/Members.h"
#include "support/Overlap.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QSqlRecord>
#include <QtTest>

using namespace members;

namespace {
// One card to seed, filled by position in init(). A row may stop after the balance, since a card
// is valid unless the last field says otherwise.
struct Start {
    QString number, type, name, phone;
    double yfjine = 0;
    bool valid = true;
};

// Reads one number straight from the database, past the service under test. Money, counts and ids
// all come through here as double, and a result that is no number turns into 0.
double value(const QString& sql)
{
    // Since this connection is not held to one account, each SQL text passed in has to name its
    // userid itself.
    CAdoConnYonghu any;  // reads across accounts
    return any.Scalar(Sql(sql)).toDouble();
}

// The stored balance of a card in account 1. The userid is needed because init() seeds an H001 in
// account 2 as well, with 500 on it.
double balance(const QString& number)
{
    return value(QStringLiteral("SELECT yfjine FROM dian.hy WHERE userid=1 AND bianhao='%1'").arg(number));
}

// The id passes through a double, which keeps whole numbers exact up to 2^53.
qint64 idOf(const QString& number)
{
    return qint64(value(QStringLiteral("SELECT hyid FROM dian.hy WHERE userid=1 AND bianhao='%1'").arg(number)));
}

// Counts the card movements of account 1. The condition is pasted behind an AND, so one that holds
// an OR needs its own brackets; the default counts them all.
int payments(const QString& where = QStringLiteral("1=1"))
{
    return int(value(QStringLiteral("SELECT count(*) FROM dian.hyczmx WHERE userid=1 AND ") + where));
}
}

class TestCounterService : public QObject {
    Q_OBJECT
    TestDb db;

    // Makes a card type with its two switches and one rule row for each. The rows are written even
    // when a switch is 0, so a test can tell a service that reads the switch from one that looks
    // at the rules alone.
    qint64 cardType(const QString& name, int discountFlag, double percent, int pointsFlag, double bili)
    {
        CAdoConn conn;
        QString error;
        const qint64 id = ensureCardType(conn, name, &error);
        // QVERIFY2 leaves with a bare return, which does not compile in a function that returns a
        // value. The lambda takes that return, so a failure is recorded and cardType() still runs
        // on to its end.
        [&] { QVERIFY2(id > 0, qPrintable(error)); }();
        // Nothing is bound to :userid here; it is left to the connection, so the account of conn
        // decides which type is changed.
        conn.ExecuteSQL(Sql("UPDATE dian.hylei SET zhekou=:z, jifen=:j WHERE hylid=:id AND userid=:userid")
                            .bind("z", discountFlag).bind("j", pointsFlag).bind("id", id));
        conn.Insert("dian.hyzhekou", {{"userid", 0}, {"hylid", id}, {"zhekou", percent}}, "hyzkid");
        conn.Insert("dian.hyjifen", {{"userid", 0}, {"hylid", id}, {"jine", 1}, {"jifen", 1}, {"bili", bili}}, "hyjfid");
        return id;
    }

    // Adds one member through the service's own add(). The account argument lets a second store
    // own a card of the same number.
    void member(const Start& s, const QString& account = QStringLiteral("1"))
    {
        CAdoConn conn;
        // Has to come before the first query: the type lookup, the insert and the voiding below
        // all work in the account set here.
        conn.setUserId(account);
        QString error;
        Member m;
        m.bianhao = s.number;
        m.hylid = conn.Scalar(Sql("SELECT hylid FROM dian.hylei WHERE lei=:n AND userid=:userid").bind("n", s.type)).toLongLong();
        // init() builds its types without switching account, so the card of account 2 may find no
        // type of that name. One is then created, without rule rows.
        if (m.hylid == 0)
            m.hylid = ensureCardType(conn, s.type, &error);
        m.ming = s.name;
        m.pinyin = pinyinCode(s.name);
        m.dianhua = s.phone;
        m.chusheng = QStringLiteral("1980-01-01");
        m.yfjine = s.yfjine;
        const qint64 id = add(conn, m, &error);
        QVERIFY2(id > 0, qPrintable(error));
        // The card is voided after it was added, so it keeps its money: H003 is void and still
        // holds 80. A failed check returns from member() only, but Qt Test skips the test function
        // once init() has recorded a failure.
        if (!s.valid)
            QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.hy SET zuofei=:v WHERE hyid=:id AND userid=:userid")
                                        .bind("v", kVoid).bind("id", id)));
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }

    // Qt Test runs this before every test function and every data row. Each row therefore starts
    // with H001 at 100 and no card movements, whatever the row before it did.
    void init()
    {
        // The deletes below have no condition and must clear account 2 too, so they need the
        // connection that is not tied to one account.
        CAdoConnYonghu any;
        for (const char* t : {"dian.hy", "dian.hylei", "dian.hyzhekou", "dian.hyjifen", "dian.hyczmx"})
            QVERIFY2(any.ExecuteSQL(Sql(QStringLiteral("DELETE FROM ") + QLatin1String(t))), qPrintable(any.lastError()));
        // Discount at 95 and 0.10 points for each 1.00 spent: a sale of 87.00 gives 8.7, rounded
        // to 9 points.
        cardType(QStringLiteral("金卡"), 1, 95, 1, 0.10);
        // Rule rows exist but the switches are off: no discount, no points.
        cardType(QStringLiteral("普通卡"), 0, 80, 0, 2);
        // The cards clash on purpose. H004 and H005 share a name, H005 and H006 share a phone,
        // H004 and H007 have no phone, H003 is void, and H007 holds cents that a double cannot
        // store exactly.
        for (const Start& s : {Start{"H001", "金卡", "张三", "13900000001", 100},
                               Start{"H002", "普通卡", "李四", "13900000002", 50},
                               Start{"H003", "金卡", "王五", "13900000003", 80, false},
                               Start{"H004", "普通卡", "同名", "", 0},
                               Start{"H005", "金卡", "同名", "13900000005", 0},
                               Start{"H006", "普通卡", "赵六", "13900000005", 0},
                               Start{"H007", "金卡", "零钱", "", 0.30}})
            member(s);
        // Same number as account 1's H001, with another holder, phone and balance, so a lookup
        // that ignores the account shows up at once.
        member({"H001", "金卡", "他人", "13900000009", 500}, QStringLiteral("2"));
    }

    // The percent and bili columns are compared only where their switch is expected on. The 100.0
    // and 0.0 in the other rows are fillers.
    void findForSale_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");  // card number, empty for none
        QTest::addColumn<int>("matches");
        QTest::addColumn<bool>("discount");
        QTest::addColumn<double>("percent");
        QTest::addColumn<bool>("points");
        QTest::addColumn<double>("bili");
        QTest::newRow("card number") << "H001" << "H001" << 1 << true << 95.0 << true << 0.10;
        QTest::newRow("holder's name") << QStringLiteral("张三") << "H001" << 1 << true << 95.0 << true << 0.10;
        // The type of H002 has rule rows with 80 and 2, but both switches are off, so neither may
        // reach the sale.
        QTest::newRow("phone") << "13900000002" << "H002" << 1 << false << 100.0 << false << 0.0;
        // A void card is not even counted: matches is 0, so the till cannot mistake it for an
        // ambiguous search.
        QTest::newRow("void card") << "H003" << "" << 0 << false << 100.0 << false << 0.0;
        QTest::newRow("void card by name") << QStringLiteral("王五") << "" << 0 << false << 100.0 << false << 0.0;
        // The count says 2 while the card is still filled in with H004, so a caller has to read
        // matches to learn that the choice was not unique.
        QTest::newRow("two by name, lowest first") << QStringLiteral("同名") << "H004" << 2 << false << 100.0 << false << 0.0;
        QTest::newRow("two by phone, lowest first") << "13900000005" << "H005" << 2 << true << 95.0 << true << 0.10;
        QTest::newRow("part of a number") << "H00" << "" << 0 << false << 100.0 << false << 0.0;
        // H004 and H007 have an empty phone; a plain comparison with the typed text would find
        // both.
        QTest::newRow("empty text matches no empty phone") << "" << "" << 0 << false << 100.0 << false << 0.0;
        QTest::newRow("another account's phone") << "13900000009" << "" << 0 << false << 100.0 << false << 0.0;
    }
    void findForSale()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        QFETCH(int, matches);
        CAdoConn conn;
        // The qualifier is needed because the test slot of the same name hides the free function
        // inside this class.
        const CardMatch m = members::findForSale(conn, text);
        QCOMPARE(m.matches, matches);
        QCOMPARE(m.card.has_value(), !found.isEmpty());
        // Without a card there is nothing more to compare, and the lines below would read an empty
        // optional.
        if (!m.card)
            return;
        QCOMPARE(m.card->bianhao, found);
        QCOMPARE(m.card->hyid, idOf(found));
        QVERIFY(m.card->valid);
        // QTEST compares with the data column of that name.
        QTEST(m.card->discount, "discount");
        if (m.card->discount)
            QTEST(m.card->percent, "percent");
        QTEST(m.card->points, "points");
        if (m.card->points)
            QTEST(m.card->bili, "bili");
    }

    // Unlike findForSale(), which finds nothing for H003, this lookup returns a void card with its
    // type and balance and leaves it to the caller to look at valid. It goes by number alone: the
    // phone of H001 finds nothing.
    void cardByNumberFindsVoidCards()
    {
        CAdoConn conn;
        const auto voided = cardByNumber(conn, QStringLiteral("H003"));
        QVERIFY(voided);
        QVERIFY(!voided->valid);
        QCOMPARE(voided->cardType, QStringLiteral("金卡"));
        QCOMPARE(voided->yfjine, 80.0);
        const auto own = cardByNumber(conn, QStringLiteral("H001"));
        QVERIFY(own);
        QCOMPARE(own->ming, QStringLiteral("张三"));  // not the other account's H001
        QVERIFY(!cardByNumber(conn, QStringLiteral("13900000001")));
    }

    // Points are the amount times 0.10, rounded to a whole number. Applied is false only where no
    // valid card takes the credit; a type without points still counts the sale.
    void creditAndTakeBack_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<qint64>("points");
        QTest::newRow("points card, 87.00") << "H001" << 87.0 << true << qint64(9);
        QTest::newRow("points card, 5.00") << "H001" << 5.0 << true << qint64(1);  // 0.5 rounds up
        QTest::newRow("points switched off") << "H002" << 87.0 << true << qint64(0);
        // A sale of 0.00 is still applied. It differs from the refused rows only in that flag,
        // since the totals stay the same in both cases.
        QTest::newRow("sale of 0.00") << "H001" << 0.0 << true << qint64(0);
        QTest::newRow("void card gets nothing") << "H003" << 87.0 << false << qint64(0);
        // The empty number makes the test use an id that no member has.
        QTest::newRow("missing member") << "" << 87.0 << false << qint64(0);
    }
    // Credits a sale and takes it back in two separate units, and expects the member's totals to
    // end where they started.
    void creditAndTakeBack()
    {
        QFETCH(QString, number);
        QFETCH(double, amount);
        QFETCH(bool, applied);
        QFETCH(qint64, points);
        // Relies on no member ever being given the id 999999.
        const qint64 hyid = number.isEmpty() ? 999999 : idOf(number);
        // Packs turnover and points into one number so that one comparison covers both: 87.00 with
        // 9 points reads 87009. This works for whole amounts and fewer than 1000 points, as in the
        // rows above.
        const QString totals = QStringLiteral("SELECT jine * 1000 + jifen FROM dian.hy WHERE userid=1 AND hyid=%1").arg(hyid);
        const double before = value(totals);
        CAdoConn conn;
        QString error;
        Credit c;
        {
            UnitOfWork unit(conn);
            // A void or missing card is no error: the call returns true and reports applied as
            // false, so the sale itself can go on.
            QVERIFY2(creditSale(conn, hyid, amount, &c, &error), qPrintable(error));
            QVERIFY(unit.commit());
        }
        QCOMPARE(c.applied, applied);
        QCOMPARE(c.points, points);
        QCOMPARE(value(totals), before + (applied ? amount * 1000 + double(points) : 0));
        {
            UnitOfWork unit(conn);
            QVERIFY2(takeBack(conn, hyid, amount, &c, &error), qPrintable(error));
            QVERIFY(unit.commit());
        }
        // The points taken back are reported as a positive number, 9 rather than -9.
        QCOMPARE(c.points, points);
        QCOMPARE(value(totals), before);
    }

    // The last column is the balance after the call. For a paid row it must also be the value
    // reported through left and the one stored in the movement.
    void payFromCard_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("unsettled");
        QTest::addColumn<int>("result");
        QTest::addColumn<double>("after");
        QTest::newRow("part of the balance") << "H001" << 30.0 << false << int(PayResult::Paid) << 70.0;
        // An unsettled payment takes the money at once, just like a posted one; only the mark on
        // its movement differs.
        QTest::newRow("kept unsettled") << "H001" << 30.0 << true << int(PayResult::Paid) << 70.0;
        QTest::newRow("the whole balance") << "H001" << 100.0 << false << int(PayResult::Paid) << 0.0;
        // Paying out the full 0.30 has to leave exactly 0. QCOMPARE on doubles allows a relative
        // difference only, so against 0.0 not even a tiny remainder passes.
        QTest::newRow("the whole balance in cents") << "H007" << 0.30 << false << int(PayResult::Paid) << 0.0;
        // A refusal takes nothing, not even the 100.00 that is there.
        QTest::newRow("a cent too much") << "H001" << 100.01 << false << int(PayResult::Refused) << 100.0;
        QTest::newRow("void card") << "H003" << 10.0 << false << int(PayResult::Refused) << 80.0;
        QTest::newRow("nothing to pay") << "H001" << 0.0 << false << int(PayResult::Refused) << 100.0;
    }
    void payFromCard()
    {
        QFETCH(QString, number);
        QFETCH(double, amount);
        QFETCH(bool, unsettled);
        QFETCH(int, result);
        QFETCH(double, after);
        CAdoConn conn;
        QString error;
        // Starts at a value no row expects, so a call that never sets it cannot pass for a balance
        // of 0.
        double left = -1;
        CardPayment p{QStringLiteral("LS-1"), idOf(number), 7, amount, QStringLiteral("备注"), unsettled};
        {
            UnitOfWork unit(conn);
            QCOMPARE(int(members::payFromCard(conn, p, &left, &error)), result);
            // The unit is committed after a refusal too, so the check for 0 movements shows that
            // nothing was written, not that it was rolled back.
            QVERIFY(unit.commit());
        }
        QCOMPARE(balance(number), after);
        if (result != int(PayResult::Paid)) {
            QCOMPARE(payments(), 0);
            return;
        }
        QCOMPARE(left, after);
        CAdoConnYonghu any;
        const CRecordset r = any.GetRecordSet(Sql("SELECT * FROM dian.hyczmx WHERE userid=1"));
        QCOMPARE(r.GetRecordCount(), 1);
        QCOMPARE(r.GetCollect("lei"), QStringLiteral("消费"));
        QCOMPARE(r.GetCollect("bianhao"), QStringLiteral("LS-1"));
        QCOMPARE(r.toInt("hyid"), idOf(number));
        QCOMPARE(r.toInt("ygid"), 7);
        // The first two amounts stay 0 for a payment; jine2 holds what was paid and jine3 the
        // balance left. Paying 30 from 100 gives 0, 0, 30 and 70.
        QCOMPARE(r.toDouble("jine0"), 0.0);
        QCOMPARE(r.toDouble("jine1"), 0.0);
        QCOMPARE(r.toDouble("jine2"), amount);
        QCOMPARE(r.toDouble("jine3"), after);
        QCOMPARE(r.GetCollect("beizhu"), QStringLiteral("备注"));
        // The state of a movement: 2 while the sale is unsettled, 0 once posted.
        // undoingCardPayments() shows the third value, 1, for a reversed one.
        QCOMPARE(r.toInt("hong"), unsettled ? 2 : 0);
    }

    // Settling keeps the movement and the balance; voiding and reversing
    // give back exactly what was taken, once.
    void undoingCardPayments()
    {
        CAdoConn conn;
        QString error;
        // back starts at -1 so that the first expected 0.0 must have been written by the call.
        double left = 0, back = -1;
        const qint64 h7 = idOf("H007");
        // Here number is the sale's number; the card is H007 throughout. If the payment is not
        // made, commit() is skipped and the unit ends without keeping anything.
        auto pay = [&](const QString& number, double amount, bool unsettled) {
            UnitOfWork unit(conn);
            return members::payFromCard(conn, {number, h7, 7, amount, {}, unsettled}, &left, &error) == PayResult::Paid
                   && unit.commit();
        };
        // Commits only when the step succeeded, so each undoing below stands in a transaction of
        // its own.
        auto inUnit = [&](const std::function<bool()>& f) {
            UnitOfWork unit(conn);
            return f() && unit.commit();
        };
        // 0.30 paid as 0.10 kept unsettled and 0.20 posted.
        QVERIFY(pay("LS-A", 0.10, true));
        QVERIFY(pay("LS-B", 0.20, false));
        // Plain double arithmetic misses this: 0.30 - 0.10 - 0.20 comes to about
        // -0.00000000000000003, which does not compare equal to 0.0.
        QCOMPARE(balance("H007"), 0.0);
        QCOMPARE(left, 0.0);

        // A void touches unsettled payments only, a reversal posted ones only.
        QVERIFY(inUnit([&] { return voidCardPayments(conn, "LS-B", &back, &error); }));
        // Finding no payment in the right state counts as success with 0 given back, not as a
        // failure.
        QCOMPARE(back, 0.0);
        QVERIFY(inUnit([&] { return reverseCardPayments(conn, "LS-A", &back, &error); }));
        QCOMPARE(back, 0.0);
        QCOMPARE(balance("H007"), 0.0);

        // Voiding deletes the movement, while the reversal below keeps its row and marks it with
        // hong 1. Together they return 0.10 and 0.20, so the card is back at 0.30.
        QVERIFY(inUnit([&] { return voidCardPayments(conn, "LS-A", &back, &error); }));
        QCOMPARE(back, 0.10);
        QCOMPARE(payments("bianhao='LS-A'"), 0);
        QVERIFY(inUnit([&] { return reverseCardPayments(conn, "LS-B", &back, &error); }));
        QCOMPARE(back, 0.20);
        QCOMPARE(payments("bianhao='LS-B' AND hong=1"), 1);
        QCOMPARE(balance("H007"), 0.30);

        // Done twice, nothing more comes back.
        QVERIFY(inUnit([&] { return voidCardPayments(conn, "LS-A", &back, &error); }));
        QVERIFY(inUnit([&] { return reverseCardPayments(conn, "LS-B", &back, &error); }));
        QCOMPARE(back, 0.0);
        QCOMPARE(balance("H007"), 0.30);

        // Settling an unsettled sale's payment: hong 2 to 0, nothing else.
        QVERIFY(pay("LS-C", 0.25, true));
        QVERIFY(inUnit([&] { return settleCardPayments(conn, "LS-C", &error); }));
        // The balance recorded at payment time, 0.30 - 0.25 = 0.05, must survive the settling.
        QCOMPARE(payments("bianhao='LS-C' AND hong=0 AND jine3=0.05"), 1);
        QCOMPARE(balance("H007"), 0.05);
        // Once settled the payment counts as posted, so a void no longer reaches it.
        QVERIFY(inUnit([&] { return voidCardPayments(conn, "LS-C", &back, &error); }));
        QCOMPARE(back, 0.0);

        // A payment voided in a unit that rolls back gives nothing back.
        QVERIFY(pay("LS-D", 0.05, true));
        {
            // No commit() here: leaving the block undoes the void. back already says 0.05, so a
            // caller may rely on it only after the commit.
            UnitOfWork unit(conn);
            QVERIFY(voidCardPayments(conn, "LS-D", &back, &error));
            QCOMPARE(back, 0.05);
        }
        QCOMPARE(balance("H007"), 0.0);
        QCOMPARE(payments("bianhao='LS-D' AND hong=2"), 1);
    }

    // Both tills want 60 from a card that holds 100. The second has to decide on the 40 the first
    // one leaves; had both read 100, both would be paid.
    void twoTillsPayFromOneCard()
    {
        ScriptedPrompter quiet;
        const qint64 hyid = idOf("H001");
        // Starting from Failed, a payer that never ran cannot look like a success.
        PayResult results[2] = {PayResult::Failed, PayResult::Failed};
        auto payer = [&](int i) {
            // i is copied because it is a parameter of the outer lambda and is gone by the time
            // the returned one runs; the results array outlives both.
            return [&, i](CAdoConn& conn) {
                QString error;
                double left = 0;
                results[i] = members::payFromCard(conn, {QStringLiteral("LS-%1").arg(i), hyid, 7, 60, {}, false}, &left,
                                                  &error);
                // A refusal is a proper answer and returns true. Only Failed reports the till's
                // work as gone wrong.
                return results[i] != PayResult::Failed;
            };
        };
        bool ok[2] = {false, false};
        overlap(payer(0), payer(1), ok);
        QVERIFY(ok[0] && ok[1]);
        // Which till wins is fixed: overlap() is expected to let the first one get to the card
        // before the second.
        QCOMPARE(int(results[0]), int(PayResult::Paid));
        QCOMPARE(int(results[1]), int(PayResult::Refused));
        QCOMPARE(balance("H001"), 40.0);
        QCOMPARE(payments(), 1);
        QCOMPARE(payments("jine3=40 AND jine2=60"), 1);
    }

    // The credit changes jine and jifen, the payment yfjine, all in the same member row. If either
    // wrote back a whole row it had read earlier, the other's change would be lost.
    void saleCreditAndCardPaymentAtOnceBothCount()
    {
        ScriptedPrompter quiet;
        const qint64 hyid = idOf("H001");
        Credit credit;
        PayResult paid = PayResult::Failed;
        bool ok[2] = {false, false};
        overlap(
            [&](CAdoConn& conn) {
                QString error;
                return creditSale(conn, hyid, 50, &credit, &error);
            },
            [&](CAdoConn& conn) {
                QString error;
                double left = 0;
                paid = members::payFromCard(conn, {QStringLiteral("LS-9"), hyid, 7, 30, {}, false}, &left, &error);
                return paid == PayResult::Paid;
            },
            ok);
        QVERIFY(ok[0] && ok[1]);
        QVERIFY(credit.applied);
        // 50 at 0.10 gives 5 points.
        QCOMPARE(credit.points, 5);
        QCOMPARE(value("SELECT jine FROM dian.hy WHERE userid=1 AND bianhao='H001'"), 50.0);
        QCOMPARE(value("SELECT jifen FROM dian.hy WHERE userid=1 AND bianhao='H001'"), 5.0);
        QCOMPARE(balance("H001"), 70.0);
    }

    // Two tills void the same unsettled payment of 45.50. The second must find it gone and give
    // back 0, otherwise the card would end at 145.50 instead of 100.
    void twoTillsVoidOneSale()
    {
        ScriptedPrompter quiet;
        CAdoConn conn;
        QString error;
        double left = 0;
        {
            // Committed before the overlap, so that both tills can see the payment from their own
            // connections.
            UnitOfWork unit(conn);
            QCOMPARE(int(members::payFromCard(conn, {QStringLiteral("LS-V"), idOf("H001"), 7, 45.5, {}, true}, &left,
                                              &error)),
                     int(PayResult::Paid));
            QVERIFY(unit.commit());
        }
        double back[2] = {-1, -1};
        auto voider = [&](int i) {
            // Each till writes only its own element of back; i is copied for the same reason as in
            // the payers above.
            return [&, i](CAdoConn& c) {
                QString e;
                return voidCardPayments(c, QStringLiteral("LS-V"), &back[i], &e);
            };
        };
        bool ok[2] = {false, false};
        overlap(voider(0), voider(1), ok);
        QVERIFY(ok[0] && ok[1]);
        QCOMPARE(back[0], 45.5);
        QCOMPARE(back[1], 0.0);
        QCOMPARE(balance("H001"), 100.0);
        QCOMPARE(payments(), 0);
    }
};

MIRL_TEST_GUILESS_MAIN(TestCounterService)
#include "tst_counterservice.moc"

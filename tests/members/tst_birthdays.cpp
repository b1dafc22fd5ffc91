// Birthday reminders on both engines: the window of a rule around a fixed
// "today" in the solar and the lunar calendar, across the turn of the year,
// on 29 February and on lunar days without a Gregorian twin, counted over
// the members' birthday condition; the rule saved once per account.
#include "MemberFixture.h"
#include "members/Birthdays.h"
#include "members/Nongli.h"
#include "app/Rights.h"
#include "members/MemberTexts.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

using namespace memberfixture;
using namespace birthdays;

namespace {
// The first day from `from` on whose lunar date is month/day, else a null date.
QDate lunarDay(const QDate& from, int month, int day)
{
    // The search tries each day of the year after `from` in turn, since CNongli is used here only
    // from solar to lunar. A null result therefore means that the year has no such lunar day.
    const CNongli n;
    for (QDate d = from; d < from.addYears(1); d = d.addDays(1)) {
        LunarDate l;
        // A leap month carries the same number as the month it repeats, so its days are passed
        // over. Otherwise a 30th in a leap second month could pass for one in the regular month.
        if (n.SolarToLunar(d, &l) && !l.leap && l.month == month && l.day == day)
            return d;
    }
    return {};
}

// A year from 2026 on whose second lunar month has 29 (or 30) days, and its last day.
QDate lastDayOfSecondMonth(int days)
{
    for (int y = 2026; y < 2060; ++y) {
        const QDate d29 = lunarDay(QDate(y, 1, 1), 2, 29);
        const QDate d30 = lunarDay(QDate(y, 1, 1), 2, 30);
        // A short month is recognised by its missing 30th: lunarDay returns a null date for 2/30
        // while 2/29 is found. The years are searched because the length of the second month
        // changes from year to year.
        if (days == 29 && d29.isValid() && !d30.isValid())
            return d29;
        if (days == 30 && d30.isValid())
            return d30;
    }
    return {};
}

qint64 counted(const Rule& r, const QDate& today)
{
    CAdoConn conn;
    // The day goes in as an argument, so these rows do not depend on the clock or on
    // setTodayForTests. The connection keeps the signed-in account, which the row with account 2
    // relies on.
    return count(conn, condition(window(r, today)));
}
}

class TestBirthdays : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase()
    {
        setTodayForTests({});
        db.tearDown();
    }
    // Each data row starts from an emptied store, so B1 and B2 can be added again and the count is
    // 0 or 1 from this row's members alone.
    void init() { emptyStore(); }

    void window_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDate>("today");
        // The birthday travels as text because a lunar 1990-02-30 has no QDate to hold it.
        QTest::addColumn<QString>("birth");
        QTest::addColumn<int>("nong");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("account");
        QTest::addColumn<bool>("counted");
        // Seven days on from 28 December end on 4 January: 2 January is the 5th day and inside, 5
        // January is the 8th and outside.
        const QDate dec28(2026, 12, 28);
        QTest::newRow("前 7 over new year") << kBefore << 7 << dec28 << "1990-01-02" << 0 << true << 1 << true;
        QTest::newRow("前 7 misses the 8th day") << kBefore << 7 << dec28 << "1990-01-05" << 0 << true << 1 << false;
        QTest::newRow("前 7 not the day before") << kBefore << 7 << dec28 << "1990-12-27" << 0 << true << 1 << false;
        QTest::newRow("后 7 back over new year") << kAfter << 7 << QDate(2027, 1, 3) << "1985-12-30" << 0 << true << 1 << true;
        QTest::newRow("后 7 not tomorrow") << kAfter << 7 << QDate(2027, 1, 3) << "1985-01-04" << 0 << true << 1 << false;
        // The day itself belongs to the window of each kind, whether the rule looks forward or
        // back.
        for (const QString& k : {kBefore, kToday, kAfter})
            QTest::addRow("today under %s", qPrintable(k)) << k << 5 << dec28 << "2000-12-28" << 0 << true << 1 << true;
        QTest::newRow("当天 not tomorrow") << kToday << 0 << dec28 << "2000-12-29" << 0 << true << 1 << false;
        // 2027 has no 29 February, so the birthday is kept on the 28th. 2028 has one, so on its
        // 28th the member is not counted yet.
        QTest::newRow("29 Feb on 28 Feb of a common year") << kToday << 0 << QDate(2027, 2, 28) << "2000-02-29" << 0 << true << 1 << true;
        QTest::newRow("29 Feb waits in a leap year") << kToday << 0 << QDate(2028, 2, 28) << "2000-02-29" << 0 << true << 1 << false;
        QTest::newRow("void cards count") << kToday << 0 << dec28 << "2000-12-28" << 0 << false << 1 << true;
        QTest::newRow("other accounts never") << kToday << 0 << dec28 << "2000-12-28" << 0 << true << 2 << false;
        QTest::newRow("nong 2 never") << kToday << 0 << dec28 << "2000-12-28" << 2 << true << 1 << false;
        // With nong 1 the same text means the 28th day of the twelfth lunar month, which does not
        // fall on 28 December 2026.
        QTest::newRow("a solar date is not a lunar one") << kToday << 0 << dec28 << "2000-12-28" << 1 << true << 1 << false;

        // The two days are searched for rather than written down. The rows below need one second
        // month with 30 days and one that ends on the 29th.
        const QDate lunar30 = lastDayOfSecondMonth(30);
        const QDate lunar29 = lastDayOfSecondMonth(29);
        QVERIFY(lunar30.isValid() && lunar29.isValid());
        QTest::newRow("lunar 02-30 on its day") << kToday << 0 << lunar30 << "1990-02-30" << 1 << true << 1 << true;
        // The last day of a short month stands in for the missing 30th, while in a long month the
        // 29th must not count, as the row with lunar30 less one day checks.
        QTest::newRow("lunar 02-30 on the 29th of a short month") << kToday << 0 << lunar29 << "1990-02-30" << 1 << true << 1 << true;
        QTest::newRow("lunar 02-29 on its own day") << kToday << 0 << lunar29 << "1990-02-29" << 1 << true << 1 << true;
        QTest::newRow("lunar 02-30 not on a long month's 29th") << kToday << 0 << lunar30.addDays(-1) << "1990-02-30" << 1 << true
                                                                << 1 << false;
        QTest::newRow("lunar 02-30 as solar never") << kToday << 0 << lunar30 << "1990-02-30" << 0 << true << 1 << false;
        // Two days before the first lunar day of the year, a window of 3 days has to run from the
        // twelfth lunar month into the first.
        const QDate springDay = lunarDay(QDate(2027, 1, 1), 1, 1);
        QTest::newRow("lunar 前 3 before new year") << kBefore << 3 << springDay.addDays(-2) << "1980-01-01" << 1 << true << 1 << true;
    }
    void window()
    {
        QFETCH(QString, kind);
        QFETCH(int, days);
        QFETCH(QDate, today);
        QFETCH(QString, birth);
        QFETCH(int, nong);
        QFETCH(bool, valid);
        QFETCH(int, account);
        QFETCH(bool, counted);
        QVERIFY(addMember({"B1", QStringLiteral("寿星"), 0, "", birth, nong, valid, QStringLiteral("金卡"), account}) > 0);
        // B2 is a valid solar member of account 1 born on 7 July, a day no window here reaches. A
        // condition that matched everybody would count one too many.
        addMember({"B2", QStringLiteral("旁人"), 0, "", QStringLiteral("1970-07-07")});
        // The leading :: is needed because the fetched bool `counted` hides the helper function of
        // that name.
        QCOMPARE(::counted({kind, days}, today), qint64(counted ? 1 : 0));
    }

    void ruleIsOnePerAccount()
    {
        CAdoConn conn;
        QString error;
        QVERIFY(!rule(conn));
        QVERIFY2(saveRule(conn, {kBefore, 7}, &error), qPrintable(error));
        QVERIFY2(saveRule(conn, {kAfter, 3}, &error), qPrintable(error));
        QCOMPARE(rule(conn)->tixing, kAfter);
        QCOMPARE(rule(conn)->tian, 3);
        // The third save asks for "前" with 0 days and reads back as kToday. One row after three
        // saves shows that a save replaces the account's rule instead of adding another.
        QVERIFY(saveRule(conn, {kBefore, 0}, &error));
        QCOMPARE(rule(conn)->tixing, kToday);  // days 0 are "当天"
        QCOMPARE(count("dian.hyshengri"), qint64(1));
        CAdoConn other;
        other.setUserId(QStringLiteral("2"));
        QVERIFY(!rule(other));
    }

    // The rule is the member list's setting: an ordinary user saves it only
    // at level 3 of 会员信息; below it nothing is written.
    void ruleNeedsTheOperateRight_data()
    {
        QTest::addColumn<int>("level");
        for (int level = 0; level <= 3; ++level)
            QTest::newRow(qPrintable(QStringLiteral("level %1").arg(level))) << level;
    }
    void ruleNeedsTheOperateRight()
    {
        QFETCH(int, level);
        // This signs in again as an ordinary user over the store that init() prepared for an
        // administrator. It also empties dian.qxian, so level 0 means that no rights row exists at
        // all.
        emptyStore(QStringLiteral("一般用户"));
        CAdoConn conn;
        if (level > 0)
            QVERIFY(conn.Insert("dian.qxian", {{"userid", 1}, {"bianhao", "E01"}, {"lei", membertexts::kFnMembers}, {"quanxian", level}},
                                "qxid") > 0);
        ScriptedPrompter prompts;
        QString error;
        QCOMPARE(saveRule(conn, {kBefore, 5}, &error), level >= 3);
        // A refusal is told through the prompter, not through `error`, so a caller sees false
        // together with an empty error text.
        QVERIFY(error.isEmpty());
        QCOMPARE(count("dian.hyshengri"), qint64(level >= 3 ? 1 : 0));
        QCOMPARE(prompts.messages, level >= 3 ? QStringList() : QStringList{rights::kRefusal});
    }
};

MIRL_TEST_GUILESS_MAIN(TestBirthdays)
#include "tst_birthdays.moc"

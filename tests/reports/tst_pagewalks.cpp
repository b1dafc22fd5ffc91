// Long lists walked page by page, forwards and back, on both engines. The
// movements, sales lines and profit of a period, bounded by the keys of the
// period's rows, list exactly what the period alone lists: a row written
// late with an older time (its key beyond the period's run) and a row of
// today, both written while the list is open, and an empty period; the
// ended days' kept bounds stay true through late writes before and after
// they were kept, an empty day written late, cleared rows and a second
// account; today's ended hours' likewise, with the server's clock set to
// a time of day. The stock and sales status list every product with
// figures once, in product order.
#include "StockFixture.h"
#include "controls/ListPager.h"
#include "data/Database.h"
#include "data/KeptDays.h"
#include "data/ServerTime.h"
#include "data/UnitOfWork.h"
#include "masterdata/Categories.h"
#include "masterdata/OpeningLists.h"
#include "reports/SalesLines.h"
#include "reports/SalesProfit.h"
#include "reports/SalesStatus.h"
#include "reports/StockMovements.h"
#include "reports/StockPeriod.h"
#include "reports/StockStatus.h"
#include "support/RecordingConn.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QRegularExpression>
#include <QSemaphore>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <atomic>
#include <QtTest>
#include <ctime>
#include <functional>
#include <optional>
#include <tuple>

using namespace stockfixture;

// Named outside the file's own namespace: the test class's lambdas capture it.
enum class Report { Movements, SalesLines, Profit };
Q_DECLARE_METATYPE(Report)

namespace {

QString at(const QDate& day, int hour)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" %1:00:00").arg(hour, 2, 10, QLatin1Char('0'));
}

const char* keyOf(Report r)
{
    switch (r) {
    case Report::Movements: return "spmxid";
    case Report::SalesLines: return "xsmxid";
    case Report::Profit: break;
    }
    return "xscbid";
}

QString tableOf(Report r)
{
    switch (r) {
    case Report::Movements: return QStringLiteral("spmingxi");
    case Report::SalesLines: return QStringLiteral("spxsmingxi");
    case Report::Profit: break;
    }
    return QStringLiteral("spxschengben");
}

// One valid row of the report's table at `time`; its key. A row written
// with an older time (a settled counter sale's) merges into its day's kept
// key bounds, as that writer does.
qint64 addRow(Report r, qint64 spid, const QString& time, bool olderTime = false, int account = 1,
              const QString& connection = QString())
{
    static int number = 0;
    QVariantMap v{{"userid", account}, {"spid", spid}, {"bianhao", QStringLiteral("D-%1").arg(++number)}, {"hong", 0},
                  {"shijian", time}, {"beizhu", QString()}, {"jine", 2}};
    const QString table = QStringLiteral("dian.") + tableOf(r);
    switch (r) {
    case Report::Movements:
        v["lei"] = QStringLiteral("进货单");
        v["ruku"] = 1;
        v["jia"] = 2;
        break;
    case Report::SalesLines:
        v["lei"] = QStringLiteral("销售单");
        v["xiaoshou"] = 1;
        v["jine2"] = 2;
        break;
    case Report::Profit:
        v["lei"] = QStringLiteral("销售单");
        v["jinjia"] = 1;
        v["maoli"] = 1;
        v["maolilv"] = 50;
        break;
    }
    CAdoConn c(connection);
    c.setUserId(QString::number(account));
    const qint64 key = c.Insert(table, v, QString::fromLatin1(keyOf(r)));
    if (key <= 0)
        qWarning() << c.lastError();
    if (olderTime)
        if (!c.ExecuteSQL(keybounds::mergeDocumentDays(c.engine(), v["bianhao"].toString())))
            return -1;
    return key;
}

// Whether a list's statements computed a day's or an hour's key bounds
// from its rows (either engine's statement).
bool computesSpans(const QStringList& texts)
{
    return !texts.filter(QRegularExpression(QStringLiteral("GROUP BY (CAST\\(shijian AS DATE\\)|date_trunc)|shijian >= :f0")))
                .isEmpty();
}

// The report's list of `period`, paged by 10, as its screen lists it
// (bounded) or with the period's condition alone.
struct PeriodList {
    RecordingConn conn;
    ListPager pager{conn};
    PeriodList(Report r, const dialect::Period& p, bool bounded)
    {
        ListSpec spec;
        ListFilter filter;
        switch (r) {
        case Report::Movements:
            spec = stockmoves::spec(10);
            filter = stockmoves::ofPeriod(p);
            break;
        case Report::SalesLines: spec = saleslines::spec(10, {p}); break;
        case Report::Profit: spec = salesprofit::spec(10, {p}); break;
        }
        if (!bounded) {
            spec.query.periodKeys.reset();
            filter.periodKeys.reset();
        }
        pager.setSpec(spec);
        pager.setFilter(filter);
    }
};

// The keys of every page forwards; the walk back from the last page must
// meet the same rows.
QList<qint64> walk(ListPager& p, const char* key)
{
    QList<qint64> forward, back;
    const auto take = [&](QList<qint64>* out) {
        const int k = p.columnIndex(QString::fromLatin1(key));
        QList<qint64> page;
        for (const auto& r : p.rows())
            page << r[k].toLongLong();
        *out = out == &back ? page + *out : *out + page;
    };
    if (!p.refresh())
        return {-1};
    take(&forward);
    while (p.page() + 1 < p.pages()) {
        if (!p.nextPage())
            return {-2};
        take(&forward);
    }
    if (p.pages() > 0) {
        take(&back);
        while (p.page() > 0) {
            if (!p.previousPage())
                return {-3};
            take(&back);
        }
    }
    return forward == back ? forward : QList<qint64>{-4};
}

// A case of each report for each change.
void reportCases(std::initializer_list<const char*> changes)
{
    QTest::addColumn<Report>("report");
    QTest::addColumn<QString>("change");
    for (const auto& [report, name] : {std::pair{Report::Movements, "movements"}, std::pair{Report::SalesLines, "sales lines"},
                                       std::pair{Report::Profit, "profit"}})
        for (const char* change : changes)
            QTest::addRow("%s, %s", name, change) << report << QString::fromLatin1(change);
}

// Lists `p` of `account` bounded and by the period's condition alone: the
// same rows forwards and back, `expected` of them; read again, the bounded
// list shows them again, having computed no day or hour from the rows
// where the kept spans can be written and every one where they cannot.
bool listsAlike(Report report, const dialect::Period& p, int account, int expected, bool writable)
{
    PeriodList bounded(report, p, true), plain(report, p, false);
    bounded.conn.setUserId(QString::number(account));
    plain.conn.setUserId(QString::number(account));
    const QList<qint64> keys = walk(bounded.pager, keyOf(report));
    if (keys != walk(plain.pager, keyOf(report)) || keys.size() != expected || bounded.pager.rowCount() != expected) {
        qWarning() << "account" << account << keys;
        return false;
    }
    bounded.conn.texts.clear();
    return walk(bounded.pager, keyOf(report)) == keys && !computesSpans(bounded.conn.texts) == writable;
}

// The server's clock as the lists read it, set to `wall` on the day
// nearest to now, by the store session's time zone (PostgreSQL's session
// one, SQLite's local time, the process's); back as it was on leaving.
class ServerClock {
public:
    ServerClock(bool postgres, const QTime& wall) : m_postgres(postgres), m_tz(qgetenv("TZ")), m_hadTz(qEnvironmentVariableIsSet("TZ"))
    {
        const QDateTime utc = QDateTime::currentDateTimeUtc();
        QDateTime nearest;
        for (int d = -1; d <= 1; ++d) {
            const QDateTime at(utc.date().addDays(d), wall, Qt::UTC);
            if (!nearest.isValid() || qAbs(utc.secsTo(at)) < qAbs(utc.secsTo(nearest)))
                nearest = at;
        }
        const qint64 minutes = utc.secsTo(nearest) / 60;
        const QString hm = QStringLiteral("%1:%2").arg(qAbs(minutes) / 60, 2, 10, QLatin1Char('0')).arg(qAbs(minutes) % 60, 2, 10, QLatin1Char('0'));
        if (m_postgres) {
            m_set = docfixture::exec(QStringLiteral("SET TIME ZONE INTERVAL '%1%2' HOUR TO MINUTE").arg(minutes < 0 ? '-' : '+').arg(hm));
        } else {
            // POSIX counts the offset westwards.
            qputenv("TZ", QStringLiteral("XXX%1%2").arg(minutes < 0 ? '+' : '-').arg(hm).toLatin1());
            tzset();
            m_set = true;
        }
    }
    ~ServerClock()
    {
        if (m_postgres) {
            docfixture::exec(QStringLiteral("SET TIME ZONE DEFAULT"));
            return;
        }
        if (m_hadTz)
            qputenv("TZ", m_tz);
        else
            qunsetenv("TZ");
        tzset();
    }
    bool set() const { return m_set; }

private:
    bool m_postgres;
    QByteArray m_tz;
    bool m_hadTz;
    bool m_set = false;
};
}


class TestPageWalks : public QObject {
    Q_OBJECT
    TestDb db;
    Ids ids;

private Q_SLOTS:
    void initTestCase() { docfixture::openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        ids = seed();
        // Rows written here with old times, as the store generator does: the
        // days kept before go with them.
        for (const char* t : {"spmingxi", "spxsmingxi", "spxschengben", "spxs", "jianfanwei"})
            QVERIFY(docfixture::exec(QStringLiteral("DELETE FROM dian.%1").arg(QString::fromLatin1(t))));
    }

    void periodInKeyOrder_data()
    {
        QTest::addColumn<Report>("report");
        QTest::addColumn<QString>("period");
        for (const auto& [report, name] : {std::pair{Report::Movements, "movements"}, std::pair{Report::SalesLines, "sales lines"},
                                           std::pair{Report::Profit, "profit"}})
            for (const char* period : {"past", "recent", "empty"})
                QTest::addRow("%s, %s", name, period) << report << QString::fromLatin1(period);
    }

    // Sixty days of history, three rows a day; the past period is twenty
    // days in the middle, the recent one the last five days to today.
    void periodInKeyOrder()
    {
        QFETCH(Report, report);
        QFETCH(QString, period);
        const QDate today = QDate::currentDate();
        for (int d = 60; d >= 1; --d)
            for (int hour : {9, 12, 15})
                QVERIFY(addRow(report, ids.shirt, at(today.addDays(-d), hour)) > 0);
        const dialect::Period p = period == "past"     ? dialect::Period::days(today.addDays(-45), today.addDays(-26))
                                  : period == "recent" ? dialect::Period::days(today.addDays(-4), today)
                                                       : dialect::Period::days(today.addDays(-400), today.addDays(-390));
        PeriodList bounded(report, p, true), plain(report, p, false);
        const int before = period == "past" ? 60 : period == "recent" ? 12 : 0;
        QCOMPARE(walk(bounded.pager, keyOf(report)).size(), before);
        // Written while the lists are open, each with a key above every
        // other row's: a counter sale settled with its own older time, inside
        // the past period, and a row of today. Read again, the lists show them.
        const qint64 late = addRow(report, ids.sock, at(today.addDays(-30), 10), true);
        const qint64 after = addRow(report, ids.sock, at(today, 0));
        QVERIFY(late > 0 && after > 0);

        const QList<qint64> keys = walk(bounded.pager, keyOf(report));
        QCOMPARE(keys, walk(plain.pager, keyOf(report)));
        QCOMPARE(bounded.pager.statusText(), plain.pager.statusText());
        const int expected = before + (period == "empty" ? 0 : 1);
        QCOMPARE(keys.size(), expected);
        QCOMPARE(bounded.pager.rowCount(), qint64(expected));
        QCOMPARE(keys.contains(late), period == "past");
        QCOMPARE(keys.contains(after), period == "recent");
        QVERIFY(std::is_sorted(keys.begin(), keys.end()));
        // The pages walk the key between the period's bounds.
        const QString range = QStringLiteral("a.%1 >= :").arg(QString::fromLatin1(keyOf(report)));
        QVERIFY(!bounded.conn.texts.filter(range).isEmpty());
        QVERIFY(plain.conn.texts.filter(range).isEmpty());
        // PostgreSQL's sales lines and movements test the period row by row
        // between the bounds, which leaves their pages the walk of the key.
        QCOMPARE(!bounded.conn.texts.filter(QStringLiteral(") IS TRUE")).isEmpty(),
                 report != Report::Profit && bounded.conn.engine() == Engine::PostgreSQL);
        QVERIFY(plain.conn.texts.filter(QStringLiteral(") IS TRUE")).isEmpty());
        // A period not yet ended: SQLite's pages stop at the last key when
        // read, PostgreSQL's have the lower bound alone (an upper one it
        // cannot plan for sent it down the time index).
        const bool lastKey = !bounded.conn.texts.filter(QStringLiteral("(SELECT max(m.")).isEmpty();
        QCOMPARE(lastKey, period == "recent" && !db.isPostgres());
    }

    void periodsOnOnePlan_data()
    {
        QTest::addColumn<Report>("report");
        QTest::newRow("movements") << Report::Movements;
        QTest::newRow("sales lines") << Report::SalesLines;
    }

    // Periods of other lengths and places in turn on one connection, more
    // times than PostgreSQL plans a kept statement for its values before it
    // keeps one plan: each reading lists exactly what the period's condition
    // alone lists, forwards and back, whichever period the kept plan was
    // made for; on PostgreSQL the walks' pages are kept prepared and served
    // by one plan.
    void periodsOnOnePlan()
    {
        QFETCH(Report, report);
        const QDate today = QDate::currentDate();
        for (int d = 60; d >= 1; --d)
            for (int hour : {9, 12, 15})
                QVERIFY(addRow(report, ids.shirt, at(today.addDays(-d), hour)) > 0);
        // The statistics of one account's rows, so that the account's value
        // is planned for alike in every plan.
        if (db.isPostgres())
            QVERIFY(docfixture::exec(QStringLiteral("ANALYZE dian.") + tableOf(report)));
        const QList<std::pair<dialect::Period, int>> periods{
            {dialect::Period::days(today.addDays(-45), today.addDays(-26)), 60},
            {dialect::Period::days(today.addDays(-10), today.addDays(-10)), 3},
            {dialect::Period::days(today.addDays(-400), today.addDays(-390)), 0},
            {dialect::Period::days(today.addDays(-4), today), 12},
            {dialect::Period::days(today.addDays(-59), today.addDays(-31)), 87}};
        for (int round = 0; round < 7; ++round)
            for (const auto& [p, rows] : periods) {
                PeriodList bounded(report, p, true), plain(report, p, false);
                const QList<qint64> keys = walk(bounded.pager, keyOf(report));
                QCOMPARE(keys.size(), rows);
                QCOMPARE(keys, walk(plain.pager, keyOf(report)));
            }
        if (!db.isPostgres())
            return;
        // Read beside the account's guard: no account's table is read.
        QSqlQuery plans(Database::connection(CAdoConn().connectionName()));
        QVERIFY2(plans.exec(QStringLiteral("SELECT max(generic_plans + custom_plans), sum(generic_plans) FROM pg_prepared_statements "
                                           "WHERE statement LIKE '%FROM dian.%1 a WHERE%) IS TRUE%'")
                                .arg(tableOf(report)))
                     && plans.next(),
                 qPrintable(plans.lastError().text()));
        QVERIFY2(plans.value(0).toInt() > 5, "no walk's page kept prepared");
        QVERIFY2(plans.value(1).toInt() > 0, "every walk's page planned for its values");
    }

    void keptDaysBoundTheirRows_data()
    {
        reportCases({"late into a kept day", "late into a day not kept yet", "late into an empty kept day", "rows cleared",
                     "today and ended days", "two accounts", "kept days not writable", "a clock set back into a kept day"});
    }

    // Twenty ended days of three rows each but one empty day; the period is
    // eleven of them (or the last three and today). Each change comes
    // between two readings of the list; the bounded pages, forwards and
    // back, list exactly the rows the period's condition alone lists, and a
    // second reading computes no day from its rows. Where the kept days
    // cannot be written (a read-only store), each reading computes them
    // and shows nothing.
    void keptDaysBoundTheirRows()
    {
        QFETCH(Report, report);
        QFETCH(QString, change);
        const bool writable = change != "kept days not writable";
        std::optional<docfixture::RefusingTable> refusing;
        if (!writable)
            refusing.emplace(QStringLiteral("dian"), QStringLiteral("jianfanwei"), QStringLiteral("INSERT"));
        ScriptedPrompter prompter;
        const QDate today = QDate::currentDate();
        const auto history = [&](int account) {
            for (int d = 20; d >= 1; --d)
                for (int hour : {9, 12, 15})
                    if (d != 10 && addRow(report, ids.shirt, at(today.addDays(-d), hour), false, account) <= 0)
                        return false;
            return true;
        };
        const bool recent = change == "today and ended days";
        QVERIFY(history(1));
        if (change == "two accounts")
            QVERIFY(history(2));
        const dialect::Period p = recent ? dialect::Period::days(today.addDays(-3), today)
                                         : dialect::Period::days(today.addDays(-15), today.addDays(-5));
        const auto same = [&](int account, int expected) { return listsAlike(report, p, account, expected, writable); };
        int expected = recent ? 9 : 30;
        if (change == "late into a day not kept yet") {
            QVERIFY(addRow(report, ids.sock, at(today.addDays(-12), 10), true) > 0);
            ++expected;
        }
        QVERIFY(same(1, expected));
        if (change.startsWith(QLatin1String("late"))) {
            const int day = change.contains(QLatin1String("empty")) ? -10 : -12;
            QVERIFY(addRow(report, ids.sock, at(today.addDays(day), 10), true) > 0);
            ++expected;
        } else if (change == "a clock set back into a kept day") {
            // The writer stamps its clock's time and knows of no kept day.
            QVERIFY(addRow(report, ids.sock, at(today.addDays(-12), 10)) > 0);
            ++expected;
        } else if (change == "rows cleared") {
            QVERIFY(docfixture::exec(QStringLiteral("DELETE FROM dian.%1 WHERE shijian < '%2'")
                                         .arg(tableOf(report), at(today.addDays(-11), 0))));
            expected -= 12;
        } else if (recent) {
            QVERIFY(addRow(report, ids.sock, at(today.addDays(-2), 10), true) > 0);
            QVERIFY(addRow(report, ids.sock, QDateTime::currentDateTime().toString(dialect::kTimeFormat)) > 0);
            expected += 2;
        } else if (writable) {
            QVERIFY(same(2, expected));
            QVERIFY(addRow(report, ids.sock, at(today.addDays(-12), 10), true, 2) > 0);
            QVERIFY(same(2, expected + 1));
        }
        QVERIFY(same(1, expected));
        QCOMPARE(prompter.shown, QStringList());
    }

    void keptHoursBoundTheirRows_data()
    {
        reportCases({"late into a kept hour", "late into an empty kept hour", "late into an hour not kept yet",
                     "a period from mid-day", "hours across midnight", "kept hours not writable",
                     "a clock set back into kept hours"});
    }

    // The server's clock at 14:20 (00:40 across midnight), with rows in
    // the days before and in today's hours up to now (none today where the
    // hours are empty). The period runs from two days back to today, whose
    // hours to 13:00 are kept and the rest read from the rows; or it ends at
    // noon today (its hours kept to noon: the greatest key of the period is
    // a kept one), or holds today alone, or starts at 10:30 today, or runs
    // from yesterday with the clock past midnight (yesterday's hours kept to
    // 23:00). Between two readings rows are written with an older time, into
    // a kept hour and into the last ones, by a writer that merges them into
    // their hours or (a clock set back) by one that does not know its time
    // is older; the bounded pages, forwards and back, list exactly the rows
    // the period's condition alone lists.
    void keptHoursBoundTheirRows()
    {
        QFETCH(Report, report);
        QFETCH(QString, change);
        const bool midnight = change == "hours across midnight", writable = change != "kept hours not writable",
                   emptyToday = change == "late into an empty kept hour", fromMidDay = change == "a period from mid-day",
                   toNoon = change == "late into a kept hour" || change == "a clock set back into kept hours";
        const ServerClock clock(db.isPostgres(), midnight ? QTime(0, 40) : QTime(14, 20));
        QVERIFY(clock.set());
        std::optional<docfixture::RefusingTable> refusing;
        if (!writable)
            refusing.emplace(QStringLiteral("dian"), QStringLiteral("jianfanwei"), QStringLiteral("INSERT"));
        ScriptedPrompter prompter;
        CAdoConn conn;
        const QDate today = QDate::fromString(servertime::todayText(conn), QStringLiteral("yyyy-MM-dd"));
        QVERIFY(today.isValid());
        const auto stamp = [&](int day, int hour, int minute) {
            return QDateTime(today.addDays(day), QTime(hour, minute)).toString(dialect::kTimeFormat);
        };
        // A settled sale of long ago keeps its hour too, which the next
        // hours kept take away. A store whose kept spans cannot be written
        // settles no sale: its late rows are written as they are.
        QVERIFY(addRow(report, ids.sock, stamp(-5, 10, 0), writable) > 0);
        for (int d = -2; d <= -1; ++d)
            for (int hour : {9, 12, 15})
                QVERIFY(addRow(report, ids.shirt, stamp(d, hour, 0)) > 0);
        if (midnight) {
            const QList<std::tuple<int, int, int>> rows = {{-1, 22, 10}, {-1, 23, 10}, {-1, 23, 50}, {0, 0, 10}, {0, 0, 30}};
            for (const auto& [day, hour, minute] : rows)
                QVERIFY(addRow(report, ids.shirt, stamp(day, hour, minute)) > 0);
        } else if (!emptyToday) {
            for (int hour = 1; hour <= 14; ++hour)
                QVERIFY(addRow(report, ids.shirt, stamp(0, hour, 10)) > 0);
        }
        const QString tomorrow = dialect::Period::days(today, today).toExclusive;
        const dialect::Period p = fromMidDay   ? dialect::Period{stamp(0, 10, 30), tomorrow}
                                  : toNoon     ? dialect::Period{stamp(-2, 0, 0), stamp(0, 12, 0)}
                                  : emptyToday ? dialect::Period::days(today, today)
                                               : dialect::Period::days(today.addDays(midnight ? -1 : -2), today);
        int expected = midnight ? 8 : emptyToday ? 0 : fromMidDay ? 4 : toNoon ? 17 : 20;
        if (change == "late into an hour not kept yet") {
            QVERIFY(addRow(report, ids.sock, stamp(0, 11, 40), writable) > 0);
            ++expected;
        }
        QVERIFY(listsAlike(report, p, 1, expected, writable));
        // The ended hours are kept whole, those of long ago gone.
        const auto hoursKept = [&](bool old) {
            Sql sql(QStringLiteral("SELECT count(*) FROM dian.jianfanwei WHERE userid=:userid AND biao=:biao AND %1")
                        .arg(old ? QStringLiteral("ri < :ri") : QStringLiteral("quan=1")));
            sql.bind(QStringLiteral("biao"), tableOf(report) + QStringLiteral("/h"));
            if (old)
                sql.bind(QStringLiteral("ri"), today.addDays(-2).toString(QStringLiteral("yyyyMMdd")));
            return conn.Scalar(sql).toInt();
        };
        const int hours = midnight ? 23 : fromMidDay ? 3 : toNoon ? 12 : 13;
        QCOMPARE(hoursKept(false), writable ? hours : 0);
        QCOMPARE(hoursKept(true), 0);
        // Set back, the clock stamps an ended hour and the writer merges nothing.
        const bool merging = writable && change != "a clock set back into kept hours";
        QVERIFY(addRow(report, ids.sock, midnight ? stamp(-1, 22, 30) : stamp(0, 11, 50), merging) > 0);
        QVERIFY(addRow(report, ids.sock, midnight ? stamp(-1, 23, 20) : stamp(0, 13, 30), merging) > 0);
        expected += toNoon ? 1 : 2;
        QVERIFY(listsAlike(report, p, 1, expected, writable));
        QCOMPARE(prompter.shown, QStringList());
    }

    // A reader keeping a day while a writer that stamped an older time into
    // it has not committed: on PostgreSQL the reader's day, computed without
    // the writer's row, waits for the writer's and merges with it; on SQLite
    // the reader's write waits for the writer's commit. The kept day holds
    // the late row.
    void keptDayRacingALateWrite()
    {
        const QDate today = QDate::currentDate();
        for (int d = 5; d >= 2; --d)
            QVERIFY(addRow(Report::SalesLines, ids.shirt, at(today.addDays(-d), 9)) > 0);
        const dialect::Period p = dialect::Period::days(today.addDays(-5), today.addDays(-2));
        QSemaphore written;
        std::atomic<qint64> late{0};
        bool ok[2] = {false, false};
        docfixture::atOnce(QStringLiteral("kept"), [&](const QString& connection) {
            CAdoConn conn(connection);
            if (connection.endsWith(QLatin1Char('0'))) {
                UnitOfWork unit(conn);
                late = addRow(Report::SalesLines, ids.sock, at(today.addDays(-3), 10), true, 1, connection);
                written.release();
                QThread::msleep(400);
                return late > 0 && unit.commit();
            }
            written.acquire();
            return keybounds::read(conn, {QStringLiteral("dian.spxsmingxi"), QStringLiteral("xsmxid"), {}}, p).has_value();
        }, ok);
        QVERIFY(ok[0] && ok[1]);
        PeriodList bounded(Report::SalesLines, p, true), plain(Report::SalesLines, p, false);
        const QList<qint64> keys = walk(bounded.pager, "xsmxid");
        QCOMPARE(keys, walk(plain.pager, "xsmxid"));
        QVERIFY(keys.contains(late.load()));
        QVERIFY(!computesSpans(bounded.conn.texts));
    }

    // Products without a figures row among those with one, ten to a page.
    void productFiguresBothWays()
    {
        QList<qint64> figured{ids.shirt, ids.sock};
            CAdoConn c;
        for (qint64 spid : {ids.shirt, ids.sock})
            QVERIFY(c.Insert("dian.spxs", {{"userid", 1}, {"spid", spid}, {"shu", 1}, {"junjia", 1}, {"jine", 1}}, "xsid") > 0);
        for (int i = 0; i < 45; ++i) {
            if (i % 3 == 0) {
                addProduct(QStringLiteral("无数%1").arg(i), ids.clothes);
                continue;
            }
            const qint64 spid = addProduct(QStringLiteral("商品%1").arg(i), ids.clothes, 1, ids.wh1);
            QVERIFY(c.Insert("dian.spxs", {{"userid", 1}, {"spid", spid}, {"shu", i}, {"junjia", 1}, {"jine", i}}, "xsid") > 0);
            figured << spid;
        }
        std::sort(figured.begin(), figured.end());
        for (const bool sales : {false, true}) {
            RecordingConn conn;
            ListPager pager(conn);
            pager.setSpec(sales ? salesstatus::spec(10, 0) : stockstatus::spec(10, 0));
            QCOMPARE(walk(pager, "spid"), figured);
        }
    }

    // A page deep in a list of product figures walks the products' index of
    // its order past the products the list leaves out, which it sets apart
    // first, each way on either engine: the page holds what that page of the
    // whole list holds, read from the start and from the end, with products
    // left out for every reason (no figures row, rows of another warehouse
    // or store only, a category gone whose id lies before, between or after
    // the categories', no opening row) among names that tie, are empty and
    // NULL. The pager itself walks a deep page the way its engine's chosen
    // for the list's size. (The alarm, whose threshold may leave out most
    // products, walks none.)
    void setApartAtDeepPages_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<int>("apart");
        const QList<std::pair<const char*, int>> ways{{"each looked up", int(OwnRowsApart::EachLookedUp)},
                                                      {"merged", int(OwnRowsApart::Merged)},
                                                      {"left joined", int(OwnRowsApart::LeftJoined)},
                                                      {"anti joined", int(OwnRowsApart::AntiJoined)}};
        const QList<std::tuple<const char*, const char*, bool>> orders{
            {"key", "", false}, {"name", "b.spming", false}, {"name descending", "b.spming", true},
            {"code", "b.bianma", false}, {"spec", "b.guige", true}};
        for (const char* list : {"stock", "stock, one warehouse", "opening", "opening, one warehouse", "period", "period, one month",
                                 "sales", "sales, one store"}) {
            const QString l = QString::fromLatin1(list);
            for (const auto& [order, sort, descending] : orders) {
                // A page of the period in key order sums its own keys'
                // movements, walking nothing.
                if (l.startsWith(QLatin1String("period")) && !*sort)
                    continue;
                for (const auto& [way, apart] : ways)
                    QTest::addRow("%s, %s, %s", list, order, way) << l << QString::fromLatin1(sort) << descending << apart;
            }
        }
    }
    void setApartAtDeepPages()
    {
        QFETCH(QString, list);
        QFETCH(QString, sort);
        QFETCH(bool, descending);
        QFETCH(int, apart);
        CAdoConn c;
        // Categories after the fixture's, the middle one gone, and ids before,
        // between and after those that stand.
        const qint64 first = categories::add(c, 0, QStringLiteral("甲类"));
        const qint64 gone = categories::add(c, 0, QStringLiteral("乙类"));
        const qint64 last = categories::add(c, 0, QStringLiteral("丙类"));
        QVERIFY(first > 0 && gone > first && last > gone);
        QVERIFY(docfixture::exec(QStringLiteral("DELETE FROM dian.lei WHERE leiid=%1").arg(gone)));
        const qint64 missing[] = {0, gone, last + 1000};
        const qint64 did = docfixture::ids().store;
        for (int i = 0; i < 64; ++i) {
            const QVariant name = i % 9 == 0 ? QVariant() : i % 13 == 0 ? QVariant(QString()) : QVariant(QStringLiteral("品%1").arg(i % 7));
            const qint64 leiid = i % 11 == 3 ? missing[(i / 11) % 3] : i % 2 ? first : last;
            const qint64 spid = c.Insert("dian.shangpin", {{"userid", 1}, {"spming", name}, {"bianma", QStringLiteral("B%1").arg(i % 5)},
                                                           {"guige", QStringLiteral("G%1").arg(i % 3)}, {"leiid", leiid}},
                                         "spid");
            QVERIFY(spid > 0);
            const auto add = [&](const char* table, QVariantMap v, const char* key) {
                v.insert(QStringLiteral("userid"), 1);
                v.insert(QStringLiteral("spid"), spid);
                QVERIFY2(c.Insert(QLatin1String(table), v, QLatin1String(key)) > 0, qPrintable(c.lastError()));
            };
            // Every seventh product has no stock row; every fifth's rows are
            // in the second warehouse alone.
            if (i % 7 != 2) {
                add("dian.kucun", {{"kucun", i}, {"jia", 1}, {"zonge", i}}, "kcid");
                add("dian.ckkucun", {{"ckid", i % 5 == 1 ? ids.wh2 : ids.wh1}, {"kucun", i}, {"jia", 1}, {"zonge", i}}, "ckkcid");
            }
            if (i % 6 != 4)
                add("dian.qckucun", {{"kucun", i}, {"jia", 1}, {"zonge", i}}, "qckcid");
            if (i % 4 != 1) {
                add("dian.spxs", {{"shu", i}, {"junjia", 1}, {"jine", i}}, "xsid");
                add("dian.spxsdian", {{"did", i % 3 ? did : did + 1000}, {"shu", i}, {"junjia", 1}, {"jine", i}}, "xsdid");
            }
        }
        const int size = 4;
        ListSpec spec;
        if (list == QLatin1String("stock"))
            spec = stockstatus::spec(size, 0);
        else if (list == QLatin1String("stock, one warehouse"))
            spec = stockstatus::spec(size, ids.wh1);
        else if (list == QLatin1String("opening"))
            spec = openinglists::stockSpec(size, 0, true);
        else if (list == QLatin1String("opening, one warehouse"))
            spec = openinglists::stockSpec(size, ids.wh1, true);
        else if (list == QLatin1String("period"))
            spec = stockperiod::spec(size, 0, std::nullopt);
        else if (list == QLatin1String("period, one month"))
            spec = stockperiod::spec(size, ids.wh1, dialect::Period::month(2024, 5));
        else if (list == QLatin1String("sales"))
            spec = salesstatus::spec(size, 0);
        else
            spec = salesstatus::spec(size, did);
        // The whole list in the order, as the export reads it.
        RecordingConn conn;
        ListPager pager(conn);
        pager.setSpec(spec);
        if (!sort.isEmpty())
            pager.setSort(sort, descending);
        QList<qint64> all;
        QVERIFY(conn.ForEach(pager.allRowsSql(), [&](const QSqlRecord& r) {
            all << r.value(QStringLiteral("spid")).toLongLong();
            return true;
        }));
        QVERIFY2(all.size() > 3 * size && all.size() < 60, qPrintable(QString::number(all.size())));
        // Each page past the second, the own rows set apart `apart`'s way.
        PagedQuery q = spec.query;
        q.where = QLatin1Char('(') + q.where + QLatin1Char(')');
        const QList<OrderTerm> order = pager.order();
        q.orderBy = orderText(order, false);
        const int pages = int((all.size() + size - 1) / size);
        for (int at = 2; at < pages; ++at) {
            for (const bool fromTheEnd : {false, true}) {
                PageShape shape;
                shape.order = order;
                shape.reversed = fromTheEnd;
                shape.limit = size;
                shape.offset = fromTheEnd ? all.size() - qint64(at + 1) * size : qint64(at) * size;
                if (shape.offset < 0) {
                    shape.limit += int(shape.offset);
                    shape.offset = 0;
                }
                shape.keysFirst = true;
                shape.walksOwnRows = true;
                shape.apart = OwnRowsApart(apart);
                shape.engine = conn.engine();
                const Sql sql = q.page(shape);
                // The way asked for, not a fallback, past the first two pages.
                QVERIFY2(shape.offset <= shape.limit || sql.text().contains(apart == int(OwnRowsApart::EachLookedUp) ? QStringLiteral("mirl_out(")
                                                                                        : QStringLiteral("mirl_out0(")),
                         qPrintable(sql.text()));
                RowSet read;
                QVERIFY2(conn.ReadRows(sql, &read), qPrintable(conn.lastError()));
                const qsizetype k = read.columns.indexOf(QStringLiteral("spid"));
                QList<qint64> keys;
                for (const auto& r : read.rows)
                    keys << r[k].toLongLong();
                if (fromTheEnd)
                    std::reverse(keys.begin(), keys.end());
                QCOMPARE(keys, all.mid(at * size, size));
            }
        }
        // The pager at every deep page, the count read first.
        if (apart != int(ownRowsApart(conn.engine(), all.size())))
            return;
        QVERIFY2(pager.refresh(), qPrintable(pager.lastError()));
        QCOMPARE(pager.rowCount(), qint64(all.size()));
        conn.texts.clear();
        for (int at = 2; at < pages; ++at) {
            QVERIFY(pager.firstPage());
            QVERIFY2(pager.goToPage(at), qPrintable(pager.lastError()));
            QList<qint64> keys;
            for (const auto& r : pager.rows())
                keys << r[pager.columnIndex(QStringLiteral("spid"))].toLongLong();
            QCOMPARE(keys, all.mid(at * size, size));
        }
        // Walked deep in the list, in key order on SQLite alone.
        QCOMPARE(!conn.texts.filter(QStringLiteral("mirl_out0(")).isEmpty(), !sort.isEmpty() || conn.engine() == Engine::SQLite);
    }

    // A search of one character among them: the pages walk the products'
    // piece index in product order (a page of a frequent character stops
    // after its rows instead of reading them all), and list the products
    // with figures whose texts hold it, once each, in product order.
    void searchedFiguresWalkThePieces()
    {
        CAdoConn c;
        for (int i = 0; i < 45; ++i) {
            const QString name = (i % 2 ? QStringLiteral("商品%1") : QStringLiteral("货物%1")).arg(i);
            if (i % 3 == 0) {
                addProduct(name, ids.clothes);
                continue;
            }
            const qint64 spid = addProduct(name, ids.clothes, 1, ids.wh1);
            QVERIFY(c.Insert("dian.spxs", {{"userid", 1}, {"spid", spid}, {"shu", i}, {"junjia", 1}, {"jine", i}}, "xsid") > 0);
        }
        struct Case {
            const char* what;
            std::function<ListSpec()> spec;
            const char* figures;
        };
        const QList<Case> cases = {
            {"stock, all warehouses", [] { return stockstatus::spec(10, 0); }, "dian.kucun"},
            {"stock, one warehouse", [&] { return stockstatus::spec(10, ids.wh1); }, "dian.kucun"},
            {"sales", [] { return salesstatus::spec(10, 0); }, "dian.spxs"},
        };
        for (const Case& k : cases) {
            QList<qint64> expected;
            c.ForEach(Sql(QStringLiteral("SELECT b.spid FROM dian.shangpin b WHERE b.userid=:userid AND EXISTS (SELECT 1 FROM %1 a "
                                         "WHERE a.userid=b.userid AND a.spid=b.spid) AND (b.spming LIKE '%品%' OR b.pinyin "
                                         "LIKE '%品%' OR b.bianma LIKE '%品%' OR b.huohao LIKE '%品%' OR b.guige LIKE '%品%') "
                                         "ORDER BY b.spid").arg(QLatin1String(k.figures))),
                      [&](const QSqlRecord& r) {
                          expected << r.value(0).toLongLong();
                          return true;
                      });
            QVERIFY2(expected.size() >= 15, k.what);
            RecordingConn conn;
            ListPager pager(conn);
            const ListSpec spec = k.spec();
            pager.setSpec(spec);
            pager.setSearch(spec.searchFields, QStringLiteral("品"));
            QCOMPARE(walk(pager, "spid"), expected);
            QVERIFY2(!conn.texts.filter(QStringLiteral("shangpin_zi mirl_z JOIN dian.shangpin b ON b.spid = mirl_z.spid + 0"))
                          .isEmpty(),
                     k.what);
        }
    }
};

MIRL_TEST_GUILESS_MAIN(TestPageWalks)
#include "tst_pagewalks.moc"

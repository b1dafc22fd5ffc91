// The finance books' queries: the income and expense statement (totals by
// direction, accounts by code, openings in the cumulative column only,
// reversed and other stores' bookings nowhere), the edges of months and
// ranges, ranges of partial months against the rows (late and reversed
// bookings among them), the account ledger (reversed rows kept, a deleted handler shown
// empty) and the partner ledger in journal order, and their exports.
#include "documents/DocFixture.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "controls/ExcelReader.h"
#include "controls/ListPager.h"
#include "data/AdoConn.h"
#include "data/ServerTime.h"
#include "documents/Bookings.h"
#include "reports/FinanceBooks.h"
#include "support/PagePlan.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;
namespace fb = financebooks;

namespace {
QString bookingTime(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

void addBooking(int userid, const char* direction, const char* code, double amount, const QString& time, int hong = 0,
          qint64 ygid = -1)
{
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.mingxi (userid, shouzhi, bianhao, lei, km_bianhao, ygid, jine, hong, shijian, beizhu) "
                                "VALUES (%1, '%2', 'FK-T', '付款单', '%3', %4, %5, %6, '%7', '')")
                     .arg(userid)
                     .arg(QString::fromUtf8(direction), QString::fromUtf8(code))
                     .arg(ygid < 0 ? ids().employee : ygid)
                     .arg(amount)
                     .arg(hong)
                     .arg(time)));
    QVERIFY(summariseBookings());
}

// The statement's rows, each as `text` gives it; the error alone when it fails.
QStringList statementTexts(const dialect::Period& p, const std::function<QString(const fb::StatementRow&)>& text)
{
    CAdoConn conn;
    QList<fb::StatementRow> rows;
    QString error;
    if (!fb::statement(conn, p, &rows, &error))
        return {error};
    QStringList out;
    for (const fb::StatementRow& r : rows)
        out << text(r);
    return out;
}

// The statement as "kind|number|code|period|cumulative" rows.
QStringList statementOf(const dialect::Period& p)
{
    return statementTexts(p, [](const fb::StatementRow& r) {
        return QStringLiteral("%1|%2|%3|%4|%5").arg(r.kind).arg(r.number).arg(r.code, fb::amountText(r.period),
                                                                              fb::amountText(r.cumulative));
    });
}

// The statement's period column as "code=amount" (the totals by their label).
QStringList periodColumn(const dialect::Period& p)
{
    return statementTexts(p, [](const fb::StatementRow& r) { return r.code + QLatin1Char('=') + fb::amountText(r.period); });
}

// The same column summed straight from the valid bookings of the period.
QStringList periodColumnFromRows(const dialect::Period& p)
{
    CAdoConn conn;
    QHash<QString, double> byDirection, byCode;
    Sql sql("SELECT shouzhi, km_bianhao, jine FROM dian.mingxi WHERE userid=:userid AND hong=0 AND shijian >= :f AND shijian < :t");
    conn.ForEach(sql.bind("f", p.from).bind("t", p.toExclusive), [&](const QSqlRecord& r) {
        byDirection[r.value(0).toString()] += r.value(2).toDouble();
        byCode[r.value(1).toString()] += r.value(2).toDouble();
        return true;
    });
    const double income = byDirection.value(QStringLiteral("收入")), expense = byDirection.value(QStringLiteral("支出"));
    return {QStringLiteral("收入合计:=") + fb::amountText(income), "S002=" + fb::amountText(byCode.value("S002")),
            QStringLiteral("支出合计:=") + fb::amountText(expense), "Z002=" + fb::amountText(byCode.value("Z002")),
            QStringLiteral("利润:=") + fb::amountText(income - expense)};
}

// The rows a ledger lists for the period, as "field|field|...": the account
// ledger with its screen's filter, the partner ledger with the period's.
QStringList ledgerRows(const ListSpec& spec, const fb::LedgerPeriod& p, const QStringList& fields, const QString& code = QString())
{
    CAdoConn conn;
    ListPager pager(conn);
    pager.setSpec(spec);
    pager.setFilter(code.isEmpty() ? fb::periodFilter(p) : fb::ledgerFilter(conn, code, p));
    if (!pager.refresh())
        return {pager.lastError()};
    QStringList out;
    for (const auto& row : pager.rows()) {
        QStringList cells;
        for (const QString& f : fields)
            cells << row[pager.columnIndex(f)].toString();
        out << cells.join('|');
    }
    return out;
}
}

class TestFinanceBooks : public QObject {
    Q_OBJECT
    TestDb db;
    QDateTime now;
    qint64 income = 0, expense = 0;

private Q_SLOTS:
    void initTestCase()
    {
        openDatabase(db);
        theApp.m_strDataRoot = db.folder() + QLatin1Char('/');
    }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        CAdoConn conn;
        now = servertime::now(conn);
        income = conn.Insert("dian.kemu", {{"userid", 1}, {"lei", QStringLiteral("收入")}, {"bianhao", "S002"}, {"kemu", QStringLiteral("其他收入")},
                                           {"beizhu", ""}, {"shuxing", QStringLiteral("应收")}, {"moren", 0}}, "kmid");
        expense = conn.Insert("dian.kemu", {{"userid", 1}, {"lei", QStringLiteral("支出")}, {"bianhao", "Z002"}, {"kemu", QStringLiteral("其他支出")},
                                            {"beizhu", ""}, {"shuxing", QStringLiteral("应付")}, {"moren", 0}}, "kmid");
        QVERIFY(income > 0 && expense > 0);
    }

    void statementFigures()
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.qckemu (userid, kmid, jine) VALUES (1, %1, 100)").arg(income)));
        addBooking(1, "收入", "S002", 20, bookingTime(now));
        addBooking(1, "收入", "S002", 5, bookingTime(now), 1);
        addBooking(1, "支出", "Z002", 7, bookingTime(now));
        addBooking(1, "支出", "Z002", 10, bookingTime(now.addMonths(-13)));
        addBooking(2, "收入", "S002", 1000, bookingTime(now));
        const fb::LedgerPeriod month = fb::LedgerPeriod::ofMonth(now.date().year(), now.date().month());
        QCOMPARE(statementOf(month.range), (QStringList{"0|0|收入合计:|20|120", QStringLiteral("1|1|S002|20|120"),
                                                        "2|0|支出合计:|7|17", "1|2|Z002|7|17", "3|0|利润:|13|103"}));
        // An account row counts its code whatever the direction; a code of no
        // account counts in its total only.
        addBooking(1, "收入", "Z002", 3, bookingTime(now));
        addBooking(1, "支出", "X999", 4, bookingTime(now));
        QCOMPARE(statementOf(month.range), (QStringList{"0|0|收入合计:|23|123", QStringLiteral("1|1|S002|20|120"),
                                                        "2|0|支出合计:|11|21", "1|2|Z002|10|20", "3|0|利润:|12|102"}));
        fb::StatementPeriod p;
        QCOMPARE(p.amountHeader(), QStringLiteral("本月金额"));
        QCOMPARE(p.caption(), QStringLiteral("全部时间段"));
        p.state = fb::StatementPeriod::Month;
        p.period = fb::LedgerPeriod::ofMonth(2024, 5);
        QCOMPARE(p.amountHeader(), QStringLiteral("05月份金额"));
        QCOMPARE(p.caption(), QStringLiteral("05月份财务数据"));
        p.state = fb::StatementPeriod::Range;
        p.period = fb::LedgerPeriod::ofDays(QDate(2024, 5, 1), QDate(2024, 5, 31));
        QCOMPARE(p.amountHeader(), QStringLiteral("分时间段金额"));
        QCOMPARE(p.caption(), QStringLiteral("查询时间段:从2024-05-01 00:00:00至2024-05-31 23:59:59"));
        QCOMPARE(fb::LedgerPeriod::ofMonth(2024, 5).caption(), QStringLiteral("查询时间段:2024年05月"));
    }

    void noAccounts()
    {
        QVERIFY(exec("DELETE FROM dian.kemu"));
        addBooking(1, "支出", "Z002", 7, bookingTime(now));
        QCOMPARE(statementOf(fb::LedgerPeriod::ofMonth(now.date().year(), now.date().month()).range),
                 (QStringList{"0|0|收入合计:|0|0", "2|0|支出合计:|7|7", "3|0|利润:|-7|-7"}));
    }

    void periodEdges_data()
    {
        QTest::addColumn<bool>("month");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("counted");
        QTest::newRow("range: first second") << false << "2024-05-10 00:00:00" << true;
        QTest::newRow("range: last second") << false << "2024-05-20 23:59:59" << true;
        QTest::newRow("range: the day after") << false << "2024-05-21 00:00:00" << false;
        QTest::newRow("range: the second before") << false << "2024-05-09 23:59:59" << false;
        QTest::newRow("month: first second") << true << "2024-02-01 00:00:00" << true;
        QTest::newRow("month: last second") << true << "2024-02-29 23:59:59" << true;
        QTest::newRow("month: next month") << true << "2024-03-01 00:00:00" << false;
        QTest::newRow("month: month before") << true << "2024-01-31 23:59:59" << false;
    }
    void periodEdges()
    {
        QFETCH(bool, month);
        QFETCH(QString, time);
        QFETCH(bool, counted);
        addBooking(1, "收入", "S002", 9, time);
        const fb::LedgerPeriod p = month ? fb::LedgerPeriod::ofMonth(2024, 2) : fb::LedgerPeriod::ofDays(QDate(2024, 5, 10), QDate(2024, 5, 20));
        QCOMPARE(statementOf(p.range).value(1), QStringLiteral("1|1|S002|%1|9").arg(counted ? 9 : 0));
        QCOMPARE(ledgerRows(fb::accountLedger("S002"), p, {"jine"}, "S002"), counted ? QStringList{"9"} : QStringList{});
    }

    // Ranges with partial months over three ended months and the current
    // one, their ends at midnight or inside a day: the figures stay those
    // of the rows, also after a late booking (an earlier time on a newer
    // key) and a reversal on either side of the range's edge.
    void statementRanges_data()
    {
        QTest::addColumn<int>("fromMonth");  // months after the first of the three, and its day
        QTest::addColumn<int>("fromDay");
        QTest::addColumn<int>("toMonth");    // 3: the current month, day 0: today
        QTest::addColumn<int>("toDay");
        QTest::addColumn<QTime>("fromTime");  // none: the day's start
        QTest::addColumn<QTime>("toTime");    // the range's end on toDay, none: the day's end
        const QTime day, noon(12, 0), early(0, 0, 1), late(23, 59, 59);
        QTest::newRow("partial start, a few days") << 0 << 22 << 1 << 31 << day << day;
        QTest::newRow("partial start, most days") << 0 << 3 << 1 << 31 << day << day;
        QTest::newRow("partial end, a few days") << 0 << 1 << 1 << 4 << day << day;
        QTest::newRow("partial end, most days") << 0 << 1 << 1 << 26 << day << day;
        QTest::newRow("both partial, a few days each") << 0 << 25 << 2 << 5 << day << day;
        QTest::newRow("both partial, most days each") << 0 << 2 << 2 << 27 << day << day;
        QTest::newRow("one month, a few days") << 1 << 10 << 1 << 12 << day << day;
        QTest::newRow("one month, most days") << 1 << 2 << 1 << 27 << day << day;
        QTest::newRow("one month, its first day") << 1 << 1 << 1 << 1 << day << day;
        QTest::newRow("one month, its last day") << 1 << 31 << 1 << 31 << day << day;
        QTest::newRow("whole months") << 0 << 1 << 2 << 31 << day << day;
        QTest::newRow("into the current month") << 2 << 12 << 3 << 0 << day << day;
        QTest::newRow("both partial, noon to noon") << 0 << 25 << 2 << 5 << noon << noon;
        QTest::newRow("partial start from a second after midnight") << 0 << 3 << 1 << 31 << early << day;
        QTest::newRow("partial end to its day's first second") << 0 << 1 << 1 << 26 << day << early;
        QTest::newRow("one month, inside days at both ends") << 1 << 10 << 1 << 12 << noon << late;
        QTest::newRow("inside one day") << 1 << 10 << 1 << 10 << early << late;
        QTest::newRow("a month's last noon to the next one's first") << 0 << 31 << 1 << 1 << noon << noon;
        QTest::newRow("whole months from a month's last second") << 0 << 31 << 2 << 31 << late << day;
    }
    void statementRanges()
    {
        QFETCH(int, fromMonth);
        QFETCH(int, fromDay);
        QFETCH(int, toMonth);
        QFETCH(int, toDay);
        QFETCH(QTime, fromTime);
        QFETCH(QTime, toTime);
        const QDate first = QDate(now.date().year(), now.date().month(), 1).addMonths(-3);
        const auto day = [&](int month, int d) {
            const QDate m = first.addMonths(month);
            return d == 0 ? now.date() : QDate(m.year(), m.month(), qMin(d, m.daysInMonth()));
        };
        // Three bookings a day (the first and last second among them), in
        // the order of their times as postings write them, a few reversed,
        // one in three on a code of no account; then the current month's.
        QStringList values;
        int n = 0;
        const auto add = [&](const QDateTime& t) {
            ++n;
            const char* code = n % 3 == 0 ? "X999" : (n % 2 ? "S002" : "Z002");
            values << QStringLiteral("(1, '%1', 'FK-%2', '付款单', '%3', %4, %5, %6, '%7', '')")
                          .arg(n % 4 == 1 ? QStringLiteral("支出") : QStringLiteral("收入"))
                          .arg(n)
                          .arg(QLatin1String(code))
                          .arg(ids().employee)
                          .arg(n * 1.37 + 0.01, 0, 'f', 2)
                          .arg(n % 11 == 0 ? 1 : 0)
                          .arg(bookingTime(t));
        };
        for (QDate d = first; d < first.addMonths(3); d = d.addDays(1))
            for (const QTime& t : {QTime(0, 0), QTime(12, 0), QTime(23, 59, 59)})
                add(QDateTime(d, t));
        add(QDateTime(now.date().addDays(1 - now.date().day()), QTime(0, 0)));
        add(now.addSecs(-1));
        QVERIFY(exec("INSERT INTO dian.mingxi (userid, shouzhi, bianhao, lei, km_bianhao, ygid, jine, hong, shijian, beizhu) VALUES "
                     + values.join(", ")));
        QVERIFY(summariseBookings());
        dialect::Period p = dialect::Period::days(day(fromMonth, fromDay), day(toMonth, toDay));
        if (fromTime.isValid())
            p.from = bookingTime(QDateTime(day(fromMonth, fromDay), fromTime));
        if (toTime.isValid())
            p.toExclusive = bookingTime(QDateTime(day(toMonth, toDay), toTime));
        QCOMPARE(periodColumn(p), periodColumnFromRows(p));

        // A late booking on each side of the range's start and end, and a
        // reversal of a booking in the range and of one outside it in the
        // same month.
        CAdoConn conn;
        QString error;
        QList<QVariantMap> late;
        int lateNumber = 0;
        for (const QDate& d : {QDate::fromString(p.from.left(10), "yyyy-MM-dd"),
                               QDate::fromString(p.from.left(10), "yyyy-MM-dd").addDays(-1),
                               QDate::fromString(p.toExclusive.left(10), "yyyy-MM-dd").addDays(-1),
                               QDate::fromString(p.toExclusive.left(10), "yyyy-MM-dd")})
            if (QDateTime(d, QTime(6, 0)) < now)
                late << QVariantMap{{"userid", 1}, {"shouzhi", QStringLiteral("收入")},
                                    {"bianhao", QStringLiteral("FK-L%1").arg(++lateNumber)}, {"lei", QStringLiteral("付款单")},
                                    {"km_bianhao", "S002"}, {"ygid", ids().employee}, {"jine", 1000.07}, {"hong", 0},
                                    {"shijian", bookingTime(QDateTime(d, QTime(6, 0)))}, {"beizhu", ""}};
        // The earliest booking of the range, the latest of its month before it.
        const auto numberOf = [&](const char* where, const char* order) {
            return QVariant(conn.Scalar(Sql(QStringLiteral("SELECT bianhao FROM dian.mingxi WHERE userid=:userid AND hong=0 AND %1 "
                                                           "ORDER BY mxid %2 LIMIT 1")
                                                .arg(QLatin1String(where), QLatin1String(order)))
                                            .bind("f", p.from)
                                            .bind("t", p.toExclusive)
                                            .bind("m", p.from.left(8) + "01 00:00:00")))
                .toString();
        };
        const QString inRange = numberOf("shijian >= :f AND shijian < :t AND :m=:m", "ASC");
        const QString before = numberOf("shijian < :f AND shijian >= :m AND :t=:t", "DESC");
        QVERIFY2(bookings::write(conn, late, &error), qPrintable(error));
        for (const QString& number : {inRange, before})
            if (!number.isEmpty())
                QVERIFY2(bookings::takeBack(conn, number, QStringLiteral("付款单"), &error), qPrintable(error));
        QCOMPARE(periodColumn(p), periodColumnFromRows(p));
    }

    void accountLedger()
    {
        CAdoConn conn;
        const qint64 gone = conn.Insert("dian.yuangong", {{"userid", 1}, {"bianhao", "009"}, {"ming", QStringLiteral("李四")}}, "ygid");
        addBooking(1, "收入", "S002", 20, bookingTime(now));
        addBooking(1, "收入", "S002", 5, bookingTime(now), 1, gone);
        addBooking(1, "收入", "S002", 6, bookingTime(now.addMonths(-13)));
        addBooking(1, "支出", "Z002", 7, bookingTime(now));
        addBooking(2, "收入", "S002", 1000, bookingTime(now));
        QVERIFY(exec(QStringLiteral("DELETE FROM dian.yuangong WHERE ygid=%1").arg(gone)));
        const fb::LedgerPeriod month = fb::LedgerPeriod::ofMonth(now.date().year(), now.date().month());
        QCOMPARE(ledgerRows(fb::accountLedger("S002"), month, {"shouzhi", "kemu", "jingshou", "jine", "hong"}, "S002"),
                 (QStringList{"收入|其他收入|张三|20|0", "收入|其他收入||5|1"}));
    }

    void accountLedgerNeedsItsAccount()
    {
        // Bookings of a code with no account of this store (none at all, or
        // one of another store) make no ledger: no rows and a count of 0.
        CAdoConn conn;
        QVERIFY(conn.Insert("dian.kemu", {{"userid", 2}, {"lei", QStringLiteral("收入")}, {"bianhao", "S007"}, {"kemu", QStringLiteral("别家收入")},
                                          {"beizhu", ""}, {"shuxing", QStringLiteral("应收")}, {"moren", 0}}, "kmid") > 0);
        QVERIFY(exec("UPDATE dian.kemu SET userid=2 WHERE bianhao='S007'"));
        addBooking(1, "收入", "S007", 3, bookingTime(now));
        addBooking(1, "收入", "S008", 4, bookingTime(now));
        const fb::LedgerPeriod month = fb::LedgerPeriod::ofMonth(now.date().year(), now.date().month());
        for (const char* code : {"S007", "S008"}) {
            ListPager pager(conn);
            pager.setSpec(fb::accountLedger(QString::fromLatin1(code)));
            pager.setFilter(fb::ledgerFilter(conn, QString::fromLatin1(code), month));
            QVERIFY2(pager.refresh(), qPrintable(pager.lastError()));
            QCOMPARE(pager.rowCount(), qint64(0));
            QVERIFY(pager.rows().isEmpty());
        }
        addBooking(1, "收入", "S002", 2, bookingTime(now));
        QCOMPARE(ledgerRows(fb::accountLedger("S002"), month, {"kemu", "jine"}, "S002"), QStringList{"其他收入|2"});
    }

    // Every page of the account ledger, turned forwards and back and jumped
    // to, holds exactly the period's bookings in key order: for a whole
    // history, a period from before the first booking that has ended, a
    // month in the middle, a month that ended empty and the current month,
    // with and without the store's statistics (SQLite plans the pages on
    // them); and a booking written after the ledger opened still shows on
    // its refresh. A booking written late with an early time and another
    // account's and store's bookings between them test the bounds of the keys.
    void accountLedgerPages_data()
    {
        QTest::addColumn<int>("monthsBack");  // -1: the whole history; -2: from before it to two months back
        QTest::addColumn<bool>("analysed");
        for (const bool analysed : {false, true}) {
            const char* s = analysed ? ", statistics" : "";
            QTest::addRow("whole history%s", s) << -1 << analysed;
            QTest::addRow("first half of the history%s", s) << -2 << analysed;
            QTest::addRow("month in the middle%s", s) << 2 << analysed;
            QTest::addRow("month that ended empty%s", s) << 6 << analysed;
            QTest::addRow("current month%s", s) << 0 << analysed;
        }
    }
    void accountLedgerPages()
    {
        QFETCH(int, monthsBack);
        QFETCH(bool, analysed);
        const QDateTime start(QDate(now.date().year(), now.date().month(), 1).addMonths(-4), QTime(8, 0));
        for (int i = 0; i < 120; ++i) {
            const QDateTime t = start.addSecs(qint64(i) * 3 * 86400 / 2);  // a booking every day and a half
            if (t > now)
                break;
            addBooking(1, "收入", "S002", i + 1, bookingTime(t), i % 7 == 0 ? 1 : 0);
            addBooking(1, "收入", "Z002", 500 + i, bookingTime(t));
            if (i % 5 == 0)
                addBooking(2, "收入", "S002", 900 + i, bookingTime(t));
        }
        addBooking(1, "收入", "S002", 777, bookingTime(start.addMonths(2).addDays(3)));
        if (analysed)
            QVERIFY(exec(db.isPostgres() ? QStringLiteral("ANALYZE dian.mingxi") : QStringLiteral("ANALYZE")));

        const QDate month = now.date().addMonths(-qMax(monthsBack, 0));
        const fb::LedgerPeriod p = monthsBack == -1 ? fb::LedgerPeriod::ofDays(start.date().addYears(-1), now.date())
                                   : monthsBack == -2 ? fb::LedgerPeriod::ofDays(start.date().addYears(-1), now.date().addMonths(-2))
                                                      : fb::LedgerPeriod::ofMonth(month.year(), month.month());
        if (monthsBack == 6)
            QVERIFY(exec(QStringLiteral("DELETE FROM dian.mingxi WHERE shijian >= '%1' AND shijian < '%2'")
                             .arg(p.range.from, p.range.toExclusive)));
        CAdoConn conn;
        const auto expected = [&] {
            QStringList ids;
            conn.ForEach(Sql("SELECT mxid FROM dian.mingxi WHERE userid=:userid AND km_bianhao='S002' AND shijian >= :f "
                             "AND shijian < :t ORDER BY mxid")
                             .bind("f", p.range.from)
                             .bind("t", p.range.toExclusive),
                         [&](const QSqlRecord& r) {
                             ids << r.value(0).toString();
                             return true;
                         });
            return ids;
        };
        ListSpec spec = fb::accountLedger("S002");
        spec.pageSize = 4;
        ListPager pager(conn);
        pager.setSpec(spec);
        pager.setFilter(fb::ledgerFilter(conn, "S002", p));
        const auto keys = [&] {
            QStringList ids;
            for (const auto& row : pager.rows())
                ids << row[pager.columnIndex("mxid")].toString();
            return ids;
        };
        const auto check = [&] {
            const QStringList want = expected();
            QVERIFY2(pager.refresh(), qPrintable(pager.lastError()));
            QCOMPARE(pager.rowCount(), qint64(want.size()));
            QStringList forwards = keys();
            while (pager.page() + 1 < pager.pages()) {
                QVERIFY2(pager.nextPage(), qPrintable(pager.lastError()));
                forwards << keys();
            }
            QCOMPARE(forwards, want);
            if (want.isEmpty())
                return;
            QVERIFY2(pager.lastPage(), qPrintable(pager.lastError()));
            QStringList backwards = keys();
            while (pager.page() > 0) {
                QVERIFY2(pager.previousPage(), qPrintable(pager.lastError()));
                backwards = keys() + backwards;
            }
            QCOMPARE(backwards, want);
            QVERIFY(pager.goToPage(pager.pages() / 2));
            QCOMPARE(keys(), want.mid(pager.pages() / 2 * 4, 4));
        };
        check();
        if (QTest::currentTestFailed())
            return;
        // Written after the ledger opened, now (the current month and the whole history hold it).
        addBooking(1, "收入", "S002", 42, bookingTime(servertime::now(conn)));
        check();
    }

    // SQLite walks the account's key for every page of a big account's
    // ledger, with the store's statistics or without: its period's index
    // would read the whole period and sort it for each page.
    void accountLedgerPagesWalkTheKey()
    {
        if (db.isPostgres())
            QSKIP("PostgreSQL plans the pages for the period's values");
        QVERIFY(exec("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 3000) "
                     "INSERT INTO dian.mingxi (userid, shouzhi, bianhao, lei, km_bianhao, ygid, jine, hong, shijian, beizhu) "
                     "SELECT 1, '收入', 'FK-' || i, '付款单', CASE WHEN i % 10 = 0 THEN 'Z002' ELSE 'S002' END, 1, i, 0, "
                     "datetime('now', 'localtime', '-' || (3000 - i) || ' hours'), '' FROM c"));
        CAdoConn conn;
        const fb::LedgerPeriod all = fb::LedgerPeriod::ofDays(now.date().addYears(-1), now.date());
        for (const bool analysed : {false, true}) {
            if (analysed)
                QVERIFY(exec("ANALYZE"));
            const ListFilter f = fb::ledgerFilter(conn, "S002", all);
            PagedQuery q = fb::accountLedger("S002").query;
            q.where = QStringLiteral("(%1) AND (%2)").arg(q.where, f.where);
            q.binds += f.binds;
            struct Shape {
                const char* name;
                qint64 offset;
                bool reversed;
            };
            for (const Shape& s : {Shape{"first", 0, false}, Shape{"second", 100, false}, Shape{"middle", 1300, false},
                                   Shape{"near the end", 100, true}, Shape{"last", 0, true}}) {
                const QStringList plan = pageplan::sqlitePlan(conn, q, s.offset, s.reversed);
                const QString text = plan.join('\n');
                QVERIFY2(text.contains("ix_mingxi_userid_km_bianhao_mxid (userid=? AND km_bianhao=? AND mxid>? AND mxid<?)"),
                         qPrintable(QStringLiteral("%1 page%2:\n%3").arg(s.name, analysed ? " (statistics)" : "", text)));
                // Only the page's 100 rows are sorted again, after their names are joined.
                QVERIFY2(!text.contains("ix_mingxi_userid_km_bianhao_shijian"), qPrintable(text));
            }
        }
    }

    void partnerLedgerInJournalOrder()
    {
        // Journal order, not time order; another partner's rows stay out.
        const QStringList times{bookingTime(now), bookingTime(now.addSecs(-60)), bookingTime(now.addSecs(-30))};
        for (int i = 0; i < 3; ++i)
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, hong, shijian, beizhu) "
                                        "VALUES (1, 'FK-%1', %2, '付款单', %3, %3, 0, %4, 1, %5, '%6', '')")
                             .arg(i).arg(ids().supplier).arg(ids().employee).arg(10 * (i + 1)).arg(i == 1 ? 1 : 0).arg(times[i])));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, hong, shijian, beizhu) "
                                    "VALUES (1, 'XS-9', %1, '销售单', %2, %2, 0, 99, 0, 0, '%3', '')")
                         .arg(ids().customer).arg(ids().employee).arg(bookingTime(now))));
        const fb::LedgerPeriod month = fb::LedgerPeriod::ofMonth(now.date().year(), now.date().month());
        QCOMPARE(ledgerRows(fb::partnerLedger(ids().supplier), month, {"bianhao", "danwei", "jingshou", "jine", "hong"}),
                 (QStringList{"FK-0|供货商甲|张三|10|0", "FK-1|供货商甲|张三|20|1", "FK-2|供货商甲|张三|30|0"}));
    }
};

MIRL_TEST_GUILESS_MAIN(TestFinanceBooks)
#include "tst_financebooks.moc"

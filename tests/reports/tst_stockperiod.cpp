// The stock period summary's figures on both engines: opening, in, out and
// closing with their values over a date range, a month and no period, over
// all warehouses and one, transfers, reversed rows, the fall-backs to the
// opening stock; the figures by the rows' time through the stock ledger
// (a reversal after later rows, rows whose keys run against their times);
// the totals of every page; and pages that show the whole ordered set
// however they are reached.
#include "StockFixture.h"
#include "data/UnitOfWork.h"
#include "documents/Reversal.h"
#include "documents/StockLedger.h"
#include "reports/StockMovements.h"
#include "reports/StockPeriod.h"
#include "support/PageWalk.h"
#include "support/TestMain.h"

#include <QSet>
#include <QSqlRecord>
#include <QtTest>


namespace {
void setOpening(qint64 spid, double total, const QList<QPair<qint64, double>>& byWarehouse = {})
{
    QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, %2, 0, 0)")
                                 .arg(spid).arg(total)));
    for (const auto& [ckid, qty] : byWarehouse)
        QVERIFY(docfixture::exec(
            QStringLiteral("INSERT INTO dian.qcckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, %3, 0, 0)")
                .arg(spid).arg(ckid).arg(qty)));
}

// A product made with 5 in `wh1` held besides 7 in `wh2`, its opening
// stock alike: 12 over both.
void holdInBoth(qint64 spid, qint64 wh1, qint64 wh2)
{
    setOpening(spid, 12, {{wh1, 5}, {wh2, 7}});
    QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) "
                                            "VALUES (1, %1, %2, 7, 1, 7)").arg(spid).arg(wh2)));
    QVERIFY(docfixture::exec(QStringLiteral("UPDATE dian.kucun SET kucun=12, zonge=12 WHERE spid=%1").arg(spid)));
}

// The deal price the stocks are valued at.
void setPrice(qint64 spid, double chengjiao)
{
    CAdoConn c;
    QVERIFY2(c.ExecuteSQL(Sql("UPDATE dian.shangpin SET chengjiao=:p WHERE spid=:spid AND userid=:userid")
                              .bind("p", chengjiao)
                              .bind("spid", spid)),
             qPrintable(c.lastError()));
}

std::optional<dialect::Period> periodNamed(const QString& name)
{
    if (name == "range")
        return dialect::Period::days(QDate(2024, 3, 10), QDate(2024, 3, 31));
    if (name == "two part months")
        return dialect::Period::days(QDate(2024, 2, 20), QDate(2024, 3, 10));
    if (name == "part, whole, part")
        return dialect::Period::days(QDate(2024, 1, 20), QDate(2024, 3, 17));
    if (name.startsWith("month "))
        return dialect::Period::month(name.mid(6, 4).toInt(), name.mid(11, 2).toInt());
    return std::nullopt;
}

// "opening/value/in/out/closing/value/warehouse" of one row; "-" for an empty value.
QString figuresOf(const stockfixture::ReportList& l, int row)
{
    QStringList out;
    for (const char* f : {"kucun1", "jine1", "ruku", "chuku", "kucun2", "jine2"}) {
        const QVariant v = l.pager.rows()[row][l.pager.columnIndex(QString::fromLatin1(f))];
        out << (v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble()));
    }
    return out.join('/') + '/' + l.value(row, "cangku");
}

// Goods in (qty above 0) or out (below 0) of warehouse `ckid`, or `qty`
// moved from `ckid` to `to`, through the stock ledger as document `number`
// of `kind` stamped `time`: stock rows, movement rows and their months as
// a posting writes them. A receipt gets its journal row, so that it can be
// reversed.
void post(const QString& number, const QString& kind, qint64 spid, qint64 ckid, double qty, const QString& time,
          qint64 to = 0)
{
    CAdoConn c;
    QString error;
    const bool ok = runUnit(c, [&](QString* err) {
        stock::Batch b(c);
        docfixture::queueMove(b, kind, spid, ckid, qty, 2, to);
        if (!b.apply(err) || !b.writeMovements(number, QDateTime::fromString(time, dialect::kTimeFormat), err))
            return false;
        return kind != QStringLiteral("进货单")
               || c.Insert("dian.liushui", {{"userid", 1}, {"bianhao", number}, {"dwid", 0}, {"lei", kind}, {"ygid1", 0},
                                            {"ygid2", 0}, {"ygid3", 0}, {"jine", 2 * qty}, {"jine2", 0}, {"hong", 0},
                                            {"shijian", time}, {"beizhu", QString()}},
                           "lsid") > 0;
    }, &error);
    QVERIFY2(ok, qPrintable(error.isEmpty() ? c.lastError() : error));
}

// A period by name: "" none, "yyyy-MM" a month, "yyyy-MM-dd..yyyy-MM-dd" days.
std::optional<dialect::Period> periodOf(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    if (name.size() == 7)
        return dialect::Period::month(name.left(4).toInt(), name.mid(5, 2).toInt());
    return dialect::Period::days(QDate::fromString(name.left(10), Qt::ISODate), QDate::fromString(name.mid(12), Qt::ISODate));
}

// The figures of `spid` computed from its movement rows by their time: the
// books' opening stock (of the warehouse) and the valid rows before, in and
// after the period, "opening/in/out/closing".
QString fromRows(qint64 spid, qint64 ckid, const std::optional<dialect::Period>& period)
{
    CAdoConn c;
    const QString opening = ckid ? QStringLiteral("SELECT COALESCE(SUM(kucun), 0) FROM dian.qcckkucun WHERE userid=:userid "
                                                  "AND spid=:spid AND ckid=:ckid")
                                 : QStringLiteral("SELECT COALESCE(SUM(kucun), 0) FROM dian.qckucun WHERE userid=:userid "
                                                  "AND spid=:spid");
    double before = c.Scalar(Sql(opening).bind("spid", spid).bind("ckid", ckid)).toDouble(), in = 0, out = 0;
    c.ForEach(Sql("SELECT ckid, ruku, chuku, shijian FROM dian.spmingxi WHERE userid=:userid AND spid=:spid AND hong=0")
                  .bind("spid", spid),
              [&](const QSqlRecord& r) {
                  if (ckid && r.value(0).toLongLong() != ckid)
                      return true;
                  const QString t = dialect::timeText(r.value(3));
                  if (period && t < period->from) {
                      before += r.value(1).toDouble() - r.value(2).toDouble();
                  } else if (!period || t < period->toExclusive) {
                      in += r.value(1).toDouble();
                      out += r.value(2).toDouble();
                  }
                  return true;
              });
    return QStringList{QString::number(before), QString::number(in), QString::number(out), QString::number(before + in - out)}
        .join('/');
}

// The stock held now: of the product (ckid 0) or in one warehouse.
double held(qint64 spid, qint64 ckid)
{
    CAdoConn c;
    return c.Scalar(Sql(ckid ? "SELECT kucun FROM dian.ckkucun WHERE userid=:userid AND spid=:spid AND ckid=:ckid"
                             : "SELECT kucun FROM dian.kucun WHERE userid=:userid AND spid=:spid")
                        .bind("spid", spid)
                        .bind("ckid", ckid))
        .toDouble();
}
}

class TestStockPeriod : public QObject {
    Q_OBJECT
    TestDb db;
    stockfixture::Ids ids;
    QHash<QString, qint64> products;

private Q_SLOTS:
    void initTestCase() { docfixture::openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        ids = stockfixture::seed();
        products.clear();
        // P: opening 10 at 2.5; in 5, out 3, and out 4 reversed.
        const qint64 p = products["P"] = stockfixture::addProduct("P", ids.clothes, 8, ids.wh1);
        setOpening(p, 10, {{ids.wh1, 10}});
        setPrice(p, 2.5);
        stockfixture::addMove({QStringLiteral("进货单"), p, ids.wh1, 5, 0, 15, 15, 0, "2024-03-05 10:00:00"});
        stockfixture::addMove({QStringLiteral("销售单"), p, ids.wh1, 0, 3, 12, 12, 0, "2024-03-20 10:00:00"});
        stockfixture::addMove({QStringLiteral("销售单"), p, ids.wh1, 0, 4, 8, 8, 1, "2024-03-25 10:00:00"});
        // T: 5 in 总仓 and 7 in 分仓; 2 moved from 总仓 to 分仓.
        const qint64 t = products["T"] = stockfixture::addProduct("T", ids.clothes, 12, ids.wh1);
        setOpening(t, 12, {{ids.wh1, 5}, {ids.wh2, 7}});
        setPrice(t, 1);
        stockfixture::addMove({QStringLiteral("调拨单"), t, ids.wh1, 0, 2, 3, 12, 0, "2024-03-15 10:00:00"});
        stockfixture::addMove({QStringLiteral("调拨单"), t, ids.wh2, 2, 0, 9, 12, 0, "2024-03-15 10:00:00"});
        // Y: opening 10, 5 in during December 2023, nothing since.
        const qint64 y = products["Y"] = stockfixture::addProduct("Y", ids.clothes, 15, ids.wh1);
        setOpening(y, 10);
        setPrice(y, 2);
        stockfixture::addMove({QStringLiteral("进货单"), y, ids.wh1, 5, 0, 15, 15, 0, "2023-12-10 10:00:00"});
        // N: opening 4 in 分仓, never moved, priced 0.
        const qint64 n = products["N"] = stockfixture::addProduct("N", ids.clothes, 4, ids.wh2);
        setOpening(n, 4, {{ids.wh2, 4}});
        setPrice(n, 0);
    }

    void figures_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("warehouse");  // 0 all, 1 总仓, 2 分仓
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("figures");
        QTest::newRow("range: the reversed row counts nothing") << "range" << 0 << "P" << "15/37.5/0/3/12/30/";
        QTest::newRow("no period: before the first row") << "" << 0 << "P" << "10/25/5/3/12/30/";
        QTest::newRow("a month before every row: the opening stock") << "month 2024-02" << 0 << "P" << "10/25/0/0/10/25/";
        QTest::newRow("a month after every row: the last row's stock") << "month 2024-04" << 0 << "P" << "12/30/0/0/12/30/";
        QTest::newRow("January after December of the year before") << "month 2024-01" << 0 << "Y" << "15/30/0/0/15/30/";
        QTest::newRow("a transfer first: the total as it stands") << "range" << 0 << "T" << "12/12/2/2/12/12/";
        QTest::newRow("a transfer out of the warehouse") << "range" << 1 << "T" << "5/5/0/2/3/3/总仓";
        QTest::newRow("a transfer into the warehouse") << "range" << 2 << "T" << "7/7/2/0/9/9/分仓";
        QTest::newRow("never stored in the warehouse") << "range" << 2 << "P" << "0/0/0/0/0/0/分仓";
        QTest::newRow("the warehouse's opening stock") << "" << 2 << "N" << "4/0/0/0/4/0/分仓";
    }
    void figures()
    {
        QFETCH(QString, period);
        QFETCH(int, warehouse);
        QFETCH(QString, product);
        QFETCH(QString, figures);
        const qint64 ckid = warehouse == 0 ? 0 : warehouse == 1 ? ids.wh1 : ids.wh2;
        stockfixture::ReportList l(stockperiod::spec(100, ckid, periodNamed(period)));
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        // Every product with a stock row, the hat without one never.
        QCOMPARE(l.column("spming"), (QStringList{"衬衫", "棉袜", "P", "T", "Y", "N"}));
        const int row = int(l.column("spming").indexOf(product));
        QCOMPARE(figuresOf(l, row), figures);
    }

    // The figures by the rows' time, as the store held its goods, for every
    // period around a case's rows, over all warehouses and in each: equal
    // to what the rows give, opening + in - out = closing, and the closing
    // of the period up to today the stock held. `expected` gives the
    // figures of some periods by hand ("period@warehouse=o/i/o/c;...",
    // warehouse 0 all, 1 总仓, 2 分仓).
    void byTheRowsTime_data()
    {
        QTest::addColumn<QString>("story");
        QTest::addColumn<QString>("expected");
        // Opening 10, in 10, out 3, the receipt reversed: 7 held.
        QTest::newRow("(a) an earlier receipt reversed after a sale")
            << "reversal" << "2025-11@0=10/0/3/7;2025-12@0=7/0/0/7;2025-11@1=10/0/3/7;@0=10/0/3/7";
        // Opening 10, in 4 on Nov 30, in 5 on Dec 1, then the sale of 2 kept
        // on Nov 30 settled: its rows the newest, with the sale's time.
        QTest::newRow("(b) a kept counter sale settled in the next month")
            << "settled" << "2025-11@0=10/4/2/12;2025-12@0=12/5/0/17;2026-01@0=17/0/0/17;2025-11-30..2025-12-01@0=10/9/2/17";
        // Two tills at midnight: the unit of Nov 30 23:59:59 gets its key
        // after the one of Dec 1 00:00:00; a clock set right: a receipt at
        // Dec 1 21:00, then a sale at Nov 30 22:00.
        QTest::newRow("(c) keys against times across a month's end")
            << "midnight" << "2025-11@0=5/3/1/7;2025-12@0=7/8/0/15;2025-11-30..2025-11-30@0=5/3/1/7";
        // A receipt posted into a day the clock was set back to, after the
        // rows of later days, and after that day's movement detail was read.
        QTest::newRow("(d) a clock set back into an earlier day")
            << "set back" << "2025-12-11..2025-12-11@0=12/4/0/16;2025-12@0=10/6/1/15;2025-12-12..2025-12-31@0=16/0/1/15";
        QTest::newRow("(e) January after December of the year before") << "new year" << "2025-01@0=15/0/0/15;2024-12@0=10/5/0/15";
        // 总仓 5, 分仓 7; 2 moved to 分仓, 1 sold there, a receipt of 3
        // into 总仓 reversed. Over all warehouses the transfer's two rows
        // are in and out alike.
        QTest::newRow("(f) one warehouse and all, with a transfer")
            << "transfer" << "2025-11@0=12/2/3/11;2025-11@1=5/0/2/3;2025-11@2=7/2/1/8;2025-12@1=3/0/0/3;2025-12@2=8/0/0/8";
    }
    void byTheRowsTime()
    {
        QFETCH(QString, story);
        QFETCH(QString, expected);
        const double opening = story == "midnight" || story == "transfer" ? 5 : 10;
        const qint64 spid = stockfixture::addProduct(QStringLiteral("S"), ids.clothes, opening, ids.wh1);
        if (story == "transfer") {
            holdInBoth(spid, ids.wh1, ids.wh2);
        } else {
            setOpening(spid, opening, {{ids.wh1, opening}});
        }
        const QString in = QStringLiteral("进货单"), out = QStringLiteral("零售单");
        QStringList months;
        if (story == "reversal") {
            post("JH-A", in, spid, ids.wh1, 10, "2025-11-05 10:00:00");
            post("XS-A", out, spid, ids.wh1, -3, "2025-11-10 10:00:00");
            QCOMPARE(doc::reversal::reverse("JH-A", in), doc::reversal::Outcome::Reversed);
            months = {"2025-10", "2025-11", "2025-12"};
        } else if (story == "settled") {
            post("JH-B1", in, spid, ids.wh1, 4, "2025-11-30 10:00:00");
            post("JH-B2", in, spid, ids.wh1, 5, "2025-12-01 09:00:00");
            post("LS-B", out, spid, ids.wh1, -2, "2025-11-30 18:00:00");
            months = {"2025-11", "2025-12", "2026-01"};
        } else if (story == "midnight") {
            post("JH-C1", in, spid, ids.wh1, 2, "2025-12-01 00:00:00");
            post("JH-C2", in, spid, ids.wh1, 3, "2025-11-30 23:59:59");
            post("JH-C3", in, spid, ids.wh1, 6, "2025-12-01 21:00:00");
            post("LS-C", out, spid, ids.wh1, -1, "2025-11-30 22:00:00");
            months = {"2025-11", "2025-12"};
        } else if (story == "set back") {
            post("JH-D1", in, spid, ids.wh1, 2, "2025-12-10 10:00:00");
            post("LS-D", out, spid, ids.wh1, -1, "2025-12-12 10:00:00");
            // The movement detail of the 11th, read (and its day kept) before
            // the clock was set back, lists the receipt written into it after.
            const auto dayListed = [] {
                stockfixture::ReportList l(stockmoves::spec(100), stockmoves::ofPeriod(periodOf("2025-12-11..2025-12-11")));
                return l.pager.refresh() ? l.column("bianhao") : QStringList{l.pager.lastError()};
            };
            QCOMPARE(dayListed(), QStringList());
            QCOMPARE(docfixture::count("dian.jianfanwei", "biao='spmingxi' AND ri='2025-12-11' AND quan=1"), qint64(1));
            post("JH-D2", in, spid, ids.wh1, 4, "2025-12-11 10:00:00");
            QCOMPARE(dayListed(), QStringList{"JH-D2"});
            months = {"2025-12"};
        } else if (story == "new year") {
            post("JH-E", in, spid, ids.wh1, 5, "2024-12-10 10:00:00");
            months = {"2024-12", "2025-01"};
        } else if (story == "transfer") {
            post("JH-F", in, spid, ids.wh1, 3, "2025-11-03 10:00:00");
            post("DB-F", QStringLiteral("调拨单"), spid, ids.wh1, 2, "2025-11-15 10:00:00", ids.wh2);
            post("LS-F", out, spid, ids.wh2, -1, "2025-11-20 10:00:00");
            QCOMPARE(doc::reversal::reverse("JH-F", in), doc::reversal::Outcome::Reversed);
            months = {"2025-10", "2025-11", "2025-12"};
        }
        QCOMPARE(docfixture::invariantFault(), QString());

        const QList<qint64> warehouses{0, ids.wh1, ids.wh2};
        const auto shown = [&](const QString& period, qint64 ckid) {
            stockfixture::ReportList l(stockperiod::spec(100, ckid, periodOf(period)));
            if (!l.pager.refresh())
                return QStringLiteral("error: ") + l.pager.lastError();
            const int row = int(l.column("spid").indexOf(QString::number(spid)));
            QStringList f;
            for (const char* c : {"kucun1", "ruku", "chuku", "kucun2"})
                f << QString::number(l.value(row, c).toDouble());
            return f.join('/');
        };
        // The periods by hand.
        for (const QString& e : expected.split(';')) {
            const QString period = e.section('@', 0, 0);
            const qint64 ckid = warehouses[e.section('@', 1).section('=', 0, 0).toInt()];
            QCOMPARE(period + ": " + shown(period, ckid), period + ": " + e.section('=', 1));
        }
        // Every month around the rows, a range across each month's end, no
        // period and up to today, in every warehouse.
        QStringList periods = months;
        for (const QString& m : months) {
            const QDate first = QDate::fromString(m + "-01", Qt::ISODate);
            periods << first.addDays(-3).toString(Qt::ISODate) + ".." + first.addDays(2).toString(Qt::ISODate);
        }
        const QString untilToday = months.first() + "-01.." + QDate::currentDate().toString(Qt::ISODate);
        periods << "" << untilToday;
        for (const qint64 ckid : warehouses)
            for (const QString& period : std::as_const(periods)) {
                const QString figures = shown(period, ckid);
                const QString where = QStringLiteral("%1 in %2: ").arg(period).arg(ckid);
                QCOMPARE(where + figures, where + fromRows(spid, ckid, periodOf(period)));
                const QStringList f = figures.split('/');
                QCOMPARE(f[0].toDouble() + f[1].toDouble() - f[2].toDouble(), f[3].toDouble());
                if (period.isEmpty() || period == untilToday)
                    QCOMPARE(where + f[3], where + QString::number(held(spid, ckid)));
            }
    }

    // Ranges of partial months, their rows read between their days' kept
    // keys, the month the range begins in from its nearer end: each product's
    // figures on the page and the totals of all products equal what the rows
    // give by their time, over all warehouses and in each, before and after
    // a row is written late into a day already kept. The rows lie on both
    // sides of every edge; a transfer, a reversal and rows whose keys run
    // against their times among them.
    void partialMonths_data()
    {
        QTest::addColumn<QString>("period");
        QTest::newRow("within a month, from before its middle") << "2025-11-05..2025-11-19";
        QTest::newRow("within a month, from after its middle") << "2025-11-20..2025-11-24";
        QTest::newRow("from after the middle to the month's end") << "2025-11-20..2025-11-30";
        QTest::newRow("from the middle itself into the next month") << "2025-11-16..2025-12-04";
        QTest::newRow("from before the middle into the next month") << "2025-11-10..2025-12-04";
        QTest::newRow("from after the middle into the next month") << "2025-11-20..2025-12-04";
        QTest::newRow("from after the middle, a whole month, to mid-month") << "2025-10-25..2025-12-04";
        QTest::newRow("from a month's first day to mid-month") << "2025-11-01..2025-11-19";
        QTest::newRow("from after the middle up to today") << "2025-11-20.." + QDate::currentDate().toString(Qt::ISODate);
    }
    void partialMonths()
    {
        QFETCH(QString, period);
        const qint64 s = stockfixture::addProduct(QStringLiteral("S"), ids.clothes, 10, ids.wh1);
        const qint64 t = stockfixture::addProduct(QStringLiteral("T2"), ids.clothes, 5, ids.wh1);
        setOpening(s, 10, {{ids.wh1, 10}});
        holdInBoth(t, ids.wh1, ids.wh2);
        const QString in = QStringLiteral("进货单"), out = QStringLiteral("零售单"), move = QStringLiteral("调拨单");
        int n = 0;
        const auto at = [&](const QString& kind, qint64 spid, qint64 ckid, double qty, const QString& time, qint64 to = 0) {
            post(QStringLiteral("PM-%1").arg(++n), kind, spid, ckid, qty, time, to);
        };
        at(in, s, ids.wh1, 4, "2025-10-24 23:59:59");
        at(in, s, ids.wh1, 3, "2025-10-25 00:00:00");
        at(out, s, ids.wh1, -1, "2025-11-04 12:00:00");
        at(in, s, ids.wh1, 6, "2025-11-05 00:00:00");
        at(move, t, ids.wh1, 2, "2025-11-09 18:00:00", ids.wh2);
        at(out, s, ids.wh1, -2, "2025-11-15 23:59:59");
        at(in, s, ids.wh1, 5, "2025-11-16 00:00:00");
        at(out, t, ids.wh2, -3, "2025-11-19 23:59:59");
        at(in, s, ids.wh1, 7, "2025-11-20 00:00:00");
        at(in, t, ids.wh2, 8, "2025-11-24 10:00:00");
        at(move, t, ids.wh2, 4, "2025-11-30 23:59:59", ids.wh1);
        at(out, s, ids.wh1, -3, "2025-12-01 00:00:00");
        at(in, t, ids.wh1, 9, "2025-12-04 23:59:59");
        at(out, s, ids.wh1, -1, "2025-12-05 00:00:00");
        // Written after December's rows, stamped in November.
        at(in, s, ids.wh1, 11, "2025-11-18 08:00:00");
        at(out, t, ids.wh1, -1, "2025-11-21 08:00:00");
        QCOMPARE(doc::reversal::reverse(QStringLiteral("PM-4"), in), doc::reversal::Outcome::Reversed);

        const auto compare = [&](const QString& when) {
            for (const qint64 ckid : {qint64(0), ids.wh1, ids.wh2}) {
                stockfixture::ReportList l(stockperiod::spec(100, ckid, periodOf(period)));
                QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
                double totals[4] = {0, 0, 0, 0};
                for (int row = 0; row < l.pager.rows().size(); ++row) {
                    const qint64 spid = l.value(row, "spid").toLongLong();
                    const QString expected = fromRows(spid, ckid, periodOf(period));
                    QStringList f;
                    for (const char* c : {"kucun1", "ruku", "chuku", "kucun2"})
                        f << QString::number(l.value(row, c).toDouble());
                    const QString where = QStringLiteral("%1, %2 in %3, product %4: ").arg(when, period).arg(ckid).arg(spid);
                    QCOMPARE(where + f.join('/'), where + expected);
                    const QStringList e = expected.split('/');
                    for (int i = 0; i < 4; ++i)
                        totals[i] += e[i].toDouble();
                }
                const char* fields[] = {"kucun1", "ruku", "chuku", "kucun2"};
                for (int i = 0; i < 4; ++i)
                    QVERIFY2(qAbs(l.pager.total(QString::fromLatin1(fields[i])).toDouble() - totals[i]) < 1e-6,
                             qPrintable(QStringLiteral("%1, %2 in %3: total %4 %5, rows %6")
                                            .arg(when, period).arg(ckid)
                                            .arg(QString::fromLatin1(fields[i]), l.pager.total(QString::fromLatin1(fields[i])).toString())
                                            .arg(totals[i])));
            }
        };
        compare(QStringLiteral("first"));
        if (QTest::currentTestFailed())
            return;
        // The days read are kept now: rows written into them later still count.
        at(in, s, ids.wh1, 13, "2025-11-20 09:00:00");
        at(out, t, ids.wh2, -2, "2025-12-02 09:00:00");
        at(in, s, ids.wh1, 17, "2025-11-17 09:00:00");
        QCOMPARE(docfixture::invariantFault(), QString());
        compare(QStringLiteral("late rows"));
    }

    // The totals of all pages equal the sums of the pages' rows, whatever the
    // warehouse and period; products without a stock row shift no row.
    void totalsOfEveryPage_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("warehouse");
        QTest::newRow("no period, all") << "" << 0;
        QTest::newRow("range, all") << "range" << 0;
        QTest::newRow("range, 总仓") << "range" << 1;
        QTest::newRow("month, 分仓") << "month 2024-03" << 2;
    }
    void totalsOfEveryPage()
    {
        QFETCH(QString, period);
        QFETCH(int, warehouse);
        QSet<qint64> listed;
        listed << ids.shirt << ids.sock;
        for (qint64 id : std::as_const(products))
            listed << id;
        for (int i = 0; i < 244; ++i) {
            if (i < 100 && i % 2 == 0)
                stockfixture::addProduct(QStringLiteral("无库存%1").arg(i), ids.clothes);
            const qint64 ckid = i % 2 ? ids.wh1 : ids.wh2;
            const qint64 spid = stockfixture::addProduct(QStringLiteral("商品%1").arg(i, 3, 10, QLatin1Char('0')), ids.clothes, 1, ckid);
            listed << spid;
            setOpening(spid, i % 7, {{ckid, double(i % 7)}});
            setPrice(spid, i % 4);
            const double level = i % 7;
            if (i % 3 == 0)
                stockfixture::addMove({QStringLiteral("进货单"), spid, ckid, 2, 0, level + 2, level + 2, 0, "2024-03-12 08:00:00"});
            if (i % 3 == 1)
                stockfixture::addMove({QStringLiteral("销售单"), spid, ckid, 0, 1, level - 1, level - 1, 0, "2024-02-12 08:00:00"});
        }
        const qint64 ckid = warehouse == 0 ? 0 : warehouse == 1 ? ids.wh1 : ids.wh2;
        stockfixture::ReportList l(stockperiod::spec(100, ckid, periodNamed(period)));
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(l.pager.statusText(), QStringLiteral("总记录:250条,3页,每页显示100,当前第1页"));
        const QStringList fields{"kucun1", "jine1", "ruku", "chuku", "kucun2", "jine2"};
        QHash<QString, double> sums;
        QSet<qint64> seen;
        int rows = 0;
        for (int page = 0; page < 3; ++page) {
            if (page > 0)
                QVERIFY(l.pager.nextPage());
            for (int r = 0; r < l.pager.rows().size(); ++r, ++rows) {
                seen << l.value(r, "spid").toLongLong();
                for (const QString& f : fields)
                    sums[f] += l.value(r, qPrintable(f)).toDouble();
            }
        }
        QCOMPARE(rows, 250);
        QCOMPARE(seen, listed);
        for (const QString& f : fields)
            QVERIFY2(qAbs(l.pager.total(f).toDouble() - sums[f]) < 1e-6,
                     qPrintable(f + ": " + l.pager.total(f).toString() + " != " + QString::number(sums[f])));
        QVERIFY(sums["kucun2"] != 0);
    }

    // Pages walked forward to the end and back to the start, the last
    // page and a jump show the rows of the whole ordered set (the export's
    // statement, which sums every product in one pass) with the same
    // figures: a page sums its own products only, their partial months
    // found through the monthly summary. Names repeat, so a sort by name
    // has ties.
    void pagesShowTheWholeSet_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("warehouse");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("narrowed");  // "", a search text or "category"
        QTest::addColumn<int>("listed");
        QTest::newRow("no period") << "" << 0 << "" << "" << 15;
        QTest::newRow("range in one month, 总仓") << "range" << 1 << "" << "" << 15;
        QTest::newRow("two part months") << "two part months" << 0 << "" << "" << 15;
        QTest::newRow("two part months, 分仓") << "two part months" << 2 << "" << "" << 15;
        QTest::newRow("part, whole, part") << "part, whole, part" << 0 << "" << "" << 15;
        QTest::newRow("part, whole, part, 总仓") << "part, whole, part" << 1 << "" << "" << 15;
        QTest::newRow("month, 分仓") << "month 2024-03" << 2 << "" << "" << 15;
        QTest::newRow("two part months, by name") << "two part months" << 0 << "b.spming" << "" << 15;
        // A page's products are picked under the filter, then led into its
        // figures by their keys: the filter holds on both.
        QTest::newRow("part, whole, part, searched") << "part, whole, part" << 0 << "" << "同名" << 6;
        QTest::newRow("two part months, 总仓, one category") << "two part months" << 1 << "" << "category" << 14;
    }
    void pagesShowTheWholeSet()
    {
        QFETCH(QString, period);
        QFETCH(int, warehouse);
        QFETCH(QString, sort);
        QFETCH(QString, narrowed);
        QFETCH(int, listed);
        // Moves on both sides of every edge of the periods, in both warehouses.
        const QStringList times{"2024-01-15 09:00:00", "2024-01-25 09:00:00", "2024-02-10 09:00:00", "2024-02-25 09:00:00",
                                "2024-03-02 09:00:00", "2024-03-12 09:00:00", "2024-03-20 09:00:00"};
        for (int i = 0; i < 9; ++i) {
            const qint64 ckid = i % 2 ? ids.wh1 : ids.wh2;
            const qint64 spid = stockfixture::addProduct(i % 3 ? QStringLiteral("同名") : QStringLiteral("商品%1").arg(i),
                                                         ids.clothes, 20, ckid);
            setOpening(spid, 20, {{ckid, 20}});
            setPrice(spid, 1 + i % 3);
            double level = 20;
            for (int t = 0; t < times.size(); ++t) {
                if ((t + i) % 3 == 0)
                    continue;
                const double in = t % 2 ? 0 : 1 + i, out = t % 2 ? 1 : 0;
                level += in - out;
                const int hong = (t + i) % 5 == 0 ? 1 : 0;
                stockfixture::addMove({QStringLiteral("进货单"), spid, ckid, in, out, level, level, hong, times[t]});
                if (hong)
                    level -= in - out;
            }
        }
        const qint64 ckid = warehouse == 0 ? 0 : warehouse == 1 ? ids.wh1 : ids.wh2;
        const ListSpec spec = stockperiod::spec(2, ckid, periodNamed(period));
        stockfixture::ReportList l(spec);
        if (!sort.isEmpty())
            l.pager.setSort(sort, false);
        if (narrowed == "category") {
            ListFilter f;
            f.where = QStringLiteral("b.leiid=:f_lei");
            l.pager.setFilter(f.bind(QStringLiteral("f_lei"), ids.clothes));
        } else if (!narrowed.isEmpty())
            l.pager.setSearch(spec.searchFields, narrowed);
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        const pagewalk::Rows whole = pagewalk::wholeSet(l.conn, l.pager);
        QCOMPARE(whole.size(), listed);
        QCOMPARE(l.pager.pages(), (listed + 1) / 2);
        pagewalk::compareEveryWalk(l.pager, whole);
    }
};

MIRL_TEST_GUILESS_MAIN(TestStockPeriod)
#include "tst_stockperiod.moc"

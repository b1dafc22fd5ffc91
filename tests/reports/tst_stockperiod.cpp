// The stock period summary's figures on both engines: opening, in, out and
// closing with their values over a date range, a month and no period, over
// all warehouses and one, transfers, reversed rows, the fall-backs to the
// opening stock; the totals of every page; and pages that show the
// whole ordered set however they are reached.
#include "StockFixture.h"
#include "reports/StockPeriod.h"
#include "support/PageWalk.h"
#include "support/TestMain.h"

#include <QSet>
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

    // Pages walked by seek (forward to the end, back to the start), the last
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

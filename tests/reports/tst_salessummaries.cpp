// Sales by customer and sales profit on both engines: a customer's net
// figures, which partners and lines count, pages that add up to the total
// and show the whole set however they are reached,
// a literal search; the profit rows' totals and the margin of the totals,
// reversed rows counting nothing, and the period and store narrowing exactly.
#include "SalesFixture.h"
#include "controls/ListPager.h"
#include "data/AdoConn.h"
#include "reports/SalesByCustomer.h"
#include "reports/SalesProfit.h"
#include "support/PagePlan.h"
#include "support/PageWalk.h"
#include "support/RecordingConn.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace salesfixture;

namespace {
// A line of `dwid` sold (sold > 0) or taken back.
void customerLine(const Ids& i, qint64 dwid, double sold, double returned, double amount, int hong = 0)
{
    addLine({returned > 0 ? QStringLiteral("销售退货单") : QStringLiteral("销售单"), "XS-C", i.shirt, dwid, i.store1,
             i.handler1, i.cash, i.wh1, sold, returned, amount, amount, hong, "2024-05-02 10:00:00"});
}

struct SummaryList {
    RecordingConn conn;
    ListPager pager{conn};
    explicit SummaryList(const ListSpec& spec) { pager.setSpec(spec); }
    QString value(int row, const char* field) const
    {
        return pager.rows()[row][pager.columnIndex(field)].toString();
    }
    QStringList column(const char* field) const
    {
        QStringList out;
        for (int r = 0; r < pager.rows().size(); ++r)
            out << value(r, field);
        return out;
    }
};
}

class TestSalesSummaries : public QObject {
    Q_OBJECT
    TestDb db;
    Ids ids;

private Q_SLOTS:
    void initTestCase() { docfixture::openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { ids = seed(); }

    void customerFigures()
    {
        customerLine(ids, ids.customer1, 2, 0, 100);
        customerLine(ids, ids.customer1, 0, 1, 30);
        customerLine(ids, ids.customer1, 5, 0, 500, 1);  // reversed: nothing
        customerLine(ids, ids.customer2, 1, 0, 10, 1);   // all its lines reversed: no row
        const qint64 trade = addPartner(QStringLiteral("往来甲"), QStringLiteral("往来单位"));
        customerLine(ids, trade, 3, 0, 300);             // not a customer: no row, not in the total
        addPartner(QStringLiteral("客户丙"), QStringLiteral("客户"));  // no lines: no row
        addLine({QStringLiteral("零售单"), "LS-C", ids.sock, 0, ids.store2, ids.handler2, ids.card, ids.wh2, 1, 0, 20, 20, 0,
                 "2024-05-03 10:00:00"});  // retail: partner 0

        SummaryList l(salesbycustomer::spec(100));
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(l.column("danwei"), QStringList{"客户甲"});
        QCOMPARE(l.pager.rows()[0][l.pager.columnIndex("hjxs")].toDouble(), 2.0);
        QCOMPARE(l.pager.rows()[0][l.pager.columnIndex("hjtui")].toDouble(), 1.0);
        QCOMPARE(l.pager.rows()[0][l.pager.columnIndex("hjjine")].toDouble(), 70.0);
        QCOMPARE(l.pager.rowCount(), 1);
        QCOMPARE(l.pager.total("hjxs").toDouble(), 2.0);
        QCOMPARE(l.pager.total("hjtui").toDouble(), 1.0);
        QCOMPARE(l.pager.total("hjjine").toDouble(), 70.0);
    }

    void pagesAddUpToTheTotal()
    {
        CAdoConn c;
        for (int n = 0; n < 250; ++n) {
            const qint64 dwid = addPartner(QStringLiteral("批量客户%1").arg(n), QStringLiteral("客户"));
            customerLine(ids, dwid, 1, 0, n + 1);
            if (n % 50 == 0)
                addPartner(QStringLiteral("无销售%1").arg(n), QStringLiteral("客户"));  // customers between without lines
        }
        SummaryList l(salesbycustomer::spec(100));
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(l.pager.rowCount(), 250);
        QCOMPARE(l.pager.pages(), 3);
        double sum = 0;
        int rows = 0;
        for (int p = 0; p < 3; ++p) {
            QVERIFY(l.pager.goToPage(p));
            for (const QString& v : l.column("hjjine"))
                sum += v.toDouble();
            rows += l.pager.rows().size();
        }
        QCOMPARE(rows, 250);
        QCOMPARE(l.pager.rows().size(), 50);
        QCOMPARE(sum, 250.0 * 251 / 2);
        QCOMPARE(l.pager.total("hjjine").toDouble(), sum);
        QCOMPARE(l.pager.total("hjxs").toDouble(), 250.0);
    }

    // Pages walked both ways, the last page and a jump show the
    // customers of the whole set (the export's statement, one pass over
    // every customer's lines) with the same figures: a page reads only its
    // own customers' lines. Customers without lines, only reversed lines or
    // of another kind stand between them; a search narrows both alike.
    void customerPagesShowTheWholeSet_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        QTest::newRow("all") << "" << 40;
        QTest::newRow("searched") << "客户1" << 11;
    }
    void customerPagesShowTheWholeSet()
    {
        QFETCH(QString, typed);
        QFETCH(int, rows);
        for (int n = 0; n < 40; ++n) {
            const qint64 dwid = addPartner(QStringLiteral("翻页客户%1").arg(n), QStringLiteral("客户"));
            for (int line = 0; line <= n % 4; ++line)
                customerLine(ids, dwid, line + 1, line == 2 ? 1 : 0, 10 * n + line, line == 3 ? 1 : 0);
            if (n % 6 == 0)
                customerLine(ids, addPartner(QStringLiteral("冲红客户%1").arg(n), QStringLiteral("客户")), 1, 0, 5, 1);
            if (n % 9 == 0)
                customerLine(ids, addPartner(QStringLiteral("往来%1").arg(n), QStringLiteral("往来单位")), 1, 0, 5);
        }
        ListSpec spec = salesbycustomer::spec(7);
        SummaryList l(spec);
        l.pager.setSearch(spec.searchFields, typed);
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        const pagewalk::Rows whole = pagewalk::wholeSet(l.conn, l.pager);
        QCOMPARE(whole.size(), rows);
        QCOMPARE(l.pager.rowCount(), qint64(rows));
        pagewalk::compareEveryWalk(l.pager, whole);
        double amount = 0;
        for (const auto& row : whole)
            amount += row[l.pager.columnIndex("hjjine")].toDouble();
        QCOMPARE(l.pager.total("hjjine").toDouble(), amount);
    }

    // SQLite walks the totals rows' key for every page, with the store's
    // statistics or without, where few customers have bought and where most
    // have: led by the customers it walked them all looking for totals
    // (few), or read every totals row (few, statistics) or every customer
    // (most, statistics) and sorted them for each page.
    void customerPagesWalkTheTotalsKey_data()
    {
        QTest::addColumn<int>("every");  // one customer in `every` has no totals row (0: one in 25 has one)
        QTest::newRow("few bought") << 0;
        QTest::newRow("most bought") << 3;
    }
    void customerPagesWalkTheTotalsKey()
    {
        QFETCH(int, every);
        if (db.isPostgres())
            QSKIP("PostgreSQL merges the customers with their totals");
        QVERIFY(docfixture::exec("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 3000) "
                     "INSERT INTO dian.danwei (userid, danwei, lei) SELECT 1, '稀客' || i, '客户' FROM c"));
        QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO dian.dwxiaoshou (userid, dwid, xiaoshou, tuihuo, jine, shu) "
                                                "SELECT userid, dwid, 1, 0, 10, 1 FROM dian.danwei WHERE userid=1 AND danwei LIKE '稀客%' AND %1")
                                     .arg(every == 0 ? QStringLiteral("dwid % 25 = 0") : QStringLiteral("dwid % %1 <> 0").arg(every))));
        CAdoConn conn;
        const PagedQuery q = salesbycustomer::spec(100).query;
        for (const bool analysed : {false, true}) {
            if (analysed)
                QVERIFY(docfixture::exec("ANALYZE"));
            struct Shape {
                const char* name;
                qint64 offset;
                bool reversed;
            };
            for (const Shape& s : {Shape{"first", 0, false}, Shape{"second", 100, false}, Shape{"middle", 1000, false},
                                   Shape{"near the end", 100, true}, Shape{"last", 0, true}}) {
                const QStringList plan = pageplan::sqlitePlan(conn, q, s.offset, s.reversed);
                const QString text = plan.join('\n');
                const QString where = QStringLiteral("%1 page%2:\n%3").arg(s.name, analysed ? " (statistics)" : "", text);
                // A page past the second picks its keys first, walking the same index.
                const QString lead = plan.value(plan.value(0) == QLatin1String("CO-ROUTINE mirl_page") ? 1 : 0);
                QVERIFY2(lead.startsWith("SEARCH t USING INDEX ux_dwxiaoshou_userid_dwid (userid=?"), qPrintable(where));
                // No sort but of the page's own rows, once its keys are picked.
                QVERIFY2(!text.section(QStringLiteral("SCAN mirl_page"), 0, 0).contains("TEMP B-TREE"), qPrintable(where));
            }
        }
    }

    void customerSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("quote and percent literally") << "'%" << QStringList{"A'%B"};
        QTest::newRow("underscore literally") << "_" << QStringList{"C_D"};
        QTest::newRow("by contact") << "老王" << QStringList{"A'%B"};
        QTest::newRow("nothing") << "可乐" << QStringList();
    }
    void customerSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        for (const auto& [name, contact] : QList<QPair<QString, QString>>{{"A'%B", "老王"}, {"AxB", ""}, {"C_D", ""}, {"CxD", ""}})
            customerLine(ids, addPartner(name, QStringLiteral("客户"), contact), 1, 0, 10);
        SummaryList l(salesbycustomer::spec(100));
        l.pager.setSearch(salesbycustomer::spec(100).searchFields, typed);
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(l.column("danwei"), names);
        QCOMPARE(l.pager.rowCount(), qint64(names.size()));
        QCOMPARE(l.pager.total("hjjine").toDouble(), 10.0 * names.size());
    }

    void profitTotals_data()
    {
        QTest::addColumn<int>("which");  // 0 all, 1 2024-05, 2 分店, 3 2024-05 in 分店, 4 nothing
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QList<double>>("totals");  // amount, cost, profit, margin
        QTest::newRow("all, a reversed row counts nothing") << 0 << QStringList{"XS-1", "XS-2", "XS-3", "LS-1"}
                                                            << QList<double>{170, 100, 70, 70.0 / 170 * 100};
        QTest::newRow("a month") << 1 << QStringList{"XS-1", "XS-2", "XS-3"} << QList<double>{150, 90, 60, 40};
        QTest::newRow("a store") << 2 << QStringList{"XS-2", "LS-1"} << QList<double>{70, 40, 30, 30.0 / 70 * 100};
        QTest::newRow("a month in a store") << 3 << QStringList{"XS-2"} << QList<double>{50, 30, 20, 40};
        QTest::newRow("nothing: margin 0") << 4 << QStringList() << QList<double>{0, 0, 0, 0};
    }
    void profitTotals()
    {
        QFETCH(int, which);
        QFETCH(QStringList, numbers);
        QFETCH(QList<double>, totals);
        const QString xs = QStringLiteral("销售单");
        addCost({xs, "XS-1", ids.shirt, ids.store1, ids.handler1, 100, 60, 0, "2024-05-02 10:00:00"});
        addCost({xs, "XS-2", ids.sock, ids.store2, ids.handler1, 50, 30, 0, "2024-05-31 23:59:59"});
        addCost({xs, "XS-3", ids.hat, ids.store1, ids.handler2, 200, 100, 1, "2024-05-10 10:00:00"});
        addCost({QStringLiteral("零售单"), "LS-1", ids.hat, ids.store2, ids.handler2, 20, 10, 0, "2024-06-01 00:00:00"});
        salesprofit::Scope scope;
        if (which == 1 || which == 3)
            scope.period = dialect::Period::month(2024, 5);
        if (which == 2 || which == 3)
            scope.did = ids.store2;
        if (which == 4)
            scope.period = dialect::Period::month(2025, 1);
        SummaryList l(salesprofit::spec(100, scope));
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(l.column("bianhao"), numbers);
        const QList<double> got{l.pager.total("jine").toDouble(), l.pager.total("jinjia").toDouble(),
                                l.pager.total("maoli").toDouble(), l.pager.total("maolilv").toDouble()};
        for (int k = 0; k < 4; ++k)
            QVERIFY2(qAbs(got[k] - totals[k]) < 1e-9, qPrintable(QStringLiteral("total %1: %2").arg(k).arg(got[k])));
        if (!numbers.isEmpty())  // the stored margin as stored
            QCOMPARE(l.pager.rows()[0][l.pager.columnIndex("maolilv")].toDouble(), 40.0);
    }
};

MIRL_TEST_GUILESS_MAIN(TestSalesSummaries)
#include "tst_salessummaries.moc"

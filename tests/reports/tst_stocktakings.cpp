// The lists of posted stocktakings and of one stocktaking's lines on both
// engines: the difference figures and totals, the periods that select a
// stocktaking (its last day whole), the inner joins that drop a stocktaking
// without its handler or warehouse, and the lines of the one document
// narrowed by category path, search and sort.
#include "StockFixture.h"
#include "masterdata/ProductList.h"
#include "reports/Stocktakings.h"
#include "support/TestMain.h"

#include <QtTest>


namespace {
// A posted stocktaking's header row: book and counted quantity and amount.
void addStocktaking(const QString& number, qint64 ckid, double shu1, double shu2, double jine1, double jine2,
                    const QString& time, qint64 ygid = docfixture::ids().employee)
{
    // The difference is not stored here; the lists supply it as shu3 and jine3. The default
    // handler is looked up at each call, so it follows the ids in force at that moment.
    CAdoConn c;
    // Insert gives back the new row's key, so a value above 0 shows that the row was stored.
    QVERIFY(c.Insert("dian.pandian", {{"userid", 1}, {"bianhao", number}, {"ygid1", ygid}, {"ckid", ckid}, {"shu1", shu1},
                                      {"shu2", shu2}, {"jine1", jine1}, {"jine2", jine2}, {"shijian", time},
                                      {"beizhu", QStringLiteral("备注") + number}},
                     "pdid") > 0);
}

// A line of stocktaking `number`.
void addCountLine(const QString& number, qint64 spid, double shu1, double shu2, double jia)
{
    // The amounts are derived from the price: 10 booked and 8 counted at 5 give 50 and 40, the
    // same figures as the header of PD-1. The line is tied to its header by the document number
    // alone; its warehouse is left at 0.
    CAdoConn c;
    QVERIFY(c.Insert("dian.djpandian", {{"userid", 1}, {"bianhao", number}, {"ygid1", docfixture::ids().employee},
                                        {"ckid", 0}, {"spid", spid}, {"shu1", shu1}, {"shu2", shu2}, {"jia", jia},
                                        {"jine1", shu1 * jia}, {"jine2", shu2 * jia}, {"ldshijian", "2014-05-31 18:00:00"},
                                        {"zzshijian", "2014-05-31 18:00:00"}, {"ygid2", 0}, {"beizhu", QString()},
                                        {"guozang", QStringLiteral("过")}},
                     "djpdid") > 0);
}
}

class TestStocktakings : public QObject {
    Q_OBJECT
    TestDb db;
    stockfixture::Ids ids;

private Q_SLOTS:
    void initTestCase() { docfixture::openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        // Seeding comes first because the stocktakings below refer to the warehouse ids it
        // returns.
        ids = stockfixture::seed();
        // The four posting times sit on the edges of May 2014: the last second of April, the first
        // of May, the evening of May's last day and the first second of June. A period that is off
        // by one second or cuts its last day short picks the wrong numbers.
        addStocktaking("PD-1", ids.wh1, 10, 8, 50, 40, "2014-04-30 23:59:59");
        addStocktaking("PD-2", ids.wh2, 2.5, 2.5, 10, 10, "2014-05-01 00:00:00");
        addStocktaking("PD-3", ids.wh1, 0, 0, 0, 0, "2014-05-31 18:00:00");
        addStocktaking("PD-4", ids.wh1, 1, 3, 4, 12.5, "2014-06-01 00:00:00");
    }

    void figuresAndTotals()
    {
        // The range ends on May 31, which leaves out PD-4. PD-3 is listed although all its figures
        // are 0.
        stockfixture::ReportList l(stocktakings::listSpec(100), stocktakings::ofPeriod(dialect::Period::days(QDate(2014, 4, 1), QDate(2014, 5, 31))));
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(l.column("bianhao"), (QStringList{"PD-1", "PD-2", "PD-3"}));
        QCOMPARE(l.value(0, "cangku"), QStringLiteral("总仓"));
        QVERIFY(!l.value(0, "jingshou").isEmpty());
        // The difference is counted minus book, so a shortage is negative: 8 - 10 = -2, and for
        // the amount 40 - 50 = -10.
        QCOMPARE(l.value(0, "shu3").toDouble(), -2.0);
        QCOMPARE(l.value(0, "jine3").toDouble(), -10.0);
        QCOMPARE(l.value(1, "shu3").toDouble(), 0.0);
        // The totals add up the three listed rows: 10 + 2.5 + 0 = 12.5 booked and 8 + 2.5 + 0 =
        // 10.5 counted, which leaves -2 as the total difference.
        QCOMPARE(l.pager.total("shu1").toDouble(), 12.5);
        QCOMPARE(l.pager.total("shu2").toDouble(), 10.5);
        QCOMPARE(l.pager.total("shu3").toDouble(), -2.0);
        QCOMPARE(l.pager.total("jine1").toDouble(), 60.0);
        QCOMPARE(l.pager.total("jine3").toDouble(), -10.0);
    }

    // A stocktaking counts in a period by its posting time; the last day is whole.
    void periods_data()
    {
        // The year also selects the kind of period: above 0 a calendar month, 0 the fixed range of
        // days in periods(), below 0 no period at all.
        QTest::addColumn<int>("year");   // 0: a range of days
        QTest::addColumn<int>("month");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("2014-05") << 2014 << 5 << QStringList{"PD-2", "PD-3"};
        // Must select the same as the month above. PD-3, posted at 18:00 on the end day, would be
        // lost if the range stopped at that day's midnight.
        QTest::newRow("2014-05-01 to 2014-05-31") << 0 << 0 << QStringList{"PD-2", "PD-3"};
        QTest::newRow("2014-04") << 2014 << 4 << QStringList{"PD-1"};
        QTest::newRow("all periods") << -1 << 0 << QStringList{"PD-1", "PD-2", "PD-3", "PD-4"};
    }
    void periods()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QStringList, numbers);
        // Both period branches are wrapped in std::optional so that the conditional expression has
        // one type; an empty optional leaves the list unrestricted.
        const std::optional<dialect::Period> p = year > 0    ? std::optional(dialect::Period::month(year, month))
                                                 : year == 0 ? std::optional(dialect::Period::days(QDate(2014, 5, 1), QDate(2014, 5, 31)))
                                                             : std::nullopt;
        stockfixture::ReportList l(stocktakings::listSpec(100), stocktakings::ofPeriod(p));
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(l.column("bianhao"), numbers);
        // The pager's count has to agree with the rows it lists.
        QCOMPARE(l.pager.rowCount(), numbers.size());
    }

    // Inner joins: without its handler or warehouse row a stocktaking is neither listed nor counted.
    void handlerOrWarehouseGone_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("handler") << "yuangong";
        QTest::newRow("warehouse") << "cangku";
    }
    void handlerOrWarehouseGone()
    {
        QFETCH(QString, table);
        CAdoConn c;
        // A handler or warehouse made just for PD-9, so deleting it leaves the other four
        // stocktakings with both their partners.
        const qint64 gone = table == "yuangong" ? c.Insert("dian.yuangong", {{"userid", 1}, {"ming", QStringLiteral("离职")}}, "ygid")
                                                : c.Insert("dian.cangku", {{"userid", 1}, {"cangku", QStringLiteral("拆仓")}}, "ckid");
        QVERIFY(gone > 0);
        if (table == "yuangong")
            addStocktaking("PD-9", ids.wh1, 7, 7, 7, 7, "2014-05-02 10:00:00", gone);
        else
            addStocktaking("PD-9", gone, 7, 7, 7, 7, "2014-05-02 10:00:00");
        stockfixture::ReportList before(stocktakings::listSpec(100));
        QVERIFY(before.pager.refresh());
        // Shows that PD-9 was listed while its partner row existed; without this check the result
        // after the delete would prove nothing.
        QCOMPARE(before.pager.rowCount(), 5);
        QVERIFY(docfixture::exec(QStringLiteral("DELETE FROM dian.%1 WHERE %2=%3")
                                     .arg(table, table == "yuangong" ? "ygid" : "ckid").arg(gone)));
        stockfixture::ReportList after(stocktakings::listSpec(100));
        QVERIFY(after.pager.refresh());
        QCOMPARE(after.column("bianhao"), (QStringList{"PD-1", "PD-2", "PD-3", "PD-4"}));
        // 10 + 2.5 + 0 + 1 = 13.5. The total leaves out PD-9 as well; its 7 would make it 20.5.
        QCOMPARE(after.pager.total("shu1").toDouble(), 13.5);
    }

    void linesOfOneDocument_data()
    {
        QTest::addColumn<QString>("category");  // the tree's choice: "" none
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("every line") << "" << "" << QStringList{"衬衫", "棉袜", "羊毛衫"};
        // The filter goes by the category's path and not by its name, so 内衣 does not count as part
        // of 衣 although its name contains that character.
        QTest::newRow("衣 is not 内衣/袜") << "衣" << "" << QStringList{"衬衫", "羊毛衫"};
        QTest::newRow("内衣 and below") << "内衣" << "" << QStringList{"棉袜"};
        // 羊, then anything, then 衫: this finds 羊毛衫 but not 衬衫, which has no 羊.
        QTest::newRow("a blank means anything between") << "" << "羊 衫" << QStringList{"羊毛衫"};
        // The search covers the product code as well as the name.
        QTest::newRow("a code") << "" << "棉袜-BM" << QStringList{"棉袜"};
    }
    void linesOfOneDocument()
    {
        QFETCH(QString, category);
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        // A third product, in the same category as the shirt, so that the category and the search
        // can each be seen to pick some lines and leave others.
        const qint64 wool = stockfixture::addProduct(QStringLiteral("羊毛衫"), ids.clothes, 1, ids.wh1);
        addCountLine("PD-1", ids.shirt, 10, 8, 5);
        addCountLine("PD-1", ids.sock, 2.5, 2.5, 4);
        addCountLine("PD-1", wool, 0, 0, 3);
        addCountLine("PD-2", ids.shirt, 1, 1, 1);  // another document's line
        ListFilter f;
        // Any non-empty choice other than 衣 is taken as the underwear category, so a data row for
        // a further category needs a branch here. An empty choice keeps the default filter, which
        // restricts nothing.
        if (!category.isEmpty())
            f = productlist::categoryFilter(stockfixture::pathOf(category == "衣" ? ids.clothes : ids.underwear), QStringLiteral("b.leiid"));
        const ListSpec s = stocktakings::linesSpec(100, "PD-1");
        stockfixture::ReportList l(s, f, search);
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(l.column("spming"), names);
        // Only the unfiltered case lists all three lines, so the figures are checked there: 10 +
        // 2.5 + 0 = 12.5 booked, and 50 + 10 + 0 = 60 for their amount. The 1 from PD-2 would show
        // up in both.
        if (names.size() == 3) {
            QCOMPARE(l.value(0, "shu3").toDouble(), -2.0);
            QCOMPARE(l.value(0, "jine3").toDouble(), -10.0);
            QCOMPARE(l.pager.total("shu1").toDouble(), 12.5);
            QCOMPARE(l.pager.total("jine1").toDouble(), 60.0);
            QVERIFY(!l.pager.total("jia").isValid());  // the price has no total
        }
    }
};

MIRL_TEST_GUILESS_MAIN(TestStocktakings)
#include "tst_stocktakings.moc"

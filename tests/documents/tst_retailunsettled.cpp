// Counter sales kept unsettled, on both engines: the settlement posts each
// under the time it was made with exact values, releases its card payment
// and leaves the member as keeping the sale left it; the void gives back
// what keeping gave; two computers settling the same list, or voiding a sale
// being settled, act once; a sale whose unit fails stays listed untouched;
// the list's filters narrow the settlement; the list exports.
#include "RetailFixture.h"
#include "controls/ListPager.h"
#include "controls/find/Filter.h"
#include "data/Dialect.h"
#include "data/Money.h"
#include "documents/JournalList.h"
#include "documents/retail/RetailCounter.h"
#include "documents/retail/RetailTexts.h"
#include "documents/retail/UnsettledSales.h"
#include "reports/SalesLines.h"
#include "reports/SalesProfit.h"
#include "reports/StockMovements.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QMutex>
#include <QtTest>

using namespace docfixture;

namespace {
// The ids are asked for at each call, because init() seeds the counter again before every test.
qint64 unsettledProduct() { return retailfixture::ids().product; }
qint64 unsettledMember() { return retailfixture::ids().memberM; }
// Reads one figure of the seeded member. The column name is spliced into the SQL text, so pass
// only literal column names.
double unsettledMemberFigure(const char* column) { return value(QStringLiteral("SELECT %1 FROM dian.hy WHERE hyid=%2").arg(QLatin1String(column)).arg(unsettledMember())); }

// A sale kept at the counter (直接结存过账 off): P × quantity at `amount`,
// for `member`, with `card` of it paid from the member's card; then given
// the number and time `number` and `made` when asked.
QString keepSale(const QString& member, const QString& quantity, const QString& amount, double card = 0,
             const QString& number = QString(), const QString& made = QString())
{
    // An empty number means that nothing was kept. It is handed back as it is, so callers check
    // for it before they go on.
    const QString kept = retailfixture::sell(member, quantity, amount, card);
    if (kept.isEmpty() || number.isEmpty())
        return kept;
    // The three tables are tied together by bianhao alone, so all of them are renamed. A row left
    // under the first number, such as the card payment in hyczmx, would no longer belong to the
    // sale.
    for (const char* t : {"djlinshou", "djlinshoujc", "hyczmx"})
        exec(QStringLiteral("UPDATE dian.%1 SET bianhao='%2' WHERE bianhao='%3'").arg(QLatin1String(t), number, kept));
    // The two tables keep the time under different column names, jyshijian here and shijian below.
    // `made` has to be given whenever `number` is, or an empty time would be written.
    exec(QStringLiteral("UPDATE dian.djlinshou SET jyshijian='%1' WHERE bianhao='%2'").arg(made, number));
    exec(QStringLiteral("UPDATE dian.djlinshoujc SET shijian='%1' WHERE bianhao='%2'").arg(made, number));
    return number;
}

// The time of a table's row of sale `number`, as "yyyy-MM-dd HH:mm:ss" on both engines.
QString firstRowTime(const QString& table, const QString& number)
{
    CAdoConnYonghu any;
    return dialect::timeText(any.Scalar(Sql(QStringLiteral("SELECT shijian FROM dian.%1 WHERE bianhao='%2'").arg(table, number))));
}
}

// One database serves all the tests, while the data is seeded anew for each. That is why the tests
// may compare whole tables with fixed counts, such as one row in dian.liushui. Most tests keep a
// sale with keepSale(), act on it through the unsettled functions and then read the tables
// directly.
class TestRetailUnsettled : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        retailfixture::seedCounter(false);
        // The fault hook is global and outlives a test. A failed check returns from its test at
        // once, and failedSaleStaysListed() ends with the hook still set, so it is cleared here
        // for whatever runs next.
        unsettled::settleFault() = nullptr;
    }

    void settledUnderItsOwnTime()
    {
        // Stock 10 at 5; a posted purchase at 6 gives the cost.
        for (const char* t : {"kucun", "ckkucun"})
            QVERIFY(exec(QStringLiteral("UPDATE dian.%1 SET kucun=10, jia=5, zonge=50 WHERE spid=%2").arg(QLatin1String(t)).arg(unsettledProduct())));
        // The purchase price of 6 differs on purpose from the stock's average of 5. The checks
        // below can then tell which of the two a figure came from.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djjintui (userid, bianhao, lei, spid, shu, jia, jine, guozang) "
                                    "VALUES (1, 'JH-X', '进货单', %1, 1, 6, 6, '过')").arg(unsettledProduct())));
        // The purchase has its own journal row, which is why the journal checks further down ask
        // for lei='零售单'.
        QVERIFY(exec("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, hong, beizhu) "
                     "VALUES (1, 'JH-X', 0, '进货单', 0, 0, 0, 6, 6, 0, '')"));
        const QString number = keepSale(QString(), "2", "30", 0, "LS-2015-12-30-003", "2015-12-30 10:00:00");
        QCOMPARE(number, QStringLiteral("LS-2015-12-30-003"));
        // Both figures are read after the sale is kept, so the differences checked later come from
        // the settlement alone.
        const qint64 logRows = count("yonghu.rizhi");
        const double performance = value("SELECT jine FROM dian.ygyeji");

        ScriptedPrompter p;
        p.answerYes();
        // The settlement takes a query for the numbers and not a list of them. The screen can thus
        // pass whatever its list is showing, as filtersNarrowTheSettlement() does.
        QVERIFY(unsettled::settleListed(Sql("SELECT bianhao FROM dian.djlinshoujc WHERE userid=:userid")));
        QCOMPARE(p.questions, QStringList{unsettled::kConfirmSettle});
        // The stock leaves at its average price: 10 - 2 = 8 pieces, 50 - 2 × 5 = 40 in value, and
        // 40 / 8 = 5. The total and the warehouse row must agree.
        QCOMPARE(stockRow(unsettledProduct()), QStringLiteral("8/40/5"));
        QCOMPARE(stockRow(unsettledProduct(), ids().warehouse), QStringLiteral("8/40/5"));
        // The cost comes from the purchase price, 2 × 6 = 12, and not from the average of 5, which
        // would give 10. The profit is then 30 - 12 = 18, and 18 / 30 is 60 percent.
        QCOMPARE(value("SELECT jinjia FROM dian.spxschengben"), 12.0);
        QCOMPARE(value("SELECT maoli FROM dian.spxschengben"), 18.0);
        QCOMPARE(value("SELECT maolilv FROM dian.spxschengben"), 60.0);
        QCOMPARE(value("SELECT shu FROM dian.spxs"), 2.0);
        // The average selling price is 30 / 2 = 15.
        QCOMPARE(value("SELECT junjia FROM dian.spxs"), 15.0);
        QCOMPARE(value("SELECT jine FROM dian.spxs"), 30.0);
        // The yearly analysis must follow the time of the sale and not the day of the settlement:
        // the year is 2015 and the quantity and amount go to the shier columns.
        QCOMPARE(value("SELECT nian FROM dian.spxsfenxi"), 2015.0);
        QCOMPARE(value("SELECT shiershu FROM dian.spxsfenxi"), 2.0);
        QCOMPARE(value("SELECT shierjine FROM dian.spxsfenxi"), 30.0);
        // The yi and shiyi columns have names close to shier, so a mix-up of months would show
        // here.
        QCOMPARE(value("SELECT yishu + yijine + shiyishu + shiyijine FROM dian.spxsfenxi"), 0.0);
        // All five tables must carry the time the sale was made. A row stamped with the time of
        // the settlement would fail here.
        for (const char* t : {"spmingxi", "spxsmingxi", "spxschengben", "liushui", "mingxi"})
            QCOMPARE(firstRowTime(QLatin1String(t), number), QStringLiteral("2015-12-30 10:00:00"));
        // The two columns are joined so that one comparison checks both the direction and the
        // account of the money entry.
        QCOMPARE(text("SELECT shouzhi || km_bianhao FROM dian.mingxi"), QStringLiteral("收入S001"));
        QCOMPARE(value("SELECT jine FROM dian.mingxi"), 30.0);
        QCOMPARE(value("SELECT jine FROM dian.liushui WHERE lei='零售单'"), 30.0);
        QCOMPARE(value("SELECT jine2 FROM dian.liushui WHERE lei='零售单'"), 30.0);
        // The settlement writes exactly one log line, and the next check makes sure that it is the
        // settlement's own.
        QCOMPARE(count("yonghu.rizhi"), logRows + 1);
        QCOMPARE(count("yonghu.rizhi", "neirong='零售结存'"), 1);
        QCOMPARE(value("SELECT jine FROM dian.ygyeji"), performance + 30);
        // The sale itself stays in djlinshou and is marked 过. Only its entry in djlinshoujc, from
        // which the unsettled list is read, goes away.
        QCOMPARE(count("dian.djlinshou", "guozang='过'"), 1);
        QCOMPARE(count("dian.djlinshoujc"), 0);
        QCOMPARE(invariantFault(), QString());
        // The list is empty, its total 0.00.
        CAdoConn conn2;
        ListPager pager(conn2);
        pager.setSpec(unsettled::listSpec());
        QVERIFY(pager.refresh());
        QCOMPARE(pager.rowCount(), 0);
        QCOMPARE(pager.total(QStringLiteral("jine")).toDouble(), 0.0);
    }

    // Settled into a month whose lists were read before: the ended days'
    // kept key bounds (the day of the sale kept as empty) take in the
    // sale's rows, which the three period lists then show.
    void settledIntoReadDaysIsListed()
    {
        for (const char* t : {"kucun", "ckkucun"})
            QVERIFY(exec(QStringLiteral("UPDATE dian.%1 SET kucun=10, jia=5, zonge=50 WHERE spid=%2").arg(QLatin1String(t)).arg(unsettledProduct())));
        // The values common to the three tables. Each insert adds its own last column, so the
        // column order in all three must match this string.
        const QString early = QStringLiteral("'OLD', %1, '零售单', '2015-12-01 09:00:00', 0").arg(unsettledProduct());
        QVERIFY(exec("INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, shijian, hong, chuku) VALUES (1, " + early + ", 1)"));
        QVERIFY(exec("INSERT INTO dian.spxsmingxi (userid, bianhao, spid, lei, shijian, hong, xiaoshou) VALUES (1, " + early + ", 1)"));
        QVERIFY(exec("INSERT INTO dian.spxschengben (userid, bianhao, spid, lei, shijian, hong, jine) VALUES (1, " + early + ", 1)"));
        const dialect::Period december = dialect::Period::month(2015, 12);
        // Reads the three lists afresh, each with a connection and pager of its own. A result
        // packs the counted rows and the loaded rows into one number: 11 is one counted and one
        // loaded, 22 is two and two, and -1 is a failed refresh. This reads clearly only below ten
        // rows.
        const auto listed = [&] {
            QList<qint64> counts;
            for (ListSpec spec : {stockmoves::spec(10), saleslines::spec(10, {december}), salesprofit::spec(10, {december})}) {
                CAdoConn conn;
                ListPager pager(conn);
                pager.setSpec(spec);
                // The stock movements take their period as a filter, while the other two lists
                // were given it when their specs were built.
                if (spec.title == stockmoves::kTitle)
                    pager.setFilter(stockmoves::ofPeriod(december));
                counts << (pager.refresh() ? pager.rowCount() * 10 + pager.rows().size() : -1);
            }
            return counts;
        };
        // This first reading matters beyond its result, because it is what stores the bounds of
        // each day that the settlement must later widen.
        QCOMPARE(listed(), (QList<qint64>{11, 11, 11}));
        // Three lists times the 31 days of December make 93 stored entries.
        QCOMPARE(count("dian.jianfanwei", "quan=1"), 3 * 31);
        // The sale falls on the 30th, a day that the reading above found empty. The only earlier
        // row is on the 1st.
        const QString number = keepSale(QString(), "2", "30", 0, "LS-2015-12-30-003", "2015-12-30 10:00:00");
        QString error;
        QCOMPARE(unsettled::settleSale(number, &error), unsettled::Outcome::Done);
        // If the stored bounds of the 30th had stayed empty, the lists would still answer 11 here.
        QCOMPARE(listed(), (QList<qint64>{22, 22, 22}));
    }

    void settledCardSaleReleasesItsPayment()
    {
        const QString number = keepSale(QStringLiteral("M001"), "5", "125.5", 50);
        QVERIFY(!number.isEmpty());
        // The three figures are joined into one string, so that a single comparison after the
        // settlement shows that none of them moved.
        const QString member = QString::number(unsettledMemberFigure("jifen")) + '/' + QString::number(unsettledMemberFigure("jine")) + '/' + QString::number(unsettledMemberFigure("yfjine"));
        QCOMPARE(member, QStringLiteral("13/125.5/130"));
        QString error;
        QCOMPARE(unsettled::settleSale(number, &error), unsettled::Outcome::Done);
        // Only the part not paid from the card becomes a money entry, 125.5 - 50 = 75.5. The
        // journal row below still carries the full 125.5.
        QCOMPARE(value("SELECT jine FROM dian.mingxi"), 75.5);
        QCOMPARE(value("SELECT jine FROM dian.liushui"), 125.5);
        // The released card payment keeps its row, now with hong at 0.
        QCOMPARE(value("SELECT hong FROM dian.hyczmx"), 0.0);
        // Keeping the sale already gave the points and took the card money. A settlement that did
        // so again would change this string.
        QCOMPARE(QString::number(unsettledMemberFigure("jifen")) + '/' + QString::number(unsettledMemberFigure("jine")) + '/' + QString::number(unsettledMemberFigure("yfjine")), member);
        // Settled once: a second run finds nothing to settle.
        QCOMPARE(unsettled::settleSale(number, &error), unsettled::Outcome::Skipped);
        QCOMPARE(count("dian.liushui"), 1);
    }

    void voidGivesBackWhatKeepingGave()
    {
        // The figures start above zero, so giving back can be told apart from merely resetting
        // them to 0.
        QVERIFY(exec(QStringLiteral("UPDATE dian.hy SET jifen=200, jine=1000, yfjine=80 WHERE hyid=%1").arg(unsettledMember())));
        const QString number = keepSale(QStringLiteral("M001"), "5", "125.5", 50);
        QVERIFY(!number.isEmpty());
        // Keeping the sale adds 13 points, 200 + 13 = 213, and takes the card part from the
        // balance, 80 - 50 = 30.
        QCOMPARE(unsettledMemberFigure("jifen"), 213.0);
        QCOMPARE(unsettledMemberFigure("yfjine"), 30.0);
        const qint64 logRows = count("yonghu.rizhi");
        ScriptedPrompter p;
        p.answerYes();
        QVERIFY(unsettled::voidSelected(number));
        QCOMPARE(p.questions, QStringList{unsettled::kConfirmVoid});
        // The void removes the sale, its list entry and its card payment outright. No cancelled
        // row is left in any of the three tables.
        QCOMPARE(count("dian.djlinshou") + count("dian.djlinshoujc") + count("dian.hyczmx"), 0);
        QCOMPARE(unsettledMemberFigure("jifen"), 200.0);
        QCOMPARE(unsettledMemberFigure("jine"), 1000.0);
        QCOMPARE(unsettledMemberFigure("yfjine"), 80.0);
        // The sale was never posted, so there is nothing to reverse: no journal row, no money
        // entry and, as checked next, no log line.
        QCOMPARE(count("dian.liushui") + count("dian.mingxi"), 0);
        QCOMPARE(count("yonghu.rizhi"), logRows);
        // Again: nothing is left to give back.
        QString error;
        QCOMPARE(unsettled::voidSale(number, &error), unsettled::Outcome::Skipped);
        QCOMPARE(unsettledMemberFigure("jifen"), 200.0);
    }

    void twoComputersSettleTheSameList()
    {
        QStringList numbers;
        for (int i = 0; i < 4; ++i)
            numbers << keepSale(QString(), "1", "20");
        // keepSale() answers an empty number on failure, so one look for an empty string covers
        // all four sales.
        QVERIFY(!numbers.contains(QString()));
        bool ok[2] = {false, false};
        // The list is given both entries at once, because the threads assign by index and never
        // append.
        QList<unsettled::SettleRun> runs{{}, {}};
        QMutex m;
        // The callback runs for both computers at the same time, each with its own connection
        // name. The last character of the name tells them apart and picks the slot in `runs`.
        atOnce(QStringLiteral("settler"), [&](const QString& connection) {
            const unsettled::SettleRun r = unsettled::settleSales(numbers, {}, connection);
            // Writing through the list's index operator may detach its shared data, so even writes
            // to different slots need the lock.
            QMutexLocker lock(&m);
            runs[connection.endsWith('0') ? 0 : 1] = r;
            return r.failed.isEmpty();
        }, ok);
        // Both runs have to succeed. A sale the other computer took first must not be reported as
        // failed.
        QVERIFY(ok[0] && ok[1]);
        // How the four sales are shared out depends on timing, so only the sum is fixed. A sale
        // settled by both would make it more than 4.
        QCOMPARE(runs[0].settled.size() + runs[1].settled.size(), 4);
        QCOMPARE(count("dian.liushui"), 4);
        QCOMPARE(count("dian.spmingxi"), 4);
        // Four sales of one piece leave 6 in stock at the unchanged average of 12, so 6 × 12 = 72.
        // A sale posted twice would leave fewer.
        QCOMPARE(stockRow(unsettledProduct()), QStringLiteral("6/72/12"));
        QCOMPARE(invariantFault(), QString());
    }

    void voidRacingASettlement()
    {
        const QString number = keepSale(QStringLiteral("M001"), "5", "90", 0);
        QVERIFY(!number.isEmpty());
        // Taken after keeping, so this includes the points the sale gave.
        const double points = unsettledMemberFigure("jifen");
        bool ok[2] = {false, false};
        atOnce(QStringLiteral("race"), [&](const QString& connection) {
            QString error;
            // The connection ending in 0 settles and the other one voids. Each reports true only
            // when it was the one that acted.
            return connection.endsWith('0') ? unsettled::settleSale(number, &error, connection) == unsettled::Outcome::Done
                                            : unsettled::voidSale(number, &error, connection) == unsettled::Outcome::Done;
        }, ok);
        // Either side may win, but never both and never neither. The branches below then check the
        // state that belongs to the winner.
        QCOMPARE(int(ok[0]) + int(ok[1]), 1);
        if (ok[0]) {  // posted: the member keeps what the sale gave
            QCOMPARE(count("dian.liushui"), 1);
            QCOMPARE(unsettledMemberFigure("jifen"), points);
        } else {  // voided: nothing of it posted
            QCOMPARE(count("dian.liushui") + count("dian.spmingxi") + count("dian.djlinshou"), 0);
            QCOMPARE(unsettledMemberFigure("jifen"), 0.0);
        }
        QCOMPARE(invariantFault(), QString());
    }

    void failedSaleStaysListed()
    {
        const QString a = keepSale(QString(), "1", "20"), b = keepSale(QString(), "1", "20"), c = keepSale(QString(), "1", "20");
        // The hook gets the number of each sale and answers true to make it fail. It holds a copy
        // of `b`, as it is stored outside this statement.
        unsettled::settleFault() = [b](const QString& number) { return number == b; };
        // The failing sale stands in the middle, so that `c` shows the run going on after a
        // failure.
        const unsettled::SettleRun run = unsettled::settleSales({a, b, c});
        unsettled::settleFault() = nullptr;
        QCOMPARE(run.settled, (QStringList{a, c}));
        QCOMPARE(run.failed, QStringList{b});
        QCOMPARE(text("SELECT bianhao FROM dian.djlinshoujc"), b);
        // The mark is still 结 and not 过, so the sale can be settled in a later run.
        QCOMPARE(count("dian.djlinshou", QStringLiteral("bianhao='%1' AND guozang='结'").arg(b)), 1);
        // A unit that was undone only in part would leave a row in one of these tables.
        for (const char* t : {"liushui", "spmingxi", "spxsmingxi", "mingxi"})
            QCOMPARE(count(QStringLiteral("dian.") + QLatin1String(t), QStringLiteral("bianhao='%1'").arg(b)), 0);
        // The run names it.
        ScriptedPrompter p;
        p.answerYes();
        // Every sale fails now, but `b` is the only one still listed, so the message must name it
        // alone.
        unsettled::settleFault() = [](const QString&) { return true; };
        QVERIFY(!unsettled::settleListed(Sql("SELECT bianhao FROM dian.djlinshoujc WHERE userid=:userid")));
        QCOMPARE(p.last(), unsettled::notSettled({b}));
    }

    void filtersNarrowTheSettlement()
    {
        const QString old = keepSale(QString(), "1", "20", 0, "LS-2015-03-10-001", "2015-03-10 09:00:00");
        // Kept without a number and time of its own, so it carries the present time and falls
        // outside March 2015.
        const QString recent = keepSale(QString(), "1", "20");
        QVERIFY(!old.isEmpty() && !recent.isEmpty());
        CAdoConn conn;
        ListPager pager(conn);
        pager.setSpec(unsettled::listSpec());
        pager.setFilter(journal::scope(QString(), dialect::Period::month(2015, 3)));
        QVERIFY(pager.refresh());
        QCOMPARE(pager.rowCount(), 1);
        ScriptedPrompter p;
        p.answerYes();
        // The query comes from the pager with its filter applied, so the sale hidden from the list
        // must not be touched.
        QVERIFY(unsettled::settleListed(pager.allRowsSql()));
        QCOMPARE(text("SELECT bianhao FROM dian.djlinshoujc"), recent);
        QCOMPARE(text("SELECT bianhao FROM dian.liushui"), old);
    }

    // The find dialog's store and clerk: the kept sale of 分店, entered by
    // 王二, is found by either, and 结存 on the list found settles it alone.
    void foundByStoreAndClerk_data()
    {
        // Each row pairs a field of the find dialog with the name typed for it. The sale itself
        // stores ids, so the search has to get from the name to the id.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("按照销售门店查找") << "mendian" << "分店";
        QTest::newRow("按照录单人查找") << "ludan" << "王二";
    }
    void foundByStoreAndClerk()
    {
        QFETCH(QString, field);
        QFETCH(QString, name);
        // Stays with the store and clerk it was kept under, and so must not match either search.
        const QString other = keepSale(QString(), "1", "20");
        const QString found = keepSale(QString(), "1", "20");
        QVERIFY(!other.isEmpty() && !found.isEmpty() && other != found);
        QVERIFY(exec("INSERT INTO dian.dian (userid, ming) VALUES (1, '分店')"));
        QVERIFY(exec("INSERT INTO dian.yuangong (userid, bianhao, ming) VALUES (1, '002', '王二')"));
        // Only djlinshoujc is changed, as this is the table the unsettled list and its search
        // read.
        QVERIFY(exec(QStringLiteral("UPDATE dian.djlinshoujc SET did=(SELECT did FROM dian.dian WHERE ming='分店'), "
                                    "ygid2=(SELECT ygid FROM dian.yuangong WHERE ming='王二') WHERE bianhao='%1'").arg(found)));
        find::Filter filter;
        filter.add({field, find::Op::Equals, name, {}});
        const find::FilterSql f = find::toSql(filter, unsettled::findColumns());
        QVERIFY2(f.ok, qPrintable(f.error));
        ListFilter listed;
        // The trimming comes first, so that the four characters cut off are exactly "AND ". A
        // leading space would otherwise shift the cut.
        listed.where = f.where.trimmed().mid(4);  // the list frame's form: no leading "AND "
        // The binds have to travel with the condition, whose placeholders they fill.
        listed.binds = f.binds;
        CAdoConn conn;
        ListPager pager(conn);
        pager.setSpec(unsettled::listSpec());
        pager.setFilter(listed);
        QVERIFY(pager.refresh());
        QCOMPARE(pager.rowCount(), 1);
        ScriptedPrompter p;
        p.answerYes();
        QVERIFY(unsettled::settleListed(pager.allRowsSql()));
        QCOMPARE(text("SELECT bianhao FROM dian.djlinshoujc"), other);
        QCOMPARE(text("SELECT bianhao FROM dian.liushui"), found);
    }
};

MIRL_TEST_GUILESS_MAIN(TestRetailUnsettled)
#include "tst_retailunsettled.moc"

// The stock movement detail's list on both engines: the rows and their order
// for a menu opening with and without a period and for a stock report's
// hand-over, the totals with reversed rows counting nothing, the captions,
// and the query dialog's conditions one by one.
#include "StockFixture.h"
#include "controls/ListPager.h"
#include "controls/PeriodRange.h"
#include "data/AdoConn.h"
#include "documents/JournalList.h"
#include "reports/StockMovements.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace stockfixture;

namespace {
// Joins the movement list's spec with one filter. Nothing is read until a test calls
// pager.refresh(), so the values and totals are valid only after that. The amount is price ×
// quantity by default, or the stored figure on request.
struct MovementList : ReportList {
    MovementList(const ListFilter& f, stockmoves::Amount amount = stockmoves::Amount::Computed)
        : ReportList(stockmoves::spec(100, amount), f)
    {
    }
    // Keeps the listed order and repeats, so a document with two movements, such as JH-2, appears
    // twice.
    QStringList numbers() const { return column("bianhao"); }
};

// Returns an optional so that it can share a conditional expression with std::nullopt in
// listsAndTotals().
std::optional<dialect::Period> month(int y, int m) { return dialect::Period::month(y, m); }
}

// Lets a Query travel through the test table's QVariant columns. It has to stand outside any
// namespace and before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(stockmoves::Query)

class TestStockMovements : public QObject {
    Q_OBJECT
    TestDb db;
    Ids ids;

private Q_SLOTS:
    void initTestCase() { docfixture::openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        // The movements refer to the seeded products and warehouses, so seed() has to run first.
        ids = seed();
        addMovements(ids);
    }

    void listsAndTotals_data()
    {
        QTest::addColumn<int>("which");  // 0 menu, 1 hand-over all warehouses, 2 hand-over 分仓
        QTest::addColumn<bool>("may");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        // The rows are grouped by product, not purely by date: the shirt's XS-1 of June comes
        // before the sock's JH-3 of May. Receipts are 2.5 for the shirt, 1 for JH-3 and 0.5 for
        // Q'%_1, together 4; the one issue is XS-1.
        QTest::newRow("menu, every period") << 0 << false << QStringList{"JH-1", "JH-2", "JH-2", "XS-1", "JH-3", "Q'%_1"} << 4.0 << 1.0;
        // Without Q'%_1, which lies outside May, receipts are 2.5 + 1 = 3.5, and the June issue is
        // gone.
        QTest::newRow("menu, 2024-05") << 0 << true << QStringList{"JH-1", "JH-2", "JH-2", "JH-3"} << 3.5 << 0.0;
        QTest::newRow("shirt, every warehouse") << 1 << false << QStringList{"JH-1", "JH-2", "JH-2", "XS-1"} << 2.5 << 1.0;
        QTest::newRow("shirt, every warehouse, 2024-05") << 1 << true << QStringList{"JH-1", "JH-2", "JH-2"} << 2.5 << 0.0;
        // The shirt came into 总仓 and left from 分仓, so this warehouse shows an issue and no
        // receipt.
        QTest::newRow("shirt in 分仓") << 2 << false << QStringList{"XS-1"} << 0.0 << 1.0;
    }
    void listsAndTotals()
    {
        QFETCH(int, which);
        QFETCH(bool, may);
        QFETCH(QStringList, numbers);
        QFETCH(double, in);
        QFETCH(double, out);
        const auto period = may ? month(2024, 5) : std::nullopt;
        // A menu opening filters by period alone, while a hand-over also fixes the product.
        // Warehouse 0 means all of them.
        MovementList l(which == 0 ? stockmoves::ofPeriod(period)
                                  : stockmoves::handOver(ids.shirt, which == 2 ? ids.wh2 : 0, period));
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(l.numbers(), numbers);
        QCOMPARE(l.pager.total("ruku").toDouble(), in);
        QCOMPARE(l.pager.total("chuku").toDouble(), out);
    }

    void rowValues()
    {
        MovementList l(stockmoves::ofPeriod(std::nullopt));
        QVERIFY(l.pager.refresh());
        QCOMPARE(l.value(0, "spming"), QStringLiteral("衬衫"));
        QCOMPARE(l.value(0, "cangku"), QStringLiteral("总仓"));
        QCOMPARE(l.value(0, "lei"), QStringLiteral("进货单"));
        QCOMPARE(l.value(0, "jine").toDouble(), 25.0);  // price × quantity, not the stored 24.99
        QCOMPARE(l.value(3, "jine").toDouble(), 10.0);  // an issue: price × quantity out
        // Row 1 is the first of the two JH-2 rows, marked as reversed. Such rows are listed but
        // add nothing to the totals.
        QCOMPARE(l.value(1, "hong"), QStringLiteral("1"));
        // The same first row through the query's filter, with a year wide enough to include it;
        // the stored amount keeps its 24.99 where the computed one gives 25.
        MovementList stored(stockmoves::ofQuery(l.conn.engine(), {{}, {}, {}, {}, {}, QDate(2024, 1, 1), QDate(2024, 12, 31)}),
                            stockmoves::Amount::Stored);
        QVERIFY(stored.pager.refresh());
        QCOMPARE(stored.value(0, "jine").toDouble(), 24.99);
    }

    void noMovementsHandedOver()
    {
        // The sock's only movement in 总仓 is in the state that is never listed.
        MovementList l(stockmoves::handOver(ids.sock, ids.wh1, std::nullopt));
        // A list without rows is a successful read, not an error.
        QVERIFY(l.pager.refresh());
        QCOMPARE(l.pager.rowCount(), 0);
    }

    void queryConditions_data()
    {
        QTest::addColumn<stockmoves::Query>("query");
        QTest::addColumn<QStringList>("numbers");
        const QDate from(2024, 1, 1), to(2024, 12, 31);
        using Q = stockmoves::Query;
        // The fields are number, product, category, kind, warehouse, first day and last day. An
        // empty text sets no condition, but the two dates are given in each query here.
        QTest::newRow("all empty") << Q{{}, {}, {}, {}, {}, from, to}
                                   << QStringList{"JH-1", "JH-2", "JH-2", "XS-1", "JH-3", "Q'%_1"};
        QTest::newRow("dates only") << Q{{}, {}, {}, {}, {}, QDate(2024, 6, 1), QDate(2024, 6, 30)} << QStringList{"XS-1"};
        // JH-1 is dated 2 May, the last day of the range, and must still be listed: the range runs
        // to 23:59:59 of that day, not to its midnight.
        QTest::newRow("last day counts whole") << Q{{}, {}, {}, {}, {}, from, QDate(2024, 5, 2)} << QStringList{"JH-1"};
        QTest::newRow("number") << Q{"JH-2", {}, {}, {}, {}, from, to} << QStringList{"JH-2", "JH-2"};
        QTest::newRow("number with quote, percent, underscore") << Q{"'%_", {}, {}, {}, {}, from, to} << QStringList{"Q'%_1"};
        // Taken as a wildcard, the percent sign would match all six rows; as a plain character it
        // is found in one number only.
        QTest::newRow("percent alone") << Q{"%", {}, {}, {}, {}, from, to} << QStringList{"Q'%_1"};
        QTest::newRow("product name") << Q{{}, QStringLiteral("衬"), {}, {}, {}, from, to}
                                      << QStringList{"JH-1", "JH-2", "JH-2", "XS-1"};
        // The product field is compared with the code as well as the name.
        QTest::newRow("product code") << Q{{}, QStringLiteral("棉袜-BM"), {}, {}, {}, from, to} << QStringList{"JH-3", "Q'%_1"};
        // The category is matched by whole names on its path. A plain search for 衣 would also find
        // 内衣 and bring in the sock's rows.
        QTest::newRow("category 衣 is not 内衣") << Q{{}, {}, QStringLiteral("衣"), {}, {}, from, to}
                                               << QStringList{"JH-1", "JH-2", "JH-2", "XS-1"};
        // Goods filed under 内衣/袜 are found by the parent category too.
        QTest::newRow("category subtree") << Q{{}, {}, QStringLiteral("内衣"), {}, {}, from, to} << QStringList{"JH-3", "Q'%_1"};
        // The leading blank belongs to the stored form and must not spoil the match.
        QTest::newRow("category as stored") << Q{{}, {}, QStringLiteral(" 内衣/袜"), {}, {}, from, to} << QStringList{"JH-3", "Q'%_1"};
        QTest::newRow("kind") << Q{{}, {}, {}, QStringLiteral("销售单"), {}, from, to} << QStringList{"XS-1"};
        // The kind has to be equal in full: 销售 is just a part of 销售单 and finds nothing, unlike the
        // number, product and warehouse, where a part is enough.
        QTest::newRow("kind not in the list") << Q{{}, {}, {}, QStringLiteral("销售"), {}, from, to} << QStringList{};
        // Both 总仓 and 分仓 contain this character, so the condition leaves nothing out.
        QTest::newRow("warehouse 仓 is every one") << Q{{}, {}, {}, {}, QStringLiteral("仓"), from, to}
                                                   << QStringList{"JH-1", "JH-2", "JH-2", "XS-1", "JH-3", "Q'%_1"};
        QTest::newRow("warehouse 分") << Q{{}, {}, {}, {}, QStringLiteral("分"), from, to} << QStringList{"XS-1", "JH-3", "Q'%_1"};
        // The conditions narrow each other: JH alone would admit JH-3, which the product 衬衫
        // removes, while XS-1 fails on number, kind, warehouse and date.
        QTest::newRow("all together") << Q{"JH", QStringLiteral("衬衫"), QStringLiteral("衣"), QStringLiteral("进货单"),
                                           QStringLiteral("总"), QDate(2024, 5, 1), QDate(2024, 5, 31)}
                                      << QStringList{"JH-1", "JH-2", "JH-2"};
    }
    void queryConditions()
    {
        QFETCH(stockmoves::Query, query);
        QFETCH(QStringList, numbers);
        CAdoConn c;
        MovementList l(stockmoves::ofQuery(c.engine(), query), stockmoves::Amount::Stored);
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(l.numbers(), numbers);
    }

    void captionsAndKinds()
    {
        QCOMPARE(period::monthCaption(2024, 5), QStringLiteral("查询时间段:2024年05月"));
        QCOMPARE(journal::rangeCaption(QDate(2024, 5, 1), QDate(2024, 5, 31)),
                 QStringLiteral("查询时间段:从2024-05-01 00:00:00至2024-05-31 23:59:59"));
        QCOMPARE(stockmoves::periodCaption(std::nullopt, 0, 0), QStringLiteral("所有时间段"));
        // The same May can be captioned by its days or as a month. The year and month are passed
        // beside the period, and 0, 0 goes with a period made of days.
        QCOMPARE(stockmoves::periodCaption(dialect::Period::days(QDate(2024, 5, 1), QDate(2024, 5, 31)), 0, 0),
                 QStringLiteral("查询时间段:从2024-05-01 00:00:00至2024-05-31 23:59:59"));
        QCOMPARE(stockmoves::periodCaption(dialect::Period::month(2024, 5), 2024, 5), QStringLiteral("查询时间段:2024年05月"));

        // Clears the seeded kinds so that the answer can come only from the four inserted next.
        QVERIFY(docfixture::exec("DELETE FROM dian.djlei"));
        for (const char* k : {"进货单", "收款单", "付款单", "销售单"})
            QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO dian.djlei (userid, lei) VALUES (1, '%1')").arg(QString::fromUtf8(k))));
        CAdoConn c;
        // The receipt and payment of money, 收款单 and 付款单, move no stock and are left out.
        QCOMPARE(stockmoves::documentKinds(c), (QStringList{"进货单", "销售单"}));
        // Compares the server's year with this machine's, so both clocks must agree on it.
        QCOMPARE(stockmoves::serverYearStart(c), QDate(QDate::currentDate().year(), 1, 1));
        QString kind;
        int hong = 0;
        // JH-2 has two movement rows but gives one entry, with its kind and its reversed mark.
        QVERIFY(stockmoves::journalEntry(c, "JH-2", &kind, &hong));
        QCOMPARE(kind, QStringLiteral("进货单"));
        QCOMPARE(hong, 1);
        // An unknown number is reported by the return value; the two outputs are not looked at.
        QVERIFY(!stockmoves::journalEntry(c, "NONE-1", &kind, &hong));
    }
};

MIRL_TEST_GUILESS_MAIN(TestStockMovements)
#include "tst_stockmovements.moc"

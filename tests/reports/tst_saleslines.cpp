// The sales lines on both engines: which lines a period, each hand-over, the
// query dialog's fields and the search select, in the order they were
// written; the totals with returns taken off, reversed lines counting
// nothing and a sales document's cash counted once, also when a search keeps
// one of its lines; the names each line shows, page by page.
#include "SalesFixture.h"
#include "controls/ListPager.h"
#include "data/AdoConn.h"
#include "reports/SalesLines.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace salesfixture;

namespace {
// A pager together with its connection. The connection is declared first because the pager is
// built on it and must be destroyed before it. The constructor only sets what to list; nothing can
// be read until the caller has run pager.refresh().
struct SalesLineList {
    CAdoConn conn;
    ListPager pager{conn};
    explicit SalesLineList(const saleslines::Scope& scope, const ListFilter& f = {})
    {
        pager.setSpec(saleslines::spec(100, scope));
        pager.setFilter(f);
    }
    // "number/product" of every line on the page.
    QStringList lines() const
    {
        // Cells are found by column key, so the order of the columns in the spec does not matter
        // here.
        QStringList out;
        for (const auto& r : pager.rows())
            out << r[pager.columnIndex("bianhao")].toString() + QLatin1Char('/') + r[pager.columnIndex("spming")].toString();
        return out;
    }
    QList<double> totals() const
    {
        // Sold, returned, amount, cash: the comparison goes by position, so the data rows have to
        // keep this order.
        return {pager.total("xiaoshou").toDouble(), pager.total("tuihuo").toDouble(), pager.total("jine").toDouble(),
                pager.total("jine2").toDouble()};
    }
};

// Every fixture line in the order it was written. The tests name lines by their place here,
// counted from 1, so a line put in the middle shifts all the numbers below.
const QStringList kAll{"XS-1/衬衫", "XS-1/棉袜", "XS-1/帽子", "LS-1/衬衫", "LS-1/棉袜",
                       "LS-1/帽子", "XT-1/衬衫", "XS-2/衬衫", "LT-1/棉袜"};
// Turns places in kAll into the expected texts: linesAt({2, 5}) is XS-1/棉袜 and LS-1/棉袜. Numbers
// must lie between 1 and 9.
QStringList linesAt(std::initializer_list<int> numbers)
{
    QStringList out;
    for (int n : numbers)
        out << kAll[n - 1];
    return out;
}
}

// The macro specialises a Qt template, so it has to stand at global scope, outside the anonymous
// namespace.
Q_DECLARE_METATYPE(QList<double>)

class TestSalesLines : public QObject {
    Q_OBJECT
    TestDb db;
    // Set anew by init() before every data row. Qt Test calls a _data function before init(), so
    // those functions cannot use these ids and pass tags or small numbers instead.
    Ids ids;

private Q_SLOTS:
    void initTestCase() { docfixture::openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    // Seeding for each row keeps a line added by one test, such as XS-9 below, out of the counts
    // of the others.
    void init()
    {
        ids = seed();
        addLines(ids);
    }

    // Totals: sold, returned, amount, cash.
    void periodsSearchAndTotals_data()
    {
        QTest::addColumn<int>("period");  // 0 all times, 1 2024-05, 2 2025-01 (nothing sold)
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<double>>("totals");
        // The document's cash 300 once, the retail sale's lines 60, the returns off.
        QTest::newRow("all times") << 0 << QString() << kAll << QList<double>{7, 3, 240, 240};
        // May leaves out XS-2 and LT-1. Sold stays 7 because XS-2 is reversed and counts nothing;
        // without the return LT-1, returned falls from 3 to 2 and both sums rise by its 20, from
        // 240 to 260.
        QTest::newRow("a month") << 1 << QString() << linesAt({1, 2, 3, 4, 5, 6, 7}) << QList<double>{7, 2, 260, 260};
        QTest::newRow("nothing in the period") << 2 << QString() << QStringList() << QList<double>{0, 0, 0, 0};
        // One line of XS-1 still counts the document's cash.
        QTest::newRow("search keeps one line of a document") << 0 << QStringLiteral("棉袜") << linesAt({2, 5, 9})
                                                             << QList<double>{3, 1, 100, 300};
        // The amount is 100 for the hat on XS-1 and 30 for the one on LS-1; the cash is the whole
        // 300 of XS-1 plus the same 30.
        QTest::newRow("search by code in a month") << 1 << QStringLiteral("帽子-BM") << linesAt({3, 6})
                                                   << QList<double>{2, 0, 130, 330};
    }
    void periodsSearchAndTotals()
    {
        QFETCH(int, period);
        QFETCH(QString, search);
        QFETCH(QStringList, lines);
        QFETCH(QList<double>, totals);
        saleslines::Scope scope;
        // With period 0 neither branch applies and the scope keeps no period, which lists all
        // times.
        if (period == 1)
            scope.period = dialect::Period::month(2024, 5);
        if (period == 2)
            scope.period = dialect::Period::month(2025, 1);
        SalesLineList l(scope);
        // An empty search text narrows nothing, so the rows without one still expect every line of
        // their period.
        l.pager.setSearch(saleslines::spec(100).searchFields, search);
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(l.lines(), lines);
        // Equal to the lines on the page, so here the whole list fits on one page. The cast is
        // there because QCOMPARE wants both sides of one type.
        QCOMPARE(l.pager.rowCount(), qint64(lines.size()));
        QCOMPARE(l.totals(), totals);
    }

    void returnLinesShowNegativeAndExportAsStored()
    {
        SalesLineList l({}, {});
        QVERIFY(l.pager.refresh());
        // Index 6 counts from 0: the seventh line of kAll, XT-1/衬衫, a return.
        const auto& xt = l.pager.rows()[6];
        QCOMPARE(xt[l.pager.columnIndex("jine")].toDouble(), -100.0);
        QCOMPARE(xt[l.pager.columnIndex("jine2")].toDouble(), -100.0);
        // The two shown columns carry the minus sign of a return; this one keeps the positive
        // amount.
        QCOMPARE(xt[l.pager.columnIndex("jine_stored")].toDouble(), 100.0);
        // A retail line joins the shared partner row 0.
        QCOMPARE(l.pager.rows()[3][l.pager.columnIndex("danwei")].toString(), QStringLiteral("-"));
        QCOMPARE(l.pager.rows()[3][l.pager.columnIndex("fangshi")].toString(), QStringLiteral("刷卡"));
    }

    // tag, which id, with a store, expected lines.
    void handOvers_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("store");  // 0 none, 2 分店
        QTest::addColumn<bool>("known");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("xiaoshou: a product") << "xiaoshou" << 0 << true << linesAt({1, 4, 7, 8});
        QTest::newRow("xiaoshou: a product in a store") << "xiaoshou" << 2 << true << linesAt({4});
        QTest::newRow("danwei: a customer") << "danwei" << 0 << true << linesAt({1, 2, 3, 7});
        QTest::newRow("yeji: a handler") << "yeji" << 0 << true << linesAt({4, 5, 6, 9});
        QTest::newRow("an unknown tag lists nothing") << "kucun" << 0 << false << QStringList();
    }
    void handOvers()
    {
        QFETCH(QString, tag);
        QFETCH(int, store);
        QFETCH(bool, known);
        QFETCH(QStringList, lines);
        // All ids are filled in whatever the tag, so the filter must read only those its tag
        // stands for: "danwei" has to list the socks and hats of the customer although spid names
        // the shirt.
        ReportRequest r;
        r.tag = tag;
        r.spid = ids.shirt;
        r.did = store == 2 ? ids.store2 : 0;
        r.dwid = ids.customer1;
        r.ygid = ids.handler2;
        ListFilter f;
        QCOMPARE(saleslines::handOverFilter(r, &f), known);
        saleslines::Scope scope;
        // A filter without conditions lists every sale, so a refused tag needs the scope to make
        // the list empty.
        scope.nothing = !known;
        SalesLineList l(scope, f);
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(l.lines(), lines);
    }

    void queryFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("all empty: the period alone, whole days") << "" << "" << linesAt({1, 2, 3, 4, 5, 6});
        QTest::newRow("product: name") << "product" << "袜" << linesAt({2, 5});
        QTest::newRow("product: code") << "product" << "衬衫-BM" << linesAt({1, 4});
        QTest::newRow("category: a level-1 path and its subtree") << "category" << "内衣" << linesAt({2, 5});
        QTest::newRow("category: an exact path, never a substring") << "category" << "衣" << linesAt({1, 3, 4, 6});
        QTest::newRow("category: a level-2 path") << "category" << "内衣/袜" << linesAt({2, 5});
        QTest::newRow("store: equal") << "store" << "分店" << linesAt({4, 5, 6});
        QTest::newRow("store: a part matches nothing") << "store" << "分" << QStringList();
        QTest::newRow("kind: chosen") << "kind" << "零售单" << linesAt({4, 5, 6});
        QTest::newRow("kind: typed as typed") << "kind" << "销售" << QStringList();
        QTest::newRow("sale method") << "method" << "现金" << linesAt({1, 2, 3});
        QTest::newRow("handler: equal") << "handler" << "李四" << linesAt({4, 5, 6});
        // The same 分 that finds no store finds the warehouse 分仓: stores are compared whole,
        // warehouses by a part of the name.
        QTest::newRow("warehouse: contains") << "warehouse" << "分" << linesAt({4, 5, 6});
        QTest::newRow("customer: contains") << "customer" << "甲" << linesAt({1, 2, 3});
        // The blank takes the place of 户, so 客 甲 finds 客户甲.
        QTest::newRow("customer: a blank is anything between") << "customer" << "客 甲" << linesAt({1, 2, 3});
        // As a wildcard the percent sign would match customers, and a bare quote would break the
        // SQL text; an empty list without an error shows that both are compared as plain
        // characters.
        QTest::newRow("customer: quote and percent literally") << "customer" << "'%" << QStringList();
    }
    void queryFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QStringList, lines);
        saleslines::Query q;
        q.from = QDate(2024, 5, 1);
        q.to = QDate(2024, 5, 3);  // 2024-05-03 23:30 counts
        // Pointers into q, in the same order as the names below, so a name's index picks the field
        // to fill. A field name used in the data rows must appear in that list, as indexOf() gives
        // -1 for an unknown one.
        QString* fields[] = {&q.product, &q.category, &q.store, &q.kind, &q.method, &q.handler, &q.warehouse, &q.customer};
        const QStringList names{"product", "category", "store", "kind", "method", "handler", "warehouse", "customer"};
        if (!field.isEmpty())
            *fields[names.indexOf(field)] = value;
        CAdoConn conn;
        saleslines::Scope scope;
        // The dates reach the list through the scope, the typed fields through the filter, which
        // is built for the engine of the connection.
        scope.period = saleslines::periodOf(q);
        SalesLineList l(scope, saleslines::ofQuery(conn.engine(), q));
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(l.lines(), lines);
        QCOMPARE(l.pager.rowCount(), qint64(lines.size()));
    }

    // The names each line shows, looked up for the page's lines: a retail
    // line's shared partner row 0, a reversed line (listed, red), a line whose partner,
    // store, handler, sale method and warehouse rows are missing (listed,
    // its names empty), with the period bounded by its keys and with a
    // condition or a search that keeps the joins of the names.
    void namesOfEveryLine_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QList<int>>("lines");
        // Number 10 is XS-9, which the test itself adds after the nine lines of the fixture.
        QTest::newRow("all times") << "" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        QTest::newRow("a month") << "month" << QList<int>{1, 2, 3, 4, 5, 6, 7, 10};
        QTest::newRow("a month and a store's name") << "store" << QList<int>{1, 2, 3, 7};
        QTest::newRow("a month and a warehouse's name") << "warehouse" << QList<int>{4, 5, 6};
        // XS-9 stays in, since its product exists and only its other names are missing.
        QTest::newRow("a month and a search") << "search" << QList<int>{1, 4, 7, 10};
        QTest::newRow("a customer's lines") << "customer" << QList<int>{1, 2, 3, 7};
    }
    void namesOfEveryLine()
    {
        QFETCH(QString, condition);
        QFETCH(QList<int>, lines);
        // Written after the others, in May, with rows of no table.
        addLine({QStringLiteral("销售单"), "XS-9", ids.shirt, 999999, 999999, 999999, 999999, 999999, 1, 0, 40, 40, 0,
                 "2024-05-05 12:00:00"});
        // Partner, store, handler, sale method and warehouse, in the order in which shown() reads
        // the columns.
        const QString known = QStringLiteral("客户甲|总店|张三|现金|总仓"), retail = QStringLiteral("-|分店|李四|刷卡|分仓");
        // Runs parallel to the line numbers, names[n - 1] belonging to line n; the last entry is
        // the five empty names of XS-9.
        const QStringList names{known, known, known, retail, retail, retail, known,
                                QStringLiteral("客户乙|总店|张三|现金|总仓"), retail, QStringLiteral("||||")};
        saleslines::Scope scope;
        if (!condition.isEmpty() && condition != "customer")
            scope.period = dialect::Period::month(2024, 5);
        saleslines::Query q;
        if (condition == "store")
            q.store = QStringLiteral("总店");
        if (condition == "warehouse")
            q.warehouse = QStringLiteral("分");
        ListFilter f;
        CAdoConn conn;
        if (condition == "customer") {
            ReportRequest r;
            r.tag = QStringLiteral("danwei");
            r.dwid = ids.customer1;
            QVERIFY(saleslines::handOverFilter(r, &f));
        } else {
            f = saleslines::ofQuery(conn.engine(), q);
        }
        // Two lines a page: the first page, each next one, the last, a jump.
        SalesLineList l(scope, f);
        // Set before the refresh. Such small pages make every data row span at least two, so the
        // names are looked up for more than the first page.
        l.pager.setPageSize(2);
        if (condition == "search")
            l.pager.setSearch(saleslines::spec(100).searchFields, QStringLiteral("衬衫"));
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        const ListPager& pager = l.pager;  // not the file's own list type: the one-unit build refuses that capture
        // Reads the rows of the current page at each call, so it has to be called again after
        // every move.
        const auto shown = [&pager] {
            QStringList out;
            for (const auto& r : pager.rows()) {
                QStringList line{r[pager.columnIndex("bianhao")].toString()};
                for (const char* c : {"danwei", "dian", "jingshou", "fangshi", "cangku", "hong"})
                    line << r[pager.columnIndex(c)].toString();
                out << line.join(QLatin1Char('|'));
            }
            return out;
        };
        // The refresh leaves the pager on its first page, so walked starts with that page and the
        // loop below adds the others.
        QStringList expected, walked = shown();
        for (int n : lines)
            expected << kAll.value(n - 1, QStringLiteral("XS-9/衬衫")).section(QLatin1Char('/'), 0, 0) + QLatin1Char('|')
                            + names[n - 1] + (n == 8 ? QStringLiteral("|1") : QStringLiteral("|0"));
        // page() counts from 0, so the loop ends on the last page and never asks for one beyond
        // it.
        while (l.pager.page() + 1 < l.pager.pages()) {
            QVERIFY(l.pager.nextPage());
            walked << shown();
        }
        QCOMPARE(walked, expected);
        QCOMPARE(l.pager.rowCount(), qint64(lines.size()));
        QVERIFY(l.pager.lastPage());
        // With 3 lines there are 2 pages and the last one starts at index 2, holding a single
        // line; with 10 lines it starts at index 8.
        QCOMPARE(shown(), expected.mid((l.pager.pages() - 1) * 2));
        QVERIFY(l.pager.goToPage(1));
        QCOMPARE(shown(), expected.mid(2, 2));
    }

    void namesAndCaptions()
    {
        CAdoConn c;
        QCOMPARE(saleslines::saleMethods(c), (QStringList{"现金", "刷卡"}));
        QCOMPARE(saleslines::productName(c, ids.sock), QStringLiteral("棉袜"));
        QCOMPARE(saleslines::storeName(c, ids.store2), QStringLiteral("分店"));
        QCOMPARE(saleslines::employeeName(c, ids.handler2), QStringLiteral("李四"));
        // Id 0 means no store and gives an empty name.
        QCOMPARE(saleslines::storeName(c, 0), QString());
        // The year and month choose the wording: a period given with both is captioned as a month,
        // one given with zeros by its first and last second, and no period at all as all times.
        QCOMPARE(saleslines::periodCaption(std::nullopt, 0, 0), QStringLiteral("所有时间"));
        QCOMPARE(saleslines::periodCaption(dialect::Period::month(2024, 3), 2024, 3), QStringLiteral("查询时间段:2024年03月"));
        QCOMPARE(saleslines::periodCaption(dialect::Period::days(QDate(2024, 3, 1), QDate(2024, 3, 31)), 0, 0),
                 QStringLiteral("查询时间段:从2024-03-01 00:00:00至2024-03-31 23:59:59"));
    }
};

MIRL_TEST_GUILESS_MAIN(TestSalesLines)
#include "tst_saleslines.moc"

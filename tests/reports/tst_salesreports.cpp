// The sales totals reports' lists on both engines: product sales status over
// all stores and per store with its totals, category subtrees, pages over
// products without statistics; salesperson performance with its inner joins,
// find and sort together; the monthly analysis with a row per product and
// year, its totals over every year, paging and the find dialog.
#include "SalesTotalsFixture.h"
#include "controls/ListPager.h"
#include "controls/find/FindKinds.h"
#include "data/AdoConn.h"
#include "masterdata/ProductList.h"
#include "reports/MonthlySales.h"
#include "reports/SalesPerformance.h"
#include "reports/SalesStatus.h"

#include <QSet>
#include "support/TestMain.h"

#include <QtTest>

namespace {

// "name qty/junjia/jine" per row of the page.
QStringList statusRows(const ListPager& p)
{
    // Numbers are written in their shortest form, so 8.0 gives "8" and a shirt row reads "衬衫
    // 8/10/80".
    QStringList out;
    const int n = p.columnIndex("spming"), q = p.columnIndex("shu"), j = p.columnIndex("junjia"),
              v = p.columnIndex("jine");
    for (const auto& r : p.rows())
        out << QStringLiteral("%1 %2/%3/%4").arg(r[n].toString()).arg(r[q].toDouble()).arg(r[j].toDouble()).arg(r[v].toDouble());
    return out;
}

// Reads the current page only; rows on other pages need goToPage() or nextPage() first.
QStringList listedValues(const ListPager& p, const char* field)
{
    QStringList out;
    for (const auto& r : p.rows())
        out << r[p.columnIndex(field)].toString();
    return out;
}

// A pager with its own connection, set up but not loaded: the caller may still add a sort and must
// call refresh() before reading rows or totals.
struct SalesList {
    // Declared before the pager, which is built on it, so that it is also destroyed after it.
    CAdoConn conn;
    ListPager pager{conn};
    explicit SalesList(const ListSpec& s, const ListFilter& filter = {}, const QString& search = {})
    {
        pager.setSpec(s);
        pager.setFilter(filter);
        pager.setSearch(s.searchFields, search);
    }
};

// The find dialog's condition of `criterion` with `text` (or the picked `value`).
ListFilter findCondition(const QString& kind, const QString& criterion, const QString& text, const find::ColumnMap& columns,
                 const QString& value = {})
{
    // Takes the find dialog's own path: the input becomes a filter and the filter becomes SQL with
    // bound values. From " AND (x)" trimming leaves "AND (x)", and dropping four characters leaves
    // "(x)", the form a ListFilter takes. An empty fragment stays empty.
    find::FindInput in;
    in.kind = kind;
    in.criterion = criterion;
    in.text = text;
    in.value = value;
    const find::FilterSql f = find::toSql(find::buildFilter(in), columns);
    ListFilter out;
    // A fragment to append, " AND (...)", as the list frame takes it.
    out.where = f.where.trimmed().mid(4);
    // The values belong to the placeholders in `where`, so both must come from the same toSql()
    // result.
    out.binds = f.binds;
    return out;
}
}

// These tests need no window: each builds a list from a report's spec, loads it and compares rows
// and totals. The database is opened once for all of them.
class TestSalesReports : public QObject {
    Q_OBJECT
    TestDb db;
    totalsfixture::Ids ids;

private Q_SLOTS:
    void initTestCase() { docfixture::openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    // Tests add products and employees of their own, and the same ones again for each data row, so
    // seeding has to start over: a second "100%棉_袜" left behind would break the expected names.
    void init() { ids = totalsfixture::seed(); }

    void statusByStore_data()
    {
        // Stores are numbered here because their ids are not seeded yet when Qt Test asks for the
        // data; the test body translates them.
        QTest::addColumn<int>("store");  // 0 all, 1 总店, 2 分店
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("amount");
        // 帽子 has no statistics row: never listed.
        QTest::newRow("all") << 0 << QStringList{"衬衫 8/10/80", "棉袜 2.5/4/10"} << 10.5 << "90.00";
        // The store never sold socks: not listed.
        QTest::newRow("总店") << 1 << QStringList{"衬衫 5/10/50"} << 5.0 << "50.00";
        // The two stores add up to the first row: 5 and 3 shirts make 8, and 50.00 and 40.00 make
        // 90.00. The middle figure is amount divided by quantity, 10 / 2.5 = 4 for the socks.
        QTest::newRow("分店") << 2 << QStringList{"衬衫 3/10/30", "棉袜 2.5/4/10"} << 5.5 << "40.00";
    }
    void statusByStore()
    {
        QFETCH(int, store);
        QFETCH(QStringList, rows);
        QFETCH(double, qty);
        QFETCH(QString, amount);
        SalesList l(salesstatus::spec(100, store == 0 ? 0 : store == 1 ? ids.store1 : ids.store2));
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(statusRows(l.pager), rows);
        QCOMPARE(l.pager.rowCount(), rows.size());
        QCOMPARE(l.pager.total("shu").toDouble(), qty);
        // The amount is compared as text with two decimals, so 90 must read "90.00".
        QCOMPARE(QString::asprintf("%2.2f", l.pager.total("jine").toDouble()), amount);
    }

    void statusByCategoryAndSearch_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("store");
        QTest::addColumn<QStringList>("names");
        // The category is matched as a branch of the tree, not as text: 内衣/袜 contains 衣 but is not
        // below it.
        QTest::newRow("衣 is not 内衣/袜") << "衣" << "" << 0 << QStringList{"衬衫"};
        QTest::newRow("内衣 and below") << "内衣" << "" << 0 << QStringList{"棉袜", "100%棉_袜"};
        // 棉袜 is in the branch but was never sold in 总店, so category and store narrow the list
        // together.
        QTest::newRow("内衣 in 总店") << "内衣" << "" << 1 << QStringList{"100%棉_袜"};
        // A typed % has to be taken literally. As a LIKE wildcard it would match every product
        // with sales.
        QTest::newRow("percent typed") << "" << "%" << 0 << QStringList{"100%棉_袜"};
        QTest::newRow("code") << "" << "衬衫-BM" << 2 << QStringList{"衬衫"};
    }
    void statusByCategoryAndSearch()
    {
        QFETCH(QString, category);
        QFETCH(QString, search);
        QFETCH(int, store);
        QFETCH(QStringList, names);
        totalsfixture::addSales(stockfixture::addProduct(QStringLiteral("100%棉_袜"), ids.socks), 1, 1, ids.store1);
        // Its name contains 衣, yet the category condition must not find it, as it goes by the
        // category and not by the name.
        totalsfixture::addSales(stockfixture::addProduct(QStringLiteral("衣袜"), ids.clothes + 1000), 1, 1);  // no category row
        ListFilter f;
        // Without a category the filter stays empty and only search and store apply.
        if (!category.isEmpty())
            f = productlist::categoryFilter(stockfixture::pathOf(category == "衣" ? ids.clothes : ids.underwear),
                                            QStringLiteral("b.leiid"));
        SalesList l(salesstatus::spec(100, store == 0 ? 0 : store == 1 ? ids.store1 : ids.store2), f, search);
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(listedValues(l.pager, "spming"), names);
        QCOMPARE(l.pager.rowCount(), names.size());
    }

    // Products without a statistics row among the first ids take no place:
    // every page is full and every listed product is reached once.
    void pagesOverProductsWithoutStatistics()
    {
        // The seeded shirt was sold in this store too, so with the 249 products added below the
        // list has 250.
        QSet<QString> listed{QString::number(ids.shirt)};
        // Adds 60 unsold products, one before every second sold one up to i = 118, so that they
        // lie between the ids of the first page.
        for (int i = 0; i < 249; ++i) {
            if (i < 120 && i % 2 == 0)
                stockfixture::addProduct(QStringLiteral("未售%1").arg(i), ids.clothes);
            const qint64 spid = stockfixture::addProduct(QStringLiteral("商品%1").arg(i, 3, 10, QLatin1Char('0')), ids.clothes);
            totalsfixture::addSales(spid, 1, 2, ids.store1);
            listed << QString::number(spid);
        }
        SalesList l(salesstatus::spec(100, ids.store1));
        QVERIFY(l.pager.refresh());
        // 250 rows at 100 a page make three pages. The text counts pages from 1, goToPage() from
        // 0.
        QCOMPARE(l.pager.statusText(), QStringLiteral("总记录:250条,3页,每页显示100,当前第1页"));
        QSet<QString> seen;
        for (int page = 0; page < 3; ++page) {
            QVERIFY(l.pager.goToPage(page));
            QCOMPARE(l.pager.rows().size(), page < 2 ? 100 : 50);
            for (const QString& spid : listedValues(l.pager, "spid"))
                seen << spid;
        }
        // The pages held 100 + 100 + 50 rows and the set has 250 members, so no product was missed
        // and none came twice.
        QCOMPARE(seen, listed);
    }

    void performanceRowsAndTotals()
    {
        // An employee of a store the account does not have, and one without a performance row.
        totalsfixture::addEmployee("004", QStringLiteral("赵六"), ids.store2 + 1000, 9, 90);
        // The -1 stands for no performance row at all, which is different from a row with zero
        // sales.
        totalsfixture::addEmployee("005", QStringLiteral("钱七"), ids.store1, -1, 0);
        SalesList l(salesperformance::spec());
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(listedValues(l.pager, "ming"), (QStringList{"李四", "王五"}));  // 张三 has no store
        QCOMPARE(listedValues(l.pager, "dian"), (QStringList{"总店", "分店"}));
        // The totals go through the same joins as the rows: with 赵六's 9 and 90 they would be 19.5
        // and 190.00.
        QCOMPARE(l.pager.total("shu").toDouble(), 10.5);
        QCOMPARE(QString::asprintf("%2.2f", l.pager.total("jine").toDouble()), QStringLiteral("100.00"));
    }

    void performanceFindAndSortCombine_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QStringList>("names");
        // The store is picked, not typed, so it comes as the value and the text stays empty.
        QTest::newRow("store name") << "按照所属门店查找" << "" << "总店" << QStringList{"孙八", "李四"};
        QTest::newRow("employee name") << "按照员工姓名查找" << "四" << "" << QStringList{"李四"};
        QTest::newRow("employee number") << "按照员工编号查找" << "00" << "" << QStringList{"孙八", "李四", "王五"};
    }
    void performanceFindAndSortCombine()
    {
        QFETCH(QString, criterion);
        QFETCH(QString, text);
        QFETCH(QString, store);
        QFETCH(QStringList, names);
        // Added last but expected first, so the order can only come from the sort on the amount.
        totalsfixture::addEmployee("006", QStringLiteral("孙八"), ids.store1, 1, 80.25);
        SalesList l(salesperformance::spec(),
                    findCondition(salesperformance::kFindKind, criterion, text, salesperformance::findColumns(), store));
        // The `true` puts the largest first: 孙八 with 80.25 leads 李四 and 王五, who have 100.00
        // between them. The sort must leave the find condition in force.
        l.pager.setSort(QStringLiteral("a.jine"), true);
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(listedValues(l.pager, "ming"), names);
    }

    void monthlyRowsPerYear()
    {
        SalesList l(monthlysales::spec(100));
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        // A product has one row for each year it has figures for, so the shirt appears twice.
        QCOMPARE(listedValues(l.pager, "spming"), (QStringList{"衬衫", "衬衫", "棉袜"}));
        QCOMPARE(listedValues(l.pager, "nian"), (QStringList{"2024", "2025", "2025"}));
        // Both of the shirt's years count.
        QCOMPARE(l.pager.total("nshu").toDouble(), 9.5);
        QCOMPARE(l.pager.total("njine").toDouble(), 74.25);
        QCOMPARE(l.pager.total("yishu").toDouble(), 1.0);
        QCOMPARE(l.pager.total("sanshu").toDouble(), 5.5);
        QCOMPARE(l.pager.total("sanjine").toDouble(), 40.0);
        QCOMPARE(l.pager.total("shierjine").toDouble(), 24.25);
        QCOMPARE(l.pager.total("liushu").toDouble(), 0.0);
    }

    // On the second page only the socks are left. Totals summed over the page would give 3.5 for
    // `nshu`; they must stay at 9.5, the sum over all three rows.
    void monthlyTotalsStayWhilePaging()
    {
        SalesList l(monthlysales::spec(2));
        QVERIFY(l.pager.refresh());
        QCOMPARE(l.pager.statusText(), QStringLiteral("总记录:3条,2页,每页显示2,当前第1页"));
        QVERIFY(l.pager.nextPage());
        QCOMPARE(listedValues(l.pager, "spming"), QStringList{"棉袜"});
        QCOMPARE(l.pager.total("sanshu").toDouble(), 5.5);
        QCOMPARE(l.pager.total("nshu").toDouble(), 9.5);
    }

    void monthlyFindNarrowsRowsAndTotals_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<double>("qty");
        QTest::newRow("name") << "按照商品名称查找" << "棉" << QStringList{"棉袜"} << 3.5;
        // This find matches the category as text, so 衣 also brings the socks of 内衣/袜, unlike the
        // category branch in the sales status list.
        QTest::newRow("category") << "按照商品类别查找" << "衣" << QStringList{"衬衫", "衬衫", "棉袜"} << 9.5;
        QTest::newRow("category path") << "按照商品类别查找" << "内衣/袜" << QStringList{"棉袜"} << 3.5;
        // The shirt's two years make 6.0, which with the socks' 3.5 gives the full 9.5.
        QTest::newRow("code") << "按照商品编码查找" << "衬衫-BM" << QStringList{"衬衫", "衬衫"} << 6.0;
    }
    void monthlyFindNarrowsRowsAndTotals()
    {
        QFETCH(QString, criterion);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(double, qty);
        // Kept in a variable because the find columns are worked out from this spec's own FROM
        // clause, and the condition must fit the query it is added to.
        const ListSpec s = monthlysales::spec(100);
        SalesList l(s, findCondition(monthlysales::kFindKind, criterion, text, salesstatus::productFindColumns(s.query.from)));
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(listedValues(l.pager, "spming"), names);
        // The find condition reaches the totals query too; otherwise this would stay at 9.5 for
        // each row.
        QCOMPARE(l.pager.total("nshu").toDouble(), qty);
    }
};

MIRL_TEST_GUILESS_MAIN(TestSalesReports)
#include "tst_salesreports.moc"

// The current stock report's list on both engines: the rows and figures over
// all warehouses and per warehouse, the totals, category subtrees, searches
// holding LIKE's own characters, the page status, pages over products
// without a stock row, one product's stock in every warehouse, and the page
// turns of every product figures list (the sales status's too).
#include "StockFixture.h"
#include "controls/ListPager.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "masterdata/Categories.h"
#include "masterdata/ProductList.h"
#include "reports/SalesStatus.h"
#include "reports/StockStatus.h"

#include <QSqlRecord>

#include <QSet>
#include "support/TestMain.h"

#include <QtTest>

using namespace stockfixture;

namespace {
// "name qty/jia/value" per row of the page on screen, in order.
QStringList pageRows(const ListPager& p)
{
    QStringList out;
    const int n = p.columnIndex("spming"), q = p.columnIndex("kucun"), j = p.columnIndex("jia"),
              v = p.columnIndex("zonge");
    for (const auto& r : p.rows())
        out << QStringLiteral("%1 %2/%3/%4").arg(r[n].toString()).arg(r[q].toDouble()).arg(r[j].toDouble()).arg(r[v].toDouble());
    return out;
}

// The current stock of all warehouses (0) or of one.
struct StockList : ReportList {
    explicit StockList(qint64 ckid, const ListFilter& filter = {}, const QString& search = {})
        : ReportList(stockstatus::spec(100, ckid), filter, search)
    {
    }
};

class TestStockStatus : public QObject {
    Q_OBJECT
    TestDb db;
    Ids ids;

private Q_SLOTS:
    void initTestCase() { docfixture::openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { ids = seed(); }

    void figuresByWarehouse_data()
    {
        QTest::addColumn<int>("warehouse");  // 0 all, 1 总仓, 2 分仓
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("value");
        QTest::newRow("all") << 0 << QStringList{"衬衫 8/10/80", "棉袜 2.5/4/10"} << 10.5 << 90.0;
        // The sock has no row in 总仓: listed with zeros, the count unchanged.
        QTest::newRow("总仓") << 1 << QStringList{"衬衫 5/10/50", "棉袜 0/0/0"} << 5.0 << 50.0;
        QTest::newRow("分仓") << 2 << QStringList{"衬衫 3/10/30", "棉袜 2.5/4/10"} << 5.5 << 40.0;
    }
    void figuresByWarehouse()
    {
        QFETCH(int, warehouse);
        QFETCH(QStringList, rows);
        QFETCH(double, qty);
        QFETCH(double, value);
        StockList l(warehouse == 0 ? 0 : warehouse == 1 ? ids.wh1 : ids.wh2);
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QCOMPARE(pageRows(l.pager), rows);  // the hat without a stock row is never listed
        QCOMPARE(l.pager.rowCount(), 2);
        QCOMPARE(l.pager.total("kucun").toDouble(), qty);
        QCOMPARE(QString::asprintf("%2.2f", l.pager.total("zonge").toDouble()), QString::asprintf("%2.2f", value));
        QCOMPARE(l.pager.statusText(), QStringLiteral("总记录:2条,1页,每页显示100,当前第1页"));
    }

    void categoriesAndSearches_data()
    {
        QTest::addColumn<QString>("category");  // "" none, else the path's category
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("衣 is not 内衣") << "衣" << "" << QStringList{"衬衫"};
        QTest::newRow("内衣 and below") << "内衣" << "" << QStringList{"棉袜", "特价'袜", "100%棉_袜"};
        QTest::newRow("袜 alone") << "袜" << "" << QStringList{"棉袜", "特价'袜", "100%棉_袜"};
        QTest::newRow("quote") << "" << "'" << QStringList{"特价'袜"};
        QTest::newRow("percent") << "" << "%" << QStringList{"100%棉_袜"};
        QTest::newRow("underscore") << "" << "_" << QStringList{"100%棉_袜"};
        QTest::newRow("percent underscore") << "" << "%棉_" << QStringList{"100%棉_袜"};
        QTest::newRow("digit percent") << "" << "0%棉" << QStringList{"100%棉_袜"};
        QTest::newRow("nothing") << "" << "%_'" << QStringList{};
        QTest::newRow("code") << "" << "衬衫-BM" << QStringList{"衬衫"};
    }
    void categoriesAndSearches()
    {
        QFETCH(QString, category);
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        addProduct(QStringLiteral("特价'袜"), ids.socks, 1, ids.wh1);
        addProduct(QStringLiteral("100%棉_袜"), ids.socks, 1, ids.wh1);
        addProduct(QStringLiteral("100x棉y袜"), ids.socks);  // no stock row
        ListFilter f;
        if (!category.isEmpty()) {
            const qint64 leiid = category == "衣" ? ids.clothes : category == "内衣" ? ids.underwear : ids.socks;
            f = productlist::categoryFilter(pathOf(leiid), QStringLiteral("b.leiid"));
        }
        StockList l(0, f, search);
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        QStringList got;
        for (const auto& r : l.pager.rows())
            got << r[l.pager.columnIndex("spming")].toString();
        QCOMPARE(got, names);
        QCOMPARE(l.pager.rowCount(), names.size());
    }

    // The list is counted, where nothing narrows it, from its stock rows
    // whole less those it leaves out: a stock row whose product is missing,
    // a product whose category is missing (its key before the account's
    // first category's, between two, after the last, or no category left
    // at all), and for one warehouse a warehouse row of a product without a
    // stock row; another account's rows, of the same products too, never
    // count. Whatever the filter, the count and totals are those of the
    // rows listed, and of the list counted joined.
    void rowsLeftOut_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<int>("warehouse");  // 0 all, 1 总仓, 2 分仓
        QTest::addColumn<QString>("narrowed");
        for (const char* left : {"nothing", "product missing", "category before the first", "category between",
                                 "category after the last", "no category at all", "warehouse row without a stock row",
                                 "all of them"})
            for (const int w : {0, 1, 2})
                for (const char* narrowed : {"", "search", "category"})
                    QTest::addRow("%s, %s%s%s", left, w == 0 ? "all warehouses" : w == 1 ? "总仓" : "分仓", *narrowed ? ", " : "",
                                  narrowed)
                        << QString::fromLatin1(left) << w << QString::fromLatin1(narrowed);
    }
    void rowsLeftOut()
    {
        QFETCH(QString, left);
        QFETCH(int, warehouse);
        QFETCH(QString, narrowed);
        const auto has = [&](const char* kind) { return left == QLatin1String(kind) || left == QLatin1String("all of them"); };
        // Stock rows as they stand, whatever their product: one in each
        // warehouse given, and their total row where `total`.
        const auto stock = [](qint64 userid, qint64 spid, const QList<QPair<qint64, double>>& warehouses, bool total) {
            double qty = 0;
            for (const auto& [ckid, q] : warehouses) {
                QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) "
                                                        "VALUES (%1, %2, %3, %4, 3, %5)")
                                             .arg(userid).arg(spid).arg(ckid).arg(q).arg(q * 3)));
                qty += q;
            }
            if (total)
                QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) "
                                                        "VALUES (%1, %2, %3, 3, %4)")
                                             .arg(userid).arg(spid).arg(qty).arg(qty * 3)));
        };
        CAdoConn c;
        ListFilter filter;
        QString search;
        if (narrowed == QLatin1String("search"))
            search = QStringLiteral("袜");
        else if (narrowed == QLatin1String("category"))
            filter = productlist::categoryFilter(pathOf(ids.underwear), QStringLiteral("b.leiid"));
        // Another account's figures of this account's product, and of one missing here.
        const qint64 missing = c.Scalar(Sql("SELECT max(spid) FROM dian.shangpin WHERE userid=:userid")).toLongLong() + 1000;
        stock(2, ids.sock, {{ids.wh1, 100}}, true);
        stock(2, missing, {{ids.wh2, 200}}, true);
        // Between two of this account's categories, the key of another account's.
        const qint64 before = categories::add(c, 0, QStringLiteral("甲"));
        const qint64 other = categories::add(c, 0, QStringLiteral("乙"));
        QVERIFY(categories::add(c, 0, QStringLiteral("丙")) > other);
        QVERIFY(before < other);
        QVERIFY(docfixture::exec(QStringLiteral("UPDATE dian.lei SET userid=2 WHERE leiid=%1").arg(other)));
        const qint64 first = c.Scalar(Sql("SELECT min(leiid) FROM dian.lei WHERE userid=:userid")).toLongLong();
        const qint64 last = c.Scalar(Sql("SELECT max(leiid) FROM dian.lei WHERE userid=:userid")).toLongLong();
        if (has("product missing"))
            stock(1, missing, {{ids.wh1, 7}, {ids.wh2, 7}}, true);
        if (has("category before the first"))
            addProduct(QStringLiteral("前袜"), first - 1, 2, ids.wh1, 5);
        if (has("category between"))
            addProduct(QStringLiteral("中袜"), other, 3, ids.wh2, 5);
        if (has("category after the last"))
            addProduct(QStringLiteral("后袜"), last + 1000, 4, ids.wh1, 5);
        if (has("warehouse row without a stock row"))
            stock(1, addProduct(QStringLiteral("无总袜"), ids.socks), {{ids.wh2, 6}}, false);
        if (has("no category at all"))
            QVERIFY(docfixture::exec(QStringLiteral("DELETE FROM dian.lei WHERE userid=1")));
        const qint64 ckid = warehouse == 0 ? 0 : warehouse == 1 ? ids.wh1 : ids.wh2;
        StockList l(ckid, filter, search);
        QVERIFY2(l.pager.refresh(), qPrintable(l.pager.lastError()));
        // Read from the stock rows where nothing narrows the list (on SQLite).
        QCOMPARE(l.pager.countRequest().sql.text().contains(QLatin1String("EXCEPT")), narrowed.isEmpty() && !db.isPostgres());
        double qty = 0, value = 0;
        for (const auto& r : l.pager.rows()) {
            qty += r[l.pager.columnIndex("kucun")].toDouble();
            value += r[l.pager.columnIndex("zonge")].toDouble();
        }
        QCOMPARE(l.pager.rowCount(), l.pager.rows().size());
        QCOMPARE(l.pager.total("kucun").toDouble(), qty);
        QCOMPARE(QString::asprintf("%2.2f", l.pager.total("zonge").toDouble()), QString::asprintf("%2.2f", value));
        // Counted joined, as the list counts a narrowed set.
        ListSpec joined = stockstatus::spec(100, ckid);
        joined.countStatement = {};
        joined.countOnlyStatement = {};
        ReportList j(joined, filter, search);
        QVERIFY2(j.pager.refresh(), qPrintable(j.pager.lastError()));
        QCOMPARE(j.pager.rows(), l.pager.rows());
        QCOMPARE(l.pager.rowCount(), j.pager.rowCount());
        QCOMPARE(l.pager.total("kucun").toDouble(), j.pager.total("kucun").toDouble());
        QCOMPARE(l.pager.total("zonge").toDouble(), j.pager.total("zonge").toDouble());
        const int listed = left == QLatin1String("no category at all") || left == QLatin1String("all of them")
                               ? 0
                               : narrowed == QLatin1String("category") ? 1 : narrowed == QLatin1String("search") ? 1 : 2;
        QCOMPARE(l.pager.rowCount(), listed);
    }

    // Products without a stock row among the first ids neither shift pages
    // into each other nor leave rows unreached, whichever way one pages.
    void pagesOverProductsWithoutStock()
    {
        QSet<qint64> listed{ids.shirt, ids.sock};
        for (int i = 0; i < 248; ++i) {
            if (i < 100 && i % 2 == 0)
                addProduct(QStringLiteral("无库存%1").arg(i), ids.clothes);
            listed << addProduct(QStringLiteral("商品%1").arg(i, 3, 10, QLatin1Char('0')), ids.clothes, 1, ids.wh1);
        }
        for (qint64 ckid : {qint64(0), ids.wh2}) {
            StockList l(ckid);
            QVERIFY(l.pager.refresh());
            QCOMPARE(l.pager.statusText(), QStringLiteral("总记录:250条,3页,每页显示100,当前第1页"));
            QSet<qint64> seen;
            const auto take = [&] {
                for (const auto& r : l.pager.rows())
                    seen << r[l.pager.columnIndex("spid")].toLongLong();
                return qint64(l.pager.rows().size());
            };
            qint64 rows = take();
            QVERIFY(l.pager.nextPage());
            rows += take();
            QVERIFY(l.pager.lastPage());
            QCOMPARE(l.pager.statusText(), QStringLiteral("总记录:250条,3页,每页显示100,当前第3页"));
            rows += take();
            QCOMPARE(rows, 250);
            QCOMPARE(seen, listed);
            QVERIFY(l.pager.previousPage());
            QCOMPARE(l.pager.page(), 1);
            QVERIFY(l.pager.goToPage(2));
            QCOMPARE(l.pager.rows().size(), 50);
        }
    }

    void noProducts()
    {
        QVERIFY(docfixture::exec("DELETE FROM dian.kucun"));
        StockList l(0);
        QVERIFY(l.pager.refresh());
        QCOMPARE(l.pager.statusText(), QStringLiteral("总记录:0条,0页,每页显示100,当前第1页"));
        QCOMPARE(l.pager.pages(), 0);
        QCOMPARE(l.pager.total("kucun").toDouble(), 0.0);
    }

    void stockInEveryWarehouse()
    {
        CAdoConn c;
        const qint64 wh3 = c.Insert("dian.cangku", {{"userid", 1}, {"cangku", QStringLiteral("三仓")}}, "ckid");
        const qint64 scarf = addProduct(QStringLiteral("围巾"), ids.clothes, 5, ids.wh2, 6);
        QList<stockstatus::WarehouseStock> rows;
        QVERIFY(stockstatus::byWarehouse(c, scarf, &rows));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].ckid, ids.wh1);
        QCOMPARE(rows[1].cangku, QStringLiteral("分仓"));
        QCOMPARE(rows[2].ckid, wh3);
        QCOMPARE((QList<double>{rows[0].shu, rows[1].shu, rows[2].shu}), (QList<double>{0, 5, 0}));

        QString name;
        bool found = true;
        QVERIFY(stockstatus::productName(c, scarf, &name, &found));
        QVERIFY(found);
        QCOMPARE(name, QStringLiteral("围巾"));
        QVERIFY(stockstatus::productName(c, scarf + 1000, &name, &found));
        QVERIFY(!found);
        QCOMPARE(stockstatus::warehouseName(c, wh3), QStringLiteral("三仓"));
        QCOMPARE(stockstatus::warehouseName(c, wh3 + 1000), QString());
    }

    // Every product figures list over 20,000 products (700 on SQLite) with
    // their statistics analysed, turned twelve pages on and back as the
    // screen turns them: every product with figures once, in product order,
    // whichever way. Last of the tests: the store is not seeded again after it.
    void pageTurnsListEveryProductOnce()
    {
        constexpr int kStore = 7;
        // PostgreSQL's plans of a long list want its statistics; the turns
        // want 650 products.
        const int products = db.isPostgres() ? 20000 : 700;
        QVERIFY(docfixture::exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                                "INSERT INTO dian.shangpin (userid, spming, leiid, danwei) "
                                                "SELECT 1, '商品' || i, %2, '件' FROM n")
                                     .arg(products)
                                     .arg(ids.clothes)));
        QVERIFY(docfixture::exec("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) SELECT userid, spid, 2, 3, 6 "
                                 "FROM dian.shangpin WHERE userid=1 AND spming LIKE '商品%'"));
        QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) SELECT userid, "
                                                "spid, %1, 2, 3, 6 FROM dian.shangpin WHERE userid=1 AND spming LIKE '商品%'")
                                     .arg(ids.wh1)));
        for (const char* t : {"spxs", "spxsdian"})
            QVERIFY(docfixture::exec(QStringLiteral("DELETE FROM dian.%1").arg(QLatin1String(t))));
        QVERIFY(docfixture::exec("INSERT INTO dian.spxs (userid, spid, shu, junjia, jine) SELECT userid, spid, 2, 3, 6 "
                                 "FROM dian.kucun WHERE userid=1"));
        QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO dian.spxsdian (userid, spid, did, shu, junjia, jine) "
                                                "SELECT userid, spid, %1, 1, 3, 3 FROM dian.kucun WHERE userid=1")
                                     .arg(kStore)));
        if (db.isPostgres())
            QVERIFY(docfixture::exec("ANALYZE dian.shangpin, dian.kucun, dian.ckkucun, dian.spxs, dian.spxsdian, dian.lei"));
        QList<qint64> expected;
        QVERIFY(CAdoConn().ForEach(Sql("SELECT spid FROM dian.kucun WHERE userid=:userid ORDER BY spid"), [&](const QSqlRecord& r) {
            expected << r.value(0).toLongLong();
            return true;
        }));
        // Fifty to a page: statements of their own, which no test before has
        // run over a few rows (the server weighs a kept plan against every
        // plan it made for the statement).
        const QList<std::pair<const char*, ListSpec>> lists = {{"stock, all warehouses", stockstatus::spec(50, 0)},
                                                                {"stock, one warehouse", stockstatus::spec(50, ids.wh1)},
                                                                {"sales, all stores", salesstatus::spec(50, 0)},
                                                                {"sales, one store", salesstatus::spec(50, kStore)}};
        for (const auto& [list, spec] : lists) {
            CAdoConn conn;
            ListPager pager(conn);
            pager.setSpec(spec);
            const auto keys = [&] {
                QList<qint64> out;
                for (const auto& r : pager.rows())
                    out << r[pager.columnIndex("spid")].toLongLong();
                return out;
            };
            QVERIFY2(pager.refresh(), qPrintable(list + QStringLiteral(": ") + pager.lastError()));
            QCOMPARE(pager.rowCount(), expected.size());
            QList<qint64> forward = keys(), back;
            for (int turn = 0; turn < 12; ++turn) {
                QVERIFY2(pager.nextPage(), qPrintable(list + QStringLiteral(": ") + pager.lastError()));
                forward += keys();
            }
            back = keys();
            while (pager.page() > 0) {
                QVERIFY2(pager.previousPage(), qPrintable(list + QStringLiteral(": ") + pager.lastError()));
                back = keys() + back;
            }
            QCOMPARE(forward, expected.mid(0, 650));
            QCOMPARE(back, forward);
        }
    }
};
}

MIRL_TEST_GUILESS_MAIN(TestStockStatus)
#include "tst_stockstatus.moc"

// The current stock report's list on both engines: the rows and figures over
// all warehouses and per warehouse, the totals, category subtrees, searches
// holding LIKE's own characters, the page status, pages over products
// without a stock row, and one product's stock in every warehouse.
#include "StockFixture.h"
#include "controls/ListPager.h"
#include "data/AdoConn.h"
#include "masterdata/ProductList.h"
#include "reports/StockStatus.h"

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
};
}

MIRL_TEST_GUILESS_MAIN(TestStockStatus)
#include "tst_stockstatus.moc"

// The stock alarm on both engines: the products at or below the threshold
// over all warehouses and in one (that warehouse's stock rows alone), the
// totals, and the threshold: what is refused, the row added once and changed.
#include "StockFixture.h"
#include "controls/ListPager.h"
#include "data/AdoConn.h"
#include "reports/StockAlarm.h"

#include "app/Rights.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QSqlRecord>

#include <QtTest>

using namespace stockfixture;

namespace {
// "name qty/value" per row listed, in order.
QStringList alarmRows(const ListPager& p)
{
    QStringList out;
    const int n = p.columnIndex("spming"), q = p.columnIndex("kucun"), v = p.columnIndex("zonge");
    for (const auto& r : p.rows())
        out << QStringLiteral("%1 %2/%3").arg(r[n].toString()).arg(r[q].toDouble()).arg(r[v].toDouble());
    return out;
}

}

class TestStockAlarm : public QObject {
    Q_OBJECT
    TestDb db;
    Ids ids;
    qint64 wh3 = 0;  // 三仓: holds 可乐 alone

private Q_SLOTS:
    void initTestCase() { docfixture::openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        ids = seed();
        // Beside the shirt (5 总仓 + 3 分仓) and the sock (2.5 in 分仓 only).
        addProduct(QStringLiteral("一件"), ids.clothes, 1, ids.wh1, 3);
        addProduct(QStringLiteral("零件"), ids.clothes, 0, ids.wh1, 3);
        addProduct(QStringLiteral("欠件"), ids.clothes, -2, ids.wh1, 2.5);
        addProduct(QStringLiteral("两件"), ids.clothes, 2, ids.wh1, 3);
        addProduct(QStringLiteral("无库存"), ids.clothes);  // no stock row: never listed
        CAdoConn c;
        wh3 = c.Insert("dian.cangku", {{"userid", 1}, {"cangku", QStringLiteral("三仓")}}, "ckid");
        QVERIFY(wh3 > 0);
        addProduct(QStringLiteral("可乐"), ids.socks, 20, wh3, 2);
    }

    void listedAtOrBelowTheThreshold_data()
    {
        QTest::addColumn<int>("warehouse");  // 0 all, 1 总仓, 2 分仓, 3 三仓
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("value");
        QTest::newRow("all at 1") << 0 << 1 << QStringList{"一件 1/3", "零件 0/0", "欠件 -2/-5"} << -1.0 << "-2.00";
        QTest::newRow("all at 2") << 0 << 2
                                            << QStringList{"一件 1/3", "零件 0/0", "欠件 -2/-5", "两件 2/6"} << 1.0
                                            << "4.00";
        QTest::newRow("all at 8") << 0 << 8
                                  << QStringList{"衬衫 8/80", "棉袜 2.5/10", "一件 1/3", "零件 0/0", "欠件 -2/-5", "两件 2/6"}
                                  << 11.5 << "94.00";
        QTest::newRow("all at 21") << 0 << 21
                                   << QStringList{"衬衫 8/80", "棉袜 2.5/10", "一件 1/3", "零件 0/0", "欠件 -2/-5", "两件 2/6",
                                                  "可乐 20/40"}
                                   << 31.5 << "134.00";
        // A warehouse lists its own stock rows: the sock has none in 总仓.
        QTest::newRow("总仓 at 1") << 1 << 1 << QStringList{"一件 1/3", "零件 0/0", "欠件 -2/-5"} << -1.0 << "-2.00";
        QTest::newRow("总仓 at 21") << 1 << 21
                                    << QStringList{"衬衫 5/50", "一件 1/3", "零件 0/0", "欠件 -2/-5", "两件 2/6"} << 6.0
                                    << "54.00";
        // The goods of 总仓 are none of 分仓's; the shirt's 3 there is above 1.
        QTest::newRow("分仓 at 1") << 2 << 1 << QStringList{} << 0.0 << "0.00";
        QTest::newRow("分仓 at 3") << 2 << 3 << QStringList{"衬衫 3/30", "棉袜 2.5/10"} << 5.5 << "40.00";
        // A warehouse holding one product lists that one, whatever the threshold.
        QTest::newRow("三仓 at 21") << 3 << 21 << QStringList{"可乐 20/40"} << 20.0 << "40.00";
        QTest::newRow("三仓 at 19") << 3 << 19 << QStringList{} << 0.0 << "0.00";
    }
    void listedAtOrBelowTheThreshold()
    {
        QFETCH(int, warehouse);
        QFETCH(int, threshold);
        QFETCH(QStringList, rows);
        QFETCH(double, qty);
        QFETCH(QString, value);
        CAdoConn conn;
        ListPager pager(conn);
        const qint64 ckid[] = {0, ids.wh1, ids.wh2, wh3};
        pager.setSpec(stockalarm::spec(100, ckid[warehouse], threshold));
        QVERIFY2(pager.refresh(), qPrintable(pager.lastError()));
        QCOMPARE(alarmRows(pager), rows);
        QCOMPARE(pager.rowCount(), rows.size());
        QCOMPARE(pager.total("kucun").toDouble(), qty);
        QCOMPARE(QString::asprintf("%2.2f", pager.total("zonge").toDouble()), value);
    }

    // The count follows the threshold and the warehouse over several pages.
    void pagesCountOnlyTheListed()
    {
        for (int i = 0; i < 130; ++i)
            addProduct(QStringLiteral("缺货%1").arg(i, 3, 10, QLatin1Char('0')), ids.socks, i % 2 ? 0 : 9, ids.wh2);
        CAdoConn conn;
        ListPager pager(conn);
        pager.setSpec(stockalarm::spec(50, ids.wh2, 1));
        QVERIFY(pager.refresh());
        // 65 out of stock in 分仓; none of 总仓's goods.
        QCOMPARE(pager.statusText(), QStringLiteral("总记录:65条,2页,每页显示50,当前第1页"));
        const auto names = [&] {
            QStringList out;
            for (const QString& r : alarmRows(pager))
                out << r.section(QLatin1Char(' '), 0, 0);
            return out;
        };
        const auto odd = [](int from, int to) {
            QStringList out;
            for (int i = from; i <= to; i += 2)
                out << QStringLiteral("缺货%1").arg(i, 3, 10, QLatin1Char('0'));
            return out;
        };
        // In product order, each listed product once, turned both ways.
        QCOMPARE(names(), odd(1, 99));
        QVERIFY(pager.lastPage());
        QCOMPARE(names(), odd(101, 129));
        QVERIFY(pager.previousPage());
        QCOMPARE(names(), odd(1, 99));
        QVERIFY(pager.nextPage());
        QCOMPARE(names(), odd(101, 129));
    }

    void thresholdText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");  // 0: refused
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("5") << "5" << 5;
        QTest::newRow("blanks around") << " 7 " << 7;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blank") << "  " << 0;
        QTest::newRow("negative") << "-3" << 0;
        QTest::newRow("fraction") << "1.5" << 0;
        QTest::newRow("digits then text") << "12abc" << 0;
        QTest::newRow("text") << "abc" << 0;
        QTest::newRow("statement") << "1 or 1=1" << 0;
        QTest::newRow("too large") << "99999999999" << 0;
    }
    void thresholdText()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        int got = 0;
        QCOMPARE(stockalarm::parseThreshold(text, &got), value > 0);
        QCOMPARE(got, value);
    }

    void thresholdAddedOnceThenChanged()
    {
        CAdoConn c;
        int n = 0;
        bool found = true;
        QVERIFY(stockalarm::threshold(c, &n, &found));
        QVERIFY(!found);
        QVERIFY(stockalarm::saveThreshold(c, 1));
        QCOMPARE(thresholdsStored(), QStringLiteral("1"));
        QVERIFY(stockalarm::saveThreshold(c, 5));
        QCOMPARE(thresholdsStored(), QStringLiteral("5"));
        QVERIFY(stockalarm::threshold(c, &n, &found));
        QVERIFY(found);
        QCOMPARE(n, 5);
        // Another account's row is neither read nor changed.
        QVERIFY(docfixture::exec("INSERT INTO dian.kucunbj (userid, baojing) VALUES (2, 9)"));
        QVERIFY(stockalarm::saveThreshold(c, 3));
        QCOMPARE(thresholdsStored(), QStringLiteral("3"));
        QCOMPARE(c.Scalar(Sql("SELECT COUNT(*) FROM dian.kucunbj WHERE userid=:userid OR baojing=9")).toInt(), 2);
    }

    // The threshold is saved by an ordinary user only at level 3 of 库存报警.
    void thresholdNeedsTheOperateRight_data()
    {
        QTest::addColumn<int>("level");
        for (int level = 0; level <= 3; ++level)
            QTest::newRow(qPrintable(QStringLiteral("level %1").arg(level))) << level;
    }
    void thresholdNeedsTheOperateRight()
    {
        QFETCH(int, level);
        CAdoConn c;
        QVERIFY(stockalarm::saveThreshold(c, 2));
        docfixture::grantRights({{stockalarm::kFunction, level}});
        ScriptedPrompter prompts;
        QCOMPARE(stockalarm::saveThreshold(c, 7), level >= 3);
        QCOMPARE(thresholdsStored(), level >= 3 ? QStringLiteral("7") : QStringLiteral("2"));
        QCOMPARE(prompts.messages, level >= 3 ? QStringList() : QStringList{rights::kRefusal});
    }
};

MIRL_TEST_GUILESS_MAIN(TestStockAlarm)
#include "tst_stockalarm.moc"

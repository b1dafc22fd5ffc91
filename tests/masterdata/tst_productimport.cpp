// The product import on both engines: each refusal with its exact text and
// nothing written, categories found or created by path, stock rows by the
// state of the books, and a sheet of 10,000 rows that lands whole or not at all.
#include "MasterFixture.h"
#include "data/TextLength.h"
#include "masterdata/MasterTexts.h"
#include "masterdata/ProductImport.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace mastertexts;

namespace {
// name, code, item, spec, top, sub, aux, unit, origin, retail, cost, qty
QStringList row(const QString& name, const QString& top = "Food", const QString& sub = "Fruit",
                const QString& retail = "12.5", const QString& cost = "8", const QString& qty = "3")
{
    // Cells follow the column order listed above, so adding or moving one shifts what the refusal
    // cases test; the unit, for one, is index 7 and is overwritten by that index further down. The
    // code is built from the name, so different names also give different codes. An empty name
    // still gives the code C-, which leaves the name as the fault.
    return {name, "C-" + name, "H", "500g", top, sub, QStringLiteral("红"), QStringLiteral("箱"), "SD", retail, cost, qty};
}
}

// Each test builds rows with row(), passes them to productimport::write and judges the returned
// Outcome together with row counts in the tables. Most counts cover a whole table, so they hold
// only because init empties those tables first. The state of the books is an argument of write
// here, not a row the tests insert.
class TestProductImport : public QObject {
    Q_OBJECT
    TestDb db;
    CAdoConn conn;
    // Id of the warehouse W1, which init inserts anew, so the value is good for one test run only.
    qint64 ckid = 0;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    // Qt Test calls this before each test function and before each data row of refusals, and skips
    // that run if the check at the end fails.
    void init()
    {
        // Signing in again matters because operateRightNeeded leaves a user without the right
        // signed in.
        masterfixture::signIn();
        masterfixture::clear({"dian.lei", "dian.shangpin", "dian.qxian", "yonghu.rizhi", "dian.kucun", "dian.qckucun",
                              "dian.qcckkucun", "dian.cangku"});
        ckid = conn.Insert("dian.cangku", {{"userid", 1}, {"cangku", "W1"}, {"tel", ""}, {"dizhi", ""}, {"shibie", ""}}, "ckid");
        QVERIFY(ckid > 0);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("bad");
        QTest::addColumn<bool>("booksOpened");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << row("") << false << kImportNoName;
        QTest::newRow("no top category") << row("A", "", "Sub") << false << kImportNoCategory;
        QTest::newRow("retail with comma") << row("A", "Food", "", "1,000") << false << kImportBadRetail;
        // Digits are needed on both sides of the point: 12. and .5 are refused, while 12.5 passes.
        QTest::newRow("retail 12.") << row("A", "Food", "", "12.") << false << kImportBadRetail;
        QTest::newRow("retail .5") << row("A", "Food", "", ".5") << false << kImportBadRetail;
        QTest::newRow("retail negative") << row("A", "Food", "", "-3") << false << kImportBadRetail;
        QTest::newRow("empty quantity") << row("A", "Food", "", "1", "1", "") << false << kImportBadQty;
        QTest::newRow("empty cost") << row("A", "Food", "", "1", "", "1") << false << kImportBadCost;
        // All twelve cells are empty, so category and retail are missing as well, yet the name is
        // what gets reported. A blank row is refused, not skipped.
        QTest::newRow("blank formatted row") << QStringList(12) << true << kImportNoName;
        QTest::newRow("name of blanks") << row("   ") << false << kImportNoName;
        // 201 letters against a limit of 200. The message is the import prefix followed by the
        // shared length refusal.
        QTest::newRow("name longer than its column")
            << row(QString(201, QLatin1Char('n'))) << false << kImportError + textlength::refusal(kFieldName, 200);
        QTest::newRow("category longer than its column")
            << row("A", QString(101, QLatin1Char('c'))) << false << kImportError + textlength::refusal(kFieldCategory, 100);
        // 400 nines are plain digits, so the form is fine, but the value is beyond the largest
        // double, about 1.8e308.
        QTest::newRow("retail no column holds") << row("A", "Food", "", QString(400, QLatin1Char('9'))) << false << kImportBadRetail;
        // This is 1e20: a double holds it, but a 64-bit integer, which ends near 9.2e18, does not.
        QTest::newRow("quantity no column holds") << row("A", "Food", "", "1", "1", "1" + QString(20, QLatin1Char('0'))) << false
                                                  << kImportBadQty;
    }
    void refusals()
    {
        QFETCH(QStringList, bad);
        QFETCH(bool, booksOpened);
        QFETCH(QString, message);
        // Good rows stand before and after the bad one, so the zero counts below show that valid
        // rows are not kept either.
        const QList<QStringList> rows{row("ok1"), row("ok2"), bad, row("ok3")};
        const productimport::Outcome o = productimport::write(conn, rows, booksOpened, ckid);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        // The bad row has list index 2 and is reported as 4, so failedRow is the index plus 2.
        QCOMPARE(o.failedRow, 4);
        QCOMPARE(masterfixture::count("dian.shangpin"), qint64(0));
        QCOMPARE(masterfixture::count("dian.lei"), qint64(0));
        QVERIFY(masterfixture::logTexts().isEmpty());
    }

    void costAndQuantityIgnoredAfterOpening()
    {
        // An empty cost is refused while the books are not opened. Here it passes, as does the
        // quantity x, and the stock rows are written with 0.
        const productimport::Outcome o = productimport::write(conn, {row("A", "Food", "", "1", "", "x")}, true, ckid);
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(masterfixture::count("dian.kucun", "kucun=0"), qint64(1));
        QCOMPARE(masterfixture::count("dian.qcckkucun", "kucun=0"), qint64(1));
    }

    void writesRowsCategoriesAndStock()
    {
        // The first retail has blanks and a leading zero and must be stored as 12.5. B stays
        // directly under Food, C uses the name Fruit below another top, and D repeats the path of
        // the first row.
        const QList<QStringList> rows{row(QStringLiteral("红富士苹果"), "Food", "Fruit", " 012.50 ", "2.5", "3"),
                                      row("B", "Food", ""), row("C", "Drinks", "Fruit"), row("D", "Food", "Fruit")};
        const productimport::Outcome o = productimport::write(conn, rows, false, ckid);
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(o.rows, 4);
        // Food, Food/Fruit, Drinks, Drinks/Fruit: a sub-category is found by its path.
        QCOMPARE(masterfixture::count("dian.lei"), qint64(4));
        // Stored paths begin with a blank, and jishu is 2 for a category one step below a top.
        QCOMPARE(masterfixture::count("dian.lei", "quan=' Drinks/Fruit' AND jishu=2"), qint64(1));
        CAdoConnYonghu any;
        // One initial for each character: hong fu shi ping guo gives HFSPG.
        QCOMPARE(any.Scalar(Sql("SELECT pinyin FROM dian.shangpin WHERE bianma='C-红富士苹果'")).toString(),
                 QStringLiteral("HFSPG"));
        QCOMPARE(any.Scalar(Sql("SELECT linshou FROM dian.shangpin WHERE bianma='C-红富士苹果'")).toDouble(), 12.5);
        // 3 times 2.5 is 7.5. The other rows keep the defaults 3 and 8, so only the first row
        // meets this condition.
        QCOMPARE(any.Scalar(Sql("SELECT zonge FROM dian.qckucun WHERE kucun=3 AND jia=2.5")).toDouble(), 7.5);
        QCOMPARE(masterfixture::count("dian.qcckkucun", QStringLiteral("ckid=%1").arg(ckid)), qint64(4));
        QCOMPARE(masterfixture::count("dian.kucun"), qint64(0));
        const qint64 fruit = any.Scalar(Sql("SELECT leiid FROM dian.lei WHERE quan=' Food/Fruit'")).toLongLong();
        const qint64 food = any.Scalar(Sql("SELECT leiid FROM dian.lei WHERE quan=' Food'")).toLongLong();
        // quan joins names while xulie joins ids: with Food as 1 and Fruit as 2 it would be /1/2.
        QCOMPARE(any.Scalar(Sql("SELECT xulie FROM dian.lei WHERE leiid=:id").bind("id", fruit)).toString(),
                 QStringLiteral("/%1/%2").arg(food).arg(fruit));
        // One log entry stands for the whole import, not one for each row.
        QCOMPARE(masterfixture::logTexts(), QStringList{kLogImport});
    }

    void operateRightNeeded()
    {
        masterfixture::signIn(QStringLiteral("一般用户"));
        const productimport::Outcome o = productimport::write(conn, {row("A")}, false, ckid);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QStringLiteral("对不起,您没有此权限!"));
        QCOMPARE(masterfixture::count("dian.shangpin"), qint64(0));
    }

    void tenThousandRowsWholeOrNothing()
    {
        QList<QStringList> rows;
        rows.reserve(10000);
        // 20 and 7 share no factor, so a pair of top and sub first repeats at i = 140. That gives
        // 140 different sub-categories below 20 tops.
        for (int i = 0; i < 10000; ++i)
            rows << row(QStringLiteral("P%1").arg(i), QStringLiteral("Top%1").arg(i % 20), QStringLiteral("Sub%1").arg(i % 7));
        // The database refuses the last row: on PostgreSQL an over-long unit,
        // on SQLite (which keeps long texts) a trigger on that row.
        QList<QStringList> failing = rows;
        failing.last()[7] = QString(5000, QLatin1Char('x'));
        CAdoConnYonghu any;
        // RAISE(ABORT) undoes only the failing statement and leaves an open transaction as it was,
        // so the earlier rows vanish only if the import itself rolls back. A TEMP trigger exists
        // only on the database connection that created it, so the test relies on any and conn
        // sharing one.
        if (!db.isPostgres())
            QVERIFY2(any.ExecuteSQL(Sql("CREATE TEMP TRIGGER fail_last BEFORE INSERT ON dian.shangpin "
                                        "WHEN length(NEW.danwei) > 50 BEGIN SELECT RAISE(ABORT, 'too long'); END")),
                     qPrintable(any.lastError()));
        const productimport::Outcome bad = productimport::write(conn, failing, false, ckid);
        // Dropped before the outcome is checked, because a failed QVERIFY returns at once and
        // would leave the trigger in place.
        if (!db.isPostgres())
            QVERIFY(any.ExecuteSQL(Sql("DROP TRIGGER temp.fail_last")));
        QVERIFY(!bad.ok);
        QCOMPARE(masterfixture::count("dian.shangpin"), qint64(0));
        QCOMPARE(masterfixture::count("dian.lei"), qint64(0));
        QCOMPARE(masterfixture::count("dian.qckucun"), qint64(0));
        QVERIFY(masterfixture::logTexts().isEmpty());

        // The re-run of the corrected sheet writes everything exactly once.
        const productimport::Outcome good = productimport::write(conn, rows, false, ckid);
        QVERIFY2(good.ok, qPrintable(good.message));
        QCOMPARE(masterfixture::count("dian.shangpin"), qint64(10000));
        QCOMPARE(masterfixture::count("dian.qckucun"), qint64(10000));
        QCOMPARE(masterfixture::count("dian.qcckkucun"), qint64(10000));
        QCOMPARE(masterfixture::count("dian.lei"), qint64(20 + 140));  // 20 tops, each pair of top and sub once
        // The list holds exactly one entry, so the failed run added none.
        QCOMPARE(masterfixture::logTexts(), QStringList{kLogImport});
    }
};

MIRL_TEST_GUILESS_MAIN(TestProductImport)
#include "tst_productimport.moc"

// Opening balances and opening the books on both engines: the editor's linked
// figures, the per-warehouse totals, the one-time opening as one unit, and
// every opening editor refusing once the books are open.
#include "MasterFixture.h"
#include "app/Rights.h"
#include "data/Money.h"
#include "masterdata/Books.h"
#include "masterdata/OpeningBalances.h"
#include "masterdata/OpeningLists.h"
#include "controls/ListPager.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace opening;

// Each test starts from an emptied store, inserts its own master rows through the small helpers,
// calls the opening functions directly and then reads the tables back. The figures run one way:
// saveStock writes a warehouse row and the product's opening row, openBooks copies both into the
// live stock tables and sets the mark, and after that the editors refuse. The tests share one
// connection and one database, so row counts and log counts hold only because the store is emptied
// in between.
class TestOpeningBalances : public QObject {
    Q_OBJECT
    TestDb db;
    // Shared by the helpers and handed to the functions under test, so both work on the same
    // connection.
    CAdoConn conn;

    qint64 warehouse(const QString& name)
    {
        return conn.Insert("dian.cangku", {{"userid", 1}, {"cangku", name}, {"tel", ""}, {"dizhi", ""}, {"shibie", ""}}, "ckid");
    }
    // A product with its zero opening row, as the product dialog adds it.
    qint64 product(const QString& name, qint64* qckcid)
    {
        // The product starts with leiid 0, which means no category; stockList relies on this to
        // keep one product off the list.
        const qint64 spid = conn.Insert("dian.shangpin", {{"userid", 1}, {"spming", name}, {"leiid", 0}}, "spid");
        *qckcid = conn.Insert("dian.qckucun", {{"userid", 1}, {"spid", spid}, {"kucun", 0}, {"jia", 0}, {"zonge", 0}}, "qckcid");
        return spid;
    }
    double value(const QString& sql, qint64 id = 0)
    {
        return conn.Scalar(Sql(sql).bind("id", id)).toDouble();
    }
    // Counts only rows of userid 1, the account that every insert in this class uses.
    qint64 rows(const QString& table) { return masterfixture::count(table, "userid=1"); }
    void checkStockAddsUp()
    {
        // The correlated sums make the comparison per product, and COALESCE turns a product
        // without warehouse rows into 0 instead of NULL. The columns are read by position: 1 and 2
        // are the product's quantity and amount, 3 and 4 the warehouse sums. With no rows in
        // dian.kucun nothing is compared.
        conn.ForEach(Sql("SELECT k.spid, k.kucun, k.zonge, (SELECT COALESCE(SUM(c.kucun),0) FROM dian.ckkucun c WHERE "
                         "c.spid=k.spid AND c.userid=k.userid), (SELECT COALESCE(SUM(c.zonge),0) FROM dian.ckkucun c WHERE "
                         "c.spid=k.spid AND c.userid=k.userid) FROM dian.kucun k WHERE k.userid=:userid"),
                     [&](const QSqlRecord& r) {
                         // QCOMPARE and QVERIFY leave with a bare return on failure, which does
                         // not fit a callback that returns bool. The inner void lambda takes that
                         // return; the failure is still recorded and the walk goes on to the next
                         // product.
                         [&] {
                             QCOMPARE(r.value(1).toDouble(), r.value(3).toDouble());
                             // Amounts are compared to the cent, because adding doubles per
                             // warehouse can leave a tiny remainder.
                             QVERIFY(money::sameCents(r.value(2).toDouble(), r.value(4).toDouble()));
                         }();
                         return true;
                     });
    }
    // Sets the open mark directly, without openBooks, so no stock is copied and no opening is
    // logged. A failed check returns from this helper only, not from the calling test.
    void markOpen() { QVERIFY(conn.Insert("dian.kaizhang", {{"userid", 1}, {"kai", QStringLiteral("开")}}, "id") > 0); }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    // Qt Test runs this before every test function and before each data row, so expected counts
    // such as 0 or 1 start from an empty store.
    void init() { masterfixture::emptyStoreForOpening(); }

    void linkedFigures_data()
    {
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("result");
        QTest::newRow("quantity sets amount") << "quantity" << "3" << "2.5" << "" << "7.5";
        QTest::newRow("price sets amount") << "price" << "4" << "0.1" << "" << "0.4";
        // 10 / 3 is written with 15 significant digits; the result is compared as text, so the
        // formatting counts as well as the value.
        QTest::newRow("amount sets price") << "amount" << "3" << "" << "10" << "3.33333333333333";
        // A quantity of 0 gives the price 0 instead of a division by zero; the empty quantity in
        // the next row is treated the same way.
        QTest::newRow("amount without quantity") << "amount" << "0" << "" << "10" << "0";
        QTest::newRow("amount, empty quantity") << "amount" << "" << "" << "10" << "0";
        QTest::newRow("empty price") << "quantity" << "5" << "" << "" << "0";
        // Only the leading number is read: "2abc" is 2 and "1.5x" is 1.5, so the amount is 3.
        QTest::newRow("leading numeric part") << "price" << "2abc" << "1.5x" << "" << "3";
        QTest::newRow("non-numeric quantity") << "quantity" << "abc" << "9" << "" << "0";
        QTest::newRow("negative amount") << "amount" << "4" << "" << "-10" << "-2.5";
    }
    void linkedFigures()
    {
        QFETCH(QString, changed);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(QString, result);
        QCOMPARE(changed == "amount" ? priceFor(quantity, amount) : amountFor(quantity, price), result);
    }

    // Warehouse figures always add up to the product's opening row.
    void stockPerWarehouse_data()
    {
        QTest::addColumn<int>("warehouses");
        QTest::addColumn<QList<double>>("figures");  // (kucun, jia, zonge) per warehouse
        QTest::addColumn<double>("kucun");
        QTest::addColumn<double>("jia");
        QTest::addColumn<double>("zonge");
        QTest::newRow("one warehouse") << 1 << QList<double>{2.5, 10, 25} << 2.5 << 10.0 << 25.0;
        // With a single warehouse the price is kept as typed: 40 over a quantity of 0 could not
        // give the 3.
        QTest::newRow("one warehouse, no quantity") << 1 << QList<double>{0, 3, 40} << 0.0 << 3.0 << 40.0;
        // The product's price is the total amount over the total quantity, 180 / 15 = 12, not the
        // mean of 10 and 16, which would be 13.
        QTest::newRow("two warehouses") << 2 << QList<double>{10, 10, 100, 5, 16, 80} << 15.0 << 12.0 << 180.0;
        // The quantities 4 and -4 give 0, so the price becomes 0 without a division, while the
        // amount keeps 20 - 8 = 12.
        QTest::newRow("quantities cancel out") << 2 << QList<double>{4, 5, 20, -4, 2, -8} << 0.0 << 0.0 << 12.0;
    }
    void stockPerWarehouse()
    {
        QFETCH(int, warehouses);
        QFETCH(QList<double>, figures);
        QFETCH(double, kucun);
        QFETCH(double, jia);
        QFETCH(double, zonge);
        // The prompter is not passed to saveStock, yet it collects the messages shown there, so it
        // has to exist before the first call.
        ScriptedPrompter prompter;
        QList<qint64> ck;
        for (int i = 0; i < warehouses; ++i)
            ck << warehouse(QStringLiteral("仓%1").arg(i));
        qint64 qckcid = 0;
        const qint64 spid = product("A", &qckcid);
        for (int i = 0; i < warehouses; ++i) {
            // Warehouse i owns the entries 3i to 3i+2. They are turned into text because saveStock
            // takes the figures as typed in the editor.
            StockFigures f{QString::number(figures[3 * i]), QString::number(figures[3 * i + 1]),
                           QString::number(figures[3 * i + 2])};
            QVERIFY2(saveStock(conn, qckcid, spid, ck[i], f), qPrintable(prompter.messages.join('|')));
        }
        // Saving one warehouse again changes its row, not the count of rows.
        StockFigures again{QString::number(figures[0]), QString::number(figures[1]), QString::number(figures[2])};
        QVERIFY(saveStock(conn, qckcid, spid, ck[0], again));
        QCOMPARE(rows("dian.qcckkucun"), qint64(warehouses));
        // The test never writes these totals itself; they show that saveStock brought the
        // product's opening row up to date from the warehouse rows.
        QCOMPARE(value("SELECT kucun FROM dian.qckucun WHERE qckcid=:id AND userid=:userid", qckcid), kucun);
        QCOMPARE(value("SELECT jia FROM dian.qckucun WHERE qckcid=:id AND userid=:userid", qckcid), jia);
        QCOMPARE(value("SELECT zonge FROM dian.qckucun WHERE qckcid=:id AND userid=:userid", qckcid), zonge);
        // Each successful save logs once, the repeated one included, so two warehouses give three
        // entries.
        QCOMPARE(masterfixture::logTexts().count(kLogStock), warehouses + 1);
    }

    void stockWithoutWarehouseRefused()
    {
        ScriptedPrompter prompter;
        qint64 qckcid = 0;
        const qint64 spid = product("A", &qckcid);
        // Warehouse id 0 stands for no warehouse chosen; the call must refuse before it writes a
        // row.
        QVERIFY(!saveStock(conn, qckcid, spid, 0, {}));
        QCOMPARE(prompter.last(), kNoWarehouse);
        QCOMPARE(rows("dian.qcckkucun"), 0);
    }

    void openingRefusals()
    {
        ScriptedPrompter prompter;
        // The store has no product yet, so the opening stops before it sets the mark.
        QCOMPARE(openBooks(conn), OpenResult::NoProducts);
        QCOMPARE(prompter.last(), kNoProducts);
        QCOMPARE(rows("dian.kaizhang"), 0);

        const qint64 ck = warehouse("W");
        qint64 qckcid = 0;
        const qint64 spid = product("A", &qckcid);
        QVERIFY(saveStock(conn, qckcid, spid, ck, {"2.5", "10", "25"}));
        // Stock written when products were added is replaced.
        QVERIFY(conn.Insert("dian.kucun", {{"userid", 1}, {"spid", 999}, {"kucun", 7}, {"jia", 1}, {"zonge", 7}}, "kcid") > 0);
        prompter.clear();
        QCOMPARE(openBooks(conn), OpenResult::Opened);
        // The whole list is compared, so a successful opening shows exactly one message.
        QCOMPARE(prompter.messages, QStringList{kOpened});
        QVERIFY(books::areOpen(conn));
        // The one remaining row belongs to product A; the row of spid 999 is gone.
        QCOMPARE(rows("dian.kucun"), 1);
        QCOMPARE(value("SELECT kucun FROM dian.kucun WHERE spid=:id AND userid=:userid", spid), 2.5);
        QCOMPARE(value("SELECT jia FROM dian.kucun WHERE spid=:id AND userid=:userid", spid), 10.0);
        // The warehouse figures are carried over too, not only the product totals.
        QCOMPARE(value("SELECT zonge FROM dian.ckkucun WHERE spid=:id AND userid=:userid", spid), 25.0);
        QCOMPARE(masterfixture::logTexts().count(kLogOpenBooks), 1);
        checkStockAddsUp();

        prompter.clear();
        QCOMPARE(openBooks(conn), OpenResult::AlreadyOpen);
        QCOMPARE(prompter.messages, QStringList{kAlreadyOpen});
        // The refused second call adds neither a mark nor a log entry.
        QCOMPARE(rows("dian.kaizhang"), 1);
        QCOMPARE(masterfixture::logTexts().count(kLogOpenBooks), 1);
    }

    // A row of the account without the open mark is no open book: the
    // opening sets the mark on it (the account keeps one row), and then refuses a second time.
    void flagOtherThanOpenGetsOpened()
    {
        ScriptedPrompter prompter;
        qint64 qckcid = 0;
        // Without a product openBooks would answer NoProducts and never reach the mark.
        product("A", &qckcid);
        QVERIFY(conn.Insert("dian.kaizhang", {{"userid", 1}, {"kai", QStringLiteral("关")}}, "id") > 0);
        QVERIFY(!books::areOpen(conn));
        QCOMPARE(openBooks(conn), OpenResult::Opened);
        QVERIFY(books::areOpen(conn));
        QCOMPARE(rows("dian.kaizhang"), 1);
        QCOMPARE(openBooks(conn), OpenResult::AlreadyOpen);
        QCOMPARE(prompter.last(), kAlreadyOpen);
    }

    void openingNeedsItsRight_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("opens");
        // Level 0 inserts no rights row at all, so this case covers a missing right. Level 2 is
        // still refused and level 3 is enough.
        QTest::newRow("no right") << 0 << false;
        QTest::newRow("print only") << 2 << false;
        QTest::newRow("operate") << 3 << true;
    }
    void openingNeedsItsRight()
    {
        QFETCH(int, level);
        QFETCH(bool, opens);
        // The other tests open the books without inserting a rights row; signed in as this user,
        // the result depends on the row inserted below.
        masterfixture::signIn(QStringLiteral("一般用户"));
        ScriptedPrompter prompter;
        if (level > 0)
            QVERIFY(conn.Insert("dian.qxian", {{"userid", 1}, {"bianhao", "E01"}, {"lei", kFnOpenBooks}, {"quanxian", level}}, "qxid") > 0);
        qint64 qckcid = 0;
        product("A", &qckcid);
        QCOMPARE(openBooks(conn) == OpenResult::Opened, opens);
        QCOMPARE(books::areOpen(conn), opens);
        if (!opens)
            QCOMPARE(prompter.last(), rights::kRefusal);
    }

    // The warehouse copy fails after the flag and the product stock were
    // written: nothing of the opening may stay.
    void failedOpeningLeavesBooksClosed()
    {
        ScriptedPrompter prompter;
        const qint64 ck = warehouse("W");
        qint64 qckcid = 0;
        const qint64 spid = product("A", &qckcid);
        QVERIFY(saveStock(conn, qckcid, spid, ck, {"3", "2", "6"}));
        // A connection object of its own carries the DDL, apart from the one openBooks works on.
        CAdoConnYonghu ddl;
        if (db.isPostgres()) {
            // A PostgreSQL trigger needs a function to call, so the function is created first; the
            // other branch puts the failure into the trigger body.
            QVERIFY2(ddl.ExecuteSQL(Sql("CREATE FUNCTION dian.injected_failure() RETURNS trigger LANGUAGE plpgsql AS "
                                        "'BEGIN RAISE EXCEPTION ''injected failure''; END'")),
                     qPrintable(ddl.lastError()));
            QVERIFY(ddl.ExecuteSQL(Sql("CREATE TRIGGER injected_failure BEFORE INSERT ON dian.ckkucun "
                                       "FOR EACH STATEMENT EXECUTE FUNCTION dian.injected_failure()")));
        } else {
            // In SQLite the trigger name carries the schema and the table stands without it.
            // RAISE(ABORT) undoes only the failing statement, so taking back the mark and the
            // product stock is left to openBooks.
            QVERIFY2(ddl.ExecuteSQL(Sql("CREATE TRIGGER dian.injected_failure BEFORE INSERT ON ckkucun "
                                        "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")),
                     qPrintable(ddl.lastError()));
        }
        prompter.clear();
        // The result is kept and checked only after the trigger is dropped. A failing QCOMPARE
        // returns at once and would leave the trigger in the database for the following tests.
        const OpenResult result = openBooks(conn);
        if (db.isPostgres()) {
            // The trigger goes first, because PostgreSQL refuses to drop a function that a trigger
            // still depends on.
            ddl.ExecuteSQL(Sql("DROP TRIGGER injected_failure ON dian.ckkucun"));
            ddl.ExecuteSQL(Sql("DROP FUNCTION dian.injected_failure()"));
        } else {
            ddl.ExecuteSQL(Sql("DROP TRIGGER dian.injected_failure"));
        }
        QCOMPARE(result, OpenResult::Failed);
        QVERIFY(!prompter.messages.contains(kOpened));
        QVERIFY(!books::areOpen(conn));
        QCOMPARE(rows("dian.kaizhang"), 0);
        QCOMPARE(rows("dian.kucun"), 0);
        QCOMPARE(rows("dian.ckkucun"), 0);
        QCOMPARE(masterfixture::logTexts().count(kLogOpenBooks), 0);
        // The fault gone, the books open normally.
        prompter.clear();
        // The same data is used again, so this also shows that the failed attempt left nothing
        // behind that blocks a new one.
        QCOMPARE(openBooks(conn), OpenResult::Opened);
        checkStockAddsUp();
    }

    // Once open, every opening editor refuses with its own text and writes nothing.
    void editorsRefuseOnceOpen()
    {
        ScriptedPrompter prompter;
        const qint64 ck = warehouse("W");
        qint64 qckcid = 0;
        const qint64 spid = product("A", &qckcid);
        const qint64 dwid = conn.Insert("dian.danwei", {{"userid", 1}, {"danwei", "P"}, {"lei", QStringLiteral("客户")}}, "dwid");
        // savePartner is addressed by the key of this opening row, not by the partner's dwid.
        const qint64 qcysfid = conn.Insert("dian.qcdanwei", {{"userid", 1}, {"dwid", dwid}}, "qcysfid");
        const qint64 kmid = conn.Insert("dian.kemu", {{"userid", 1}, {"lei", QStringLiteral("收入")}, {"kemu", "K"},
                                                       {"shuxing", QStringLiteral("收入冲账")}}, "kmid");
        QVERIFY(conn.Insert("dian.qckemu", {{"userid", 1}, {"kmid", kmid}, {"jine", 0}}, "qckmid") > 0);
        QVERIFY(saveAccount(conn, QStringLiteral("期初收入信息"), kmid, "50"));
        // The account is a write-off account, so the typed 50 is stored as -50.
        QCOMPARE(value("SELECT jine FROM dian.qckemu WHERE kmid=:id AND userid=:userid", kmid), -50.0);
        QVERIFY(savePartner(conn, qcysfid, "600", "250"));
        // The figure is read from the partner's own row, so savePartner writes there as well as to
        // the opening row.
        QCOMPARE(value("SELECT yshou FROM dian.danwei WHERE dwid=:id AND userid=:userid", dwid), 600.0);
        QCOMPARE(value("SELECT yshoud FROM dian.qcdanwei WHERE dwid=:id AND userid=:userid", dwid), 250.0);

        // Marked only after the saves above, so that there are stored figures a refused save could
        // have overwritten.
        markOpen();
        prompter.clear();
        QVERIFY(!saveStock(conn, qckcid, spid, ck, {"9", "1", "9"}));
        QVERIFY(!savePartner(conn, qcysfid, "1", "1"));
        QVERIFY(!saveAccount(conn, QStringLiteral("期初收入信息"), kmid, "70"));
        // The messages come in the order of the calls; the account editor refuses with the same
        // text as the stock editor.
        QCOMPARE(prompter.messages, (QStringList{kStockFrozen, kPartnersFrozen, kStockFrozen}));
        QCOMPARE(prompter.icons, (QList<Prompter::Icon>{Prompter::Warning, Prompter::Warning, Prompter::Warning}));
        // No stock was saved while the books were closed, so a single row here would come from the
        // refused call.
        QCOMPARE(rows("dian.qcckkucun"), 0);
        // Still 600 and not the refused 1; likewise the account below keeps -50 and does not
        // become -70.
        QCOMPARE(value("SELECT yshou FROM dian.qcdanwei WHERE dwid=:id AND userid=:userid", dwid), 600.0);
        QCOMPARE(value("SELECT jine FROM dian.qckemu WHERE kmid=:id AND userid=:userid", kmid), -50.0);
    }

    // The opening stock list, overall and per warehouse: a product without a
    // row in the chosen warehouse shows 0, a product without a category is
    // not listed, and the totals cover the listed set.
    void stockList_data()
    {
        QTest::addColumn<bool>("perWarehouse");
        QTest::addColumn<QList<double>>("kucun");  // per listed product, in spid order
        QTest::addColumn<double>("zonge");         // total
        // A has 10 + 5 = 15 and B has 2; the total is 100 + 80 + 6 = 186. Product C's 9 would make
        // it 195.
        QTest::newRow("all warehouses") << false << QList<double>{15, 2} << 186.0;
        // B has stock only in the first warehouse, so it is listed with 0 and the total is A's 80
        // alone.
        QTest::newRow("second warehouse") << true << QList<double>{5, 0} << 80.0;
    }
    void stockList()
    {
        QFETCH(bool, perWarehouse);
        QFETCH(QList<double>, kucun);
        QFETCH(double, zonge);
        ScriptedPrompter prompter;
        const qint64 ck1 = warehouse("W1");
        const qint64 ck2 = warehouse("W2");
        const qint64 leiid = conn.Insert("dian.lei", {{"userid", 1}, {"jishu", 1}, {"suoyin", 0}, {"lei", "C"}, {"xulie", "/1"},
                                                      {"quan", " C"}}, "leiid");
        qint64 qa = 0, qb = 0, qc = 0;
        const qint64 a = product("A", &qa);
        const qint64 b = product("B", &qb);
        const qint64 c = product("C", &qc);  // no category: not listed
        // Only A and B get the category; C keeps leiid 0 although it has stock.
        QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.shangpin SET leiid=:l WHERE spid IN (:a,:b) AND userid=:userid")
                                    .bind("l", leiid).bind("a", a).bind("b", b)));
        QVERIFY(saveStock(conn, qa, a, ck1, {"10", "10", "100"}));
        QVERIFY(saveStock(conn, qa, a, ck2, {"5", "16", "80"}));
        QVERIFY(saveStock(conn, qb, b, ck1, {"2", "3", "6"}));
        QVERIFY(saveStock(conn, qc, c, ck1, {"9", "1", "9"}));
        ListPager pager(conn);
        // Warehouse id 0 asks for the overall list, any other id for that warehouse's figures.
        pager.setQuery(openinglists::stockSpec(100, perWarehouse ? ck2 : 0, true).query);
        // The sum has to follow the chosen list: the warehouse row's amount, with 0 where that row
        // is missing, or the product's own opening amount. Query and sums are both set before
        // refresh() runs.
        pager.setSums({{"zonge", perWarehouse ? "COALESCE(w.zonge,0)" : "a.zonge"}});
        QVERIFY2(pager.refresh(), qPrintable(pager.lastError()));
        // Checked before the loop indexes the rows, so a short list fails here.
        QCOMPARE(pager.rowCount(), qint64(kucun.size()));
        const int k = pager.columnIndex("kucun");
        for (int i = 0; i < kucun.size(); ++i)
            QCOMPARE(pager.rows()[i][k].toDouble(), kucun[i]);
        QCOMPARE(pager.total("zonge").toDouble(), zonge);
    }

    // Only partners with an opening row are listed, never the shared row 0.
    void partnerList()
    {
        const qint64 p1 = conn.Insert("dian.danwei", {{"userid", 1}, {"danwei", "P1"}, {"lei", QStringLiteral("客户")}}, "dwid");
        // P2 gets no opening row and must therefore stay off the list.
        conn.Insert("dian.danwei", {{"userid", 1}, {"danwei", "P2"}, {"lei", QStringLiteral("客户")}}, "dwid");
        QVERIFY(conn.Insert("dian.qcdanwei", {{"userid", 1}, {"dwid", p1}, {"yshou", 500}, {"yshoud", 200}}, "qcysfid") > 0);
        QVERIFY(conn.Insert("dian.qcdanwei", {{"userid", 1}, {"dwid", 0}, {"yshou", 1}}, "qcysfid") > 0);
        ListPager pager(conn);
        pager.setQuery(openinglists::partnerSpec(100).query);
        pager.setSums({{"yshou", "a.yshou"}});
        QVERIFY2(pager.refresh(), qPrintable(pager.lastError()));
        QCOMPARE(pager.rowCount(), qint64(1));
        QCOMPARE(pager.rows()[0][pager.columnIndex("danwei")].toString(), QStringLiteral("P1"));
        // The row with dwid 0 carries an amount of 1, so 500 rather than 501 shows that it is left
        // out of the total too.
        QCOMPARE(pager.total("yshou").toDouble(), 500.0);
    }

    void writeOffAmounts_data()
    {
        QTest::addColumn<QString>("shuxing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        // A write-off account stores the negative of the absolute value: 150 and -150 both become
        // -150, and an empty entry becomes 0. Other accounts keep the typed sign.
        QTest::newRow("write-off positive") << QStringLiteral("支出冲账") << "150" << -150.0;
        QTest::newRow("write-off negative") << QStringLiteral("收入冲账") << "-150" << -150.0;
        QTest::newRow("write-off zero") << QStringLiteral("收入冲账") << "" << 0.0;
        QTest::newRow("ordinary negative kept") << QStringLiteral("应收") << "-20" << -20.0;
    }
    void writeOffAmounts()
    {
        QFETCH(QString, shuxing);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QCOMPARE(storedAccountAmount(shuxing, typed), stored);
    }
};

MIRL_TEST_GUILESS_MAIN(TestOpeningBalances)
#include "tst_openingbalances.moc"

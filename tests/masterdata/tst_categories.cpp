// The category tree on both engines: adding with copied children, renaming
// with the repair of the whole subtree's name paths (and of nothing else),
// the delete guards, and the refusals with their exact texts.
#include "MasterFixture.h"
#include "masterdata/Categories.h"
#include "masterdata/MasterTexts.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace mastertexts;

// Each case builds a small tree through categories::add() and uses the returned ids to check the
// stored rows. A category carries two paths: xulie, made of ids, and quan, made of names, and a
// change must keep both in step with the tree. Refused or failed adds return 0, refused renames
// and deletes return false, and the text goes to the ScriptedPrompter. Rows that add() would not
// produce are inserted directly.
class TestCategories : public QObject {
    Q_OBJECT
    TestDb db;
    // Shared by all cases. It fills the :userid parameter of a statement with its account, which
    // is why statements below use :userid without binding it.
    CAdoConn conn;

    // A missing id gives an empty path, so a comparison fails cleanly instead of reading an empty
    // optional.
    QString quanOf(qint64 id) { return categories::byId(conn, id).value_or(categories::Category{}).quan; }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        // Signing in again each time undoes the change of level made by
        // ordinaryUserNeedsOperateRight().
        masterfixture::signIn();
        // The log is emptied too, because cases compare its complete contents. Ids are not assumed
        // to start again at 1, so expected paths are built from returned ids.
        masterfixture::clear({"dian.lei", "dian.shangpin", "dian.qxian", "yonghu.rizhi"});
    }

    // Checks the deepest of three levels. With ids 1, 2 and 3 the id path would be "/1/2/3", the
    // depth jishu 3 and the parent suoyin 2.
    void addBuildsPaths()
    {
        ScriptedPrompter p;
        const qint64 food = categories::add(conn, 0, "Food");
        const qint64 fruit = categories::add(conn, food, "Fruit");
        const qint64 apples = categories::add(conn, fruit, "Apples");
        QVERIFY(food > 0 && fruit > 0 && apples > 0);
        const auto a = categories::byId(conn, apples);
        QVERIFY(a.has_value());
        QCOMPARE(a->jishu, 3);
        QCOMPARE(a->suoyin, fruit);
        // The name path starts with a blank, at the top level too; the blank is part of the stored
        // value and has to appear in every expected path.
        QCOMPARE(a->quan, QStringLiteral(" Food/Fruit/Apples"));
        QCOMPARE(a->xulie, QStringLiteral("/%1/%2/%3").arg(food).arg(fruit).arg(apples));
        QCOMPARE(masterfixture::logTexts(), QStringList({kLogAddCategory, kLogAddCategory, kLogAddCategory}));
        QVERIFY(p.messages.isEmpty());
    }

    // A log row that cannot be written fails the change with the database's
    // own message (not an empty one), and the change goes with it.
    void failedLogRowIsShownAndUndone()
    {
        ScriptedPrompter p;
        const qint64 food = categories::add(conn, 0, "Food");
        const qint64 fruit = categories::add(conn, food, "Fruit");
        CAdoConnYonghu any;
        // Renaming the log table makes the log insert fail while the category tables still work,
        // so the failure comes after the permission and name checks have passed.
        QVERIFY(any.ExecuteSQL(Sql("ALTER TABLE yonghu.rizhi RENAME TO rizhi_off")));
        p.clear();
        // The three results are only collected here. A failing QVERIFY or QCOMPARE returns from
        // the method at once, so checking before the table has its name back would leave later
        // cases without a log table.
        const qint64 added = categories::add(conn, food, "Tea");
        const bool renamed = categories::rename(conn, fruit, "Berries");
        const bool removed = categories::remove(conn, fruit);
        QVERIFY(any.ExecuteSQL(Sql("ALTER TABLE yonghu.rizhi_off RENAME TO rizhi")));
        QCOMPARE(added, qint64(0));
        QVERIFY(!renamed);
        QVERIFY(!removed);
        QCOMPARE(p.messages.size(), 3);
        // The missing table's name in the text shows that the message comes from the database.
        for (const QString& m : p.messages)
            QVERIFY2(m.contains(QLatin1String("rizhi")), qPrintable(m));
        // Food and Fruit are left: Tea was rolled back and Fruit was not deleted.
        QCOMPARE(masterfixture::count("dian.lei"), qint64(2));
        QCOMPARE(quanOf(fruit), QStringLiteral(" Food/Fruit"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("underFood");
        QTest::addColumn<QString>("message");
        // Each name here breaks one rule. The slash separates the parts of the name path and the
        // blank opens it, so neither may occur in a name, wherever it stands.
        QTest::newRow("empty") << "" << true << kCatNameEmpty;
        QTest::newRow("leading blank") << " Tea" << true << kCatNameChars;
        QTest::newRow("inner blank") << "Green Tea" << true << kCatNameChars;
        QTest::newRow("slash") << "/Tea" << true << kCatNameChars;
        QTest::newRow("sibling twice") << "Fruit" << true << kCatDuplicateAdd;
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(bool, underFood);
        QFETCH(QString, message);
        ScriptedPrompter p;
        const qint64 food = categories::add(conn, 0, "Food");
        categories::add(conn, food, "Fruit");
        // Food and Fruit already exist, so the count must stay at 2 after the refusal.
        const qint64 before = masterfixture::count("dian.lei");
        QCOMPARE(categories::add(conn, underFood ? food : 0, name), qint64(0));
        QCOMPARE(p.last(), message);
        QCOMPARE(masterfixture::count("dian.lei"), before);
    }

    // A name has to be unique among the children of one parent, not in the whole tree: Fruit is
    // accepted under Food, under Drinks and at the top.
    void sameNameElsewhereAccepted()
    {
        ScriptedPrompter p;
        const qint64 food = categories::add(conn, 0, "Food");
        const qint64 drinks = categories::add(conn, 0, "Drinks");
        categories::add(conn, food, "Fruit");
        QVERIFY(categories::add(conn, drinks, "Fruit") > 0);
        QVERIFY(categories::add(conn, 0, "Fruit") > 0);
    }

    void copyDirectChildren()
    {
        ScriptedPrompter p;
        const qint64 drinks = categories::add(conn, 0, "Drinks");
        const qint64 tea = categories::add(conn, drinks, "Tea");
        categories::add(conn, drinks, "Coffee");
        categories::add(conn, tea, "Green");
        // The last argument names the category whose direct children are copied under the new one.
        // Green sits one level deeper, under Tea, and must stay behind.
        const qint64 snacks = categories::add(conn, 0, "Snacks", drinks);
        QVERIFY(snacks > 0);
        const auto kids = categories::children(conn, snacks);
        QCOMPARE(kids.size(), 2);
        // Tea comes before Coffee, so the copies keep the order of creation and are not sorted by
        // name.
        QCOMPARE(kids[0].quan, QStringLiteral(" Snacks/Tea"));
        QCOMPARE(kids[1].quan, QStringLiteral(" Snacks/Coffee"));
        QCOMPARE(kids[0].jishu, 2);
        // The copy gets its own id and a path under Snacks; keeping Tea's old path would tie it to
        // Drinks.
        QCOMPARE(kids[0].xulie, QStringLiteral("/%1/%2").arg(snacks).arg(kids[0].leiid));
        QVERIFY(categories::children(conn, kids[0].leiid).isEmpty());  // grandchildren are not copied
        // Five calls of add() give five log rows. The two copied children are not logged
        // separately.
        QCOMPARE(masterfixture::logTexts(), QStringList(5, kLogAddCategory));
    }

    void renameRepairsSubtreeOnly()
    {
        ScriptedPrompter p;
        const qint64 food = categories::add(conn, 0, "Food");
        const qint64 fruit = categories::add(conn, food, "Fruit");
        const qint64 apples = categories::add(conn, fruit, "Apples");
        // A row whose id path begins with Fruit's as text ("/1/2" and "/1/20"),
        // which a substring or bare prefix match would take for a child.
        const QString fruitXulie = categories::byId(conn, fruit)->xulie;
        // Inserted directly because add() would build a proper path from the new id. If Fruit's id
        // path is "/1/2", this row gets "/1/20". Its name path also begins like Fruit's, so a
        // wrong match would turn it into " Food/FruitsX".
        const qint64 other = conn.Insert("dian.lei", {{"userid", 1}, {"jishu", 2}, {"suoyin", food}, {"lei", "Other"},
                                                      {"xulie", fruitXulie + "0"}, {"quan", " Food/FruitX"}}, "leiid");
        QVERIFY(other > 0);
        // A real sibling whose name begins with "Fruit". Replacing text in name paths without
        // regard to the slash would make it " Food/FruitsJuice".
        const qint64 fruitJuice = categories::add(conn, food, "FruitJuice");  // path prefix as text, not as path
        QVERIFY(categories::rename(conn, fruit, "Fruits"));
        // A successful rename shows a confirmation, whereas a successful add shows nothing.
        QCOMPARE(p.last(), kCatRenamed);
        QCOMPARE(quanOf(fruit), QStringLiteral(" Food/Fruits"));
        QCOMPARE(quanOf(apples), QStringLiteral(" Food/Fruits/Apples"));
        QCOMPARE(quanOf(fruitJuice), QStringLiteral(" Food/FruitJuice"));
        QCOMPARE(quanOf(food), QStringLiteral(" Food"));
        QCOMPARE(quanOf(other), QStringLiteral(" Food/FruitX"));
        QCOMPARE(masterfixture::logTexts().last(), kLogEditCategory);
    }

    void renameRefusals()
    {
        ScriptedPrompter p;
        const qint64 food = categories::add(conn, 0, "Food");
        const qint64 fruit = categories::add(conn, food, "Fruit");
        categories::add(conn, food, "Meat");
        // Meat is a sibling, so the name is taken; the path check below shows that nothing was
        // stored.
        QVERIFY(!categories::rename(conn, fruit, "Meat"));
        QCOMPARE(p.last(), kCatDuplicateEdit);
        QCOMPARE(quanOf(fruit), QStringLiteral(" Food/Fruit"));
        // The duplicate test must leave out the category itself, or saving it with an unchanged
        // name would be refused.
        QVERIFY(categories::rename(conn, fruit, "Fruit"));  // its own name
        QVERIFY(!categories::rename(conn, fruit, "Fr uit"));
        QCOMPARE(p.last(), kCatNameChars);
    }

    void deleteGuards()
    {
        ScriptedPrompter p;
        const qint64 food = categories::add(conn, 0, "Food");
        const qint64 fruit = categories::add(conn, food, "Fruit");
        // Food now has both a product and a child, so the first message shows which test runs
        // first.
        QVERIFY(conn.Insert("dian.shangpin", {{"userid", 1}, {"spming", "Pear"}, {"leiid", food}}, "spid") > 0);
        QVERIFY(!categories::remove(conn, food));
        QCOMPARE(p.last(), kCatHasProducts);  // products are tested before children
        QVERIFY(conn.ExecuteSQL(Sql("DELETE FROM dian.shangpin WHERE userid=:userid")));
        QVERIFY(!categories::remove(conn, food));
        QCOMPARE(p.last(), kCatHasChildren);
        // The child has to go first; after that Food is empty and can be deleted.
        QVERIFY(categories::remove(conn, fruit));
        QVERIFY(categories::remove(conn, food));
        QCOMPARE(masterfixture::count("dian.lei"), qint64(0));
        QCOMPARE(masterfixture::logTexts().last(), kLogDeleteCategory);
    }

    void ordinaryUserNeedsOperateRight()
    {
        ScriptedPrompter p;
        masterfixture::signIn(QStringLiteral("一般用户"));
        QCOMPARE(categories::add(conn, 0, "Food"), qint64(0));
        QCOMPARE(p.last(), QStringLiteral("对不起,您没有此权限!"));
        // Level 3 is operate. The right is found by the employee number E01 set in signIn(), and
        // the next add succeeds without signing in again, so rights are looked up at each call.
        QVERIFY(conn.Insert("dian.qxian", {{"userid", 1}, {"bianhao", "E01"}, {"ming", "x"}, {"lei", kFnCategories}, {"quanxian", 3}},
                            "qxid") > 0);
        QVERIFY(categories::add(conn, 0, "Food") > 0);
    }

    void otherAccountUntouched()
    {
        ScriptedPrompter p;
        CAdoConn two;
        two.setUserId("2");
        // Account 2 gets a category with the same name as the one renamed below. A rename that
        // matched by name or path without the account would change it too.
        const qint64 theirs = two.Insert("dian.lei", {{"userid", 2}, {"jishu", 1}, {"suoyin", 0}, {"lei", "Food"}, {"xulie", "/1"},
                                                      {"quan", " Food"}}, "leiid");
        QVERIFY(theirs > 0);
        const qint64 food = categories::add(conn, 0, "Food");
        QVERIFY(food > 0);
        QVERIFY(categories::rename(conn, food, "Meals"));
        // Read through the second connection, so :userid stands for account 2 here.
        QCOMPARE(two.Scalar(Sql("SELECT quan FROM dian.lei WHERE leiid=:id AND userid=:userid").bind("id", theirs)).toString(),
                 QStringLiteral(" Food"));
    }
};

MIRL_TEST_GUILESS_MAIN(TestCategories)
#include "tst_categories.moc"

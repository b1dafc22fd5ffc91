// Product saves and deletes on both engines: the checks of a save in their
// order with the exact texts, what an add writes (pick lists, stock rows, log)
// by the state of the books and the origin, edits that touch no stock, and
// deletes behind the use test, single and batch, each one unit.
#include "MasterFixture.h"
#include "data/TextLength.h"
#include "masterdata/Books.h"
#include "masterdata/Categories.h"
#include "masterdata/MasterTexts.h"
#include "masterdata/Products.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace mastertexts;
using products::Product;

// A save takes two steps: checkSave returns the first refusal as a text and a field without
// writing, and products::add or modify then does the work. addOk joins both for an add, and the
// tests call add directly where its own refusal is the point. Results are read back through
// products::load, table counts, log texts and the messages caught by ScriptedPrompter. The state
// of the books and the switches are plain table rows, which a test inserts before it saves.
class TestProducts : public QObject {
    Q_OBJECT
    TestDb db;
    CAdoConn conn;

    // A product that passes the checks, from which the tests vary one field at a time. Its
    // category path must exist, and init creates it. Retail and discount are set before
    // linshouTyped, which derives the deal of 9 and copies 10 to member and wholesale.
    Product pear()
    {
        Product p;
        p.spming = QStringLiteral("梨");
        p.quan = QStringLiteral(" Food/Fruit");
        p.danwei = QStringLiteral("箱");
        p.prices.linshou = "10";
        p.prices.zhekou = "90";
        p.prices.linshouTyped();
        return p;
    }
    // Returns the new spid, or 0 if either the check or the add refuses. The product is taken by
    // value, so the id that add leaves in p does not reach the caller's own object.
    qint64 addOk(Product p, bool fromPicker = false, products::Added* out = nullptr)
    {
        if (!products::checkSave(conn, p, true).text.isEmpty())
            return 0;
        return products::add(conn, p, fromPicker, out) ? p.spid : 0;
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        masterfixture::signIn();
        // The tables for the books, prompts and settings are emptied too, so each test starts with
        // the books not opened and no switch set.
        masterfixture::clear({"dian.lei", "dian.shangpin", "dian.qxian", "yonghu.rizhi", "dian.jldanwei", "dian.fguige",
                              "dian.kucun", "dian.ckkucun", "dian.qckucun", "dian.qcckkucun", "dian.kaizhang",
                              "dian.tishi", "dian.shezhi", "dian.djxiaoshou", "dian.djpandian"});
        ScriptedPrompter p;
        // Parent 0 makes a top category, and its id is the parent for Fruit. Together they give
        // the path that pear() uses, with its leading blank.
        const qint64 food = categories::add(conn, 0, "Food");
        QVERIFY(categories::add(conn, food, "Fruit") > 0);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("name") << "spming" << "" << kNameEmpty;
        QTest::newRow("category") << "quan" << "" << kCategoryEmpty;
        QTest::newRow("unit") << "danwei" << "" << kUnitEmpty;
        // The deal is judged by value, so 0.00 is as empty as 0.
        QTest::newRow("deal 0") << "chengjiao" << "0.00" << kDealEmpty;
        QTest::newRow("deal text") << "chengjiao" << "abc" << kDealEmpty;
        QTest::newRow("unknown category") << "quan" << " Food/Meat" << kCategoryMissing;
        // The leading blank is part of the stored path, and the lookup does not add it.
        QTest::newRow("path without blank") << "quan" << "Food/Fruit" << kCategoryMissing;
        QTest::newRow("negative deal passes") << "chengjiao" << "-5" << "";
        // Qt reads nan as a number that is unequal to 0, so a plain comparison with zero would let
        // it pass.
        QTest::newRow("deal not a number") << "chengjiao" << "nan" << kDealEmpty;
        // 1e309 is beyond the largest double, about 1.8e308.
        QTest::newRow("deal not finite") << "chengjiao" << "1e309" << kDealEmpty;
        QTest::newRow("name of blanks") << "spming" << "   " << kNameEmpty;
        QTest::newRow("name longer than its column") << "spming" << QString(201, QChar(0x68A8)) << textlength::refusal(kFieldName, 200);
        // Each of these characters takes three bytes in UTF-8, 600 in all, so the limit of 200
        // counts characters and not bytes.
        QTest::newRow("name as long as its column") << "spming" << QString(200, QChar(0x68A8)) << "";
        QTest::newRow("unit longer than its column") << "danwei" << QString(51, QLatin1Char('x')) << textlength::refusal(kFieldUnit, 50);
    }
    void checks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        // One field is replaced in an otherwise valid product, so the message can come from that
        // field only. An empty text means the save may go on.
        Product p = pear();
        if (field == "spming") p.spming = value;
        if (field == "quan") p.quan = value;
        if (field == "danwei") p.danwei = value;
        if (field == "chengjiao") p.prices.chengjiao = value;
        QCOMPARE(products::checkSave(conn, p, true).text, message);
    }

    // A name longer than its column is refused with our message before the
    // dialog writes, and the save itself refuses it too: nothing is written.
    void longNameWritesNothing()
    {
        // Created before add, so that the message shown by the refusal is caught and can be
        // counted.
        ScriptedPrompter prompter;
        Product p = pear();
        p.spming = QString(201, QLatin1Char('x'));
        QCOMPARE(products::checkSave(conn, p, true).field, products::Field::Name);
        // add is called although checkSave has refused, which shows that it does not depend on the
        // caller having checked.
        QVERIFY(!products::add(conn, p, false, nullptr));
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY2(prompter.last().contains(QStringLiteral("过长")), qPrintable(prompter.last()));
        QCOMPARE(masterfixture::count("dian.shangpin"), 0);
        QCOMPARE(masterfixture::count("dian.qckucun"), 0);
    }

    void codeRequiredOnlyWhenSwitchedOnAndAdding()
    {
        // This row with canshu 1 is the switch that makes the code required.
        QVERIFY(conn.Insert("dian.shezhi", {{"userid", 1}, {"lei", "shangpin"}, {"ming", QStringLiteral("商品编码")}, {"canshu", 1}},
                            "sid") > 0);
        Product p = pear();
        QCOMPARE(products::checkSave(conn, p, true).text, kCodeRequired);
        // The last argument tells an add from an edit: an old product without a code can still be
        // edited.
        QVERIFY(products::checkSave(conn, p, false).text.isEmpty());
        p.bianma = "690123";
        QVERIFY(products::checkSave(conn, p, true).text.isEmpty());
    }

    void duplicateNeedsAllSevenEqual()
    {
        ScriptedPrompter pr;
        QVERIFY(addOk(pear()) > 0);
        QCOMPARE(products::checkSave(conn, pear(), true).text, kDuplicateProduct);
        QVERIFY(products::checkSave(conn, pear(), false).text.isEmpty());  // an edit is never a duplicate
        // Changing huohao alone is enough to make it a different product, though name, category
        // and unit are the same.
        Product other = pear();
        other.huohao = "H2";
        QVERIFY(addOk(other) > 0);
    }

    void addBeforeBooksOpened()
    {
        ScriptedPrompter pr;
        products::Added a;
        // No row in dian.kaizhang means the books are not opened, so the follow-up is the opening
        // stock and no current stock row is written.
        const qint64 spid = addOk(pear(), false, &a);
        QVERIFY(spid > 0);
        QCOMPARE(a.followUp, products::FollowUp::OpeningStock);
        QCOMPARE(masterfixture::count("dian.qckucun", QStringLiteral("spid=%1 AND kucun=0").arg(spid)), qint64(1));
        QCOMPARE(masterfixture::count("dian.kucun"), qint64(0));
        // The typed unit is also stored in the pick list for the user.
        QCOMPARE(masterfixture::count("dian.jldanwei", "ming='箱' AND userid=1"), qint64(1));
        QCOMPARE(masterfixture::logTexts().last(), kLogAddProduct);
        QCOMPARE(masterfixture::logTexts().count(kLogAddProduct), 1);
        // Stored with the save rules: member and wholesale capped at the deal price.
        const auto stored = products::load(conn, spid);
        QVERIFY(stored.has_value());
        // 10 at 90 gives a deal of 9. pear() holds 10 for member and wholesale, so the 9 in both
        // comes from the save rules.
        QCOMPARE(stored->prices.chengjiao, QStringLiteral("9"));
        QCOMPARE(stored->prices.huiyuanjia, QStringLiteral("9"));
        QCOMPARE(stored->prices.pifajia, QStringLiteral("9"));
        QCOMPARE(stored->prices.linshou, QStringLiteral("10"));
        QCOMPARE(stored->quan, QStringLiteral(" Food/Fruit"));
        // A second product with the same unit adds no unit row.
        Product second = pear();
        // Without another name the product would be refused as a duplicate and addOk would return
        // 0.
        second.spming = "苹果";
        QVERIFY(addOk(second) > 0);
        QCOMPARE(masterfixture::count("dian.jldanwei"), qint64(1));
    }

    void addAfterBooksOpened_data()
    {
        QTest::addColumn<bool>("fromPicker");
        QTest::addColumn<bool>("promptOff");
        // The enum is passed as an int, which Qt Test can hold in a column without registering the
        // type.
        QTest::addColumn<int>("followUp");
        QTest::addColumn<int>("kucunRows");
        // With the quick purchase to follow, add writes no current stock row itself. In the other
        // two cases nothing follows, so it writes the row.
        QTest::newRow("list, prompt on") << false << false << int(products::FollowUp::QuickPurchase) << 0;
        QTest::newRow("list, prompt off") << false << true << int(products::FollowUp::None) << 1;
        // The prompt is on here as well, but an add from the picker does not offer the purchase.
        QTest::newRow("picker") << true << false << int(products::FollowUp::None) << 1;
    }
    void addAfterBooksOpened()
    {
        QFETCH(bool, fromPicker);
        QFETCH(bool, promptOff);
        QFETCH(int, followUp);
        QFETCH(int, kucunRows);
        ScriptedPrompter pr;
        // A row with this mark is what opens the books; it has to be there before the add.
        QVERIFY(conn.Insert("dian.kaizhang", {{"userid", 1}, {"kai", books::kOpenMark}}, "id") > 0);
        // The row for 快速进货 with caozuo 1 switches the prompt off; with no row it is on.
        if (promptOff)
            QVERIFY(conn.Insert("dian.tishi", {{"userid", 1}, {"lei", QStringLiteral("快速进货")}, {"caozuo", 1}}, "tsid") > 0);
        products::Added a;
        QVERIFY(addOk(pear(), fromPicker, &a) > 0);
        QCOMPARE(int(a.followUp), followUp);
        QCOMPARE(masterfixture::count("dian.kucun"), qint64(kucunRows));
        QCOMPARE(masterfixture::count("dian.ckkucun"), qint64(0));
        // The opening stock row is written even though the books are already opened.
        QCOMPARE(masterfixture::count("dian.qckucun"), qint64(1));
    }

    void modifyKeepsStockAndAddsAuxOnly()
    {
        ScriptedPrompter pr;
        QVERIFY(conn.Insert("dian.kaizhang", {{"userid", 1}, {"kai", books::kOpenMark}}, "id") > 0);
        // Added as from the picker, because only then does a current stock row exist with the
        // prompt on. The update below needs that row.
        const qint64 spid = addOk(pear(), true);
        QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.kucun SET kucun=5 WHERE spid=:s AND userid=:userid").bind("s", spid)));
        // Editing starts from the loaded product, so the id and the untouched fields go back as
        // they were stored.
        Product p = *products::load(conn, spid);
        p.danwei = "件";
        p.fguige = "红";
        // The deal is 9, so the save rules replace this zero retail price with 9.
        p.prices.linshou = "0";
        QVERIFY(products::modify(conn, p));
        QCOMPARE(pr.last(), kProductModified);
        const auto stored = products::load(conn, spid);
        QCOMPARE(stored->danwei, QStringLiteral("件"));
        QCOMPARE(stored->prices.linshou, QStringLiteral("9"));
        // The quantity of 5 set by hand above survives, so the edit neither rewrites nor resets
        // the stock row.
        QCOMPARE(masterfixture::count("dian.kucun", "kucun=5"), qint64(1));
        // An edit adds a new aux value to its pick list but not a new unit, while an add does
        // store the unit.
        QCOMPARE(masterfixture::count("dian.jldanwei", "ming='件'"), qint64(0));
        QCOMPARE(masterfixture::count("dian.fguige", "fguige='红'"), qint64(1));
        QCOMPARE(masterfixture::logTexts().last(), kLogEditProduct);
    }

    void ordinaryUserRefused()
    {
        ScriptedPrompter pr;
        masterfixture::signIn(QStringLiteral("一般用户"));
        Product p = pear();
        // add checks the right itself, with no checkSave before it, and shows the refusal through
        // the prompter.
        QVERIFY(!products::add(conn, p, false, nullptr));
        QCOMPARE(pr.last(), QStringLiteral("对不起,您没有此权限!"));
        QCOMPARE(masterfixture::count("dian.shangpin"), qint64(0));
    }

    void deleteOne()
    {
        ScriptedPrompter pr;
        const qint64 used = addOk(pear());
        Product b = pear();
        b.spming = "桃";
        const qint64 free = addOk(b);
        // One sales line is enough to count as use and block the deletion.
        QVERIFY(conn.Insert("dian.djxiaoshou", {{"userid", 1}, {"spid", used}}, "djxsid") > 0);
        QVERIFY(!products::removeOne(conn, used));
        QCOMPARE(pr.last(), kProductInUse);
        // The refused deletion leaves the opening stock row in place as well.
        QCOMPARE(masterfixture::count("dian.qckucun", QStringLiteral("spid=%1").arg(used)), qint64(1));
        // A stocktaking line does not block the deletion.
        QVERIFY(conn.Insert("dian.djpandian", {{"userid", 1}, {"spid", free}}, "djpdid") > 0);
        QVERIFY(products::removeOne(conn, free));
        QCOMPARE(masterfixture::count("dian.shangpin", QStringLiteral("spid=%1").arg(free)), qint64(0));
        // The opening stock row goes together with the product, so no row is left pointing to a
        // missing spid.
        QCOMPARE(masterfixture::count("dian.qckucun", QStringLiteral("spid=%1").arg(free)), qint64(0));
        QCOMPARE(masterfixture::logTexts().last(), kLogDeleteProduct);
    }

    void batchDeletesTheRestAndReportsTheUsed()
    {
        ScriptedPrompter pr;
        QList<qint64> ids;
        for (const char* n : {"A", "B", "C", "D"}) {
            Product p = pear();
            p.spming = QString::fromLatin1(n);
            ids << addOk(p);
        }
        // Only B gets a sales line. It stands in the middle of the batch, so the test also shows
        // that the products after it are still deleted.
        QVERIFY(conn.Insert("dian.djxiaoshou", {{"userid", 1}, {"spid", ids[1]}}, "djxsid") > 0);
        // Only the difference is compared, because the four adds have already written log entries.
        const int logsBefore = masterfixture::logTexts().size();
        products::BatchResult r;
        // The call succeeds although one product is in use; the caller learns of it from inUse and
        // the message.
        QVERIFY(products::removeMany(conn, ids, &r));
        // Deleted products are listed by id in the order given, while those in use are listed by
        // name for the message.
        QCOMPARE(r.deleted, (QList<qint64>{ids[0], ids[2], ids[3]}));
        QCOMPARE(r.inUse, QStringList{"B"});
        QCOMPARE(pr.last(), kProductInUse + "\nB");
        QCOMPARE(masterfixture::count("dian.shangpin"), qint64(1));
        QCOMPARE(masterfixture::count("dian.qckucun"), qint64(1));
        // Three deletions make one log entry for the batch.
        QCOMPARE(masterfixture::logTexts().size(), logsBefore + 1);
    }
};

MIRL_TEST_GUILESS_MAIN(TestProducts)
#include "tst_products.moc"

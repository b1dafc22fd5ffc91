// Partners and customers on both engines: required fields and names per
// kind, the opening row written with the partner, amounts kept after the
// books are opened, rights, the delete's use test in one unit, and the list
// paged at 100 with its status line.
#include "PartnerFixture.h"
#include "controls/ListPager.h"
#include "app/Rights.h"
#include "masterdata/PartnerList.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/Partners.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace partnertexts;

// Calls the partner functions directly and checks their result, the prompts they raise and the
// rows and log entries they leave. partners::save() works on the caller's Partner and fills in its
// key, so saving the same object again is an edit; the tests for renaming, opened books and
// deletion depend on that. The paging test goes another way: it inserts its rows directly and runs
// the list's query through ListPager.
class TestPartners : public QObject {
    Q_OBJECT
    TestDb db;
    CAdoConn conn;

    // Sets just the four required fields, so the record can be saved as it is. A test then blanks
    // or changes one field to reach its case.
    static Partner filled(const QString& name)
    {
        Partner p;
        p.danwei = name;
        p.dizhi = "路1号";
        p.tel = "123";
        p.lianxiren = "王";
        return p;
    }
    // A column name cannot be bound as a parameter, so it is joined into the statement; pass only
    // literals from the tests. A missing row would read as 0.
    double opening(qint64 dwid, const QString& col)
    {
        return conn.Scalar(Sql("SELECT " + col + " FROM dian.qcdanwei WHERE dwid=:id AND userid=:userid").bind("id", dwid))
            .toDouble();
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        // ordinaryUserNeedsOperateRight() leaves an ordinary user signed in, so every test and
        // data row signs in again.
        partnerfixture::signIn();
        // The log is emptied so that it can be compared whole, kaizhang because one test opens the
        // books, and djkuan because another makes a partner count as used.
        partnerfixture::clear({"dian.danwei WHERE dwid<>0", "dian.qcdanwei", "dian.qxian", "yonghu.rizhi",
                               "dian.kaizhang", "dian.liushui", "dian.djkuan"});
    }

    void refusals_data()
    {
        // field names the member to blank. An empty field blanks nothing, which leaves a complete
        // record with a name already taken.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("name") << kKindPartner << "danwei" << kPartnerNameEmpty;
        QTest::newRow("address") << kKindPartner << "dizhi" << kPartnerAddressEmpty;
        QTest::newRow("phone") << kKindCustomer << "tel" << kPartnerTelEmpty;
        QTest::newRow("contact") << kKindCustomer << "lianxiren" << kPartnerContactEmpty;
        QTest::newRow("same name same kind") << kKindCustomer << "" << QStringLiteral("该客户信息已存在!");
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, field);
        QFETCH(QString, message);
        ScriptedPrompter sp;
        Partner first = filled("甲");
        // Saved with the same name and kind in every case, to provide the duplicate for the last
        // one.
        QVERIFY(partners::save(conn, kind, first));
        Partner p = filled("甲");
        if (field == "danwei") p.danwei.clear();
        if (field == "dizhi") p.dizhi.clear();
        if (field == "tel") p.tel.clear();
        if (field == "lianxiren") p.lianxiren.clear();
        QVERIFY(!partners::save(conn, kind, p));
        // Exactly one message: saving the first record raised none, and a blank address, phone or
        // contact is reported alone although the name is a duplicate too.
        QCOMPARE(sp.messages, QStringList{message});
        QCOMPARE(partnerfixture::count("dian.danwei", "dwid<>0"), 1);
    }

    void sameNameOtherKindAndRename()
    {
        ScriptedPrompter sp;
        // The same name may stand once under each kind, so the first two saves both succeed.
        Partner supplier = filled("甲");
        Partner customer = filled("甲");
        Partner other = filled("乙");
        QVERIFY(partners::save(conn, kKindPartner, supplier));
        QVERIFY(partners::save(conn, kKindCustomer, customer));
        QVERIFY(partners::save(conn, kKindPartner, other));
        // `other` has its key from the save above, so this is a rename. It clashes with the
        // supplier and gets a text of its own, different from the one for a new duplicate.
        other.danwei = "甲";
        QVERIFY(!partners::save(conn, kKindPartner, other));
        QCOMPARE(sp.last(), QStringLiteral("修改的单位信息与另一个同名!"));
        // Three entries for three successful saves; the refused rename logs nothing.
        QCOMPARE(partnerfixture::logTexts(), (QStringList{"新增单位信息", "新增客户信息", "新增单位信息"}));
    }

    void amountsBeforeAndAfterOpening()
    {
        ScriptedPrompter sp;
        Partner p = filled("甲");
        p.yfu = 1000;
        p.yfud = 0;
        QVERIFY(partners::save(conn, kKindPartner, p));
        // While the books are closed, the amount entered with the partner also goes into its
        // opening row.
        QCOMPARE(opening(p.dwid, "yfu"), 1000.0);
        QCOMPARE(opening(p.dwid, "yfud"), 0.0);
        // save() worked out the initials and put them into the caller's object.
        QCOMPARE(p.pinyin, QStringLiteral("J"));

        // Opens the books by writing the mark directly, without going through the opening itself.
        QVERIFY(conn.ExecuteSQL(Sql("INSERT INTO dian.kaizhang (userid, kai) VALUES (:userid, '开')")));
        // Changes an amount and an ordinary field in one save. The save must succeed and keep the
        // phone, but drop the 5 without a refusal.
        p.yfu = 5;
        p.tel = "999";
        QVERIFY(partners::save(conn, kKindPartner, p));
        QCOMPARE(sp.last(), QStringLiteral("单位信息成功修改!"));
        // Loaded anew, because p still carries what the test assigned and would not show what was
        // stored.
        const auto back = partners::load(conn, p.dwid);
        QCOMPARE(back->tel, QStringLiteral("999"));
        QCOMPARE(back->yfu, 1000.0);
        QCOMPARE(opening(p.dwid, "yfu"), 1000.0);
    }

    void ordinaryUserNeedsOperateRight_data()
    {
        // The levels run from 1 to 3, and only 3, the operate right, may add or edit.
        QTest::addColumn<int>("granted");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("view") << 1 << false;
        QTest::newRow("export") << 2 << false;
        QTest::newRow("operate") << 3 << true;
    }
    void ordinaryUserNeedsOperateRight()
    {
        QFETCH(int, granted);
        QFETCH(bool, allowed);
        partnerfixture::signIn(kLevelUser);
        partnerfixture::grant(kKindCustomer, granted);
        ScriptedPrompter sp;
        // The id 0 stands for a partner not yet saved, so only the right is tested and no record
        // has to exist.
        QCOMPARE(partners::mayOpen(conn, kKindCustomer, 0), allowed);
        Partner p = filled("甲");
        QCOMPARE(partners::save(conn, kKindCustomer, p), allowed);
        // mayOpen() and save() each test the right and prompt on their own, hence the same text
        // twice.
        if (!allowed)
            QCOMPARE(sp.messages, (QStringList{rights::kRefusal, rights::kRefusal}));
    }

    void deleteRefusedWhenUsedKeepsAll()
    {
        ScriptedPrompter sp;
        Partner a = filled("甲"), b = filled("乙");
        QVERIFY(partners::save(conn, kKindPartner, a));
        QVERIFY(partners::save(conn, kKindPartner, b));
        // A row in djkuan that refers to b is enough to make it count as used.
        QVERIFY(conn.ExecuteSQL(Sql("INSERT INTO dian.djkuan (userid, dwid) VALUES (:userid, :d)").bind("d", b.dwid)));
        // a is unused and comes first in the list, so deleting one by one would already have
        // removed it when b is refused.
        QVERIFY(!partners::remove(conn, kKindPartner, {a.dwid, b.dwid}));
        QCOMPARE(sp.last(), kPartnerInUse);
        QCOMPARE(partnerfixture::count("dian.danwei", "dwid<>0"), 2);  // a is not deleted alone
        QCOMPARE(partnerfixture::count("dian.qcdanwei"), 2);
        // Alone, the same partner can be deleted, and its opening row goes with it.
        QVERIFY(partners::remove(conn, kKindPartner, {a.dwid}));
        QCOMPARE(partnerfixture::count("dian.danwei", "dwid<>0"), 1);
        QCOMPARE(partnerfixture::count("dian.qcdanwei"), 1);
        QCOMPARE(partnerfixture::logTexts().last(), QStringLiteral("删除单位"));
    }

    void missingRecord()
    {
        ScriptedPrompter sp;
        // No partner was inserted under this key. The signed-in user has the right, so the refusal
        // comes from looking up the record.
        QVERIFY(!partners::mayOpen(conn, kKindPartner, 424242));
        QCOMPARE(sp.messages, QStringList{kRecordMissing});
        QCOMPARE(sp.icons, QList<Prompter::Icon>{Prompter::Plain});  // no icon
    }

    void listPagedAt100()
    {
        // Each row adds yfu - yfud = 2 - 1 = 1, so the expected total equals the number of rows,
        // 250.
        for (int i = 0; i < 250; ++i)
            QVERIFY(conn.Insert("dian.danwei",
                                {{"userid", 1}, {"danwei", QString("单位%1").arg(i)}, {"lei", kLeiPartner},
                                 {"yfu", 2}, {"yfud", 1}, {"yshou", 0}, {"yshoud", 0}},
                                "dwid") > 0);
        // Customers never show in the partner list.
        QVERIFY(conn.Insert("dian.danwei", {{"userid", 1}, {"danwei", "客"}, {"lei", kLeiCustomer}}, "dwid") > 0);
        // The page size is passed in and comes back in the spec, from which the pager takes it.
        const ListSpec spec = partnerlist::spec(kKindPartner, 100);
        ListPager pager(conn);
        pager.setQuery(spec.query);
        pager.setPageSize(spec.pageSize);
        // The expression uses the alias a, which the spec's query has to define. The key cha2 is
        // the name under which total() returns the sum.
        pager.setSums({{"cha2", "(a.yfu-a.yfud)"}});
        QVERIFY2(pager.refresh(), qPrintable(pager.lastError()));
        const QList<QPair<int, int>> pages = {{1, 100}, {2, 100}, {3, 50}};
        // 250 rows at 100 a page give 100, 100 and 50. nextPage() is called only before page 3, so
        // the loop ends on the last page.
        for (const auto& [page, rows] : pages) {
            QCOMPARE(pager.statusText(), QString("总记录:250条,3页,每页显示100,当前第%1页").arg(page));
            QCOMPARE(pager.rows().size(), rows);
            if (page < 3)
                QVERIFY(pager.nextPage());
        }
        // The pager stands on a page of 50 rows, yet the sum is 250: totals cover the whole query,
        // not the page shown.
        QCOMPARE(pager.total("cha2").toDouble(), 250.0);
        QVERIFY(pager.firstPage());
        QCOMPARE(pager.statusText(), QStringLiteral("总记录:250条,3页,每页显示100,当前第1页"));
    }
};

// Prompts go to ScriptedPrompter and no widget is built, so the main without a GUI will do.
MIRL_TEST_GUILESS_MAIN(TestPartners)
#include "tst_partners.moc"

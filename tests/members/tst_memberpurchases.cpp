// Members' purchases, SMS recipients and Excel import on both engines: the
// purchase lines with returns negative and reversed lines counted nothing,
// one member's lines of a period, the query's conditions; the recipients of
// a list's whole filter; a workbook imported as one unit under "导入类别".
#include "MemberFixture.h"
#include "app/Rights.h"
#include "controls/ListPager.h"
#include "controls/XlsxExport.h"
#include "members/MemberExcel.h"
#include "members/PurchaseHistory.h"
#include "sms/SendRequest.h"
#include "support/Rows.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QTemporaryDir>

using namespace memberfixture;

namespace {
// One sales line as a test writes it. jine is given positive even for a return and hong is 1 for a
// reversed line, so the sign and the leaving out from the total must come from the query under
// test. hyid 0 stands for a sale without a member.
struct Line {
    qint64 hyid;
    QString lei, bianhao;
    double jine;
    int hong;
    QString shijian;
};

// Runs the purchase list for a filter and gives each row as "bianhao jine", so a single comparison
// checks order, number and sign together, as in "LT-1 -50". If the refresh fails, the reason goes
// to the test log, the list comes back empty and *total keeps its old value.
QStringList purchaseRows(const ListFilter& f, double* total = nullptr)
{
    CAdoConn conn;
    ListPager pager(conn);
    pager.setSpec(purchases::spec(100));
    pager.setFilter(f);
    QStringList out;
    if (!pager.refresh()) {
        qWarning() << pager.lastError();
        return out;
    }
    for (const auto& r : pager.rows())
        out << r.at(pager.columnIndex("bianhao")).toString() + QLatin1Char(' ')
                   + QString::number(r.at(pager.columnIndex("jine")).toDouble());
    // The pager's own total is taken instead of adding up the rows, because the two differ: a
    // reversed line shows its amount in its row but adds nothing here.
    if (total)
        *total = pager.total("jine").toDouble();
    return out;
}

// Writes a workbook the way the import expects it: the seven captions in the first row, then the
// given texts, so the first entry of rows stands in sheet row 2. It gives false as soon as one
// step fails, and finish must come last to complete the file.
bool writeSheet(const QString& path, const QList<QStringList>& rows)
{
    XlsxExport x(path);
    QString error;
    if (!x.begin({"会员编号", "持卡人", "联系电话", "地址", "积分", "消费金额", "充值金额"}))
        return false;
    for (const QStringList& r : rows)
        if (!x.addTexts(r))
            return false;
    return x.finish(&error);
}
}

// The database is set up once, and init() puts the same small store in place before every test:
// two members, one product and one way of paying. The tests then add sales through line() or
// workbooks through writeSheet() and read the results back.
class TestMemberPurchases : public QObject {
    Q_OBJECT
    TestDb db;
    QTemporaryDir dir;
    qint64 m_a = 0, m_b = 0;

    // Adds one sale of the fixture's product. init() leaves a single product and a single way of
    // paying, so max() finds exactly those without their ids being kept. A QVERIFY that fails here
    // marks the test as failed but returns only from this helper, and the calling test goes on.
    void line(const Line& l)
    {
        const qint64 spid = scalarOf("SELECT max(spid) FROM dian.shangpin WHERE userid=1").toLongLong();
        const qint64 fsid = scalarOf("SELECT max(fsid) FROM dian.spxsfangshi WHERE userid=1").toLongLong();
        QVERIFY(testrows::add("spxsmingxi", {{"spid", spid}, {"lei", l.lei}, {"bianhao", l.bianhao}, {"hyid", l.hyid},
                                             {"fsid", fsid}, {"jine", l.jine}, {"hong", l.hong}, {"shijian", l.shijian},
                                             {"beizhu", ""}},
                              "xsmxid")
                > 0);
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        emptyStore();
        masterfixture::clear({"dian.shangpin", "dian.lei", "dian.spxsfangshi"});
        // The two phones differ on purpose: A's has 11 characters and B's has 10, which makes B
        // the unusable number in the recipients test.
        m_a = addMember({"A01", QStringLiteral("王小明"), 0, "13900000001"});
        m_b = addMember({"B02", QStringLiteral("李四"), 0, "1390000000"});
        const qint64 leiid = testrows::add("lei", {{"jishu", 1}, {"suoyin", 0}, {"lei", QStringLiteral("饮料")},
                                                   {"quan", QStringLiteral(" 饮料")}},
                                           "leiid");
        // The pinyin LC and the specification 500ml are what the product conditions "lc" and "500"
        // look for in queryConditions().
        QVERIFY(testrows::add("shangpin", {{"spming", QStringLiteral("绿茶")}, {"bianma", "LC01"}, {"leiid", leiid},
                                           {"pinyin", "LC"}, {"guige", "500ml"}},
                              "spid")
                > 0);
        QVERIFY(testrows::add("spxsfangshi", {{"fangshi", QStringLiteral("现金")}}, "fsid") > 0);
    }

    void linesSignedAndTotalled()
    {
        line({m_a, QStringLiteral("零售单"), "LS-1", 100, 0, "2026-03-05 10:00:00"});
        line({m_a, purchases::kRetailReturn, "LT-1", 50, 0, "2026-03-06 10:00:00"});
        line({m_a, QStringLiteral("零售单"), "LS-2", 30, 1, "2026-03-07 10:00:00"});
        line({m_b, QStringLiteral("销售单"), "XS-1", 20, 0, "2026-04-01 09:00:00"});
        line({0, QStringLiteral("零售单"), "LS-3", 999, 0, "2026-03-05 11:00:00"});  // no member
        double total = 0;
        // LS-3 is not listed because it has no member. LS-2 keeps its 30 in the row although it is
        // reversed. The lines were added in the order of their times, so the expected order is the
        // same by either.
        QCOMPARE(purchaseRows(ListFilter(), &total), (QStringList{"LS-1 100", "LT-1 -50", "LS-2 30", "XS-1 20"}));
        QCOMPARE(total, 70.0);  // the return lowers it, the reversed line counts nothing

        QCOMPARE(purchaseRows(purchases::ofMember(m_a, dialect::Period::month(2026, 3)), &total),
                 (QStringList{"LS-1 100", "LT-1 -50", "LS-2 30"}));
        // 100 - 50 = 50, with the reversed 30 left out again. B's line is gone both by member and
        // by month.
        QCOMPARE(total, 50.0);
        // A period whose first and last day are the same still covers that whole day, so the
        // return at 10:00 is found.
        QCOMPARE(purchaseRows(purchases::ofMember(m_a, dialect::Period::days(QDate(2026, 3, 6), QDate(2026, 3, 6)))),
                 QStringList{"LT-1 -50"});
        QCOMPARE(purchaseRows(purchases::ofMember(m_b, dialect::Period::month(2026, 3))), QStringList());
    }

    // An empty text means no condition on that field, so most rows here try one condition alone.
    // The two sales differ in member and share product and way of paying, which is why a member
    // condition finds one line and a product condition both.
    void queryConditions_data()
    {
        QTest::addColumn<QString>("hybh");
        QTest::addColumn<QString>("ming");
        QTest::addColumn<QString>("shangpin");
        QTest::addColumn<QString>("fangshi");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("holder's pinyin") << "" << "WXM" << "" << "" << QStringList{"LS-1 100"};
        QTest::newRow("holder's name part") << "" << QStringLiteral("小明") << "" << "" << QStringList{"LS-1 100"};
        QTest::newRow("card number part") << "B0" << "" << "" << "" << QStringList{"XS-1 20"};
        QTest::newRow("product pinyin") << "" << "" << "lc" << "" << QStringList{"LS-1 100", "XS-1 20"};
        // Two conditions at once must both hold. Here both sales meet them, as they share the
        // product and the way of paying.
        QTest::newRow("specification") << "" << "" << "500" << QStringLiteral("现金") << QStringList{"LS-1 100", "XS-1 20"};
        QTest::newRow("other method") << "" << "" << "" << QStringLiteral("刷卡") << QStringList();
        // A typed percent sign is looked for as a character. Taken as a LIKE wildcard it would
        // match A01 and B02 and return both lines.
        QTest::newRow("typed wildcard") << "%" << "" << "" << "" << QStringList();
    }
    void queryConditions()
    {
        QFETCH(QString, hybh);
        QFETCH(QString, ming);
        QFETCH(QString, shangpin);
        QFETCH(QString, fangshi);
        QFETCH(QStringList, rows);
        line({m_a, QStringLiteral("零售单"), "LS-1", 100, 0, "2026-03-05 10:00:00"});
        // The last second of the closing day still belongs to the query, while XS-2 one second
        // later does not. A comparison with the bare date 2026-03-31 would lose this line.
        line({m_b, QStringLiteral("销售单"), "XS-1", 20, 0, "2026-03-31 23:59:59"});
        line({m_b, QStringLiteral("销售单"), "XS-2", 40, 0, "2026-04-01 00:00:00"});  // after the dates
        CAdoConn conn;
        // The engine is handed over because the conditions are built as SQL text for the database
        // the test runs on.
        QCOMPARE(purchaseRows(purchases::ofQuery(conn.engine(), {hybh, ming, shangpin, fangshi, QDate(2026, 3, 1),
                                                                 QDate(2026, 3, 31)})),
                 rows);
    }

    // The recipients of a list's whole filter: phones of 11 characters.
    void recipientsOfTheWholeFilter()
    {
        const qint64 c = addMember({"C03", QStringLiteral("赵六"), 0, "13900000003"});
        addMember({"D04", QStringLiteral("无号"), 0, ""});
        // This phone has 11 characters, but the closing 2 puts the member into another account, so
        // a.userid=:userid keeps it out of both the valid and the invalid count.
        addMember({"E05", QStringLiteral("他人"), 0, "13900000005", {}, 0, true, QStringLiteral("金卡"), 2});
        CAdoConn conn;
        ListPager pager(conn);
        PagedQuery q;
        q.columns = QStringLiteral("a.hyid, a.dianhua");
        q.from = QStringLiteral("dian.hy a");
        q.where = QStringLiteral("a.userid=:userid");
        q.orderBy = q.key = QStringLiteral("a.hyid");
        pager.setQuery(q);
        pager.setPageSize(1);  // the recipients come from every page
        QVERIFY(pager.refresh());
        bool ok = false;
        // The statement covers the whole filter instead of the page shown, and the two names say
        // which of its columns hold the id and the phone. ok tells a failed query apart from a
        // list without usable phones.
        const sms::Phones p = sms::phonesOf(conn, pager.allRowsSql(), "hyid", "dianhua", &ok);
        QVERIFY(ok);
        // The ids follow the query's order by hyid, so A, added in init(), comes before c.
        QCOMPARE(p.valid, (QList<qint64>{m_a, c}));
        QCOMPARE(p.invalid, 2);  // 10 digits and empty

        // The name may take 8 places, a Chinese character counting two and a Latin letter one: 4 x
        // 2 = 8 passes and 5 x 2 = 10 does not, 8 letters pass and 9 do not. An empty result means
        // the message may be sent, otherwise the caller's own text comes back.
        QCOMPARE(sms::checkSingle("13900000001", QStringLiteral("四个字的"), "long"), QString());
        QCOMPARE(sms::checkSingle("13900000001", QStringLiteral("五个字的名"), "long"), QStringLiteral("long"));
        QCOMPARE(sms::checkSingle("13900000001", "abcdefgh", "long"), QString());
        QCOMPARE(sms::checkSingle("13900000001", "abcdefghi", "long"), QStringLiteral("long"));
        // A wrong phone gives its own message instead of the one passed in. The name is short
        // enough here, so nothing but the 10 digits can be the cause.
        QCOMPARE(sms::checkSingle("1390000000", QStringLiteral("甲"), "long"), sms::kBadSinglePhone);
    }

    void importAddsNewMembersOnce()
    {
        const QString path = dir.filePath("members.xlsx");
        // The columns are card, holder, phone, address, points, spending and top-up. The "x" in
        // the last row would be no valid number of points, so the import shows by succeeding that
        // a present card is passed over before its values are looked at.
        QVERIFY(writeSheet(path, {{"N01", QStringLiteral("新一"), "13800000001", QStringLiteral("北京"), "12", "12.5", ""},
                                  {"N02", QStringLiteral("新二"), "", "", "", "", "30"},
                                  {"A01", QStringLiteral("已有"), "", "", "x", "", ""}}));  // present: skipped unchecked
        CAdoConn conn;
        memberexcel::Outcome o = memberexcel::importFile(conn, path);
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(o.added, 2);
        QCOMPARE(o.skipped, 1);
        // Two members from init() and two from the workbook.
        QCOMPARE(count("dian.hy", "userid=1"), qint64(4));
        // Both new members share the one card type that the import creates for them.
        QCOMPARE(count("dian.hylei", QStringLiteral("lei='导入类别'")), qint64(1));
        const std::optional<members::Member> n1 =
            members::load(conn, scalarOf("SELECT hyid FROM dian.hy WHERE bianhao='N01'").toLongLong());
        QVERIFY(n1);
        QCOMPARE(n1->jifen, qint64(12));
        QCOMPARE(n1->jine, 12.5);
        // The workbook has no column for the birthday, so the import fills in a fixed solar date.
        // The pinyin is not derived from the name either and stays empty.
        QCOMPARE(n1->chusheng, QStringLiteral("1990-01-01"));
        QCOMPARE(n1->nong, 0);
        QCOMPARE(n1->zuofei, members::kValid);
        QVERIFY(n1->pinyin.isEmpty());
        // The top-up column is stored as the prepaid balance yfjine, apart from the spending in
        // jine.
        QCOMPARE(scalarOf("SELECT yfjine FROM dian.hy WHERE bianhao='N02'").toDouble(), 30.0);
        QCOMPARE(scalarOf("SELECT b.zhekou + b.jifen FROM dian.hy a JOIN dian.hylei b ON b.hylid=a.hylid "
                          "WHERE a.bianhao='N02'").toInt(), 0);

        // On the second run all three cards are present. That is still a success, it adds nobody,
        // and the card type is found again instead of being created twice.
        o = memberexcel::importFile(conn, path);
        QVERIFY(o.ok);
        QCOMPARE(o.added, 0);
        QCOMPARE(count("dian.hy", "userid=1"), qint64(4));
        QCOMPARE(count("dian.hylei", QStringLiteral("lei='导入类别'")), qint64(1));
    }

    // Each bad row breaks one rule and is otherwise acceptable, so the message points to that rule
    // alone. "12a" and "1.2.3" show that the whole text must be a number and not just its
    // beginning, and "-5" that a balance may not be negative.
    void stoppingErrorsWriteNothing_data()
    {
        QTest::addColumn<QStringList>("bad");
        QTest::addColumn<QString>("message");
        QTest::newRow("no card") << QStringList{"", "x", "", "", "", "", ""} << memberexcel::kNoCard;
        QTest::newRow("no name") << QStringList{"Z9", "", "", "", "", "", ""} << memberexcel::kNoName;
        QTest::newRow("points 12a") << QStringList{"Z9", "x", "", "", "12a", "", ""} << memberexcel::kBadPoints;
        QTest::newRow("spending") << QStringList{"Z9", "x", "", "", "", "1.2.3", ""} << memberexcel::kBadSpending;
        QTest::newRow("balance") << QStringList{"Z9", "x", "", "", "", "", "-5"} << memberexcel::kBadBalance;
    }
    void stoppingErrorsWriteNothing()
    {
        QFETCH(QStringList, bad);
        QFETCH(QString, message);
        const QString path = dir.filePath("bad.xlsx");
        // The bad row stands last, behind two good ones. Nothing of those may remain, which holds
        // only if the import is undone as a whole.
        QVERIFY(writeSheet(path, {{"N01", QStringLiteral("新一"), "", "", "1", "", ""},
                                  {"N02", QStringLiteral("新二"), "", "", "", "", ""}, bad}));
        CAdoConn conn;
        const memberexcel::Outcome o = memberexcel::importFile(conn, path);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        // Rows are counted as in the sheet: the captions are row 1, the good members rows 2 and 3,
        // the bad one row 4.
        QCOMPARE(o.failedRow, 4);
        QCOMPARE(count("dian.hy", "userid=1"), qint64(2));
        // The card type for imports belongs to the same unit of work and disappears with the
        // members.
        QCOMPARE(count("dian.hylei", QStringLiteral("lei='导入类别'")), qint64(0));
    }

    void importNeedsTheOperateRight()
    {
        emptyStore(QStringLiteral("一般用户"));
        grant(memberexcel::kFunction, 2);
        const QString path = dir.filePath("one.xlsx");
        // The workbook itself is valid, so the refusal can come from the right alone. Level 2 on
        // the function is not enough to import.
        QVERIFY(writeSheet(path, {{"N01", QStringLiteral("新一"), "", "", "", "", ""}}));
        CAdoConn conn;
        const memberexcel::Outcome o = memberexcel::importFile(conn, path);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, rights::kRefusal);
        QCOMPARE(count("dian.hy", "bianhao='N01'"), qint64(0));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated .moc has to be included after
// it, or the program would not link.
MIRL_TEST_GUILESS_MAIN(TestMemberPurchases)
#include "tst_memberpurchases.moc"

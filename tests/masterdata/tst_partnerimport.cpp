// The partner import on both engines: a refused sheet writes nothing, the
// amounts go to the kind's side with their opening row, present names are
// skipped per kind, and the import needs the operate right.
#include "PartnerFixture.h"
#include "app/Rights.h"
#include "masterdata/PartnerImport.h"
#include "masterdata/PartnerTexts.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace partnertexts;

// Passes rows of strings straight to partnerimport::write() and checks the returned outcome and
// the rows in the partner and opening tables. The cells are name, address, phone, contact, amount
// and settled amount; the last two may be left off. Refusals come back in the outcome's message,
// so no prompter is needed. init() clears the tables before each data row, which lets the tests
// compare plain counts.
class TestPartnerImport : public QObject {
    Q_OBJECT
    TestDb db;
    CAdoConn conn;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        // Signs in afresh each time because needsOperateRight() leaves an ordinary user signed in.
        partnerfixture::signIn();
        // The row with dwid 0 is kept, which is why the counts of dian.danwei below leave it out.
        partnerfixture::clear({"dian.danwei WHERE dwid<>0", "dian.qcdanwei", "dian.qxian"});
    }

    void refusedSheetWritesNothing_data()
    {
        QTest::addColumn<QStringList>("bad");
        QTest::addColumn<QString>("message");
        QTest::newRow("name") << QStringList{"", "a", "t", "c"} << "导入遇到错误:客户(单位)全称不能为空!";
        QTest::newRow("address") << QStringList{"n", "", "t", "c"} << "导入遇到错误:客户(单位)地址不能为空!";
        QTest::newRow("phone") << QStringList{"n", "a", "", "c"} << "导入遇到错误:联系电话不能为空!";
        QTest::newRow("contact") << QStringList{"n", "a", "t", ""} << "导入遇到错误:联系人不能为空!";
        // A negative amount gets the same text as one that is not a number.
        QTest::newRow("negative") << QStringList{"n", "a", "t", "c", "-50"} << "导入遇到错误:应收(付)金额必须为数字!";
        QTest::newRow("thousands") << QStringList{"n", "a", "t", "c", "0", "1,200"} << "导入遇到错误:应收(付)到账必须为数字!";
        // 400 nines are all digits but exceed the range of a double, about 1.8e308, so the check
        // has to cover the size as well as the characters.
        QTest::newRow("no column holds it") << QStringList{"n", "a", "t", "c", QString(400, '9')} << "导入遇到错误:应收(付)金额必须为数字!";
        // 51 characters, one more than the limit of 50 named in the message.
        QTest::newRow("phone longer than its column")
            << QStringList{"n", "a", QString(51, '1'), "c"} << "导入遇到错误:联系电话的内容过长,最多可填50个字!";
    }
    void refusedSheetWritesNothing()
    {
        QFETCH(QStringList, bad);
        QFETCH(QString, message);
        // The good row comes first, so an import that wrote row by row without undoing would leave
        // 甲 behind.
        const QList<QStringList> rows = {{"甲", "a", "t", "c", "1", "1"}, bad};
        const auto out = partnerimport::write(conn, kKindPartner, rows);
        QVERIFY(!out.ok);
        QCOMPARE(out.message, message);
        // The number is the row in the sheet, where the heading is row 1: the bad row has index 1
        // in the list and is sheet row 3.
        QCOMPARE(out.failedRow, 3);
        QCOMPARE(partnerfixture::count("dian.danwei", "dwid<>0"), 0);
    }

    void amountsGoToTheKindsSide_data()
    {
        // booked and settled name the columns that must receive the fifth and sixth cells for that
        // kind.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("booked");
        QTest::addColumn<QString>("settled");
        QTest::newRow("partner") << kKindPartner << "yfu" << "yfud";
        QTest::newRow("customer") << kKindCustomer << "yshou" << "yshoud";
    }
    void amountsGoToTheKindsSide()
    {
        QFETCH(QString, kind);
        QFETCH(QString, booked);
        QFETCH(QString, settled);
        // Spaces around an amount and leading zeros are accepted, giving 12.5 and 7, and blank
        // amounts are no error. An address of one space passes where an empty one is refused.
        const QList<QStringList> rows = {{"甲", "a", "t", "c", " 12.50 ", "007"}, {"乙", " ", "t", "c", "", "  "}};
        const auto out = partnerimport::write(conn, kind, rows);
        QVERIFY2(out.ok, qPrintable(out.message));
        QCOMPARE(out.added, 2);
        for (const QString& table : {QStringLiteral("dian.danwei"), QStringLiteral("dian.qcdanwei")}) {
            // The opening table is reached by dwid, so the name is first looked up in dian.danwei
            // for both tables.
            const QString where = "dwid=(SELECT dwid FROM dian.danwei WHERE danwei='甲')";
            QCOMPARE(partnerfixture::count(table, where + " AND " + booked + "=12.5 AND " + settled + "=7"), 1);
        }
        // The address is stored as it came, with its space.
        QCOMPARE(partnerfixture::count("dian.danwei", "danwei='乙' AND dizhi=' '"), 1);
        // Found by their initials, as partners entered in the dialog.
        QCOMPARE(partnerfixture::count("dian.danwei", "danwei='甲' AND pinyin='J'"), 1);
        QCOMPARE(partnerfixture::count("dian.danwei", "danwei='乙' AND pinyin='Y'"), 1);
    }

    void presentNamesSkippedPerKind()
    {
        QVERIFY(partnerimport::write(conn, kKindPartner, {{"甲", "a", "t", "c"}}).ok);
        // 甲 exists as a partner, which does not count for customers, so the first row is added.
        // The second repeats it within the same sheet and is skipped.
        const auto out = partnerimport::write(conn, kKindCustomer, {{"甲", "a", "t", "c"}, {"甲", "a", "t", "c"}});
        QVERIFY(out.ok);
        QCOMPARE(out.added, 1);
        QCOMPARE(out.skipped, 1);
        // Importing the same sheet again succeeds in adding nothing; the two rows counted below
        // are one per kind.
        const auto again = partnerimport::write(conn, kKindPartner, {{"甲", "a", "t", "c"}});
        QCOMPARE(again.added, 0);
        QCOMPARE(partnerfixture::count("dian.danwei", "dwid<>0"), 2);
        QCOMPARE(partnerfixture::count("dian.qcdanwei"), 2);
    }

    void needsOperateRight()
    {
        partnerfixture::signIn(kLevelUser);
        // Level 2 is the highest that does not yet allow operating; level 3 would let the import
        // through.
        partnerfixture::grant(kKindPartner, 2);
        const auto out = partnerimport::write(conn, kKindPartner, {{"甲", "a", "t", "c"}});
        QVERIFY(!out.ok);
        QCOMPARE(out.message, rights::kRefusal);
        QCOMPARE(partnerfixture::count("dian.danwei", "dwid<>0"), 0);
    }
};

// No widget is built here, so the main without a GUI is enough.
MIRL_TEST_GUILESS_MAIN(TestPartnerImport)
#include "tst_partnerimport.moc"

// Reversing a posted sale from the journal, on both engines: every row back
// as it was before the sale; the month of the posting lowered, whatever the
// month of the reversal; each warehouse restored; goods back at the average
// cost of the reversal's time; the handler's performance, not the reverser's;
// two computers reversing at once; a failing last statement changing nothing.
#include "SaleFixture.h"
#include "app/MirlApp.h"
#include "data/Dialect.h"
#include "documents/Reversal.h"
#include "documents/SalesStats.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "documents/kinds/SalesDocument.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QSqlRecord>
#include <QtTest>

using namespace docfixture;
namespace rv = doc::reversal;
using salefixture::sp;

namespace {
// Stock, statistics and balances as one text, to compare before and after.
QString state()
{
    QStringList out;
    CAdoConnYonghu any;
    // Rows at zero are filtered out of ckkucun, spxsdian and spxsfenxi, because a posting can add
    // such a row and its reversal only lowers it to zero without deleting it. Unfiltered, the text
    // after a reversal would hold rows the text before the sale lacks. The fixed ORDER BY keeps
    // the two texts comparable line by line.
    for (const char* sql : {"SELECT spid, 0, kucun, zonge, jia FROM dian.kucun ORDER BY spid",
                            "SELECT spid, ckid, kucun, zonge, jia FROM dian.ckkucun WHERE kucun<>0 OR zonge<>0 ORDER BY spid, ckid",
                            "SELECT spid, 0, shu, jine, junjia FROM dian.spxs ORDER BY spid",
                            "SELECT spid, did, shu, jine, junjia FROM dian.spxsdian WHERE shu<>0 OR jine<>0 ORDER BY spid, did",
                            "SELECT spid, nian, nshu, njine, 0 FROM dian.spxsfenxi WHERE nshu<>0 OR njine<>0 ORDER BY spid, nian",
                            "SELECT dwid, 0, yshou, yshoud, 0 FROM dian.danwei ORDER BY dwid",
                            "SELECT ygid, 0, shu, jine, 0 FROM dian.ygyeji ORDER BY ygid"}) {
        any.ForEach(Sql(sql), [&out](const QSqlRecord& r) {
            QStringList row;
            // Each value goes through a double to four decimals, so a column read back as 8 and
            // one read as 8.00 both give 8.0000 and the text doesn't depend on the engine's number
            // format.
            for (int i = 0; i < r.count(); ++i)
                row << QString::number(r.value(i).toDouble(), 'f', 4);
            out << row.join(' ');
            return true;
        });
        // The separator closes each query's rows, so a row missing from one table can't be made up
        // for by a row of the next.
        out << QStringLiteral("|");
    }
    return out.join('\n');
}

// The sale of a document, as the posting left it or the reversal made it.
QString rowsOf(const QString& number)
{
    // The text is the document's guozang, then three counts of marked rows and the count of
    // reversal log rows. A posted sale reads 过 0 0 0 0; the one-line sale of saleReversedExactly
    // would read 红 1 1 2 1, the 2 being the original movement and its counter row. The log count
    // isn't tied to the number, so it includes reversals of other documents.
    return QStringLiteral("%1 %2 %3 %4 %5").arg(text("SELECT guozang FROM dian.djxiaoshou WHERE bianhao='" + number + "'"))
        .arg(count("dian.liushui", "hong=1 AND bianhao='" + number + "'"))
        .arg(count("dian.spxsmingxi", "hong=1 AND bianhao='" + number + "'"))
        .arg(count("dian.spmingxi", "hong<>0 AND bianhao='" + number + "'"))
        .arg(count("yonghu.rizhi", "neirong='单据红冲'"));
}
}

// Sales are posted by the real posting code, so the reversal works on rows that the posting itself
// wrote. Most expected values are absolute and rest on the seeded figures: 5 in stock at cost 4,
// worth 20, and sales statistics of 5 pieces for 50.
class TestSalesReversal : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    // Qt Test runs this before each test function. The tests count on it leaving no rows of an
    // earlier one: saleReversedExactly and twoComputersReverseOnce both expect exactly one
    // reversal row in the log.
    void init()
    {
        seedStore();
        salefixture::seed();
    }

    // The sale of 2 takes the stock from 5 worth 20 to 3 worth 12, and the reversal has to bring
    // back 5 worth 20. The snapshot is taken before the posting, so it covers the effect of both
    // steps.
    void saleReversedExactly()
    {
        const QString before = state();
        const QString number = salefixture::post({"2"});
        QVERIFY(!number.isEmpty());
        // The time is read back from the posted row, not taken from the clock, because the
        // statistics columns checked below are chosen by the posting's year and month. A run
        // across midnight at the end of a month would otherwise look at the wrong pair.
        const QDateTime posted = QDateTime::fromString(
            dialect::timeText(CAdoConnYonghu().Scalar(Sql("SELECT shijian FROM dian.liushui WHERE bianhao=:b").bind("b", number))),
            dialect::kTimeFormat);
        QVERIFY(posted.isValid());
        ScriptedPrompter p;
        // reverseDocument asks kConfirm before it reverses, so a Yes must be waiting. The other
        // calls here use rv::reverse, which is given no answer.
        p.answerYes();
        QCOMPARE(rv::reverseDocument(number, QStringLiteral("销售单")), rv::Outcome::Reversed);
        QCOMPARE(p.questions, QStringList{rv::kConfirm});
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(state(), before);
        // Fixed numbers are checked besides the snapshot, since two snapshots would also agree if
        // both were empty. With a single warehouse in stock, the total and the warehouse row must
        // show the same figures.
        for (const char* t : {"kucun", "ckkucun"}) {
            QCOMPARE(value(QStringLiteral("SELECT kucun FROM dian.%1").arg(QLatin1String(t))), 5.0);
            QCOMPARE(value(QStringLiteral("SELECT zonge FROM dian.%1").arg(QLatin1String(t))), 20.0);
            QCOMPARE(value(QStringLiteral("SELECT jia FROM dian.%1").arg(QLatin1String(t))), 4.0);
        }
        QCOMPARE(value("SELECT shu FROM dian.spxs"), 5.0);
        QCOMPARE(value("SELECT jine FROM dian.spxs"), 50.0);
        QCOMPARE(value("SELECT junjia FROM dian.spxs"), 10.0);
        // The store's row and the year's row remain in their tables at zero. state() leaves such
        // rows out, so they are counted here.
        QCOMPARE(count("dian.spxsdian", "shu=0 AND jine=0 AND junjia=0"), 1);
        const int month = posted.date().month();
        QCOMPARE(count("dian.spxsfenxi", QStringLiteral("nian=%1 AND nshu=0 AND njine=0 AND %2=0 AND %3=0")
                                             .arg(posted.date().year())
                                             .arg(salesstats::monthQuantityColumn(month), salesstats::monthAmountColumn(month))),
                 1);
        QCOMPARE(value("SELECT yshou FROM dian.danwei WHERE danwei='客户甲'"), 0.0);
        QCOMPARE(value("SELECT yshoud FROM dian.danwei WHERE danwei='客户甲'"), 0.0);
        QCOMPARE(value("SELECT shu FROM dian.ygyeji"), 0.0);
        QCOMPARE(value("SELECT jine FROM dian.ygyeji"), 0.0);
        const QString of = " AND bianhao='" + number + "'";
        QCOMPARE(count("dian.spxsmingxi", "hong=1" + of), 1);
        QCOMPARE(count("dian.spxschengben", "hong=1" + of), 1);
        // The original movement keeps its quantity of 2 and is only marked hong=1. The counter
        // row, hong=2, moves nothing itself and records the level of 5 reached after the goods
        // came back.
        QCOMPARE(count("dian.spmingxi", "hong=1 AND chuku=2" + of), 1);
        QCOMPARE(count("dian.spmingxi", "hong=2 AND ruku=0 AND chuku=0 AND jine=0 AND kucun=5 AND kucun1=5 AND lei='销售单'" + of), 1);
        QCOMPARE(count("dian.liushui", "hong=1" + of), 1);
        QCOMPARE(count("dian.mingxi", "hong=1" + of), 1);
        QCOMPARE(count("yonghu.rizhi", "neirong='单据红冲'"), 1);
        // The pair of counts belongs together: one line is marked, and no line of the document is
        // left with another mark.
        QCOMPARE(count("dian.djxiaoshou", "guozang='红'" + of), 1);
        QCOMPARE(count("dian.djxiaoshou", "guozang<>'红'" + of), 0);
        QCOMPARE(invariantFault(), QString());
        // The recorded question is dropped first, so that the list compared below holds the
        // refusal of the second reversal alone.
        p.clear();
        QCOMPARE(rv::reverse(number, QStringLiteral("销售单")), rv::Outcome::AlreadyReversed);
        QCOMPARE(p.messages, QStringList{rv::kAlreadyReversed});
    }

    // Posted in December, reversed in January: the December pair of that
    // year's row falls, its January pair and the next year's row stay.
    void monthOfThePosting()
    {
        const QString number = salefixture::post({"2"});
        // The posting has just written its own row for the current year. It is removed so that
        // only the two rows inserted below can be lowered.
        QVERIFY(exec("DELETE FROM dian.spxsfenxi"));
        QVERIFY(exec("UPDATE dian.liushui SET shijian='2023-12-15 10:00:00' WHERE bianhao='" + number + "'"));
        // The rows are consistent in themselves: in 2023 the 5 pieces for 75 are 3 for 45 in
        // January and 2 for 30 in December. The sale was 2 for 30, so its reversal must leave 3
        // for 45 in the year and zero in December.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.spxsfenxi (userid, spid, nian, nshu, njine, yishu, yijine, shiershu, shierjine) "
                                    "VALUES (1, %1, 2023, 5, 75, 3, 45, 2, 30), (1, %1, 2024, 4, 40, 4, 40, 0, 0)")
                         .arg(sp())));
        QCOMPARE(rv::reverse(number, QStringLiteral("销售单")), rv::Outcome::Reversed);
        QCOMPARE(count("dian.spxsfenxi", "nian=2023 AND nshu=3 AND njine=45 AND yishu=3 AND yijine=45 AND shiershu=0 AND shierjine=0"), 1);
        QCOMPARE(count("dian.spxsfenxi", "nian=2024 AND nshu=4 AND njine=40 AND yishu=4 AND yijine=40"), 1);
    }

    // Lines of one product from two warehouses (two sales): each warehouse
    // gets its own back, the counter rows follow the levels line by line.
    void eachWarehouseRestored()
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, 3, 4, 12)")
                         .arg(sp()).arg(ids().warehouse2)));
        // The total must equal the sum of the warehouses: 5 + 3 = 8 pieces, worth 20 + 12 = 32.
        QVERIFY(exec("UPDATE dian.kucun SET kucun=8, zonge=32"));
        const QString before = state();
        // Three lines take 1 + 2 + 1 = 4 from the first warehouse, leaving 1 of 5. The second sale
        // takes 2 of the 3 in the other one, leaving 1 there too.
        const QString first = salefixture::post({"1", "2", "1"});
        ScriptedPrompter p;
        doc::SalesDocument b;
        doc::DocumentSession s(salefixture::sale(), b);
        salefixture::fill(s, {"2"});
        // The warehouse is set after fill, so this is the one the sale is posted with.
        s.head().warehouse = QStringLiteral("分仓");
        QVERIFY(s.OnConfirm());
        const QString second = text("SELECT bianhao FROM dian.liushui WHERE lei='销售单' ORDER BY lsid DESC LIMIT 1");
        QCOMPARE(rv::reverse(first, QStringLiteral("销售单")), rv::Outcome::Reversed);
        const QString w1 = QStringLiteral("ckid=%1").arg(ids().warehouse), w2 = QStringLiteral("ckid=%1").arg(ids().warehouse2);
        QCOMPARE(value("SELECT kucun FROM dian.ckkucun WHERE " + w1), 5.0);
        QCOMPARE(value("SELECT kucun FROM dian.ckkucun WHERE " + w2), 1.0);
        QCOMPARE(count("dian.spmingxi", "hong=2 AND bianhao='" + first + "'"), 3);
        // The counter rows climb from 1 over 2 and 4 to 5. The total over both warehouses is 6 at
        // this point, so a highest value of 5 shows that they record the warehouse's own level.
        QCOMPARE(text("SELECT max(kucun) FROM dian.spmingxi WHERE hong=2 AND bianhao='" + first + "'").toDouble(), 5.0);
        QCOMPARE(invariantFault(), QString());
        QCOMPARE(rv::reverse(second, QStringLiteral("销售单")), rv::Outcome::Reversed);
        QCOMPARE(state(), before);
        QCOMPARE(invariantFault(), QString());
    }

    // A purchase at another price between the sale and its reversal: the
    // goods come back at the warehouse's average cost of that time.
    void goodsBackAtTheAverageOfTheirTime()
    {
        const QString number = salefixture::post({"2"});  // 3 left at 4
        doc::PurchaseReceipt pr;
        doc::DocumentSession r(doc::purchaseReceipt(), pr);
        r.open();
        r.head().partner = QStringLiteral("供货商甲");
        r.head().warehouse = QStringLiteral("总仓");
        QVERIFY(r.setProduct(0, ids().product));
        r.setQuantity(0, "3");
        r.setPrice(0, "10");
        ScriptedPrompter p;
        QVERIFY2(r.OnConfirm(), qPrintable(p.last()));  // 6 worth 42: average 7
        QCOMPARE(value("SELECT jia FROM dian.ckkucun"), 7.0);
        QCOMPARE(rv::reverse(number, QStringLiteral("销售单")), rv::Outcome::Reversed);
        // The 2 pieces return at 7 each: 42 + 14 = 56 for 8 pieces, and the average stays 7. At
        // the sale's own cost of 4 the value would be 50 and the average 6.25.
        for (const char* t : {"kucun", "ckkucun"}) {
            QCOMPARE(value(QStringLiteral("SELECT kucun FROM dian.%1").arg(QLatin1String(t))), 8.0);
            QCOMPARE(value(QStringLiteral("SELECT zonge FROM dian.%1").arg(QLatin1String(t))), 56.0);
            QCOMPARE(value(QStringLiteral("SELECT jia FROM dian.%1").arg(QLatin1String(t))), 7.0);
        }
        QCOMPARE(invariantFault(), QString());
    }

    // Handled by one employee, reversed by another: the handler's performance falls.
    void handlersPerformanceNotTheReversers()
    {
        QVERIFY(exec("INSERT INTO dian.yuangong (userid, bianhao, ming) VALUES (1, '002', '李四')"));
        const QString lisi = text("SELECT ygid FROM dian.yuangong WHERE ming='李四'");
        // 李四 starts at 10 pieces for 100, not at zero, so the sale shows as 12 and the reversal
        // must come back to exactly 10 and 100.
        QVERIFY(exec("INSERT INTO dian.ygyeji (userid, ygid, shu, jine) VALUES (1, " + lisi + ", 10, 100)"));
        ScriptedPrompter p;
        doc::SalesDocument b;
        doc::DocumentSession s(salefixture::sale(), b);
        salefixture::fill(s, {"2"});
        s.head().handler = QStringLiteral("李四");
        QVERIFY(s.OnConfirm());
        const QString number = text("SELECT bianhao FROM dian.liushui WHERE lei='销售单'");
        QCOMPARE(value("SELECT shu FROM dian.ygyeji WHERE ygid=" + lisi), 12.0);
        QCOMPARE(rv::reverse(number, QStringLiteral("销售单")), rv::Outcome::Reversed);  // signed in as 张三
        QCOMPARE(value("SELECT shu FROM dian.ygyeji WHERE ygid=" + lisi), 10.0);
        QCOMPARE(value("SELECT jine FROM dian.ygyeji WHERE ygid=" + lisi), 100.0);
        QCOMPARE(value(QStringLiteral("SELECT shu FROM dian.ygyeji WHERE ygid=%1").arg(ids().employee)), 0.0);
        // The log row, unlike the performance, belongs to the employee who is signed in and
        // reverses.
        QCOMPARE(text("SELECT ygid FROM yonghu.rizhi WHERE neirong='单据红冲'"), QString::number(ids().employee));
    }

    void twoComputersReverseOnce()
    {
        const QString before = state();
        const QString number = salefixture::post({"2"});
        ScriptedPrompter p;
        // One of the two attempts must succeed and the other be told that the document is already
        // reversed. If both took effect, the stock would stand at 7 instead of 5, and there would
        // be two counter rows and two log rows.
        QVERIFY(reversedOnceOfTwo(number, QStringLiteral("销售单")));
        QCOMPARE(p.messages, QStringList{rv::kAlreadyReversed});
        QCOMPARE(state(), before);
        QCOMPARE(count("dian.spmingxi", "hong=2"), 1);
        QCOMPARE(count("yonghu.rizhi", "neirong='单据红冲'"), 1);
    }

    // The log row, the last statement of the reversal, fails: the sale stays posted and unchanged.
    void failingLastStatementChangesNothing()
    {
        const QString number = salefixture::post({"2"});
        // Both snapshots are taken after the posting, because a failed reversal has to leave the
        // sale's effects in place, not undo them.
        const QString posted = state(), rows = rowsOf(number);
        ScriptedPrompter p;
        rv::Outcome o = rv::Outcome::Reversed;
        {
            // The inner block limits the lifetime of the refusal to the one call. The outcome is
            // declared outside it, so it can be checked once the block has ended.
            RefusingTable refused(QStringLiteral("yonghu"), QStringLiteral("rizhi"), QStringLiteral("INSERT"));
            o = rv::reverse(number, QStringLiteral("销售单"));
        }
        QCOMPARE(o, rv::Outcome::Failed);
        QVERIFY2(p.last().contains("refused"), qPrintable(p.last()));
        QCOMPARE(state(), posted);
        QCOMPARE(rowsOf(number), rows);
        // The literal text is compared as well, to show that the unchanged rows are those of a
        // posted sale with no reversal marks, not rows that were already marked beforehand.
        QCOMPARE(rowsOf(number), QStringLiteral("过 0 0 0 0"));
    }
};

MIRL_TEST_GUILESS_MAIN(TestSalesReversal)
#include "tst_salesreversal.moc"

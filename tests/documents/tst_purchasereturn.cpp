// Purchase return: goods out of one warehouse at the return price, every row
// the posting writes, the stock test (summed per product, again under the
// locks, two computers at once), every refusal with nothing written, the
// reversal, and printing only the shown state's lines.
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/ServerTime.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/Reversal.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "support/Overlap.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QSqlRecord>
#include <QtTest>

using namespace docfixture;
namespace rv = doc::reversal;

namespace {
// The row is counted from 1, as the user sees it: shortage(2) names the second line.
QString shortage(int row) { return doc::msg::lineReturnShortage(QString::number(row), QStringLiteral("可乐")); }
}

// Each test calls fixture() itself, because the opening stock differs: 10 units for most, 1 or 2
// where it has to run short.
class TestPurchaseReturn : public QObject {
    Q_OBJECT
    TestDb db;

    // Product 可乐: 10 units worth 100 in 总仓; the supplier carries 500/300;
    // the return counter stands at 6.
    void fixture(double quantity = 10, double value = 100)
    {
        const QString sp = QString::number(ids().product);
        const double price = quantity ? value / quantity : 0;
        // The product total and the warehouse row get the same figures, since all the goods lie in
        // one warehouse; expectStock() relies on that when it compares both with one set of
        // numbers.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, %2, %3, %4)")
                         .arg(sp).arg(quantity).arg(price).arg(value)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, %3, %4, %5)")
                         .arg(sp).arg(ids().warehouse).arg(quantity).arg(price).arg(value)));
        // The two balances start apart, so a posting that mixes up the columns shows: a return of
        // 24 must leave 476 and 276.
        QVERIFY(exec(QStringLiteral("UPDATE dian.danwei SET yfu=500, yfud=300 WHERE dwid=%1").arg(ids().supplier)));
        // The counter holds the number to be given next: the first document ends in 006, and
        // posting it moves the counter to 7.
        QVERIFY(exec("INSERT INTO dian.bianhao (userid, lei, bianhao) VALUES (1, '退货单', 6)"));
    }

    // Everything a posting or a reversal changes, as one text.
    static QString books()
    {
        QString out;
        CAdoConnYonghu any;
        // The movement and log tables are compared by row count, the counter and the balances by
        // value. ORDER BY keeps the row order fixed, so that two calls on unchanged books give
        // equal text.
        for (const char* sql : {"SELECT count(*), 0, 0 FROM dian.liushui", "SELECT count(*), 0, 0 FROM dian.djjintui",
                                "SELECT count(*), 0, 0 FROM dian.spmingxi", "SELECT count(*), 0, 0 FROM dian.mingxi",
                                "SELECT count(*), 0, 0 FROM yonghu.rizhi", "SELECT bianhao, 0, 0 FROM dian.bianhao",
                                "SELECT kucun, zonge, jia FROM dian.kucun ORDER BY spid",
                                "SELECT kucun, zonge, jia FROM dian.ckkucun ORDER BY spid, ckid",
                                "SELECT yfu, yfud, 0 FROM dian.danwei ORDER BY dwid"}) {
            any.ForEach(Sql(sql), [&out](const QSqlRecord& r) {
                for (int i = 0; i < r.count(); ++i)
                    out += QString::number(r.value(i).toDouble(), 'f', 4) + QLatin1Char(' ');
                out += QLatin1Char('\n');
                return true;
            });
        }
        return out;
    }
    // value() reads a single figure and the condition names no warehouse, so the product must have
    // just one row in each table. A failed QCOMPARE leaves only this helper; the calling test runs
    // on and is still counted as failed.
    static void expectStock(double quantity, double value, double price)
    {
        for (const char* t : {"dian.kucun", "dian.ckkucun"}) {
            const QString where = QStringLiteral(" FROM %1 WHERE spid=%2").arg(QLatin1String(t)).arg(ids().product);
            // The qualifier is needed: the parameter named value hides the fixture's function.
            QCOMPARE(docfixture::value("SELECT kucun" + where), quantity);
            QCOMPARE(docfixture::value("SELECT zonge" + where), value);
            QCOMPARE(docfixture::value("SELECT jia" + where), price);
        }
    }

    // The fixture's return: 2 units at 12, the refund received in full.
    QString postFixtureReturn()
    {
        ScriptedPrompter p;
        auto s = newPurchase(doc::purchaseReturn());
        addLine(*s, 0, ids().product, "2", "24");
        // Taken before OnConfirm(), because a successful posting puts the next number into the
        // head.
        const QString number = s->head().number;
        return s->OnConfirm() ? number : QString();
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    void returnAtTheReturnPrice()
    {
        fixture();
        ScriptedPrompter p;
        p.answerNo();  // no print
        auto s = newPurchase(doc::purchaseReturn());
        CAdoConn conn;
        const QString today = servertime::now(conn).date().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(s->head().number, QStringLiteral("TH-%1-006").arg(today));
        addLine(*s, 0, ids().product, "2", "24");
        QCOMPARE(s->document().lines[0].jia, QStringLiteral("12"));
        // The refund received follows the refund due in a new return.
        QCOMPARE(s->head().payable, QStringLiteral("24"));
        QCOMPARE(s->head().paid, QStringLiteral("24"));
        const QString number = s->head().number;
        QVERIFY(s->OnConfirm());
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, QStringList{QStringLiteral("退货单过账成功!是否打印单据?")});
        // The wait line covers the posting's unit only: the print question comes after it.
        QCOMPARE(p.waits, QStringList{prompt::kPosting});
        QVERIFY(p.askedWhileWaiting.isEmpty());

        const QString mine = QStringLiteral("bianhao='%1'").arg(number);
        QCOMPARE(count("dian.djjintui", mine + " AND lei='退货单' AND guozang='过' AND shu=2 AND jia=12 AND jine=24 AND yfu=24 AND yfud=24"), 1);
        QCOMPARE(count("dian.djjintui"), 1);
        // Value leaves at the return price; the average of what stays follows.
        expectStock(8, 76, 9.5);
        // Both balances on the movement are those after it, 10 - 2 = 8. hong=0 marks it as not
        // reversed; a reversal turns that to 1.
        QCOMPARE(count("dian.spmingxi", mine + " AND lei='退货单' AND ruku=0 AND chuku=2 AND kucun=8 AND kucun1=8 AND jia=12 "
                                              "AND jine=24 AND hong=0 AND ckid=" + QString::number(ids().warehouse)), 1);
        QCOMPARE(count("dian.liushui", mine + " AND lei='退货单' AND jine=24 AND jine2=24 AND hong=0 AND dwid=" + QString::number(ids().supplier)), 1);
        QCOMPARE(count("dian.mingxi", mine + " AND lei='退货单' AND shouzhi='收入' AND km_bianhao='S003' AND jine=24 AND hong=0"), 1);
        QCOMPARE(count("yonghu.rizhi", QStringLiteral("lid=2 AND neirong='退货单' AND ygid=%1").arg(ids().employee)), 1);
        // Both balances fall by the 24 refunded, 500 to 476 and 300 to 276, so their difference
        // stays 200: a return refunded in full leaves what is still owed unchanged.
        QCOMPARE(value(QStringLiteral("SELECT yfu FROM dian.danwei WHERE dwid=%1").arg(ids().supplier)), 476.0);
        QCOMPARE(value(QStringLiteral("SELECT yfud FROM dian.danwei WHERE dwid=%1").arg(ids().supplier)), 276.0);
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='退货单'"), 7.0);
        QCOMPARE(s->head().number, QStringLiteral("TH-%1-007").arg(today));
        QCOMPARE(s->document().productLines(), 0);
        QCOMPARE(s->head().warehouse, QStringLiteral("总仓"));
        QCOMPARE(invariantFault(), QString());
    }

    void stockAfterTheReturn_data()
    {
        QTest::addColumn<QStringList>("lines");  // "quantity/amount"
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("price");
        // Once no unit is left, value and price are set to 0 whatever the subtraction gives: 100 -
        // 120 = -20 here and 100 - 50 = 50 in the next row.
        QTest::newRow("whole stock above its value") << QStringList{"10/120"} << 0.0 << 0.0 << 0.0;
        QTest::newRow("whole stock below its value") << QStringList{"10/50"} << 0.0 << 0.0 << 0.0;
        // The second movement shows the stock after both lines.
        QTest::newRow("one product on two lines") << QStringList{"3/30", "2/25"} << 5.0 << 45.0 << 9.0;
        // 100 - 10.01 = 89.99, and 89.99 / 7 = 12.8557142857. The expected price has six decimals,
        // and QCOMPARE's tolerance for doubles is too small to hide the rest, so the stored price
        // has to be rounded.
        QTest::newRow("average of what stays") << QStringList{"3/10.01"} << 7.0 << 89.99 << 12.855714;
    }
    void stockAfterTheReturn()
    {
        QFETCH(QStringList, lines);
        QFETCH(double, quantity);
        QFETCH(double, value);
        QFETCH(double, price);
        fixture();
        ScriptedPrompter p;
        auto s = newPurchase(doc::purchaseReturn());
        for (int i = 0; i < lines.size(); ++i)
            addLine(*s, i, ids().product, lines[i].section('/', 0, 0), lines[i].section('/', 1));
        QVERIFY(s->OnConfirm());
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        expectStock(quantity, value, price);
        // The smallest balance has to be the final one. With lines of 3 and 2 it is 5; a second
        // movement worked out from the opening stock would show 8 and leave 7 as the minimum.
        QCOMPARE(docfixture::value("SELECT min(kucun) FROM dian.spmingxi"), quantity);
        QCOMPARE(count("dian.spmingxi", "hong=0"), qint64(lines.size()));
        QCOMPARE(invariantFault(), QString());
    }

    // The second column lists what a row changes, as name=value parts; what it does not name keeps
    // the values set in refusals(), such as 2 units at price 1.
    void refusals_data()
    {
        refusalColumns();
        const QString error = doc::msg::kErrorCaption;
        using F = doc::Field;
        lineRefusalRows("", QStringLiteral("可乐"), "没有可退货的商品信息!");
        refusalRow("stock short", "stock=1", shortage(1), error, F::Lines);
        // Each line alone fits the stock of 1, but their sum of 2 does not; the text names the
        // line where the running sum passes the stock.
        refusalRow("two lines pass the stock together", "stock=1,lines=1+1", shortage(2), error, F::Lines);
        // The 10 units lie in 总仓, so the product total would cover the line; the chosen warehouse
        // has no row, which counts as no stock.
        refusalRow("no row in the warehouse", "warehouse=分仓", shortage(1), error, F::Lines);
        refusalRow("quantity zero", "lines=0", "错误:第1行,可乐数量为0!", error, F::Lines);
        // Two units at price 1 make 2 due, so 2.01 is the smallest excess in cents. This refusal
        // carries the plain notice caption, unlike the stock ones.
        refusalRow("received above due", "paid=2.01", "有问题,实际收款金额超过应收金额!", prompt::kInfo, F::Paid);
    }
    void refusals()
    {
        fixture();
        // The stock change goes straight into the tables, in both so that they agree, before the
        // document is opened. The value of 10 keeps the price of 10.
        if (refusalChange().contains("stock"))
            QVERIFY(exec("UPDATE dian.kucun SET kucun=1, zonge=10") && exec("UPDATE dian.ckkucun SET kucun=1, zonge=10"));
        expectRefusal({.right = QStringLiteral("退货单"),
                       .quantity = QStringLiteral("2"),
                       .open =
                           [](const QMap<QString, QString>& set) {
                               auto s = newPurchase(doc::purchaseReturn());
                               if (set.contains("warehouse"))
                                   s->head().warehouse = set["warehouse"];
                               return s;
                           },
                       .addLine =
                           [](doc::DocumentSession& s, int row, const QString& qty) {
                               QVERIFY(s.setProduct(row, ids().product));
                               s.setQuantity(row, qty);
                               s.setPrice(row, "1");
                           },
                       .written = books});
    }

    // Enough stock when 确定 checked it, not when the unit runs: the same
    // refusal from inside the unit, rolled back.
    void shortageFoundUnderTheLocks()
    {
        fixture(1, 10);
        ScriptedPrompter p;
        auto s = newPurchase(doc::purchaseReturn());
        addLine(*s, 0, ids().product, "1", "10");
        addLine(*s, 1, ids().product, "1", "10");
        // Past the checks of 确定: the names resolved, straight to the posting.
        s->head().dwid = ids().supplier;
        s->head().ckid = ids().warehouse;
        s->head().handlerYgid = s->head().clerkYgid = ids().employee;
        const QString before = books();
        QVERIFY(!s->PostDocument());
        QCOMPARE(p.messages, QStringList{shortage(2)});
        QCOMPARE(p.captions, QStringList{doc::msg::kErrorCaption});
        QCOMPARE(books(), before);
        QCOMPARE(s->document().productLines(), 2);
    }

    // Returns the last two units of 可乐 from 总仓 on the named connection, as
    // a second computer would; false when refused.
    static bool returnTwoOn(const QString& connection, const QDate& today)
    {
        // Each caller passes its own connection: two units can block each other only when they run
        // on different ones.
        doc::DocumentSession s(doc::purchaseReturn(), doc::purchaseBehaviour(), connection);
        s.m_strMode = doc::kModeNew;
        s.m_serverDate = today;
        // The connection's name makes the numbers of two returns differ, so the stock decides
        // between them and not a clash of numbers.
        s.head().number = QStringLiteral("TH-") + connection;
        s.head().partner = QStringLiteral("供货商甲");
        s.head().dwid = ids().supplier;
        s.head().warehouse = QStringLiteral("总仓");
        s.head().ckid = ids().warehouse;
        s.head().handlerYgid = s.head().clerkYgid = ids().employee;
        // A failure here also gives false, so the tests check the refusal text as well as the
        // result.
        if (!s.setProduct(0, ids().product))
            return false;
        s.setQuantity(0, "2");
        s.setAmount(0, "20");
        return s.PostDocument();
    }

    // Two computers return the last two units at once: one posts, the other
    // is refused with the stock text, and the stock never goes below 0.
    void concurrentReturnsOfTheLastUnits()
    {
        fixture(2, 20);
        ScriptedPrompter p;
        CAdoConn conn;
        const QDate today = servertime::now(conn).date();
        bool ok[2] = {false, false};
        atOnce(QStringLiteral("returner"), [&today](const QString& connection) { return returnTwoOn(connection, today); }, ok);
        QVERIFY(ok[0] != ok[1]);
        // The loser has to be turned away for the stock, not for a deadlock or a lock timeout.
        QCOMPARE(p.messages, QStringList{shortage(1)});
        expectStock(0, 0, 0);
        QCOMPARE(count("dian.spmingxi"), 1);
        QCOMPARE(count("dian.liushui"), 1);
        QCOMPARE(value(QStringLiteral("SELECT yfu FROM dian.danwei WHERE dwid=%1").arg(ids().supplier)), 480.0);
        QCOMPARE(invariantFault(), QString());
    }

    // The same race made certain: another unit empties the stock rows and
    // holds them while the return waits; the return then sees them as that
    // unit left them.
    void returnWaitingForTheStockSeesItEmptied()
    {
        fixture(2, 20);
        ScriptedPrompter p;
        CAdoConn conn;
        const QDate today = servertime::now(conn).date();
        // The flags start as the opposite of what is expected, so a unit that never ran fails the
        // checks.
        bool ok[2] = {false, true};
        overlap(
            [](CAdoConn& c) {
                return c.ExecuteSQL(Sql("UPDATE dian.kucun SET kucun=0, zonge=0, jia=0 WHERE userid=:userid"))
                       && c.ExecuteSQL(Sql("UPDATE dian.ckkucun SET kucun=0, zonge=0, jia=0 WHERE userid=:userid"));
            },
            [&today](CAdoConn& c) { return returnTwoOn(c.connectionName(), today); }, ok);
        QVERIFY(ok[0]);
        QVERIFY(!ok[1]);
        QCOMPARE(p.messages, QStringList{shortage(1)});
        expectStock(0, 0, 0);
        QCOMPARE(count("dian.spmingxi"), 0);
        QCOMPARE(invariantFault(), QString());
    }

    void reversalPutsTheGoodsBack()
    {
        fixture();
        const QString number = postFixtureReturn();
        QVERIFY(!number.isEmpty());
        ScriptedPrompter p;
        QCOMPARE(rv::reverse(number, QStringLiteral("退货单")), rv::Outcome::Reversed);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        // The 24 comes back at the return price: 76 + 24 = 100, and 100 / 10 = 10.
        expectStock(10, 100, 10);
        QCOMPARE(value(QStringLiteral("SELECT yfu FROM dian.danwei WHERE dwid=%1").arg(ids().supplier)), 500.0);
        QCOMPARE(value(QStringLiteral("SELECT yfud FROM dian.danwei WHERE dwid=%1").arg(ids().supplier)), 300.0);
        const QString mine = QStringLiteral("bianhao='%1' AND lei='退货单'").arg(number);
        // The original movement keeps its quantity and is only marked; a second one with no
        // quantities records the stock after the reversal.
        QCOMPARE(count("dian.spmingxi", mine + " AND hong=1 AND chuku=2"), 1);
        QCOMPARE(count("dian.spmingxi", mine + " AND hong=2 AND ruku=0 AND chuku=0 AND kucun=10 AND kucun1=10"), 1);
        QCOMPARE(count("dian.spmingxi"), 2);
        QCOMPARE(count("dian.djjintui", mine + " AND guozang='红'"), 1);
        QCOMPARE(count("dian.liushui", mine + " AND hong=1"), 1);
        QCOMPARE(count("dian.mingxi", mine + " AND hong=1"), 1);
        QCOMPARE(invariantFault(), QString());

        const QString after = books();
        QCOMPARE(rv::reverse(number, QStringLiteral("退货单")), rv::Outcome::AlreadyReversed);
        QCOMPARE(p.messages, QStringList{rv::kAlreadyReversed});
        QCOMPARE(books(), after);
    }

    // A draft that carries the posted number never prints with the posted lines.
    void printsTheShownStateOnly()
    {
        fixture();
        const QString number = postFixtureReturn();
        QVERIFY(!number.isEmpty());
        // The draft differs in product, quantity and amount, so a line taken from it would show as
        // a second line or in the totals (24 + 9 = 33).
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djjintui (userid, bianhao, lei, dwid, spid, shu, jia, jine, guozang) "
                                    "VALUES (1, '%1', '退货单', %2, %3, 9, 1, 9, '草')")
                         .arg(number).arg(ids().supplier).arg(ids().product2)));
        ScriptedPrompter p;
        int opened = 0;
        // The hook counts the calls in place of opening a window. It refers to a local variable
        // and is therefore taken off again before the test ends.
        theApp.m_openPrintView = [&opened] { ++opened; };
        // open() takes the mode and the number from the application object, so both are set first.
        theApp.m_strOpenMode = doc::kModeView;
        theApp.m_strOpenBianhao = number;
        doc::DocumentSession s(doc::purchaseReturn(), doc::purchaseBehaviour());
        QVERIFY(s.open());
        QCOMPARE(s.document().productLines(), 1);
        QCOMPARE(s.head().payable, QStringLiteral("24"));
        QCOMPARE(s.head().paid, QStringLiteral("24"));
        // In a posted document 确定 prints; it returns false because nothing is posted, so false is
        // not a refusal here.
        QVERIFY(!s.OnConfirm());
        theApp.m_openPrintView = nullptr;
        QCOMPARE(opened, 1);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(theApp.m_strPrintTitle, QStringLiteral("退货单"));
        QCOMPARE(theApp.m_strPrintTable, QStringLiteral("djjintui"));
        QCOMPARE(theApp.m_strPrintMulu, QStringLiteral("djjintui"));
        CAdoConnPrint pr;
        const CRecordset rows = pr.GetRecordSet(Sql("SELECT * FROM djjintui"));
        QCOMPARE(rows.GetRecordCount(), 1);
        QCOMPARE(rows.columns().size(), 35);  // the document's state goes with its rows
        QCOMPARE(rows.GetCollect("guozang"), QStringLiteral("过"));
        QCOMPARE(rows.GetCollect("lei"), QStringLiteral("退货单"));
        QCOMPARE(rows.GetCollect("sp_spming"), QStringLiteral("可乐"));
        QCOMPARE(rows.toDouble("yfud"), 24.0);
    }
};

// Nothing here makes a widget: questions go to the prompter and the print view to a hook. The moc
// include below is needed because a class with Q_OBJECT is defined in this source file.
MIRL_TEST_GUILESS_MAIN(TestPurchaseReturn)
#include "tst_purchasereturn.moc"

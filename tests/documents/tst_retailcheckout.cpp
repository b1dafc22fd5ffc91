// The counter's checkout on both engines: a member's sale posted at once
// with every row it writes, the points it earns, a stored-value card paying
// it, a sale kept unsettled, the refusals before anything is written, two
// tills selling the last unit or paying from one card at once, a top-up
// made meanwhile, a refused card sale's number left to the next till, and a
// posting whose last statement fails.
#include "RetailFixture.h"
#include "data/Money.h"
#include "data/Database.h"
#include "documents/Numbering.h"
#include "documents/retail/RetailCounter.h"
#include "documents/retail/RetailTexts.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"
#include "support/Wait.h"

#include <QMutex>
#include <QSqlQuery>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace docfixture;

namespace {
// Works the retail counter as a cashier would, without any window: a sale is opened, lines, member
// and payment are set, checkout() posts it, and the tables are then read by SQL and compared
// figure by figure. Refusals are proved by snapshots, a string of the books and the member's
// figures taken before checkout() and compared after it. The tests with two tills run counters in
// threads on connections of their own, where only the opening is serialised and the checkouts
// race. These tables are handed to books() so that the snapshots cover them too.
const QStringList kCheckoutTables{"djlinshou", "djlinshoujc", "hyczmx"};

qint64 checkoutProduct() { return retailfixture::ids().product; }
qint64 checkoutMember() { return retailfixture::ids().memberM; }

// A new sale at the counter: the member typed, P searched, its quantity and the money tendered.
void fillCheckout(retail::Counter& c, const QString& member, const QString& quantity, const QString& tendered = QString())
{
    // The member is put on the sale before the product, so that it is known when the line gets its
    // price. Without `tendered` the counter's own figure for the money received stands.
    QVERIFY(retailfixture::openSale(c));
    c.head().member = member;
    const QList<qint64> found = c.search(QStringLiteral("可乐"));
    QCOMPARE(found.size(), 1);
    QVERIFY(c.addProduct(found.first()));
    QVERIFY(c.editCell(0, QStringLiteral("shu"), quantity));
    if (!tendered.isEmpty())
        c.setTendered(tendered);
}

// The first row's figures of `columns`, as "a/b/c" with plain numbers.
QString checkoutFigures(const QString& table, const QStringList& columns, const QString& where = QStringLiteral("1=1"))
{
    // Runs one SELECT for each column without an ORDER BY, so `where` must pin one row unless the
    // table has just one. QString::number keeps six significant digits and drops trailing zeros:
    // 90.0 reads "90" and 3.15 stays "3.15".
    QStringList out;
    for (const QString& c : columns)
        out << QString::number(value(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(c, table, where)));
    return out.join(QLatin1Char('/'));
}

QString checkoutMemberRow(qint64 hyid)
{
    // Points, spending and card value in one string, for appending to a snapshot: a single compare
    // then shows that none of the three moved.
    return checkoutFigures(QStringLiteral("dian.hy"), {"jifen", "jine", "yfjine"}, QStringLiteral("hyid=%1").arg(hyid));
}
double checkoutMemberFigure(const char* column, qint64 hyid) { return value(QStringLiteral("SELECT %1 FROM dian.hy WHERE hyid=%2").arg(QLatin1String(column)).arg(hyid)); }

// Two tills open their counters one after the other (opening goes through the shared open request).
QMutex g_checkoutOpening;
bool openCheckoutTill(retail::Counter& c)
{
    // The lock ends with the return. The checkouts must run outside it, or the tills would never
    // meet.
    QMutexLocker lock(&g_checkoutOpening);
    return retailfixture::openSale(c);
}
}

class TestRetailCheckout : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    // Runs before each test and each data row, so the figures below start from the same seed: 10
    // of the product in stock at a cost of 12, and 180 on the card of M001.
    void init() { retailfixture::seedCounter(true); }

    void memberSalePostedAtOnce()
    {
        ScriptedPrompter p;
        // The employee's figure isn't zero after seeding, so the sale is checked as an addition to
        // it.
        const double performance = value("SELECT jine FROM dian.ygyeji");
        retail::Counter c;
        fillCheckout(c, QStringLiteral("M001"), QStringLiteral("5"), QStringLiteral("100"));
        QCOMPARE(c.lines()[0].jia, QStringLiteral("18"));
        QCOMPARE(c.lines()[0].zhekou, QStringLiteral("90"));
        // 5 at 18 make 90, and 100 tendered leaves 10.
        QCOMPARE(c.received(), QStringLiteral("90"));
        QCOMPARE(c.change(), QStringLiteral("10"));
        // Taken before checkout(), which puts a new number on the counter once the sale is posted.
        const QString number = c.head().number;
        QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
        // The print question is the only one asked: price, stock and payment raised none.
        QCOMPARE(p.questions, QStringList{retail::msg::kPrintQuestion});

        QCOMPARE(value("SELECT shu FROM dian.djlinshou"), 5.0);
        QCOMPARE(count("dian.djlinshou"), 1);
        QCOMPARE(value("SELECT zhekou FROM dian.djlinshou"), 90.0);
        QCOMPARE(value("SELECT jia FROM dian.djlinshou"), 18.0);
        QCOMPARE(value("SELECT jine FROM dian.djlinshou"), 90.0);
        QCOMPARE(value("SELECT ssjine FROM dian.djlinshou"), 90.0);
        QCOMPARE(value("SELECT skjine FROM dian.djlinshou"), 100.0);
        QCOMPARE(value("SELECT chongzhi FROM dian.djlinshou"), 0.0);
        QCOMPARE(value("SELECT zhaoling FROM dian.djlinshou"), 10.0);
        QCOMPARE(value("SELECT hyid FROM dian.djlinshou"), double(checkoutMember()));
        QCOMPARE(text("SELECT guozang FROM dian.djlinshou"), QStringLiteral("过"));
        // One point for each 10 of the sale: 90 earns 9. The same 9 must stand on the member's row
        // below.
        QCOMPARE(value("SELECT jifen FROM dian.djlinshou"), 9.0);
        QVERIFY(!text("SELECT jyshijian FROM dian.djlinshou").isEmpty());

        // Quantity, value and unit cost: 10/120/12 less 5 at a cost of 12 leaves 5/60/12. The sale
        // price plays no part in the stock's value.
        QCOMPARE(stockRow(checkoutProduct()), QStringLiteral("5/60/12"));
        QCOMPARE(checkoutFigures("dian.spmingxi", {"chuku", "kucun", "kucun1"}), QStringLiteral("5/5/5"));
        QCOMPARE(text("SELECT lei FROM dian.spmingxi"), QStringLiteral("零售单"));
        QCOMPARE(value("SELECT dwid FROM dian.spxsmingxi"), 0.0);
        QCOMPARE(value("SELECT hyid FROM dian.spxsmingxi"), double(checkoutMember()));
        QCOMPARE(value("SELECT jine FROM dian.spxsmingxi"), 90.0);
        QCOMPARE(value("SELECT jine2 FROM dian.spxsmingxi"), 90.0);
        QCOMPARE(value("SELECT dwid FROM dian.liushui"), 0.0);
        QCOMPARE(value("SELECT jine FROM dian.liushui"), 90.0);
        QCOMPARE(value("SELECT jine2 FROM dian.liushui"), 90.0);
        // Two columns are joined in the query, so one compare checks the direction and the account
        // together.
        QCOMPARE(text("SELECT shouzhi || km_bianhao FROM dian.mingxi"), QStringLiteral("收入S001"));
        QCOMPARE(value("SELECT jine FROM dian.mingxi"), 90.0);
        QCOMPARE(value("SELECT jine FROM dian.ygyeji"), performance + 90);
        QCOMPARE(value("SELECT shu FROM dian.ygyeji"), 5.0);
        QCOMPARE(checkoutMemberFigure("jifen", checkoutMember()), 9.0);
        QCOMPARE(checkoutMemberFigure("jine", checkoutMember()), 90.0);
        // The sale was paid in cash, so the card's movements stay empty.
        QCOMPARE(count("dian.hyczmx"), 0);
        QCOMPARE(count("yonghu.rizhi", "neirong='零售单'"), 1);
        QCOMPARE(invariantFault(), QString());

        // The counter is ready for the next customer.
        QVERIFY(c.head().number != number);
        QCOMPARE(c.lineCount(), 0);
        QCOMPARE(c.head().member, QString());
        QCOMPARE(c.head().handler, QStringLiteral("张三"));
    }

    void pointsEarned_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("points");
        // The amount is divided by 10 and rounded to a whole point: 9 stays 9, 12.5 becomes 13 and
        // 0.4 becomes 0.
        QTest::newRow("90") << "90" << 9.0;
        QTest::newRow("125") << "125" << 13.0;
        QTest::newRow("4") << "4" << 0.0;
    }
    void pointsEarned()
    {
        QFETCH(QString, amount);
        QFETCH(double, points);
        ScriptedPrompter p;
        retail::Counter c;
        fillCheckout(c, QStringLiteral("M001"), QStringLiteral("5"));
        // The line's amount is set directly and the quantity stays 5, so the points are seen to
        // follow the money and not the goods.
        QVERIFY(c.editCell(0, QStringLiteral("jine"), amount));
        c.setTendered(amount);
        QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
        QCOMPARE(checkoutMemberFigure("jifen", checkoutMember()), points);
        QCOMPARE(value("SELECT jifen FROM dian.djlinshou"), points);
    }

    void refusedBeforeAnythingIsWritten_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("tendered");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("question");

        const QString none;
        // 5 at the member's price of 18 make 90, so 89.99 is the nearest amount that falls short.
        QTest::newRow("tendered a cent short") << "M001" << "5" << none << "89.99" << retail::msg::kTenderedShort << none;
        QTest::newRow("quantity 0") << "" << "0" << none << none << QStringLiteral("错误:第1行,可乐销售数量不能为0!") << none;
        QTest::newRow("quantity below 0") << "" << "-1" << none << none << QStringLiteral("错误:第1行,可乐数量不能小于0!") << none;
        QTest::newRow("deal price 0 answered No") << "" << "1" << "0" << none << none << retail::msg::zeroPriceAsk("1", QStringLiteral("可乐"));
        // The seed has 10 in stock, so 11 is the first quantity that runs short. The test prompter
        // answers No, which stops the checkout without a message.
        QTest::newRow("shortage answered No") << "" << "11" << none << none << none << retail::msg::stockShort("1", QStringLiteral("可乐"));
        QTest::newRow("no such member") << "9999" << "1" << none << none << retail::msg::kMemberUnknown << none;
        QTest::newRow("void member") << "8009" << "1" << none << none << retail::msg::kMemberUnknown << none;
        QTest::newRow("two members by phone") << "13900000001" << "1" << none << none << retail::msg::kMemberAmbiguous << none;
    }
    void refusedBeforeAnythingIsWritten()
    {
        QFETCH(QString, member);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, tendered);
        QFETCH(QString, message);
        QFETCH(QString, question);
        // Gives a second member this phone number, so that a search by it finds two. The other
        // rows don't look for it.
        QVERIFY(exec(QStringLiteral("UPDATE dian.hy SET dianhua='13900000001' WHERE hyid=%1").arg(retailfixture::ids().memberD)));
        ScriptedPrompter p;
        retail::Counter c;
        // The line starts with a quantity of 1, as fillCheckout insists that its edit succeeds;
        // the row's own quantity follows below.
        fillCheckout(c, member, QStringLiteral("1"), tendered);
        // Taken with the counter already open and filled, so only what checkout() writes could
        // make a difference.
        const QString before = books(kCheckoutTables) + checkoutMemberRow(checkoutMember());
        // The result is left unchecked on purpose of the rows with 0 and -1: whether the cell
        // takes them or not, checkout() has to refuse with the row's message.
        c.editCell(0, QStringLiteral("shu"), quantity);
        if (!price.isEmpty())
            QVERIFY(c.editCell(0, QStringLiteral("jia"), price));
        QVERIFY(!c.checkout());
        // A row that expects a question has no message, and the other way round; both are compared
        // in each row, so an extra one of either kind fails.
        QCOMPARE(p.last(), message);
        QCOMPARE(p.questions, question.isEmpty() ? QStringList() : QStringList{question});
        QCOMPARE(books(kCheckoutTables) + checkoutMemberRow(checkoutMember()), before);
        // The line stays on the counter, so the cashier can correct it and try again.
        QCOMPARE(c.lineCount(), 1);
    }

    void zeroPriceAcceptedSkipsTheStockTests()
    {
        // Yes to a deal price of 0: no question about the stock it lacks.
        ScriptedPrompter p;
        p.answerYes();
        retail::Counter c;
        // 12 are sold from a stock of 10, which without the price of 0 would raise the shortage
        // question.
        fillCheckout(c, QString(), QStringLiteral("12"));
        QVERIFY(c.editCell(0, QStringLiteral("jia"), QStringLiteral("0")));
        QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
        // The list is compared whole, so a stock question between these two would fail the test.
        QCOMPARE(p.questions, (QStringList{retail::msg::zeroPriceAsk("1", QStringLiteral("可乐")), retail::msg::kPrintQuestion}));
        // The first part of the row is the quantity: 10 - 12 = -2, so the sale was posted below
        // zero.
        QCOMPARE(stockRow(checkoutProduct(), docfixture::ids().warehouse).section('/', 0, 0), QStringLiteral("-2"));
    }

    void productMissingInTheWarehouse()
    {
        // The product gets prices but no stock, so it can be put on the sale and is refused only
        // at checkout for its missing warehouse row.
        retailfixture::setPrices(docfixture::ids().product2, 10, 0, 100, 10);
        ScriptedPrompter p;
        retail::Counter c;
        QVERIFY(retailfixture::openSale(c));
        QVERIFY(c.addProduct(docfixture::ids().product2));
        QVERIFY(!c.checkout());
        QCOMPARE(p.last(), retail::msg::noWarehouseRow("1", QStringLiteral("雪碧")));
        QCOMPARE(p.captions.last(), QStringLiteral("报错信息"));
        QCOMPARE(count("dian.djlinshou"), 0);
    }

    void paidByCard()
    {
        ScriptedPrompter p;
        retail::Counter c;
        QVERIFY(retailfixture::openSale(c));
        // There is no line on the sale yet, so there is nothing a card could pay.
        QVERIFY(!c.startCardPayment());
        QCOMPARE(p.last(), retail::msg::kNoCardSale);

        fillCheckout(c, QString(), QStringLiteral("5"));
        // 5 for 100, that is 20 each, an amount the card's 180 covers.
        QVERIFY(c.editCell(0, QStringLiteral("jine"), QStringLiteral("100")));
        QVERIFY(c.startCardPayment());
        // Sets the member, the card method and the money in one go. Tendered becomes the amount
        // charged, so no change is due.
        c.setCardPayment(checkoutMember(), QStringLiteral("M001"), 100);
        QCOMPARE(c.head().payMethod, retail::msg::kCardMethod);
        QCOMPARE(c.tendered(), QStringLiteral("100"));
        QCOMPARE(c.change(), QStringLiteral("0"));
        QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));

        QCOMPARE(value("SELECT chongzhi FROM dian.djlinshou"), 100.0);
        // The card's money was taken in at an earlier time, so the money account gets 0 here,
        // while the sale's turnover below is the full 100.
        QCOMPARE(value("SELECT jine FROM dian.mingxi"), 0.0);
        QCOMPARE(value("SELECT jine FROM dian.liushui"), 100.0);
        QCOMPARE(value("SELECT jine2 FROM dian.liushui"), 100.0);
        QCOMPARE(text("SELECT lei FROM dian.hyczmx"), QStringLiteral("消费"));
        // 100 charged and 180 - 100 = 80 left; the last 0 marks a sale posted at once, where
        // keptUnsettled finds 2.
        QCOMPARE(checkoutFigures("dian.hyczmx", {"jine0", "jine1", "jine2", "jine3", "hong"}), QStringLiteral("0/0/100/80/0"));
        QCOMPARE(checkoutMemberFigure("yfjine", checkoutMember()), 80.0);
        QCOMPARE(checkoutMemberFigure("jifen", checkoutMember()), 10.0);
        QCOMPARE(checkoutMemberFigure("jine", checkoutMember()), 100.0);

        // F6 again with a card payment on: back to cash.
        fillCheckout(c, QString(), QStringLiteral("1"));
        c.setCardPayment(checkoutMember(), QStringLiteral("M001"), 17);
        // With a card payment on, the call works as a switch: it takes the payment off, says so
        // and returns false.
        QVERIFY(!c.startCardPayment());
        QCOMPARE(p.last(), retail::msg::kCardCancelled);
        QVERIFY(!c.cardPayment());
        QCOMPARE(c.head().payMethod, retail::msg::kCashMethod);
    }

    // 收款金额 − 找零 is the sale, to the cent, on the form and in what is stored.
    void changeStoredToTheCent()
    {
        ScriptedPrompter p;
        retail::Counter c;
        fillCheckout(c, QString(), QStringLiteral("1"));
        QVERIFY(c.editCell(0, QStringLiteral("jine"), QStringLiteral("3.15")));
        c.setTendered(QStringLiteral("5"));
        // 5 - 3.15 = 1.85. The form and the stored row are checked apart, as either could round on
        // its own.
        QCOMPARE(c.change(), QStringLiteral("1.85"));
        QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
        QCOMPARE(checkoutFigures("dian.djlinshou", {"ssjine", "skjine", "zhaoling"}), QStringLiteral("3.15/5/1.85"));
        // A new sale's change reads "0".
        QCOMPARE(c.change(), QStringLiteral("0"));
    }

    // F6 fixed the card at 100; a change of the lines makes the sale another
    // amount: the card payment goes, as a second F6 takes it off, and the
    // sale is paid in cash.
    void lineChangeAfterTheCardCancelsIt_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("received");
        // 100 for 5 is 20 each, so a quantity of 1 leaves 20.
        QTest::newRow("quantity lowered") << "quantity" << "20";
        // setCardPayment put the member on the sale, so the added line costs 18 and the sum is 100
        // + 18 = 118.
        QTest::newRow("line added") << "add" << "118";  // at the card member's price
        QTest::newRow("amount received lowered") << "received" << "90";
        // Starts from 99.6, which the round-off turns into 100. Starting from 100 the tick would
        // change nothing and there would be no reason to cancel.
        QTest::newRow("round-off ticked") << "roundOff" << "100";
    }
    void lineChangeAfterTheCardCancelsIt()
    {
        QFETCH(QString, change);
        QFETCH(QString, received);
        ScriptedPrompter p;
        retail::Counter c;
        fillCheckout(c, QString(), QStringLiteral("5"));
        QVERIFY(c.editCell(0, QStringLiteral("jine"), change == QLatin1String("roundOff") ? QStringLiteral("99.6") : QStringLiteral("100")));
        QVERIFY(c.startCardPayment());
        // The card is charged exactly what the sale stands at, 99.6 or 100, so the cancelling
        // below can only come from the change that follows.
        c.setCardPayment(checkoutMember(), QStringLiteral("M001"), money::amount(c.received()));
        if (change == QLatin1String("quantity"))
            QVERIFY(c.editCell(0, QStringLiteral("shu"), QStringLiteral("1")));
        else if (change == QLatin1String("add"))
            QVERIFY(c.addProduct(checkoutProduct()));
        else if (change == QLatin1String("received"))
            QVERIFY(c.applyReceivedAmount(QStringLiteral("90")));
        else
            c.setRoundOff(true);
        // The whole list is compared: the cashier is told once, and nothing else comes up.
        QCOMPARE(p.messages, QStringList{retail::msg::kCardCancelled});
        QVERIFY(!c.cardPayment());
        QCOMPARE(c.head().payMethod, retail::msg::kCashMethod);
        QCOMPARE(c.received(), received);
        // Tendered follows the new amount. If it kept the card's 100, a sale of 20 would show 80
        // of change for money nobody handed over.
        QCOMPARE(c.tendered(), received);
        QCOMPARE(c.change(), QStringLiteral("0"));

        QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
        QCOMPARE(count("dian.hyczmx"), 0);
        // Received and tendered are equal, and both the card's share and the change are 0: the row
        // reads as a plain cash sale.
        QCOMPARE(checkoutFigures("dian.djlinshou", {"ssjine", "skjine", "chongzhi", "zhaoling"}), received + "/" + received + "/0/0");
        QCOMPARE(value("SELECT jine FROM dian.mingxi"), money::amount(received));
        // The card keeps its value; the member's spending is the sale's.
        QCOMPARE(checkoutMemberFigure("yfjine", checkoutMember()), 180.0);
        // The member stays on the sale after the card is gone, so the sale still counts as their
        // spending.
        QCOMPARE(checkoutMemberFigure("jine", checkoutMember()), money::amount(received));
        QCOMPARE(invariantFault(), QString());
    }

    // 交易方式 typed or picked by hand: another method than the card's after
    // F6 takes the card payment off as a line change does, and posts what it
    // says; "充值卡" without a card payment is refused before anything is
    // written, whichever way it came onto the sale.
    void payMethodChosenByHand_data()
    {
        QTest::addColumn<bool>("card");    // F6 paid by card first
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("direct");  // set on the sale, past the counter's test
        QTest::newRow("cash after the card") << true << "现金付款" << false;
        QTest::newRow("another method after the card") << true << "微信支付" << false;
        QTest::newRow("card method without a card") << false << "充值卡" << false;
        // Stands for a method that reached the sale by another way than choosePayMethod, so
        // checkout() has to find it by itself.
        QTest::newRow("card method left after the card went") << false << "充值卡" << true;
    }
    void payMethodChosenByHand()
    {
        QFETCH(bool, card);
        QFETCH(QString, method);
        QFETCH(bool, direct);
        ScriptedPrompter p;
        retail::Counter c;
        fillCheckout(c, QString(), QStringLiteral("5"));
        QVERIFY(c.editCell(0, QStringLiteral("jine"), QStringLiteral("100")));
        if (card)
            c.setCardPayment(checkoutMember(), QStringLiteral("M001"), 100);
        // Taken after the card was set, which writes nothing by itself; the card is charged at
        // checkout.
        const QString before = books(kCheckoutTables) + checkoutMemberRow(checkoutMember());
        if (direct)
            c.head().payMethod = method;
        else
            c.choosePayMethod(method);
        QCOMPARE(c.head().payMethod, method);
        // Both rows with the card method have no card payment behind it. They end here, as there
        // is no posted sale to look at.
        if (method == retail::msg::kCardMethod) {
            QVERIFY(!c.checkout());
            QCOMPARE(p.messages, QStringList{retail::msg::kCardMethodWithoutCard});
            QCOMPARE(books(kCheckoutTables) + checkoutMemberRow(checkoutMember()), before);
            // These two tables are counted as well: neither turnover nor money may be booked for a
            // refused sale.
            QCOMPARE(count("dian.liushui") + count("dian.mingxi"), 0);
            return;
        }
        QCOMPARE(p.messages, QStringList{retail::msg::kCardCancelled});
        QVERIFY(!c.cardPayment());
        QCOMPARE(c.tendered(), QStringLiteral("100"));
        QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
        // The sale stores only the method's id, so the name is looked up; the id has to be matched
        // together with userid.
        QCOMPARE(text("SELECT f.fangshi FROM dian.djlinshou d JOIN dian.spxsfangshi f ON f.fsid=d.fsid AND f.userid=d.userid"), method);
        QCOMPARE(checkoutFigures("dian.djlinshou", {"ssjine", "skjine", "chongzhi"}), QStringLiteral("100/100/0"));
        QCOMPARE(count("dian.hyczmx"), 0);
        // The full 100 is booked as money received, where a card payment books 0.
        QCOMPARE(value("SELECT jine FROM dian.mingxi"), 100.0);
        QCOMPARE(checkoutMemberFigure("yfjine", checkoutMember()), 180.0);
        QCOMPARE(invariantFault(), QString());
    }

    // Whatever drives the sale, the posting never charges the card more than the sale.
    void cardAboveTheSaleIsRefused()
    {
        ScriptedPrompter p;
        retail::Counter c;
        fillCheckout(c, QString(), QStringLiteral("5"));
        QVERIFY(c.editCell(0, QStringLiteral("jine"), QStringLiteral("100")));
        c.setCardPayment(checkoutMember(), QStringLiteral("M001"), 100);
        const QString before = books(kCheckoutTables) + checkoutMemberRow(checkoutMember());
        // The lines changed behind the counter's back.
        QVERIFY(c.session().editCell(0, 0, QStringLiteral("shu"), QStringLiteral("1")));
        c.updateTotals();
        QCOMPARE(c.received(), QStringLiteral("20"));
        QVERIFY(!c.checkout());
        QCOMPARE(p.last(), retail::msg::kCardAboveSale);
        QCOMPARE(books(kCheckoutTables) + checkoutMemberRow(checkoutMember()), before);
    }

    void topUpMeanwhileIsKept()
    {
        // The card dialog saw 180; a top-up of 50 commits before F3.
        ScriptedPrompter p;
        retail::Counter c;
        fillCheckout(c, QString(), QStringLiteral("5"));
        QVERIFY(c.editCell(0, QStringLiteral("jine"), QStringLiteral("100")));
        c.setCardPayment(checkoutMember(), QStringLiteral("M001"), 100);
        // Changes the row after the card was chosen and before the posting, as another till would.
        QVERIFY(exec(QStringLiteral("UPDATE dian.hy SET yfjine=yfjine+50 WHERE hyid=%1").arg(checkoutMember())));
        QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
        // 180 + 50 - 100 = 130. A posting that wrote back the value seen earlier would give 80 and
        // lose the top-up.
        QCOMPARE(checkoutMemberFigure("yfjine", checkoutMember()), 130.0);
        QCOMPARE(value("SELECT jine3 FROM dian.hyczmx"), 130.0);
    }

    void keptUnsettled()
    {
        // With this option off, checkout() keeps the sale for a later settlement and posts neither
        // stock nor turnover.
        retailfixture::setOption(retail::msg::kDirectPost, false);
        // 200 on the card, so the charge of 50 leaves 150, a figure that differs from the seed's
        // 180.
        QVERIFY(exec(QStringLiteral("UPDATE dian.hy SET yfjine=200 WHERE hyid=%1").arg(checkoutMember())));
        ScriptedPrompter p;
        // Adds up the row counts of the sales statistics and the employees' amount into one
        // number, read before and after, as the seed may have filled some of them.
        const QString untouched = QStringLiteral("SELECT (SELECT count(*) FROM dian.spxsmingxi) + (SELECT count(*) FROM dian.spxschengben) "
                                                 "+ (SELECT count(*) FROM dian.spxs) + (SELECT count(*) FROM dian.spxsdian) "
                                                 "+ (SELECT count(*) FROM dian.spxsfenxi) + (SELECT sum(jine) FROM dian.ygyeji)");
        const double statistics = value(untouched);
        const qint64 logRows = count("yonghu.rizhi");
        retail::Counter c;
        QVERIFY(retailfixture::openSale(c));
        // Three lines of the same product, 20 + 20 + 10 = 50: the sale's rows are three, but its
        // total, card charge and points must be booked once.
        for (const char* amount : {"20", "20", "10"}) {
            QVERIFY(c.addProduct(checkoutProduct()));
            QVERIFY(c.editCell(c.lineCount() - 1, QStringLiteral("jine"), QLatin1String(amount)));
        }
        c.setCardPayment(checkoutMember(), QStringLiteral("M001"), 50);
        const QString number = c.head().number;
        QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));

        // 结 marks the rows as kept, where a sale posted at once has 过.
        QCOMPARE(count("dian.djlinshou", "guozang='结'"), 3);
        QCOMPARE(count("dian.djlinshou"), 3);
        QCOMPARE(text("SELECT bianhao FROM dian.djlinshoujc"), number);
        // One summary row for the three lines, with the sale's total of 50.
        QCOMPARE(checkoutFigures("dian.djlinshoujc", {"count(*)", "caozuo", "jine"}), QStringLiteral("1/0/50"));
        QCOMPARE(checkoutFigures("dian.hyczmx", {"jine2", "jine3", "hong"}), QStringLiteral("50/150/2"));
        // The card, the points and the spending are booked at once, although the goods and the
        // turnover wait.
        QCOMPARE(checkoutMemberFigure("yfjine", checkoutMember()), 150.0);
        QCOMPARE(checkoutMemberFigure("jifen", checkoutMember()), 5.0);
        QCOMPARE(checkoutMemberFigure("jine", checkoutMember()), 50.0);
        // The least of the three rows is 5, so each line carries the points of the whole sale and
        // not a share of them.
        QCOMPARE(value("SELECT min(jifen) FROM dian.djlinshou"), 5.0);
        QCOMPARE(count("yonghu.rizhi"), logRows + 1);
        QCOMPARE(count("dian.liushui") + count("dian.mingxi") + count("dian.spmingxi"), 0);
        QCOMPARE(value(untouched), statistics);
        // Checked for all warehouses together and for this one, as the two are kept in separate
        // tables.
        QCOMPARE(stockRow(checkoutProduct()), QStringLiteral("10/120/12"));
        QCOMPARE(stockRow(checkoutProduct(), docfixture::ids().warehouse), QStringLiteral("10/120/12"));
    }

    void twoTillsSellTheLastUnit()
    {
        // Both stock tables have to agree before the race, a quantity of 1 with a value of 1 x 12;
        // the check at the end compares them with the movements.
        for (const char* t : {"kucun", "ckkucun"})
            QVERIFY(exec(QStringLiteral("UPDATE dian.%1 SET kucun=1, zonge=12 WHERE spid=%2").arg(QLatin1String(t)).arg(checkoutProduct())));
        ScriptedPrompter p;  // the shortage found under the locks is answered No
        bool ok[2] = {false, false};
        // Runs in two threads, each with a connection of its own. Failures are returned as false,
        // since QVERIFY can't leave a function that returns a bool.
        atOnce(QStringLiteral("till"), [](const QString& connection) {
            retail::Counter c(connection);
            if (!openCheckoutTill(c))
                return false;
            // Without a member the two sales share only the product, so the stock alone decides
            // who wins.
            c.head().member.clear();
            if (!c.addProduct(checkoutProduct()))
                return false;
            return c.checkout();
        }, ok);
        // Exactly one may succeed: two would sell a unit that isn't there, none would mean that
        // both gave way.
        QCOMPARE(int(ok[0]) + int(ok[1]), 1);
        QCOMPARE(stockRow(checkoutProduct()).section('/', 0, 0), QStringLiteral("0"));
        QCOMPARE(count("dian.liushui"), 1);
        QCOMPARE(invariantFault(), QString());
    }

    void twoTillsPayFromOneCard()
    {
        // 150 covers one payment of 100 but not two, though each till alone finds enough on the
        // card.
        QVERIFY(exec(QStringLiteral("UPDATE dian.hy SET yfjine=150 WHERE hyid=%1").arg(checkoutMember())));
        ScriptedPrompter p;
        bool ok[2] = {false, false};
        atOnce(QStringLiteral("card"), [](const QString& connection) {
            retail::Counter c(connection);
            if (!openCheckoutTill(c))
                return false;
            if (!c.addProduct(checkoutProduct()) || !c.editCell(0, QStringLiteral("jine"), QStringLiteral("100")))
                return false;
            c.setCardPayment(checkoutMember(), QStringLiteral("M001"), 100);
            return c.checkout();
        }, ok);
        QCOMPARE(int(ok[0]) + int(ok[1]), 1);
        QVERIFY(p.messages.contains(retail::msg::kCardShort));
        // 150 - 100 = 50: the loser is refused after the winner's charge is visible and takes
        // nothing.
        QCOMPARE(checkoutMemberFigure("yfjine", checkoutMember()), 50.0);
        QCOMPARE(count("dian.hyczmx"), 1);
        QCOMPARE(count("dian.liushui"), 1);
    }

    // Two tills show the same number. The first's card sale holds it while
    // its card is charged (another unit holds the card's row, then leaves
    // too little on it); the second posts meanwhile and waits for the
    // first's outcome: the refused sale's number is the second's, and the
    // counter moves once for the one sale posted.
    void refusedCardSaleLeavesNoGap()
    {
        if (!db.isPostgres())
            QSKIP("the embedded store has one writer at a time");
        ScriptedPrompter p;
        // The kind sold before, as on any day but the first.
        QVERIFY(!retailfixture::sell(QString(), QStringLiteral("1")).isEmpty());
        QString shown;
        {
            // Opening a counter only shows the next number and doesn't use it up, so closing this
            // one leaves the number to the tills.
            retail::Counter c;  // the number both tills show
            QVERIFY(retailfixture::openSale(c));
            shown = c.head().number;
        }
        QString error;
        QVERIFY2(Database::openCentral(QStringLiteral("cardholder"), &error), qPrintable(error));
        QSqlDatabase holder = Database::connection(QStringLiteral("cardholder"));
        QVERIFY(holder.transaction());
        QSqlQuery hold(holder);
        // The update stays uncommitted, which keeps the member's row locked. The first till waits
        // on it, and finds only 50 once it is committed.
        QVERIFY(hold.exec(QStringLiteral("UPDATE dian.hy SET yfjine=50 WHERE hyid=%1").arg(checkoutMember())));
        // The second till sells another product: no product lock shared.
        putStock(docfixture::ids().product2, docfixture::ids().warehouse, 10, 4);
        retailfixture::setPrices(docfixture::ids().product2, 100, 0, 100, 100);

        bool ok[2] = {false, false};
        // Read by the main thread while the tills still run, hence atomic. ok and numbers are
        // plain, as they are read only after the joins.
        std::atomic<bool> done[2] = {false, false};
        QString numbers[2];
        auto till = [&](int i) {
            {
                // A connection belongs to the thread that opened it, so each till has its own. The
                // inner block ends the counter before its connection is closed.
                retail::Counter c(QStringLiteral("gaptill%1").arg(i));
                if (openCheckoutTill(c) && c.addProduct(i == 0 ? checkoutProduct() : docfixture::ids().product2)
                    && c.editCell(0, QStringLiteral("jine"), QStringLiteral("100"))) {
                    if (i == 0)
                        c.setCardPayment(checkoutMember(), QStringLiteral("M001"), 100);
                    else
                        c.head().member.clear();
                    // The number shown is noted first and replaced by the one posted, so a refused
                    // till still leaves the number it tried with.
                    numbers[i] = c.head().number;
                    ok[i] = c.checkout();
                    if (ok[i])
                        numbers[i] = c.session().m_strPostingNumber;
                }
            }
            Database::close(QStringLiteral("gaptill%1").arg(i));
            done[i] = true;
        };
        // Counts the sessions in this database that wait for a lock: one when the first till hangs
        // on the card, two when the second hangs on the first.
        const auto waiting = [] {
            return value("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type='Lock' AND datname=current_database()");
        };
        std::thread first(till, 0);
        // The second till may start only when the first already holds the number and waits for the
        // card; started together, the order would be chance.
        const bool firstHeld = testwait::until("the card sale to wait for the card's row", [&] { return waiting() >= 1; });
        std::thread second;
        if (firstHeld) {
            second = std::thread(till, 1);
            // The second till posted, or waits for the first one's claim.
            (void)testwait::until("the second till to post or to wait", [&] { return done[1].load() || waiting() >= 2; }, 10000);
        }
        // Releases the card's row. From here on no check may return before both joins, since
        // destroying a thread that was not joined ends the program.
        holder.commit();
        first.join();
        if (second.joinable())
            second.join();
        // The query and the handle must be dropped before the connection is closed, as Qt counts
        // them as still using it.
        hold = QSqlQuery();
        holder = QSqlDatabase();
        Database::close(QStringLiteral("cardholder"));

        QVERIFY(!ok[0]);
        QVERIFY(p.messages.contains(retail::msg::kCardShort));
        QVERIFY2(ok[1], qPrintable(p.messages.join('|')));
        // The second till gets the number both had on show, and the count below finds it on one
        // sale row only.
        QCOMPARE(numbers[1], shown);
        QCOMPARE(count("dian.liushui"), 2);
        QCOMPARE(count("dian.djlinshou", QStringLiteral("bianhao='%1'").arg(shown)), 1);
        // The stored counter is the next number to give out. After one posted sale it stands one
        // past the number shown; a number lost to the refused sale would make it two.
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='零售单' AND userid=1"),
                 double(numbering::serialOf(QStringLiteral("LS-"), shown) + 1));
        QCOMPARE(count("dian.hyczmx"), 0);
        // The 50 is what the holder committed, so the refused sale charged nothing.
        QCOMPARE(checkoutMemberFigure("yfjine", checkoutMember()), 50.0);
        QCOMPARE(invariantFault(), QString());
    }

    void failedLastStatementWritesNothing()
    {
        ScriptedPrompter p;
        retail::Counter c;
        fillCheckout(c, QString(), QStringLiteral("5"));
        const QString before = books(kCheckoutTables) + checkoutMemberRow(checkoutMember());
        QVERIFY(c.editCell(0, QStringLiteral("jine"), QStringLiteral("100")));
        c.setCardPayment(checkoutMember(), QStringLiteral("M001"), 100);
        const QString number = c.head().number;
        {
            // Refuses the row of the card's movement, so the posting fails when its other writes
            // are already made, and they have to be taken back.
            RefusingTable refuse(QStringLiteral("dian"), QStringLiteral("hyczmx"), QStringLiteral("INSERT"));
            QVERIFY(!c.checkout());
        }
        // The print question comes only after a sale is stored, so none may have been asked.
        QVERIFY(p.questions.isEmpty());
        QCOMPARE(books(kCheckoutTables) + checkoutMemberRow(checkoutMember()), before);
        // The sale stays on the counter as it was.
        QCOMPARE(c.head().number, number);
        // With the number, the line and the card payment still in place, the cashier can try again
        // without entering anything anew.
        QCOMPARE(c.lineCount(), 1);
        QVERIFY(c.cardPayment());
    }
};

MIRL_TEST_GUILESS_MAIN(TestRetailCheckout)
#include "tst_retailcheckout.moc"

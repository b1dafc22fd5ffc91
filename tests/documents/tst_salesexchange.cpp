// Posting a sales exchange, on both engines: every row of one exchange with
// exact values (goods back at the average cost, goods out with their cost
// and year row, the differences booked); every refusal and question that
// stops it with nothing written; a walk-in customer; one product taken back
// and given out of one warehouse; two computers giving out the last unit.
#include "DocFixture.h"
#include "ExchangeFixture.h"
#include "data/ServerTime.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/Numbering.h"
#include "documents/kinds/SalesExchange.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;
using exchangefixture::exchange;
using exchangefixture::fill;
using exchangefixture::p1;
using exchangefixture::p2;

// Drives a DocumentSession as a user would, then reads the books back by SQL and compares them
// with figures worked out by hand. A ScriptedPrompter stands in for the user, recording what is
// shown and answering questions No, so an unexpected question stops a posting and fails its case.
// The single-user cases fill the form, alter it where needed and call OnConfirm; the race case
// sets up its header by hand and calls PostDocument on two connections. The database is opened
// once but seeded again before each run, so no case depends on rows left by another.
class TestSalesExchange : public QObject {
    Q_OBJECT
    TestDb db;
    // Shared by the single-user cases; the race case builds one per worker instead of sharing this
    // one.
    doc::SalesExchange behaviour;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    // Qt Test calls this before each test function and again before each data row, so every
    // refusal starts from fresh stock and a fresh number counter.
    void init()
    {
        seedStore();
        exchangefixture::seed();
    }

    void exchangeWritesEveryRow()
    {
        ScriptedPrompter p;
        doc::DocumentSession s(exchange(), behaviour);
        QStringList notices;
        s.showCompletion = [&notices](const QString& text) { notices << text; };
        fill(s, {"2"}, {"1"});
        // The expected number is built from the server's date, read over the session's own
        // connection, so a test machine with another date does not matter.
        const QDate server = servertime::now(s.conn()).date();
        const QString n = numbering::format(QStringLiteral("XSH-"), server, 1);
        QCOMPARE(s.head().number, n);
        QCOMPARE(s.head().store, QStringLiteral("总店"));
        // Goods out 1 × 20 = 20, less goods back 2 × 6 = 12, leaves 8; the agreed difference
        // starts equal to the computed one.
        QCOMPARE((QStringList{s.head().payable, s.head().paid}), (QStringList{"8", "8"}));
        QVERIFY2(s.OnConfirm(), qPrintable(p.last()));
        // The success notice travels through showCompletion, not the prompter, so this list must
        // stay empty even after a good posting.
        QCOMPARE(p.shown, QStringList());
        QCOMPARE(notices, QStringList{QStringLiteral("销售换货单已过账!")});
        // Posting leaves the session on a new document, which already shows the counter's next
        // number.
        QCOMPARE(s.head().number, numbering::format(QStringLiteral("XSH-"), server, 2));
        // The next exchange starts with the same customer, handler, clerk, store and warehouses.
        const doc::Header& next = s.head();
        QCOMPARE((QStringList{next.partner, next.handler, next.clerk, next.store, next.warehouse, next.warehouse2}),
                 (QStringList{"客户甲", "张三", "张三", "总店", "总仓", "总仓"}));
        QCOMPARE(next.dwid, ids().customer);
        QCOMPARE(doc::Document::filled(s.document().list(0)) + doc::Document::filled(s.document().list(1)), 0);

        const QString a = QString::number(ids().warehouse);
        // cha1 holds the computed difference and cha2 the agreed one. QString::arg replaces each
        // occurrence of a marker, so %4 and %5 each serve both sides' columns.
        QCOMPARE(count("dian.djxshuan", QStringLiteral("bianhao='%1' AND guozang='过' AND cha1=8 AND cha2=8 AND dwid=%2 AND did=%3 "
                                                       "AND ckid1=%4 AND ckid2=%4 AND ygid1=%5 AND ygid2=%5 AND ldshijian IS NOT NULL")
                                            .arg(n).arg(ids().customer).arg(ids().store).arg(a).arg(ids().employee)),
                 1);
        QCOMPARE(count("dian.djxshuant", QStringLiteral("bianhao='%1' AND spid=%2 AND shu=2 AND jia=6 AND jine=12").arg(n, p1())), 1);
        QCOMPARE(count("dian.djxshuans", QStringLiteral("bianhao='%1' AND spid=%2 AND shu=1 AND jia=20 AND jine=20").arg(n, p2())), 1);
        // Stock reads quantity/value/average cost. The 2 returned units come in at the cost of 5,
        // not the exchange price of 6: 10/50 becomes 12/60 and the average stays 5.
        QCOMPARE(stockRow(ids().product), QStringLiteral("12/60/5"));
        QCOMPARE(stockRow(ids().product, ids().warehouse), QStringLiteral("12/60/5"));
        // One unit leaves at its cost of 8, so 3/24 becomes 2/16; the selling price of 20 does not
        // touch stock value.
        QCOMPARE(stockRow(ids().product2), QStringLiteral("2/16/8"));
        QCOMPARE(stockRow(ids().product2, ids().warehouse), QStringLiteral("2/16/8"));
        const QString moved = QStringLiteral("bianhao='%1' AND lei='销售换货单' AND hong=0 AND ckid=%2 AND ").arg(n, a);
        QCOMPARE(count("dian.spmingxi", moved + "spid=" + p1() + " AND ruku=2 AND chuku=0 AND kucun=12 AND kucun1=12"), 1);
        QCOMPARE(count("dian.spmingxi", moved + "spid=" + p2() + " AND ruku=0 AND chuku=1 AND kucun=2 AND kucun1=2"), 1);
        const QString fsid = text("SELECT fsid FROM dian.spxsfangshi WHERE fangshi='现金付款'");
        QCOMPARE(count("dian.spxsfangshi"), 1);
        // jine2 is the agreed difference of the whole exchange, repeated on each product's row and
        // not shared out, so summing it over the rows would count it twice.
        const QString detail = QStringLiteral("bianhao='%1' AND lei='销售换货单' AND fsid=%2 AND did=%3 AND dwid=%4 AND ckid=%5 AND jine2=8 "
                                              "AND hong=0 AND ")
                                   .arg(n, fsid).arg(ids().store).arg(ids().customer).arg(a);
        QCOMPARE(count("dian.spxsmingxi", detail + "spid=" + p1() + " AND xiaoshou=0 AND tuihuo=2 AND jine=12"), 1);
        QCOMPARE(count("dian.spxsmingxi", detail + "spid=" + p2() + " AND xiaoshou=1 AND tuihuo=0 AND jine=20"), 1);
        // A return lowers the sales figures: 4 sold for 40 become 2 for 28, and the average price
        // is worked out again as 28 / 2 = 14.
        QCOMPARE(count("dian.spxs", "spid=" + p1() + " AND shu=2 AND jine=28 AND junjia=14"), 1);
        QCOMPARE(count("dian.spxsdian", "spid=" + p1() + " AND shu=2 AND jine=28 AND junjia=14"), 1);
        QCOMPARE(count("dian.spxs", "spid=" + p2() + " AND shu=1 AND jine=20 AND junjia=20"), 1);
        // Profit is 20 - 8 = 12, and 12 / 20 gives the margin of 60 percent.
        QCOMPARE(count("dian.spxschengben", "spid=" + p2() + " AND jinjia=8 AND maoli=12 AND maolilv=60 AND hong=0"), 1);
        // One cost row in total: the goods taken back get none.
        QCOMPARE(count("dian.spxschengben"), 1);
        QCOMPARE(count("dian.spxsfenxi", QStringLiteral("spid=%1 AND nian=%2 AND nshu=1 AND njine=20").arg(p2()).arg(server.year())), 1);
        QCOMPARE(count("dian.spxsfenxi"), 1);
        QCOMPARE(count("dian.liushui", QStringLiteral("bianhao='%1' AND lei='销售换货单' AND jine=8 AND jine2=8 AND dwid=%2 AND hong=0")
                                           .arg(n).arg(ids().customer)),
                 1);
        QCOMPARE(count("dian.mingxi", QStringLiteral("bianhao='%1' AND shouzhi='收入' AND km_bianhao='S001' AND jine=8").arg(n)), 1);
        QCOMPARE(count("yonghu.rizhi", "neirong='销售换货单'"), 1);
        // yshou takes the computed difference and yshoud the agreed one; both are 8 here because
        // nobody typed another figure.
        QCOMPARE(value("SELECT yshou FROM dian.danwei WHERE danwei='客户甲'"), 8.0);
        QCOMPARE(value("SELECT yshoud FROM dian.danwei WHERE danwei='客户甲'"), 8.0);
        QCOMPARE(value("SELECT shu FROM dian.ygyeji"), 49.0);
        QCOMPARE(value("SELECT jine FROM dian.ygyeji"), 508.0);
        QCOMPARE(invariantFault(), QString());
    }

    // What stops 确定, in its order, with its text and caption: nothing written.
    void refusals_data()
    {
        // Written as key=value, with ';' between two changes. "sql=" runs a statement, "out="
        // types a goods-out quantity, and the rest goes to changeForm.
        QTest::addColumn<QString>("change");  // what differs from an exchange that posts
        // Each entry is the caption, a '|' and the text.
        QTest::addColumn<QStringList>("shown");
        const auto one = [](const char* s) { return QStringList{QString::fromUtf8(s)}; };
        QTest::newRow("no warehouse for the goods back") << "warehouse=" << one("提示信息|请填写换入仓库信息!");
        QTest::newRow("no handler") << "handler=" << one("提示信息|请填写经手人信息!");
        QTest::newRow("no store") << "store=" << one("提示信息|请填写销售门店信息!");
        QTest::newRow("no number") << "number=" << one("提示信息|请填写录单编号!");
        QTest::newRow("no warehouse for the goods out") << "warehouse2=" << one("提示信息|请填写换出仓库信息!");
        QTest::newRow("no goods back") << "lines=" << one("提示信息|没有可换入的商品信息!");
        QTest::newRow("no goods out") << "lines2=" << one("提示信息|没有可换出的商品信息!");
        // Two faults at once but one expected message: this pins down which check runs first.
        QTest::newRow("books not open, before the names") << "books=;partner=无此单位" << one("提示信息|错误:系统在开账之前不能录入账目!");
        QTest::newRow("unknown customer") << "partner=无此单位" << one("提示信息|错误:单位列表中无此单位信息,请查询并确认!");
        QTest::newRow("unknown handler, before the store") << "handler=无此人;store=无此门店"
                                                           << one("提示信息|错误:员工列表中无此经手人信息,请查询并确认!");
        QTest::newRow("unknown warehouse back") << "warehouse=无此仓" << one("提示信息|错误:仓库列表中无此换入仓库信息,请查询并确认!");
        QTest::newRow("unknown warehouse out") << "warehouse2=无此仓" << one("提示信息|错误:仓库列表中无此换出仓库信息,请查询并确认!");
        QTest::newRow("unknown store") << "store=无此门店" << one("提示信息|错误:无此门店信息!");
        QTest::newRow("product back deleted") << "deleted=" << one("报错信息|错误:换入列表第1行,可乐不存在或已被删除!");
        QTest::newRow("quantity back 0") << "shu=0" << one("报错信息|错误:换入列表第1行,可乐换入数量或单价为0!");
        QTest::newRow("price back 0") << "jia=0" << one("报错信息|错误:换入列表第1行,可乐换入数量或单价为0!");
        QTest::newRow("quantity back below 0") << "shu=-1" << one("报错信息|错误:换入列表第1行,可乐数量不能小于0!");
        QTest::newRow("not sold in the store, No") << "sql=DELETE FROM dian.spxsdian"
                                                   << one("账目疑问|换入列表第1行,门店总店没有商品可乐的销售记录,按是强行通过,按否返回修改!");
        // The store has sold 4 of the product, so 5 is the smallest whole quantity that raises
        // this question.
        QTest::newRow("more than the store sold, No") << "shu=5"
                                                      << one("账目疑问|第1行,门店总店中换入的商品可乐数量超过其在该店的所有销售数量,按是强行通过,按否返回修改!");
        QTest::newRow("not bought by the customer, No")
            << "sql=DELETE FROM dian.spxsmingxi" << one("账目疑问|换入列表第1行,没有购买单位客户甲购买商品可乐的销售记录,按是强行通过,按否返回修改!");
        // Stock holds 3 units, so 4 is one too many.
        QTest::newRow("not enough to give out, No") << "out=4" << one("询问信息|换出列表第1行,指定换出仓库中没有雪碧足够的库存可以销售是否继续?");
        QTest::newRow("agreed difference 0, No") << "paid=0" << one("账目疑问|实际补差金额为0,按是继续通过,按否返回修改!");
        QTest::newRow("agreed difference -5, No") << "paid=-5" << one("账目疑问|实际补差金额为负数,按是将返款给客户,按否返回修改!");
        QTest::newRow("no right to exchange") << "right=2" << one("提示信息|对不起,您没有此权限!");
    }
    void refusals()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, shown);
        ScriptedPrompter c;
        doc::DocumentSession s(exchange(), behaviour);
        fill(s, {"2"}, {"1"});
        // Taken before the change is applied, so a new case must not alter anything this snapshot
        // covers, or the comparison at the end fails even though nothing was posted.
        const QString before = docfixture::books({QStringLiteral("djxshuan"), QStringLiteral("djxshuant"), QStringLiteral("djxshuans")});
        // Both prefixes are four characters long, hence mid(4).
        if (change.startsWith("sql="))
            QVERIFY(exec(change.mid(4)));
        else if (change.startsWith("out="))
            QVERIFY(s.editCell(1, 0, QStringLiteral("shu"), change.mid(4)));
        else
            changeForm(s, change);
        QVERIFY(!s.OnConfirm());
        // Compares the whole list, so a second message after the first refusal fails too.
        QCOMPARE(c.shown, shown);
        QCOMPARE(docfixture::books({QStringLiteral("djxshuan"), QStringLiteral("djxshuant"), QStringLiteral("djxshuans")}), before);
    }

    // No customer: posted for nobody, no customer's balance, no customer question.
    void walkInCustomer()
    {
        // With a customer named, this deletion raises the "not bought by the customer" question;
        // here it must pass unasked.
        QVERIFY(exec("DELETE FROM dian.spxsmingxi"));
        ScriptedPrompter p;
        doc::DocumentSession s(exchange(), behaviour);
        fill(s, {"2"}, {"1"});
        // Only the name is cleared, yet the rows below must carry dwid 0: the posted id has to
        // follow the name on the form.
        s.head().partner.clear();
        const QString n = s.head().number;
        QVERIFY2(s.OnConfirm(), qPrintable(p.last()));
        QCOMPARE(p.shown, QStringList());
        QCOMPARE(count("dian.djxshuan", "dwid=0 AND bianhao='" + n + "'"), 1);
        QCOMPARE(count("dian.liushui", "dwid=0 AND bianhao='" + n + "'"), 1);
        // One row for the product back and one for the product out.
        QCOMPARE(count("dian.spxsmingxi", "dwid=0 AND bianhao='" + n + "'"), 2);
        QCOMPARE(value("SELECT yshou FROM dian.danwei WHERE danwei='客户甲'"), 0.0);
        QCOMPARE(value("SELECT yshoud FROM dian.danwei WHERE danwei='客户甲'"), 0.0);
    }

    // The same product taken back into and given out of one warehouse: in
    // first, then out; each movement row shows the level after it.
    void sameProductBothWays()
    {
        ScriptedPrompter p;
        doc::DocumentSession s(exchange(), behaviour);
        fill(s, {"2"}, {});
        // setProduct takes row, product, list, while editCell below takes list, row; list 1 is the
        // goods out.
        QVERIFY(s.setProduct(0, ids().product, 1));
        QVERIFY(s.editCell(1, 0, QStringLiteral("jia"), QStringLiteral("20")));
        QVERIFY(s.editCell(1, 0, QStringLiteral("shu"), QStringLiteral("3")));
        const QString n = s.head().number;
        QVERIFY2(s.OnConfirm(), qPrintable(p.last()));
        const QString of = QStringLiteral("bianhao='%1' AND spid=%2 AND ").arg(n, p1());
        // 10 + 2 = 12 after the return, then 12 - 3 = 9. Giving out first would end at 9 as well
        // but pass through 7, which only these levels reveal.
        QCOMPARE(count("dian.spmingxi", of + "ruku=2 AND kucun=12 AND kucun1=12"), 1);
        QCOMPARE(count("dian.spmingxi", of + "chuku=3 AND kucun=9 AND kucun1=9"), 1);
        // Value is 50 + 2 × 5 - 3 × 5 = 45.
        QCOMPARE(stockRow(ids().product), QStringLiteral("9/45/5"));
        QCOMPARE(invariantFault(), QString());
    }

    // Two computers give out the last unit of P2 at once: the one that
    // comes second finds none under the locks, is asked and answers No.
    void twoComputersGiveOutTheLastUnit()
    {
        // Total and warehouse stock are set alike, with value 1 × 8, so the average cost stays 8
        // and the two levels agree.
        QVERIFY(exec(QStringLiteral("UPDATE dian.kucun SET kucun=1, zonge=8 WHERE spid=%1").arg(ids().product2)));
        QVERIFY(exec(QStringLiteral("UPDATE dian.ckkucun SET kucun=1, zonge=8 WHERE spid=%1").arg(ids().product2)));
        ScriptedPrompter p;
        CAdoConn conn;
        const QDate today = servertime::now(conn).date();
        const auto giveOut = [today](const QString& connection) {
            doc::SalesExchange b;
            // This session is neither opened nor filled from the fixture, so mode, date and ids
            // are set by hand.
            doc::DocumentSession s(exchange(), b, connection);
            s.m_strMode = doc::kModeNew;
            s.m_serverDate = today;
            doc::Header& h = s.head();
            // The number comes from the connection's name, so the two workers do not compete for
            // one number and stock alone decides.
            h.number = QStringLiteral("XSH-") + connection;
            h.ckid = h.ckid2 = ids().warehouse;
            h.did = ids().store;
            h.handlerYgid = h.clerkYgid = ids().employee;
            if (!s.setProduct(0, ids().product, 0) || !s.setProduct(0, ids().product2, 1))
                return false;
            // A positive figure, because 0 or less would raise a question of its own.
            s.head().paid = QStringLiteral("1");
            return s.PostDocument();
        };
        bool ok[2] = {false, false};
        atOnce(QStringLiteral("exchanger"), giveOut, ok);
        // Exactly one must succeed; which one is left open, since it depends on timing.
        QVERIFY(ok[0] != ok[1]);
        QCOMPARE(p.questions, QStringList{doc::msg::exchangeStockShort("1", QStringLiteral("雪碧"))});
        // With nothing left the value is 0, but the last average cost of 8 is kept.
        QCOMPARE(stockRow(ids().product2), QStringLiteral("0/0/8"));
        QCOMPARE(count("dian.liushui", "lei='销售换货单'"), 1);
        QCOMPARE(invariantFault(), QString());
    }
};

// The class with Q_OBJECT lives in this .cpp, so the generated .moc has to be included after it.
MIRL_TEST_GUILESS_MAIN(TestSalesExchange)
#include "tst_salesexchange.moc"

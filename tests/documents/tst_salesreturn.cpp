// Posting a sales return, on both engines: every row of one return with
// exact values (goods back at the average cost into a warehouse that never
// held the product, the statistics, balances and performance lowered); the
// questions about goods the sales records do not show as sold, asked before
// anything is written; every refusal with its text and nothing written; the
// numbering of the first return; its reversal from the journal; the totals
// by customer after sales, returns and their reversals.
#include "DocFixture.h"
#include "ReturnFixture.h"
#include "SaleFixture.h"
#include "data/ServerTime.h"
#include "documents/CustomerSales.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/Numbering.h"
#include "documents/Reversal.h"
#include "documents/kinds/SalesDocument.h"
#include "documents/kinds/SalesReturn.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QSqlRecord>
#include <QtTest>

using namespace docfixture;
using returnfixture::fill;
using returnfixture::salesReturn;
using salefixture::sp;

namespace {
// Every row a return may write, counted, and the figures it changes.
QString returnWritten()
{
    return counted({"dian.djxiaoshoutui", "dian.liushui", "dian.mingxi", "dian.spmingxi", "dian.spxsmingxi",
                    "dian.spxschengben", "dian.spxsfenxi", "dian.ckkucun", "yonghu.rizhi", "dian.djlei"},
                   {"SELECT kucun FROM dian.kucun", "SELECT zonge FROM dian.kucun", "SELECT shu FROM dian.spxs",
                    "SELECT jine FROM dian.spxsdian", "SELECT bianhao FROM dian.bianhao WHERE lei='销售退货单'",
                    "SELECT yshou FROM dian.danwei WHERE danwei='客户甲'",
                    "SELECT yshoud FROM dian.danwei WHERE danwei='客户甲'", "SELECT shu FROM dian.ygyeji",
                    "SELECT jine FROM dian.ygyeji"});
}
}

class TestSalesReturn : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        returnfixture::seed();
    }

    void returnWritesEveryRow()
    {
        ScriptedPrompter p;
        doc::SalesReturn b;
        doc::DocumentSession s(salesReturn(), b);
        QCOMPARE(count("dian.bianhao", "lei='销售退货单'"), 0);
        fill(s, {"2"}, QStringLiteral("10"));
        // The first return of the account: the counter row made, serial 1 on the server date.
        const QDate server = servertime::now(s.conn()).date();
        const QString n = numbering::format(QStringLiteral("XST-"), server, 1);
        QCOMPARE(s.head().number, n);
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='销售退货单'"), 1.0);
        QCOMPARE(s.head().store, QStringLiteral("总店"));
        QCOMPARE(s.head().payMethod, QStringLiteral("现金付款"));
        const doc::Line& l = s.document().lines[0];
        QCOMPARE((QStringList{l.shu, s.cellText(l, QStringLiteral("linshou")), l.zhekou, l.jia, l.jine}), (QStringList{"2", "10", "85", "8.5", "17"}));
        QCOMPARE(s.head().payable, QStringLiteral("17"));
        // Entered on another day: the next number still takes the day the screen opened.
        s.head().date = QDate(2024, 2, 3);
        QVERIFY2(s.OnConfirm(), qPrintable(p.last()));
        QCOMPARE(p.questions, QStringList{QStringLiteral("交易完成,是否打印单据?")});
        QCOMPARE(s.head().number, numbering::format(QStringLiteral("XST-"), server, 2));

        const QString line = QStringLiteral("bianhao='%1' AND spid=%2").arg(n, sp());
        const QString w = QString::number(ids().warehouse2);
        QCOMPARE(count("dian.djxiaoshoutui", line + QStringLiteral(" AND shu=2 AND zhekou=85 AND jia=8.5 AND jine=17 AND fjine=17 "
                                                                  "AND fjined=10 AND guozang='过' AND dwid=%1 AND did=%2 AND ckid=%3 "
                                                                  "AND ygid1=%4 AND ygid2=%4")
                                                       .arg(ids().customer).arg(ids().store).arg(w).arg(ids().employee)),
                 1);
        QCOMPARE(text(QStringLiteral("SELECT ldshijian FROM dian.djxiaoshoutui WHERE %1").arg(line)).left(10), QStringLiteral("2024-02-03"));
        // Goods back at the average cost 4, whatever the deal price; the
        // warehouse that never held the product gets its row at that cost.
        QCOMPARE(value("SELECT kucun FROM dian.kucun"), 7.0);
        QCOMPARE(value("SELECT zonge FROM dian.kucun"), 28.0);
        QCOMPARE(value("SELECT jia FROM dian.kucun"), 4.0);
        QCOMPARE(count("dian.ckkucun", "ckid=" + w + " AND kucun=2 AND jia=4 AND zonge=8"), 1);
        QCOMPARE(count("dian.ckkucun", QStringLiteral("ckid=%1 AND kucun=5 AND jia=4 AND zonge=20").arg(ids().warehouse)), 1);
        QCOMPARE(count("dian.spmingxi", line + " AND lei='销售退货单' AND ckid=" + w
                                            + " AND ruku=2 AND chuku=0 AND kucun=2 AND kucun1=7 AND jia=8.5 AND jine=17 AND hong=0"),
                 1);
        const QString fsid = text("SELECT fsid FROM dian.spxsfangshi WHERE fangshi='现金付款'");
        QCOMPARE(count("dian.spxsmingxi", line + QStringLiteral(" AND lei='销售退货单' AND xiaoshou=0 AND tuihuo=2 AND jine=17 "
                                                                "AND jine2=10 AND hyid=0 AND fsid=%1 AND did=%2 AND dwid=%3 AND ckid=%4 "
                                                                "AND ygid1=%5 AND hong=0")
                                                     .arg(fsid).arg(ids().store).arg(ids().customer).arg(w).arg(ids().employee)),
                 1);
        for (const char* t : {"spxs", "spxsdian"})
            QCOMPARE(count(QStringLiteral("dian.") + QLatin1String(t), "shu=8 AND jine=83 AND junjia=10.375"), 1);
        QCOMPARE(count("dian.spxschengben"), 0);
        QCOMPARE(count("dian.spxsfenxi"), 0);
        QCOMPARE(count("dian.liushui", QStringLiteral("bianhao='%1' AND lei='销售退货单' AND jine=17 AND jine2=10 AND hong=0 AND dwid=%2 "
                                                      "AND ygid1=%3")
                                           .arg(n).arg(ids().customer).arg(ids().employee)),
                 1);
        QCOMPARE(count("dian.mingxi", QStringLiteral("bianhao='%1' AND lei='销售退货单' AND shouzhi='支出' AND km_bianhao='Z001' "
                                                     "AND jine=17 AND hong=0").arg(n)),
                 1);
        QCOMPARE(count("yonghu.rizhi", "neirong='销售退货单'"), 1);
        QCOMPARE(value("SELECT yshou FROM dian.danwei WHERE danwei='客户甲'"), 983.0);
        QCOMPARE(value("SELECT yshoud FROM dian.danwei WHERE danwei='客户甲'"), 790.0);
        QCOMPARE(value("SELECT shu FROM dian.ygyeji"), 48.0);
        QCOMPARE(value("SELECT jine FROM dian.ygyeji"), 483.0);
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='销售退货单'"), 2.0);
        QCOMPARE(invariantFault(), QString());
    }

    // The return reversed from the journal: its goods leave the warehouse
    // again at its average cost, the statistics, the customer's balances and
    // the handler's performance regain what it took off; once only.
    void returnReversedExactly()
    {
        ScriptedPrompter p;
        doc::SalesReturn b;
        doc::DocumentSession s(salesReturn(), b);
        fill(s, {"2"}, QStringLiteral("10"));
        const QString n = s.head().number;
        QVERIFY2(s.OnConfirm(), qPrintable(p.last()));
        namespace rv = doc::reversal;
        QCOMPARE(rv::reverse(n, salesReturn().name), rv::Outcome::Reversed);
        QCOMPARE(stockRow(ids().product), QStringLiteral("5/20/4"));
        QCOMPARE(stockRow(ids().product, ids().warehouse2), QStringLiteral("0/0/4"));
        QCOMPARE(stockRow(ids().product, ids().warehouse), QStringLiteral("5/20/4"));
        for (const char* t : {"spxs", "spxsdian"})
            QCOMPARE(count(QStringLiteral("dian.") + QLatin1String(t), "shu=10 AND jine=100 AND junjia=10"), 1);
        QCOMPARE(value("SELECT yshou FROM dian.danwei WHERE danwei='客户甲'"), 1000.0);
        QCOMPARE(value("SELECT yshoud FROM dian.danwei WHERE danwei='客户甲'"), 800.0);
        QCOMPARE(value("SELECT shu FROM dian.ygyeji"), 50.0);
        QCOMPARE(value("SELECT jine FROM dian.ygyeji"), 500.0);
        const QString of = QStringLiteral("bianhao='%1' AND ").arg(n);
        QCOMPARE(count("dian.djxiaoshoutui", of + "guozang='红'"), 1);
        QCOMPARE(count("dian.spxsmingxi", of + "hong=1"), 1);
        QCOMPARE(count("dian.mingxi", of + "hong=1"), 1);
        QCOMPARE(count("dian.spmingxi", of + "hong=1 AND ruku=2"), 1);
        QCOMPARE(count("dian.spmingxi", of + "hong=2 AND ruku=0 AND chuku=0 AND kucun=0 AND kucun1=5 AND jia=0 AND jine=0 AND ckid="
                                            + QString::number(ids().warehouse2)),
                 1);
        QCOMPARE(count("yonghu.rizhi", "neirong='单据红冲'"), 1);
        QCOMPARE(invariantFault(), QString());

        p.clear();
        QCOMPARE(rv::reverse(n, salesReturn().name), rv::Outcome::AlreadyReversed);
        QCOMPARE(p.messages, QStringList{rv::kAlreadyReversed});
    }

    // The totals by customer as stored and as the valid lines add them up,
    // after every writer: sales and returns posted, each reversed, down to a
    // customer without a valid line, who has no row.
    void customerTotalsFollowTheLines()
    {
        const auto rows = [](const char* sql) {
            QStringList out;
            CAdoConnYonghu any;
            any.ForEach(Sql(sql), [&out](const QSqlRecord& r) {
                QStringList figures;
                for (int i = 0; i < r.count(); ++i)
                    figures << QString::number(r.value(i).toDouble(), 'f', 4);
                out << figures.join(QLatin1Char('/'));
                return true;
            });
            return out;
        };
        const auto stored = [&] { return rows("SELECT dwid, xiaoshou, tuihuo, jine, shu FROM dian.dwxiaoshou ORDER BY dwid"); };
        const auto summed = [&] {
            return rows("SELECT dwid, SUM(xiaoshou), SUM(tuihuo), SUM(CASE WHEN tuihuo<>0 THEN -jine ELSE jine END), COUNT(*) "
                        "FROM dian.spxsmingxi WHERE hong=0 AND dwid<>0 GROUP BY dwid ORDER BY dwid");
        };
        // The seeded line was written by hand: taken back, and the totals made from the lines.
        QVERIFY(exec("UPDATE dian.spxsmingxi SET hong=1"));
        CAdoConn conn;
        QString error;
        QVERIFY2(customersales::rebuild(conn, &error), qPrintable(error));
        QCOMPARE(count("dian.dwxiaoshou"), 0);

        const QString sold = salefixture::post({"2", "1"});
        QVERIFY(!sold.isEmpty());
        QCOMPARE(stored(), QStringList{QStringLiteral("%1.0000/3.0000/0.0000/24.0000/2.0000").arg(ids().customer)});
        ScriptedPrompter p;
        doc::SalesReturn b;
        doc::DocumentSession s(salesReturn(), b);
        fill(s, {"1"});
        const QString back = s.head().number;
        QVERIFY2(s.OnConfirm(), qPrintable(p.last()));
        QCOMPARE(stored(), QStringList{QStringLiteral("%1.0000/3.0000/1.0000/15.5000/3.0000").arg(ids().customer)});
        QCOMPARE(stored(), summed());

        namespace rv = doc::reversal;
        QCOMPARE(rv::reverse(sold, salefixture::sale().name), rv::Outcome::Reversed);
        QCOMPARE(stored(), summed());
        QCOMPARE(count("dian.dwxiaoshou", "tuihuo=1 AND jine=-8.5 AND shu=1"), 1);
        QCOMPARE(rv::reverse(back, salesReturn().name), rv::Outcome::Reversed);
        QCOMPARE(count("dian.dwxiaoshou"), 0);
        QCOMPARE(stored(), summed());
    }

    // Goods the sales records do not show as sold: asked in the line's
    // order with caption 账目疑问, before anything is written. No stops with
    // every table as it was; Yes to each posts.
    void historyQuestions_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("quantities");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<int>("focus");  // the field No points at
        const auto store = [](const char* row, const char* n) {
            return doc::msg::returnAboveStoreSales(QLatin1String(row), QStringLiteral("总店"), QString::fromUtf8(n));
        };
        const QString cola = QStringLiteral("可乐");
        QTest::newRow("within what was sold") << "" << QStringList{"2"} << QStringList() << 0;
        QTest::newRow("exactly the store's sales") << "" << QStringList{"10"} << QStringList() << 0;
        QTest::newRow("one more than the store sold") << "" << QStringList{"11"} << QStringList{store("1", "可乐")} << 0;
        QTest::newRow("two lines passing the store's sales at the second")
            << "" << QStringList{"6", "5", "1"} << QStringList{store("2", "可乐")} << 0;
        QTest::newRow("not bought by the customer") << "DELETE FROM dian.spxsmingxi" << QStringList{"2"}
                                                    << QStringList{doc::msg::returnNotBoughtByCustomer("1", QStringLiteral("客户甲"), cola)}
                                                    << 0;
        QTest::newRow("not sold in the store") << "DELETE FROM dian.spxsdian" << QStringList{"2", "20"}
                                               << QStringList{doc::msg::returnNotSoldInStore("1", QStringLiteral("总店"), cola)}
                                               << int(doc::Field::Store);
        QTest::newRow("never sold")
            << "DELETE FROM dian.spxs; DELETE FROM dian.spxsdian; DELETE FROM dian.spxsmingxi" << QStringList{"2"}
            << QStringList{doc::msg::returnNeverSold("1", cola), doc::msg::returnNotSoldInStore("1", QStringLiteral("总店"), cola),
                           doc::msg::returnNotBoughtByCustomer("1", QStringLiteral("客户甲"), cola)}
            << 0;
    }
    void historyQuestions()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, quantities);
        QFETCH(QStringList, asked);
        QFETCH(int, focus);
        for (const QString& sql : setup.split(';', Qt::SkipEmptyParts))
            QVERIFY(exec(sql));
        doc::SalesReturn b;
        if (!asked.isEmpty()) {
            // No to the first question: nothing written, the screen pointed at the field.
            ScriptedPrompter c;
            doc::DocumentSession s(salesReturn(), b);
            fill(s, quantities);
            const QString before = returnWritten();
            int focused = 0;
            s.focusField = [&focused](doc::Field f) { focused = int(f); };
            QVERIFY(!s.OnConfirm());
            QCOMPARE(c.shown, QStringList{doc::msg::kAccountQuery + '|' + asked.first()});
            QCOMPARE(focused, focus);
            QCOMPARE(returnWritten(), before);
        }
        ScriptedPrompter c;
        for (int i = 0; i < asked.size(); ++i)
            c.answerYes();
        doc::DocumentSession s(salesReturn(), b);
        fill(s, quantities);
        QVERIFY(s.OnConfirm());
        QStringList expected;
        for (const QString& q : asked)
            expected << doc::msg::kAccountQuery + '|' + q;
        expected << QStringLiteral("询问信息|交易完成,是否打印单据?");
        QCOMPARE(c.shown, expected);
        QCOMPARE(count("dian.liushui", "lei='销售退货单'"), 1);
        QCOMPARE(invariantFault(), QString());
    }

    // Every refusal of 确定, in its order, with its text and caption; nothing written.
    void refusals_data()
    {
        salesRefusalColumns();  // what differs from a return that posts
        salesRefusalRows();
        QTest::newRow("no lines, before the names") << "lines=;partner=无此单位" << "提示信息|没有可退货的商品!";
        QTest::newRow("paid a cent above the refund due") << "paid=17.01" << "提示信息|有问题,实际付款金额超过应付金额!";
    }
    void refusals()
    {
        ScriptedPrompter c;
        doc::SalesReturn b;
        doc::DocumentSession s(salesReturn(), b);
        fill(s, {"2"});
        expectSalesRefusal(s, c, returnWritten(), returnWritten);
    }
};

MIRL_TEST_GUILESS_MAIN(TestSalesReturn)
#include "tst_salesreturn.moc"

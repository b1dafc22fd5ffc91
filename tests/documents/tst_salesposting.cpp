// Posting a sale, on both engines: every row of one sale with exact values;
// the stock question on the summed quantity, before the unit and again under
// its locks; every refusal of the confirmation with its text and nothing
// written; a posting whose last statement fails leaving nothing; two
// computers selling the last unit.
#include "DocFixture.h"
#include "SaleFixture.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "data/Dialect.h"
#include "data/ServerTime.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/Numbering.h"
#include "documents/SalesStats.h"
#include "documents/kinds/SalesDocument.h"
#include "masterdata/Books.h"
#include "support/Overlap.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QSqlRecord>
#include <QtTest>
#include <functional>

using namespace docfixture;
using salefixture::fill;
using salefixture::sale;
using salefixture::sp;

namespace {

// Every row a sale may write, counted: nothing written leaves it as it was.
QString written()
{
    return counted({"dian.djxiaoshou", "dian.liushui", "dian.mingxi", "dian.spmingxi", "dian.spxsmingxi", "dian.spxschengben",
                    "dian.spxsdian", "dian.spxsfenxi", "yonghu.rizhi", "dian.djlei"},
                   {"SELECT kucun FROM dian.kucun", "SELECT shu FROM dian.spxs",
                    "SELECT bianhao FROM dian.bianhao WHERE lei='销售单'",
                    "SELECT yshou FROM dian.danwei WHERE danwei='客户甲'", "SELECT shu FROM dian.ygyeji"});
}
}

class TestSalesPosting : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        salefixture::seed();
    }

    void saleWritesEveryRow()
    {
        ScriptedPrompter p;
        doc::SalesDocument b;
        doc::DocumentSession s(sale(), b);
        fill(s, {"2"});
        const QDate server = servertime::now(s.conn()).date();
        QCOMPARE(s.head().number, numbering::format(QStringLiteral("XS-"), server, 1));
        QCOMPARE(s.head().store, QStringLiteral("总店"));
        QCOMPARE(s.head().payMethod, QStringLiteral("现金付款"));
        const doc::Line& l = s.document().lines[0];
        QCOMPARE((QStringList{l.jia, l.zhekou, l.shu, l.jine}), (QStringList{"15", "75", "2", "30"}));
        QCOMPARE(s.head().payable, QStringLiteral("30"));
        QCOMPARE(s.head().paid, QStringLiteral("30"));
        // Entered on another day: the document keeps that date and the next number carries it.
        s.head().date = QDate(2024, 2, 3);
        QVERIFY2(s.OnConfirm(), qPrintable(p.last()));
        QCOMPARE(p.questions, QStringList{QStringLiteral("交易完成,是否打印单据?")});

        const QString n = numbering::format(QStringLiteral("XS-"), server, 1);
        const QString line = QStringLiteral("bianhao='%1' AND spid=%2").arg(n, sp());
        QCOMPARE(count("dian.djxiaoshou", line + QStringLiteral(" AND shu=2 AND zhekou=75 AND jia=15 AND jine=30 AND sjine=30 AND sjined=30 "
                                                                "AND guozang='过' AND dwid=%1 AND did=%2 AND ckid=%3 AND ygid1=%4 AND ygid2=%4")
                                                     .arg(ids().customer).arg(ids().store).arg(ids().warehouse).arg(ids().employee)),
                 1);
        QCOMPARE(text(QStringLiteral("SELECT ldshijian FROM dian.djxiaoshou WHERE %1").arg(line)).left(10), QStringLiteral("2024-02-03"));
        for (const char* t : {"kucun", "ckkucun"}) {
            QCOMPARE(value(QStringLiteral("SELECT kucun FROM dian.%1").arg(QLatin1String(t))), 3.0);
            QCOMPARE(value(QStringLiteral("SELECT zonge FROM dian.%1").arg(QLatin1String(t))), 12.0);
            QCOMPARE(value(QStringLiteral("SELECT jia FROM dian.%1").arg(QLatin1String(t))), 4.0);
        }
        QCOMPARE(count("dian.spmingxi", line + " AND lei='销售单' AND ruku=0 AND chuku=2 AND kucun=3 AND kucun1=3 AND jia=15 AND jine=30 AND hong=0"), 1);
        const QString fsid = text("SELECT fsid FROM dian.spxsfangshi WHERE fangshi='现金付款'");
        QCOMPARE(count("dian.spxsmingxi", line + QStringLiteral(" AND lei='销售单' AND xiaoshou=2 AND tuihuo=0 AND jine=30 AND jine2=30 "
                                                                "AND hyid=0 AND fsid=%1 AND did=%2 AND dwid=%3 AND hong=0")
                                                     .arg(fsid).arg(ids().store).arg(ids().customer)),
                 1);
        QCOMPARE(count("dian.spxschengben", line + " AND jine=30 AND jinjia=12 AND maoli=18 AND maolilv=60 AND hong=0"), 1);
        QCOMPARE(value("SELECT shu FROM dian.spxs"), 7.0);
        QCOMPARE(value("SELECT jine FROM dian.spxs"), 80.0);
        QCOMPARE(value("SELECT junjia FROM dian.spxs"), 11.428571);
        QCOMPARE(count("dian.spxsdian", QStringLiteral("spid=%1 AND did=%2 AND shu=2 AND jine=30 AND junjia=15").arg(sp()).arg(ids().store)), 1);
        // The year row of the posting's time (the journal's), its year and month.
        const QDateTime posted = QDateTime::fromString(dialect::timeText(CAdoConn().Scalar(Sql("SELECT shijian FROM dian.liushui WHERE userid=:userid"))),
                                                       dialect::kTimeFormat);
        QVERIFY(posted.isValid());
        const int month = posted.date().month();
        QCOMPARE(count("dian.spxsfenxi", QStringLiteral("nian=%1 AND nshu=2 AND njine=30 AND %2=2 AND %3=30")
                                             .arg(posted.date().year())
                                             .arg(salesstats::monthQuantityColumn(month), salesstats::monthAmountColumn(month))),
                 1);
        QCOMPARE(count("dian.liushui", QStringLiteral("bianhao='%1' AND lei='销售单' AND jine=30 AND jine2=30 AND hong=0 AND dwid=%2")
                                           .arg(n).arg(ids().customer)),
                 1);
        QCOMPARE(count("dian.mingxi", QStringLiteral("bianhao='%1' AND shouzhi='收入' AND km_bianhao='S001' AND jine=30").arg(n)), 1);
        QCOMPARE(count("yonghu.rizhi", "neirong='销售单'"), 1);
        QCOMPARE(value("SELECT shu FROM dian.ygyeji"), 2.0);
        QCOMPARE(value("SELECT jine FROM dian.ygyeji"), 30.0);
        QCOMPARE(value("SELECT yshou FROM dian.danwei WHERE danwei='客户甲'"), 30.0);
        QCOMPARE(value("SELECT yshoud FROM dian.danwei WHERE danwei='客户甲'"), 30.0);
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='销售单'"), 2.0);
        QCOMPARE(s.head().number, QStringLiteral("XS-2024-02-03-002"));
        QCOMPARE(s.head().date, QDate(2024, 2, 3));
        QCOMPARE(invariantFault(), QString());
    }

    // A warehouse that never held the product: the question; No writes
    // nothing, Yes sells into negative stock at the product's cost.
    void shortageInAWarehouseWithoutARow()
    {
        const QString before = written();
        for (const bool yes : {false, true}) {
            ScriptedPrompter c;
            c.answer(yes ? Prompter::Yes : Prompter::No);
            doc::SalesDocument b;
            doc::DocumentSession s(sale(), b);
            fill(s, {"3"});
            s.head().warehouse = QStringLiteral("分仓");
            QVERIFY(s.editCell(0, 0, QStringLiteral("jia"), QStringLiteral("10")));
            QCOMPARE(s.OnConfirm(), yes);
            QCOMPARE(c.shown.first(), QStringLiteral("询问信息|提醒:第1行,指定仓库可乐的库存不足,强行通过会出现负库存,是否继续?"));
            if (!yes)
                QCOMPARE(written(), before);
        }
        const QString w2 = QStringLiteral("ckid=%1").arg(ids().warehouse2);
        QCOMPARE(value("SELECT kucun FROM dian.ckkucun WHERE " + w2), -3.0);
        QCOMPARE(value("SELECT jia FROM dian.ckkucun WHERE " + w2), 4.0);
        QCOMPARE(value("SELECT zonge FROM dian.ckkucun WHERE " + w2), -12.0);
        QCOMPARE(value("SELECT kucun FROM dian.kucun"), 2.0);
        QCOMPARE(value("SELECT zonge FROM dian.kucun"), 8.0);
        QCOMPARE(invariantFault(), QString());
    }

    // The lines of a product in a warehouse are added up before they meet the stock.
    void stockQuestionOnTheSum_data()
    {
        QTest::addColumn<QStringList>("quantities");
        QTest::addColumn<QString>("asked");
        QTest::newRow("two lines of 3 against 5") << QStringList{"3", "3"} << "提醒:第2行,指定仓库可乐的库存不足,强行通过会出现负库存,是否继续?";
        QTest::newRow("one line of 5") << QStringList{"5"} << "";
        QTest::newRow("one line of 6") << QStringList{"6"} << "提醒:第1行,指定仓库可乐的库存不足,强行通过会出现负库存,是否继续?";
        // More products than the names' statement takes along on SQLite: read apart there, with the names on PostgreSQL.
        QTest::newRow("180 lines of 1 against 5") << QStringList(180, QStringLiteral("1"))
                                                  << "提醒:第6行,指定仓库可乐的库存不足,强行通过会出现负库存,是否继续?";
        QTest::newRow("180 lines of 0.02 against 5") << QStringList(180, QStringLiteral("0.02")) << "";
    }
    void stockQuestionOnTheSum()
    {
        QFETCH(QStringList, quantities);
        QFETCH(QString, asked);
        ScriptedPrompter p;
        doc::SalesDocument b;
        doc::DocumentSession s(sale(), b);
        fill(s, quantities);
        const bool posted = s.OnConfirm();
        QCOMPARE(posted, asked.isEmpty());
        QCOMPARE(p.questions.value(0), asked.isEmpty() ? QStringLiteral("交易完成,是否打印单据?") : asked);
    }

    // Every refusal of 确定, in its order, with its text and caption; nothing written.
    void refusals_data()
    {
        salesRefusalColumns();  // what differs from a sale that posts
        salesRefusalRows();
        QTest::newRow("a search that found nothing, after the names") << "lines=;partner=无此单位"
                                                                       << "提示信息|错误:单位列表中无此单位信息,请查询并确认!";
        QTest::newRow("a search that found nothing") << "lines=" << "提示信息|没有可销售的商品!";
        QTest::newRow("received above the receivable") << "jine=99.99;paid=100" << "提示信息|有问题,实际收款金额超过应收金额!";
    }
    void refusals()
    {
        const QString before = written();
        ScriptedPrompter c;
        doc::SalesDocument b;
        doc::DocumentSession s(sale(), b);
        fill(s, {"2"});
        expectSalesRefusal(s, c, before, written);
    }

    // The last statement of the unit fails: no row of the sale, the counter
    // where it was, the form as typed, no print question.
    void failingLastStatementLeavesNothing()
    {
        const QString before = written();
        ScriptedPrompter p;
        doc::SalesDocument b;
        doc::DocumentSession s(sale(), b);
        fill(s, {"2"});
        const QString number = s.head().number;
        {
            RefusingTable refused(QStringLiteral("dian"), QStringLiteral("danwei"), QStringLiteral("UPDATE"));
            QVERIFY(!s.OnConfirm());
        }
        QVERIFY2(p.last().contains("refused"), qPrintable(p.last()));
        QCOMPARE(p.questions, QStringList());
        QCOMPARE(written(), before);
        QCOMPARE(s.head().number, number);
        QCOMPARE(s.document().lines[0].shu, QStringLiteral("2"));
        QCOMPARE(s.head().partner, QStringLiteral("客户甲"));
    }

    // Two computers sell the last unit at once, the question answered No:
    // one posts, the other is asked under its locks and writes nothing.
    void lastUnitSoldOnce()
    {
        QVERIFY(exec("UPDATE dian.kucun SET kucun=1, zonge=4"));
        QVERIFY(exec("UPDATE dian.ckkucun SET kucun=1, zonge=4"));
        ScriptedPrompter p;
        const auto post = [](CAdoConn& conn) {
            doc::SalesDocument b;
            doc::DocumentSession s(sale(), b, conn.connectionName());
            s.m_strMode = doc::kModeNew;
            s.m_serverDate = QDate::currentDate();
            doc::Header& h = s.head();
            h.number = QStringLiteral("XS-TILL-") + conn.connectionName();
            h.dwid = ids().customer;
            h.did = ids().store;
            h.ckid = ids().warehouse;
            h.handlerYgid = h.clerkYgid = ids().employee;
            h.payMethod = QStringLiteral("现金付款");
            h.date = s.m_serverDate;
            return s.setProduct(0, ids().product) && s.PostDocument();
        };
        bool ok[2] = {false, false};
        overlap(post, post, ok);
        QVERIFY(ok[0]);
        QVERIFY(!ok[1]);
        QCOMPARE(p.questions, QStringList{doc::msg::saleStockShort("1", QStringLiteral("可乐"))});
        QCOMPARE(value("SELECT kucun FROM dian.kucun"), 0.0);
        QCOMPARE(value("SELECT kucun FROM dian.ckkucun"), 0.0);
        QCOMPARE(count("dian.liushui", "lei='销售单'"), 1);
        QCOMPARE(count("dian.djxiaoshou"), 1);
        QCOMPARE(count("dian.spxsmingxi"), 1);
        QCOMPARE(value("SELECT shu FROM dian.spxs"), 6.0);
        QCOMPARE(invariantFault(), QString());
    }
};

MIRL_TEST_GUILESS_MAIN(TestSalesPosting)
#include "tst_salesposting.moc"

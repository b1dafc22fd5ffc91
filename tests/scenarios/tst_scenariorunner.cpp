// A generated scenario of 1,000 purchase receipts posted through the real
// posting code: the stock, movement and journal tables add up to what the
// documents say. Documents the screen refuses are refused with its exact
// text and leave nothing behind; kinds without a posting are reported.
#include "Scenario.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Money.h"
#include "support/TestDb.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QtTest>

namespace {
double value(const QString& sql)
{
    CAdoConn conn;
    return conn.Scalar(Sql(sql)).toDouble();
}
}

class TestScenarioRunner : public QObject {
    Q_OBJECT
    TestDb db;
    scenario::Scenario generated = scenario::generate(1000, 20261214);

    // Sum of the posted line quantities and amounts, per product (and warehouse).
    struct Sums {
        QHash<QString, double> qty, amount;
    };
    static void add(Sums& s, const QString& key, double q, double a)
    {
        s.qty[key] += q;
        s.amount[key] += a;
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        theApp.m_strUserId = QStringLiteral("1");
        theApp.m_strJibie = QStringLiteral("系统管理员");
        theApp.m_strYgid = QStringLiteral("0");
        CAdoConn conn;
        QString error;
        QVERIFY2(scenario::loadMaster(conn, generated.master, &error), qPrintable(error));
        // A second load finds everything and adds nothing.
        const double products = value("SELECT count(*) FROM dian.shangpin WHERE userid=:userid");
        QVERIFY2(scenario::loadMaster(conn, generated.master, &error), qPrintable(error));
        QCOMPARE(value("SELECT count(*) FROM dian.shangpin WHERE userid=:userid"), products);
        QCOMPARE(products, 20.0);
    }
    void cleanupTestCase() { db.tearDown(); }

    void generatedScenarioAgreesWithStockAndJournal()
    {
        // Opening stock per product and warehouse, as the master data holds it.
        Sums expected, byWarehouse;
        for (const QJsonValue& v : generated.master.value("opening").toArray()) {
            const QJsonObject o = v.toObject();
            const double q = o.value("quantity").toString().toDouble();
            const double a = money::round2(q * o.value("price").toString().toDouble());
            add(expected, o.value("product").toString(), q, a);
            add(byWarehouse, o.value("product").toString() + '|' + o.value("warehouse").toString(), q, a);
        }
        QSet<QString> numbers;
        double payable = 0, paid = 0;
        int lines = 0;
        for (const scenario::DocSpec& d : generated.documents) {
            const scenario::Outcome o = scenario::post(d);
            QVERIFY2(o.posted(), qPrintable(o.text(d)));
            QVERIFY2(!numbers.contains(o.number), qPrintable(o.number));
            numbers << o.number;
            double total = 0;
            for (const scenario::LineSpec& l : d.lines) {
                const double q = l.quantity.toDouble();
                const double a = l.price.isEmpty() ? money::round2(l.amount.toDouble()) : money::round2(q * l.price.toDouble());
                total += a;
                add(expected, l.product, q, a);
                add(byWarehouse, l.product + '|' + d.warehouse, q, a);
                ++lines;
            }
            payable += money::round2(total);
            paid += d.paid.isEmpty() ? money::round2(total) : d.paid.toDouble();
        }
        QCOMPARE(numbers.size(), qsizetype(1000));

        CAdoConn conn;
        for (auto it = expected.qty.cbegin(); it != expected.qty.cend(); ++it) {
            const QString where = QStringLiteral(" FROM dian.%1 k JOIN dian.shangpin p ON p.spid=k.spid AND p.userid=k.userid "
                                                 "WHERE p.spming='%2' AND k.userid=:userid");
            QCOMPARE(value("SELECT sum(k.kucun)" + where.arg("kucun", it.key())), it.value());
            QCOMPARE(value("SELECT sum(k.zonge)" + where.arg("kucun", it.key())), money::round2(expected.amount[it.key()]));
            QCOMPARE(value("SELECT sum(k.kucun)" + where.arg("ckkucun", it.key())), it.value());
            QCOMPARE(value("SELECT sum(k.zonge)" + where.arg("ckkucun", it.key())), money::round2(expected.amount[it.key()]));
        }
        for (auto it = byWarehouse.qty.cbegin(); it != byWarehouse.qty.cend(); ++it) {
            const QStringList pw = it.key().split('|');
            const QString sql = QStringLiteral("SELECT %3 FROM dian.ckkucun k JOIN dian.shangpin p ON p.spid=k.spid AND p.userid=k.userid "
                                               "JOIN dian.cangku c ON c.ckid=k.ckid AND c.userid=k.userid "
                                               "WHERE p.spming='%1' AND c.cangku='%2' AND k.userid=:userid").arg(pw[0], pw[1]);
            QCOMPARE(value(sql.arg("k.kucun")), it.value());
            QCOMPARE(value(sql.arg("k.zonge")), money::round2(byWarehouse.amount[it.key()]));
        }
        QCOMPARE(value("SELECT count(*) FROM dian.liushui WHERE lei='进货单' AND hong=0 AND userid=:userid"), 1000.0);
        QCOMPARE(value("SELECT count(DISTINCT bianhao) FROM dian.liushui WHERE userid=:userid"), 1000.0);
        QCOMPARE(value("SELECT sum(jine) FROM dian.liushui WHERE userid=:userid"), money::round2(payable));
        QCOMPARE(value("SELECT sum(jine2) FROM dian.liushui WHERE userid=:userid"), money::round2(paid));
        QCOMPARE(value("SELECT count(*) FROM dian.spmingxi WHERE userid=:userid"), double(lines));
        QCOMPARE(value("SELECT count(*) FROM dian.djjintui WHERE guozang='过' AND userid=:userid"), double(lines));
        QCOMPARE(value("SELECT sum(ruku) FROM dian.spmingxi WHERE userid=:userid"),
                 value("SELECT sum(shu) FROM dian.djjintui WHERE userid=:userid"));
        // The suppliers' payables took exactly the journal amounts.
        QCOMPARE(value("SELECT sum(yfu) FROM dian.danwei WHERE userid=:userid"), money::round2(payable));
        QCOMPARE(value("SELECT sum(yfud) FROM dian.danwei WHERE userid=:userid"), money::round2(paid));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        const QString line = QStringLiteral(R"("lines":[{"product":"商品01","quantity":"2","price":"3"}])");
        const auto doc = [&](const QString& fields, const QString& lines) {
            return QStringLiteral(R"({"documents":[{"kind":"进货单",%1,%2}]})").arg(fields, lines);
        };
        const QString ok = QStringLiteral(R"("partner":"供货商甲","warehouse":"总仓","handler":"张三")");
        QTest::newRow("no partner") << doc(R"("partner":"","warehouse":"总仓","handler":"张三")", line)
                                    << QStringLiteral("拒绝\t请填写单位信息!");
        QTest::newRow("no handler") << doc(R"("partner":"供货商甲","warehouse":"总仓","handler":"")", line)
                                    << QStringLiteral("拒绝\t请填写单据经手人!");
        QTest::newRow("unknown partner") << doc(R"("partner":"无此单位","warehouse":"总仓","handler":"张三")", line)
                                         << QStringLiteral("拒绝\t错误:单位列表中无此单位信息,请查询并确认!");
        QTest::newRow("unknown warehouse") << doc(R"("partner":"供货商甲","warehouse":"无此仓","handler":"张三")", line)
                                           << QStringLiteral("拒绝\t错误:仓库列表中无此仓库信息,请查询并确认!");
        QTest::newRow("no lines") << doc(ok, QStringLiteral(R"("lines":[])")) << QStringLiteral("拒绝\t没有可进货的商品信息!");
        QTest::newRow("zero quantity") << doc(ok, QStringLiteral(R"("lines":[{"product":"商品01","quantity":"0","price":"3"}])"))
                                       << QStringLiteral("拒绝\t错误:第1行,商品01数量为0!");
        QTest::newRow("paid above payable")
            << doc(ok + QStringLiteral(R"(,"paid":"6.01")"), line) << QStringLiteral("拒绝\t有问题,实际付款金额超过了应付金额!");
        QTest::newRow("sale not built")
            << QStringLiteral(R"({"documents":[{"kind":"销售单","partner":"客户甲","warehouse":"总仓","handler":"张三",%1}]})").arg(line)
            << QStringLiteral("未实现\t销售单");
    }
    void refusals()
    {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        scenario::Scenario s;
        QString error;
        QVERIFY2(scenario::parse(json.toUtf8(), &s, &error), qPrintable(error));
        QCOMPARE(s.documents.size(), qsizetype(1));
        const double before = value("SELECT count(*) FROM dian.liushui WHERE userid=:userid")
                              + value("SELECT count(*) FROM dian.spmingxi WHERE userid=:userid")
                              + value("SELECT sum(kucun) FROM dian.kucun WHERE userid=:userid");
        const scenario::Outcome o = scenario::post(s.documents.first());
        QCOMPARE(o.text(s.documents.first()), expected);
        QCOMPARE(value("SELECT count(*) FROM dian.liushui WHERE userid=:userid")
                     + value("SELECT count(*) FROM dian.spmingxi WHERE userid=:userid")
                     + value("SELECT sum(kucun) FROM dian.kucun WHERE userid=:userid"),
                 before);
    }

    // The same receipt in the file format posts and gets the next number.
    void acceptedDocumentPrintsItsNumber()
    {
        scenario::Scenario s;
        QString error;
        QVERIFY(scenario::parse(QStringLiteral(R"({"documents":[{"kind":"进货单","partner":"供货商甲","warehouse":"总仓",)"
                                               R"("handler":"张三","lines":[{"product":"商品01","quantity":"2","amount":"7"}]}]})")
                                    .toUtf8(), &s, &error));
        const scenario::Outcome o = scenario::post(s.documents.first());
        QVERIFY2(o.posted(), qPrintable(o.refusal));
        QVERIFY(o.text(s.documents.first()).startsWith(QStringLiteral("JH-")));
        QCOMPARE(value(QStringLiteral("SELECT jine FROM dian.liushui WHERE bianhao='%1' AND userid=:userid").arg(o.number)), 7.0);
    }
};

QTEST_GUILESS_MAIN(TestScenarioRunner)
#include "tst_scenariorunner.moc"

// Scenarios run through the real code. A generated run of 1,000 purchase
// receipts adds up in stock, journal, movements and payables; refusals come
// with the screen's exact texts and leave nothing behind; a posted document
// is reversed by number, a purchase return posts and is reversed, drafts and
// templates are saved and posted, an ordinary employee is refused what the
// rights withhold; every kind's form is filled from its kind data.
#include "Runner.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "data/AdoConn.h"
#include "data/Money.h"
#include "documents/Messages.h"
#include "documents/retail/RetailTexts.h"
#include "documents/DocFixture.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QHash>
#include <QJsonArray>
#include <QScopeGuard>
#include <QSet>
#include <QtTest>

namespace {
// Runs a one-value query and returns it as a number. Callers write :userid into the text and
// nothing binds it here; it follows the account in theApp.m_strUserId, which the test with a
// second account relies on. A NULL, such as sum() over no rows, comes back as 0, so comparing with
// 0 does not tell a missing row from a zero one.
double value(const QString& sql)
{
    CAdoConn conn;
    return conn.Scalar(Sql(sql)).toDouble();
}

// Turns JSON written in a test into a scenario. A parse error is only logged and the scenario is
// returned as far as it got, so a slip in the JSON shows as this warning followed by a failing
// check in the calling test.
scenario::Scenario parsed(const QString& json)
{
    scenario::Scenario s;
    QString error;
    if (!scenario::parse(json.toUtf8(), &s, &error))
        qWarning("%s", qPrintable(error));
    return s;
}

// The outcome lines of entries [from, to) of a scenario.
QStringList runEntries(scenario::Runner& run, const scenario::Scenario& s, int from = 0, int to = -1)
{
    // A negative `to` stands for the end of the list. The caller owns the runner and passes the
    // same one for each slice of a scenario: "@1" in a later slice still has to find the number
    // that the first entry got in an earlier call.
    QStringList out;
    for (int i = from; i < (to < 0 ? s.documents.size() : to); ++i)
        out << run.run(s.documents[i]).text();
    return out;
}

// A product's stock in a warehouse and a partner's balances, as one text.
QString books(const QString& product, const QString& warehouse, const QString& partner)
{
    // The text holds three pairs: quantity and value of the product as a whole, the same for the
    // one warehouse, then yfu and yfud of the partner. Taken before a posting and again after its
    // reversal, two equal texts show that all six figures came back.
    CAdoConn conn;
    const CRecordset k = conn.GetRecordSet(Sql("SELECT k.kucun, k.zonge, c.kucun AS ck, c.zonge AS cz FROM dian.kucun k "
                                               "JOIN dian.shangpin p ON p.spid=k.spid AND p.userid=k.userid "
                                               "JOIN dian.ckkucun c ON c.spid=k.spid AND c.userid=k.userid "
                                               "JOIN dian.cangku w ON w.ckid=c.ckid AND w.userid=c.userid "
                                               "WHERE p.spming=:p AND w.cangku=:w AND k.userid=:userid")
                                               .bind("p", product).bind("w", warehouse));
    const CRecordset d = conn.GetRecordSet(Sql("SELECT yfu, yfud FROM dian.danwei WHERE danwei=:d AND userid=:userid").bind("d", partner));
    return QStringLiteral("%1/%2 %3/%4 %5/%6")
        .arg(k.toDouble("kucun")).arg(k.toDouble("zonge")).arg(k.toDouble("ck")).arg(k.toDouble("cz"))
        .arg(d.toDouble("yfu")).arg(d.toDouble("yfud"));
}

// Member H0009 (会员丙) with 500 on a card of type 积分卡, 0.1 point per unit of money.
void addPointsMember()
{
    // Two tests call this, and it goes through loadMaster like the rest of the master data, so the
    // member gets a card by the same path as the others. A failing QVERIFY2 marks the running test
    // as failed but returns from this helper only, not from the test that called it.
    CAdoConn conn;
    QString error;
    QVERIFY2(scenario::loadMaster(conn, QJsonObject{{"cardTypes", QJsonArray{QJsonObject{{"name", QStringLiteral("积分卡")}, {"points", "0.1"}}}},
                                                    {"members", QJsonArray{QJsonObject{{"number", "H0009"}, {"name", QStringLiteral("会员丙")},
                                                                                       {"cardType", QStringLiteral("积分卡")},
                                                                                       {"stored", "500"}}}}},
                                  &error),
             qPrintable(error));
}

// Both arguments are pasted into the SQL, so the caller quotes its own text values. `where` is
// followed by " AND userid=…", so a condition with OR needs its own brackets, or the account
// filter would apply to its last part alone.
qint64 countOf(const QString& table, const QString& where)
{
    return qint64(value(QStringLiteral("SELECT count(*) FROM dian.%1 WHERE %2 AND userid=:userid").arg(table, where)));
}

// Stands in for a kind whose behaviour is not built: takes the header
// fields its tables keep, a discount and an account line's amount as typed,
// and checks nothing.
class AnyKind final : public doc::KindBehaviour {
public:
    // The kind is held by reference, so it has to outlive this object.
    explicit AnyKind(const doc::DocKind& k) : m_kind(k) {}
    // An empty refusal lets the document pass, here and in checkLine. A refusal seen while this
    // behaviour is in use therefore comes from the runner or the session, not from a rule of the
    // kind.
    doc::Refusal checkRequired(const doc::DocumentSession&) const override { return {}; }
    doc::Refusal checkLine(const doc::DocumentSession&, const doc::Line&, int, int) const override { return {}; }
    bool hasPartner() const override { return scenario::kindKeeps(m_kind, "dwid"); }
    // The first warehouse of a kind may be kept in ckid or in ckid1, and either column is enough.
    // The form test asks these same flags which header fields it should find again after reading
    // the document back, so a wrong answer here shows up as a field missing or left over.
    bool hasWarehouse() const override { return scenario::kindKeeps(m_kind, "ckid") || scenario::kindKeeps(m_kind, "ckid1"); }
    bool hasWarehouse2() const override { return scenario::kindKeeps(m_kind, "ckid2"); }
    bool hasStore() const override { return scenario::kindKeeps(m_kind, "did"); }
    // Returns true for the cells it stores itself and nullopt for the others, which leaves them to
    // the caller. The amount is taken as typed on account lines only, because these have no
    // quantity and price to work it out from; on a product line it falls through to nullopt.
    std::optional<bool> editCell(doc::DocumentSession&, doc::Line& l, const QString& field, const QString& text) override
    {
        if (field == QLatin1String("zhekou"))
            l.zhekou = text;
        else if (field == QLatin1String("jine") && l.isAccount())
            l.jine = text;
        else
            return std::nullopt;
        return true;
    }
    // A kind without line tables has no lines to add up, so its payable is the one typed in the
    // header. With tables the first list decides: the form test types "payable":"50" for each
    // kind, but one with line tables gets the total of its lines instead.
    double payableFromLines(const doc::DocumentSession& s) const override
    {
        return m_kind.tables.isEmpty() ? money::parse(s.head().payable) : s.totalAmount(0);
    }
    // Reports success without writing anything itself, so no stock movement or ledger row comes
    // from this behaviour.
    bool postLine(doc::Posting&, const doc::Line&, int, QString*) override { return true; }

private:
    const doc::DocKind& m_kind;
};
}

// The tests share one database and Qt Test runs the slots in the order they are declared, which
// matters here. The generated run counts all journal rows of the account and expects exactly 1000,
// so it has to stay first. The transfer test counts the transfers of the whole account and must
// come before the test that posts a document of each kind. Later tests read a figure beforehand
// and compare the difference, or look rows up by document number. A new test that posts something
// belongs after the ones that count whole tables.
class TestScenarioRunner : public QObject {
    Q_OBJECT
    TestDb db;
    // Built together with the test object, because two slots need it: initTestCase loads its
    // master data and the generated run posts its documents on top of that.
    scenario::Scenario generated = scenario::generate(1000, 20261214);

    // Sum of the posted line quantities and amounts, per product (and warehouse).
    struct Sums {
        // Both hashes get the same keys, since add() writes them together; the checks walk through
        // qty and look the amount up under the same key. A key is a product name, or product and
        // warehouse joined by '|'.
        QHash<QString, double> qty, amount;
    };
    // QHash's operator[] creates a missing key with 0.0, so the first line of a product needs no
    // special case.
    static void add(Sums& s, const QString& key, double q, double a)
    {
        s.qty[key] += q;
        s.amount[key] += a;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The schema has to exist, and the account below has to be set, before loadMaster runs,
        // since the queries are limited to the current account.
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        theApp.m_strUserId = QStringLiteral("1");
        // The tests run with the administrator's level, so rights refuse nothing unless an entry
        // names another employee in "as".
        theApp.m_strJibie = QStringLiteral("系统管理员");
        theApp.m_strYgid = QStringLiteral("0");
        CAdoConn conn;
        QString error;
        QVERIFY2(scenario::loadMaster(conn, generated.master, &error), qPrintable(error));
        // A second load finds everything and adds nothing.
        const double products = value("SELECT count(*) FROM dian.shangpin WHERE userid=:userid");
        QVERIFY2(scenario::loadMaster(conn, generated.master, &error), qPrintable(error));
        QCOMPARE(value("SELECT count(*) FROM dian.shangpin WHERE userid=:userid"), products);
        // This fixes the size of the generated master data, so that the equal counts above cannot
        // come from two loads that both added nothing.
        QCOMPARE(products, 20.0);
        // An employee whose rights replace the starting ones.
        QVERIFY2(scenario::loadMaster(conn, QJsonObject{{"employees", QJsonArray{QJsonObject{
                                                            {"name", QStringLiteral("王五")},
                                                            {"rights", QJsonObject{{QStringLiteral("进货单"), 1}}}}}}},
                                      &error),
                 qPrintable(error));
        // Members hold a valid card of a real card type: the default one, or the one named.
        QVERIFY2(scenario::loadMaster(conn, QJsonObject{{"members", QJsonArray{QJsonObject{
                                                            {"number", "H0002"}, {"name", QStringLiteral("会员乙")},
                                                            {"cardType", QStringLiteral("金卡")}}}}},
                                      &error),
                 qPrintable(error));
        // The join drops a member whose hylid has no card type row, so a count of 1 shows the card
        // and its type together. The text ends in "AND " and each check below adds its own
        // condition.
        const QString cards = QStringLiteral("SELECT count(*) FROM dian.hy a JOIN dian.hylei b ON b.hylid=a.hylid "
                                             "AND b.userid=a.userid WHERE a.zuofei='否' AND a.userid=:userid AND ");
        QCOMPARE(value(cards + QStringLiteral("a.bianhao='H0001' AND b.lei='普通会员' AND a.pinyin='HYJ'")), 1.0);
        QCOMPARE(value(cards + QStringLiteral("a.bianhao='H0002' AND b.lei='金卡'")), 1.0);
        // An expense account and a payment method to choose on the forms.
        QVERIFY(conn.Insert("dian.kemu", {{"userid", 0}, {"lei", QStringLiteral("支出")}, {"bianhao", "Z009"},
                                          {"kemu", QStringLiteral("杂费")}, {"beizhu", ""}, {"shuxing", ""}, {"moren", 0}}, "kmid"));
        // The income account is the counterpart of the expense account above. Payments take their
        // lines from 支出 accounts and receipts from 收入 ones, so both sides are needed; the payments
        // test also uses 杂费 on a receipt to get a refusal.
        QVERIFY(conn.Insert("dian.kemu", {{"userid", 0}, {"lei", QStringLiteral("收入")}, {"bianhao", "S009"},
                                          {"kemu", QStringLiteral("杂收")}, {"beizhu", ""}, {"shuxing", ""}, {"moren", 0}}, "kmid"));
        // Sales entries name this method in "payMethod", and the sale test looks its fsid up by
        // the same name.
        QVERIFY(conn.Insert("dian.spxsfangshi", {{"userid", 0}, {"fangshi", QStringLiteral("现金付款")}}, "fsid"));
    }
    void cleanupTestCase() { db.tearDown(); }

    // Keeps its own books next to the program's: quantities and amounts are added up from the
    // scenario's texts alone, and the database is compared with them only after the last document.
    // It relies on an account without any earlier postings, because the journal and movement
    // counts at the end are not limited to this run.
    void generatedScenarioAgreesWithStockAndJournal()
    {
        // Opening stock per product and warehouse, as the master data holds it.
        Sums expected, byWarehouse;
        for (const QJsonValue& v : generated.master.value("opening").toArray()) {
            const QJsonObject o = v.toObject();
            const double q = o.value("quantity").toString().toDouble();
            // Each opening row is rounded to cents before it is added, the same way as the
            // document lines below. Rounding only the final sum could differ by a cent.
            const double a = money::round2(q * o.value("price").toString().toDouble());
            add(expected, o.value("product").toString(), q, a);
            add(byWarehouse, o.value("product").toString() + '|' + o.value("warehouse").toString(), q, a);
        }
        // Collects the numbers given out, so that a number used twice fails at the document that
        // repeats it and not in a total at the end.
        QSet<QString> numbers;
        double payable = 0, paid = 0;
        int lines = 0;
        scenario::Runner run;
        for (const scenario::DocSpec& d : generated.documents) {
            const scenario::Outcome o = run.run(d);
            // The text of the outcome goes into the failure message, so a refused document shows
            // its reason.
            QVERIFY2(o.done(), qPrintable(o.text()));
            QVERIFY2(!numbers.contains(o.result), qPrintable(o.result));
            numbers << o.result;
            double total = 0;
            for (const scenario::LineSpec& l : d.lines) {
                const double q = l.quantity.toDouble();
                // A line carries either a price or an amount. With a price, the amount is quantity
                // times price in cents, so 3 at 2.5 gives 7.5; without one, the given amount is
                // taken and only rounded.
                const double a = l.price.isEmpty() ? money::round2(l.amount.toDouble()) : money::round2(q * l.price.toDouble());
                total += a;
                add(expected, l.product, q, a);
                // The receiving warehouse is a header field, so all lines of a document go to the
                // same one.
                add(byWarehouse, l.product + '|' + d.header.value("warehouse"), q, a);
                ++lines;
            }
            // The lines are already in cents, but adding doubles can leave a tiny remainder;
            // rounding for each document keeps it from growing over the whole run.
            payable += money::round2(total);
            // A document that does not say what was paid counts as paid in full. contains() is
            // asked and not the value, because a written "0" means that nothing was paid.
            paid += d.header.contains("paid") ? d.header.value("paid").toDouble() : money::round2(total);
        }
        QCOMPARE(numbers.size(), qsizetype(1000));

        // The table kucun holds one stock figure per product and ckkucun one per product and
        // warehouse, so the sum over the warehouses has to give the same quantity and value.
        // QCOMPARE compares doubles with a small tolerance, which is why the quantities need no
        // rounding.
        for (auto it = expected.qty.cbegin(); it != expected.qty.cend(); ++it) {
            const QString where = QStringLiteral(" FROM dian.%1 k JOIN dian.shangpin p ON p.spid=k.spid AND p.userid=k.userid "
                                                 "WHERE p.spming='%2' AND k.userid=:userid");
            QCOMPARE(value("SELECT sum(k.kucun)" + where.arg("kucun", it.key())), it.value());
            QCOMPARE(value("SELECT sum(k.zonge)" + where.arg("kucun", it.key())), money::round2(expected.amount[it.key()]));
            QCOMPARE(value("SELECT sum(k.kucun)" + where.arg("ckkucun", it.key())), it.value());
            QCOMPARE(value("SELECT sum(k.zonge)" + where.arg("ckkucun", it.key())), money::round2(expected.amount[it.key()]));
        }
        for (auto it = byWarehouse.qty.cbegin(); it != byWarehouse.qty.cend(); ++it) {
            // Takes the key apart again, so a product or warehouse name must not contain '|'.
            const QStringList pw = it.key().split('|');
            // arg(pw[0], pw[1]) fills %1 and %2 and leaves %3 open. The two checks below then put
            // the column in with a further arg(), so one text reads both quantity and value.
            const QString sql = QStringLiteral("SELECT %3 FROM dian.ckkucun k JOIN dian.shangpin p ON p.spid=k.spid AND p.userid=k.userid "
                                               "JOIN dian.cangku c ON c.ckid=k.ckid AND c.userid=k.userid "
                                               "WHERE p.spming='%1' AND c.cangku='%2' AND k.userid=:userid").arg(pw[0], pw[1]);
            QCOMPARE(value(sql.arg("k.kucun")), it.value());
            QCOMPARE(value(sql.arg("k.zonge")), money::round2(byWarehouse.amount[it.key()]));
        }
        QCOMPARE(value("SELECT count(*) FROM dian.liushui WHERE lei='进货单' AND hong=0 AND userid=:userid"), 1000.0);
        // Without the filter on kind, this shows that no two journal rows of the account share a
        // number and that nothing but the receipts was journalled.
        QCOMPARE(value("SELECT count(DISTINCT bianhao) FROM dian.liushui WHERE userid=:userid"), 1000.0);
        // In the journal jine is the amount of the document and jine2 what was paid of it; both
        // are compared with the sums kept during the run.
        QCOMPARE(value("SELECT sum(jine) FROM dian.liushui WHERE userid=:userid"), money::round2(payable));
        QCOMPARE(value("SELECT sum(jine2) FROM dian.liushui WHERE userid=:userid"), money::round2(paid));
        // One movement and one posted document line for each line of the scenario. The quantities
        // of the two tables are compared with each other below, so a line written to one of them
        // with another quantity is noticed.
        QCOMPARE(value("SELECT count(*) FROM dian.spmingxi WHERE userid=:userid"), double(lines));
        QCOMPARE(value("SELECT count(*) FROM dian.djjintui WHERE guozang='过' AND userid=:userid"), double(lines));
        QCOMPARE(value("SELECT sum(ruku) FROM dian.spmingxi WHERE userid=:userid"),
                 value("SELECT sum(shu) FROM dian.djjintui WHERE userid=:userid"));
        // The suppliers' payables took exactly the journal amounts.
        QCOMPARE(value("SELECT sum(yfu) FROM dian.danwei WHERE userid=:userid"), money::round2(payable));
        QCOMPARE(value("SELECT sum(yfud) FROM dian.danwei WHERE userid=:userid"), money::round2(paid));
        // An empty text means that the check of the books found no fault. Many tests end with it,
        // so a posting or reversal that leaves the books in disagreement fails in the test that
        // caused it and not in a later one.
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("json");
        // The expected text is what Outcome::text() gives for a refused entry: 拒绝, a tab, then the
        // message.
        QTest::addColumn<QString>("expected");
        // Two pieces at 3 make 6.00. The row "paid above payable" builds on this with 6.01, the
        // smallest amount that is too much.
        const QString line = QStringLiteral(R"("lines":[{"product":"商品01","quantity":"2","price":"3"}])");
        // %1 takes the header fields and %2 the lines, so a row below spells out only the part
        // that is wrong.
        const auto doc = [&](const QString& fields, const QString& lines) {
            return QStringLiteral(R"({"documents":[{"kind":"进货单",%1,%2}]})").arg(fields, lines);
        };
        // A complete header. Rows that use it can be refused only for their lines or for the field
        // they add.
        const QString ok = QStringLiteral(R"("partner":"供货商甲","warehouse":"总仓","handler":"张三")");
        QTest::newRow("no partner") << doc(R"("partner":"","warehouse":"总仓","handler":"张三")", line)
                                    << QStringLiteral("拒绝\t请填写单位信息!");
        QTest::newRow("no handler") << doc(R"("partner":"供货商甲","warehouse":"总仓","handler":"")", line)
                                    << QStringLiteral("拒绝\t请填写单据经手人!");
        QTest::newRow("unknown partner") << doc(R"("partner":"无此单位","warehouse":"总仓","handler":"张三")", line)
                                         << QStringLiteral("拒绝\t错误:单位列表中无此单位信息,请查询并确认!");
        QTest::newRow("unknown warehouse") << doc(R"("partner":"供货商甲","warehouse":"无此仓","handler":"张三")", line)
                                           << QStringLiteral("拒绝\t错误:仓库列表中无此仓库信息,请查询并确认!");
        // An empty list, unlike a line with quantity 0, leaves nothing to check line by line, so
        // it has a refusal of its own without a line number.
        QTest::newRow("no lines") << doc(ok, QStringLiteral(R"("lines":[])")) << QStringLiteral("拒绝\t没有可进货的商品信息!");
        QTest::newRow("zero quantity") << doc(ok, QStringLiteral(R"("lines":[{"product":"商品01","quantity":"0","price":"3"}])"))
                                       << QStringLiteral("拒绝\t错误:第1行,商品01数量为0!");
        QTest::newRow("unknown product") << doc(ok, QStringLiteral(R"("lines":[{"product":"无此商品","quantity":"1"}])"))
                                         << QStringLiteral("拒绝\t没有这个商品: 无此商品");
        // With an amount and no price, the price would be 3 divided by 0. The entry is refused
        // while the cell is typed, so the message differs from the one for quantity 0 with a
        // price.
        QTest::newRow("amount at quantity 0")
            << doc(ok, QStringLiteral(R"("lines":[{"product":"商品01","quantity":"0","amount":"3"}])"))
            << QStringLiteral("拒绝\t数量为0时不能由金额计算单价,请先填写数量!");
        QTest::newRow("paid above payable")
            << doc(ok + QStringLiteral(R"(,"paid":"6.01")"), line) << QStringLiteral("拒绝\t有问题,实际付款金额超过了应付金额!");
        QTest::newRow("unknown employee") << doc(ok + QStringLiteral(R"(,"as":"无此人")"), line)
                                          << QStringLiteral("拒绝\t没有这个员工: 无此人");
        // This entry has no partner, since the counter return is not made out to one. It is
        // refused because the shared line types a price of 3 while the settings keep the price
        // fixed.
        QTest::newRow("retail return at a fixed price")
            << QStringLiteral(R"({"documents":[{"kind":"零售退货单","handler":"张三",%1}]})").arg(line)
            << QStringLiteral("拒绝\t对不起,系统已设置为不允许修改成交价或金额!");
        // A kind that cannot be kept as a draft is refused with its name, whatever its lines say.
        QTest::newRow("draft of a top-up")
            << QStringLiteral(R"({"documents":[{"action":"draft","kind":"会员充值",%1}]})").arg(line) << QStringLiteral("拒绝\t没有草稿: 会员充值");
        QTest::newRow("unknown draft") << QStringLiteral(R"({"documents":[{"action":"postDraft","number":"JH-无此单"}]})")
                                       << QStringLiteral("拒绝\t该单据不存在!");
        QTest::newRow("unknown template") << QStringLiteral(R"({"documents":[{"action":"postTemplate","name":"无此模板"}]})")
                                          << QStringLiteral("拒绝\t该单据不存在!");
    }
    void refusals()
    {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        const scenario::Scenario s = parsed(json);
        // parsed() only logs an error, so this check stops a row whose JSON is broken before its
        // missing entry is run.
        QCOMPARE(s.documents.size(), qsizetype(1));
        // Adds the row counts of journal, movements and drafts to the quantity in stock. One
        // number is enough to see that a refused entry added a row or put goods into stock; it is
        // taken before the run and again after it.
        const auto written = [] {
            return value("SELECT count(*) FROM dian.liushui WHERE userid=:userid") + value("SELECT count(*) FROM dian.spmingxi WHERE userid=:userid")
                   + value("SELECT count(*) FROM dian.caogao WHERE userid=:userid") + value("SELECT sum(kucun) FROM dian.kucun WHERE userid=:userid");
        };
        const double before = written();
        scenario::Runner run;
        QCOMPARE(runEntries(run, s), QStringList{expected});
        QCOMPARE(written(), before);
    }

    void malformedEntriesAreRefusedWhenRead_data()
    {
        // These entries are stopped by scenario::parse and never reach a runner. Entries are
        // counted from 1 in the message, and the first entry of each row is accepted, so the
        // number shows that reading went on to the second.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown action") << R"({"documents":[{"action":"reverse"},{"action":"void"}]})"
                                        << "document 2: unknown action \"void\"";
        // The first entry has a kind and nothing else and is still accepted when read. Missing
        // header fields are a matter for the run, as the refusals above show.
        QTest::newRow("new document without kind") << R"({"documents":[{"kind":"进货单"},{"action":"draft"}]})"
                                                   << "document 2: no kind";
    }
    void malformedEntriesAreRefusedWhenRead()
    {
        QFETCH(QString, json);
        QFETCH(QString, error);
        scenario::Scenario s;
        QString why;
        QVERIFY(!scenario::parse(json.toUtf8(), &s, &why));
        QCOMPARE(why, error);
    }

    void postedDocumentIsReversedByNumberOnce()
    {
        // The receipt comes to 4 × 2.5 + 3.33 = 13.33 with 5 paid, so the reversal has to take
        // back a payable and a payment that differ. "@1" stands for the number that the first
        // entry of this runner got.
        const scenario::Scenario s = parsed(QStringLiteral(R"({"documents":[
            {"kind":"进货单","partner":"供货商乙","warehouse":"分仓","handler":"张三","paid":"5",
             "lines":[{"product":"商品03","quantity":"4","price":"2.5"},{"product":"商品03","quantity":"1","amount":"3.33"}]},
            {"action":"reverse","number":"@1"},
            {"action":"reverse","number":"@1"},
            {"action":"reverse","number":"JH-无此单"}]})"));
        const QString before = books("商品03", "分仓", "供货商乙");
        scenario::Runner run;
        // The receipt is run on its own so that the books can be read between posting and
        // reversal. Without the check that they changed, equal books at the end would prove
        // nothing.
        const QString number = runEntries(run, s, 0, 1).first();
        QVERIFY2(number.startsWith("JH-"), qPrintable(number));
        QVERIFY(books("商品03", "分仓", "供货商乙") != before);

        // A reversal answers with the number of the document it reversed, not with a new one. The
        // second attempt on the same number and the attempt on an unknown one are refused with
        // different texts.
        QCOMPARE(runEntries(run, s, 1),
                 (QStringList{number, QStringLiteral("拒绝\t该单据已被红冲,不能再反冲!"), QStringLiteral("拒绝\t该单据不存在!")}));
        // Stock in quantity and value and the supplier's balances are back.
        QCOMPARE(books("商品03", "分仓", "供货商乙"), before);
        const QString mine = QStringLiteral("bianhao='%1'").arg(number);
        // Reversing deletes no rows here: the journal row and the two movements are marked hong=1,
        // two counter movements are added with hong=2, and the document lines change to 红. In
        // mingxi no row of the document may be left with hong=0.
        QCOMPARE(countOf("liushui", mine + " AND hong=1"), 1);
        QCOMPARE(countOf("djjintui", mine + " AND guozang='红'"), 2);
        QCOMPARE(countOf("spmingxi", mine + " AND hong=1"), 2);
        QCOMPARE(countOf("spmingxi", mine + " AND hong=2"), 2);
        QCOMPARE(countOf("mingxi", mine + " AND hong=0"), 0);
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    // Goods sent back post as a purchase return and are reversed by number;
    // what the warehouse does not hold, or a refund above the one due, is
    // refused with the screen's text.
    void purchaseReturnPostsAndIsReversed()
    {
        const QString head = QStringLiteral(R"("partner":"供货商丙","warehouse":"分仓","handler":"张三")");
        // The second entry sends back 4 pieces for 10 in total, with 6 of it refunded. The last
        // two are refused for one reason each: 100000 pieces are not in the warehouse, and 10.01
        // is a cent more than the 10 due.
        const scenario::Scenario s = parsed(QStringLiteral(R"({"documents":[
            {"kind":"进货单",%1,"lines":[{"product":"商品07","quantity":"5","price":"3"}]},
            {"kind":"退货单",%1,"paid":"6","lines":[{"product":"商品07","quantity":"4","amount":"10"}]},
            {"action":"reverse","number":"@2"},
            {"kind":"退货单",%1,"lines":[{"product":"商品07","quantity":"100000","price":"1"}]},
            {"kind":"退货单",%1,"paid":"10.01","lines":[{"product":"商品07","quantity":"1","amount":"10"}]}]})").arg(head));
        scenario::Runner run;
        QVERIFY(runEntries(run, s, 0, 1).first().startsWith("JH-"));
        // Read after the receipt and before the return. That is the state which the reversal has
        // to restore, and the two refused returns must not move it either.
        const QString before = books("商品07", "分仓", "供货商丙");
        const QString number = runEntries(run, s, 1, 2).first();
        QVERIFY2(number.startsWith("TH-"), qPrintable(number));
        const QString mine = QStringLiteral("bianhao='%1' AND lei='退货单'").arg(number);
        // The journal keeps the whole value of the return, 10, next to the 6 that was refunded.
        // The movement goes out in chuku with nothing in ruku.
        QCOMPARE(countOf("liushui", mine + " AND jine=10 AND jine2=6 AND hong=0"), 1);
        QCOMPARE(countOf("spmingxi", mine + " AND chuku=4 AND ruku=0 AND hong=0"), 1);
        QVERIFY(books("商品07", "分仓", "供货商丙") != before);

        QCOMPARE(runEntries(run, s, 2),
                 (QStringList{number, QStringLiteral("拒绝\t错误:第1行,商品07退货数量大于指定仓库的库存或指定仓库无此商品信息!"),
                              QStringLiteral("拒绝\t有问题,实际收款金额超过应收金额!")}));
        QCOMPARE(books("商品07", "分仓", "供货商丙"), before);
        QCOMPARE(countOf("spmingxi", mine + " AND hong=2"), 1);
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    // Transfers name the receiving warehouse in warehouse2; posted both ways
    // and reversed, the warehouses keep adding up to the product.
    void transfersPostAndReverse()
    {
        // The receipt brings 6 pieces for 10, which has no unit price exact in cents, so moving
        // part of the goods has to deal with rounding. Then 4 go out and 1 comes back; the
        // reversal takes back the 4, and the last entry names one warehouse on both sides.
        const scenario::Scenario s = parsed(QStringLiteral(R"({"documents":[
            {"kind":"进货单","partner":"供货商甲","warehouse":"总仓","handler":"张三",
             "lines":[{"product":"商品08","quantity":"6","amount":"10"}]},
            {"kind":"调拨单","warehouse":"总仓","warehouse2":"分仓","handler":"张三",
             "lines":[{"product":"商品08","quantity":"4","price":"1"}]},
            {"kind":"调拨单","warehouse":"分仓","warehouse2":"总仓","handler":"张三",
             "lines":[{"product":"商品08","quantity":"1"}]},
            {"action":"reverse","number":"@2"},
            {"kind":"调拨单","warehouse":"总仓","warehouse2":"总仓","handler":"张三",
             "lines":[{"product":"商品08","quantity":"1"}]}]})"));
        // The value of the product over all warehouses, read before the receipt. Transfers may
        // move value between warehouses but must not change this total, so at the end it may be
        // higher by the receipt's 10 only, even though the first transfer types a price of 1.
        const double total = value("SELECT k.zonge FROM dian.kucun k JOIN dian.shangpin p ON p.spid=k.spid AND p.userid=k.userid "
                                   "WHERE p.spming='商品08' AND k.userid=:userid");
        scenario::Runner run;
        const QStringList out = runEntries(run, s);
        QCOMPARE(out.size(), 5);
        for (int i : {1, 2})
            QVERIFY2(out[i].startsWith("DB-"), qPrintable(out[i]));
        QCOMPARE(out[3], out[1]);
        QCOMPARE(out[4], QStringLiteral("拒绝\t错误:发货仓库与收货仓库同名,请查询并确认!"));
        // Of the two posted transfers only the one going back still stands. The reversed one has a
        // single line but two counter movements, one for each warehouse. Both counts cover the
        // whole account, so no earlier test may post a transfer.
        QCOMPARE(countOf("liushui", QStringLiteral("lei='调拨单' AND hong=0")), 1);
        QCOMPARE(countOf("spmingxi", QStringLiteral("lei='调拨单' AND hong=2")), 2);
        QCOMPARE(value("SELECT k.zonge FROM dian.kucun k JOIN dian.shangpin p ON p.spid=k.spid AND p.userid=k.userid "
                       "WHERE p.spming='商品08' AND k.userid=:userid"),
                 money::round2(total + 10));
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    // Loss and overflow reports post from the file without fields of their
    // own, book their expense or income, and are reversed by number.
    void lossAndOverflowPostAndReverse()
    {
        const QString head = QStringLiteral(R"("warehouse":"总仓","handler":"张三")");
        // All entries share the header through %1, which arg() replaces wherever it occurs. The
        // quantity of 100000 in the last one is far above the stock, so it is refused whatever
        // earlier tests left in the warehouse.
        const scenario::Scenario s = parsed(QStringLiteral(R"({"documents":[
            {"kind":"进货单","partner":"供货商甲",%1,"lines":[{"product":"商品09","quantity":"6","amount":"12"}]},
            {"kind":"报损单",%1,"lines":[{"product":"商品09","quantity":"2","price":"2"}]},
            {"kind":"报溢单",%1,"lines":[{"product":"商品09","quantity":"1","price":"3"}]},
            {"action":"reverse","number":"@2"},
            {"kind":"报损单",%1,"lines":[{"product":"商品09","quantity":"100000","price":"1"}]}]})").arg(head));
        scenario::Runner run;
        const QStringList out = runEntries(run, s);
        QCOMPARE(out.size(), 5);
        QVERIFY2(out[1].startsWith("BS-"), qPrintable(out[1]));
        QVERIFY2(out[2].startsWith("BY-"), qPrintable(out[2]));
        QCOMPARE(out[3], out[1]);
        QCOMPARE(out[4], QStringLiteral("拒绝\t错误:第1行,商品09报损数量大于指定仓库的库存或指定仓库无此商品信息!"));
        // The loss of 2 at 2 is booked as an expense of 4 on Z002 and is marked hong=1 after its
        // reversal. The overflow of 1 at 3 stays as an income of 3 on S002 with hong=0, which
        // shows that the reversal touched only its own document.
        QCOMPARE(countOf("mingxi", QStringLiteral("bianhao='%1' AND shouzhi='支出' AND km_bianhao='Z002' AND jine=4 AND hong=1").arg(out[1])), 1);
        QCOMPARE(countOf("mingxi", QStringLiteral("bianhao='%1' AND shouzhi='收入' AND km_bianhao='S002' AND jine=3 AND hong=0").arg(out[2])), 1);
        QCOMPARE(countOf("spmingxi", QStringLiteral("bianhao='%1' AND hong=2").arg(out[1])), 1);
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    // Stocktakings count a warehouse from the file: the warehouse holds the
    // counts, the gain or loss is booked, the reversal takes it back, and a
    // negative count is refused with the screen's text.
    void stocktakingsPostAndReverse()
    {
        const QString head = QStringLiteral(R"("warehouse":"总仓","handler":"张三")");
        // A stocktaking line gives "count", the quantity found, and not a quantity to move. The
        // first count lowers the stock to 4 whatever was there after the receipt; the second
        // raises it from 4 to 5 and is then reversed.
        const scenario::Scenario s = parsed(QStringLiteral(R"({"documents":[
            {"kind":"进货单","partner":"供货商甲",%1,"lines":[{"product":"商品10","quantity":"6","amount":"12"}]},
            {"kind":"盘点单",%1,"lines":[{"product":"商品10","count":"4"}]},
            {"kind":"盘点单",%1,"lines":[{"product":"商品10","count":"5","price":"3"}]},
            {"action":"reverse","number":"@3"},
            {"kind":"盘点单",%1,"lines":[{"product":"商品10","count":"-1"}]}]})").arg(head));
        // What 总仓 holds of the product.
        const auto stock = [] {
            return value("SELECT k.kucun FROM dian.ckkucun k JOIN dian.shangpin p ON p.spid=k.spid AND p.userid=k.userid "
                         "JOIN dian.cangku c ON c.ckid=k.ckid AND c.userid=k.userid "
                         "WHERE p.spming='商品10' AND c.cangku='总仓' AND k.userid=:userid");
        };
        // Earlier tests may have left stock of this product, so the quantity the first count
        // should find is worked out from here as before + 6 and not taken as a fixed number.
        const double before = stock();
        scenario::Runner run;
        const QStringList out = runEntries(run, s);
        QCOMPARE(out.size(), 5);
        for (int i : {1, 2})
            QVERIFY2(out[i].startsWith("PD-"), qPrintable(out[i]));
        QCOMPARE(out[3], out[2]);
        QCOMPARE(out[4], QStringLiteral("拒绝\t错误:第1行,商品10数量不能小于0!"));
        // The first count stands, the second is taken back.
        QCOMPARE(stock(), 4.0);
        // A posted line keeps the quantity found in the books as shu1 and the counted one as shu2.
        // The first count found before + 6 and set 4, the second found 4 and set 5 at the typed
        // price of 3.
        QCOMPARE(countOf("djpandian", QStringLiteral("bianhao='%1' AND shu1=%2 AND shu2=4 AND guozang='过'").arg(out[1]).arg(before + 6)), 1);
        QCOMPARE(countOf("mingxi", QStringLiteral("bianhao='%1' AND shouzhi='支出' AND km_bianhao='Z002' AND hong=0").arg(out[1])), 1);
        QCOMPARE(countOf("djpandian", QStringLiteral("bianhao='%1' AND shu1=4 AND shu2=5 AND jia=3 AND guozang='红'").arg(out[2])), 1);
        // The reversed stocktaking keeps its lines in djpandian, marked 红, but has no row left in
        // pandian.
        QCOMPARE(countOf("pandian", QStringLiteral("bianhao='%1'").arg(out[2])), 0);
        QCOMPARE(countOf("spmingxi", QStringLiteral("bianhao='%1' AND hong=2").arg(out[2])), 1);
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    // Payments and receipts post over the accounts of their side and are reversed by number.
    void paymentsAndReceiptsPostAndReverse()
    {
        // An account can be given by name or by code: 杂费 and Z009 are the same one, so the payment
        // books two rows on it, 50 and 20. On a receipt 杂费 is not found, because it is an expense
        // account and receipts look among the income accounts.
        const scenario::Scenario s = parsed(QStringLiteral(R"({"documents":[
            {"kind":"付款单","partner":"供货商甲","handler":"张三","lines":[{"account":"杂费","amount":"50"},{"account":"Z009","amount":"20"}]},
            {"kind":"收款单","partner":"供货商甲","handler":"张三","lines":[{"account":"杂收","amount":"8"}]},
            {"kind":"收款单","partner":"供货商甲","handler":"张三","lines":[{"account":"杂费","amount":"8"}]},
            {"action":"reverse","number":"@1"}]})"));
        scenario::Runner run;
        const QStringList out = runEntries(run, s);
        QCOMPARE(out.size(), 4);
        QVERIFY2(out[0].startsWith("FK-"), qPrintable(out[0]));
        QVERIFY2(out[1].startsWith("SK-"), qPrintable(out[1]));
        QCOMPARE(out[2], QStringLiteral("拒绝\t没有这个科目: 杂费"));
        QCOMPARE(out[3], out[0]);
        QCOMPARE(countOf("mingxi", QStringLiteral("bianhao='%1' AND shouzhi='支出' AND km_bianhao='Z009' AND hong=1").arg(out[0])), 2);
        QCOMPARE(countOf("mingxi", QStringLiteral("bianhao='%1' AND shouzhi='收入' AND km_bianhao='S009' AND jine=8 AND hong=0").arg(out[1])), 1);
        // Both lines of the payment carry the document's total of 50 + 20 = 70, not their own
        // amounts.
        QCOMPARE(countOf("djkuan", QStringLiteral("bianhao='%1' AND guozang='红' AND yfu=70 AND yfud=70").arg(out[0])), 2);
    }

    void draftIsSavedThenPosted()
    {
        // The draft comes to 3 × 4 + 1 × 2.5 = 14.5. It says nothing about the payment; the entry
        // that posts it adds "paid":"5", so header fields can still be given at that point.
        const scenario::Scenario s = parsed(QStringLiteral(R"({"documents":[
            {"action":"draft","kind":"进货单","partner":"供货商甲","warehouse":"总仓","handler":"李四","memo":"草稿",
             "lines":[{"product":"商品05","quantity":"3","price":"4"},{"product":"商品06","quantity":"1","price":"2.5","note":"样品"}]},
            {"action":"postDraft","number":"@1","paid":"5"},
            {"action":"postDraft","number":"@1"}]})"));
        const QString before = books("商品05", "总仓", "供货商甲");
        scenario::Runner run;
        const QString number = runEntries(run, s, 0, 1).first();
        QVERIFY2(number.startsWith("JH-"), qPrintable(number));
        const QString mine = QStringLiteral("bianhao='%1'").arg(number);
        // A draft has its header in caogao and its lines in djjintui, the same table as posted
        // lines, told apart by guozang 草. Until it is posted there is no journal row and the books
        // stay as they were.
        QCOMPARE(countOf("caogao", mine + " AND lei='进货单' AND jine=14.5 AND beizhu='草稿'"), 1);
        QCOMPARE(countOf("djjintui", mine + " AND guozang='草'"), 2);
        QCOMPARE(countOf("djjintui", mine + " AND guozang='草' AND beizhu='样品'"), 1);
        QCOMPARE(countOf("liushui", mine), 0);
        QCOMPARE(books("商品05", "总仓", "供货商甲"), before);

        // Posted under its own number; the draft is gone, so a second post finds nothing.
        QCOMPARE(runEntries(run, s, 1), (QStringList{number, QStringLiteral("拒绝\t该单据不存在!")}));
        QCOMPARE(countOf("caogao", mine), 0);
        QCOMPARE(countOf("djjintui", mine + " AND guozang='草'"), 0);
        // The two lines exist once, now as posted ones. Draft rows left behind would keep the
        // number open for a second posting.
        QCOMPARE(countOf("djjintui", mine + " AND guozang='过'"), 2);
        // The memo comes from the draft and the 5 from the entry that posted it, so the two
        // sources are joined in one document.
        QCOMPARE(countOf("liushui", mine + " AND jine=14.5 AND jine2=5 AND beizhu='草稿'"), 1);
        QVERIFY(books("商品05", "总仓", "供货商甲") != before);
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    void templateIsSavedThenPostedAgainAndAgain()
    {
        // The lines come to 2 × 6 + 9.99 = 21.99, the amount both postings below must show.
        const QString lines = QStringLiteral(R"("lines":[{"product":"商品07","quantity":"2","price":"6"},{"product":"商品08","quantity":"1","amount":"9.99"}])");
        const scenario::Scenario s = parsed(QStringLiteral(R"({"documents":[
            {"action":"template","kind":"进货单","name":"每周进货","partner":"供货商丙","warehouse":"总仓","handler":"张三",%1},
            {"action":"template","kind":"进货单","name":"每周进货","partner":"供货商丙","warehouse":"总仓","handler":"张三",%1},
            {"action":"template","kind":"进货单","partner":"供货商丙","warehouse":"总仓","handler":"张三",%1},
            {"action":"postTemplate","name":"每周进货"},
            {"action":"postTemplate","name":"每周进货","paid":"0"}]})").arg(lines));
        scenario::Runner run;
        const QStringList out = runEntries(run, s);
        // A template is found by its name, so saving the same name twice is refused. The row
        // counts below show that the refused attempt added neither a header nor lines.
        QCOMPARE(out.mid(0, 2), (QStringList{QStringLiteral("每周进货"), QStringLiteral("拒绝\t该模板已存在!")}));
        // Without a name, the one the dialog proposes.
        QCOMPARE(out[2], QStringLiteral("模板2"));
        QCOMPARE(countOf("moban", "ming='每周进货' AND lei='进货单'"), 1);
        // Template lines are also kept in djjintui, with the template's name in place of a
        // document number and guozang 模.
        QCOMPARE(countOf("djjintui", "bianhao='每周进货' AND guozang='模'"), 2);
        // Each post is a new document with the template's partner, warehouse and lines.
        QVERIFY2(out[3].startsWith("JH-") && out[4].startsWith("JH-") && out[3] != out[4], qPrintable(out.join('|')));
        // The first posting names no payment and is paid in full, 21.99; the second says "0" and
        // is left unpaid. All else has to come from the template.
        for (int i : {3, 4}) {
            const QString mine = QStringLiteral("bianhao='%1'").arg(out[i]);
            QCOMPARE(countOf("liushui", mine + QStringLiteral(" AND jine=21.99 AND jine2=%1 AND dwid=(SELECT dwid FROM dian.danwei "
                                                              "WHERE danwei='供货商丙' AND userid=:userid)").arg(i == 3 ? "21.99" : "0")),
                     1);
            QCOMPARE(countOf("djjintui", mine + " AND guozang='过' AND ckid=(SELECT ckid FROM dian.cangku WHERE cangku='总仓' AND userid=:userid)"), 2);
        }
        // Unlike a draft, a template keeps its lines after posting, so it can be used again.
        QCOMPARE(countOf("djjintui", "bianhao='每周进货' AND guozang='模'"), 2);
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    void employeeActsWithTheirOwnRights()
    {
        const QString receipt = QStringLiteral(R"("kind":"进货单","partner":"供货商甲","warehouse":"总仓",)"
                                               R"("lines":[{"product":"商品09","quantity":"1","price":"1"}])");
        // "as" runs an entry as that employee. 李四 has the starting rights and gives no handler; 王五
        // had them replaced in initTestCase by level 1 on 进货单 alone. The last entry reverses the
        // first document without "as".
        const scenario::Scenario s = parsed(QStringLiteral(R"({"documents":[
            {"as":"李四",%1},
            {"as":"李四","action":"reverse","number":"@1"},
            {"as":"王五","handler":"王五",%1},
            {"as":"王五","action":"draft","handler":"王五",%1},
            {"action":"reverse","number":"@1"}]})").arg(receipt));
        const double journal = value("SELECT count(*) FROM dian.liushui WHERE userid=:userid");
        const double drafts = value("SELECT count(*) FROM dian.caogao WHERE userid=:userid");
        scenario::Runner run;
        const QStringList out = runEntries(run, s, 0, 4);
        // An ordinary user posts what the starting rights allow, as handler
        // and clerk; the reversal needs a right the user lacks.
        QVERIFY2(out[0].startsWith("JH-"), qPrintable(out[0]));
        // A subquery as text, pasted in for both employee columns below. Since the entry names no
        // handler, 李四 has to appear in ygid1 as well as in ygid2.
        const QString lisi = QStringLiteral("(SELECT ygid FROM dian.yuangong WHERE ming='李四' AND userid=:userid)");
        QCOMPARE(countOf("liushui", QStringLiteral("bianhao='%1' AND hong=0 AND ygid1=%2 AND ygid2=%2").arg(out[0], lisi)), 1);
        const QString refused = QStringLiteral("拒绝\t") + rights::kRefusal;
        // The reversal by 李四 and both the posting and the draft by 王五 give the same refusal. The
        // two counts below show that the only thing written was the first receipt.
        QCOMPARE(out.mid(1), (QStringList{refused, refused, refused}));
        QCOMPARE(value("SELECT count(*) FROM dian.liushui WHERE userid=:userid"), journal + 1);
        QCOMPARE(value("SELECT count(*) FROM dian.caogao WHERE userid=:userid"), drafts);
        // The runner's own administrator may.
        QCOMPARE(runEntries(run, s, 4), QStringList{out[0]});
        // Running entries as an employee must not leave that employee signed in, or the tests that
        // follow would be refused for lack of rights.
        QCOMPARE(theApp.m_strJibie, QStringLiteral("系统管理员"));
    }

    void everyKindTakesItsFormFromItsKind_data()
    {
        QTest::addColumn<QString>("name");
        // The rows come from the program's own list, so a kind added there is tested without a
        // change here.
        for (const doc::DocKind& k : doc::allKinds())
            QTest::newRow(qPrintable(k.name)) << k.name;
    }
    void everyKindTakesItsFormFromItsKind()
    {
        QFETCH(QString, name);
        // The name comes from allKinds(), so the lookup finds a kind and the pointer can be used
        // directly.
        const doc::DocKind& k = *doc::kindByName(name);
        // Every field and cell typed; the kind takes what its form has.
        // A receipt's lines are income accounts.
        const QString account = k.ledgerDirection == QStringLiteral("收入") && k.ledgerCode.isEmpty() ? QStringLiteral("杂收")
                                                                                                     : QStringLiteral("杂费");
        // One line with a product and an account, so the same text suits goods documents and
        // payment documents; which of the two is used depends on the list. The values agree with
        // each other: 2 × 3.5 is the amount of 7.
        const QString line = QStringLiteral(R"([{"product":"商品01","account":"%1","quantity":"2","price":"3.5",)"
                                            R"("discount":"90","amount":"7","note":"行备注"}])").arg(account);
        // %2 stands in both "lines" and "lines2", so kinds with two lists get the same line in
        // each.
        const scenario::Scenario s = parsed(QStringLiteral(R"({"documents":[{"kind":"%1","partner":"供货商甲","handler":"张三",)"
                                                           R"("warehouse":"总仓","warehouse2":"分仓","store":"总店","member":"H0001",)"
                                                           R"("payMethod":"现金付款","memo":"备注","payable":"50","paid":"50",)"
                                                           R"("lines":%2,"lines2":%2}]})").arg(name, line));
        scenario::Runner run;
        // Replaces the behaviour the runner would take for a kind. With AnyKind no rule of a kind
        // can refuse the made-up values, so the test is about how the form is filled and stored.
        run.behaviours = [](const doc::DocKind& kind) { return std::make_unique<AnyKind>(kind); };
        const scenario::Outcome o = run.run(s.documents.first());
        QVERIFY2(o.done(), qPrintable(o.text()));

        // Declared before the session, which works with this object, so that it is destroyed after
        // it.
        AnyKind b(k);
        doc::DocumentSession posted(k, b);
        QVERIFY(posted.readStored(o.result, doc::kPosted));
        const doc::Header& h = posted.head();
        QCOMPARE(h.partner, b.hasPartner() ? QStringLiteral("供货商甲") : QString());
        QCOMPARE(h.handler, QStringLiteral("张三"));
        QCOMPARE(h.warehouse, b.hasWarehouse() ? QStringLiteral("总仓") : QString());
        QCOMPARE(h.warehouse2, b.hasWarehouse2() ? QStringLiteral("分仓") : QString());
        QCOMPARE(h.store, b.hasStore() ? QStringLiteral("总店") : QString());
        // The member is compared only as present or absent, because the id depends on the order in
        // which members were loaded.
        QCOMPARE(h.hyid != 0, scenario::kindKeeps(k, "hyid"));
        QCOMPARE(h.payMethod, scenario::kindKeeps(k, "fsid") ? QStringLiteral("现金付款") : QString());
        for (const doc::LineTable& t : k.tables) {
            const QList<doc::Line>& lines = posted.document().list(t.list);
            // Blank lines do not count as filled, so this shows that the entry's one line arrived
            // once in this list.
            QCOMPARE(doc::Document::filled(lines), 1);
            const doc::Line& l = lines.first();
            // A cell the grid lacks is not typed; columns the kind keeps its own way are its behaviour's.
            const auto keeps = [&](const char* column) { return doc::tableHas(t.table, QLatin1String(column)); };
            // Tells whether the grid of this list has a column for the field. That is a separate
            // question from `keeps`: a table may have a column the grid does not show, and then
            // the value typed in the entry must not turn up in it.
            const auto shows = [&](const char* field) {
                return std::any_of(k.gridOf(t.list).cbegin(), k.gridOf(t.list).cend(),
                                   [field](const doc::GridColumn& c) { return c.field == QLatin1String(field); });
            };
            if (l.isProduct()) {
                QCOMPARE(l.name(), QStringLiteral("商品01"));
                if (keeps("shu"))
                    QCOMPARE(l.shu, QStringLiteral("2"));
                QCOMPARE(l.jia, QStringLiteral("3.5"));
                // Where the grid shows the discount, it follows the price typed after it.
                if (keeps("zhekou"))
                    QCOMPARE(l.zhekou, shows("zhekou") ? QString::number(doc::discountOf(3.5, l.product.value("linshou").toDouble()))
                                                       : QStringLiteral("0"));
            } else {
                QCOMPARE(l.accountName, account);
            }
            // Compared as a number, since the text may be written as 7 or 7.00.
            if (keeps("jine"))
                QCOMPARE(money::parse(l.jine), 7.0);
            // A kind whose table has beizhu but whose grid does not show it has to store a blank
            // note and not the typed one.
            if (keeps("beizhu"))
                QCOMPARE(l.beizhu, shows("beizhu") ? QStringLiteral("行备注") : QString());
        }
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    // The same receipt in the file format posts and gets the next number.
    void acceptedDocumentPrintsItsNumber()
    {
        const scenario::Scenario s = parsed(QStringLiteral(R"({"documents":[{"kind":"进货单","partner":"供货商甲","warehouse":"总仓",)"
                                                           R"("handler":"张三","lines":[{"product":"商品01","quantity":"2","amount":"7"}]}]})"));
        scenario::Runner run;
        const scenario::Outcome o = run.run(s.documents.first());
        QVERIFY2(o.done(), qPrintable(o.refusal));
        QVERIFY(o.text().startsWith(QStringLiteral("JH-")));
        QCOMPARE(value(QStringLiteral("SELECT jine FROM dian.liushui WHERE bianhao='%1' AND userid=:userid").arg(o.result)), 7.0);
    }

    // A sale with its store and payment method posts through the runner, its
    // statistics with it.
    void salePostsThroughTheRunner()
    {
        const scenario::Scenario s = parsed(QStringLiteral(
            R"({"documents":[{"kind":"销售单","partner":"客户甲","store":"总店","warehouse":"总仓","handler":"张三",)"
            R"("payMethod":"现金付款","lines":[{"product":"商品01","quantity":"2","discount":"50"}]}]})"));
        scenario::Runner run;
        const scenario::Outcome o = run.run(s.documents.first());
        QVERIFY2(o.done(), qPrintable(o.text()));
        QVERIFY(o.text().startsWith(QStringLiteral("XS-")));
        const QString where = QStringLiteral(" WHERE bianhao='%1' AND userid=:userid").arg(o.result);
        // The line gives no price, only a discount of 50, so the amount depends on the product's
        // own price. It is checked to be above 0 and then used as the measure for the statistics,
        // which have to hold the same amount.
        const double amount = value("SELECT jine FROM dian.liushui" + where);
        QVERIFY(amount > 0);
        QCOMPARE(value("SELECT jine FROM dian.spxsmingxi" + where), amount);
        QCOMPARE(value("SELECT zhekou FROM dian.djxiaoshou" + where), 50.0);
        QCOMPARE(value("SELECT fsid FROM dian.spxsmingxi" + where),
                 value("SELECT fsid FROM dian.spxsfangshi WHERE fangshi='现金付款' AND userid=:userid"));
        QCOMPARE(value("SELECT did FROM dian.djxiaoshou" + where), value("SELECT did FROM dian.dian WHERE ming='总店' AND userid=:userid"));
        QCOMPARE(docfixture::invariantFault(), QString());

        // Reversed by number as the journal's command does it.
        scenario::DocSpec reverse;
        // An entry can also be built in code. It carries the document number itself here, where a
        // file would say "@1".
        reverse.action = scenario::kReverse;
        reverse.number = o.result;
        const scenario::Outcome back = run.run(reverse);
        QVERIFY2(back.done(), qPrintable(back.text()));
        QCOMPARE(value("SELECT hong FROM dian.liushui" + where), 1.0);
        // The smallest hong over the statistics rows of the sale is 1, so not one of them is left
        // unreversed.
        QCOMPARE(value("SELECT min(hong) FROM dian.spxsmingxi" + where), 1.0);
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    // Sales returns post through the runner: goods the records show as sold
    // to the customer in the store ask nothing; more than the store sold is
    // asked about, refused on No and posted when the entry answers Yes.
    void salesReturnPostsThroughTheRunner()
    {
        const QString head = QStringLiteral(R"("partner":"客户甲","store":"总店","warehouse":"总仓","handler":"张三","payMethod":"现金付款")");
        // "yes" lists the questions this entry answers with Yes, by their exact text; a question
        // not listed counts as No. The store sells 3 and takes 2 back without a question. A second
        // return of 2 is above the 1 that is left, so it is asked about and refused; the fourth
        // entry is the same return with the answer given.
        const scenario::Scenario s = parsed(QStringLiteral(
            R"({"documents":[{"kind":"销售单",%1,"yes":["%3"],"lines":[{"product":"商品02","quantity":"3","price":"5"}]},)"
            R"({"kind":"销售退货单",%1,"lines":[{"product":"商品02","quantity":"2","price":"5"}]},)"
            R"({"kind":"销售退货单",%1,"lines":[{"product":"商品02","quantity":"2","price":"5"}]},)"
            R"({"kind":"销售退货单",%1,"yes":["%2"],"lines":[{"product":"商品02","quantity":"2","price":"5"}]}]})")
                                                .arg(head, doc::msg::returnAboveStoreSales("1", QStringLiteral("总店"), QStringLiteral("商品02")),
                                                     doc::msg::saleStockShort("1", QStringLiteral("商品02"))));
        scenario::Runner run;
        const QStringList out = runEntries(run, s);
        QCOMPARE(out.size(), qsizetype(4));
        QVERIFY2(out[0].startsWith(QStringLiteral("XS-")), qPrintable(out[0]));
        QVERIFY2(out[1].startsWith(QStringLiteral("XST-")), qPrintable(out[1]));
        // A question answered No makes the entry a refusal, with the question as its text.
        QCOMPARE(out[2], QStringLiteral("拒绝\t") + doc::msg::returnAboveStoreSales("1", QStringLiteral("总店"), QStringLiteral("商品02")));
        QVERIFY2(out[3].startsWith(QStringLiteral("XST-")) && out[3] != out[1], qPrintable(out[3]));
        const QString where = QStringLiteral(" WHERE bianhao='%1' AND userid=:userid").arg(out[3]);
        // Two pieces at 5 make 10. The same amount has to be in the document's fjine, and the
        // quantity of 2 in the statistics as tuihuo and in the stock movement as ruku.
        QCOMPARE(value("SELECT jine FROM dian.liushui" + where), 10.0);
        QCOMPARE(value("SELECT tuihuo FROM dian.spxsmingxi" + where), 2.0);
        QCOMPARE(value("SELECT fjine FROM dian.djxiaoshoutui" + where), 10.0);
        QCOMPARE(value(QStringLiteral("SELECT ruku FROM dian.spmingxi WHERE bianhao='%1' AND hong=0 AND userid=:userid").arg(out[3])), 2.0);
        // The sale's 3 less the two returns of 2.
        QCOMPARE(value("SELECT s.shu FROM dian.spxsdian s JOIN dian.shangpin p ON p.spid=s.spid AND p.userid=s.userid "
                       "WHERE p.spming='商品02' AND s.userid=:userid"),
                 -1.0);
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    // Counter sales through the counter: a member's card type with points,
    // a sale posted at once and paid from the stored value, one kept unsettled.
    void counterSalesPostThroughTheRunner()
    {
        addPointsMember();
        // The entries type no price, so the sale uses the product's chengjiao. Reading it here
        // keeps the expected amounts right whatever price the master data holds.
        const double price = value("SELECT chengjiao FROM dian.shangpin WHERE spming='商品01' AND userid=:userid");
        const QString amount = QString::number(2 * price);
        // The receipt comes first so that there are goods to sell. The second entry is posted at
        // once, its full amount of twice the price taken from the card; the third is not posted
        // directly and stays among the unsettled sales.
        const scenario::Scenario s = parsed(QStringLiteral(
            R"({"documents":[{"kind":"进货单","partner":"供货商甲","warehouse":"总仓","handler":"张三",)"
            R"("lines":[{"product":"商品01","quantity":"5","amount":"10"}]},)"
            R"({"kind":"零售单","store":"总店","warehouse":"总仓","handler":"张三","member":"H0009",)"
            R"("directPost":"true","cardAmount":"%1","lines":[{"product":"商品01","quantity":"2"}]},)"
            R"({"kind":"零售单","store":"总店","warehouse":"总仓","handler":"张三","directPost":"false","tendered":"1000",)"
            R"("lines":[{"product":"商品01","quantity":"1"}]}]})").arg(amount));
        scenario::Runner run;
        QVERIFY(run.run(s.documents[0]).done());
        const scenario::Outcome posted = run.run(s.documents[1]);
        QVERIFY2(posted.done(), qPrintable(posted.text()));
        QVERIFY(posted.text().startsWith(QStringLiteral("LS-")));
        const QString where = QStringLiteral(" WHERE bianhao='%1' AND userid=:userid").arg(posted.result);
        QCOMPARE(value("SELECT jine FROM dian.liushui" + where), 2 * price);
        QCOMPARE(value("SELECT jine2 FROM dian.hyczmx" + where), 2 * price);
        // The card was loaded with 500 by addPointsMember, and nothing before this sale used it,
        // so what is left is 500 less the amount of the sale.
        QCOMPARE(value("SELECT yfjine FROM dian.hy WHERE bianhao='H0009' AND userid=:userid"), 500 - 2 * price);
        const scenario::Outcome kept = run.run(s.documents[2]);
        QVERIFY2(kept.done(), qPrintable(kept.text()));
        // The unsettled sale has a number but is kept in djlinshoujc.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM dian.djlinshoujc WHERE bianhao='%1' AND userid=:userid").arg(kept.result)), 1.0);
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    // The generated counter sales of a second store post in that store's
    // account, at its own store, which is bound to the computer the runner
    // stands for; none of the first account's rows is written.
    void generatedCounterSalesPostInASecondAccount()
    {
        const scenario::Scenario s = scenario::generateCounterSales(40, 20261218);
        const QString first = theApp.m_strUserId, computer = theApp.m_strShibie;
        // The same query is run before and after the block, both times with the first account in
        // force. Count and sum together show that the journal of that account did not change.
        const Sql journal("SELECT count(*) AS n, sum(jine) AS total FROM dian.liushui WHERE userid=:userid");
        CAdoConn conn;
        const CRecordset before = conn.GetRecordSet(journal);
        {
            // A failing QVERIFY2 leaves the function at once. The guard restores account and
            // computer on that path too; otherwise the tests that follow would run in the second
            // account.
            const auto back = qScopeGuard([&] {
                theApp.m_strUserId = first;
                theApp.m_strShibie = computer;
            });
            // Both values have to be switched before loadMaster: the rows go to the current
            // account, and the store 二店 is bound to the computer named in m_strShibie, which the
            // check below reads back.
            theApp.m_strUserId = QStringLiteral("2");
            theApp.m_strShibie = QStringLiteral("second-pc");
            QString error;
            QVERIFY2(scenario::loadMaster(conn, s.master, &error), qPrintable(error));
            QCOMPARE(conn.Scalar(Sql("SELECT shibie FROM dian.dian WHERE ming=:m AND userid=:userid").bind("m", QStringLiteral("二店"))).toString(),
                     QStringLiteral("second-pc"));
            scenario::Runner run;
            // Adds up the quantities of all lines, to be compared with what left the stock. No
            // document was posted in this account before, so the totals below need no filter by
            // number.
            double sold = 0;
            for (const scenario::DocSpec& d : s.documents) {
                const scenario::Outcome o = run.run(d);
                QVERIFY2(o.done(), qPrintable(o.text()));
                QVERIFY2(o.result.startsWith(QStringLiteral("LS-")), qPrintable(o.result));
                for (const scenario::LineSpec& l : d.lines)
                    sold += l.quantity.toDouble();
            }
            QCOMPARE(value("SELECT count(*) FROM dian.liushui WHERE lei='零售单' AND hong=0 AND userid=:userid"), 40.0);
            QCOMPARE(value("SELECT sum(chuku) FROM dian.spmingxi WHERE userid=:userid"), sold);
            // Called inside the block, while the second account is still in force, so that it is
            // this account's books that are checked.
            QCOMPARE(docfixture::invariantFault(), QString());
        }
        const CRecordset after = conn.GetRecordSet(journal);
        QCOMPARE(after.toDouble("n"), before.toDouble("n"));
        QCOMPARE(after.toDouble("total"), before.toDouble("total"));
    }

    // A counter return posts through the runner: goods back at the average
    // cost, the refund in the journal and the ledger.
    void counterReturnsPostThroughTheRunner()
    {
        // The entry names no sale, so the program may ask whether goods that were never sold, or
        // not sold in this store, are to be taken back. Both questions are answered in advance,
        // because which of them comes up depends on the sales posted by earlier tests.
        const scenario::Scenario s = parsed(QStringLiteral(
            R"({"documents":[{"kind":"进货单","partner":"供货商甲","warehouse":"总仓","handler":"张三",)"
            R"("lines":[{"product":"商品01","quantity":"5","amount":"10"}]},)"
            R"({"kind":"零售退货单","store":"总店","warehouse":"总仓","handler":"张三","tendered":"100","yes":["%1","%2"],)"
            R"("lines":[{"product":"商品01","quantity":"2"}]}]})")
                                                .arg(doc::msg::returnNeverSold("1", QStringLiteral("商品01")),
                                                     doc::msg::returnNotSoldInStore("1", QStringLiteral("总店"), QStringLiteral("商品01"))));
        scenario::Runner run;
        QVERIFY(run.run(s.documents[0]).done());
        const double price = value("SELECT chengjiao FROM dian.shangpin WHERE spming='商品01' AND userid=:userid");
        const QString stock = QStringLiteral("SELECT kucun FROM dian.kucun WHERE spid=(SELECT spid FROM dian.shangpin "
                                             "WHERE spming='商品01' AND userid=:userid) AND userid=:userid");
        // Read after the receipt, so the only change still to come is the 2 pieces of the return.
        const double before = value(stock);
        const scenario::Outcome posted = run.run(s.documents[1]);
        QVERIFY2(posted.done(), qPrintable(posted.text()));
        QVERIFY(posted.text().startsWith(QStringLiteral("LST-")));
        const QString where = QStringLiteral(" WHERE bianhao='%1' AND userid=:userid").arg(posted.result);
        // The refund is twice the product's price, in the journal and in the ledger alike. The 100
        // given as "tendered" is stored on the document as fkjine and does not change that amount.
        QCOMPARE(value("SELECT jine FROM dian.liushui" + where), 2 * price);
        QCOMPARE(value("SELECT jine FROM dian.mingxi" + where), 2 * price);
        QCOMPARE(value("SELECT fkjine FROM dian.djlinshoutui" + where), 100.0);
        QCOMPARE(value(stock), before + 2);
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    // A counter return takes a posted counter sale over by its number (`sale`,
    // "@N"): the sale's header, member and lines, trimmed to the products the
    // entry names with the quantities that come back; the sale's card
    // payment goes back onto the card first. A product the sale does not
    // have, and a number that is no posted counter sale, are refused.
    void counterReturnTakesASaleOver()
    {
        addPointsMember();
        const double price = value("SELECT chengjiao FROM dian.shangpin WHERE spming='商品03' AND userid=:userid");
        const QString above = doc::msg::returnAboveStoreSales("1", QStringLiteral("总店"), QStringLiteral("商品03"));
        // The sale has 2 of 商品03 and 1 of 商品04, and the card pays for the two 商品03. The first
        // return names only 商品03 with quantity 1, so 商品04 has to drop out. The next asks for a
        // product the sale does not have, and the last for a number that is not there.
        const scenario::Scenario s = parsed(QStringLiteral(
            R"({"documents":[{"kind":"进货单","partner":"供货商甲","warehouse":"总仓","handler":"张三",)"
            R"("lines":[{"product":"商品03","quantity":"5","amount":"10"},{"product":"商品04","quantity":"5","amount":"10"}]},)"
            R"({"kind":"零售单","store":"总店","warehouse":"总仓","handler":"张三","member":"H0009","directPost":"true",)"
            R"("cardAmount":"%1","tendered":"1000","lines":[{"product":"商品03","quantity":"2"},{"product":"商品04","quantity":"1"}]},)"
            R"({"kind":"零售退货单","sale":"@2","yes":["%2"],"lines":[{"product":"商品03","quantity":"1"}]},)"
            R"({"kind":"零售退货单","sale":"@2","lines":[{"product":"商品05","quantity":"1"}]},)"
            R"({"kind":"零售退货单","sale":"LS-1999-01-01-001"}]})")
                                                .arg(QString::number(2 * price), above));
        scenario::Runner run;
        const QStringList out = runEntries(run, s);
        QVERIFY2(out[1].startsWith(QStringLiteral("LS-")) && out[2].startsWith(QStringLiteral("LST-")), qPrintable(out.join('|')));
        QCOMPARE(out.mid(3), (QStringList{QStringLiteral("拒绝\t零售单中没有这个商品: 商品05"), QStringLiteral("拒绝\t该单据不存在!")}));
        const QString where = QStringLiteral(" WHERE bianhao='%1' AND userid=:userid").arg(out[2]);
        QCOMPARE(value("SELECT count(*) FROM dian.djlinshoutui" + where), 1.0);
        // The return entry gives no member, yet H0009 has to be on the row: it comes from the
        // sale, whose number is kept in yuandan.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM dian.djlinshoutui WHERE bianhao='%1' AND yuandan='%2' AND shu=1 "
                                      "AND hyid=(SELECT hyid FROM dian.hy WHERE bianhao='H0009' AND userid=:userid) AND spid="
                                      "(SELECT spid FROM dian.shangpin WHERE spming='商品03' AND userid=:userid) AND userid=:userid")
                           .arg(out[2], out[1])),
                 1.0);
        // One piece comes back, so the refund is the price once. That is less than the card paid,
        // so all of it goes back onto the card as a negative jine2 and the ledger amount is 0.
        QCOMPARE(value("SELECT sfjine FROM dian.djlinshoutui" + where), price);
        // Back onto the card the sale was paid from.
        QCOMPARE(value("SELECT jine2 FROM dian.hyczmx" + where), -price);
        QCOMPARE(value("SELECT jine FROM dian.mingxi" + where), 0.0);
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    // A sale is given back no more than once through the runner: a counter
    // return naming the sale takes over what its posted returns left; a
    // line above that, and a sale all given back, are refused entries.
    void counterReturnTakesOverWhatIsLeft()
    {
        // The sale has 2 of 商品03 and 1 of 商品04. After a return of one 商品03, asking for 2 is more
        // than the 1 left. The fifth entry names no lines and takes all that remains, one of each;
        // the sixth then finds nothing left.
        const scenario::Scenario s = parsed(QStringLiteral(
            R"({"documents":[{"kind":"进货单","partner":"供货商甲","warehouse":"总仓","handler":"张三",)"
            R"("lines":[{"product":"商品03","quantity":"5","amount":"10"},{"product":"商品04","quantity":"5","amount":"10"}]},)"
            R"({"kind":"零售单","store":"总店","warehouse":"总仓","handler":"张三","directPost":"true",)"
            R"("lines":[{"product":"商品03","quantity":"2"},{"product":"商品04","quantity":"1"}]},)"
            R"({"kind":"零售退货单","sale":"@2","lines":[{"product":"商品03","quantity":"1"}]},)"
            R"({"kind":"零售退货单","sale":"@2","lines":[{"product":"商品03","quantity":"2"}]},)"
            R"({"kind":"零售退货单","sale":"@2"},)"
            R"({"kind":"零售退货单","sale":"@2"}]})"));
        scenario::Runner run;
        const QStringList out = runEntries(run, s);
        QCOMPARE(out.size(), qsizetype(6));
        const QString sale = out[1];
        QVERIFY2(sale.startsWith(QStringLiteral("LS-")) && out[2].startsWith(QStringLiteral("LST-")) && out[4].startsWith(QStringLiteral("LST-")),
                 qPrintable(out.join('|')));
        // The text names the line, the product, the sale and the quantity that can still come
        // back, which is 2 − 1 = 1.
        QCOMPARE(out[3], QStringLiteral("拒绝\t") + retail::msg::returnAboveSale("1", QStringLiteral("商品03"), sale, "1"));
        QCOMPARE(out[5], QStringLiteral("拒绝\t") + retail::msg::kSaleAllReturned);
        // The second return took what the first left: 商品03 1 and 商品04 1.
        const QString where = QStringLiteral(" WHERE yuandan='%1' AND userid=:userid").arg(sale);
        // One piece from the first return and two from the second make the 3 sold. The refused
        // entries in between must not add to it.
        QCOMPARE(value("SELECT sum(shu) FROM dian.djlinshoutui" + where), 3.0);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM dian.djlinshoutui WHERE bianhao='%1' AND userid=:userid").arg(out[4])), 2.0);
        // The two refunds together have to equal the amount of the sale, so giving goods back in
        // parts returns neither more nor less than was paid.
        QCOMPARE(value(QStringLiteral("SELECT sum(jine) FROM dian.liushui WHERE bianhao IN ('%1', '%2') AND userid=:userid").arg(out[2], out[4])),
                 value(QStringLiteral("SELECT jine FROM dian.liushui WHERE bianhao='%1' AND userid=:userid").arg(sale)));
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    // A sales exchange posts through the runner: the goods back in `lines`,
    // the goods out of `warehouse2` in `lines2`, the agreed difference as `paid`.
    void salesExchangePostsThroughTheRunner()
    {
        const QString notSold = doc::msg::exchangeNotSoldInStore("1", QStringLiteral("总店"), QStringLiteral("商品02"));
        const QString shortOf = doc::msg::exchangeStockShort("1", QStringLiteral("商品01"));
        // One piece worth 5 comes back and two at 4 go out, so the customer owes 8 − 5 = 3, of
        // which 2 is agreed as "paid". The two questions, goods not sold in this store and stock
        // too low, are answered Yes in advance.
        const scenario::Scenario s = parsed(QStringLiteral(
            R"({"documents":[{"kind":"销售换货单","partner":"","store":"总店","warehouse":"总仓","warehouse2":"总仓","handler":"张三",)"
            R"("paid":"2","yes":["%1","%2"],"lines":[{"product":"商品02","quantity":"1","price":"5"}],)"
            R"("lines2":[{"product":"商品01","quantity":"2","price":"4"}]}]})")
                                                .arg(notSold, shortOf));
        scenario::Runner run;
        const QStringList out = runEntries(run, s);
        QCOMPARE(out.size(), qsizetype(1));
        QVERIFY2(out[0].startsWith(QStringLiteral("XSH-")), qPrintable(out[0]));
        const QString where = QStringLiteral(" WHERE bianhao='%1' AND userid=:userid").arg(out[0]);
        QCOMPARE(value("SELECT jine FROM dian.liushui" + where), 3.0);
        QCOMPARE(value("SELECT jine2 FROM dian.liushui" + where), 2.0);
        // The two sides of an exchange are kept in separate tables: the goods coming back in
        // djxshuant and the goods going out in djxshuans.
        QCOMPARE(value("SELECT shu FROM dian.djxshuant" + where), 1.0);
        QCOMPARE(value("SELECT shu FROM dian.djxshuans" + where), 2.0);
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    // Both order kinds are saved through their confirm; an order moves no stock and no money.
    void ordersAreSaved()
    {
        // The orders come to 3 × 1.1 = 3.3 and 2 × 2.5 = 5. The third has quantity 0 and is
        // refused; its message covers a price of 0 as well.
        const scenario::Scenario s = parsed(QStringLiteral(R"({"documents":[
            {"kind":"进货订单","partner":"供货商甲","warehouse":"总仓","handler":"张三","lines":[{"product":"商品01","quantity":"3","price":"1.1"}]},
            {"kind":"销售订单","partner":"客户甲","warehouse":"总仓","handler":"张三","lines":[{"product":"商品01","quantity":"2","price":"2.5"}]},
            {"kind":"销售订单","partner":"客户甲","warehouse":"总仓","handler":"张三","lines":[{"product":"商品01","quantity":"0","price":"2.5"}]}]})"));
        const double journal = value("SELECT count(*) FROM dian.liushui WHERE userid=:userid");
        scenario::Runner run;
        const QStringList out = runEntries(run, s);
        QCOMPARE(out.size(), qsizetype(3));
        QVERIFY2(out[0].startsWith("JHD-"), qPrintable(out[0]));
        QVERIFY2(out[1].startsWith("XSD-"), qPrintable(out[1]));
        QCOMPARE(out[2], QStringLiteral("拒绝\t错误:第1行,商品01单价或数量为0!"));
        // The purchase order is checked through its header row in dingdan and the sales order
        // through its line in djdingdan, both by number and kind. The tolerance in QCOMPARE
        // matters here, since 3 × 1.1 is not exactly 3.3 as a double.
        QCOMPARE(value(QStringLiteral("SELECT jine FROM dian.dingdan WHERE bianhao='%1' AND lei='进货订单' AND userid=:userid").arg(out[0])), 3.3);
        QCOMPARE(value(QStringLiteral("SELECT yfu FROM dian.djdingdan WHERE bianhao='%1' AND lei='销售订单' AND userid=:userid").arg(out[1])), 5.0);
        QCOMPARE(value("SELECT count(*) FROM dian.liushui WHERE userid=:userid"), journal);
    }
};

MIRL_TEST_GUILESS_MAIN(TestScenarioRunner)
#include "tst_scenariorunner.moc"

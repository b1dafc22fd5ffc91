// Goods out at the average cost and the sales statistics, on both engines:
// the stock rows an issue leaves (and a reversal gives back), the cost and
// margin of a sold line from each source of the cost, the running totals of
// sold and returned lines, the year rows, two computers counting the same
// product at once, and the statistics of a posting that reads its lines'
// stock changes.
#include "DocFixture.h"
#include "SaleFixture.h"
#include "data/AdoConn.h"
#include "data/Dialect.h"
#include "data/Money.h"
#include "data/UnitOfWork.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/PostingRows.h"
#include "documents/Reversal.h"
#include "documents/SalesStats.h"
#include "documents/StockLedger.h"
#include "support/Overlap.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QSqlRecord>
#include <QtTest>

using namespace docfixture;
using salefixture::sp;

namespace {
const QString kSale = QStringLiteral("销售单");
// Several tests rest on this moment: its March date decides which month pair of the year row takes
// a line, and it is the time takeBack is given to find a document's rows again.
const QDateTime kMarch(QDate(2024, 3, 10), QTime(10, 30, 0));

// A product's stock row and its warehouse rows (quantity, jia, value; an
// empty list: no row).
void stockRows(const QList<double>& product, const QList<double>& w1, const QList<double>& w2)
{
    // The product row is inserted as given, not summed from the warehouses, so a case has to
    // supply figures that agree: warehouses at 10 for 100 and 10 for 60 need a product row of 20
    // for 160, which makes its jia 8.
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, %2, %3, %4)")
                     .arg(sp()).arg(product[0]).arg(product[1]).arg(product[2])));
    const qint64 ckids[] = {ids().warehouse, ids().warehouse2};
    const QList<double>* rows[] = {&w1, &w2};
    for (int i = 0; i < 2; ++i)
        if (!rows[i]->isEmpty())
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, %3, %4, %5)")
                             .arg(sp()).arg(ckids[i]).arg((*rows[i])[0]).arg((*rows[i])[1]).arg((*rows[i])[2])));
}

// (quantity, jia, value) of a stock row.
QList<double> row(const QString& table, const QString& where)
{
    // The list stays empty when no row matches, so a warehouse without a row compares equal to an
    // empty list. Only jia is rounded, to six places; quantity and value must match as they are
    // stored.
    QList<double> out;
    CAdoConnYonghu any;
    any.ForEach(Sql(QStringLiteral("SELECT kucun, jia, zonge FROM dian.%1 WHERE userid=1 AND %2").arg(table, where)),
                [&out](const QSqlRecord& r) {
                    // Returning false ends the walk after the first row, so the caller's condition
                    // has to name a single row.
                    out = {r.value(0).toDouble(), money::round6(r.value(1).toDouble()), r.value(2).toDouble()};
                    return false;
                });
    return out;
}

// Every stock row's quantity and value, for comparing before and after.
QString stockLevels()
{
    // Product rows carry 0 as their warehouse, so each sorts ahead of its own warehouse rows.
    // Warehouse rows with neither quantity nor value are left out: an issue may create such a row
    // and its reversal empties it again, and that has to read the same as a row that never
    // existed. The cost is not part of the text, so a changed jia alone does not show here.
    QStringList out;
    CAdoConnYonghu any;
    any.ForEach(Sql("SELECT spid, 0, kucun, zonge FROM dian.kucun WHERE userid=1 UNION ALL "
                    "SELECT spid, ckid, kucun, zonge FROM dian.ckkucun WHERE userid=1 AND (kucun<>0 OR zonge<>0) ORDER BY 1, 2"),
                [&out](const QSqlRecord& r) {
                    out << QStringLiteral("%1/%2:%3/%4").arg(r.value(0).toString(), r.value(1).toString())
                               .arg(r.value(2).toDouble()).arg(r.value(3).toDouble());
                    return true;
                });
    return out.join(QLatin1Char(' '));
}

// One sold or returned line of the fixture's store, handler, warehouse and customer.
salesstats::Entry entry(qint64 spid, double qty, double amount, const QDateTime& at = kMarch)
{
    // The line counts as fully received, and its price is worked back from the amount: 30 for 2
    // gives 15. A quantity of 0 gives price 0 instead of a division by zero. Member, payment
    // method and memo keep the defaults of Entry until a test sets them.
    salesstats::Entry e;
    e.kind = kSale;
    e.number = QStringLiteral("XS-2024-03-10-001");
    e.time = at;
    e.spid = spid;
    e.did = ids().store;
    e.ygid = ids().employee;
    e.ckid = ids().warehouse;
    e.dwid = ids().customer;
    e.quantity = qty;
    e.amount = amount;
    e.price = qty == 0 ? 0 : amount / qty;
    e.received = amount;
    return e;
}

// Runs `work` as one unit on the default connection.
bool inUnit(const std::function<bool(CAdoConn&, QString*)>& work, QString* error)
{
    // The work receives the very connection the unit runs on, so what it writes belongs to that
    // unit. Its bool result decides whether the unit succeeds, and its message comes back through
    // `error`.
    CAdoConn conn;
    return runUnit(conn, [&](QString* err) { return work(conn, err); }, error);
}

bool recordSold(const salesstats::Entry& e, double average, QString* error)
{
    // `average` stands for the average cost that a stock change would have left. Most tests pass 0
    // and supply the cost by another source, such as an opening price.
    return inUnit([&](CAdoConn& c, QString* err) { return salesstats::recordSold(c, e, average, err); }, error);
}

QString totals(const QString& table, qint64 spid)
{
    // Gives quantity, amount and average as one text, or an empty text when the product has no
    // row. It stops at the first row, so on the per-store table it suits only a product that has a
    // row in one store.
    CAdoConnYonghu any;
    QString out;
    any.ForEach(Sql(QStringLiteral("SELECT shu, jine, junjia FROM dian.%1 WHERE userid=1 AND spid=%2").arg(table).arg(spid)),
                [&out](const QSqlRecord& r) {
                    // The average is printed with twelve significant digits because the default of
                    // six would shorten 11.428571 to 11.4286 and hide a difference in the later
                    // places.
                    out = QStringLiteral("%1 %2 %3").arg(r.value(0).toDouble()).arg(r.value(1).toDouble())
                              .arg(money::round6(r.value(2).toDouble()), 0, 'g', 12);
                    return false;
                });
    return out;
}

// Every row of `sql` (no account filter needed: one account), values joined.
QString rowsOf(const QString& sql)
{
    QStringList out;
    CAdoConnYonghu any;
    any.ForEach(Sql(sql), [&out](const QSqlRecord& r) {
        QStringList values;
        for (int i = 0; i < r.count(); ++i)
            values << QString::number(money::round6(r.value(i).toDouble()), 'g', 12);
        out << values.join(QLatin1Char('/'));
        return true;
    });
    return out.join(QLatin1Char(' '));
}

// A sale kind's posting in brief: each line out at the average cost, its
// statistics with the average its own stock change left.
class SaleStandIn : public doc::KindBehaviour {
public:
    doc::Refusal checkRequired(const doc::DocumentSession&) const override { return {}; }
    bool hasStore() const override { return true; }
    bool postLine(doc::Posting& p, const doc::Line& l, int, QString*) override
    {
        // The movement starts from the line and the head's warehouse, and its price is handed to
        // issue as the price to fall back on when no cost is known. noteStock keeps the resulting
        // change against this line, and recordStatistics depends on that note. The same change is
        // then recorded with the movement row.
        stock::Movement m = p.movement(l, p.s.head().ckid);
        m.out = money::parse(l.shu);
        p.stock->record(p.noteStock(l, p.stock->issue(l.spid, m.ckid, m.out, m.price)), m);
        return true;
    }
    bool recordStatistics(doc::Posting& p, const doc::Line& l, int, QString* error) override
    {
        // Store, handler, warehouse and customer come from the fixture, while number and time are
        // the posting's own. The average is read from the change postLine noted for this line, so
        // the line must have been through postLine first; the pointer is used without a check.
        salesstats::Entry e = entry(l.spid, money::parse(l.shu), money::parse(l.jine), p.time);
        e.number = p.number;
        return salesstats::recordSold(p.conn, e, p.stockChange(l)->average, error);
    }
};
}

// Checks the stock and statistics writers directly, one unit of work at a time, and at the end
// through a whole document posting. The database is opened once for the class, but the store is
// seeded again before every test function and every data row, because Qt Test calls init for each
// of them. Many checks therefore count or read a whole table without a product filter, and would
// fail on rows left by an earlier case.
class TestSalesStats : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    // ---------------------------------------------------------------- stock

    void issueAtAverageCost_data()
    {
        // Rows as (quantity, jia, value); `from` 1 or 2 is the warehouse.
        QTest::addColumn<QList<double>>("product");
        // An empty list for a warehouse means it has no row at all, which is a different case from
        // a row of zeros: a missing row makes the issue look to the product for its cost.
        QTest::addColumn<QList<double>>("w1");
        QTest::addColumn<QList<double>>("w2");
        QTest::addColumn<int>("from");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("deal");
        QTest::addColumn<QList<double>>("warehouseAfter");
        QTest::addColumn<QList<double>>("productAfter");
        QTest::addColumn<double>("cost");
        // The product row after the reversal where it is not as before: the
        // quantity back at the cost the rows have by then.
        QTest::addColumn<QList<double>>("productBack");
        using L = QList<double>;
        // Two leave at the row's cost of 4, so the value falls by 8, from 20 to 12. At the deal
        // price of 15 it would have fallen by 30.
        QTest::newRow("out at the row's cost, not the deal price")
            << L{5, 4, 20} << L{5, 4, 20} << L{} << 1 << 2.0 << 15.0 << L{3, 4, 12} << L{3, 4, 12} << 4.0 << L{};
        // Keeping jia at quantity 0 matters to the reversal: the five come back at 4 and restore
        // the value of 20.
        QTest::newRow("all of it: value 0, jia kept")
            << L{5, 4, 20} << L{5, 4, 20} << L{} << 1 << 5.0 << 15.0 << L{0, 4, 0} << L{0, 4, 0} << 4.0 << L{};
        // Five leave at the warehouse's 10, so both rows lose 50: the warehouse goes from 100 to
        // 50 and the product from 160 to 110. The product keeps its jia of 8 although 110 over 15
        // is less, so the value is moved by the change and not recomputed from jia.
        QTest::newRow("one of two warehouses: the product moves by the warehouse's change")
            << L{20, 8, 160} << L{10, 10, 100} << L{10, 6, 60} << 1 << 5.0 << 15.0 << L{5, 10, 50} << L{15, 8, 110} << 10.0 << L{};
        // The second warehouse gets a new row below zero, -3 for -12 at the product's 4. The
        // product falls by the same 3 and 12, to 2 for 8, so the rows still add up.
        QTest::newRow("a warehouse without a row takes the product's cost")
            << L{5, 4, 20} << L{5, 4, 20} << L{} << 2 << 3.0 << 15.0 << L{-3, 4, -12} << L{2, 4, 8} << 4.0 << L{};
        // With no cost in either row, the deal price of 15 becomes the cost and the remaining 3
        // are valued at it, so the value rises from 0 to 45 while goods go out. The reversal
        // brings 2 back at 15, which ends at 5 for 75 and not at the former value of 0; that is
        // why this case names its own result.
        QTest::newRow("no cost anywhere: the deal price")
            << L{5, 0, 0} << L{5, 0, 0} << L{} << 1 << 2.0 << 15.0 << L{3, 15, 45} << L{3, 15, 45} << 15.0 << L{5, 15, 75};
        // A negative quantity is goods coming in. The new row takes the product's cost, 2 at 4 for
        // 8, and the product grows from 5 for 20 to 7 for 28.
        QTest::newRow("back into a warehouse without a row")
            << L{5, 4, 20} << L{5, 4, 20} << L{} << 2 << -2.0 << 15.0 << L{2, 4, 8} << L{7, 4, 28} << 4.0 << L{};
    }

    void issueAtAverageCost()
    {
        QFETCH(QList<double>, product);
        QFETCH(QList<double>, w1);
        QFETCH(QList<double>, w2);
        QFETCH(int, from);
        QFETCH(double, qty);
        QFETCH(double, deal);
        QFETCH(QList<double>, warehouseAfter);
        QFETCH(QList<double>, productAfter);
        QFETCH(double, cost);
        QFETCH(QList<double>, productBack);
        stockRows(product, w1, w2);
        const QString before = stockLevels();
        const qint64 ckid = from == 1 ? ids().warehouse : ids().warehouse2;
        // Read before the issue, so that the warehouse not involved can be shown to keep its row,
        // or to remain without one.
        const QList<double> other = row("ckkucun", QStringLiteral("ckid=%1").arg(from == 1 ? ids().warehouse2 : ids().warehouse));

        // Out, with its movement row as a posting writes it.
        stock::Change change;
        QString error;
        QVERIFY2(inUnit([&](CAdoConn& c, QString* err) {
                     // Quantities in a movement row are positive and the column gives the
                     // direction: an issue of -2 is written as 2 in `in`. The reversal later gets
                     // nothing but the kind and this number, so the row has to carry the product,
                     // the warehouse and the quantity.
                     stock::Movement m;
                     m.number = QStringLiteral("XS-1");
                     m.kind = kSale;
                     m.spid = ids().product;
                     m.ckid = ckid;
                     (qty > 0 ? m.out : m.in) = qAbs(qty);
                     m.price = deal;
                     m.amount = money::round2(qAbs(qty) * deal);
                     if (!stock::issue(c, m.spid, ckid, qty, deal, &change, err))
                         return false;
                     // The levels and the value come from the change that issue filled in, so this
                     // can only follow a successful issue. Both calls share one unit, and a
                     // failure of either is reported as a failure of the whole.
                     m.after = change.after;
                     m.value = change.value;
                     return stock::recordMovement(c, m, err);
                 }, &error),
                 qPrintable(error));
        QCOMPARE(row("ckkucun", QStringLiteral("ckid=%1").arg(ckid)), warehouseAfter);
        QCOMPARE(row("kucun", QStringLiteral("spid=%1").arg(sp())), productAfter);
        QCOMPARE(row("ckkucun", QStringLiteral("ckid=%1").arg(from == 1 ? ids().warehouse2 : ids().warehouse)), other);
        // Cost and average are separate figures. In the case with two warehouses the goods leave
        // at the warehouse's 10 while the product's average is 8, and a sale's statistics are
        // given the latter.
        QCOMPARE(change.cost, cost);
        QCOMPARE(change.average, productAfter[1]);
        QCOMPARE(change.after.warehouse, warehouseAfter[0]);
        QCOMPARE(change.after.total, productAfter[0]);
        // The value is signed and measured on the product row: 110 less 160 gives -50 for an issue
        // out of the dearer warehouse, and 45 for the case where the deal price first gives the
        // stock a value.
        QCOMPARE(change.value, productAfter[2] - product[2]);
        QCOMPARE(invariantFault(), QString());

        // The reversal moves the quantity back at the warehouse's cost: the
        // rows as they were, their cost unchanged in between.
        CAdoConn conn;
        doc::reversal::Context c{conn, *doc::kindByName(kSale), QStringLiteral("XS-1")};
        QVERIFY2(inUnit([&](CAdoConn&, QString* err) { return doc::reversal::undoMovements(c, err); }, &error), qPrintable(error));
        // An empty productBack means that quantities and values return exactly. Where a case does
        // name a row, jia is compared as well, since the stock keeps the cost it gained from the
        // issue.
        if (productBack.isEmpty())
            QCOMPARE(stockLevels(), before);
        else
            QCOMPARE(row("kucun", QStringLiteral("spid=%1").arg(sp())), productBack);
        QCOMPARE(invariantFault(), QString());
    }

    // ---------------------------------------------------------------- cost and margin

    void soldLineCostAndMargin_data()
    {
        // purchase -1: no posted purchase line of the product.
        QTest::addColumn<double>("purchase");
        // The columns follow the order in which the sources of the cost are tried. Each case from
        // the second source on switches off the earlier ones, with -1 for the purchase and 0 for
        // the others, and gives the remaining sources different prices, so the expected cost tells
        // which one was used.
        QTest::addColumn<double>("opening");
        QTest::addColumn<double>("average");
        QTest::addColumn<double>("chengjiao");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("jinjia");
        QTest::addColumn<double>("maoli");
        QTest::addColumn<double>("maolilv");
        QTest::addColumn<bool>("doubtful");
        // Three sold in each case.
        QTest::newRow("the newest posted purchase") << 6.0 << 5.0 << 4.0 << 8.0 << 30.0 << 18.0 << 12.0 << 40.0 << false;
        // A purchase found at price 0 is an answer, unlike an opening price or average of 0, which
        // pass the question on. The cost is 0, the margin the full 30 and the rate 100, although
        // an opening price of 5 is there.
        QTest::newRow("a purchase price of 0 ends the lookup") << 0.0 << 5.0 << 4.0 << 8.0 << 30.0 << 0.0 << 30.0 << 100.0 << false;
        // Cost and margin are for the whole line, not for one piece: 3 at 5 cost 15, which leaves
        // 15 of the amount of 30, a rate of 50 percent.
        QTest::newRow("the opening price") << -1.0 << 5.0 << 4.0 << 8.0 << 30.0 << 15.0 << 15.0 << 50.0 << false;
        QTest::newRow("the average cost") << -1.0 << 0.0 << 4.0 << 8.0 << 30.0 << 12.0 << 18.0 << 60.0 << false;
        // The last resort is the product's own deal price: 3 at 8 cost 24, leaving 6 of 30 or 20
        // percent. Only this source puts a note on the row, since the figure is not a purchase
        // cost.
        QTest::newRow("the deal price, noted") << -1.0 << 0.0 << 0.0 << 8.0 << 30.0 << 24.0 << 6.0 << 20.0 << true;
        // The purchase at 6 still costs 18, so the margin is -18. The rate is set to 0 because
        // there is no amount to divide by.
        QTest::newRow("amount 0") << 6.0 << 0.0 << 0.0 << 0.0 << 0.0 << 18.0 << -18.0 << 0.0 << false;
    }

    void soldLineCostAndMargin()
    {
        QFETCH(double, purchase);
        QFETCH(double, opening);
        QFETCH(double, average);
        QFETCH(double, chengjiao);
        QFETCH(double, amount);
        QFETCH(double, jinjia);
        QFETCH(double, maoli);
        QFETCH(double, maolilv);
        QFETCH(bool, doubtful);
        // The first arg call fills number, kind and product together; the next one puts the price
        // into both places of %4, and the last sets the state. With a quantity of 1, price and
        // amount are the same.
        const QString purchaseLine = QStringLiteral(
            "INSERT INTO dian.djjintui (userid, bianhao, lei, spid, shu, jia, jine, guozang) VALUES (1, 'JH-%1', '%2', %3, 1, %4, %4, '%5')");
        const QString s2 = QString::number(ids().product2);
        // Lines that never count: an older posted one, a newer draft, a newer return.
        if (purchase >= 0) {
            // The older posted purchase at 99 goes in first, so a lookup that took any posted line
            // instead of the newest would give a cost of 297 for three pieces.
            QVERIFY(exec(purchaseLine.arg("1", QStringLiteral("进货单"), sp()).arg(99).arg(QStringLiteral("过"))));
            QVERIFY(exec(purchaseLine.arg("2", QStringLiteral("进货单"), sp()).arg(purchase).arg(QStringLiteral("过"))));
        }
        // This draft and the return after it are added in every case, also when the product has no
        // posted purchase. The lookup then has to pass over both and go on to the opening price,
        // not take 77 or 55.
        QVERIFY(exec(purchaseLine.arg("3", QStringLiteral("进货单"), sp()).arg(77).arg(QStringLiteral("草"))));
        QVERIFY(exec(purchaseLine.arg("4", QStringLiteral("进货退货单"), sp()).arg(55).arg(QStringLiteral("过"))));
        // A later posted purchase of the other product shows that the lookup goes by product. It
        // also gives the second line of this test a proper cost of 6.
        QVERIFY(exec(purchaseLine.arg("5", QStringLiteral("进货单"), s2).arg(6).arg(QStringLiteral("过"))));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 0, %2, 0)").arg(sp()).arg(opening)));
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET chengjiao=%1 WHERE spid=%2").arg(chengjiao).arg(sp())));

        // The line, then a line of a product with a purchase price.
        QString error;
        QVERIFY2(recordSold(entry(ids().product, 3, amount), average, &error), qPrintable(error));
        // The second line follows the first in the same document with a price of its own. Its note
        // must be empty even where the first line was noted, so the doubt belongs to a line and
        // does not carry over.
        QVERIFY2(recordSold(entry(ids().product2, 1, 10), 0, &error), qPrintable(error));
        const QString where = QStringLiteral(" FROM dian.spxschengben WHERE spid=%1").arg(sp());
        QCOMPARE(value("SELECT jinjia" + where), jinjia);
        QCOMPARE(value("SELECT maoli" + where), maoli);
        QCOMPARE(value("SELECT maolilv" + where), maolilv);
        QCOMPARE(value("SELECT jine" + where), amount);
        QCOMPARE(text("SELECT beizhu" + where), doubtful ? salesstats::kNoPurchasePrice : QString());
        QCOMPARE(text(QStringLiteral("SELECT beizhu FROM dian.spxschengben WHERE spid=%1").arg(s2)), QString());
        QCOMPARE(value(QStringLiteral("SELECT jinjia FROM dian.spxschengben WHERE spid=%1").arg(s2)), 6.0);
        // Both cost rows stand under the same number, kind, store and handler, and neither is
        // marked as reversed.
        QCOMPARE(count("dian.spxschengben", QStringLiteral("hong=0 AND lei='销售单' AND bianhao='XS-2024-03-10-001' AND did=%1 AND ygid=%2")
                                                 .arg(ids().store).arg(ids().employee)),
                 2);
    }

    // ---------------------------------------------------------------- detail rows

    void detailRowsOfSoldAndReturnedLines()
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 0, 4, 0)").arg(sp())));
        // The amount received is 25 against an amount of 30, so that a mix-up of the two amount
        // columns would show in the detail row.
        salesstats::Entry e = entry(ids().product, 3, 30);
        e.hyid = ids().member;
        e.fsid = 7;
        e.received = 25;
        e.memo = QStringLiteral("单据备注");
        QString error;
        QVERIFY2(recordSold(e, 0, &error), qPrintable(error));
        // The same entry serves for the return with only kind and time changed. Its quantity stays
        // positive: recordReturned is what puts the 3 under tuihuo, whereas recordSold puts it
        // under xiaoshou.
        e.kind = QStringLiteral("销售退货单");
        e.time = kMarch.addDays(1);
        QVERIFY2(inUnit([&](CAdoConn& c, QString* err) { return salesstats::recordReturned(c, e, err); }, &error), qPrintable(error));

        QStringList rows;
        CAdoConnYonghu any;
        QVERIFY(any.ForEach(Sql("SELECT lei, bianhao, spid, did, ygid1, fsid, ckid, dwid, hyid, xiaoshou, tuihuo, jine, jine2, "
                                "hong, beizhu, shijian FROM dian.spxsmingxi ORDER BY xsmxid"),
                            [&rows](const QSqlRecord& r) {
                                QStringList cells;
                                for (int i = 0; i < r.count(); ++i) {
                                    const QString name = r.fieldName(i);
                                    // The time is brought to one text form, since drivers may hand
                                    // it over in different types. Other columns are compared as
                                    // numbers except the three that hold text, so an integer and a
                                    // decimal 3 read alike.
                                    cells << (name == QLatin1String("shijian") ? dialect::timeText(r.value(i))
                                              : name == QLatin1String("lei") || name == QLatin1String("bianhao")
                                                      || name == QLatin1String("beizhu")
                                                  ? r.value(i).toString()
                                                  : QString::number(r.value(i).toDouble()));
                                }
                                rows << cells.join(QLatin1Char('|'));
                                return true;
                            }));
        const QString shared = QStringLiteral("XS-2024-03-10-001|%1|%2|%3|7|%4|%5|%6")
                                   .arg(sp()).arg(ids().store).arg(ids().employee).arg(ids().warehouse).arg(ids().customer)
                                   .arg(ids().member);
        // After the shared fields come sold, returned, amount, received and hong. The returned
        // line has 0 and 3 where the sale has 3 and 0, but its amount is 30 as well, not -30; the
        // direction is seen from the quantity columns.
        QCOMPARE(rows, (QStringList{QStringLiteral("销售单|") + shared + QStringLiteral("|3|0|30|25|0|单据备注|2024-03-10 10:30:00"),
                                    QStringLiteral("销售退货单|") + shared + QStringLiteral("|0|3|30|25|0|单据备注|2024-03-11 10:30:00")}));
        // A returned line writes no cost row and no year row.
        QCOMPARE(count("dian.spxschengben"), 1);
        // The year quantity is still the 3 sold, so the return did not reduce it.
        QCOMPARE(value("SELECT nshu FROM dian.spxsfenxi"), 3.0);
        QCOMPARE(dialect::timeText(CAdoConnYonghu().Scalar(Sql("SELECT shijian FROM dian.spxschengben"))),
                 QStringLiteral("2024-03-10 10:30:00"));
    }

    // ---------------------------------------------------------------- totals

    void totalsOfSoldAndReturnedLines_data()
    {
        // An existing row (shu, jine; junjia as it would be) or none (empty).
        QTest::addColumn<QList<double>>("existing");
        QTest::addColumn<bool>("sold");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("after");  // shu jine junjia
        using L = QList<double>;
        QTest::newRow("first sale: the deal price") << L{} << true << 2.0 << 30.0 << "2 30 15";
        // The new average comes from the new totals: 5 and 2 make 7, 50 and 30 make 80, and 80
        // over 7 is 11.428571. It is not the deal price of 15.
        QTest::newRow("sale on 5/50") << L{5, 50} << true << 2.0 << 30.0 << "7 80 11.428571";
        QTest::newRow("sale that brings the quantity to 0 clears the amount") << L{-2, -30} << true << 2.0 << 30.0 << "0 0 0";
        QTest::newRow("return on 10/100") << L{10, 100} << false << 2.0 << 30.0 << "8 70 8.75";
        // A return may take the totals below zero. Both are negative then, so the average of -30
        // over -2 is still 15.
        QTest::newRow("return of a product never sold") << L{} << false << 2.0 << 30.0 << "-2 -30 15";
        // Here a sale and a return differ: 40 less 30 leaves 10, and the return leaves it standing
        // at quantity 0. The average is set to 0, as there is nothing to divide by.
        QTest::newRow("return that brings the quantity to 0 keeps the amount") << L{2, 40} << false << 2.0 << 30.0 << "0 10 0";
    }

    void totalsOfSoldAndReturnedLines()
    {
        QFETCH(QList<double>, existing);
        QFETCH(bool, sold);
        QFETCH(double, qty);
        QFETCH(double, amount);
        QFETCH(QString, after);
        if (!existing.isEmpty()) {
            // No existing row in the cases has quantity 0, so the division holds; -30 over -2
            // gives 15.
            const double junjia = existing[1] / existing[0];
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.spxs (userid, spid, shu, junjia, jine) VALUES (1, %1, %2, %3, %4)")
                             .arg(sp()).arg(existing[0]).arg(junjia).arg(existing[1])));
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.spxsdian (userid, spid, did, shu, junjia, jine) VALUES (1, %1, %2, %3, %4, %5)")
                             .arg(sp()).arg(ids().store).arg(existing[0]).arg(junjia).arg(existing[1])));
        }
        // Another store's row of the product stays as it is.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.spxsdian (userid, spid, did, shu, junjia, jine) VALUES (1, %1, %2, 1, 9, 9)")
                         .arg(sp()).arg(ids().store + 1000)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 0, 4, 0)").arg(sp())));
        const salesstats::Entry e = entry(ids().product, qty, amount);
        QString error;
        QVERIFY2(inUnit([&](CAdoConn& c, QString* err) {
                     return sold ? salesstats::recordSold(c, e, 0, err) : salesstats::recordReturned(c, e, err);
                 }, &error),
                 qPrintable(error));
        QCOMPARE(totals("spxs", ids().product), after);
        // The store's row must reach the same three figures as the product's, because both started
        // from the same totals and took the same line.
        QCOMPARE(value(QStringLiteral("SELECT shu FROM dian.spxsdian WHERE did=%1").arg(ids().store)), after.section(' ', 0, 0).toDouble());
        QCOMPARE(value(QStringLiteral("SELECT jine FROM dian.spxsdian WHERE did=%1").arg(ids().store)), after.section(' ', 1, 1).toDouble());
        QCOMPARE(money::round6(value(QStringLiteral("SELECT junjia FROM dian.spxsdian WHERE did=%1").arg(ids().store))),
                 after.section(' ', 2, 2).toDouble());
        QCOMPARE(value(QStringLiteral("SELECT shu FROM dian.spxsdian WHERE did=%1").arg(ids().store + 1000)), 1.0);

        // The detail row keeps what each total took; taking the line back
        // leaves both totals as they were, a cleared amount included.
        const double took = after.section(' ', 1, 1).toDouble() - existing.value(1);
        // What a total took is signed and is the real movement of its amount: 70 less 100 gives
        // -30 for a return. Without an existing row, value(1) yields 0 and the whole new amount
        // counts.
        QCOMPARE(value("SELECT spxsjine FROM dian.spxsmingxi"), took);
        QCOMPARE(value("SELECT spxsdjine FROM dian.spxsmingxi"), took);
        // The lines are found by kind, number and time. Returned lines are included in these cases
        // because entry() gives every line the sale's kind.
        QVERIFY2(inUnit([&](CAdoConn& c, QString* err) { return salesstats::takeBack(c, kSale, e.number, e.time, err); }, &error),
                 qPrintable(error));
        for (const QString& table : {QStringLiteral("spxs"), QStringLiteral("spxsdian")}) {
            const QString where = QStringLiteral(" FROM dian.%1 WHERE did=%2").arg(table).arg(ids().store);
            // The product's total has no store column, so the store condition is dropped for it.
            // For the per-store table it is needed, as the other store's row is still there.
            const QString w = table == QLatin1String("spxs") ? QStringLiteral(" FROM dian.spxs") : where;
            QCOMPARE(value("SELECT shu" + w), existing.value(0));
            QCOMPARE(value("SELECT jine" + w), existing.value(1));
        }
        QCOMPARE(count("dian.spxsmingxi", "hong=1"), 1);
    }

    // ------------------------------------------------------ a document's lines at once

    // The lines of one document recorded together leave every statistics
    // row as recording them one by one does, the same product on several
    // lines and a sale that brings a total to 0 half-way included; and the
    // reversal takes the document back exactly. Product 1 takes the lines one
    // by one, product 2 the same lines at once, from the same totals.
    void documentLinesAtOnceAsOneByOne_data()
    {
        QTest::addColumn<QList<double>>("existing");  // shu, jine of both totals; empty: no row
        QTest::addColumn<QList<double>>("lines");     // (1 sold / -1 returned, qty, amount) per line
        using L = QList<double>;
        // Three lines add up to 6 for 83 on a row that does not exist at first, so writing them
        // together must create one row and not three.
        QTest::newRow("a new row, one product on three lines") << L{} << L{1, 2, 30, 1, 1, 20, 1, 3, 33};
        // The first line brings -2 for -30 to 0 for 0, and the second starts again from there to
        // end at 1 for 15.
        QTest::newRow("below 0, cleared half-way, then sold on") << L{-2, -30} << L{1, 2, 30, 1, 1, 15};
        // After the first line the totals stand at -2 for -30. The second adds 25, which would
        // leave -5 at quantity 0, so the amount is cleared and that line's take is 30 rather than
        // 25. Only by keeping the 30 can a reversal get back to -40.
        QTest::newRow("below 0, cleared at the last line") << L{-3, -40} << L{1, 1, 10, 1, 2, 25};
        // The return opens the row at -2 for -30, the sale of 2 for 26 reaches 0 with -4 cleared
        // away, and the last line ends at 1 for 9. Adding up the document first and clearing
        // afterwards would give 1 for 5, so the lines have to be followed in order.
        QTest::newRow("taken back then sold across 0 on a new row") << L{} << L{-1, 2, 30, 1, 2, 26, 1, 1, 9};
        // Returns alone go from 100 to 70 to 58, with the quantity at 7; the average follows the
        // final totals.
        QTest::newRow("returns on a row") << L{10, 100} << L{-1, 2, 30, -1, 1, 12};
    }

    void documentLinesAtOnceAsOneByOne()
    {
        QFETCH(QList<double>, existing);
        QFETCH(QList<double>, lines);
        const qint64 one = ids().product, all = ids().product2;
        for (const qint64 spid : {one, all}) {
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 0, 4, 0)").arg(spid)));
            if (existing.isEmpty())
                continue;
            // Both products are seeded with the same rounded average, so any later difference
            // between them comes from the way of recording.
            const double junjia = money::round6(existing[1] / existing[0]);
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.spxs (userid, spid, shu, junjia, jine) VALUES (1, %1, %2, %3, %4)")
                             .arg(spid).arg(existing[0]).arg(junjia).arg(existing[1])));
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.spxsdian (userid, spid, did, shu, junjia, jine) VALUES (1, %1, %2, %3, %4, %5)")
                             .arg(spid).arg(ids().store).arg(existing[0]).arg(junjia).arg(existing[1])));
        }
        // Every three numbers make one line. The sign of the first only chooses between sold and
        // returned; quantity and amount are passed on as positive figures. Each way of recording
        // has its own document number, so the two can be taken back separately.
        const auto entries = [&](qint64 spid, const QString& number) {
            QList<QPair<bool, salesstats::Entry>> out;
            for (int i = 0; i + 2 < lines.size(); i += 3) {
                salesstats::Entry e = entry(spid, lines[i + 1], lines[i + 2]);
                e.number = number;
                out.append({lines[i] > 0, e});
            }
            return out;
        };
        QString error;
        // Each line is a unit of its own here, so the next one reads totals already written. The
        // names are captured again as copies because a lambda cannot capture structured bindings
        // directly before C++20.
        for (const auto& [sold, e] : entries(one, QStringLiteral("XS-ONE")))
            QVERIFY2(inUnit([&, sold = sold, e = e](CAdoConn& c, QString* err) {
                         return sold ? salesstats::recordSold(c, e, 0, err) : salesstats::recordReturned(c, e, err);
                     }, &error),
                     qPrintable(error));
        QVERIFY2(inUnit([&](CAdoConn& c, QString* err) {
                     // The recorder is handed the lines in document order, and success or failure
                     // comes only from write, which therefore has to be the last call and inside
                     // the same unit.
                     salesstats::Recorder r(c);
                     for (const auto& [sold, e] : entries(all, QStringLiteral("XS-ALL")))
                         sold ? r.sold(e, 0) : r.returned(e);
                     return r.write(err);
                 }, &error),
                 qPrintable(error));

        // Numbers and row ids are left out, as they differ between the two ways. The amounts each
        // total took are compared line by line, so recording together must also put a cleared
        // amount on the line that caused it, not just reach the same totals.
        const auto rows = [](qint64 spid) {
            return QStringList{
                rowsOf(QStringLiteral("SELECT shu, jine, junjia FROM dian.spxs WHERE spid=%1").arg(spid)),
                rowsOf(QStringLiteral("SELECT shu, jine, junjia FROM dian.spxsdian WHERE spid=%1").arg(spid)),
                rowsOf(QStringLiteral("SELECT nian, nshu, njine, sanshu, sanjine FROM dian.spxsfenxi WHERE spid=%1").arg(spid)),
                rowsOf(QStringLiteral("SELECT xiaoshou, tuihuo, jine, jine2, spxsjine, spxsdjine FROM dian.spxsmingxi "
                                      "WHERE spid=%1 AND hong=0 ORDER BY xsmxid").arg(spid)),
                rowsOf(QStringLiteral("SELECT jine, jinjia, maoli, maolilv FROM dian.spxschengben WHERE spid=%1 AND hong=0 ORDER BY xscbid")
                           .arg(spid))};
        };
        QCOMPARE(rows(all), rows(one));

        // Each document taken back: both products' totals as they were.
        for (const QString& number : {QStringLiteral("XS-ONE"), QStringLiteral("XS-ALL")})
            QVERIFY2(inUnit([&](CAdoConn& c, QString* err) { return salesstats::takeBack(c, kSale, number, kMarch, err); }, &error),
                     qPrintable(error));
        // A product without totals at the start must come back to 0 in quantity and amount. For
        // the others the original figures return, including those that had been cleared on the
        // way.
        for (const qint64 spid : {one, all})
            for (const char* table : {"spxs", "spxsdian"}) {
                const QString t = QString::fromLatin1(table);
                QCOMPARE(value(QStringLiteral("SELECT shu FROM dian.%1 WHERE spid=%2").arg(t).arg(spid)), existing.value(0));
                QCOMPARE(value(QStringLiteral("SELECT jine FROM dian.%1 WHERE spid=%2").arg(t).arg(spid)), existing.value(1));
            }
    }

    // ---------------------------------------------------------------- year rows

    void yearRowsByTheLinesTime()
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 0, 4, 0)").arg(sp())));
        // Prints all twelve months as quantity/amount, so a line booked to a wrong month shows as
        // well as one missing from the right one. The column names come from salesstats, and a
        // single product is sold, so the year alone identifies the row.
        const auto pairs = [](int year) {
            QStringList out;
            for (int m = 1; m <= 12; ++m)
                out << QStringLiteral("%1/%2")
                           .arg(value(QStringLiteral("SELECT %1 FROM dian.spxsfenxi WHERE nian=%2").arg(salesstats::monthQuantityColumn(m)).arg(year)))
                           .arg(value(QStringLiteral("SELECT %1 FROM dian.spxsfenxi WHERE nian=%2").arg(salesstats::monthAmountColumn(m)).arg(year)));
            return out.join(QLatin1Char(' '));
        };
        QString error;
        // The first sale, in March: its pair alone.
        QVERIFY2(recordSold(entry(ids().product, 2, 30), 0, &error), qPrintable(error));
        QCOMPARE(pairs(2024), QStringLiteral("0/0 0/0 2/30 0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0"));
        // Later in March and in July of the same year: the same row.
        QVERIFY2(recordSold(entry(ids().product, 1, 10, kMarch.addDays(5)), 0, &error), qPrintable(error));
        QVERIFY2(recordSold(entry(ids().product, 1, 5, QDateTime(QDate(2024, 7, 1), QTime(9, 0))), 0, &error), qPrintable(error));
        // March holds 2 and 1 for 30 and 10, and July has its own 1 for 5. The year's totals below
        // are the sum of the two months, 4 for 45.
        QCOMPARE(pairs(2024), QStringLiteral("0/0 0/0 3/40 0/0 0/0 0/0 1/5 0/0 0/0 0/0 0/0 0/0"));
        QCOMPARE(value("SELECT nshu FROM dian.spxsfenxi WHERE nian=2024"), 4.0);
        QCOMPARE(value("SELECT njine FROM dian.spxsfenxi WHERE nian=2024"), 45.0);
        // A new year: a row of its own, last year's untouched.
        QVERIFY2(recordSold(entry(ids().product, 4, 50, QDateTime(QDate(2025, 1, 5), QTime(8, 0))), 0, &error), qPrintable(error));
        // The year is taken from the line's time, so January 2025 opens a second row although the
        // product and the store are the same.
        QCOMPARE(pairs(2025), QStringLiteral("4/50 0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0"));
        QCOMPARE(value("SELECT nshu FROM dian.spxsfenxi WHERE nian=2025"), 4.0);
        QCOMPARE(pairs(2024), QStringLiteral("0/0 0/0 3/40 0/0 0/0 0/0 1/5 0/0 0/0 0/0 0/0 0/0"));
        QCOMPARE(value("SELECT nshu FROM dian.spxsfenxi WHERE nian=2024"), 4.0);
        QCOMPARE(count("dian.spxsfenxi"), 2);
    }

    // ---------------------------------------------------------------- two computers

    void twoComputersCountTheSameProduct()
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 0, 4, 0)").arg(sp())));
        // Neither row exists yet: both lines make it or add to it.
        const auto seller = [](double qty, double amount) {
            // The returned function runs after seller has ended, so it copies quantity and amount.
            // Each run also has its own error text, as the two overlap.
            return [=](CAdoConn& c) {
                QString error;
                return salesstats::recordSold(c, entry(ids().product, qty, amount), 0, &error);
            };
        };
        bool ok[2] = {false, false};
        overlap(seller(2, 30), seller(3, 45), ok);
        QVERIFY(ok[0] && ok[1]);
        // Both lines must be in the totals: 2 and 3 make 5, 30 and 45 make 75. If one side
        // overwrote the other, only 2 for 30 or 3 for 45 would be left.
        QCOMPARE(totals("spxs", ids().product), QStringLiteral("5 75 15"));
        QCOMPARE(totals("spxsdian", ids().product), QStringLiteral("5 75 15"));
        QCOMPARE(value("SELECT nshu FROM dian.spxsfenxi WHERE nian=2024"), 5.0);
        QCOMPARE(value("SELECT sanjine FROM dian.spxsfenxi WHERE nian=2024"), 75.0);
        QCOMPARE(count("dian.spxsmingxi"), 2);

        // And once more on the rows that now exist.
        overlap(seller(1, 10), seller(1, 20), ok);
        QVERIFY(ok[0] && ok[1]);
        // Updating existing rows is a different path from creating them, so it is tried too: 5 and
        // two more make 7, and 75 with 10 and 20 makes 105.
        QCOMPARE(totals("spxs", ids().product), QStringLiteral("7 105 15"));
        QCOMPARE(totals("spxsdian", ids().product), QStringLiteral("7 105 15"));
        QCOMPARE(value("SELECT njine FROM dian.spxsfenxi WHERE nian=2024"), 105.0);
    }

    // ---------------------------------------------------------------- small writers

    void paymentMethodFoundOrAdded()
    {
        qint64 first = 0, again = 0;
        QString error;
        QVERIFY2(inUnit([&](CAdoConn& c, QString* err) { return postingrows::paymentMethod(c, QStringLiteral("刷卡"), &first, err); }, &error),
                 qPrintable(error));
        QVERIFY(first > 0);
        // The spaces around the name are ignored, so the method added above is found and no second
        // row appears.
        QVERIFY2(inUnit([&](CAdoConn& c, QString* err) { return postingrows::paymentMethod(c, QStringLiteral(" 刷卡 "), &again, err); }, &error),
                 qPrintable(error));
        QCOMPARE(again, first);
        QCOMPARE(count("dian.spxsfangshi"), 1);
        // Cleared so that the text compared below can only come from the refusal of the blank
        // name.
        error.clear();
        QVERIFY(!inUnit([&](CAdoConn& c, QString* err) { return postingrows::paymentMethod(c, QStringLiteral(" "), &again, err); }, &error));
        QCOMPARE(error, doc::msg::kFillPayMethod);

        // Two computers adding the same new method: one row, one id.
        qint64 got[2] = {0, 0};
        bool ok[2] = {false, false};
        const auto adder = [&got](int i) {
            // Each side writes its id into its own slot of `got`. The array is captured by
            // reference and outlives both runs, while the index is copied.
            return [&got, i](CAdoConn& c) {
                QString e;
                return postingrows::paymentMethod(c, QStringLiteral("支付宝"), &got[i], &e);
            };
        };
        overlap(adder(0), adder(1), ok);
        QVERIFY(ok[0] && ok[1]);
        QVERIFY(got[0] > 0);
        QCOMPARE(got[1], got[0]);
        // One row for each of the two names; neither the blank name nor the simultaneous add left
        // an extra one.
        QCOMPARE(count("dian.spxsfangshi"), 2);
    }

    void performanceByRelativeUpdate()
    {
        QString error;
        QVERIFY2(inUnit([&](CAdoConn& c, QString* err) {
                     // Both updates add to the handler's row, so 3 and -1 leave 2, and 45 and -10
                     // leave 35. An unknown handler counts as success and not as an error, or the
                     // chain would stop and the unit would fail.
                     return postingrows::addPerformance(c, ids().employee, 3, 45, err)
                            && postingrows::addPerformance(c, ids().employee, -1, -10, err)
                            // A handler without a row, and none at all: nothing changes.
                            && postingrows::addPerformance(c, ids().employee + 1000, 5, 50, err)
                            && postingrows::addPerformance(c, 0, 5, 50, err);
                 }, &error),
                 qPrintable(error));
        QCOMPARE(value("SELECT shu FROM dian.ygyeji"), 2.0);
        QCOMPARE(value("SELECT jine FROM dian.ygyeji"), 35.0);
        QCOMPARE(count("dian.ygyeji"), 1);
    }

    // ---------------------------------------------------------------- through a posting

    // Two lines of one product without a cost: the first, at price 0, leaves
    // the average at 0 and is costed at the product's deal price; the second
    // gives the product its price, which is its cost. Each line's statistics
    // read its own stock change, and carry the posting's time.
    void postedLinesReadTheirOwnStockChange()
    {
        // The stock has five pieces but no cost, and the opening price is set to 0 as well, so the
        // only sources left are the average after each line and the deal price of 8.
        stockRows({5, 0, 0}, {5, 0, 0}, {});
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 0, 0, 0)").arg(sp())));
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET chengjiao=8 WHERE spid=%1").arg(sp())));
        ScriptedPrompter p;
        SaleStandIn b;
        doc::DocumentSession s(*doc::kindByName(kSale), b);
        QVERIFY(s.open());
        s.head().ckid = ids().warehouse;
        s.head().did = ids().store;
        s.head().handlerYgid = ids().employee;
        // The order matters: the line at 0 goes first while the stock still has no cost. The other
        // way round, the line at 15 would give the stock its price and the second line would find
        // it.
        const QStringList prices{QStringLiteral("0"), QStringLiteral("15")};
        for (int i = 0; i < 2; ++i) {
            QVERIFY(s.setProduct(i, ids().product));
            QVERIFY(s.editCell(0, i, QStringLiteral("shu"), QStringLiteral("1")));
            QVERIFY(s.editCell(0, i, QStringLiteral("jia"), prices[i]));
        }
        QVERIFY2(s.PostDocument(), qPrintable(p.last()));
        QStringList costs;
        CAdoConnYonghu any;
        QVERIFY(any.ForEach(Sql("SELECT jinjia, beizhu FROM dian.spxschengben ORDER BY xscbid"), [&costs](const QSqlRecord& r) {
            costs << QString::number(r.value(0).toDouble()) + QLatin1Char(' ') + r.value(1).toString();
            return true;
        }));
        // The first line finds an average of 0 and falls back to 8 with the note; the second finds
        // the 15 its own issue left. Had both read the average after the last line, the first
        // would show 15 and no note. The trailing space in the second text is the empty note.
        QCOMPARE(costs, (QStringList{QStringLiteral("8 ") + salesstats::kNoPurchasePrice, QStringLiteral("15 ")}));
        // Two of five pieces are gone. The first left at no value, the second at 15 set the cost,
        // and the remaining 3 are worth 45.
        QCOMPARE(row("kucun", QStringLiteral("spid=%1").arg(sp())), (QList<double>{3, 15, 45}));
        const QString posted = text("SELECT shijian FROM dian.liushui");
        // The time is compared inside the database, so no conversion to text comes between the two
        // stored values. Both detail rows have to carry the time of the posting.
        QCOMPARE(count("dian.spxsmingxi", QStringLiteral("shijian=(SELECT shijian FROM dian.liushui)")), 2);
        QCOMPARE(text("SELECT bianhao FROM dian.spxsmingxi"), text("SELECT bianhao FROM dian.liushui"));
        QVERIFY(!posted.isEmpty());
        QCOMPARE(invariantFault(), QString());
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
MIRL_TEST_GUILESS_MAIN(TestSalesStats)
#include "tst_salesstats.moc"

// The monthly summaries on both engines, of the movements (spmingxiyue) and
// of the bookings (mingxiyue, and mingxiri by day): after every writer of their rows (the ledgers
// in earlier months, postings, a kept counter sale settled under its own
// time, a payment, reversals of a month's first, middle and last rows, a
// closing) each holds exactly what its valid rows add up to; the schema
// upgrade builds them for rows stored before; and the stock period summary
// and the income and expense statement over periods of whole and partial
// months show what the detail rows alone give.
#include "../documents/DocFixture.h"
#include "../documents/RetailFixture.h"
#include "app/MirlApp.h"
#include "controls/ListPager.h"
#include "data/Database.h"
#include "data/Dialect.h"
#include "data/Schema.h"
#include "data/UnitOfWork.h"
#include "documents/DocKind.h"
#include "documents/Bookings.h"
#include "documents/DocumentSession.h"
#include "documents/Reversal.h"
#include "documents/StockLedger.h"
#include "documents/StockMonths.h"
#include "documents/kinds/PartnerPayment.h"
#include "documents/retail/UnsettledSales.h"
#include "maintenance/Closing.h"
#include "reports/FinanceBooks.h"
#include "reports/StockPeriod.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QDir>
#include <QSqlRecord>
#include <QtTest>

using namespace docfixture;
namespace rv = doc::reversal;

namespace {
// The rows of `sql`, its first `texts` columns as text, the others as numbers.
QString rowsOf(const QString& sql, int texts = 0)
{
    CAdoConnYonghu any;
    QString out;
    any.ForEach(Sql(sql), [&](const QSqlRecord& r) {
        for (int i = 0; i < r.count(); ++i)
            out += (i < texts ? r.value(i).toString() : QString::number(r.value(i).toDouble(), 'f', 4)) + QLatin1Char(' ');
        out += QLatin1Char('\n');
        return true;
    });
    return out;
}

// The summary as stored.
QString stored()
{
    return rowsOf("SELECT userid, spid, ckid, yue, ruku, chuku, rujine, chujine, shoumxid, momxid, leiji FROM dian.spmingxiyue "
                  "ORDER BY userid, spid, ckid, yue");
}

// What the valid movement rows add up to, by warehouse and over all (ckid 0).
QString summed()
{
    const Engine e = Database::engine();
    const QString month = QStringLiteral("(%1*100+%2)").arg(dialect::yearOf(e, "shijian"), dialect::monthOf(e, "shijian"));
    const QString rows = QStringLiteral("SELECT userid, spid, %1 AS ck, %2 AS yue, ruku, chuku, bdjine, spmxid "
                                        "FROM dian.spmingxi WHERE hong=0");
    return rowsOf(QStringLiteral("SELECT userid, spid, ck, yue, SUM(ruku), SUM(chuku), SUM(CASE WHEN bdjine>0 THEN bdjine ELSE 0 END), "
                                 "SUM(CASE WHEN bdjine<0 THEN -bdjine ELSE 0 END), MIN(spmxid), MAX(spmxid), "
                                 "SUM(SUM(ruku)-SUM(chuku)) OVER (PARTITION BY userid, spid, ck ORDER BY yue) "
                                 "FROM (%1 UNION ALL %2) x GROUP BY userid, spid, ck, yue ORDER BY userid, spid, ck, yue")
                      .arg(rows.arg("ckid", month), rows.arg("0", month)));
}

// The bookings' summaries as stored, by month and then by day, and what
// the valid bookings add up to by the same periods.
QString bookingsStored()
{
    return rowsOf("SELECT shouzhi, km_bianhao, userid, yue, jine, shu FROM dian.mingxiyue "
                  "ORDER BY userid, km_bianhao, shouzhi, yue", 2)
           + rowsOf("SELECT shouzhi, km_bianhao, userid, ri, jine, shu FROM dian.mingxiri "
                    "ORDER BY userid, km_bianhao, shouzhi, ri", 2);
}
QString bookingsSummed()
{
    const QString month = stockmonths::monthExpr(Database::engine(), "shijian");
    const QString byPeriod = QStringLiteral("SELECT shouzhi, km_bianhao, userid, p, SUM(jine), COUNT(*) FROM (SELECT userid, shouzhi, "
                                            "km_bianhao, %1 AS p, jine FROM dian.mingxi WHERE hong=0) x "
                                            "GROUP BY userid, shouzhi, km_bianhao, p ORDER BY userid, km_bianhao, shouzhi, p");
    return rowsOf(byPeriod.arg(month), 2)
           + rowsOf(byPeriod.arg(QStringLiteral("(%1*100+%2)").arg(month, dialect::dayOf(Database::engine(), "shijian"))), 2);
}

// Stock moved through the ledger at `time` with a journal row, as a
// document of `kind` moves it: in (qty > 0) or out of `ckid`, or moved on
// to warehouse `to`.
bool move(const QString& number, const QString& kind, const QString& time, qint64 spid, qint64 ckid, double qty,
          qint64 to = 0)
{
    CAdoConn c;
    QString error;
    const bool ok = runUnit(c, [&](QString* err) {
        stock::Batch b(c);
        queueMove(b, kind, spid, ckid, qty, 5, to);
        // Receipts book an expense, sales an income, of five a piece.
        QList<QVariantMap> booked;
        if (!to)
            booked << QVariantMap{{"userid", 0}, {"shouzhi", qty > 0 ? QStringLiteral("支出") : QStringLiteral("收入")},
                                  {"bianhao", number}, {"lei", kind}, {"km_bianhao", qty > 0 ? "Z001" : "S001"}, {"ygid", 0},
                                  {"jine", qAbs(qty) * 5}, {"hong", 0}, {"beizhu", ""}, {"shijian", time}};
        return b.apply(err) && b.writeMovements(number, QDateTime::fromString(time, dialect::kTimeFormat), err)
               && bookings::write(c, booked, err)
               && c.ExecuteSQL(Sql(QStringLiteral("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, "
                                                  "jine, jine2, hong, shijian, beizhu) VALUES (:userid, :b, 0, :lei, 0, 0, 0, "
                                                  "0, 0, 0, %1, '')").arg(dialect::timeParam(c.engine(), ":t")))
                                   .bind("b", number).bind("lei", kind).bind("t", time));
    }, &error);
    if (!ok)
        qWarning() << error;
    return ok;
}

QString receipt(qint64 spid, const QString& qty)
{
    const auto r = newPurchase(doc::purchaseReceipt());
    addLine(*r, 0, spid, qty, QString::number(qty.toDouble() * 6));
    return r->OnConfirm() ? r->head().number : QString();
}

// A payment to 供货商甲 of `amount` on account ZK-1, posted; its number or empty.
QString payment(const QString& amount)
{
    ScriptedPrompter p;
    p.answerNo();
    theApp.m_strOpenMode.clear();
    theApp.m_strOpenBianhao.clear();
    doc::DocumentSession s(*doc::kindByName(QStringLiteral("付款单")), doc::partnerPaymentBehaviour());
    s.open();
    s.head().partner = QStringLiteral("供货商甲");
    const int row = s.nextFreeRow();
    if (!s.setAccount(row, s.accountByText(QStringLiteral("ZK-1"))) || !s.editCell(0, row, QStringLiteral("jine"), amount))
        return QString();
    return s.OnConfirm() ? s.m_strPostingNumber : QString();
}

// The statement's totals as "income/expense" of the period, then of all time.
QString statementTotals(const dialect::Period& period)
{
    CAdoConn conn;
    QList<financebooks::StatementRow> rows;
    QString error;
    if (!financebooks::statement(conn, period, &rows, &error))
        return error;
    QStringList now, always;
    for (const financebooks::StatementRow& r : rows)
        if (r.kind == financebooks::StatementRow::IncomeTotal || r.kind == financebooks::StatementRow::ExpenseTotal) {
            now << financebooks::amountText(r.period);
            always << financebooks::amountText(r.cumulative);
        }
    return now.join('/') + QLatin1Char(' ') + always.join('/');
}

// The stock period summary's rows as "spid:opening/in/out/closing".
QString report(qint64 ckid, const std::optional<dialect::Period>& period)
{
    CAdoConn conn;
    ListPager pager(conn);
    pager.setSpec(stockperiod::spec(100, ckid, period));
    if (!pager.refresh())
        return pager.lastError();
    QStringList out;
    for (const auto& row : pager.rows()) {
        QStringList f;
        for (const char* c : {"spid", "kucun1", "ruku", "chuku", "kucun2"})
            f << QString::number(row[pager.columnIndex(QString::fromLatin1(c))].toDouble());
        out << f.join('/');
    }
    return out.join(' ');
}
}

class TestStockMonths : public QObject {
    Q_OBJECT
    TestDb db;
    qint64 p = 0, wh1 = 0, wh2 = 0;

    // Months of 2024 through the ledger: P in and out of both warehouses,
    // a transfer, a document reversed in February.
    void history()
    {
        QVERIFY(move("H-1", "进货单", "2024-01-15 09:00:00", p, wh1, 20));
        QVERIFY(move("H-2", "销售单", "2024-01-31 23:59:59", p, wh1, -3));
        QVERIFY(move("H-3", "调拨单", "2024-02-01 00:00:00", p, wh1, 5, wh2));
        QVERIFY(move("H-4", "进货单", "2024-02-10 09:00:00", p, wh2, 4));
        QVERIFY(move("H-5", "销售单", "2024-02-20 09:00:00", p, wh2, -2));
        QVERIFY(move("H-6", "进货单", "2024-03-05 09:00:00", p, wh1, 7));
        QVERIFY(move("H-7", "销售单", "2024-04-30 18:00:00", p, wh1, -1));
        QVERIFY(move("H-8", "进货单", "2024-06-02 09:00:00", p, wh2, 9));
        QCOMPARE(rv::reverse("H-4", "进货单"), rv::Outcome::Reversed);
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        QDir(CAdoConnZhazhang::folder()).removeRecursively();
        retailfixture::seedCounter(false);
        p = retailfixture::ids().product;
        wh1 = ids().warehouse;
        wh2 = ids().warehouse2;
    }

    void keptByEveryWriter()
    {
        QVERIFY(stored().isEmpty());
        QVERIFY(bookingsStored().isEmpty());
        history();
        QCOMPARE(stored(), summed());
        // Rows stamped before months already summed (a clock set right, a
        // sale settled later): every later month's running in less out.
        QVERIFY(move("H-9", "进货单", "2024-01-05 09:00:00", p, wh2, 2));
        QVERIFY(move("H-10", "销售单", "2024-01-02 09:00:00", p, wh1, -1));
        QCOMPARE(stored(), summed());
        QCOMPARE(rv::reverse("H-9", "进货单"), rv::Outcome::Reversed);
        QVERIFY(stored().count('\n') > 8);
        QCOMPARE(bookingsStored(), bookingsSummed());
        // Two directions in January, one in four later months: February's
        // expense went with the reversal of its one booking; by day the
        // seven bookings left, each on a day of its own.
        QCOMPARE(bookingsStored().count('\n'), 6 + 7);
        // One stamped between summed months, in a warehouse without a row
        // that month: it carries on from the month before and adds to the
        // months after, none before it.
        QVERIFY(move("H-11", "进货单", "2024-04-10 09:00:00", p, wh2, 3));
        QCOMPARE(stored(), summed());
        QCOMPARE(bookingsStored(), bookingsSummed());

        // Three receipts of this month, then their first, last and middle
        // rows reversed in turn: the month's first and last found again.
        const QString r1 = receipt(p, "2"), r2 = receipt(p, "3"), r3 = receipt(p, "4"), r4 = receipt(ids().product, "1");
        QVERIFY(!r1.isEmpty() && !r2.isEmpty() && !r3.isEmpty() && !r4.isEmpty());
        QCOMPARE(stored(), summed());
        QCOMPARE(bookingsStored(), bookingsSummed());
        for (const QString& n : {r1, r3, r2}) {
            QCOMPARE(rv::reverse(n, "进货单"), rv::Outcome::Reversed);
            QCOMPARE(stored(), summed());
            QCOMPARE(bookingsStored(), bookingsSummed());
        }

        // A payment of two postings to one account and month, one reversed.
        QVERIFY(exec("INSERT INTO dian.kemu (userid, lei, bianhao, kemu, beizhu, shuxing, moren) "
                     "VALUES (1, '支出', 'ZK-1', 'K1', '', '应付', 0)"));
        const QString paid = payment("40.25"), paid2 = payment("9.5");
        QVERIFY(!paid.isEmpty() && !paid2.isEmpty());
        QVERIFY(bookingsStored().contains("支出 ZK-1 "));
        QCOMPARE(bookingsStored(), bookingsSummed());
        QCOMPARE(rv::reverse(paid, "付款单"), rv::Outcome::Reversed);
        QCOMPARE(bookingsStored(), bookingsSummed());

        // A counter sale kept in 2015 and settled now, under its own time.
        const QString kept = retailfixture::sell(QString(), "2", "30");
        QVERIFY(!kept.isEmpty());
        for (const char* t : {"djlinshou", "djlinshoujc"})
            QVERIFY(exec(QStringLiteral("UPDATE dian.%1 SET %2='2015-12-30 10:00:00' WHERE bianhao='%3'")
                             .arg(QLatin1String(t), t == QByteArray("djlinshou") ? "jyshijian" : "shijian", kept)));
        QString error;
        QCOMPARE(unsettled::settleSale(kept, &error), unsettled::Outcome::Done);
        QCOMPARE(docfixture::count("dian.spmingxiyue", "yue=201512"), 2);
        QCOMPARE(stored(), summed());
        QCOMPARE(bookingsStored(), bookingsSummed());
        QVERIFY2(invariantFault().isEmpty(), qPrintable(invariantFault()));
        // A counter sale posted at once, and its reversal.
        retailfixture::setOption(QStringLiteral("直接结存过账"), true);
        const QString sold = retailfixture::sell(QString(), "1", "12.3");
        QVERIFY(!sold.isEmpty());
        QVERIFY(docfixture::count("dian.mingxi", QStringLiteral("bianhao='%1'").arg(sold)) > 0);
        QCOMPARE(bookingsStored(), bookingsSummed());
        QCOMPARE(rv::reverse(sold, "零售单"), rv::Outcome::Reversed);
        QCOMPARE(bookingsStored(), bookingsSummed());

        // The closing clears the movements and their summary alike.
        const closing::Result r = closing::run(QStringLiteral("months"), true);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(docfixture::count("dian.spmingxiyue"), 0);
        QCOMPARE(docfixture::count("dian.mingxiyue"), 0);
        QCOMPARE(docfixture::count("dian.mingxiri"), 0);
        QCOMPARE(stored(), summed());
        QCOMPARE(bookingsStored(), bookingsSummed());
    }

    // A store whose movements were written before the summary was kept gets
    // it from the schema upgrade.
    void builtByTheUpgrade()
    {
        history();
        const QString kept = stored(), keptBookings = bookingsStored();
        QVERIFY(exec("DELETE FROM dian.spmingxiyue"));
        QVERIFY(exec("DELETE FROM dian.mingxiyue"));
        QVERIFY(exec("DELETE FROM dian.mingxiri"));
        QVERIFY(exec("UPDATE dian.schema_version SET version=9 WHERE part='central'"));
        CAdoConn conn;
        QString error;
        QVERIFY2(schema::createCentral(conn, &error), qPrintable(error));
        QCOMPARE(stored(), kept);
        QCOMPARE(stored(), summed());
        QCOMPARE(bookingsStored(), keptBookings);
        QCOMPARE(bookingsStored(), bookingsSummed());
        // A store that kept the movements' summary without its running in
        // less out gets it built again, and the bookings' too when it had none.
        QVERIFY(exec("DELETE FROM dian.mingxiyue"));
        QVERIFY(exec("DELETE FROM dian.mingxiri"));
        QVERIFY(exec("UPDATE dian.spmingxiyue SET ruku=ruku+1, leiji=0"));
        QVERIFY(exec("UPDATE dian.schema_version SET version=10 WHERE part='central'"));
        QVERIFY2(schema::createCentral(conn, &error), qPrintable(error));
        QCOMPARE(bookingsStored(), keptBookings);
        QCOMPARE(stored(), kept);
        // One that kept it whole keeps it as it is, and gets the bookings
        // by day (its months made again with them).
        QVERIFY(exec("UPDATE dian.spmingxiyue SET ruku=ruku+1"));
        QVERIFY(exec("DELETE FROM dian.mingxiri"));
        QVERIFY(exec("UPDATE dian.schema_version SET version=16 WHERE part='central'"));
        QVERIFY2(schema::createCentral(conn, &error), qPrintable(error));
        QVERIFY(stored() != summed());
        QVERIFY(docfixture::count("dian.mingxiri") > 0);
        QCOMPARE(bookingsStored(), keptBookings);
        QCOMPARE(bookingsStored(), bookingsSummed());
    }

    // The statement reads whole months from the bookings' summary and the
    // rest from the bookings: over periods cut anywhere its totals are
    // those of the bookings (2024: income 15 on 31 January at 23:59:59, 10
    // on 20 February, 5 on 30 April; expense 100 on 15 January, 35 on 5
    // March, 45 on 2 June; 20 on 10 February reversed).
    void statementOverWholeAndPartialMonths_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("totals");  // income/expense of the period
        QTest::newRow("partial both ends, February whole") << QDate(2024, 1, 20) << QDate(2024, 3, 10) << "25/35";
        QTest::newRow("whole months only") << QDate(2024, 2, 1) << QDate(2024, 3, 31) << "10/35";
        QTest::newRow("a month's first day into the next") << QDate(2024, 1, 1) << QDate(2024, 2, 15) << "15/100";
        QTest::newRow("to a month's last day") << QDate(2024, 1, 16) << QDate(2024, 4, 30) << "30/35";
        QTest::newRow("inside one month") << QDate(2024, 2, 2) << QDate(2024, 2, 25) << "10/0";
        QTest::newRow("one day, its last second") << QDate(2024, 1, 31) << QDate(2024, 1, 31) << "15/0";
        QTest::newRow("the day after") << QDate(2024, 2, 1) << QDate(2024, 2, 1) << "0/0";
        QTest::newRow("a month without bookings") << QDate(2024, 5, 1) << QDate(2024, 5, 31) << "0/0";
        QTest::newRow("two partial months, no whole one") << QDate(2024, 5, 10) << QDate(2024, 6, 2) << "0/45";
        QTest::newRow("the whole year") << QDate(2024, 1, 1) << QDate(2024, 12, 31) << "30/180";
        QTest::newRow("across the turn of the year") << QDate(2023, 12, 5) << QDate(2024, 1, 15) << "0/100";
        QTest::newRow("before every booking") << QDate(2023, 1, 1) << QDate(2023, 12, 31) << "0/0";
    }
    void statementOverWholeAndPartialMonths()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, totals);
        history();
        QCOMPARE(statementTotals(dialect::Period::days(from, to)), totals + " 30/180");
        if (from.day() == 1 && to == from.addMonths(1).addDays(-1))
            QCOMPARE(statementTotals(dialect::Period::month(from.year(), from.month())), totals + " 30/180");
    }

    // The stock period summary reads whole months from the summary and the
    // rest from the movements: over periods cut anywhere, P's figures are
    // those its movements give.
    void reportOverWholeAndPartialMonths_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("warehouse");  // 0 all, 1 总仓, 2 分仓
        QTest::addColumn<QString>("figures");  // P's "opening/in/out/closing"
        // 10 at the start, in 总仓; the reversed receipt H-4 counts nowhere,
        // though the rows after it carried it in their stock levels.
        QTest::newRow("across months, partial both ends") << QDate(2024, 1, 20) << QDate(2024, 3, 10) << 0 << "30/12/10/32";
        QTest::newRow("whole months only, a transfer first") << QDate(2024, 2, 1) << QDate(2024, 3, 31) << 0 << "27/12/7/32";
        QTest::newRow("from a month's first day into the next") << QDate(2024, 1, 1) << QDate(2024, 2, 15) << 0 << "10/25/8/27";
        QTest::newRow("to a month's last day") << QDate(2024, 1, 16) << QDate(2024, 4, 30) << 0 << "30/12/11/31";
        QTest::newRow("inside one month") << QDate(2024, 2, 2) << QDate(2024, 2, 25) << 0 << "27/0/2/25";
        QTest::newRow("a month without rows: the rows before") << QDate(2024, 5, 1) << QDate(2024, 5, 31) << 0 << "31/0/0/31";
        QTest::newRow("partial month after one without rows") << QDate(2024, 5, 10) << QDate(2024, 6, 1) << 0 << "31/0/0/31";
        QTest::newRow("rows of the first month before the period") << QDate(2024, 2, 21) << QDate(2024, 3, 4) << 0 << "25/0/0/25";
        QTest::newRow("before every row: the opening stock") << QDate(2023, 11, 1) << QDate(2023, 12, 31) << 0 << "10/0/0/10";
        QTest::newRow("总仓 across months") << QDate(2024, 1, 20) << QDate(2024, 3, 10) << 1 << "30/7/8/29";
        QTest::newRow("分仓 across months") << QDate(2024, 1, 20) << QDate(2024, 3, 10) << 2 << "0/5/2/3";
        QTest::newRow("分仓 partial month after one without rows") << QDate(2024, 5, 10) << QDate(2024, 6, 1) << 2 << "3/0/0/3";
        QTest::newRow("分仓 rows of the first month before the period") << QDate(2024, 2, 21) << QDate(2024, 3, 4) << 2 << "3/0/0/3";
        QTest::newRow("分仓 before every row") << QDate(2023, 11, 1) << QDate(2024, 1, 31) << 2 << "0/0/0/0";
    }
    void reportOverWholeAndPartialMonths()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, warehouse);
        QFETCH(QString, figures);
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 10, 12, 120)").arg(p)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.qcckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, 10, 12, 120)")
                         .arg(p).arg(wh1)));
        history();
        const qint64 ckid = warehouse == 0 ? 0 : warehouse == 1 ? wh1 : wh2;
        const QString rows = report(ckid, dialect::Period::days(from, to));
        QString mine;
        for (const QString& r : rows.split(' '))
            if (r.startsWith(QString::number(p) + '/'))
                mine = r.mid(QString::number(p).size() + 1);
        QCOMPARE(mine, figures);
    }
};

MIRL_TEST_GUILESS_MAIN(TestStockMonths)
#include "tst_stockmonths.moc"

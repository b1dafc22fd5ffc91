// Stocktaking: a count sets the warehouse's stock to what was counted at the
// line's price, the product row follows exactly what the warehouse row
// moved, and the book side is what the warehouse held when the count was
// posted; every row the posting writes; every refusal (exact text, nothing
// written, the form kept); two computers counting at once; the reversal;
// drafts counted again against today's stock; printing, loading, browsing
// and the remembered price.
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Money.h"
#include "data/ServerTime.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/Reversal.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "documents/kinds/Stocktaking.h"
#include "documents/kinds/StocktakingEntry.h"
#include "documents/kinds/StocktakingImport.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QSqlRecord>
#include <QtTest>

using namespace docfixture;
namespace rv = doc::reversal;

namespace {
// The kind name doubles as a key: the reversal finds the count by it, the refusal cases use it as
// the right to withhold, and the print title is compared with it.
const QString kCountKind = QStringLiteral("盘点单");

// The two tables only a stocktaking writes, its lines and its header, are handed to the fixture's
// books. The refusal cases use this as their record of what is written, so a refused posting that
// left a line or header behind would show up there.
QString countWritten() { return docfixture::books({QStringLiteral("djpandian"), QStringLiteral("pandian")}); }
// Both row helpers give quantity/value/price as one text, for example 8/40/5 for 8 pieces worth 40
// at 5. With a warehouse id it is that warehouse's row, without one the product's row over all
// warehouses, so a test can compare the two levels separately.
QString countedWarehouseRow(qint64 ckid) { return stockRow(ids().product, ckid); }
QString countedProductRow() { return stockRow(ids().product); }

// A new stocktaking of `warehouse`, as its screen starts it.
std::unique_ptr<doc::DocumentSession> newCount(const QString& warehouse = QStringLiteral("总仓"),
                                               const QString& connection = QString())
{
    // The session is opened first and the warehouse set afterwards, by name, so a test sees the
    // number and date that open() gave. The warehouse must be in place before a product is set,
    // because the book figures and the offered price of a line come from that warehouse.
    auto s = std::make_unique<doc::DocumentSession>(doc::stocktaking(), doc::stocktakingBehaviour(), connection);
    s->open();
    s->head().warehouse = warehouse;
    return s;
}

// A product counted on row `row`, at the price offered unless one is typed.
void countLine(doc::DocumentSession& s, int row, qint64 spid, const QString& n, const QString& price = QString())
{
    // The order matters: the product brings the book figures and the offered price, then the count
    // is typed, and a price is typed last. An empty price leaves the line marked as offered, which
    // values the count differently from typing the same number. A failed QVERIFY leaves only this
    // helper, so the calling test runs on with the failure recorded.
    QVERIFY(s.setProduct(row, spid));
    QVERIFY(s.editCell(0, row, QStringLiteral("shu"), n));
    if (!price.isEmpty())
        QVERIFY(s.editCell(0, row, QStringLiteral("jia"), price));
}

// What the grid shows of a line: book, count, gain, price, book amount, amount, amount gain.
QString countShown(const doc::DocumentSession& s, int row)
{
    // The figures go through cellText, so they are compared as the user reads them, rounding
    // included. For 10 held at 5 and 8 counted the text is 10/8/-2/5/50/40/-10.
    QStringList out;
    for (const char* f : {"book", "shu", "gain", "jia", "bookAmount", "jine", "amountGain"})
        out << s.cellText(s.document().lines[row], QLatin1String(f));
    return out.join(QLatin1Char('/'));
}

// Posts one count of 可乐 in 总仓; the number, or empty when refused.
QString postCount(const QString& n, const QString& price = QString())
{
    // The prompter lives only as long as this posting, so a test that checks messages afterwards
    // needs one of its own. The number is read from m_strPostingNumber and not from the head,
    // because after a successful posting the head already carries the next document's number.
    ScriptedPrompter p;
    auto s = newCount();
    countLine(*s, 0, ids().product, n, price);
    return s->OnConfirm() ? s->m_strPostingNumber : QString();
}

// Goods into 总仓 through a purchase receipt.
void receiveIntoMain(const QString& qty, const QString& amount)
{
    // Tests call this while a count is already open on the screen, to move the stock behind it. At
    // 5 pieces for 25 the receipt keeps an average of 5, so only the quantity and value change.
    ScriptedPrompter p;
    auto r = newPurchase(doc::purchaseReceipt());
    addLine(*r, 0, ids().product, qty, amount);
    QVERIFY(r->OnConfirm());
}

// Gives a bare condition without WHERE, so it fits both the fixture's count() and queries that
// write their own WHERE in front of it. The number goes in unescaped, which suits the numbers the
// tests themselves produce.
QString countNumber(const QString& number) { return QStringLiteral("bianhao='%1'").arg(number); }

// Two warehouses of 可乐 with 自动记忆价格 on: 西区 (总仓) holds 28 worth
// 114.40 beside its jia 4.085667; 东区 (分仓) held 20 worth 81 and was
// counted as held at a typed 4.03, the price a new line of 可乐 remembers.
void twoWarehousesOneCountedAt403()
{
    // The rows are inserted so that they add up before the count: 28 + 20 = 48 pieces and 114.40 +
    // 81 = 195.40, which is 4.070833 each. The price setting has to be there too, since the tests
    // that follow rely on 4.03 being offered in the other warehouse.
    const QString sp = QString::number(ids().product);
    QVERIFY(exec("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, 'pandian', '自动记忆价格', 1)"));
    QVERIFY(exec("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, " + sp + ", 48, 4.070833, 195.4)"));
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES "
                                "(1, %1, %2, 28, 4.085667, 114.4), (1, %1, %3, 20, 4.05, 81)")
                     .arg(sp).arg(ids().warehouse).arg(ids().warehouse2)));
    ScriptedPrompter p;
    // Counting 20 where 20 are held moves no goods and only changes the value, from 81 to 20 ×
    // 4.03 = 80.60. The product row follows by the same 0.40, from 195.40 to 195, and 195 / 48
    // gives its new average of 4.0625.
    auto s = newCount(QStringLiteral("分仓"));
    countLine(*s, 0, ids().product, "20", "4.03");
    QVERIFY(s->OnConfirm());
    QCOMPARE(stockRow(ids().product, ids().warehouse2), QStringLiteral("20/80.6/4.03"));
    QCOMPARE(stockRow(ids().product), QStringLiteral("48/195/4.0625"));
}

// A posted line's figures in the order countShown gives them.
QString countPosted(const QString& number)
{
    // Builds the text from the stored line alone, so that comparing it with countShown proves the
    // screen and the posting agree. Only the first row is read, which is enough for tests that
    // post one line; without a row it gives "none".
    CAdoConnYonghu any;
    const CRecordset r = any.GetRecordSet(
        Sql(QStringLiteral("SELECT shu1, shu2, jia, jine1, jine2 FROM dian.djpandian WHERE bianhao='%1'").arg(number)));
    if (r.IsEOF())
        return QStringLiteral("none");
    // The table holds both sides but no gain, so quantity and amount gains are worked out here as
    // count minus book. The rounding removes floating point residue: 110.31 - 114.4 has to read
    // -4.09 to match the screen.
    const double book = r.toDouble("shu1"), n = r.toDouble("shu2"), bookValue = r.toDouble("jine1"), v = r.toDouble("jine2");
    return QStringList{doc::numberText(book), doc::numberText(n), doc::numberText(money::round4(n - book)),
                       doc::numberText(r.toDouble("jia")), doc::numberText(bookValue), doc::numberText(v),
                       doc::numberText(money::round2(v - bookValue))}
        .join(QLatin1Char('/'));
}

// The product columns, book, count, gain, price, amounts, gain and flag of a line.
QString countShownWithCode(const doc::DocumentSession& s, int row)
{
    // The flag comes last and is empty on an ordinary line, so such a text ends in a slash. A line
    // entered by a code that two products share ends in T.
    return s.cellText(s.document().lines[row], QStringLiteral("bianma")) + '/' + countShown(s, row) + '/'
           + s.cellText(s.document().lines[row], QStringLiteral("flag"));
}
}

// The database is opened once for the whole class, while init() seeds the store again before every
// test and every data row. That is why tests can expect whole tables to hold exactly one row, or
// the first number of the day, without regard to what ran before them.
class TestStocktaking : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    void countingALoss()
    {
        // The base case: 10 held at 5 are worth 50, 8 counted are worth 40, so 2 pieces and 10 of
        // value are lost. Each table is then checked for its share of those same figures.
        putStock(ids().product, ids().warehouse, 10, 5);
        ScriptedPrompter p;
        // A successful posting asks whether to print, so the answer is scripted before OnConfirm.
        // The question itself is compared below, apart from the messages, which must stay empty.
        p.answerNo();  // no print
        auto s = newCount();
        CAdoConn conn;
        // The date in the number is compared with the database server's clock, not this
        // computer's, so the test holds when the two disagree about the day.
        const QString today = servertime::now(conn).date().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(s->head().number, QStringLiteral("PD-%1-001").arg(today));
        countLine(*s, 0, ids().product, "8");
        QCOMPARE(countShown(*s, 0), QStringLiteral("10/8/-2/5/50/40/-10"));
        s->head().memo = QStringLiteral("月末");
        // Taken before posting, because OnConfirm moves the screen on to a fresh document and the
        // head then shows the next number.
        const QString number = s->head().number;
        QVERIFY(s->OnConfirm());
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, QStringList{QStringLiteral("盘点单过账成功!是否打印单据?")});

        QCOMPARE(count("dian.djpandian", countNumber(number) + QStringLiteral(" AND shu1=10 AND shu2=8 AND jia=5 AND jine1=50 AND jine2=40 "
                                                                       "AND guozang='过' AND ckid=%1 AND ygid1=%2 AND ygid2=%2")
                                                         .arg(ids().warehouse).arg(ids().employee)),
                 1);
        QCOMPARE(countedProductRow(), QStringLiteral("8/40/5"));
        QCOMPARE(countedWarehouseRow(ids().warehouse), QStringLiteral("8/40/5"));
        QCOMPARE(count("dian.spmingxi"), 1);
        // The movement keeps two balances, kucun and kucun1, and both are 8 here because the goods
        // lie in a single warehouse. jine is the value left after the count, 40, while bdjine is
        // the change in value, -10.
        QCOMPARE(count("dian.spmingxi", countNumber(number) + QStringLiteral(" AND lei='盘点单' AND ckid=%1 AND ruku=0 AND chuku=2 "
                                                                      "AND kucun=8 AND kucun1=8 AND jia=5 AND jine=40 "
                                                                      "AND bdjine=-10 AND hong=0 AND beizhu='月末'")
                                                        .arg(ids().warehouse)),
                 1);
        QCOMPARE(count("dian.pandian", countNumber(number) + QStringLiteral(" AND shu1=10 AND shu2=8 AND jine1=50 AND jine2=40 AND ckid=%1 "
                                                                     "AND ygid1=%2 AND beizhu='月末'")
                                                       .arg(ids().warehouse).arg(ids().employee)),
                 1);
        // The journal carries the loss with its sign, -10, and dwid is 0 because a count has no
        // trading partner.
        QCOMPARE(count("dian.liushui", countNumber(number) + " AND lei='盘点单' AND dwid=0 AND jine=-10 AND jine2=-10 AND hong=0"), 1);
        QCOMPARE(count("dian.mingxi"), 1);
        // Unlike the journal, the ledger entry holds a positive amount and tells loss from gain by
        // shouzhi and the account: 10 as 支出 on Z002. Code that sums this table must apply the
        // direction itself.
        QCOMPARE(count("dian.mingxi", countNumber(number) + QStringLiteral(" AND lei='盘点单' AND shouzhi='支出' AND km_bianhao='Z002' "
                                                                    "AND jine=10 AND ygid=%1").arg(ids().employee)),
                 1);
        QCOMPARE(count("yonghu.rizhi", QStringLiteral("lid=2 AND neirong='盘点单' AND ygid=%1").arg(ids().employee)), 1);
        // The screen stays usable after posting: it already holds the next number and keeps the
        // warehouse, so another count of the same place can follow at once.
        QCOMPARE(s->head().number, QStringLiteral("PD-%1-002").arg(today));
        QCOMPARE(s->head().warehouse, QStringLiteral("总仓"));
        // The fixture's consistency check returns an empty text when it finds nothing wrong. It is
        // repeated after the reversal, since both steps change the stock rows.
        QCOMPARE(invariantFault(), QString());

        // Reversed: every figure back, the header gone, one counter row.
        QCOMPARE(rv::reverse(number, kCountKind), rv::Outcome::Reversed);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(countedProductRow(), QStringLiteral("10/50/5"));
        QCOMPARE(countedWarehouseRow(ids().warehouse), QStringLiteral("10/50/5"));
        // The reversal treats the tables differently. The header row in pandian is deleted, while
        // the lines stay and are marked 红, and the journal and ledger rows stay with hong=1.
        QCOMPARE(count("dian.pandian"), 0);
        QCOMPARE(count("dian.djpandian", countNumber(number) + " AND guozang='红'"), 1);
        QCOMPARE(count("dian.spmingxi", countNumber(number) + " AND hong=1 AND chuku=2"), 1);
        // The original movement keeps its chuku of 2 and becomes hong=1; next to it stands a
        // second row with hong=2. That row records the balances after the reversal, 10 and 10,
        // with ruku and chuku both 0.
        QCOMPARE(count("dian.spmingxi", countNumber(number) + " AND hong=2 AND kucun=10 AND kucun1=10 AND ruku=0 AND chuku=0"), 1);
        QCOMPARE(count("dian.mingxi", countNumber(number) + " AND hong=1"), 1);
        QCOMPARE(count("dian.liushui", countNumber(number) + " AND hong=1"), 1);
        QCOMPARE(invariantFault(), QString());
    }

    // A line counted as booked moves nothing and leaves no movement.
    void aLineCountedAsBookedMovesNothing()
    {
        // Two products are needed here: one line with a loss shows that the posting ran, so the
        // missing movement of the other can only come from its difference being 0.
        putStock(ids().product, ids().warehouse, 10, 5);
        putStock(ids().product2, ids().warehouse, 4, 2);
        ScriptedPrompter p;
        auto s = newCount();
        countLine(*s, 0, ids().product, "8");
        countLine(*s, 1, ids().product2, "4");
        QCOMPARE(countShown(*s, 1), QStringLiteral("4/4/0/2/8/8/0"));
        const QString number = s->head().number;
        QVERIFY(s->OnConfirm());
        QCOMPARE(count("dian.spmingxi", QStringLiteral("spid=%1").arg(ids().product2)), 0);
        QCOMPARE(count("dian.spmingxi"), 1);
        // The unchanged line is still stored and still counts in the header, whose sums cover both
        // lines: 10 + 4 = 14 booked, 8 + 4 = 12 counted, 50 + 8 = 58 and 40 + 8 = 48 in value.
        QCOMPARE(count("dian.djpandian", QStringLiteral("spid=%1 AND shu1=4 AND shu2=4 AND jine1=8 AND jine2=8").arg(ids().product2)), 1);
        QCOMPARE(stockRow(ids().product2, ids().warehouse), QStringLiteral("4/8/2"));
        QCOMPARE(count("dian.pandian", countNumber(number) + " AND shu1=14 AND shu2=12 AND jine1=58 AND jine2=48"), 1);
        QCOMPARE(invariantFault(), QString());
    }

    // The book side is what the warehouse holds when the count is posted,
    // not what the screen showed when the line was entered.
    void bookReadWhenPosted()
    {
        putStock(ids().product, ids().warehouse, 10, 5);
        ScriptedPrompter p;
        auto s = newCount();
        countLine(*s, 0, ids().product, "8");
        // Fixes what the screen knew before the stock changed, so that a stored shu1 of 15 further
        // down can only have been read during the posting.
        QCOMPARE(s->document().lines[0].book, QStringLiteral("10"));
        receiveIntoMain("5", "25");
        const QString number = s->head().number;
        QVERIFY(s->OnConfirm());
        // After the receipt the warehouse holds 15 worth 75, so the 8 counted leave 7 missing and
        // a loss of 35. Had the posting used the screen's book of 10, it would have taken out 2
        // and left 13 pieces in stock.
        QCOMPARE(count("dian.djpandian", countNumber(number) + " AND shu1=15 AND jine1=75 AND shu2=8 AND jine2=40"), 1);
        QCOMPARE(countedWarehouseRow(ids().warehouse), QStringLiteral("8/40/5"));
        QCOMPARE(countedProductRow(), QStringLiteral("8/40/5"));
        QCOMPARE(count("dian.spmingxi", countNumber(number) + " AND chuku=7 AND bdjine=-35"), 1);
        QCOMPARE(count("dian.liushui", countNumber(number) + " AND jine=-35"), 1);
        QCOMPARE(count("dian.mingxi", countNumber(number) + " AND km_bianhao='Z002' AND jine=35"), 1);
        QCOMPARE(invariantFault(), QString());
    }

    // A warehouse whose own average differs from the product's over all
    // warehouses: the screen offers the warehouse's average and shows its
    // value as the book amount, and the gain it shows is the one the
    // journal, the ledger, the lines and the movement book; counted at its
    // own average, the goods left keep their value.
    void theGainShownIsTheGainPosted_data()
    {
        QTest::addColumn<QString>("held");     // 总仓: quantity/value/jia
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QString>("price");    // typed, or empty: as offered
        QTest::addColumn<QString>("shown");    // book/count/gain/price/book amount/amount/amount gain
        QTest::addColumn<QString>("after");    // 总仓 after the posting
        // 分仓 holds 40 valued 59.00 beside them.
        QTest::newRow("40 at 1.60, two missing") << "40/64/1.6" << "38" << "" << "40/38/-2/1.6/64/60.8/-3.2" << "38/60.8/1.6";
        QTest::newRow("10 at 2.00, two missing") << "10/20/2" << "8" << "" << "10/8/-2/2/20/16/-4" << "8/16/2";
        QTest::newRow("an average that does not divide") << "3/10/3.333333" << "2" << "" << "3/2/-1/3.333333/10/6.67/-3.33"
                                                         << "2/6.67/3.333333";
        // The quantity is large so that the rounded price shows: 30000 × 3.333333 is 99999.99, one
        // cent short of the booked 100000. A count equal to the book must therefore keep the
        // booked value instead of multiplying, or it would post a loss of 0.01.
        QTest::newRow("counted as booked, an average that does not divide")
            << "30000/100000/3.333333" << "30000" << "" << "30000/30000/0/3.333333/100000/100000/0" << "30000/100000/3.333333";
        // The typed price applies to all the goods counted, not just to the missing ones: 8 × 1.5
        // = 12 against a book value of 20 is a loss of 8.
        QTest::newRow("a typed price values the count anew") << "10/20/2" << "8" << "1.5" << "10/8/-2/1.5/20/12/-8" << "8/12/1.5";
    }
    void theGainShownIsTheGainPosted()
    {
        QFETCH(QString, held);
        QFETCH(QString, counted);
        QFETCH(QString, price);
        QFETCH(QString, shown);
        QFETCH(QString, after);
        const QStringList h = held.split('/');
        const QString sp = QString::number(ids().product);
        // The product row is made the sum of both warehouses, because the consistency check at the
        // end would otherwise fail on the setup itself. The factor 1.0 keeps the division from
        // being done in whole numbers when the held figures have no decimals.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, %2 + 40, "
                                    "round((%3 + 59) * 1.0 / (%2 + 40), 6), %3 + 59)")
                         .arg(sp, h[0], h[1])));
        // The test data gives the held stock as quantity/value/jia, but the columns want the price
        // before the value, so the parts are passed in the order 0, 2, 1. The last arg call fills
        // the three lowest markers still open, %4 to %6.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES "
                                    "(1, %1, %2, %4, %5, %6), (1, %1, %3, 40, 1.475, 59)")
                         .arg(sp).arg(ids().warehouse).arg(ids().warehouse2).arg(h[0], h[2], h[1])));
        ScriptedPrompter p;
        auto s = newCount();
        countLine(*s, 0, ids().product, counted, price);
        QCOMPARE(countShown(*s, 0), shown);
        // The expected gain is taken from the end of the expected text, so every table below is
        // measured against the one figure the user saw.
        const double gain = shown.split('/').last().toDouble();
        const QString number = s->head().number;
        QVERIFY(s->OnConfirm());
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        const QString of = countNumber(number);
        QCOMPARE(value("SELECT jine1 FROM dian.djpandian WHERE " + of), h[1].toDouble());
        QCOMPARE(value("SELECT jine2 - jine1 FROM dian.djpandian WHERE " + of), gain);
        QCOMPARE(value("SELECT jine2 - jine1 FROM dian.pandian WHERE " + of), gain);
        QCOMPARE(value("SELECT jine FROM dian.liushui WHERE " + of), gain);
        // Ledger amounts are positive, so the direction has to put the sign back before they can
        // be compared with the gain. COALESCE gives 0 for a count with no gain, which writes no
        // ledger row.
        QCOMPARE(value("SELECT COALESCE(sum(CASE WHEN shouzhi='收入' THEN jine ELSE -jine END), 0) FROM dian.mingxi WHERE " + of), gain);
        // The movement's value, and its price × quantity as the movement list shows it.
        QCOMPARE(value("SELECT COALESCE(sum(bdjine), 0) FROM dian.spmingxi WHERE " + of), gain);
        // Price × quantity equals the gain only at the offered price. With 1.5 typed, the 2
        // missing pieces make 3 while the gain is -8, because the 8 remaining pieces were revalued
        // as well.
        if (price.isEmpty())
            QCOMPARE(value("SELECT COALESCE(round(sum(jia * (ruku - chuku)), 2), 0) FROM dian.spmingxi WHERE " + of), gain);
        QCOMPARE(countedWarehouseRow(ids().warehouse), after);
        QCOMPARE(countedWarehouseRow(ids().warehouse2), QStringLiteral("40/59/1.475"));
        QCOMPARE(invariantFault(), QString());
        // Reversed: the warehouse holds what it held.
        QCOMPARE(rv::reverse(number, kCountKind), rv::Outcome::Reversed);
        // Only quantity and value are compared after the reversal, not the warehouse's price.
        QCOMPARE(value(QStringLiteral("SELECT kucun FROM dian.ckkucun WHERE ckid=%1").arg(ids().warehouse)), h[0].toDouble());
        QCOMPARE(value(QStringLiteral("SELECT zonge FROM dian.ckkucun WHERE ckid=%1").arg(ids().warehouse)), h[1].toDouble());
        QCOMPARE(invariantFault(), QString());
    }

    // A count at the price the line offers (nobody typed one) keeps the
    // goods still there at their book value: missing goods leave at the
    // counted warehouse's own average, found goods come in at the offered
    // price, here the one remembered from the other warehouse. A typed price
    // values the count as today. However the line was entered, what it
    // shows is what posts, and the product row adds up from its warehouses.
    void aCountKeepsTheValueNobodyRepriced_data()
    {
        QTest::addColumn<QString>("entered");   // picked, code (an entry of code and count) or file (an import)
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QString>("price");     // typed, or empty: as offered
        QTest::addColumn<QString>("shown");     // book/count/gain/price/book amount/amount/amount gain
        QTest::addColumn<QString>("movement");  // ruku/chuku/jia/jine/bdjine, or none
        QTest::addColumn<QString>("after");     // 西区 after the posting
        // The price is the book value over the quantity, 114.40 / 28 = 4.085714, and not the
        // stored 4.085667. The 27 left are worth 110.31, so the loss is 4.09; at the remembered
        // 4.03 they would fall to 108.81 and the count would write off 5.59 for one bottle.
        const QString lost = QStringLiteral("28/27/-1/4.085714/114.4/110.31/-4.09");
        const QString lostMove = QStringLiteral("0/1/4.085714/110.31/-4.09");
        const QString lostAfter = QStringLiteral("27/110.31/4.085714");
        for (const char* entered : {"picked", "code", "file"})
            QTest::addRow("a bottle missing, %s", entered) << entered << "27" << "" << lost << lostMove << lostAfter;
        // The 28 already there keep their 114.40 and the 2 found come in at the remembered 4.03,
        // which adds 8.06 and makes 122.46. The line shows the resulting average, 122.46 / 30 =
        // 4.082, while the movement carries the 4.03 of the goods that came in.
        for (const char* entered : {"picked", "file"})
            QTest::addRow("two bottles found, %s", entered)
                << entered << "30" << "" << "28/30/2/4.082/114.4/122.46/8.06" << "2/0/4.03/122.46/8.06" << "30/122.46/4.082";
        // No value is booked, yet the warehouse's price changes from 4.085667 to 4.085714, because
        // it is worked out again from the unchanged value and quantity.
        QTest::newRow("counted as held") << "picked" << "28" << "" << "28/28/0/4.085714/114.4/114.4/0" << "none"
                                         << "28/114.4/4.085714";
        // With nothing left, the whole book value of 114.40 leaves. The emptied row keeps 4.085714
        // as its price even though quantity and value are 0.
        QTest::newRow("all gone") << "picked" << "0" << "" << "28/0/-28/4.085714/114.4/0/-114.4" << "0/28/4.085714/0/-114.4"
                                  << "0/0/4.085714";
        // A typed price also revalues the goods still there: 27 × 4.2 = 113.40, a loss of only 1
        // although the missing bottle is priced at 4.2. The movement therefore shows a bdjine of
        // -1 that is not its price × quantity.
        for (const char* entered : {"picked", "file"})
            QTest::addRow("a typed price, %s", entered)
                << entered << "27" << "4.2" << "28/27/-1/4.2/114.4/113.4/-1" << "0/1/4.2/113.4/-1" << "27/113.4/4.2";
        // What counts is that a price was typed, not whether it differs from the offer. The same
        // 4.03 that was offered, once typed, values all 27 bottles at 108.81 and posts -5.59
        // instead of -4.09.
        QTest::newRow("the offered price typed") << "picked" << "27" << "4.03" << "28/27/-1/4.03/114.4/108.81/-5.59"
                                                 << "0/1/4.03/108.81/-5.59" << "27/108.81/4.03";
    }
    void aCountKeepsTheValueNobodyRepriced()
    {
        QFETCH(QString, entered);
        QFETCH(QString, counted);
        QFETCH(QString, price);
        QFETCH(QString, shown);
        QFETCH(QString, movement);
        QFETCH(QString, after);
        twoWarehousesOneCountedAt403();
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET bianma='XQ01' WHERE spid=%1").arg(ids().product)));
        ScriptedPrompter p;
        auto s = newCount();
        // Entry by code and import take the same "code,count" text, so one string serves both
        // ways.
        const QString entry = QStringLiteral("XQ01,") + counted;
        if (entered == QLatin1String("picked")) {
            countLine(*s, 0, ids().product, counted);
        } else {
            // These two ways call the counting functions directly, so the warehouse check has to
            // come first and must not refuse. Each way must leave exactly one line on row 0, where
            // the price and the comparisons below expect it.
            QVERIFY(!doc::counting::warehouseForLines(*s).refused());
            if (entered == QLatin1String("code"))
                QVERIFY(!doc::counting::addByCode(*s, entry).refused());
            else
                QCOMPARE(doc::counting::importEntries(*s, {entry}).lines, 1);
        }
        if (!price.isEmpty())
            QVERIFY(s->editCell(0, 0, QStringLiteral("jia"), price));
        QCOMPARE(countShown(*s, 0), shown);
        const QStringList f = shown.split('/');
        const double gain = f.last().toDouble();
        // The totals row is the line's.
        QCOMPARE(s->columnTotal(0, QStringLiteral("amountGain")), gain);
        QCOMPARE(s->columnTotal(0, QStringLiteral("jine")), f[5].toDouble());
        const QString number = s->head().number;
        QVERIFY(s->OnConfirm());
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));

        const QString of = countNumber(number);
        QCOMPARE(countPosted(number), shown);
        // The header stores the rounded line amounts, so its jine2 is the amount shown on the
        // line, for instance 110.31, and not the count times a price.
        QCOMPARE(count("dian.pandian", of + QStringLiteral(" AND shu1=28 AND shu2=%1 AND jine1=114.4 AND jine2=%2").arg(counted, f[5])), 1);
        QCOMPARE(value("SELECT jine FROM dian.liushui WHERE " + of), gain);
        QCOMPARE(value("SELECT jine2 FROM dian.liushui WHERE " + of), gain);
        // The sign of the gain chooses both direction and account: a gain goes to S002 as 收入, a
        // loss to Z002 as 支出, and no gain writes nothing. The max() returns one row even over an
        // empty result, which lets COALESCE turn that case into "none".
        QCOMPARE(text("SELECT COALESCE(max(shouzhi || ' ' || km_bianhao), 'none') FROM dian.mingxi WHERE " + of),
                 gain > 0 ? QStringLiteral("收入 S002") : gain < 0 ? QStringLiteral("支出 Z002") : QStringLiteral("none"));
        QCOMPARE(value("SELECT COALESCE(sum(jine), 0) FROM dian.mingxi WHERE " + of), qAbs(gain));
        CAdoConnYonghu any;
        const CRecordset m = any.GetRecordSet(Sql("SELECT ruku, chuku, jia, jine, bdjine FROM dian.spmingxi WHERE " + of));
        QStringList moved;
        for (const char* c : {"ruku", "chuku", "jia", "jine", "bdjine"})
            if (!m.IsEOF())
                moved << doc::numberText(m.toDouble(QLatin1String(c)));
        QCOMPARE(m.IsEOF() ? QStringLiteral("none") : moved.join('/'), movement);
        QCOMPARE(countedWarehouseRow(ids().warehouse), after);
        QCOMPARE(countedWarehouseRow(ids().warehouse2), QStringLiteral("20/80.6/4.03"));
        // The product row: 东区's 20 worth 80.60 and what the count left in 西区.
        QCOMPARE(value("SELECT kucun FROM dian.kucun"), 20 + counted.toDouble());
        // The other warehouse's 80.60 is fixed, so with 27 counted the product row must be worth
        // 80.60 + 110.31 = 190.91. The sum is rounded so that floating point residue does not fail
        // the comparison.
        QCOMPARE(value("SELECT zonge FROM dian.kucun"), money::round2(80.6 + f[5].toDouble()));
        QCOMPARE(invariantFault(), QString());

        // Reversed: 西区 holds what it held.
        QCOMPARE(rv::reverse(number, kCountKind), rv::Outcome::Reversed);
        QCOMPARE(value(QStringLiteral("SELECT kucun FROM dian.ckkucun WHERE ckid=%1").arg(ids().warehouse)), 28.0);
        QCOMPARE(value(QStringLiteral("SELECT zonge FROM dian.ckkucun WHERE ckid=%1").arg(ids().warehouse)), 114.4);
        QCOMPARE(invariantFault(), QString());
    }

    // A draft keeps a price only where one was typed: reopened, a line whose
    // price was offered is offered its price again and keeps the value of
    // the goods still there; a typed price stays typed.
    void aDraftKeepsOnlyATypedPrice()
    {
        twoWarehousesOneCountedAt403();
        // The second product is there for contrast: held at 2 and counted at a typed 2.5, so its
        // quantity is unchanged and only its value rises, from 20 to 25.
        putStock(ids().product2, ids().warehouse, 10, 2);
        ScriptedPrompter p;
        auto s = newCount();
        countLine(*s, 0, ids().product, "27");
        countLine(*s, 1, ids().product2, "10", "2.5");
        const QString lost = QStringLiteral("28/27/-1/4.085714/114.4/110.31/-4.09");
        const QString repriced = QStringLiteral("10/10/0/2.5/20/25/5");
        QCOMPARE(countShown(*s, 0), lost);
        QCOMPARE(countShown(*s, 1), repriced);
        const QString number = s->head().number;
        QVERIFY2(s->SaveAsDraft(), qPrintable(p.messages.join('|')));
        // zidongjia is what lets a reopened draft tell the two lines apart, since both store a
        // price. At 1 the stored 4.085714 is only what was shown and the price is offered again;
        // at 0 the stored 2.5 counts as typed.
        QCOMPARE(count("dian.djpandian", QStringLiteral("guozang='草' AND spid=%1 AND zidongjia=1 AND jia=4.085714 AND shu2=27").arg(ids().product)), 1);
        QCOMPARE(count("dian.djpandian", QStringLiteral("guozang='草' AND spid=%1 AND zidongjia=0 AND jia=2.5").arg(ids().product2)), 1);
        // The draft list shows the net gain over both lines, -4.09 + 5 = 0.91.
        QCOMPARE(value("SELECT jine FROM dian.caogao WHERE " + countNumber(number)), 0.91);

        // The open mode and number are handed over through the application object, so they must be
        // set before open() reads them.
        theApp.m_strOpenMode = doc::kModeDraft;
        theApp.m_strOpenBianhao = number;
        doc::DocumentSession d(doc::stocktaking(), doc::stocktakingBehaviour());
        QVERIFY(d.open());
        QCOMPARE(countShown(d, 0), lost);
        QCOMPARE(countShown(d, 1), repriced);
        // Goods found in the reopened draft still come in at the offered price.
        QVERIFY(d.editCell(0, 0, QStringLiteral("shu"), QStringLiteral("30")));
        QCOMPARE(countShown(d, 0), QStringLiteral("28/30/2/4.082/114.4/122.46/8.06"));
        QVERIFY(d.OnConfirm());
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(countedWarehouseRow(ids().warehouse), QStringLiteral("30/122.46/4.082"));
        QCOMPARE(stockRow(ids().product2, ids().warehouse), QStringLiteral("10/25/2.5"));
        // The loss has become a gain of 8.06 after the edit, and with the 5 of the repriced line
        // the journal gets 13.06.
        QCOMPARE(value("SELECT jine FROM dian.liushui WHERE " + countNumber(number)), 13.06);
        QCOMPARE(invariantFault(), QString());
    }

    // What a count does to the stock rows, the movement and the ledger, and
    // that its reversal takes back exactly that.
    void countsAndTheirReversal_data()
    {
        // Every row types a price, so these cases cover counts valued wholly at that price; counts
        // at the offered price are covered by the tests above.
        QTest::addColumn<bool>("stock");  // 总仓 holds 10 at 5
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("after");     // warehouse row, product row
        QTest::addColumn<QString>("movement");  // ruku/chuku/bdjine, or none
        QTest::addColumn<QString>("ledger");    // shouzhi km_bianhao jine, or none
        QTest::addColumn<QString>("reversed");  // warehouse row, product row
        // Once emptied, the two rows differ: the warehouse row keeps the counted price of 5, while
        // the product row shows 0 for its price too.
        QTest::newRow("count 0 empties the warehouse") << true << "0" << "5" << "0/0/5 0/0/0" << "0/10/-50" << "支出 Z002 50"
                                                       << "10/50/5 10/50/5";
        // The gain of 22 has two parts: 2 more pieces at 6 make 12, and the 10 already there rise
        // by 1 each. The movement carries the whole 22 in bdjine although only 2 pieces came in.
        QTest::newRow("a gain at another price") << true << "12" << "6" << "12/72/6 12/72/6" << "2/0/22" << "收入 S002 22"
                                                 << "10/50/5 10/50/5";
        // The value changes and is booked, but no goods moved: no movement row.
        QTest::newRow("the quantity kept, a new price") << true << "10" << "6" << "10/60/6 10/60/6" << "none"
                                                        << "收入 S002 10" << "10/50/5 10/50/5";
        // A product without any stock row counts against a book of 0, so everything counted is a
        // gain: 3 × 5 = 15.
        QTest::newRow("no stock rows yet") << false << "3" << "5" << "3/15/5 3/15/5" << "3/0/15" << "收入 S002 15"
                                           << "0/0/0 0/0/0";
        QTest::newRow("counted as booked") << true << "10" << "5" << "10/50/5 10/50/5" << "none" << "none"
                                           << "10/50/5 10/50/5";
    }
    void countsAndTheirReversal()
    {
        QFETCH(bool, stock);
        QFETCH(QString, counted);
        QFETCH(QString, price);
        QFETCH(QString, after);
        QFETCH(QString, movement);
        QFETCH(QString, ledger);
        QFETCH(QString, reversed);
        if (stock)
            putStock(ids().product, ids().warehouse, 10, 5);
        const QString number = postCount(counted, price);
        QVERIFY(!number.isEmpty());
        QCOMPARE(countedWarehouseRow(ids().warehouse) + ' ' + countedProductRow(), after);
        CAdoConnYonghu any;
        const CRecordset m = any.GetRecordSet(Sql(QStringLiteral("SELECT ruku, chuku, bdjine FROM dian.spmingxi WHERE %1").arg(countNumber(number))));
        QCOMPARE(m.IsEOF() ? QStringLiteral("none")
                           : QStringLiteral("%1/%2/%3").arg(m.toDouble("ruku")).arg(m.toDouble("chuku")).arg(m.toDouble("bdjine")),
                 movement);
        const CRecordset l = any.GetRecordSet(Sql(QStringLiteral("SELECT shouzhi, km_bianhao, jine FROM dian.mingxi WHERE %1").arg(countNumber(number))));
        QCOMPARE(l.IsEOF() ? QStringLiteral("none")
                           : QStringLiteral("%1 %2 %3").arg(l.GetCollect("shouzhi"), l.GetCollect("km_bianhao")).arg(l.toDouble("jine")),
                 ledger);
        QCOMPARE(invariantFault(), QString());
        // postCount's own prompter is gone by now, so the reversal gets a new one, whose messages
        // can only come from the reversal.
        ScriptedPrompter p;
        QCOMPARE(rv::reverse(number, kCountKind), rv::Outcome::Reversed);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(countedWarehouseRow(ids().warehouse) + ' ' + countedProductRow(), reversed);
        // The reversal adds its counter row only where the posting had written a movement. A count
        // that changed just the value has its ledger entry reversed but gets no movement row.
        QCOMPARE(count("dian.spmingxi", countNumber(number) + " AND hong=2"), movement == QLatin1String("none") ? 0 : 1);
        QCOMPARE(invariantFault(), QString());
    }

    void refusals_data()
    {
        refusalColumns();
        const QString apple = QStringLiteral("苹果");
        // The shared fixture supplies the refusals common to documents: warehouse, names and
        // lines. Only the text for an empty count and the duplicate product are specific to a
        // stocktaking.
        warehouseRefusalRows("");
        nameRefusalRows("", apple);
        lineRefusalRows("", apple, "没有可盘点的商品信息!");
        // One warehouse can be set to only one count per product, so two lines of the same product
        // contradict each other. The message names the later line first and then the line it
        // repeats.
        refusalRow("one product on two lines", "lines=3+5", "错误:第2行,苹果与第1行商品重复,请合并盘点数量!",
                   doc::msg::kErrorCaption, doc::Field::Lines);
    }
    void refusals()
    {
        putStock(ids().product, ids().warehouse, 10, 5);
        // The product is renamed because the expected messages speak of 苹果; without this the texts
        // would carry the seeded name and fail to match.
        QVERIFY(exec("UPDATE dian.shangpin SET spming='苹果' WHERE spming='可乐'"));
        // The fixture drives each case through these hooks. A row may set the warehouse to
        // something invalid, otherwise 总仓 is used, and each added line takes the same product,
        // which is how the case with two lines produces its duplicate.
        expectRefusal({.right = kCountKind,
                       .quantity = QStringLiteral("8"),
                       .open = [](const QMap<QString, QString>& set) { return newCount(set.value("warehouse", QStringLiteral("总仓"))); },
                       .addLine = [](doc::DocumentSession& s, int row, const QString& n) { countLine(s, row, ids().product, n); },
                       .written = countWritten});
    }

    // Two computers count the same product at once: each reads the stock
    // under the product's lock, so the second counts against what the first
    // left, and the rows keep adding up.
    void twoComputersCountAtOnce()
    {
        putStock(ids().product, ids().warehouse, 10, 5);
        ScriptedPrompter p;
        CAdoConn conn;
        const QDate today = servertime::now(conn).date();
        // Runs once for each computer on its own connection. The head is filled by hand instead of
        // through open(), so each session has a number of its own and the ids the posting needs.
        // It returns false rather than using QVERIFY, whose bare return does not fit a function
        // that returns bool.
        const auto countAs = [today](const QString& connection) {
            doc::DocumentSession s(doc::stocktaking(), doc::stocktakingBehaviour(), connection);
            s.m_strMode = doc::kModeNew;
            s.m_serverDate = today;
            doc::Header& h = s.head();
            h.number = QStringLiteral("PD-") + connection;
            h.warehouse = QStringLiteral("总仓");
            h.ckid = ids().warehouse;
            h.handlerYgid = h.clerkYgid = ids().employee;
            if (!s.setProduct(0, ids().product))
                return false;
            // The two counts differ, so the result shows who came second. The connection whose
            // name ends in 0 counts 8, the other counts 6.
            const QString n = connection.endsWith('0') ? QStringLiteral("8") : QStringLiteral("6");
            return s.editCell(0, 0, QStringLiteral("shu"), n) && s.PostDocument();
        };
        bool ok[2] = {false, false};
        atOnce(QStringLiteral("counter"), countAs, ok);
        QVERIFY(ok[0] && ok[1]);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        // The one posted second found the other's count as its book.
        const QString last = text("SELECT shu2 FROM dian.djpandian ORDER BY djpdid DESC LIMIT 1");
        const double first = value("SELECT shu2 FROM dian.djpandian ORDER BY djpdid LIMIT 1");
        QCOMPARE(value("SELECT shu1 FROM dian.djpandian ORDER BY djpdid LIMIT 1"), 10.0);
        QCOMPARE(value("SELECT shu1 FROM dian.djpandian ORDER BY djpdid DESC LIMIT 1"), first);
        QCOMPARE(countedWarehouseRow(ids().warehouse), QStringLiteral("%1/%2/5").arg(last.toDouble()).arg(last.toDouble() * 5));
        QCOMPARE(count("dian.liushui"), 2);
        QCOMPARE(invariantFault(), QString());
    }

    // A draft keeps the screen's figures and notes; reopened, it counts
    // against the stock as it is then; posted, it leaves no draft row.
    void draftCountedAgainstTodaysStock()
    {
        putStock(ids().product, ids().warehouse, 10, 5);
        ScriptedPrompter p;
        auto s = newCount();
        countLine(*s, 0, ids().product, "8");
        QVERIFY(s->editCell(0, 0, QStringLiteral("beizhu"), QStringLiteral("破损两瓶")));
        const QString number = s->head().number;
        QVERIFY(s->SaveAsDraft());
        QCOMPARE(count("dian.caogao", countNumber(number) + QStringLiteral(" AND lei='盘点单' AND dwid=0 AND ckid=%1 AND jine=-10")
                                                      .arg(ids().warehouse)),
                 1);
        QCOMPARE(count("dian.djpandian", countNumber(number) + " AND guozang='草' AND shu1=10 AND shu2=8 AND jia=5 AND zidongjia=1 AND jine1=50 "
                                                        "AND jine2=40 AND beizhu='破损两瓶'"),
                 1);
        // A draft has its entry in caogao and its lines marked 草, but no pandian header, which
        // belongs to a posted count.
        QCOMPARE(count("dian.pandian"), 0);
        // Remembered so that it can be compared after the posting: the draft already owns its
        // number, and posting it must not use up another.
        const double counter = value("SELECT bianhao FROM dian.bianhao WHERE lei='盘点单'");
        receiveIntoMain("5", "25");

        theApp.m_strOpenMode = doc::kModeDraft;
        theApp.m_strOpenBianhao = number;
        doc::DocumentSession d(doc::stocktaking(), doc::stocktakingBehaviour());
        QVERIFY(d.open());
        QCOMPARE(d.head().warehouse, QStringLiteral("总仓"));
        // The count of 8 comes from the draft and the book side from today's stock, 15 worth 75
        // after the receipt. The loss shown therefore grows from 10 to 35 without anyone editing
        // the line.
        QCOMPARE(countShown(d, 0), QStringLiteral("15/8/-7/5/75/40/-35"));
        QCOMPARE(d.document().lines[0].beizhu, QStringLiteral("破损两瓶"));
        // The reopened draft counts as modified although nothing has been typed yet.
        QVERIFY(d.m_bModified);
        QVERIFY(d.OnConfirm());
        QCOMPARE(count("dian.caogao"), 0);
        QCOMPARE(count("dian.djpandian", "guozang='草'"), 0);
        QCOMPARE(count("dian.djpandian", countNumber(number) + " AND guozang='过' AND shu1=15 AND beizhu='破损两瓶'"), 1);
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='盘点单'"), counter);
        QCOMPARE(countedWarehouseRow(ids().warehouse), QStringLiteral("8/40/5"));
        QCOMPARE(invariantFault(), QString());
    }

    // A posted stocktaking shows what was posted, its header from its lines;
    // its print takes its own state's lines with the gains.
    void postedShownAndPrinted()
    {
        // The product's average is 5, but the counted warehouse holds its 10 at 4. The difference
        // makes it visible which of the two prices the posted line used: 8 × 4 = 32 against 40.
        const QString sp = QString::number(ids().product);
        QVERIFY(exec("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, " + sp + ", 20, 5, 100)"));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES "
                                    "(1, %1, %2, 10, 4, 40), (1, %1, %3, 10, 6, 60)")
                         .arg(sp).arg(ids().warehouse).arg(ids().warehouse2)));
        const QString number = postCount("8");
        QVERIFY(!number.isEmpty());
        const QDate date = QDate::fromString(text("SELECT ldshijian FROM dian.djpandian").left(10), Qt::ISODate);
        // A reversed line is put under the same number on purpose. The view must still show one
        // product line and the print one row, which proves that both pick lines by state as well
        // as by number.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djpandian (userid, bianhao, ckid, spid, shu1, shu2, jia, jine1, jine2, guozang) "
                                    "VALUES (1, '%1', %2, %3, 1, 2, 1, 1, 2, '红')")
                         .arg(number).arg(ids().warehouse).arg(ids().product2)));
        ScriptedPrompter p;
        int opened = 0;
        // The callback keeps a reference to a local counter, so it is cleared again below, before
        // the counter goes out of scope.
        theApp.m_openPrintView = [&opened] { ++opened; };
        theApp.m_strOpenMode = doc::kModeView;
        theApp.m_strOpenBianhao = number;
        doc::DocumentSession s(doc::stocktaking(), doc::stocktakingBehaviour());
        QVERIFY(s.open());
        QCOMPARE(s.document().productLines(), 1);
        // Counted at the warehouse's own average, not the product's.
        QCOMPARE(countShown(s, 0), QStringLiteral("10/8/-2/4/40/32/-8"));
        QCOMPARE(s.head().warehouse, QStringLiteral("总仓"));
        QCOMPARE(s.head().handler, QStringLiteral("张三"));
        QCOMPARE(s.head().clerk, QStringLiteral("张三"));
        QCOMPARE(s.head().date, date);
        s.head().memo = QStringLiteral("复盘");
        // On a document opened for viewing, confirming posts nothing and returns false; it
        // prepares the print and opens the print view once. The memo typed just before reaches the
        // print as beizhu2.
        QVERIFY(!s.OnConfirm());
        theApp.m_openPrintView = nullptr;
        QCOMPARE(opened, 1);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(theApp.m_strPrintTitle, kCountKind);
        QCOMPARE(theApp.m_strPrintMulu, QStringLiteral("djpandian"));
        // The print rows lie in a database reached by a connection of its own, where the table is
        // named without the dian prefix. They hold both gains ready worked out: shu3 is 8 - 10 =
        // -2 and jine3 is 32 - 40 = -8.
        CAdoConnPrint pr;
        const CRecordset rows = pr.GetRecordSet(Sql("SELECT * FROM djpandian"));
        QCOMPARE(rows.GetRecordCount(), 1);
        QCOMPARE(rows.GetCollect("cangku"), QStringLiteral("总仓"));
        QCOMPARE(rows.GetCollect("jingshou"), QStringLiteral("张三"));
        QCOMPARE(rows.GetCollect("sp_spming"), QStringLiteral("可乐"));
        QCOMPARE(rows.GetCollect("beizhu2"), QStringLiteral("复盘"));
        QCOMPARE(rows.toDouble("shu1"), 10.0);
        QCOMPARE(rows.toDouble("shu2"), 8.0);
        QCOMPARE(rows.toDouble("shu3"), -2.0);
        QCOMPARE(rows.toDouble("jine1"), 40.0);
        QCOMPARE(rows.toDouble("jine3"), -8.0);
        // For the remaining columns only their presence is checked, not what they hold.
        for (const char* c : {"djpdid", "bianhao", "sp_pifajia", "jia", "jine2", "ldshijian", "ldming", "zzshijian", "beizhu1"})
            QVERIFY2(rows.columnIndex(QLatin1String(c)) >= 0, c);
    }

    // Browsing reaches posted stocktakings only, with their posted lines.
    void browsingSkipsReversedCounts()
    {
        putStock(ids().product, ids().warehouse, 10, 5);
        // Three counts in a row, each against what the one before left. The middle one is then
        // reversed, so that stepping on from the first has to pass over it to reach the third.
        const QString a = postCount("9"), b = postCount("8"), c = postCount("7");
        QVERIFY(!a.isEmpty() && !b.isEmpty() && !c.isEmpty());
        {
            ScriptedPrompter p;
            QCOMPARE(rv::reverse(b, kCountKind), rv::Outcome::Reversed);
        }
        ScriptedPrompter p;
        theApp.m_strOpenMode = doc::kModeView;
        theApp.m_strOpenBianhao = a;
        doc::DocumentSession s(doc::stocktaking(), doc::stocktakingBehaviour());
        QVERIFY(s.open());
        QVERIFY(s.OnNextDocument());
        QCOMPARE(s.head().number, c);
        QCOMPARE(s.document().lines[0].shu, QStringLiteral("7"));
        // Asking for the reversed number directly is refused like an unknown one, and the document
        // on the screen stays where it was.
        QVERIFY(!s.OnQuickLocate(b));
        QCOMPARE(p.messages, QStringList{doc::msg::kNumberUnknown});
        QCOMPARE(s.head().number, c);
    }

    // "code,count" typed into the product entry: the code compared exactly,
    // the count in its normal form, a code two products bear flagged.
    void codeEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("line");
        QTest::newRow("a count") << "1001,5" << "" << "1001/10/5/-5/5/50/25/-25/";
        QTest::newRow("blanks and leading zeros") << "1001, 007" << "" << "1001/10/7/-3/5/50/35/-15/";
        // Neither product with this code has stock, so the book side and the offered price are 0
        // and the one piece counted is worth nothing. The line is still added, with the flag T.
        QTest::newRow("a shared code") << "2002,1" << "" << "2002/0/1/1/0/0/0/0/T";
        QTest::newRow("a negative count") << "1001,-3" << doc::msg::kCountNotNumeric << "";
        QTest::newRow("a count that is no number") << "1001,5a" << doc::msg::kCountNotNumeric << "";
        // A code that matches nothing adds no line but gives no refusal text either, unlike a bad
        // count. The code followed by a blank ends the same way, because blanks are ignored around
        // the count but not in the code.
        QTest::newRow("no such code") << "9999,1" << "" << "";
        QTest::newRow("the code with a blank") << "1001 ,1" << "" << "";
    }
    void codeEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, refusal);
        QFETCH(QString, line);
        putStock(ids().product, ids().warehouse, 10, 5);
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET bianma='1001' WHERE spid=%1").arg(ids().product)));
        CAdoConn c;
        QList<qint64> shared;
        for (const char* name : {"果汁甲", "果汁乙"})
            shared << c.Insert("dian.shangpin", {{"userid", 1}, {"spming", QString::fromUtf8(name)}, {"bianma", "2002"},
                                                 {"leiid", ids().category}}, "spid");
        auto s = newCount();
        QVERIFY(!doc::counting::warehouseForLines(*s).refused());
        // Only the shape of the text decides here, so "1001,5a" is also taken as a code entry. Its
        // count is judged later by addByCode, which returns the refusal.
        QVERIFY(doc::counting::isCodeEntry(entry));
        // A text that starts with the comma is searched for instead.
        QVERIFY(!doc::counting::isCodeEntry(QStringLiteral(",") + entry));
        QCOMPARE(doc::counting::addByCode(*s, entry).text, refusal);
        QCOMPARE(s->document().productLines(), line.isEmpty() ? 0 : 1);
        if (line.isEmpty())
            return;
        QCOMPARE(countShownWithCode(*s, 0), line);
        QVERIFY(s->m_bModified);
        // The first product of a shared code.
        if (s->document().lines[0].flagged)
            QCOMPARE(s->document().lines[0].spid, qMin(shared[0], shared[1]));
    }

    void rememberedPrice_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<bool>("stock");
        QTest::addColumn<double>("warehouse");  // jia of 总仓's row; none when 0
        QTest::addColumn<double>("price");
        // The seeded average is -5 and the offer 5: the sign is dropped. The posted counts
        // inserted below are there in this case too, so the row also shows that they are ignored
        // while the option is off.
        QTest::newRow("option off: the average cost, made positive") << false << true << 0.0 << 5.0;
        QTest::newRow("option off: the warehouse's own average first") << false << true << 6.0 << 6.0;
        // The newest posted count is b with -7, made in the other warehouse, and it is offered as
        // 7. It wins over the warehouse's own average of 6 and over the older posted 3.
        QTest::newRow("option on: the newest posted count, any warehouse") << true << true << 6.0 << 7.0;
        QTest::newRow("option off, no stock row: 0") << false << false << 0.0 << 0.0;
    }
    void rememberedPrice()
    {
        QFETCH(bool, remember);
        QFETCH(bool, stock);
        QFETCH(double, warehouse);
        QFETCH(double, price);
        const QString sp = QString::number(ids().product);
        if (stock)
            QVERIFY(exec("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, " + sp + ", 0, -5, 0)"));
        if (warehouse != 0)
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, 0, %3, 0)")
                             .arg(sp).arg(ids().warehouse).arg(warehouse)));
        // The draft at 9 and the reversed count at 11 are inserted after the posted ones, so a
        // search that took simply the newest line would offer 11.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djpandian (userid, bianhao, ckid, spid, shu1, shu2, jia, jine1, jine2, guozang) "
                                    "VALUES (1, 'a', %1, %2, 0, 0, 3, 0, 0, '过'), (1, 'b', %3, %2, 0, 0, -7, 0, 0, '过'), "
                                    "(1, 'c', %1, %2, 0, 0, 9, 0, 0, '草'), (1, 'd', %1, %2, 0, 0, 11, 0, 0, '红')")
                         .arg(ids().warehouse).arg(sp).arg(ids().warehouse2)));
        if (remember)
            QVERIFY(exec("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, 'pandian', '自动记忆价格', 1)"));
        auto s = newCount();
        QVERIFY(s->setProduct(0, ids().product));
        QCOMPARE(money::parse(s->document().lines[0].jia), price);
        // A newly picked product starts with a count of 0, so a line left untouched says that
        // nothing was found.
        QCOMPARE(s->document().lines[0].shu, QStringLiteral("0"));
    }
};

// The test needs no window, so it runs without a GUI application. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
MIRL_TEST_GUILESS_MAIN(TestStocktaking)
#include "tst_stocktaking.moc"

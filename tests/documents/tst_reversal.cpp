// Reversal of a posted purchase receipt: stock, payable, ledger flags and
// counter rows exactly as before the posting; a second reversal refused with
// nothing written; two computers reversing at once restore it once.
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "data/AdoConn.h"
#include "documents/DocumentSession.h"
#include "documents/Reversal.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "masterdata/Books.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace docfixture;
namespace rv = doc::reversal;

// Every test starts from a reseeded store, posts a receipt through a real DocumentSession, then
// tries to undo it with rv::reverse, the command around it or two callers at once. Most of the
// proof rests on balances(), which flattens the stock and supplier figures into one text, so a
// snapshot taken earlier can be compared in a single step. The ScriptedPrompter is created before
// the posting and gathers the messages, icons and questions that the calls raise. Flags and row
// counts are checked as well, because a reversal marks the posted rows and adds counter rows
// instead of deleting anything.
class TestReversal : public QObject {
    Q_OBJECT
    TestDb db;

    // Two units worth 12 in 总仓 and eight worth 38 in 分仓; the supplier
    // owes nothing yet but carries earlier amounts.
    void openingStock()
    {
        const QString sp = QString::number(ids().product);
        // The total row has to agree with the two warehouse rows below: 2 + 8 = 10 units, 12 + 38
        // = 50 in value, 50 / 10 = 5 in price. Change one of the three and the others must follow.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 10, 5, 50)").arg(sp)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, 2, 6, 12)")
                         .arg(sp).arg(ids().warehouse)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, 8, 4.75, 38)")
                         .arg(sp).arg(ids().warehouse2)));
        // Uneven amounts that are not zero: a reversal that cleared the columns instead of
        // subtracting its own share would show up in balances().
        QVERIFY(exec(QStringLiteral("UPDATE dian.danwei SET yfu=300, yfud=120 WHERE dwid=%1").arg(ids().supplier)));
    }

    // Every stock and balance value the reversal must give back, as one text.
    static QString balances()
    {
        // Values are written with four decimals and the rows are sorted by id, so equal tables
        // give equal text on every call. The constant 0 columns pad the shorter selects to five
        // values a row. A NULL reads as 0 here, so the text can't tell the two apart.
        QString out;
        CAdoConnYonghu any;
        for (const char* sql : {"SELECT spid, 0, kucun, zonge, jia FROM dian.kucun ORDER BY spid",
                                "SELECT spid, ckid, kucun, zonge, jia FROM dian.ckkucun ORDER BY spid, ckid",
                                "SELECT dwid, 0, yfu, yfud, 0 FROM dian.danwei ORDER BY dwid"}) {
            any.ForEach(Sql(sql), [&](const QSqlRecord& r) {
                for (int i = 0; i < r.count(); ++i)
                    out += QString::number(r.value(i).toDouble(), 'f', 4) + QLatin1Char(' ');
                out += QLatin1Char('\n');
                return true;
            });
        }
        return out;
    }

    // Posts a receipt into 总仓 with the given (product, quantity, amount) lines.
    QString post(const QList<std::tuple<qint64, QString, QString>>& lines, const QString& paid)
    {
        // The lines go in by row index from 0 with quantity before amount, and the totals are
        // refreshed before the paid amount is filled in. The result is the posted number, or an
        // empty string when a product or the posting is refused, which is why callers test
        // isEmpty().
        doc::PurchaseReceipt b;
        doc::DocumentSession s(doc::purchaseReceipt(), b);
        s.open();
        s.head().partner = QStringLiteral("供货商甲");
        // Partner, handler and warehouse are each given as a text and as an id; both must name the
        // same seeded row.
        s.head().dwid = ids().supplier;
        s.head().handler = QStringLiteral("张三");
        s.head().handlerYgid = s.head().clerkYgid = ids().employee;
        s.head().warehouse = QStringLiteral("总仓");
        s.head().ckid = ids().warehouse;
        int row = 0;
        for (const auto& [spid, qty, amount] : lines) {
            if (!s.setProduct(row, spid))
                return {};
            s.setQuantity(row, qty);
            s.setAmount(row, amount);
            ++row;
        }
        s.UpdateTotalsRow();
        s.head().paid = paid;
        // The paid amount is assigned directly to the header, so the flag that marks it as touched
        // has to be set by hand too.
        s.m_bPaidTouched = true;
        return s.PostDocument() ? s.head().number : QString();
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        // The seeding comes first because openingStock() only updates the supplier row; without
        // that row the UPDATE would match nothing and the opening payable would be missing.
        seedStore();
        openingStock();
    }

    void receiptOfTenForFifty()
    {
        ScriptedPrompter p;
        // Taken before the posting, so the later comparison is with the store as it stood without
        // the receipt.
        const QString before = balances();
        const QString number = post({{ids().product, "10", "50"}}, "30");
        QVERIFY(!number.isEmpty());
        // After the posting: 12 worth 62 in 总仓, 20 worth 100 in all.
        QCOMPARE(value("SELECT zonge FROM dian.ckkucun WHERE ckid=" + QString::number(ids().warehouse)), 62.0);
        // The whole 50 is added to yfu, 300 + 50 = 350, although 30 of it was paid at once; the
        // payment does not lower this column.
        QCOMPARE(value("SELECT yfu FROM dian.danwei WHERE dwid=" + QString::number(ids().supplier)), 350.0);

        QCOMPARE(rv::reverse(number, "进货单"), rv::Outcome::Reversed);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(balances(), before);
        const QString wh = QString::number(ids().warehouse);
        // The fixed figures repeat part of the comparison above without going through balances(),
        // so a slip in that helper can't hide a wrong level.
        QCOMPARE(value("SELECT kucun FROM dian.ckkucun WHERE ckid=" + wh), 2.0);
        QCOMPARE(value("SELECT zonge FROM dian.ckkucun WHERE ckid=" + wh), 12.0);
        QCOMPARE(value("SELECT jia FROM dian.ckkucun WHERE ckid=" + wh), 6.0);
        QCOMPARE(value("SELECT jia FROM dian.kucun"), 5.0);
        // The posting's movement row is flagged; one counter row records the levels.
        QCOMPARE(count("dian.spmingxi", "hong=1 AND ruku=10"), 1);
        // The counter row moves nothing itself (ruku, chuku and jine are 0). It holds the levels
        // after the undo: 2 in the receipt's warehouse and 10 over all warehouses.
        QCOMPARE(count("dian.spmingxi", "hong=2 AND ruku=0 AND chuku=0 AND jine=0 AND kucun=2 AND kucun1=10 AND lei='进货单' AND bianhao='" + number + "'"), 1);
        QCOMPARE(count("dian.spmingxi"), 2);
        QCOMPARE(count("dian.djjintui", "guozang='红'"), 1);
        QCOMPARE(count("dian.djjintui", "guozang<>'红'"), 0);
        QCOMPARE(count("dian.liushui", "hong=1"), 1);
        // Compared with the table's own row count, so the check does not depend on how many rows a
        // posting writes here.
        QCOMPARE(count("dian.mingxi", "hong=1"), count("dian.mingxi"));
        QCOMPARE(count("yonghu.rizhi", "neirong='单据红冲' AND lid=2 AND yhid=1"), 1);
    }

    void linesRestoredExactly_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("twoProducts");
        // One counter row is expected for each receipt line, not for each product: two lines of
        // one product give 2, and a line of the second product adds 1.
        QTest::addColumn<int>("counterRows");
        QTest::newRow("one line") << 1 << false << 1;
        // The second line is undone from the stock the first wrote back.
        QTest::newRow("same product twice") << 2 << false << 2;
        // All of the second product's stock came with the receipt: it ends at
        // quantity, value and price 0.
        QTest::newRow("product without stock before") << 1 << true << 2;
        QTest::newRow("same product twice and a new one") << 2 << true << 3;
    }
    void linesRestoredExactly()
    {
        QFETCH(int, lines);
        QFETCH(bool, twoProducts);
        QFETCH(int, counterRows);
        ScriptedPrompter p;
        const QString before = balances();
        // Amounts that do not divide evenly by their quantities, such as 10.01 / 3, so a value
        // rebuilt from a rounded price would miss the old figure. With both lines 总仓 goes from 12
        // to 22.01 and then 39.34, and must come back to 12.
        QList<std::tuple<qint64, QString, QString>> l{{ids().product, "3", "10.01"}};
        if (lines == 2)
            l.append({ids().product, "4", "17.33"});
        if (twoProducts)
            l.append({ids().product2, "7", "20.03"});
        const QString number = post(l, "12.5");
        QVERIFY(!number.isEmpty());
        QCOMPARE(rv::reverse(number, "进货单"), rv::Outcome::Reversed);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        if (!twoProducts) {
            QCOMPARE(balances(), before);
        } else {
            // The second product's rows were created by the posting and end at nothing.
            const QString sp2 = QString::number(ids().product2);
            // The posting leaves rows for the second product that were not in the first snapshot,
            // so the texts can't match yet. The rows are first shown to hold only zeros, then
            // deleted, and then the rest is compared.
            QCOMPARE(value("SELECT count(*) FROM dian.kucun WHERE kucun<>0 AND spid=" + sp2), 0.0);
            QCOMPARE(value("SELECT count(*) FROM dian.ckkucun WHERE (kucun<>0 OR zonge<>0 OR jia<>0) AND spid=" + sp2), 0.0);
            QCOMPARE(value("SELECT count(*) FROM dian.kucun WHERE (zonge<>0 OR jia<>0) AND spid=" + sp2), 0.0);
            QVERIFY(exec("DELETE FROM dian.kucun WHERE spid=" + sp2));
            QVERIFY(exec("DELETE FROM dian.ckkucun WHERE spid=" + sp2));
            QCOMPARE(balances(), before);
        }
        QCOMPARE(count("dian.spmingxi", "hong=2"), counterRows);
        // No movement row may keep hong=0: the posted ones are turned to 1 and the counter rows
        // carry 2.
        QCOMPARE(count("dian.spmingxi", "hong=0"), 0);
    }

    void secondReversalRefused()
    {
        ScriptedPrompter p;
        const QString number = post({{ids().product, "10", "50"}}, "50");
        QCOMPARE(rv::reverse(number, "进货单"), rv::Outcome::Reversed);
        // This snapshot is taken after the first reversal, since that is the state the refused
        // second one must keep.
        const QString after = balances();
        const qint64 rows = count("dian.spmingxi") + count("yonghu.rizhi");
        QCOMPARE(rv::reverse(number, "进货单"), rv::Outcome::AlreadyReversed);
        // The prompter lives through both calls, so a list of exactly one message also shows that
        // the first reversal said nothing.
        QCOMPARE(p.messages, QStringList{rv::kAlreadyReversed});
        QCOMPARE(p.icons, QList<Prompter::Icon>{Prompter::Warning});  // a refusal, not a fault
        // A refusal changes and logs nothing.
        QCOMPARE(balances(), after);
        QCOMPARE(count("dian.spmingxi") + count("yonghu.rizhi"), rows);
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("knownNumber");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown number") << "进货单" << false << rv::kNotFound;
        // The number exists, but as a 进货单, so number and kind must match together for a document
        // to be found.
        QTest::newRow("number under another kind") << "退货单" << true << rv::kNotFound;
        QTest::newRow("kind without a reversal") << "进货订单" << true << rv::notSupported("进货订单");
    }
    void refusalsChangeNothing()
    {
        QFETCH(QString, kind);
        QFETCH(bool, knownNumber);
        QFETCH(QString, message);
        ScriptedPrompter p;
        const QString number = post({{ids().product, "10", "50"}}, "50");
        const QString after = balances();
        // The added X makes a number that was not posted. The outcome is only tested as not
        // Reversed; the message tells the cases apart.
        QVERIFY(rv::reverse(knownNumber ? number : number + "X", kind) != rv::Outcome::Reversed);
        QCOMPARE(p.messages, QStringList{message});
        QCOMPARE(p.icons, QList<Prompter::Icon>{Prompter::Warning});
        QCOMPARE(balances(), after);
        QCOMPARE(count("dian.liushui", "hong=0"), 1);
        QCOMPARE(count("dian.spmingxi"), 1);
        QCOMPARE(count("yonghu.rizhi", "neirong='单据红冲'"), 0);
    }

    // A rule that turns the undo down is a refusal (warning); a database
    // that fails it partway is a fault (error). Either way the unit leaves
    // the store as it was and logs nothing.
    void refusalOrFailureLeavesTheStore_data()
    {
        QTest::addColumn<QString>("breakSql");
        QTest::addColumn<QString>("restoreSql");
        // The outcome and icon travel as int, so the enums need no meta type registration for the
        // data table.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("icon");
        QTest::newRow("books not open") << "UPDATE dian.kaizhang SET kai='关'" << "UPDATE dian.kaizhang SET kai='开'"
                                        << int(rv::Outcome::Refused) << int(Prompter::Warning);
        // The log row is the unit's last write: everything before it is undone.
        QTest::newRow("log table gone") << "ALTER TABLE yonghu.rizhi RENAME TO rizhi_gone"
                                        << "ALTER TABLE yonghu.rizhi_gone RENAME TO rizhi" << int(rv::Outcome::Failed)
                                        << int(Prompter::Error);
    }
    void refusalOrFailureLeavesTheStore()
    {
        QFETCH(QString, breakSql);
        QFETCH(QString, restoreSql);
        QFETCH(int, outcome);
        QFETCH(int, icon);
        ScriptedPrompter p;
        const QString number = post({{ids().product, "10", "50"}}, "30");
        QVERIFY(!number.isEmpty());
        const QString after = balances();
        // Counted while the table still has its name; in the second case it can't be read until
        // restoreSql has run.
        const qint64 logRows = count("yonghu.rizhi");
        // The break comes after the posting, so it can only affect the reversal.
        QVERIFY(exec(breakSql));
        const rv::Outcome got = rv::reverse(number, "进货单");
        // Restored before the outcome is compared, because a failing QCOMPARE leaves the method at
        // once and would keep the table renamed for the tests that follow. The counts below need
        // the table as well.
        QVERIFY(exec(restoreSql));
        QCOMPARE(int(got), outcome);
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(p.icons, QList<Prompter::Icon>{Prompter::Icon(icon)});
        // Only the refusal has a fixed text to compare; for the fault it is enough that one error
        // message appeared.
        if (got == rv::Outcome::Refused)
            QCOMPARE(p.last(), books::kNotOpen);
        QCOMPARE(balances(), after);
        QCOMPARE(count("dian.liushui", "hong=0"), 1);
        QCOMPARE(count("dian.mingxi", "hong=1"), 0);
        QCOMPARE(count("dian.spmingxi", "hong=0"), 1);
        QCOMPARE(count("dian.spmingxi"), 1);
        QCOMPARE(count("dian.djjintui", "guozang='红'"), 0);
        QCOMPARE(count("yonghu.rizhi"), logRows);
    }

    void commandAsksAndTestsTheRight()
    {
        ScriptedPrompter p;
        const QString number = post({{ids().product, "10", "50"}}, "50");
        p.answerNo();
        QCOMPARE(rv::reverseDocument(number, "进货单"), rv::Outcome::Cancelled);
        QCOMPARE(p.questions, QStringList{rv::kConfirm});
        QCOMPARE(count("dian.liushui", "hong=0"), 1);

        // An ordinary user with only the export level is refused before the question.
        theApp.m_strJibie = QStringLiteral("一般用户");
        QVERIFY(exec("INSERT INTO dian.qxian (userid, bianhao, lei, quanxian) VALUES (1, '001', '单据红冲', 2)"));
        // Clearing drops the question from the first call, so the empty list below proves that the
        // right is tested before anything is asked.
        p.clear();
        QCOMPARE(rv::reverseDocument(number, "进货单"), rv::Outcome::Denied);
        QVERIFY(p.questions.isEmpty());
        QCOMPARE(p.messages, QStringList{rights::kRefusal});
        // Raising quanxian from 2 to 3 is the only change, so the level alone decides between
        // Denied and Reversed.
        QVERIFY(exec("UPDATE dian.qxian SET quanxian=3"));
        p.clear();
        p.answerYes();
        QCOMPARE(rv::reverseDocument(number, "进货单"), rv::Outcome::Reversed);
        QCOMPARE(count("dian.liushui", "hong=1"), 1);
    }

    void concurrentReversalsRestoreOnce()
    {
        ScriptedPrompter p;
        const QString before = balances();
        const QString number = post({{ids().product, "10", "50"}}, "30");
        QVERIFY(!number.isEmpty());
        // The balances would betray a double undo: 总仓 would end at 2 + 10 - 20 = -8 units and yfu
        // at 300 + 50 - 100 = 250. The single counter row and log row show that the losing call
        // wrote nothing there.
        QVERIFY(reversedOnceOfTwo(number, QStringLiteral("进货单")));
        QCOMPARE(balances(), before);
        QCOMPARE(count("dian.spmingxi", "hong=2"), 1);
        QCOMPARE(count("yonghu.rizhi", "neirong='单据红冲'"), 1);
    }
};

// No widget is created in these tests, so the variant without a GUI is enough.
MIRL_TEST_GUILESS_MAIN(TestReversal)
#include "tst_reversal.moc"

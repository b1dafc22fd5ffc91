// Loss and overflow reports: goods out of or into one warehouse at the line
// amount with the product row following exactly what the warehouse row
// moved; every row the posting writes; every refusal of both kinds (exact
// text, nothing written, the form kept); the loss report's stock test summed
// per product and made again under the locks, two computers at once; the
// reversal; drafts, printing and the remembered price.
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Money.h"
#include "data/ServerTime.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/Reversal.h"
#include "documents/kinds/LossOverflow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QSqlRecord>
#include <QtTest>

using namespace docfixture;
namespace rv = doc::reversal;

namespace {
// Runs loss and overflow reports through whole document sessions against a test database, then
// compares the rows left behind with figures worked out by hand. Most cases put stock in place,
// open a session, fill its lines and confirm it. They then read the stock rows, the document's own
// rows and the ledgers back through the fixture's helpers. Reopening a stored report goes through
// the open mode and number held in theApp, which must be set before the session's open(). Many
// cases end with the fixture's invariantFault(), which has to come back empty.
const QString kLoss = QStringLiteral("报损单"), kOverflow = QStringLiteral("报溢单");
// Dereferences the lookup without a check, so the name must be a registered kind; the callers pass
// only the two constants above.
const doc::DocKind& kindOf(const QString& name) { return *doc::kindByName(name); }

// Names djbsby, the table holding the report lines, to the fixture's books(). The refusal cases
// hand this function over as their `written` callback.
QString lossBooks() { return docfixture::books({QStringLiteral("djbsby")}); }
}

// One database serves all cases, and init() seeds the store again before each test function and
// each data row. That is why a case can expect exact totals, such as a single row in dian.liushui.
class TestLossOverflow : public QObject {
    Q_OBJECT
    TestDb db;

    // A new report of `kind` on 总仓, as its screen starts it.
    static std::unique_ptr<doc::DocumentSession> newReport(const QString& kind, const QString& warehouse = QStringLiteral("总仓"))
    {
        // open() gives the new report its number, and the warehouse is written into the head after
        // it. The caller owns the session.
        auto s = std::make_unique<doc::DocumentSession>(kindOf(kind), doc::lossOverflowBehaviour());
        s->open();
        s->head().warehouse = warehouse;
        return s;
    }
    static void addLine(doc::DocumentSession& s, int row, const QString& qty, const QString& price)
    {
        // The order matters: setProduct fills in a price of its own, as rememberedPrice checks, so
        // the wanted price goes in last. A failed QVERIFY returns from this helper only; the
        // failure is recorded, but the calling test runs on.
        QVERIFY(s.setProduct(row, ids().product));
        s.setQuantity(row, qty);
        s.setPrice(row, price);
    }
    // Posts one line of 可乐; the number, or empty when refused.
    static QString post(const QString& kind, const QString& qty, const QString& price,
                        const QString& warehouse = QStringLiteral("总仓"))
    {
        // This prompter lives only as long as the call, so the text of a refusal is lost to the
        // caller, who sees just an empty number. A caller that checks messages afterwards creates
        // its own prompter after post().
        ScriptedPrompter p;
        auto s = newReport(kind, warehouse);
        addLine(*s, 0, qty, price);
        // The number comes from m_strPostingNumber because after a successful posting the head
        // already carries the next report's number.
        return s->OnConfirm() ? s->m_strPostingNumber : QString();
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    void lossAtTheLineAmount()
    {
        putStock(ids().product, ids().warehouse, 10, 5);
        ScriptedPrompter p;
        p.answerNo();  // no print
        auto s = newReport(kLoss);
        // The first screen of the kind creates its counter.
        CAdoConn conn;
        // The expected number is built from the server's date, not the local clock, so the two may
        // differ without failing the case.
        const QString today = servertime::now(conn).date().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='报损单'"), 1.0);
        QCOMPARE(s->head().number, QStringLiteral("BS-%1-001").arg(today));
        addLine(*s, 0, "2", "5");
        s->head().memo = QStringLiteral("破损");
        // Copied before confirming, since OnConfirm moves the head on to the following number.
        const QString number = s->head().number;
        QVERIFY(s->OnConfirm());
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, QStringList{QStringLiteral("报损单过账成功!是否打印单据?")});

        // Number and kind together identify a report; the printing case stores the same number
        // under both kinds.
        const QString mine = QStringLiteral("bianhao='%1' AND lei='报损单'").arg(number);
        // arg() binds to the literal alone, not to the joined string, so the number inside `mine`
        // is never scanned for placeholders. Both %2 markers take the employee, who is expected in
        // ygid1 as well as ygid2.
        QCOMPARE(count("dian.djbsby", mine + QStringLiteral(" AND shu=2 AND jia=5 AND jine=10 AND ckid=%1 AND guozang='过' "
                                                            "AND ygid1=%2 AND ygid2=%2").arg(ids().warehouse).arg(ids().employee)),
                 1);
        // The row reads quantity/value/average: 10 units worth 50, less 2 × 5 = 10, leaves 8 units
        // worth 40, still averaging 5.
        QCOMPARE(productRow(), QStringLiteral("8/40/5"));
        QCOMPARE(warehouseRow(ids().warehouse), QStringLiteral("8/40/5"));
        // kucun is the warehouse's stock after the move and kucun1 the product's over all
        // warehouses; with one warehouse in use both are 8. jine is the plain amount, while bdjine
        // carries the sign of the change.
        QCOMPARE(count("dian.spmingxi", mine + " AND ruku=0 AND chuku=2 AND kucun=8 AND kucun1=8 AND jia=5 AND jine=10 AND bdjine=-10 "
                                              "AND hong=0 AND beizhu='破损'"),
                 1);
        QCOMPARE(count("dian.liushui", mine + " AND dwid=0 AND jine=10 AND jine2=10 AND hong=0 AND beizhu='破损'"), 1);
        // A loss is booked as an expense (支出) under Z002; the overflow case below expects income
        // (收入) under S002.
        QCOMPARE(count("dian.mingxi", mine + QStringLiteral(" AND shouzhi='支出' AND km_bianhao='Z002' AND jine=10 AND hong=0 "
                                                            "AND ygid=%1").arg(ids().employee)),
                 1);
        QCOMPARE(count("yonghu.rizhi", QStringLiteral("lid=2 AND neirong='报损单' AND ygid=%1").arg(ids().employee)), 1);
        // After posting, the same session stands ready for the next report: a new number, with the
        // warehouse kept.
        QCOMPARE(s->head().number, QStringLiteral("BS-%1-002").arg(today));
        QCOMPARE(s->head().warehouse, QStringLiteral("总仓"));
        QCOMPARE(invariantFault(), QString());
    }

    // Into a warehouse that never held the product: a new row at the
    // line's own average.
    void overflowIntoANewWarehouse()
    {
        putStock(ids().product, ids().warehouse, 10, 4);
        ScriptedPrompter p;
        auto s = newReport(kOverflow, QStringLiteral("分仓"));
        QVERIFY(s->head().number.startsWith("BY-"));
        addLine(*s, 0, "5", "4");
        const QString number = s->head().number;
        QVERIFY(s->OnConfirm());
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, QStringList{QStringLiteral("报溢单过账成功!是否打印单据?")});
        // The product gains what the warehouse gained: 40 + 5 × 4 = 60 on 15 units, average 4. 总仓
        // keeps its 10 units worth 40.
        QCOMPARE(productRow(), QStringLiteral("15/60/4"));
        QCOMPARE(warehouseRow(ids().warehouse2), QStringLiteral("5/20/4"));
        QCOMPARE(warehouseRow(ids().warehouse), QStringLiteral("10/40/4"));
        const QString mine = QStringLiteral("bianhao='%1' AND lei='报溢单'").arg(number);
        // Here the two stock figures part: the receiving warehouse holds 5 and the product 15 in
        // all.
        QCOMPARE(count("dian.spmingxi", mine + QStringLiteral(" AND ruku=5 AND chuku=0 AND kucun=5 AND kucun1=15 AND jia=4 AND jine=20 "
                                                              "AND ckid=%1").arg(ids().warehouse2)),
                 1);
        QCOMPARE(count("dian.mingxi", mine + " AND shouzhi='收入' AND km_bianhao='S002' AND jine=20"), 1);
        QCOMPARE(count("dian.liushui", mine + " AND jine=20 AND jine2=20"), 1);
        QCOMPARE(invariantFault(), QString());
    }

    // A loss that empties a warehouse at a price off its average takes what
    // the warehouse held, and the product row follows that.
    void lossThatEmptiesAWarehouse()
    {
        // 总仓 2 worth 9, 分仓 10 worth 41.
        putStock(ids().product, ids().warehouse, 2, 4.5);
        // Raises the product row to the sum of both warehouses, 2 + 10 = 12 units worth 9 + 41 =
        // 50, so the books agree before the posting. 50 / 12 gives the average 4.166667.
        QVERIFY(exec(QStringLiteral("UPDATE dian.kucun SET kucun=12, zonge=50, jia=4.166667 WHERE spid=%1").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, 10, 4.1, 41)")
                         .arg(ids().product).arg(ids().warehouse2)));
        // The line amount is 2 × 5 = 10, but the warehouse holds only 9. Taking 10 would leave an
        // empty warehouse with a value of -1.
        const QString number = post(kLoss, "2", "5");
        QVERIFY(!number.isEmpty());
        QCOMPARE(warehouseRow(ids().warehouse), QStringLiteral("0/0/0"));
        // 50 less the 9 really moved is 41 on 10 units, matching 分仓 exactly. Subtracting the line
        // amount would give 40 and break that match.
        QCOMPARE(productRow(), QStringLiteral("10/41/4.1"));
        // The stock ledger records the 9 that moved, not the line's 10, and an average of 0 for
        // the emptied warehouse.
        QCOMPARE(count("dian.spmingxi", "chuku=2 AND kucun=0 AND kucun1=10 AND jine=9 AND bdjine=-9 AND jia=0"), 1);
        // The document keeps its own amount.
        QCOMPARE(count("dian.djbsby", "jine=10"), 1);
        QCOMPARE(count("dian.liushui", "jine=10"), 1);
        QCOMPARE(invariantFault(), QString());
    }

    void refusals_data()
    {
        refusalColumns();
        const QString error = doc::msg::kErrorCaption;
        using F = doc::Field;
        for (const QString& k : {kLoss, kOverflow}) {
            // The prefix is more than a label: refusals() picks the report kind by whether the
            // row's tag starts with "loss".
            const QByteArray tag = k == kLoss ? "loss: " : "overflow: ";
            const QString apple = QStringLiteral("苹果");
            warehouseRefusalRows(tag);
            nameRefusalRows(tag, apple);
            lineRefusalRows(tag, apple, k == kLoss ? "没有可报损的商品信息!" : "没有可报溢的商品信息!");
            refusalRow(tag + "quantity zero", "lines=0.00", "错误:第1行,苹果数量为0!", error, F::Lines);
        }
        // Only a loss takes goods out, so the stock rows stand outside the loop. Unless a row sets
        // `stock`, refusals() puts 1 unit in 总仓, so a line of 2 is short.
        const QString shortage1 = doc::msg::lineLossShortage("1", QStringLiteral("苹果"));
        refusalRow("loss: stock short", "lines=2", shortage1, error, F::Lines);
        refusalRow("loss: two lines pass the stock together", "stock=5,lines=3+3",
                   doc::msg::lineLossShortage("2", QStringLiteral("苹果")), error, F::Lines);
        // Stock lies in 总仓 only, so even the default quantity of 1 is short in 分仓.
        refusalRow("loss: no row in the warehouse", "warehouse=分仓", shortage1, error, F::Lines);
    }
    void refusals()
    {
        const QString kind = QString::fromUtf8(QTest::currentDataTag()).startsWith("loss") ? kLoss : kOverflow;
        // One unit on hand against the default quantity of 1 keeps an unchanged loss report within
        // its stock.
        putStock(ids().product, ids().warehouse, refusalChange().value("stock", "1").toDouble(), 5);
        // The expected texts name 苹果, so the seeded product is renamed before any session reads
        // it.
        QVERIFY(exec("UPDATE dian.shangpin SET spming='苹果' WHERE spming='可乐'"));
        // The lambdas may hold `kind` by reference because it is a local that outlives this call.
        // `open` takes the warehouse from the row's changes and falls back to 总仓.
        expectRefusal({.right = kind,
                       .quantity = QStringLiteral("1"),
                       .open = [&kind](const QMap<QString, QString>& set) { return newReport(kind, set.value("warehouse", QStringLiteral("总仓"))); },
                       .addLine = [](doc::DocumentSession& s, int row, const QString& qty) { addLine(s, row, qty, "5"); },
                       .written = lossBooks});
    }

    // Two computers write off 6 of the 10 units at once: one posts, the
    // other is refused; the stock never goes below zero.
    void twoComputersAtOnce()
    {
        putStock(ids().product, ids().warehouse, 10, 5);
        ScriptedPrompter p;
        CAdoConn conn;
        const QDate today = servertime::now(conn).date();
        // Runs once per connection, each with its own session. The session is never opened, so
        // mode, date and the head's ids are filled in by hand, and the connection name in the
        // number keeps the two reports apart. Failure is told by the bool result, as QVERIFY
        // returns no value.
        const auto writeOffSix = [today](const QString& connection) {
            doc::DocumentSession s(kindOf(kLoss), doc::lossOverflowBehaviour(), connection);
            s.m_strMode = doc::kModeNew;
            s.m_serverDate = today;
            doc::Header& h = s.head();
            h.number = QStringLiteral("BS-") + connection;
            h.ckid = ids().warehouse;
            h.handlerYgid = h.clerkYgid = ids().employee;
            if (!s.setProduct(0, ids().product))
                return false;
            s.setQuantity(0, "6");
            s.setPrice(0, "5");
            return s.PostDocument();
        };
        bool ok[2] = {false, false};
        atOnce(QStringLiteral("loser"), writeOffSix, ok);
        // Either computer may win, so the case asks only that the results differ. Both write-offs
        // together would need 12 of the 10 units.
        QVERIFY(ok[0] != ok[1]);
        QCOMPARE(p.messages, QStringList{doc::msg::lineLossShortage("1", QStringLiteral("可乐"))});
        QCOMPARE(p.captions, QStringList{doc::msg::kErrorCaption});
        // One write-off of 6 × 5 = 30 leaves 4 units worth 20; the refused one must not have
        // touched either row.
        QCOMPARE(warehouseRow(ids().warehouse), QStringLiteral("4/20/5"));
        QCOMPARE(productRow(), QStringLiteral("4/20/5"));
        QCOMPARE(count("dian.liushui"), 1);
        QCOMPARE(invariantFault(), QString());
    }

    // A reversal takes back exactly what the posting moved; an overflow
    // whose goods left since takes the warehouse below zero.
    void reversal_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("goodsLeft");
        QTest::addColumn<QString>("warehouse");
        QTest::newRow("loss") << kLoss << "5" << false << "10/50/5";
        // Posting takes out 2 × 7.77 = 15.54 and leaves 34.46 on 8 units. Only giving back that
        // same 15.54 restores 50; putting the goods back at the new average of 4.3075 would not.
        QTest::newRow("loss off the average") << kLoss << "7.77" << false << "10/50/5";
        QTest::newRow("overflow") << kOverflow << "3" << false << "10/50/5";
        QTest::newRow("overflow whose goods left") << kOverflow << "3" << true << "-12/-60/5";
    }
    void reversal()
    {
        QFETCH(QString, kind);
        QFETCH(QString, price);
        QFETCH(bool, goodsLeft);
        QFETCH(QString, warehouse);
        putStock(ids().product, ids().warehouse, 10, 5);
        const QString number = post(kind, "2", price);
        QVERIFY(!number.isEmpty());
        // Emptying both stock tables directly stands in for goods that left after the overflow was
        // posted.
        if (goodsLeft)
            for (const char* t : {"dian.ckkucun", "dian.kucun"})
                QVERIFY(exec(QStringLiteral("UPDATE %1 SET kucun=0, zonge=0, jia=0").arg(QLatin1String(t))));
        ScriptedPrompter p;
        QCOMPARE(rv::reverse(number, kind), rv::Outcome::Reversed);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        // With nothing left, taking back 2 units worth 2 × 3 = 6 leads to -2 units worth -6, and
        // the average stays positive at 3.
        QCOMPARE(warehouseRow(ids().warehouse), goodsLeft ? QStringLiteral("-2/-6/3") : warehouse);
        QCOMPARE(productRow(), goodsLeft ? QStringLiteral("-2/-6/3") : warehouse);
        const QString mine = QStringLiteral("bianhao='%1' AND lei='%2'").arg(number, kind);
        QCOMPARE(count("dian.djbsby", mine + " AND guozang='红'"), 1);
        QCOMPARE(count("dian.spmingxi", mine + " AND hong=1"), 1);
        // The posted ledger row turns to hong=1, and the reversal adds one with hong=2 showing the
        // stock after it: 10 again, or -2 when the goods had left.
        QCOMPARE(count("dian.spmingxi", mine + QStringLiteral(" AND hong=2 AND kucun=%1 AND kucun1=%1").arg(goodsLeft ? -2 : 10)), 1);
        QCOMPARE(count("dian.mingxi", mine + " AND hong=1"), 1);
        QCOMPARE(invariantFault(), QString());
    }

    // Three lines on rows 1, 2 and 5 saved as a draft, reopened with its
    // banner, posted without moving the counter.
    void draftOfThreeLines()
    {
        putStock(ids().product, ids().warehouse, 10, 5);
        ScriptedPrompter p;
        auto s = newReport(kLoss);
        // Rows 3 and 4 of the form stay blank, so productLines() must count filled lines and not
        // the last row used.
        for (int r : {0, 1, 4})
            addLine(*s, r, "1", "5");
        QCOMPARE(s->document().productLines(), 3);
        const QString number = s->head().number;
        QVERIFY(s->SaveAsDraft());
        QCOMPARE(count("dian.djbsby", QStringLiteral("bianhao='%1' AND lei='报损单' AND guozang='草'").arg(number)), 3);
        // The draft list gets one row for the whole report, with the total 3 × 1 × 5 = 15, beside
        // the three line rows in djbsby.
        QCOMPARE(count("dian.caogao", QStringLiteral("bianhao='%1' AND lei='报损单' AND dwid=0 AND jine=15 AND ckid=%2")
                                          .arg(number).arg(ids().warehouse)),
                 1);
        // Read after saving and compared after posting: a reopened draft posts under the number it
        // already has and must not use up another.
        const double counter = value("SELECT bianhao FROM dian.bianhao WHERE lei='报损单'");

        theApp.m_strOpenMode = doc::kModeDraft;
        theApp.m_strOpenBianhao = number;
        doc::DocumentSession d(kindOf(kLoss), doc::lossOverflowBehaviour());
        QStringList banners;
        // The hook has to be in place before open(), which is what shows the banner.
        d.showBanner = [&banners](const QString& mode) { banners << doc::msg::bannerText(mode); };
        QVERIFY(d.open());
        QCOMPARE(banners, QStringList{QStringLiteral("该单据为草稿单据!")});
        QCOMPARE(d.document().productLines(), 3);
        QCOMPARE(d.head().warehouse, QStringLiteral("总仓"));
        QVERIFY(d.OnConfirm());
        // Posting leaves no draft behind: the three lines now carry 过 under the same number, and
        // the draft list row is gone.
        QCOMPARE(count("dian.djbsby", "guozang='草'"), 0);
        QCOMPARE(count("dian.caogao"), 0);
        QCOMPARE(count("dian.djbsby", QStringLiteral("bianhao='%1' AND guozang='过'").arg(number)), 3);
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='报损单'"), counter);
        QCOMPARE(productRow(), QStringLiteral("7/35/5"));
    }

    // The shared print table takes the lines of the report's own kind and
    // state, titled by the kind; a name that is gone prints empty.
    void printsTheShownKindAndStateOnly()
    {
        putStock(ids().product, ids().warehouse, 10, 5);
        const QString number = post(kOverflow, "2", "3");
        QVERIFY(!number.isEmpty());
        // Two decoys share the report's number: one of the other kind, and one of the same kind
        // still in draft. Their product and quantities (9 and 8) differ from the posted line's 2,
        // so either would show if it reached the print table.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djbsby (userid, bianhao, lei, ckid, spid, shu, jia, jine, guozang) VALUES "
                                    "(1, '%1', '报损单', %2, %3, 9, 1, 9, '过'), (1, '%1', '报溢单', %2, %3, 8, 1, 8, '草')")
                         .arg(number).arg(ids().warehouse).arg(ids().product2)));
        // With the employee row deleted, the handler's id no longer leads to a name; the head and
        // the printed jingshou column must both be empty.
        QVERIFY(exec(QStringLiteral("DELETE FROM dian.yuangong WHERE ygid=%1").arg(ids().employee)));
        ScriptedPrompter p;
        int opened = 0;
        theApp.m_openPrintView = [&opened] { ++opened; };
        theApp.m_strOpenMode = doc::kModeView;
        theApp.m_strOpenBianhao = number;
        doc::DocumentSession s(kindOf(kOverflow), doc::lossOverflowBehaviour());
        QVERIFY(s.open());
        QCOMPARE(s.document().productLines(), 1);
        QCOMPARE(s.head().handler, QString());
        // On a report opened for viewing, OnConfirm posts nothing and returns false, yet it still
        // opens the print view once.
        QVERIFY(!s.OnConfirm());
        // The hook refers to the local `opened`, while theApp lives on after this case, so it is
        // taken out again.
        theApp.m_openPrintView = nullptr;
        QCOMPARE(opened, 1);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(theApp.m_strPrintTitle, QStringLiteral("报溢单"));
        QCOMPARE(theApp.m_strPrintMulu, QStringLiteral("djbsby"));
        CAdoConnPrint pr;
        const CRecordset rows = pr.GetRecordSet(Sql("SELECT * FROM djbsby"));
        QCOMPARE(rows.GetRecordCount(), 1);
        QCOMPARE(rows.GetCollect("lei"), QStringLiteral("报溢单"));
        QCOMPARE(rows.GetCollect("cangku"), QStringLiteral("总仓"));
        QCOMPARE(rows.GetCollect("jingshou"), QString());
        QCOMPARE(rows.GetCollect("sp_spming"), QStringLiteral("可乐"));
        QCOMPARE(rows.toDouble("shu"), 2.0);
        // Checks only that these columns exist, whatever they hold; a failure prints the name of
        // the missing one.
        for (const char* c : {"djbsid", "bianhao", "sp_pifajia", "jia", "jine", "ldshijian", "ldming", "zzshijian", "beizhu1", "beizhu2"})
            QVERIFY2(rows.columnIndex(QLatin1String(c)) >= 0, c);
    }

    // The remembered price is the newest posted line of the same kind.
    void rememberedPrice_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("remember");
        QTest::addColumn<double>("price");
        QTest::newRow("loss: its own kind's newest") << kLoss << true << 7.0;
        QTest::newRow("overflow: its own kind's newest") << kOverflow << true << 4.0;
        QTest::newRow("option off: the opening price") << kLoss << false << 3.0;
    }
    void rememberedPrice()
    {
        QFETCH(QString, kind);
        QFETCH(bool, remember);
        QFETCH(double, price);
        const QString sp = QString::number(ids().product);
        // The opening price of 3 is what setProduct falls back on when prices are not remembered.
        QVERIFY(exec("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) VALUES (1, " + sp + ", 0, 3, 0)"));
        // For a loss the answer is 7: line a counts without its minus sign, b is of the other
        // kind, and the later c and d are a draft (草) and a reversed line (红). For an overflow
        // only b qualifies, giving 4.
        QVERIFY(exec("INSERT INTO dian.djbsby (userid, bianhao, lei, spid, shu, jia, jine, guozang) VALUES "
                     "(1, 'a', '报损单', " + sp + ", 1, -7, -7, '过'), (1, 'b', '报溢单', " + sp + ", 1, 4, 4, '过'), "
                     "(1, 'c', '报损单', " + sp + ", 1, 9, 9, '草'), (1, 'd', '报损单', " + sp + ", 1, 11, 11, '红')"));
        // The option is on only when this settings row exists, and it is stored before the session
        // is created.
        if (remember)
            QVERIFY(exec("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, 'sunyi', '自动记忆价格', 1)"));
        auto s = newReport(kind);
        QVERIFY(s->setProduct(0, ids().product));
        QCOMPARE(money::parse(s->document().lines[0].jia), price);
    }
};

MIRL_TEST_GUILESS_MAIN(TestLossOverflow)
#include "tst_lossoverflow.moc"

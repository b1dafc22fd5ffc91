// Stock transfer: the value moves at the sending warehouse's average and the
// product row stays as it was; every row the posting writes; every refusal
// (exact text, nothing written); the stock test summed per product and made
// again under the locks, two computers at once; the reversal; receipts and
// transfers mixed in both directions keeping the warehouse rows adding up;
// drafts, templates, browsing, printing and the remembered price.
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "data/AdoConn.h"
#include "data/Money.h"
#include "data/ServerTime.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/Reversal.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "documents/kinds/StockTransfer.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QSqlRecord>
#include <QtTest>

using namespace docfixture;
namespace rv = doc::reversal;

namespace {
// These are the store names of ids().warehouse and ids().warehouse2. The header takes a warehouse
// by name, while the database checks go by id, so the two have to stay matched with the seed.
const QString kA = QStringLiteral("总仓"), kB = QStringLiteral("分仓");
QString transferShortage(int row) { return doc::msg::lineTransferShortage(QString::number(row), QStringLiteral("可乐")); }

// A snapshot of the books with the transfer's own table added. Tests take it before and after a
// refused step and compare the two, so a leftover row in djdiaobo shows up as well.
QString transferBooks() { return docfixture::books({QStringLiteral("djdiaobo")}); }
}

// The database is opened once for the class and seeded again before each test and each data row.
// Many checks count whole tables without a filter, so they hold only from that fresh state.
class TestStockTransfer : public QObject {
    Q_OBJECT
    TestDb db;

    // 可乐: 10 units worth 50 in 总仓 (A), no row in 分仓 (B).
    void fixture(double quantity = 10, double value = 50)
    {
        const QString sp = QString::number(ids().product);
        // The average is derived from the two arguments to six decimals: 50 / 10 gives 5.000000
        // and 10 / 3 gives 3.333333. A quantity of zero gives price 0 instead of a division by
        // zero.
        const QString price = QString::number(quantity ? value / quantity : 0, 'f', 6);
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, %2, %3, %4)")
                         .arg(sp).arg(quantity).arg(price).arg(value)));
        // Same figures as the product row above, so the single warehouse row adds up to the
        // product's stock before any transfer is made.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, %3, %4, %5)")
                         .arg(sp).arg(ids().warehouse).arg(quantity).arg(price).arg(value)));
    }

    // A new transfer from `from` to `to`, as the screen starts it.
    static std::unique_ptr<doc::DocumentSession> newTransfer(const QString& from = kA, const QString& to = kB)
    {
        auto s = std::make_unique<doc::DocumentSession>(doc::stockTransfer(), doc::stockTransferBehaviour());
        // open() has to come first: it gives the new document its number, which tests read from
        // the header before confirming. The warehouses are then filled in over whatever it set.
        s->open();
        s->head().warehouse = from;
        s->head().warehouse2 = to;
        return s;
    }
    static void addLine(doc::DocumentSession& s, int row, qint64 spid, const QString& qty, const QString& price)
    {
        // QVERIFY returns from this helper only. After a failed setProduct the test is marked as
        // failed, but the caller carries on with a line that has no quantity or price.
        QVERIFY(s.setProduct(row, spid));
        s.setQuantity(row, qty);
        s.setPrice(row, price);
    }
    // Posts one line of 可乐; the number, or empty when refused.
    static QString transfer(const QString& qty, const QString& price = "5", const QString& from = kA, const QString& to = kB)
    {
        // The prompter is not handed to the session, so it must exist before OnConfirm asks
        // anything. Being local, it keeps this posting's questions out of the lists that a calling
        // test checks later.
        ScriptedPrompter p;
        auto s = newTransfer(from, to);
        addLine(*s, 0, ids().product, qty, price);
        const QString number = s->head().number;
        // After a successful confirm the header already shows the next document's number, so the
        // posted one is read from m_strPostingNumber.
        return s->OnConfirm() ? s->m_strPostingNumber : QString();
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    // The typed price is the document's: stored, journalled and printed, but
    // the value moves at the sending average whatever it is.
    void valueMovesAtTheSendingAverage_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("amount");
        QTest::newRow("typed at the average") << "5" << 20.0;
        // The document amount is 4 x 9 = 36, while the value moved stays 4 x 5 = 20. The two
        // figures differ here, so mixing them up would fail this row.
        QTest::newRow("typed above it") << "9" << 36.0;
    }
    void valueMovesAtTheSendingAverage()
    {
        QFETCH(QString, price);
        QFETCH(double, amount);
        fixture();
        ScriptedPrompter p;
        p.answerNo();  // no print
        auto s = newTransfer();
        addLine(*s, 0, ids().product, "4", price);
        s->head().memo = QStringLiteral("补货");
        // Read before confirming, because a successful post puts the next number in the header.
        const QString number = s->head().number;
        QVERIFY(s->OnConfirm());
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, QStringList{QStringLiteral("调拨单过账成功!是否打印单据?")});

        // The text is quantity/value/average: 10 - 4 = 6 units, 50 - 20 = 30, and 30 / 6 = 5.
        QCOMPARE(warehouseRow(ids().warehouse), QStringLiteral("6/30/5"));
        QCOMPARE(warehouseRow(ids().warehouse2), QStringLiteral("4/20/5"));
        // Both warehouses together still hold 10 units worth 50, so the product's own row must not
        // move.
        QCOMPARE(productRow(), QStringLiteral("10/50/5"));
        const QString mine = QStringLiteral("bianhao='%1' AND lei='调拨单'").arg(number);
        const QString a = QString::number(ids().warehouse), b = QString::number(ids().warehouse2);
        // The document row keeps the typed price and its amount, 5 and 20 or 9 and 36. One
        // employee id is expected in both ygid columns, hence the repeated %5.
        QCOMPARE(count("dian.djdiaobo", mine + QStringLiteral(" AND guozang='过' AND shu=4 AND jia=%1 AND jine=%2 AND ckid1=%3 "
                                                              "AND ckid2=%4 AND ygid1=%5 AND ygid2=%5")
                                                   .arg(price).arg(amount).arg(a, b).arg(ids().employee)),
                 1);
        // The out row first, then the in row; both keep the value moved.
        QCOMPARE(text("SELECT ckid FROM dian.spmingxi ORDER BY spmxid LIMIT 1"), a);
        // kucun is what the sending warehouse holds after the move, 10 - 4 = 6, while kucun1 is
        // the product's total over both warehouses, still 10. jia and jine are the sending average
        // and the value moved, even when 9 was typed.
        QCOMPARE(count("dian.spmingxi", mine + " AND ckid=" + a + " AND chuku=4 AND ruku=0 AND kucun=6 AND kucun1=10 "
                                                                  "AND jia=5 AND jine=20 AND bdjine=-20 AND hong=0 AND beizhu='补货'"),
                 1);
        // The mirror of the out row: bdjine is +20 against -20, so the two cancel out and the
        // product's total value does not change.
        QCOMPARE(count("dian.spmingxi", mine + " AND ckid=" + b + " AND chuku=0 AND ruku=4 AND kucun=4 AND kucun1=10 "
                                                                  "AND jia=5 AND jine=20 AND bdjine=20 AND hong=0 AND beizhu='补货'"),
                 1);
        // Counted without the document filter, so a stray stock row under another number or kind
        // would fail it too.
        QCOMPARE(count("dian.spmingxi"), 2);
        // This journal takes the document's amount, 20 or 36 by data row, not the value moved.
        // dwid is 0 because a transfer has no partner.
        QCOMPARE(count("dian.liushui", mine + QStringLiteral(" AND dwid=0 AND jine=%1 AND jine2=%1 AND hong=0 AND beizhu='补货'").arg(amount)), 1);
        QCOMPARE(count("dian.mingxi"), 0);
        QCOMPARE(count("yonghu.rizhi", QStringLiteral("lid=2 AND neirong='调拨单' AND ygid=%1").arg(ids().employee)), 1);
        QCOMPARE(count("dian.djlei", "lei='调拨单'"), 1);
        // The counter holds the next serial to hand out: 1 was used by this posting, so 2 is left,
        // in step with the -002 shown on the form.
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='调拨单'"), 2.0);
        // Ready for the next transfer, both warehouses kept.
        QVERIFY(s->head().number.endsWith("-002"));
        QCOMPARE(s->document().productLines(), 0);
        QCOMPARE(s->head().warehouse, kA);
        QCOMPARE(s->head().warehouse2, kB);
        // An empty text means no fault was found: the warehouse rows still add up to the product
        // row.
        QCOMPARE(invariantFault(), QString());
    }

    // Three units worth 10.00: one unit moves 3.33, the last two the 6.67 left.
    void roundingLeavesNoValueWithoutGoods()
    {
        fixture(3, 10);
        QVERIFY(!transfer("1").isEmpty());
        // 10.00 / 3 rounds to 3.33 for the unit sent. The rest is found by subtraction, 10.00 -
        // 3.33 = 6.67, and the new average is 6.67 / 2 = 3.335.
        QCOMPARE(warehouseRow(ids().warehouse), QStringLiteral("2/6.67/3.335"));
        QCOMPARE(warehouseRow(ids().warehouse2), QStringLiteral("1/3.33/3.33"));
        QVERIFY(!transfer("2").isEmpty());
        QCOMPARE(warehouseRow(ids().warehouse), QStringLiteral("0/0/0"));
        // 3.33 + 6.67 gives back the full 10.00, so no cent is lost or made by the rounding.
        QCOMPARE(warehouseRow(ids().warehouse2), QStringLiteral("3/10/3.333333"));
        QCOMPARE(count("dian.spmingxi", "chuku=2 AND jine=6.67 AND jia=3.335 AND kucun=0"), 1);
        // The product row is locked, not written.
        QCOMPARE(productRow(), QStringLiteral("3/10/3.333333"));
        QCOMPARE(invariantFault(), QString());
    }

    void refusals_data()
    {
        // A row holds its name, the settings that differ from a valid transfer, the expected text,
        // the caption, and the field the refusal points to. Settings are key=value pairs parted by
        // commas.
        refusalColumns();
        const QString error = doc::msg::kErrorCaption, info = prompt::kInfo;
        using F = doc::Field;
        const QString cola = QStringLiteral("可乐");
        nameRefusalRows("", cola);
        lineRefusalRows("", cola, "没有可进货的商品信息!");
        refusalRow("no sending warehouse", "from=", "请填写发货仓库信息!", info, F::Warehouse);
        refusalRow("no receiving warehouse", "to=", "请填写收货仓库信息!", info, F::Warehouse2);
        // The books come before the names.
        refusalRow("books closed, handler unknown", "books,handler=无名", "错误:系统在开账之前不能录入账目!", info, F::None);
        refusalRow("unknown sending", "from=无名", "错误:仓库列表中无此发货仓库信息,请查询并确认!", info, F::Warehouse);
        refusalRow("unknown receiving", "to=无名", "错误:仓库列表中无此收货仓库信息,请查询并确认!", info, F::Warehouse2);
        // The sending warehouse keeps its default, 总仓, so naming it as the receiver makes both the
        // same.
        refusalRow("same warehouse", "to=总仓", "错误:发货仓库与收货仓库同名,请查询并确认!", info, F::Warehouse2);
        refusalRow("quantity zero", "lines=0", "错误:第1行,可乐数量为0!", error, F::Lines);
        refusalRow("stock short", "lines=11", transferShortage(1), error, F::Lines);
        // Each line of 6 fits the 10 in stock on its own. The running sum reaches 12 at the second
        // line, so the refusal names row 2.
        refusalRow("two lines pass the stock together", "lines=6+6", transferShortage(2), error, F::Lines);
        // The default direction turned round. 分仓 has no stock row for the product, which must
        // count as nothing in stock and give the ordinary shortage text.
        refusalRow("no row in the sending warehouse", "from=分仓,to=总仓", transferShortage(1), error, F::Lines);
    }
    void refusals()
    {
        fixture();
        // The shared check gets the steps that are special to a transfer. In open, a warehouse
        // missing from the settings falls back to 总仓 or 分仓, while an empty one such as "from="
        // stays empty, which is how the missing-warehouse rows work.
        expectRefusal({.right = QStringLiteral("调拨单"),
                       .quantity = QStringLiteral("2"),
                       .open = [](const QMap<QString, QString>& set) { return newTransfer(set.value("from", kA), set.value("to", kB)); },
                       .addLine = [](doc::DocumentSession& s, int row, const QString& qty) { addLine(s, row, ids().product, qty, "5"); },
                       .written = transferBooks});
    }

    // Enough stock when 确定 checked it, not when the unit runs: the same
    // refusal from inside the unit, rolled back.
    void shortageFoundUnderTheLocks()
    {
        fixture();
        ScriptedPrompter p;
        auto s = newTransfer();
        addLine(*s, 0, ids().product, "3", "5");
        // Two lines of the same product: 3 + 3 = 6 fits the 10 units in stock now, but not the 5
        // left further down. The first line alone would still fit, so the refusal must name row 2.
        addLine(*s, 1, ids().product, "3", "5");
        // Past the checks of 确定, the stock taken meanwhile.
        s->head().ckid = ids().warehouse;
        // PostDocument is called directly below, so the ids it works with are filled in by hand
        // here.
        s->head().ckid2 = ids().warehouse2;
        s->head().handlerYgid = s->head().clerkYgid = ids().employee;
        // 5 units worth 25 keep the average at 5, and both tables change alike, so the shortage is
        // the only thing wrong.
        QVERIFY(exec("UPDATE dian.ckkucun SET kucun=5, zonge=25") && exec("UPDATE dian.kucun SET kucun=5, zonge=25"));
        // Taken after the stock was lowered, so the comparison below sees only what the refused
        // posting might have left behind.
        const QString before = transferBooks();
        QVERIFY(!s->PostDocument());
        QCOMPARE(p.messages, QStringList{transferShortage(2)});
        QCOMPARE(p.captions, QStringList{doc::msg::kErrorCaption});
        QCOMPARE(transferBooks(), before);
        // The refused document keeps both its lines on the form.
        QCOMPARE(s->document().productLines(), 2);
    }

    // Two computers send 6 of the 10 units at once: one posts, the other is
    // refused with the shortage text; the warehouse never goes below 0.
    void twoComputersAtOnce()
    {
        fixture();
        ScriptedPrompter p;
        CAdoConn conn;
        // Read once on this side and captured by value, so both senders work with the same date.
        const QDate today = servertime::now(conn).date();
        const auto sendSix = [today](const QString& connection) {
            doc::DocumentSession s(doc::stockTransfer(), doc::stockTransferBehaviour(), connection);
            // open() is not called here, so the mode, date, number and ids it and the checks of 确定
            // would deal with are set by hand.
            s.m_strMode = doc::kModeNew;
            s.m_serverDate = today;
            doc::Header& h = s.head();
            // The connection name makes the two numbers differ, so the senders compete for the
            // stock and not for a document number.
            h.number = QStringLiteral("DB-") + connection;
            h.ckid = ids().warehouse;
            h.ckid2 = ids().warehouse2;
            h.handlerYgid = h.clerkYgid = ids().employee;
            // Plain return instead of QVERIFY, whose bare return does not fit a function that
            // returns bool.
            if (!s.setProduct(0, ids().product))
                return false;
            s.setQuantity(0, "6");
            return s.PostDocument();
        };
        bool ok[2] = {false, false};
        atOnce(QStringLiteral("sender"), sendSix, ok);
        // Exactly one must succeed, and either may win. Testing the stock before taking the locks
        // would let both see 10 units and send 12.
        QVERIFY(ok[0] != ok[1]);
        QCOMPARE(p.messages, QStringList{transferShortage(1)});
        QCOMPARE(p.captions, QStringList{doc::msg::kErrorCaption});
        QCOMPARE(warehouseRow(ids().warehouse), QStringLiteral("4/20/5"));
        QCOMPARE(warehouseRow(ids().warehouse2), QStringLiteral("6/30/5"));
        // One out row and one in row, both from the winner; the loser's were rolled back or never
        // written.
        QCOMPARE(count("dian.spmingxi"), 2);
        QCOMPARE(count("dian.liushui"), 1);
        QCOMPARE(invariantFault(), QString());
    }

    void reversalMovesTheGoodsBack()
    {
        fixture();
        const QString number = transfer("4");
        QVERIFY(!number.isEmpty());
        // Created after the transfer, so its lists hold only what the reversals say.
        ScriptedPrompter p;
        QCOMPARE(rv::reverse(number, QStringLiteral("调拨单")), rv::Outcome::Reversed);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(warehouseRow(ids().warehouse), QStringLiteral("10/50/5"));
        QCOMPARE(warehouseRow(ids().warehouse2), QStringLiteral("0/0/0"));
        QCOMPARE(productRow(), QStringLiteral("10/50/5"));
        const QString mine = QStringLiteral("bianhao='%1' AND lei='调拨单'").arg(number);
        QCOMPARE(count("dian.djdiaobo", mine + " AND guozang='红'"), 1);
        // The two original stock rows are marked hong=1. Two counter rows with hong=2 are added
        // for them, checked next: 总仓 is back at 10 and 分仓 at 0, while the product's total in
        // kucun1 stays 10.
        QCOMPARE(count("dian.spmingxi", mine + " AND hong=1"), 2);
        QCOMPARE(count("dian.spmingxi", mine + QStringLiteral(" AND hong=2 AND kucun1=10 AND kucun=10 AND ckid=%1").arg(ids().warehouse)), 1);
        QCOMPARE(count("dian.spmingxi", mine + QStringLiteral(" AND hong=2 AND kucun1=10 AND kucun=0 AND ckid=%1").arg(ids().warehouse2)), 1);
        QCOMPARE(count("dian.liushui", mine + " AND hong=1"), 1);
        QCOMPARE(count("yonghu.rizhi", "neirong='单据红冲'"), 1);
        QCOMPARE(invariantFault(), QString());

        // A second reversal must be turned away with its message and leave the books exactly as
        // the first one left them.
        const QString after = transferBooks();
        QCOMPARE(rv::reverse(number, QStringLiteral("调拨单")), rv::Outcome::AlreadyReversed);
        QCOMPARE(p.messages, QStringList{rv::kAlreadyReversed});
        QCOMPARE(transferBooks(), after);
    }

    // Receipts into both warehouses, transfers both ways (a product twice on
    // one transfer), then every transfer and a receipt reversed in another
    // order: after every step each product's warehouse rows add up to its
    // stock row; with the transfers all undone the warehouses are as the
    // receipts left them. Undoing a transfer may take the receiving
    // warehouse below zero.
    void receiptsAndTransfersKeepTheRowsAddingUp()
    {
        ScriptedPrompter p;
        const qint64 p1 = ids().product, p2 = ids().product2;
        // Each line is product, quantity and amount. The amount is typed instead of a price so
        // that 7 units are worth exactly 10.00, which no rounded price gives.
        const auto receipt = [&](const QString& warehouse, const QList<std::tuple<qint64, QString, QString>>& lines) {
            // Declared before the session, which works through it, so that it is destroyed after
            // the session.
            doc::PurchaseReceipt b;
            doc::DocumentSession s(doc::purchaseReceipt(), b);
            s.open();
            s.head().partner = QStringLiteral("供货商甲");
            s.head().warehouse = warehouse;
            for (int i = 0; i < lines.size(); ++i) {
                // QVERIFY contains a bare return, which cannot stand in a lambda returning
                // QString. The inner void lambda takes it, and the loop goes on after a failure.
                [&] { QVERIFY(s.setProduct(i, std::get<0>(lines[i]))); }();
                s.setQuantity(i, std::get<1>(lines[i]));
                s.setAmount(i, std::get<2>(lines[i]));
            }
            return s.OnConfirm() ? s.m_strPostingNumber : QString();
        };
        const auto move = [&](const QString& from, const QString& to, const QList<std::tuple<qint64, QString>>& lines) {
            auto s = newTransfer(from, to);
            for (int i = 0; i < lines.size(); ++i)
                addLine(*s, i, std::get<0>(lines[i]), std::get<1>(lines[i]), "1");
            return s->OnConfirm() ? s->m_strPostingNumber : QString();
        };
        QStringList receipts, transfers;
        receipts << receipt(kA, {{p1, "7", "10"}, {p2, "3", "10"}}) << receipt(kB, {{p1, "2", "9.99"}});
        // The order matters, as each transfer moves value at the average the earlier ones left.
        // All lines are typed at price 1, which must not affect the value moved.
        transfers << move(kA, kB, {{p1, "3"}, {p2, "1"}, {p1, "1"}}) << move(kB, kA, {{p1, "5"}})
                  << move(kA, kB, {{p2, "2"}}) << move(kA, kB, {{p1, "8"}});
        for (const QString& n : receipts + transfers) {
            QVERIFY2(!n.isEmpty(), qPrintable(p.last()));
            QCOMPARE(invariantFault(), QString());
        }
        // Product p1 in 总仓: 7 - 4 + 5 - 8 = 0. 分仓 ends with 2 + 4 - 5 + 8 = 9 units, and with all
        // the value received, 10 + 9.99 = 19.99, so the average is 19.99 / 9 = 2.221111.
        QCOMPARE(warehouseRow(ids().warehouse, p1), QStringLiteral("0/0/0"));
        QCOMPARE(warehouseRow(ids().warehouse2, p1), QStringLiteral("9/19.99/2.221111"));
        QCOMPARE(productRow(p1), QStringLiteral("9/19.99/2.221111"));
        // More goods come into the receiving warehouse and nine leave it;
        // then the transfers are undone.
        const QString late = receipt(kB, {{p1, "1", "1"}});
        QVERIFY(!late.isEmpty());
        // Takes nine units out or puts them back by SQL, with the same change in both tables so
        // they go on adding up. The late receipt makes 10 units worth 20.99; minus 9 worth 18.89
        // leaves 1 worth 2.10.
        const auto takeNine = [p1](const char* sign) {
            const QString change = QStringLiteral("kucun=kucun%1 9, zonge=ROUND(zonge%1 18.89, 2)").arg(QLatin1String(sign));
            QVERIFY(exec(QStringLiteral("UPDATE dian.ckkucun SET %1 WHERE spid=%2 AND ckid=%3").arg(change).arg(p1).arg(ids().warehouse2)));
            QVERIFY(exec(QStringLiteral("UPDATE dian.kucun SET %1 WHERE spid=%2").arg(change).arg(p1)));
        };
        takeNine("-");
        QCOMPARE(invariantFault(), QString());
        // Undone out of order on purpose. The second transfer brought 5 units into 总仓, which is
        // empty by now, so undoing it first takes that warehouse to -5 until the fourth gives its
        // 8 back.
        for (const QString& n : {transfers[1], transfers[3], transfers[0], transfers[2]}) {
            QCOMPARE(rv::reverse(n, QStringLiteral("调拨单")), rv::Outcome::Reversed);
            QCOMPARE(invariantFault(), QString());
        }
        // Units: 1 + 5 - 8 - 4 = -6. Value: 2.10 + 13.09 - 17.37 - 5.72 = -7.90, using the values
        // each transfer moved when posted, not today's average. The average stays positive: -7.9 /
        // -6 = 1.316667.
        QCOMPARE(warehouseRow(ids().warehouse2, p1), QStringLiteral("-6/-7.9/1.316667"));
        // With the nine back there are 3 units worth 10.99; reversing the late receipt takes 1
        // worth 1.00 and leaves the 2 worth 9.99 checked below.
        takeNine("+");
        QCOMPARE(rv::reverse(late, QStringLiteral("进货单")), rv::Outcome::Reversed);
        QCOMPARE(invariantFault(), QString());
        // As the first two receipts left them.
        QCOMPARE(warehouseRow(ids().warehouse, p1), QStringLiteral("7/10/1.428571"));
        QCOMPARE(warehouseRow(ids().warehouse2, p1), QStringLiteral("2/9.99/4.995"));
        QCOMPARE(warehouseRow(ids().warehouse, p2), QStringLiteral("3/10/3.333333"));
        QCOMPARE(warehouseRow(ids().warehouse2, p2), QStringLiteral("0/0/0"));
        QCOMPARE(productRow(p1), QStringLiteral("9/19.99/2.221111"));
        QCOMPARE(productRow(p2), QStringLiteral("3/10/3.333333"));
    }

    // A draft reopened, changed and posted leaves only posted lines under its
    // number; a template saved from a draft leaves the draft, and opens as a
    // new transfer with the template's lines and date.
    void draftsAndTemplates()
    {
        fixture();
        ScriptedPrompter p;
        auto s = newTransfer();
        addLine(*s, 0, ids().product, "2", "5");
        s->head().memo = QStringLiteral("草稿备注");
        const QString number = s->head().number;
        QVERIFY(s->SaveAsDraft());
        // The draft list takes the sending warehouse and the amount, 2 x 5 = 10, with no partner.
        QCOMPARE(count("dian.caogao", QStringLiteral("bianhao='%1' AND lei='调拨单' AND ckid=%2 AND jine=10 AND dwid=0")
                                           .arg(number).arg(ids().warehouse)),
                 1);
        // Draft lines live in the same table as posted ones and are told apart by guozang, so
        // posting must not leave the draft row beside its own.
        QCOMPARE(count("dian.djdiaobo", QStringLiteral("bianhao='%1' AND guozang='草' AND ckid2=%2").arg(number).arg(ids().warehouse2)), 1);

        // Opened from the draft list: a template from it leaves the draft.
        theApp.m_strOpenMode = doc::kModeDraft;
        // open() finds out what to load from theApp, so the mode and the number must be set before
        // it is called.
        theApp.m_strOpenBianhao = number;
        doc::DocumentSession d(doc::stockTransfer(), doc::stockTransferBehaviour());
        QVERIFY(d.open());
        QCOMPARE(d.head().warehouse2, kB);
        QCOMPARE(d.head().memo, QStringLiteral("草稿备注"));
        QVERIFY(d.SaveAsTemplate(QStringLiteral("每周调拨")));
        QCOMPARE(count("dian.caogao"), 1);
        QCOMPARE(count("dian.djdiaobo", "guozang='模'"), 1);
        // Dated back so that the template's own date can be told from today's when it is opened
        // below.
        QVERIFY(exec("UPDATE dian.djdiaobo SET ldshijian='2020-01-02' WHERE guozang='模'"));

        theApp.m_strOpenMode = doc::kModeDraft;
        theApp.m_strOpenBianhao = number;
        doc::DocumentSession again(doc::stockTransfer(), doc::stockTransferBehaviour());
        QVERIFY(again.open());
        again.setQuantity(0, "3");
        // The draft already has its number, so posting it must leave the counter where it stands;
        // it is compared again after the post and after the template is opened.
        const double counter = value("SELECT bianhao FROM dian.bianhao WHERE lei='调拨单'");
        QVERIFY(again.OnConfirm());
        QCOMPARE(count("dian.djdiaobo", QStringLiteral("bianhao='%1'").arg(number)), 1);
        QCOMPARE(count("dian.djdiaobo", QStringLiteral("bianhao='%1' AND guozang='过' AND shu=3").arg(number)), 1);
        QCOMPARE(count("dian.caogao"), 0);
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='调拨单'"), counter);
        // The changed quantity is posted, not the saved one: 10 - 3 = 7 units, and 50 - 15 = 35.
        QCOMPARE(warehouseRow(ids().warehouse), QStringLiteral("7/35/5"));

        theApp.m_strOpenMode = doc::kModeTemplate;
        theApp.m_strOpenBianhao = QStringLiteral("每周调拨");
        doc::DocumentSession t(doc::stockTransfer(), doc::stockTransferBehaviour());
        QVERIFY(t.open());
        CAdoConn conn;
        const QDate today = servertime::now(conn).date();
        // The number is built from today's date and the counter's next serial, padded to three
        // digits, although the document's date comes from the template.
        QCOMPARE(t.head().number, QStringLiteral("DB-%1-%2").arg(today.toString("yyyy-MM-dd")).arg(int(counter), 3, 10, QLatin1Char('0')));
        QCOMPARE(t.head().date, QDate(2020, 1, 2));
        QCOMPARE(t.head().warehouse, kA);
        QCOMPARE(t.head().warehouse2, kB);
        QCOMPARE(t.head().clerk, QStringLiteral("张三"));
        QCOMPARE(t.head().memo, QString());
        QCOMPARE(t.document().productLines(), 1);
        // The template was saved while the draft still had 2, so the later change to 3 does not
        // show here.
        QCOMPARE(t.document().lines[0].shu, QStringLiteral("2"));
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='调拨单'"), counter);
    }

    // Browsing walks the posted transfers and skips reversed ones; a deleted
    // warehouse loads as an empty name; printing takes the shown state's lines.
    void browsingAndPrinting()
    {
        fixture();
        const QString first = transfer("1"), second = transfer("2"), third = transfer("3");
        QVERIFY(!first.isEmpty() && !second.isEmpty() && !third.isEmpty());
        ScriptedPrompter p;
        QCOMPARE(rv::reverse(second, QStringLiteral("调拨单")), rv::Outcome::Reversed);
        // A draft under a posted number is never shown or printed with it.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djdiaobo (userid, bianhao, lei, ckid1, ckid2, spid, shu, jia, jine, guozang) "
                                    "VALUES (1, '%1', '调拨单', %2, %3, %4, 9, 1, 9, '草')")
                         .arg(first).arg(ids().warehouse).arg(ids().warehouse2).arg(ids().product2)));
        // The posted rows keep the id of the deleted warehouse, so the name looked up for it comes
        // back empty on the form and in print.
        QVERIFY(exec(QStringLiteral("DELETE FROM dian.cangku WHERE ckid=%1").arg(ids().warehouse2)));

        theApp.m_strOpenMode = doc::kModeView;
        theApp.m_strOpenBianhao = third;
        doc::DocumentSession s(doc::stockTransfer(), doc::stockTransferBehaviour());
        QVERIFY(s.open());
        QCOMPARE(s.head().warehouse, kA);
        QCOMPARE(s.head().warehouse2, QString());
        // Steps back from the third transfer to the first, past the reversed second one.
        QVERIFY(s.OnPrevDocument());
        QCOMPARE(s.head().number, first);
        QCOMPARE(s.document().productLines(), 1);
        QCOMPARE(s.document().lines[0].shu, QStringLiteral("1"));

        int opened = 0;
        theApp.m_openPrintView = [&opened] { ++opened; };
        s.head().memo = QStringLiteral("打印备注");
        // On a posted document that is only being viewed, confirming prints and returns false;
        // nothing is posted again.
        QVERIFY(!s.OnConfirm());
        // The callback holds a reference to the local counter, so it must be cleared before this
        // test ends.
        theApp.m_openPrintView = nullptr;
        QCOMPARE(opened, 1);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(theApp.m_strPrintTitle, QStringLiteral("调拨单"));
        QCOMPARE(theApp.m_strPrintMulu, QStringLiteral("djdiaobo"));
        CAdoConnPrint pr;
        const CRecordset rows = pr.GetRecordSet(Sql("SELECT * FROM djdiaobo"));
        QCOMPARE(rows.GetRecordCount(), 1);
        QCOMPARE(rows.GetCollect("cangku1"), kA);
        QCOMPARE(rows.GetCollect("cangku2"), QString());
        QCOMPARE(rows.GetCollect("jingshou"), QStringLiteral("张三"));
        QCOMPARE(rows.GetCollect("sp_spming"), QStringLiteral("可乐"));
        // The note was changed on the form after loading and never saved, so the print data comes
        // from the form.
        QCOMPARE(rows.GetCollect("beizhu2"), QStringLiteral("打印备注"));
        QCOMPARE(rows.toDouble("shu"), 1.0);
        // For these columns only their presence is checked; columnIndex is negative when one is
        // missing.
        for (const char* c : {"djdbid", "bianhao", "lei", "sp_pifajia", "jia", "jine", "ldshijian", "ldming", "zzshijian", "beizhu1"})
            QVERIFY2(rows.columnIndex(QLatin1String(c)) >= 0, c);
    }

    void rememberedPrice_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<bool>("posted");
        QTest::addColumn<double>("price");
        // The newest posted row has price -7 and an older one 5, so 7 shows both that the newest
        // is taken and that the sign is dropped.
        QTest::newRow("the newest posted transfer, made positive") << true << true << 7.0;
        QTest::newRow("no posted transfer: the opening price") << true << false << 3.0;
        QTest::newRow("option off: the opening price") << false << true << 3.0;
    }
    void rememberedPrice()
    {
        QFETCH(bool, remember);
        QFETCH(bool, posted);
        QFETCH(double, price);
        const QString sp = QString::number(ids().product);
        // The opening price is stored as -3 and expected as 3, so it is made positive as well.
        QVERIFY(exec("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) VALUES (1, " + sp + ", 0, -3, 0)"));
        QVERIFY(exec("INSERT INTO dian.djdiaobo (userid, bianhao, lei, spid, shu, jia, jine, guozang) VALUES "
                     "(1, 'a', '调拨单', " + sp + ", 1, 5, 5, '过'), (1, 'c', '调拨单', " + sp + ", 1, 9, 9, '草')"));
        if (posted)
            QVERIFY(exec("INSERT INTO dian.djdiaobo (userid, bianhao, lei, spid, shu, jia, jine, guozang) VALUES "
                         "(1, 'b', '调拨单', " + sp + ", 1, -7, -7, '过')"));
        else
            QVERIFY(exec("DELETE FROM dian.djdiaobo"));
        // The option is on only when this row exists; the "option off" case simply leaves it out.
        if (remember)
            QVERIFY(exec("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, 'diaobo', '自动记忆价格', 1)"));
        auto s = newTransfer();
        QVERIFY(s->setProduct(0, ids().product));
        QCOMPARE(money::parse(s->document().lines[0].jia), price);
        // With the opening price gone, lastPrice has nothing to fall back on and must give 0 when
        // the option is off, although posted transfers exist.
        QVERIFY(exec("DELETE FROM dian.qckucun"));
        if (!remember)
            QCOMPARE(doc::stockTransferBehaviour().lastPrice(*s, ids().product), 0.0);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so moc's output has to be included after it.
MIRL_TEST_GUILESS_MAIN(TestStockTransfer)
#include "tst_stocktransfer.moc"

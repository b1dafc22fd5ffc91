// Purchase and sales orders: what a save writes (header, lines with the
// order's amount, a log row, the counter) and nothing else; saving a shown
// order again over its rows, refused once it is completed or saved
// elsewhere; every refusal with its text; a failure half-way; the line
// arithmetic and the remembered price; two computers typing one number;
// browsing within the kind; the sales order closing after a save; printing.
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/AdoConn.h"
#include "data/ServerTime.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/kinds/Order.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QSqlRecord>
#include <QtTest>

using namespace docfixture;

namespace {
// Everything an order could touch: a refused or failed save leaves it as it was.
QString orderBooks()
{
    // The sum of ddid is part of the picture because saving an order again gives it a new ddid:
    // even a rewrite with the same figures would show. With no orders it counts as 0.
    return books({QStringLiteral("dingdan"), QStringLiteral("djdingdan")})
           + QStringLiteral("|ddid:%1").arg(value("SELECT COALESCE(SUM(ddid),0) FROM dian.dingdan"));
}

// The stored order lines as "key:quantity", in key order.
QString storedLines()
{
    // The line keys are included, so rows deleted and inserted again differ from untouched ones
    // even when the quantities match. Going through double drops the column's trailing zeros,
    // giving text such as "7:3,8:2".
    CAdoConn conn;
    QStringList out;
    conn.ForEach(Sql("SELECT djddid, shu FROM dian.djdingdan WHERE userid=:userid ORDER BY djddid"), [&out](const QSqlRecord& r) {
        out << r.value(0).toString() + QLatin1Char(':') + QString::number(r.value(1).toDouble());
        return true;
    });
    return out.join(QLatin1Char(','));
}

// A new order of `kind` with its partner and 总仓, or a stored one shown as the list opens it.
std::unique_ptr<doc::DocumentSession> openOrder(const doc::DocKind& kind, const QString& mode = QString(), const QString& number = QString())
{
    // An empty mode means a new order. Only then are partner and warehouse filled in; a stored
    // order must bring its own.
    auto s = openAs(kind, doc::orderBehaviour(), mode, number);
    if (mode.isEmpty()) {
        // The kind is recognised by address, so callers have to pass the object that
        // doc::salesOrder() returns. A copy of it would be taken for a purchase order.
        s->head().partner = &kind == &doc::salesOrder() ? QStringLiteral("客户甲") : QStringLiteral("供货商甲");
        s->head().warehouse = QStringLiteral("总仓");
    }
    return s;
}

void typeLine(doc::DocumentSession& s, int row, qint64 spid, const QString& qty, const QString& price = QString())
{
    // A failed QVERIFY leaves this helper only, with the row unfinished, and the calling test goes
    // on. The product comes first because choosing it fills in a price.
    QVERIFY(s.setProduct(row, spid));
    s.setQuantity(row, qty);
    // isNull() and not isEmpty(): leaving the argument out keeps the price the product brought,
    // while an empty string is typed in as an emptied price.
    if (!price.isNull())
        s.setPrice(row, price);
}

// Saves A 3 × 1.1 and B 2 × 2.5 as a new order of `kind`; its number.
QString saveOrder(const doc::DocKind& kind, const QString& memo = QString())
{
    // This prompter lives only as long as the helper, so the questions of this save do not reach
    // the lists a test checks later.
    ScriptedPrompter p;
    auto s = openOrder(kind);
    typeLine(*s, 0, ids().product, "3", "1.1");
    typeLine(*s, 1, ids().product2, "2", "2.5");
    s->head().memo = memo;
    // The posting's number is returned because the header has already moved on after a save; an
    // empty string stands for a failed one.
    return s->OnConfirm() ? s->m_strPostingNumber : QString();
}
}

// The cases drive sessions without any screen. init() seeds the store before each case and each
// data row, so the first order of a case gets serial 001.
class TestOrders : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        // The two price sources the tests count on: 1.1 from the opening stock for the first
        // product, used by purchase orders, and 2.5 as wholesale price of the second, used by
        // sales orders.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 0, 1.1, 0)").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET pifajia=2.5 WHERE spid=%1").arg(ids().product2)));
    }

    void newPurchaseOrder()
    {
        ScriptedPrompter p;
        p.answerNo();
        auto s = openOrder(doc::purchaseOrder());
        CAdoConn conn;
        // The date is the server's and not this computer's, because the order number is built from
        // it.
        const QString today = servertime::now(conn).date().toString(QStringLiteral("yyyy-MM-dd"));
        const QString number = QStringLiteral("JHD-%1-001").arg(today);
        QCOMPARE(s->head().number, number);
        QVERIFY(s->setProduct(0, ids().product));
        QCOMPARE(s->document().lines[0].jia, QStringLiteral("1.1"));  // the opening stock's price
        // Setting the quantity recalculates the amount at once: 3 × 1.1 = 3.3.
        s->setQuantity(0, "3");
        QCOMPARE(s->document().lines[0].jine, QStringLiteral("3.3"));
        typeLine(*s, 1, ids().product2, "2", "2.5");
        // The header follows the lines as they are typed: 3.3 + 5 = 8.3.
        QCOMPARE(s->head().payable, QStringLiteral("8.3"));
        s->head().memo = QStringLiteral("尽快");
        QVERIFY(s->OnConfirm());
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, QStringList{QStringLiteral("进货订单录入完成!是否打印?")});

        // Number and kind together pick out this order in the header and the line table alike.
        const QString mine = QStringLiteral("bianhao='%1' AND lei='进货订单'").arg(number);
        QCOMPARE(count("dian.dingdan", mine + QStringLiteral(" AND jine=8.3 AND wancheng='否' AND dwid=%1 AND ckid=%2 AND ygid=%3 "
                                                             "AND beizhu='尽快'").arg(ids().supplier).arg(ids().warehouse).arg(ids().employee)),
                 1);
        // yfu holds the whole order's 8.3 on both lines, not the line's own amount, which stands
        // in jine.
        QCOMPARE(count("dian.djdingdan", mine + QStringLiteral(" AND yfu=8.3 AND ygid3=0 AND wancheng='否' AND ygid1=%1 AND ygid2=%1")
                                                    .arg(ids().employee)),
                 2);
        QCOMPARE(count("dian.djdingdan", mine + QStringLiteral(" AND spid=%1 AND shu=3 AND jia=1.1 AND jine=3.3").arg(ids().product)), 1);
        // The first ten characters are the date part, so the time of day does not matter.
        QCOMPARE(text(QStringLiteral("SELECT shijian FROM dian.dingdan WHERE %1").arg(mine)).left(10), today);
        QCOMPARE(count("yonghu.rizhi", QStringLiteral("lid=2 AND neirong='进货订单' AND ygid=%1").arg(ids().employee)), 1);
        // The counter holds the next serial to give out: 001 was used, so it stands at 2.
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='进货订单'"), 2.0);
        // No stock, journal, ledger, balance or statistics row.
        for (const char* t : {"dian.liushui", "dian.mingxi", "dian.spmingxi", "dian.kucun", "dian.ckkucun", "dian.spxs", "dian.spxsmingxi", "dian.djlei"})
            QVERIFY2(count(QLatin1String(t)) == 0, t);
        // The partner table has seeded rows, so it is the figures that must still be zero and not
        // the row count.
        QCOMPARE(count("dian.danwei", "(yfu<>0 OR yfud<>0 OR yshou<>0 OR yshoud<>0)") + count("dian.ygyeji", "(shu<>0 OR jine<>0)"), 0);
        // The screen shows the next order; handler and warehouse stay.
        QCOMPARE(s->head().number, QStringLiteral("JHD-%1-002").arg(today));
        // Handler and warehouse carry over to the next order, while the partner has to be entered
        // anew.
        QCOMPARE(s->head().handler, QStringLiteral("张三"));
        QCOMPARE(s->head().warehouse, QStringLiteral("总仓"));
        QCOMPARE(s->head().partner, QString());
    }

    // Shown again, changed and saved: the same number, new rows.
    void savedAgainInView()
    {
        const QString number = saveOrder(doc::purchaseOrder(), QStringLiteral("旧"));
        QVERIFY(!number.isEmpty());
        // Key and counter are noted before the second save: the key has to change, the counter
        // must not.
        const double ddid = value("SELECT ddid FROM dian.dingdan");
        const double counter = value("SELECT bianhao FROM dian.bianhao WHERE lei='进货订单'");
        ScriptedPrompter p;
        auto s = openOrder(doc::purchaseOrder(), doc::kModeView, number);
        // An open order shown in view mode can be edited, in spite of the mode's name.
        QVERIFY(!s->isReadOnly());
        QCOMPARE(s->head().partner, QStringLiteral("供货商甲"));
        QCOMPARE(s->head().clerk, QStringLiteral("张三"));
        QCOMPARE(s->head().memo, QStringLiteral("旧"));
        QCOMPARE(s->head().payable, QStringLiteral("8.3"));
        // Two becomes four: 3.3 + 4 × 2.5 = 13.3 is the new total.
        s->setQuantity(1, "4");
        QVERIFY(s->OnConfirm());
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(count("dian.dingdan", QStringLiteral("bianhao='%1'").arg(number)), 1);
        QCOMPARE(value("SELECT jine FROM dian.dingdan"), 13.3);
        // A larger ddid shows that the header was written as a new row and not updated in place.
        // Code that holds an order's ddid must expect it to go out of date.
        QVERIFY(value("SELECT ddid FROM dian.dingdan") > ddid);
        // The untouched first line carries the new total as well, because both lines are written
        // again.
        QCOMPARE(count("dian.djdingdan", QStringLiteral("bianhao='%1' AND yfu=13.3").arg(number)), 2);
        // Saving under the existing number uses up no serial.
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='进货订单'"), counter);
        // The purchase order screen then starts a new order.
        QCOMPARE(s->m_strMode, doc::kModeNew);
        QVERIFY(s->head().number != number);
    }

    void completedOrderRefused()
    {
        const QString number = saveOrder(doc::purchaseOrder());
        // Opened while the order is still open and completed only afterwards, so the form's own
        // copy is out of date and the save has to look at the store.
        auto s = openOrder(doc::purchaseOrder(), doc::kModeView, number);
        QVERIFY(exec("UPDATE dian.dingdan SET wancheng='是'"));
        // Taken after the state was changed, so the comparison covers only what the refused save
        // did.
        const QString before = orderBooks();
        ScriptedPrompter p;
        s->setQuantity(0, "9");
        QVERIFY(!s->OnConfirm());
        QCOMPARE(p.messages, QStringList{doc::kOrderCompleted});
        QCOMPARE(p.captions, QStringList{doc::msg::kErrorCaption});
        QCOMPARE(orderBooks(), before);
        // The refusal leaves the typed 9 in the form.
        QCOMPARE(s->document().lines[0].shu, QStringLiteral("9"));
    }

    // Completed or saved by another computer after this one read it: refused
    // under the lock, never overwritten.
    void changedMeanwhile_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::newRow("completed") << "UPDATE dian.dingdan SET wancheng='是'" << doc::kOrderCompleted << doc::msg::kErrorCaption;
        // Another computer's save shows itself by a new ddid, which is imitated here by moving it.
        // The number still exists but belongs to a newer order, hence the text about a repeated
        // number.
        QTest::newRow("saved again") << "UPDATE dian.dingdan SET ddid=ddid+100" << "错误:订单编号不可以重复!" << prompt::kInfo;
        // Only the header goes and the lines stay behind: the header's absence alone is enough for
        // the refusal.
        QTest::newRow("deleted") << "DELETE FROM dian.dingdan" << "该订单不存在!" << prompt::kInfo;
    }
    void changedMeanwhile()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        const QString number = saveOrder(doc::purchaseOrder());
        auto s = openOrder(doc::purchaseOrder(), doc::kModeView, number);
        s->setQuantity(0, "9");
        ScriptedPrompter p;
        // The entries are good at this moment, so whatever is refused later is due to the change
        // made in between.
        QVERIFY(s->checkEntries().text.isEmpty());
        // Past the checks before the unit, as when the other save comes in between.
        QVERIFY(exec(meanwhile));
        const QString before = orderBooks();
        // PostDocument() is called directly because OnConfirm() would run its checks again, and
        // the refusal has to come from the posting itself.
        QVERIFY(!s->PostDocument());
        QCOMPARE(p.messages, QStringList{text});
        QCOMPARE(p.captions, QStringList{caption});
        QCOMPARE(orderBooks(), before);
    }

    void refusals_data()
    {
        // Each change is written as "name=value" for changeForm(), and nothing after the sign
        // empties the entry. The field is stored as an int so that it fits into a test column.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("field");
        const QString error = doc::msg::kErrorCaption, info = prompt::kInfo;
        using F = doc::Field;
        QTest::newRow("no right") << "right=2" << rights::kRefusal << info << int(F::None);
        QTest::newRow("no partner") << "partner=" << "请填写单位信息!" << info << int(F::Partner);
        QTest::newRow("no handler") << "handler=" << "请填写单据经手人!" << info << int(F::Handler);
        QTest::newRow("no number") << "number=" << "请填写单据编号!" << info << int(F::Number);
        QTest::newRow("no warehouse") << "warehouse=" << "请填写或选择仓库名!" << info << int(F::Warehouse);
        QTest::newRow("unknown partner") << "partner=无名" << "错误:单位列表中无此单位信息,请查询并确认!" << info << int(F::Partner);
        QTest::newRow("unknown handler") << "handler=无名" << "错误:员工列表中无此经手人信息,请查询并确认!" << info << int(F::Handler);
        QTest::newRow("unknown warehouse") << "warehouse=无名" << "错误:仓库列表中无此仓库信息,请查询并确认!" << info << int(F::Warehouse);
        QTest::newRow("books closed") << "books=" << "错误:系统在开账之前不能录入账目!" << info << int(F::None);
        QTest::newRow("product deleted") << "deleted=" << "错误:第1行,可乐不存在或已被删除!" << error << int(F::Lines);
        QTest::newRow("quantity zero") << "shu=0" << "错误:第1行,可乐单价或数量为0!" << error << int(F::Lines);
        // Written as 0.00 so that the check has to look at the price's value; a comparison with
        // the text "0" would let it through.
        QTest::newRow("price zero") << "jia=0.00" << "错误:第1行,可乐单价或数量为0!" << error << int(F::Lines);
        QTest::newRow("no product line") << "lines=" << "该订单不能没有商品信息!" << info << int(F::Search);
        QTest::newRow("number of a sales order") << "number=XSD-TAKEN" << "错误:订单编号不可以重复!" << info << int(F::Number);
    }
    void refusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(int, field);
        {
            // A sales order's number is taken for purchase orders too.
            ScriptedPrompter quiet;
            // Stored in a block of its own, so its prompter is gone before the one under test is
            // made. The number now exists in the order table under the other kind.
            auto taken = openOrder(doc::salesOrder());
            taken->head().number = QStringLiteral("XSD-TAKEN");
            typeLine(*taken, 0, ids().product2, "1");
            QVERIFY(taken->OnConfirm());
        }
        ScriptedPrompter p;
        auto s = openOrder(doc::purchaseOrder());
        // -1 stands for "focusField was never called", so a refusal that sets no focus does not
        // pass for one that does.
        int focused = -1, booksDialog = 0;
        s->focusField = [&focused](doc::Field f) { focused = int(f); };
        s->openBooksDialog = [&booksDialog] { ++booksDialog; };
        // A valid line first, then a single change: the form has just the one fault that the row
        // names.
        typeLine(*s, 0, ids().product, "3", "1.1");
        changeForm(*s, change);
        // changeForm() can alter the store as well as the form, so the picture is taken after it.
        const QString before = orderBooks();
        QVERIFY(!s->OnConfirm());
        QCOMPARE(p.messages, QStringList{text});
        QCOMPARE(p.captions, QStringList{caption});
        // Rows with None make no claim about the focus.
        if (field != int(doc::Field::None))
            QCOMPARE(focused, field);
        // Only closed books bring up the books dialog, and only once.
        QCOMPARE(booksDialog, change == "books=" ? 1 : 0);
        QCOMPARE(orderBooks(), before);
    }

    // A negative quantity passes: an order moves no stock.
    void negativeQuantitySaves()
    {
        ScriptedPrompter p;
        auto s = openOrder(doc::salesOrder());
        // No price is given, so the product's wholesale price stays: -2 × 2.5 = -5 for line and
        // order.
        typeLine(*s, 0, ids().product2, "-2");
        QCOMPARE(s->document().lines[0].jia, QStringLiteral("2.5"));  // the wholesale price
        QVERIFY(s->OnConfirm());
        QCOMPARE(count("dian.djdingdan", "lei='销售订单' AND shu=-2 AND jine=-5 AND yfu=-5"), 1);
        QCOMPARE(count("dian.dingdan", QStringLiteral("lei='销售订单' AND dwid=%1 AND jine=-5").arg(ids().customer)), 1);
    }

    // A rewrite that fails half-way keeps the stored order whole and the form filled.
    void failureHalfWay()
    {
        const QString number = saveOrder(doc::purchaseOrder());
        auto s = openOrder(doc::purchaseOrder(), doc::kModeView, number);
        s->setQuantity(0, "7");
        // Both pictures are needed: one covers the header's key, the other the keys and quantities
        // of the lines.
        const QString before = orderBooks();
        const QString rows = storedLines();
        {
            // Inserts into the line table are refused while this object lives, so the rewrite
            // breaks after it has begun. The prompter inside the block catches that one error.
            RefusingTable refuse(QStringLiteral("dian"), QStringLiteral("djdingdan"), QStringLiteral("INSERT"));
            ScriptedPrompter p;
            QVERIFY(!s->OnConfirm());
            QCOMPARE(p.questions, QStringList());  // no print question
            QCOMPARE(p.messages.size(), 1);
            QVERIFY2(p.messages[0].contains("refused"), qPrintable(p.messages[0]));
        }
        QCOMPARE(orderBooks(), before);
        // The same keys as before: the old rows survived, and were not deleted and put back.
        QCOMPARE(storedLines(), rows);
        // The form stays in view mode on the same order with the typed 7, so the user can simply
        // save again.
        QCOMPARE(s->m_strMode, doc::kModeView);
        QCOMPARE(s->head().number, number);
        QCOMPARE(s->document().lines[0].shu, QStringLiteral("7"));
    }

    void lineArithmetic_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expect");  // "shu/jia/jine"
        QTest::newRow("quantity 3 on price 1.1") << "1.1" << "1" << "shu" << "3" << "3/1.1/3.3";
        // 10 / 3 is rounded to 3.33 while the typed amount stays 10, although 3 × 3.33 would give
        // 9.99. The price follows the amount here, never the other way round.
        QTest::newRow("amount 10 on quantity 3") << "1" << "3" << "jine" << "10" << "3/3.33/10";
        QTest::newRow("amount 9 on quantity 3") << "1" << "3" << "jine" << "9" << "3/3/9";
        // A price worked out from the amount is written with two decimals when it is not whole: 5
        // / 2 gives 2.50, whereas 9 / 3 above gives a plain 3.
        QTest::newRow("amount 5 on quantity 2") << "1" << "2" << "jine" << "5" << "2/2.50/5";
        // An emptied quantity or price becomes 0 and takes the amount down to 0, but leaves the
        // other factor as it was.
        QTest::newRow("emptied quantity") << "1.1" << "3" << "shu" << "" << "0/1.1/0";
        QTest::newRow("emptied price") << "1.1" << "3" << "jia" << "" << "3/0/0";
    }
    void lineArithmetic()
    {
        QFETCH(QString, price);
        QFETCH(QString, qty);
        QFETCH(QString, cell);
        QFETCH(QString, typed);
        QFETCH(QString, expect);
        ScriptedPrompter p;
        auto s = openOrder(doc::purchaseOrder());
        // typeLine() sets the price last, so each row starts from its own price and not from the
        // one the product brought.
        typeLine(*s, 0, ids().product, qty, price);
        QVERIFY(s->editCell(0, 0, cell, typed));
        const doc::Line& l = s->document().lines[0];
        QCOMPARE(QStringList({l.shu, l.jia, l.jine}).join('/'), expect);
    }

    void rememberedPrice_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QString>("price");
        // The remembered line has a price of -5 and the new order gets 5: the sign is dropped.
        QTest::newRow("purchase, remembered -5") << true << false << "5";
        QTest::newRow("purchase, not remembered") << false << false << "1.1";
        QTest::newRow("sales, remembered -5") << true << true << "5";
        QTest::newRow("sales, not remembered") << false << true << "2.5";
    }
    void rememberedPrice()
    {
        QFETCH(bool, remember);
        QFETCH(bool, sales);
        QFETCH(QString, price);
        const doc::DocKind& kind = sales ? doc::salesOrder() : doc::purchaseOrder();
        // The product is the one whose fallback price was seeded for that kind: opening stock for
        // purchases, wholesale price for sales.
        const QString spid = QString::number(sales ? ids().product2 : ids().product);
        // An order line of the other kind is newer and never taken.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djdingdan (userid, bianhao, lei, spid, shu, jia, jine) VALUES (1, 'X1', '%1', %2, 1, -5, -5)")
                         .arg(kind.name, spid)));
        // Inserted later and priced at 9, so a search that ignored the kind would pick this one up
        // and fail.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djdingdan (userid, bianhao, lei, spid, shu, jia, jine) VALUES (1, 'X2', '%1', %2, 1, 9, 9)")
                         .arg(sales ? "进货订单" : "销售订单", spid)));
        // The setting belongs to the kind's own settings group, and it is stored before the order
        // is opened.
        if (remember)
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, '%1', '自动记忆价格', 1)").arg(kind.settingsGroup)));
        auto s = openOrder(kind);
        QVERIFY(s->setProduct(0, spid.toLongLong()));
        QCOMPARE(s->document().lines[0].jia, price);
        // A product without a price source starts at 0.
        QVERIFY(exec("DELETE FROM dian.djdingdan"));
        QVERIFY(exec("DELETE FROM dian.qckucun"));
        // With no earlier line, no opening stock and no wholesale price left, nothing remains for
        // a price to come from.
        QVERIFY(exec("UPDATE dian.shangpin SET pifajia=0"));
        // A fresh row, so that the price already filled in on row 0 cannot blur the result.
        QVERIFY(s->setProduct(1, spid.toLongLong()));
        QCOMPARE(s->document().lines[1].jia, QStringLiteral("0"));
    }

    void twoComputersOneNumber()
    {
        ScriptedPrompter p;
        CAdoConn conn;
        const QDate today = servertime::now(conn).date();
        // Date and ids are read once and copied into the lambda, so the two runs share no state
        // through them.
        const Ids i = ids();
        const auto save = [today, i](const QString& connection) {
            // Each run builds its own session on its own connection, as two computers would.
            doc::DocumentSession s(doc::purchaseOrder(), doc::orderBehaviour(), connection);
            s.m_strMode = doc::kModeNew;
            s.m_serverDate = today;
            doc::Header& h = s.head();
            h.number = QStringLiteral("JHD-SAME");
            h.date = today;
            // The keys are filled in directly because PostDocument() is called without the checks
            // of OnConfirm(), and the names are left empty.
            h.dwid = i.supplier;
            h.ckid = i.warehouse;
            h.handlerYgid = h.clerkYgid = i.employee;
            if (!s.setProduct(0, i.product))
                return false;
            s.setQuantity(0, "3");
            return s.PostDocument();
        };
        bool ok[2] = {false, false};
        atOnce(QStringLiteral("orderer"), save, ok);
        // Exactly one may win. Two successes would mean a doubled number, and two failures a lost
        // order.
        QVERIFY(ok[0] != ok[1]);
        // The losing run gets the same text as for a number that was taken long before.
        QCOMPARE(p.messages, QStringList{QStringLiteral("错误:订单编号不可以重复!")});
        QCOMPARE(count("dian.dingdan", "bianhao='JHD-SAME'"), 1);
        QCOMPARE(count("dian.djdingdan", "bianhao='JHD-SAME'"), 1);
        // A typed number uses no serial: the counter stays where it was (not yet made).
        QCOMPARE(count("dian.bianhao", "lei='进货订单'"), 0);
    }

    void browsing()
    {
        const QString a = saveOrder(doc::purchaseOrder());
        // Saved between the two purchase orders, so stepping back from b to a has to pass over it.
        const QString sales = saveOrder(doc::salesOrder());
        const QString b = saveOrder(doc::purchaseOrder());
        const QString c = saveOrder(doc::purchaseOrder());
        ScriptedPrompter p;
        auto s = openOrder(doc::purchaseOrder(), doc::kModeView, b);
        QVERIFY(s->OnPrevDocument());
        QCOMPARE(s->head().number, a);
        // At the end of the list the call reports failure and the order shown stays.
        QVERIFY(!s->OnPrevDocument());
        QCOMPARE(p.messages, QStringList{QStringLiteral("没有上一张!")});
        QCOMPARE(s->head().number, a);
        QVERIFY(s->OnNextDocument());
        QCOMPARE(s->head().number, b);
        QVERIFY(s->OnNextDocument());
        QCOMPARE(s->head().number, c);
        QVERIFY(!s->OnNextDocument());
        QCOMPARE(p.last(), QStringLiteral("没有下一张!"));
        // Completed orders are reached too.
        QVERIFY(exec(QStringLiteral("UPDATE dian.dingdan SET wancheng='是' WHERE bianhao='%1'").arg(b)));
        QVERIFY(s->OnPrevDocument());
        QCOMPARE(s->head().number, b);
        // Quick locate finds only this kind's orders.
        p.clear();
        // The number exists, but under the sales kind, so the purchase order screen calls it
        // unknown and stays where it is.
        QVERIFY(!s->OnQuickLocate(sales));
        QCOMPARE(p.messages, QStringList{QStringLiteral("编号不存在!")});
        QCOMPARE(s->head().number, b);
        QVERIFY(s->OnQuickLocate(a));
        QCOMPARE(s->head().partner, QStringLiteral("供货商甲"));
        // Saved again, the first becomes the last.
        QVERIFY(s->OnConfirm());
        // Saving wrote the first order with a new ddid, which moved it behind c: the sequence is
        // now b, c, a.
        auto t = openOrder(doc::purchaseOrder(), doc::kModeView, c);
        QVERIFY(t->OnNextDocument());
        QCOMPARE(t->head().number, a);
        // A number without lines does not open.
        QVERIFY(exec(QStringLiteral("DELETE FROM dian.djdingdan WHERE bianhao='%1'").arg(c)));
        p.clear();
        bool closed = false;
        // A session that open() will read its mode and number for is given them through theApp. It
        // is built by hand here because closeRequested has to be set before open() runs.
        theApp.m_strOpenMode = doc::kModeView;
        theApp.m_strOpenBianhao = c;
        doc::DocumentSession gone(doc::purchaseOrder(), doc::orderBehaviour());
        gone.closeRequested = [&closed] { closed = true; };
        // The header of c is still there, but without lines open() fails, reports the order as
        // missing and asks for the screen to be closed.
        QVERIFY(!gone.open());
        QVERIFY(closed);
        QCOMPARE(p.messages, QStringList{QStringLiteral("该订单不存在!")});
        // Browsing onto it keeps the order shown, whole.
        QVERIFY(!t->OnPrevDocument());
        // The neighbour before a is c, which has no lines now. The failed step must not leave a
        // half-loaded form, so number and both lines are checked.
        QCOMPARE(t->head().number, a);
        QCOMPARE(t->document().productLines(), 2);
    }

    // The sales order closes after a stored one is saved again, and starts
    // a new one after a new one.
    void salesOrderAfterSaving()
    {
        const QString number = saveOrder(doc::salesOrder());
        ScriptedPrompter p;
        auto s = openOrder(doc::salesOrder(), doc::kModeView, number);
        bool closed = false;
        // The hook only notes the request, so the session is still there to be checked afterwards.
        s->closeRequested = [&closed] { closed = true; };
        QVERIFY(s->OnConfirm());
        QVERIFY(closed);
        QCOMPARE(p.questions, QStringList{QStringLiteral("销售订单录入完成!是否打印?")});
        QCOMPARE(count("dian.dingdan", QStringLiteral("bianhao='%1' AND lei='销售订单'").arg(number)), 1);
        // One log row for the first save and one for the second.
        QCOMPARE(count("yonghu.rizhi", "neirong='销售订单'"), 2);
    }

    void printing()
    {
        ScriptedPrompter p;
        p.answerYes();
        int opened = 0;
        // The hook is application-wide and refers to a local counter, so it is taken out again
        // further down, before the counter goes out of scope.
        theApp.m_openPrintView = [&opened] { ++opened; };
        auto s = openOrder(doc::purchaseOrder());
        // The first line keeps its default price of 1.1, so the order comes to 3.3 + 5 = 8.3, the
        // total looked for in the print table.
        typeLine(*s, 0, ids().product, "3");
        typeLine(*s, 1, ids().product2, "2", "2.5");
        s->document().lines[1].beizhu = QStringLiteral("行备注");
        s->head().memo = QStringLiteral("整单备注");
        // Read before the save, because the form shows the next number afterwards.
        const QString number = s->head().number;
        // A clerk that is gone prints as an empty name.
        QVERIFY(s->OnConfirm());
        theApp.m_openPrintView = nullptr;
        QCOMPARE(opened, 1);
        QCOMPARE(theApp.m_strPrintTable, QStringLiteral("djdingdan"));
        QCOMPARE(theApp.m_strPrintTitle, QStringLiteral("进货订单"));
        // The print rows are read through the print connection, not through the one to the store.
        CAdoConnPrint pr;
        // The order's note goes to beizhu2 on both printed lines, while beizhu1, checked next,
        // holds the line's own note.
        QCOMPARE(pr.Scalar(Sql("SELECT count(*) FROM djdingdan WHERE bianhao=:b AND beizhu2=:m AND yfu=:y AND dw_danwei=:d")
                               .bind("b", number).bind("m", QStringLiteral("整单备注")).bind("y", "8.3").bind("d", QStringLiteral("供货商甲")))
                     .toLongLong(),
                 2);
        QCOMPARE(pr.Scalar(Sql("SELECT beizhu1 FROM djdingdan WHERE sp_spming=:n").bind("n", QStringLiteral("雪碧"))).toString(),
                 QStringLiteral("行备注"));
        QVERIFY(exec("DELETE FROM dian.yuangong"));
        // An empty hook, so that printing has something to call without opening a view.
        theApp.m_openPrintView = [] {};
        auto v = openOrder(doc::purchaseOrder(), doc::kModeView, number);
        // No save precedes this print, so the copy of the order's note is set by hand.
        v->m_strMemoCopy = QStringLiteral("整单备注");
        QVERIFY(v->PrintDocument());
        theApp.m_openPrintView = nullptr;
        // Still two rows: the second print replaced the rows of the first and did not add to them.
        QCOMPARE(pr.Scalar(Sql("SELECT count(*) FROM djdingdan")).toLongLong(), 2);
        // COALESCE turns a null into the word null, so a bare slash proves that both names are
        // empty strings and not null.
        QCOMPARE(pr.Scalar(Sql("SELECT COALESCE(ldming, 'null') || '/' || COALESCE(jingshou, 'null') FROM djdingdan")).toString(),
                 QStringLiteral("/"));
    }
};

MIRL_TEST_GUILESS_MAIN(TestOrders)
#include "tst_orders.moc"

// Purchase receipt posting: the average cost, every row a posting writes,
// every refusal (exact text, nothing written), the quick purchase, browsing
// and the print hand-off.
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/Reversal.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;

class TestPurchaseReceipt : public QObject {
    Q_OBJECT
    TestDb db;

    // Stock 10 at 10 in the first warehouse.
    void stockTenAtTen()
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 10, 10, 100)").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, 10, 10, 100)")
                         .arg(ids().product).arg(ids().warehouse)));
    }

    qint64 written()
    {
        return count("dian.liushui") + count("dian.djjintui") + count("dian.spmingxi") + count("dian.mingxi")
               + count("yonghu.rizhi") + count("dian.kucun") + count("dian.ckkucun");
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    void averageCostPosting()
    {
        stockTenAtTen();
        ScriptedPrompter p;
        p.answerNo();  // no print
        auto s = newPurchase(doc::purchaseReceipt());
        addLine(*s, 0, ids().product, "10", "60");
        QCOMPARE(s->document().lines[0].jia, QStringLiteral("6"));
        QCOMPARE(s->head().payable, QStringLiteral("60"));
        QCOMPARE(s->head().paid, QStringLiteral("60"));
        s->head().memo = QStringLiteral("首批");
        const QString number = s->head().number;
        QVERIFY(s->OnConfirm());
        QCOMPARE(p.questions, QStringList{QStringLiteral("进货单过账成功!是否打印单据?")});
        QVERIFY(p.messages.isEmpty());

        const QString sp = QString::number(ids().product);
        for (const char* t : {"dian.kucun", "dian.ckkucun"}) {
            QCOMPARE(value(QStringLiteral("SELECT kucun FROM %1 WHERE spid=%2").arg(t, sp)), 20.0);
            QCOMPARE(value(QStringLiteral("SELECT zonge FROM %1 WHERE spid=%2").arg(t, sp)), 160.0);
            QCOMPARE(value(QStringLiteral("SELECT jia FROM %1 WHERE spid=%2").arg(t, sp)), 8.0);
        }
        const QString where = QStringLiteral("bianhao='%1'").arg(number);
        QCOMPARE(count("dian.liushui", where + " AND lei='进货单' AND hong=0 AND jine=60 AND jine2=60 AND beizhu='首批'"
                                      " AND dwid=" + QString::number(ids().supplier)), 1);
        QCOMPARE(count("dian.mingxi", where + " AND shouzhi='支出' AND km_bianhao='Z003' AND jine=60 AND hong=0"), 1);
        QCOMPARE(count("dian.djjintui", where + " AND guozang='过' AND shu=10 AND jia=6 AND jine=60 AND yfu=60 AND yfud=60"), 1);
        QCOMPARE(count("dian.spmingxi", where + " AND ruku=10 AND chuku=0 AND kucun=20 AND kucun1=20 AND jine=60 AND hong=0"), 1);
        QCOMPARE(count("yonghu.rizhi", QStringLiteral("yhid=1 AND lid=2 AND neirong='进货单' AND ygid=%1").arg(ids().employee)), 1);
        QCOMPARE(count("dian.djlei", "lei='进货单'"), 1);
        QCOMPARE(value("SELECT yfu FROM dian.danwei WHERE userid=1"), 60.0);
        QCOMPARE(value("SELECT yfud FROM dian.danwei WHERE userid=1"), 60.0);
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='进货单'"), 2.0);
        // The form is ready for the next document.
        QVERIFY(s->head().number.endsWith("-002"));
        QCOMPARE(s->document().productLines(), 0);
        QCOMPARE(s->head().warehouse, QStringLiteral("总仓"));
    }

    // A new warehouse row, a second warehouse, and the rows still add up.
    void warehouseRowsAddUp()
    {
        stockTenAtTen();
        ScriptedPrompter p;
        auto s = newPurchase(doc::purchaseReceipt());
        s->head().warehouse = QStringLiteral("分仓");
        addLine(*s, 0, ids().product, "3", "10");
        addLine(*s, 1, ids().product2, "2", "7");
        addLine(*s, 2, ids().product, "1", "0.01");
        QVERIFY(s->OnConfirm());
        for (qint64 sp : {ids().product, ids().product2}) {
            const QString id = QString::number(sp);
            QCOMPARE(value("SELECT kucun FROM dian.kucun WHERE spid=" + id), value("SELECT sum(kucun) FROM dian.ckkucun WHERE spid=" + id));
            QCOMPARE(value("SELECT zonge FROM dian.kucun WHERE spid=" + id), value("SELECT sum(zonge) FROM dian.ckkucun WHERE spid=" + id));
        }
        QCOMPARE(value(QStringLiteral("SELECT zonge FROM dian.ckkucun WHERE spid=%1 AND ckid=%2").arg(ids().product).arg(ids().warehouse2)), 10.01);
        QCOMPARE(value(QStringLiteral("SELECT kucun FROM dian.kucun WHERE spid=%1").arg(ids().product2)), 2.0);
        // The second movement of the product shows the stock after both lines.
        QCOMPARE(value(QStringLiteral("SELECT max(kucun) FROM dian.spmingxi WHERE spid=%1").arg(ids().product)), 4.0);
        QCOMPARE(value(QStringLiteral("SELECT max(kucun1) FROM dian.spmingxi WHERE spid=%1").arg(ids().product)), 14.0);
    }

    // The account's list of kinds holds the kind once, whatever the number
    // of postings, and gets it back at the next posting after the list was
    // cleared (as the closing clears it).
    void kindListedOnceAndAgainAfterClearing()
    {
        ScriptedPrompter p;
        for (int round = 0; round < 3; ++round) {
            if (round == 2)
                QVERIFY(exec("DELETE FROM dian.djlei"));
            auto s = newPurchase(doc::purchaseReceipt());
            p.answerNo();  // no print
            addLine(*s, 0, ids().product, "1", "5");
            QVERIFY2(s->OnConfirm(), qPrintable(p.last()));
            QCOMPARE(count("dian.djlei", "lei='进货单'"), 1);
            QCOMPARE(count("dian.djlei"), 1);
        }
        QCOMPARE(count("dian.liushui"), 3);
    }

    void negativeStockReachesZero()
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, -5, 4, -20)").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, -5, 4, -20)")
                         .arg(ids().product).arg(ids().warehouse)));
        ScriptedPrompter p;
        auto s = newPurchase(doc::purchaseReceipt());
        addLine(*s, 0, ids().product, "5", "25");
        QVERIFY(s->OnConfirm());
        for (const char* t : {"dian.kucun", "dian.ckkucun"}) {
            QCOMPARE(value(QStringLiteral("SELECT kucun FROM %1").arg(t)), 0.0);
            QCOMPARE(value(QStringLiteral("SELECT zonge FROM %1").arg(t)), 0.0);
            QCOMPARE(value(QStringLiteral("SELECT jia FROM %1").arg(t)), 0.0);
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("field");
        QTest::newRow("no supplier") << "partner=" << "请填写单位信息!" << int(doc::Field::Partner);
        QTest::newRow("no handler") << "handler=" << "请填写单据经手人!" << int(doc::Field::Handler);
        QTest::newRow("no number") << "number=" << "请填写单据编号!" << int(doc::Field::Number);
        QTest::newRow("no warehouse") << "warehouse=" << "请选择或填写仓库名称!" << int(doc::Field::Warehouse);
        QTest::newRow("no lines") << "nolines" << "没有可进货的商品信息!" << int(doc::Field::Search);
        QTest::newRow("search marked changed") << "modifiednolines" << "没有可进货的商品信息!" << int(doc::Field::Search);
        QTest::newRow("unknown supplier") << "partner=无名" << "错误:单位列表中无此单位信息,请查询并确认!" << int(doc::Field::Partner);
        QTest::newRow("unknown handler") << "handler=无名" << "错误:员工列表中无此经手人信息,请查询并确认!" << int(doc::Field::Handler);
        QTest::newRow("unknown warehouse") << "warehouse=无名" << "错误:仓库列表中无此仓库信息,请查询并确认!" << int(doc::Field::Warehouse);
        QTest::newRow("books closed") << "books" << "错误:系统在开账之前不能录入账目!" << int(doc::Field::None);
        QTest::newRow("quantity zero") << "qty=0" << "错误:第1行,可乐数量为0!" << int(doc::Field::Lines);
        QTest::newRow("quantity letters") << "qty=abc" << "错误:第1行,可乐的数量不是有效的数字!" << int(doc::Field::Lines);
        QTest::newRow("quantity below its decimals") << "qty=0.00004" << "错误:第1行,可乐数量为0!" << int(doc::Field::Lines);
        QTest::newRow("paid not a number") << "paid=nan" << "错误:已付金额不是有效的数字!" << int(doc::Field::Paid);
        QTest::newRow("quantity negative") << "qty=-2" << "错误:第1行,可乐数量不能小于0!" << int(doc::Field::Lines);
        QTest::newRow("product deleted") << "deleted" << "错误:第1行,可乐不存在或已被删除!" << int(doc::Field::Lines);
        QTest::newRow("paid above payable") << "paid=60.01" << "有问题,实际付款金额超过了应付金额!" << int(doc::Field::Paid);
        QTest::newRow("no right") << "right" << "对不起,您没有此权限!" << int(doc::Field::None);
    }
    void refusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, text);
        QFETCH(int, field);
        ScriptedPrompter p;
        auto s = newPurchase(doc::purchaseReceipt());
        addLine(*s, 0, ids().product, "10", "60");
        const QString key = change.section('=', 0, 0), val = change.section('=', 1);
        if (key == "partner") s->head().partner = val;
        if (key == "handler") s->head().handler = val;
        if (key == "number") s->head().number = val;
        if (key == "warehouse") s->head().warehouse = val;
        if (key == "nolines" || key == "modifiednolines") {
            s->clearRow(0);
            s->m_bModified = key == "modifiednolines";
        }
        if (key == "books") QVERIFY(exec("DELETE FROM dian.kaizhang"));
        if (key == "qty") s->document().lines[0].shu = val;
        if (key == "deleted") QVERIFY(exec("DELETE FROM dian.shangpin WHERE spming='可乐'"));
        if (key == "paid") {
            s->m_bPaidTouched = true;
            s->head().paid = val;
        }
        if (key == "right") theApp.m_strJibie = QStringLiteral("一般用户");
        int focused = int(doc::Field::None);
        s->focusField = [&focused](doc::Field f) { focused = int(f); };
        const qint64 before = written();
        const double counterBefore = value("SELECT bianhao FROM dian.bianhao");
        QVERIFY(!s->OnConfirm());
        QCOMPARE(p.messages, QStringList{text});
        QVERIFY(p.questions.isEmpty());
        QCOMPARE(focused, field);
        QCOMPARE(written(), before);
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao"), counterBefore);
        QCOMPARE(count("dian.danwei", "yfu<>0"), 0);
        // The form keeps what was typed.
        if (key != "nolines" && key != "modifiednolines")
            QCOMPARE(s->document().productLines(), 1);
    }

    void amountWithoutQuantityIsRefused()
    {
        ScriptedPrompter p;
        auto s = newPurchase(doc::purchaseReceipt());
        QVERIFY(s->setProduct(0, ids().product));
        s->setQuantity(0, "0");
        QVERIFY(!s->setAmount(0, "10"));
        QCOMPARE(p.last(), doc::msg::kNoPriceWithoutQuantity);
        QCOMPARE(s->document().lines[0].jine, QStringLiteral("0"));
        s->setQuantity(0, "3");
        QVERIFY(s->setAmount(0, "10"));
        QCOMPARE(s->document().lines[0].jia, QStringLiteral("3.33"));
        QCOMPARE(s->document().lines[0].jine, QStringLiteral("10"));
    }

    // Both purchase kinds suggest the price goods were bought at: posted
    // receipts (never returns, drafts or other kinds), else the opening price.
    void rememberedPrice_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("remember");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("opening");  // the opening price; empty: no opening row
        QTest::addColumn<double>("price");
        for (const char* kind : {"进货单", "退货单"}) {
            const QString k = QString::fromUtf8(kind);
            QTest::addRow("%s: this supplier's last price", kind) << k << true << "供货商甲" << "3" << 5.0;
            QTest::addRow("%s: any supplier's last price", kind) << k << true << "别家" << "3" << 7.0;
            QTest::addRow("%s: option off: opening price", kind) << k << false << "供货商甲" << "3" << 3.0;
        }
        QTest::newRow("negative opening price") << "退货单" << false << "供货商甲" << "-4" << 4.0;
        QTest::newRow("no price at all") << "退货单" << false << "供货商甲" << "" << 0.0;
    }
    void rememberedPrice()
    {
        QFETCH(QString, kind);
        QFETCH(bool, remember);
        QFETCH(QString, supplier);
        QFETCH(QString, opening);
        QFETCH(double, price);
        CAdoConn c;
        const qint64 other = c.Insert("dian.danwei", {{"userid", 1}, {"danwei", QStringLiteral("乙")}, {"lei", QStringLiteral("供货商")}}, "dwid");
        const QString sp = QString::number(ids().product), me = QString::number(ids().supplier);
        if (!opening.isEmpty())
            QVERIFY(exec("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) VALUES (1, " + sp + ", 0, " + opening + ", 0)"));
        QVERIFY(exec("INSERT INTO dian.djjintui (userid, bianhao, lei, dwid, spid, shu, jia, jine, guozang) VALUES "
                     "(1, 'a', '进货单', " + me + ", " + sp + ", 1, 5, 5, '过'),"
                     "(1, 'b', '进货单', " + QString::number(other) + ", " + sp + ", 1, 7, 7, '过'),"
                     "(1, 'c', '进货单', " + me + ", " + sp + ", 1, 9, 9, '草'),"
                     "(1, 'd', '退货单', " + me + ", " + sp + ", 1, 11, 11, '过')"));
        if (remember)
            QVERIFY(exec("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, 'jintuihuo', '自动记忆价格', 1)"));
        doc::PurchaseReceipt b;
        doc::DocumentSession s(*doc::kindByName(kind), b);
        QVERIFY(s.open());
        s.head().partner = supplier;
        QCOMPARE(b.lastPrice(s, ids().product), price);
    }

    void quickPurchaseCreatesStockRows()
    {
        ScriptedPrompter p;
        doc::QuickPurchase q;
        CAdoConn c;
        q.number = doc::quickPurchaseNumber(c);
        q.spid = ids().product2;
        q.supplier = QStringLiteral("供货商甲");
        q.warehouse = QStringLiteral("分仓");
        q.quantity = "4";
        q.price = "2.5";
        q.total = "10";
        QVERIFY(doc::postQuickPurchase(q));
        QVERIFY(p.messages.isEmpty());
        const QString sp = QString::number(ids().product2);
        QCOMPARE(value("SELECT kucun FROM dian.kucun WHERE spid=" + sp), 4.0);
        QCOMPARE(value("SELECT zonge FROM dian.kucun WHERE spid=" + sp), 10.0);
        QCOMPARE(value("SELECT jia FROM dian.ckkucun WHERE spid=" + sp), 2.5);
        QCOMPARE(count("dian.ckkucun", QStringLiteral("spid=%1 AND ckid=%2 AND kucun=4").arg(sp).arg(ids().warehouse2)), 1);
        QCOMPARE(count("yonghu.rizhi", "neirong='快速进货'"), 1);
        QCOMPARE(count("dian.liushui", "bianhao='" + q.number + "' AND jine=10 AND jine2=10"), 1);
        QCOMPARE(value("SELECT yfud FROM dian.danwei WHERE userid=1 AND dwid=" + QString::number(ids().supplier)), 10.0);
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao"), 2.0);
    }

    void quickPurchaseRefusals_data()
    {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("text");
        QTest::newRow("no supplier") << "" << "1" << "请填写或选择供货单位!";
        QTest::newRow("no quantity") << "供货商甲" << "0" << "请填写进货数量!";
        QTest::newRow("unknown supplier") << "无名" << "1" << "错误:单位数据库中无此单位信息,请查实!";
    }
    void quickPurchaseRefusals()
    {
        QFETCH(QString, supplier);
        QFETCH(QString, quantity);
        QFETCH(QString, text);
        ScriptedPrompter p;
        doc::QuickPurchase q;
        q.number = QStringLiteral("JH-2020-01-01-001");
        q.spid = ids().product2;
        q.supplier = supplier;
        q.warehouse = QStringLiteral("总仓");
        q.quantity = quantity;
        QVERIFY(!doc::postQuickPurchase(q));
        QCOMPARE(p.messages, QStringList{text});
        QCOMPARE(written(), 0);
    }

    void browsingSkipsReversedAndOtherKinds()
    {
        ScriptedPrompter p;
        doc::PurchaseReceipt b;
        QStringList numbers;
        for (int i = 0; i < 3; ++i) {
            auto s = newPurchase(doc::purchaseReceipt());
            addLine(*s, 0, ids().product, QString::number(i + 1), "6");
            numbers << s->head().number;
            QVERIFY(s->OnConfirm());
        }
        QVERIFY(exec("UPDATE dian.liushui SET hong=1 WHERE bianhao='" + numbers[1] + "'"));
        QVERIFY(exec("UPDATE dian.djjintui SET guozang='红' WHERE bianhao='" + numbers[1] + "'"));
        QVERIFY(exec("INSERT INTO dian.liushui (userid, bianhao, lei, hong) VALUES (1, 'TH-x', '退货单', 0)"));
        theApp.m_strOpenMode = doc::kModeView;
        theApp.m_strOpenBianhao = numbers[0];
        doc::DocumentSession s(doc::purchaseReceipt(), b);
        QVERIFY(s.open());
        QCOMPARE(s.document().lines[0].shu, QStringLiteral("1"));
        QVERIFY(!s.OnPrevDocument());
        QCOMPARE(p.last(), QStringLiteral("没有上一张!"));
        QVERIFY(s.OnNextDocument());
        QCOMPARE(s.head().number, numbers[2]);
        QCOMPARE(s.document().lines[0].shu, QStringLiteral("3"));
        QVERIFY(!s.OnNextDocument());
        QCOMPARE(p.last(), QStringLiteral("没有下一张!"));
        QVERIFY(!s.OnQuickLocate(numbers[1]));
        QCOMPARE(p.last(), QStringLiteral("编号不存在!"));
        QCOMPARE(s.head().number, numbers[2]);
        QVERIFY(s.OnQuickLocate(numbers[0]));
        QCOMPARE(s.head().partner, QStringLiteral("供货商甲"));
        QCOMPARE(s.head().warehouse, QStringLiteral("总仓"));
        QCOMPARE(s.head().payable, QStringLiteral("6"));
        // Confirm on a posted document prints; it never posts again.
        const qint64 journal = count("dian.liushui");
        QVERIFY(!s.OnConfirm());
        QCOMPARE(count("dian.liushui"), journal);
        QCOMPARE(theApp.m_strPrintTable, QStringLiteral("djjintui"));
    }

    void missingDocumentClosesScreen()
    {
        ScriptedPrompter p;
        doc::PurchaseReceipt b;
        theApp.m_strOpenMode = doc::kModeView;
        theApp.m_strOpenBianhao = QStringLiteral("JH-none");
        doc::DocumentSession s(doc::purchaseReceipt(), b);
        bool closed = false;
        s.closeRequested = [&closed] { closed = true; };
        QVERIFY(!s.open());
        QVERIFY(closed);
        QCOMPARE(p.messages, QStringList{QStringLiteral("该单据不存在!")});
    }

    void printHandOff()
    {
        ScriptedPrompter p;
        p.answerYes();  // print after posting
        int opened = 0;
        theApp.m_openPrintView = [&opened] { ++opened; };
        auto s = newPurchase(doc::purchaseReceipt());
        addLine(*s, 0, ids().product, "2", "8");
        addLine(*s, 1, ids().product2, "1", "3");
        s->head().memo = QStringLiteral("备注'甲");
        const QString number = s->head().number;
        QVERIFY(s->OnConfirm());
        theApp.m_openPrintView = nullptr;
        QCOMPARE(opened, 1);
        QCOMPARE(theApp.m_strPrintTable, QStringLiteral("djjintui"));
        QCOMPARE(theApp.m_strPrintTitle, QStringLiteral("进货单"));
        QCOMPARE(theApp.m_strPrintMulu, QStringLiteral("djjintui"));
        CAdoConnPrint pr;
        QCOMPARE(pr.Scalar(Sql("SELECT count(*) FROM djjintui WHERE bianhao=:b AND beizhu2=:m")
                               .bind("b", number).bind("m", QStringLiteral("备注'甲"))).toLongLong(), 2);
        QCOMPARE(pr.Scalar(Sql("SELECT count(*) FROM biao WHERE mulu='djjintui' AND yangshi='默认' AND moren='1'")).toLongLong(), 1);
        QCOMPARE(pr.Scalar(Sql("SELECT sp_spming FROM djjintui ORDER BY djjtid")).toString(), QStringLiteral("可乐"));
        QCOMPARE(pr.Scalar(Sql("SELECT count(*) FROM djjintui WHERE guozang='过'")).toLongLong(), 2);
    }

    // The print rows carry the state shown: a reversed document prints as
    // reversed, which its template marks.
    void reversedDocumentPrintsItsState()
    {
        ScriptedPrompter p;
        theApp.m_openPrintView = [] {};
        auto posted = newPurchase(doc::purchaseReceipt());
        addLine(*posted, 0, ids().product, "2", "8");
        const QString number = posted->head().number;
        QVERIFY(posted->OnConfirm());
        QCOMPARE(doc::reversal::reverse(number, QStringLiteral("进货单")), doc::reversal::Outcome::Reversed);

        doc::PurchaseReceipt b;
        theApp.m_strOpenMode = doc::kModeReversed;
        theApp.m_strOpenBianhao = number;
        doc::DocumentSession shown(doc::purchaseReceipt(), b);
        QVERIFY(shown.open());
        QVERIFY(!shown.OnConfirm());  // prints, never posts
        theApp.m_openPrintView = nullptr;
        CAdoConnPrint pr;
        QCOMPARE(pr.Scalar(Sql("SELECT count(*) FROM djjintui WHERE bianhao=:b AND guozang='红'").bind("b", number)).toLongLong(), 1);
        QCOMPARE(pr.Scalar(Sql("SELECT count(*) FROM djjintui")).toLongLong(), 1);
    }
};

MIRL_TEST_GUILESS_MAIN(TestPurchaseReceipt)
#include "tst_purchasereceipt.moc"

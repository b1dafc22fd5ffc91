// Payments and receipts entered through their screens: the partner picked
// with 查询 (partners of every kind), an account added by Enter on its code,
// another picked with 查询 at the account entry, the amount typed into the
// grid (an offset made negative), 确定; a posted one refuses entries.
#include "DocFixture.h"
#include "ScreenDriver.h"
#include "app/MirlApp.h"
#include "documents/Messages.h"
#include "documents/ui/DanfkView.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace docfixture;
using namespace screendriver;

// Drives the payment and the receipt screen through their widgets and checks grid, totals,
// messages and database rows after each stage. One data-driven test takes both kinds down the same
// path, from choosing the partner through adding accounts and typing amounts to posting, then
// reopens the posted document by its number in a second screen. A shorter test replaces the
// account of a line that already has an amount. The tests share the database, seeded again before
// each run, and a ScriptedPrompter stands in for the user's answers and collects the messages.
class TestPaymentScreen : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        // QtTest calls init before each data row as well as each test function, so these rows go
        // in repeatedly and seedStore has to run first. Each side gets an ordinary account and an
        // offset one; the offset is told by its shuxing, 支出冲账 or 收入冲账, which the test later
        // searches for.
        QVERIFY(exec("INSERT INTO dian.kemu (userid, lei, bianhao, kemu, beizhu, shuxing, moren) VALUES "
                     "(1, '支出', 'Z-RENT', '房租', '', '应付', 0), (1, '支出', 'Z-OFF', '支出冲减', '', '支出冲账', 0), "
                     "(1, '收入', 'S-FEE', '服务费', '', '应收', 0), (1, '收入', 'S-OFF', '收入冲减', '', '收入冲账', 0)"));
    }

    void enteredThroughTheScreen_data()
    {
        QTest::addColumn<bool>("payment");
        QTest::newRow("付款单") << true;
        QTest::newRow("收款单") << false;
    }
    void enteredThroughTheScreen()
    {
        QFETCH(bool, payment);
        const QString kind = payment ? QStringLiteral("付款单") : QStringLiteral("收款单");
        const QString side = payment ? QStringLiteral("支出") : QStringLiteral("收入");
        ScriptedPrompter p;
        std::unique_ptr<CPaymentScreen> v;
        if (payment)
            v = std::make_unique<CDanfkView>();
        else
            v = std::make_unique<CDanskView>();
        v->show();
        v->OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        const QStringList labels = visibleLabels(v.get());
        // The partner label names the other side of the money: a payment has a payee (收款单位), a
        // receipt a payer (付款单位), so the wording is crossed against the document kind.
        for (const QString& l : {payment ? QStringLiteral("收款单位:") : QStringLiteral("付款单位:"),
                                 payment ? QStringLiteral("付款科目:") : QStringLiteral("收款科目:"),
                                 QStringLiteral("***小提示,选中列表数据,对金额进行修改,并可按\"Delete\"键删除")})
            QVERIFY2(labels.contains(l), qPrintable(l));
        QCOMPARE(v->searchEdit()->placeholderText(), doc::msg::kAccountHint);
        QVERIFY(!v->warehouseEdit()->isVisibleTo(v.get()));
        QVERIFY(!v->configButton()->isVisibleTo(v.get()));
        QVERIFY(v->numberEdit()->text().startsWith(payment ? "FK-" : "SK-"));
        // The active field decides what 查询 offers. The screen starts on the partner, so the first
        // click picks a partner; once the search entry is active the same button picks accounts.
        QCOMPARE(v->activeField(), CDocumentEditor::Active::Partner);

        QString picked, mode;
        // The choice is set up before the click, and picked and mode are read only after it.
        pickRow(ids().customer, &picked, &mode);
        click(v->queryButton());
        QCOMPARE(picked + '/' + mode, QStringLiteral("选择单位/shouzhi"));
        QCOMPARE(v->partnerEdit()->text(), QStringLiteral("客户甲"));

        // Enter on a code adds its account; a text that matches nothing adds nothing.
        click(v->searchEdit());
        QCOMPARE(v->activeField(), CDocumentEditor::Active::Search);
        uitest::typeText(v->searchEdit(), payment ? QStringLiteral("Z-RENT") : QStringLiteral("S-FEE"));
        QTest::keyClick(v->searchEdit(), Qt::Key_Return);
        QCOMPARE(v->grid()->item(0, v->columnOf("accountName"))->text(), payment ? QStringLiteral("房租") : QStringLiteral("服务费"));
        QCOMPARE(v->grid()->item(0, v->columnOf("jine"))->text(), QStringLiteral("0"));
        v->searchEdit()->setText(QStringLiteral("没有的科目"));
        QTest::keyClick(v->searchEdit(), Qt::Key_Return);
        // The unmatched text left the second line blank, and the next check shows that it raised
        // no message either.
        QCOMPARE(v->grid()->item(1, v->columnOf("account"))->text(), QString());
        QVERIFY(p.messages.isEmpty());

        // 查询 at the account entry picks the offset account onto the next line.
        const qint64 offset = qint64(value(QStringLiteral("SELECT kmid FROM dian.kemu WHERE shuxing='%1冲账'").arg(side)));
        pickRow(offset, &picked, &mode);
        click(v->queryButton());
        QCOMPARE(picked + '/' + mode, QStringLiteral("选择%1科目/shouzhi").arg(side));
        QCOMPARE(v->grid()->item(1, v->columnOf("shuxing"))->text(), side + QStringLiteral("冲账"));

        typeCell(v->grid(), 0, v->columnOf("jine"), "100");
        typeCell(v->grid(), 1, v->columnOf("jine"), "12.5");
        // The amount was typed as 12.5; the offset account turns it negative, so the total below
        // is 100 - 12.5 = 87.5. Both checks poll, because the grid may take the edit in later than
        // the typing returns.
        QTRY_COMPARE(v->grid()->item(1, v->columnOf("jine"))->text(), QStringLiteral("-12.5"));
        QTRY_COMPARE(v->totals()->item(0, v->columnOf("jine"))->text(), QStringLiteral("87.5"));

        // Kept before confirming, because a successful posting moves the screen on to the next
        // number.
        const QString number = v->numberEdit()->text();
        // Queued ahead of the click, for the print question that follows the posting.
        p.answerNo();
        QTest::mouseClick(v->confirmButton(), Qt::LeftButton);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, QStringList{kind + QStringLiteral("过账成功!是否打印单据?")});
        // One row is stored for each of the two lines, and both carry the document's figures: yfu
        // is the net 87.5, yfud the 100 without the offset.
        QCOMPARE(count("dian.djkuan", QStringLiteral("bianhao='%1' AND lei='%2' AND guozang='过' AND yfu=87.5 AND yfud=100 AND dwid=%3")
                                          .arg(number, kind).arg(ids().customer)),
                 2);
        QCOMPARE(value(QStringLiteral("SELECT %1 FROM dian.danwei WHERE dwid=%2").arg(payment ? "yfu" : "yshou").arg(ids().customer)), 87.5);
        QVERIFY(v->numberEdit()->text().endsWith("-002"));
        QCOMPARE(v->grid()->item(0, v->columnOf("account"))->text(), QString());

        // Shown posted: Enter and a double click on a line are refused.
        theApp.m_strOpenMode = doc::kModeView;
        // Mode and number travel through theApp, so both are set before the second screen is
        // created and initialised.
        theApp.m_strOpenBianhao = number;
        std::unique_ptr<CPaymentScreen> shown;
        if (payment)
            shown = std::make_unique<CDanfkView>();
        else
            shown = std::make_unique<CDanskView>();
        shown->OnInitialUpdate();
        QCOMPARE(shown->grid()->item(1, shown->columnOf("jine"))->text(), QStringLiteral("-12.5"));
        p.clear();
        QTest::keyClick(shown->searchEdit(), Qt::Key_Return);
        shown->OnDblClickGrid(0, shown->columnOf("accountName"));
        // One refusal for each of the two attempts, Enter and double click.
        QCOMPARE(p.messages, QStringList(2, doc::msg::kPostedReadOnly));
    }

    // A double click on an account cell picks another account for the line
    // and puts its amount back to 0.
    void doubleClickChoosesAnotherAccount()
    {
        ScriptedPrompter p;
        CDanfkView v;
        v.show();
        v.OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        click(v.searchEdit());
        // Typed by name this time, not by code; Enter finds the account either way.
        uitest::typeText(v.searchEdit(), QStringLiteral("房租"));
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        typeCell(v.grid(), 0, v.columnOf("jine"), "40");
        QTRY_COMPARE(v.grid()->item(0, v.columnOf("jine"))->text(), QStringLiteral("40"));
        pickRow(qint64(value("SELECT kmid FROM dian.kemu WHERE bianhao='Z-OFF'")));
        // The handler is called directly, with the replacement account already set up by pickRow.
        v.OnDblClickGrid(0, v.columnOf("account"));
        QCOMPARE(v.grid()->item(0, v.columnOf("account"))->text(), QStringLiteral("Z-OFF"));
        // The 40 belonged to the old account, so it is dropped rather than carried over or negated
        // for the offset, and the total follows.
        QCOMPARE(v.grid()->item(0, v.columnOf("jine"))->text(), QStringLiteral("0"));
        QCOMPARE(v.totals()->item(0, v.columnOf("jine"))->text(), QStringLiteral("0"));
    }
};

MIRL_TEST_MAIN(TestPaymentScreen)
#include "tst_paymentscreen.moc"

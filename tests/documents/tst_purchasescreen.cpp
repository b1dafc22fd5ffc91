// A purchase receipt entered through the screen itself: typing the header,
// searching the product, typing into the grid, and 确定.
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "documents/ui/DanJinView.h"
#include "documents/ui/DocumentDialogs.h"
#include "support/ScriptedPrompter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace docfixture;

// Typing Chinese text as key events carrying the characters.
static void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

class TestPurchaseScreen : public QObject {
    Q_OBJECT
    TestDb db;

    static void typeCell(QTableWidget* g, int row, int column, const QString& text)
    {
        g->setCurrentCell(row, column);
        g->editItem(g->item(row, column));
        QCoreApplication::processEvents();
        auto* editor = g->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QTRY_COMPARE(g->item(row, column)->text(), text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP(db);
        QString why;
        QVERIFY2(createTables(db, &why), qPrintable(why));
    }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        QString why;
        QVERIFY2(seed(&why), qPrintable(why));
    }

    void enterAndPostThroughTheScreen()
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 10, 10, 100)").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, 10, 10, 100)")
                         .arg(ids().product).arg(ids().warehouse)));
        ScriptedPrompter p;
        CDanJinView v;
        v.show();
        v.OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.handlerEdit()->text(), QStringLiteral("张三"));
        QVERIFY(v.numberEdit()->text().endsWith("-001"));
        QVERIFY(!v.saveAsButton()->isEnabled());
        QVERIFY(!v.importOrderButton()->isEnabled());

        // The supplier is typed (the picker is reached through 查询).
        typeText(v.partnerEdit(), QStringLiteral("供货商甲"));
        typeText(v.warehouseEdit(), QStringLiteral("总仓"));
        typeText(v.searchEdit(), QStringLiteral("可"));
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        QCOMPARE(v.grid()->item(0, docui::ColName)->text(), QStringLiteral("可乐"));
        QVERIFY(v.saveAsButton()->isEnabled());

        typeCell(v.grid(), 0, docui::ColQty, "10");
        QTRY_COMPARE(v.grid()->item(0, docui::ColAmount)->text(), QStringLiteral("0"));
        typeCell(v.grid(), 0, docui::ColAmount, "60");
        QTRY_COMPARE(v.grid()->item(0, docui::ColPrice)->text(), QStringLiteral("6"));
        QCOMPARE(v.payableEdit()->text(), QStringLiteral("60"));
        QCOMPARE(v.paidEdit()->text(), QStringLiteral("60"));
        QCOMPARE(v.totals()->item(0, docui::ColQty)->text(), QStringLiteral("10"));

        const QString number = v.numberEdit()->text();
        p.answerNo();
        QTest::mouseClick(v.confirmButton(), Qt::LeftButton);
        QCOMPARE(p.questions, QStringList{QStringLiteral("进货单过账成功!是否打印单据?")});
        QCOMPARE(count("dian.liushui", "bianhao='" + number + "' AND jine=60"), 1);
        QCOMPARE(value("SELECT kucun FROM dian.kucun"), 20.0);
        QCOMPARE(value("SELECT jia FROM dian.ckkucun"), 8.0);
        // Ready for the next one.
        QVERIFY(v.numberEdit()->text().endsWith("-002"));
        QCOMPARE(v.grid()->item(0, docui::ColName)->text(), QString());
        QCOMPARE(v.partnerEdit()->text(), QString());
    }

    void refusalKeepsTheForm()
    {
        ScriptedPrompter p;
        CDanJinView v;
        v.show();
        v.OnInitialUpdate();
        typeText(v.searchEdit(), QStringLiteral("不存在的商品"));
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        typeText(v.partnerEdit(), QStringLiteral("供货商甲"));
        typeText(v.warehouseEdit(), QStringLiteral("总仓"));
        QTest::mouseClick(v.confirmButton(), Qt::LeftButton);
        QCOMPARE(p.messages, QStringList{QStringLiteral("没有可进货的商品信息!")});
        QCOMPARE(count("dian.liushui"), 0);
        QCOMPARE(v.partnerEdit()->text(), QStringLiteral("供货商甲"));
    }

    void bannerTexts_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("text");
        QTest::newRow("reversed") << "hong" << "红冲" << "该单据已做红冲处理!";
        QTest::newRow("draft") << "cao" << "草稿" << "该单据为草稿单据!";
        QTest::newRow("template") << "mo" << "模板" << "该单据为模板单据,您可修改并以新单据过账!";
        QTest::newRow("closed period") << "jiezhang" << "结帐" << "您打开的是已结账目,如需继续或开始新的账目可关闭软件并重新启动!";
        QTest::newRow("unknown") << "xyz" << "" << "";
    }
    void bannerTexts()
    {
        QFETCH(QString, mode);
        QFETCH(QString, stamp);
        QFETCH(QString, text);
        CDanjuTishiDlg dlg;
        dlg.m_strKind = mode;
        dlg.ShowStatus();
        QCOMPARE(dlg.m_strText, text);
        QCOMPARE(dlg.stampText(), stamp);
    }

    void templateNameDialog()
    {
        ScriptedPrompter p;
        QVERIFY(exec("INSERT INTO dian.moban (userid, ming, lei) VALUES (1, '模板1', '进货单')"));
        CDanMobanDlg dlg;
        QCOMPARE(dlg.nameEdit()->text(), QStringLiteral("模板2"));
        dlg.nameEdit()->setText(QStringLiteral("模板1"));
        dlg.OnOK();
        QCOMPARE(p.last(), QStringLiteral("该模板已存在!"));
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        dlg.nameEdit()->clear();
        dlg.OnOK();
        QCOMPARE(p.last(), QStringLiteral("请填写模板名称!"));
        dlg.nameEdit()->setText(QStringLiteral("新名"));
        dlg.OnOK();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    // Closing with unsaved lines: "保存为草稿" saves a draft of this window's document.
    void unsavedPromptSavesDraft()
    {
        ScriptedPrompter p;
        auto* v = new CDanJinView;
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->show();
        v->OnInitialUpdate();
        typeText(v->partnerEdit(), QStringLiteral("供货商甲"));
        typeText(v->searchEdit(), QStringLiteral("雪"));
        QTest::keyClick(v->searchEdit(), Qt::Key_Return);
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<CXunwenDlg*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->findChild<QPushButton*>(QStringLiteral("back"))->click();
        });
        QVERIFY(!v->close());
        QCOMPARE(count("dian.caogao"), 0);
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<CXunwenDlg*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->findChild<QPushButton*>(QStringLiteral("save"))->click();
        });
        QVERIFY(v->close());
        QCOMPARE(count("dian.caogao", "lei='进货单'"), 1);
        QCOMPARE(count("dian.djjintui", "guozang='草'"), 1);
    }
};

QTEST_MAIN(TestPurchaseScreen)
#include "tst_purchasescreen.moc"

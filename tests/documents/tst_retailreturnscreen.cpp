// The counter's return dialog offscreen, as a cashier uses it: a posted
// sale taken over by its number (asked at once under 凭收银小票予以退货), a
// line cleared with Delete, products searched by name or by code, F3 posting
// the return and asking for the next sale's number.
#include "RetailReturnFixture.h"
#include "ScreenDriver.h"
#include "controls/ui/picker/DjksczDlg.h"
#include "documents/Messages.h"
#include "documents/retail/RetailTexts.h"
#include "documents/ui/DanlinshouTuiDlg.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace docfixture;
using namespace screendriver;

class TestRetailReturnScreen : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { counterreturn::seed(); }

    void returnASaleAtTheCounter()
    {
        const QString sale = counterreturn::postThreeLineSale();
        QVERIFY(!sale.isEmpty());
        counterreturn::setOption(retail::msg::kReceiptRequired, true);
        ScriptedPrompter p;
        CDanlinshouTuiDlg d;
        QString label;
        answerNumber(sale, &label);
        QVERIFY(d.OnInitDialog());
        QCOMPARE(label, QStringLiteral("零售单"));
        d.setModal(true);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.windowTitle(), QStringLiteral("零售退货单"));
        QCOMPARE(d.checkoutButton()->text(), QStringLiteral("付款开票(F3)"));
        QVERIFY(d.checkoutButton()->isEnabled());
        QVERIFY(d.loadSaleButton()->isEnabled());
        QVERIFY(!d.cardButton()->isVisible());
        QVERIFY(d.numberEdit()->text().startsWith(QStringLiteral("LST-")));
        // The sale's lines, code before name, and its money.
        QCOMPARE(d.grid()->horizontalHeaderItem(d.columnOf(QStringLiteral("bianma")))->text(), QStringLiteral("商品编码"));
        QCOMPARE(d.columnOf(QStringLiteral("spming")), d.columnOf(QStringLiteral("bianma")) + 1);
        QCOMPARE(d.columnOf(QStringLiteral("huohao")), -1);
        QCOMPARE(cell(d, 0, "bianma"), QStringLiteral("KL01"));
        QCOMPARE(cell(d, 1, "spming"), QStringLiteral("雪碧"));
        QCOMPARE(cell(d, 2, "jine"), QStringLiteral("20"));
        QCOMPARE(d.receivedLabel()->text(), QStringLiteral("46"));
        QCOMPARE(d.tenderedEdit()->text(), QStringLiteral("50"));
        QCOMPARE(d.changeLabel()->text(), QStringLiteral("4.0"));
        QCOMPARE(d.warehouseEdit()->text(), QStringLiteral("总仓"));

        // Delete takes the first line off.
        d.grid()->setCurrentCell(0, d.columnOf(QStringLiteral("spming")));
        QTest::keyClick(d.grid(), Qt::Key_Delete);
        QCOMPARE(d.receivedLabel()->text(), QStringLiteral("26"));
        // By name a code finds nothing; by code it does, onto the next free line.
        QCOMPARE(d.searchModeBox()->currentText(), QStringLiteral("按照商品名称"));
        enterText(d.entryEdit(), QStringLiteral("XB01"));
        QCOMPARE(d.receivedLabel()->text(), QStringLiteral("26"));
        d.searchModeBox()->setCurrentIndex(1);
        enterText(d.entryEdit(), QStringLiteral("XB01"));
        QCOMPARE(d.receivedLabel()->text(), QStringLiteral("32"));

        // F3 posts; the next return asks for its sale at once (cancelled here).
        bool asked = false;
        onNext<CDjksczDlg>([&asked](CDjksczDlg* n) {
            asked = true;
            n->reject();
        });
        // 雪碧 comes back twice but was sold once: asked about on its second line.
        p.answerYes();
        QTest::keyClick(d.grid(), Qt::Key_F3);
        const QString above = doc::msg::returnAboveStoreSales("3", QStringLiteral("总店"), QStringLiteral("雪碧"));
        QVERIFY2(p.questions == (QStringList{above, QStringLiteral("零售退货交易完成,是否打印小票?")}), qPrintable(p.shown.join('|')));
        QVERIFY(asked);
        QCOMPARE(count("dian.djlinshoutui"), 3);
        QCOMPARE(value("SELECT max(sfjine) FROM dian.djlinshoutui"), 32.0);
        QVERIFY(d.numberEdit()->text().endsWith(QStringLiteral("-002")));
        QCOMPARE(cell(d, 0, "spming"), QString());
        // Until a sale is taken over, F3 does nothing.
        QVERIFY(!d.checkoutButton()->isEnabled());
        QTest::keyClick(d.grid(), Qt::Key_F3);
        QCOMPARE(p.questions.size(), qsizetype(2));
        QCOMPARE(invariantFault(), QString());
        QTest::keyClick(d.entryEdit(), Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    }
};

MIRL_TEST_MAIN(TestRetailReturnScreen)
#include "tst_retailreturnscreen.moc"

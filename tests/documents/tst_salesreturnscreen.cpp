// The sales return entered through its screen: the customer and the store
// from their pick lists, a product found by the search, the quantity typed
// with the refund due and paid following, a question about the store's
// sales answered Yes, posted; a posted sale taken over through 销售单, one of
// its lines cleared and the rest posted; and the fixture's return printed
// through the shipped template.
#include "DocFixture.h"
#include "ReturnFixture.h"
#include "SaleFixture.h"
#include "ScreenDriver.h"
#include "app/MirlApp.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "documents/Messages.h"
#include "documents/kinds/SalesReturn.h"
#include "documents/ui/DanxsTuiView.h"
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

namespace {
bool shows(QWidget& w, const QString& label)
{
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->isVisible() && l->text() == label)
            return true;
    return false;
}
}

class TestSalesReturnScreen : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        returnfixture::seed();
    }

    void enterAReturnThroughTheScreen()
    {
        ScriptedPrompter p;
        p.answerYes();  // more than the store sold
        p.answerNo();   // no print
        CDanxsTuiView v;
        v.show();
        v.OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.windowTitle(), QStringLiteral("销售退货单"));
        for (const char* label : {"购买单位:", "收货仓库:", "销售门店:", "应付金额:", "已付金额:", "交易方式:"})
            QVERIFY2(shows(v, QString::fromUtf8(label)), label);
        QVERIFY(v.numberEdit()->text().startsWith("XST-"));
        QVERIFY(v.numberEdit()->text().endsWith("-001"));
        QCOMPARE(v.payMethodBox()->currentText(), QStringLiteral("现金付款"));
        QVERIFY(v.payableEdit()->isReadOnly());
        QCOMPARE(v.saveAsButton()->text(), QStringLiteral("保存为草稿"));
        QVERIFY(!v.saveAsButton()->isEnabled());

        // The customer searched by what was typed, the store from its list.
        click(v.partnerEdit());
        typeText(v.partnerEdit(), QStringLiteral("客户"));
        QString kind;
        answerPicker([&kind](CXuanzeDlg* d) {
            kind = d->m_strKind;
            d->OnOK();
        });
        click(v.queryButton());
        QCOMPARE(kind, QStringLiteral("选择客户"));
        QCOMPARE(v.partnerEdit()->text(), QStringLiteral("客户甲"));
        v.storeEdit()->clear();
        click(v.storeEdit());
        answerPicker([&kind](CXuanzeDlg* d) {
            kind = d->m_strKind;
            d->OnOK();
        });
        click(v.queryButton());
        QCOMPARE(kind, QStringLiteral("选择门店"));
        QCOMPARE(v.storeEdit()->text(), QStringLiteral("总店"));
        typeText(v.warehouseEdit(), QStringLiteral("分仓"));

        // The product at its wholesale price 8 on a retail price of 10.
        click(v.searchEdit());
        typeText(v.searchEdit(), QStringLiteral("可"));
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        QCOMPARE(cell(v, 0, "spming"), QStringLiteral("可乐"));
        QCOMPARE(cell(v, 0, "jia"), QStringLiteral("8"));
        QCOMPARE(cell(v, 0, "zhekou"), QStringLiteral("80"));
        QVERIFY(v.saveAsButton()->isEnabled());
        typeCell(v.grid(), 0, v.columnOf("shu"), "11");
        QTRY_COMPARE(cell(v, 0, "jine"), QStringLiteral("88"));
        QCOMPARE(v.payableEdit()->text(), QStringLiteral("88"));
        QCOMPARE(v.paidEdit()->text(), QStringLiteral("88"));

        const QString number = v.numberEdit()->text();
        QTest::mouseClick(v.confirmButton(), Qt::LeftButton);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, (QStringList{doc::msg::returnAboveStoreSales("1", QStringLiteral("总店"), QStringLiteral("可乐")),
                                           QStringLiteral("交易完成,是否打印单据?")}));
        QCOMPARE(count("dian.liushui", QStringLiteral("bianhao='%1' AND lei='销售退货单' AND jine=88 AND jine2=88").arg(number)), 1);
        QCOMPARE(count("dian.djxiaoshoutui", QStringLiteral("bianhao='%1' AND shu=11 AND guozang='过'").arg(number)), 1);
        QVERIFY(v.numberEdit()->text().endsWith("-002"));
        QCOMPARE(cell(v, 0, "spming"), QString());
        QCOMPARE(v.storeEdit()->text(), QStringLiteral("总店"));
        QCOMPARE(invariantFault(), QString());
    }

    void takeOverASaleThroughTheScreen()
    {
        const QString sale = salefixture::post({"1", "2", "1"});
        QVERIFY(sale.startsWith("XS-"));
        ScriptedPrompter p;
        p.answerNo();  // no print
        CDanxsTuiView v;
        v.show();
        v.OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QVERIFY(v.loadSaleButton()->isEnabled());
        QString label;
        answerNumber(sale, &label);
        click(v.loadSaleButton());
        QCOMPARE(label, QStringLiteral("销售单"));
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(v.partnerEdit()->text(), QStringLiteral("客户甲"));
        QCOMPARE(v.warehouseEdit()->text(), QStringLiteral("总仓"));
        QCOMPARE((QStringList{cell(v, 0, "shu"), cell(v, 1, "shu"), cell(v, 2, "shu"), cell(v, 3, "spming")}),
                 (QStringList{"1", "2", "1", ""}));
        QCOMPARE(v.payableEdit()->text(), QStringLiteral("32"));
        // A product searched afterwards goes to the first free row.
        click(v.searchEdit());
        typeText(v.searchEdit(), QStringLiteral("可"));
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        QCOMPARE(cell(v, 3, "spming"), QStringLiteral("可乐"));
        QCOMPARE(v.payableEdit()->text(), QStringLiteral("40"));

        // The second line cleared with Delete, as the main window hands it on.
        v.grid()->setCurrentCell(1, v.columnOf(QStringLiteral("shu")));
        v.deleteKey();
        QCOMPARE(v.payableEdit()->text(), QStringLiteral("24"));
        const QString number = v.numberEdit()->text();
        QTest::mouseClick(v.confirmButton(), Qt::LeftButton);
        QCOMPARE(p.questions, QStringList{QStringLiteral("交易完成,是否打印单据?")});
        QCOMPARE(count("dian.djxiaoshoutui", QStringLiteral("bianhao='%1' AND guozang='过' AND shu=1 AND fjine=24").arg(number)), 3);
        QCOMPARE(invariantFault(), QString());

        // A posted return shown takes over nothing.
        theApp.m_strOpenMode = doc::kModeView;
        theApp.m_strOpenBianhao = number;
        CDanxsTuiView shown;
        shown.OnInitialUpdate();
        QCOMPARE(shown.numberEdit()->text(), number);
        QVERIFY(!shown.loadSaleButton()->isEnabled());
    }

    // The fixture's return posted, printed on Yes: the print table holds its
    // line, which the shipped template lays out with the customer and 17.
    void returnPrintsThroughItsTemplate()
    {
        ScriptedPrompter p;
        p.answerYes();
        int opened = 0;
        theApp.m_openPrintView = [&opened] { ++opened; };
        doc::SalesReturn b;
        doc::DocumentSession s(returnfixture::salesReturn(), b);
        returnfixture::fill(s, {"2"}, QStringLiteral("10"));
        s.head().memo = QStringLiteral("退货备注");
        const QString number = s.head().number;
        QVERIFY2(s.OnConfirm(), qPrintable(p.last()));
        theApp.m_openPrintView = nullptr;
        QCOMPARE(opened, 1);

        int rows = 0;
        const QString text = printedText(QStringLiteral("djxiaoshoutui"), QStringLiteral("销售退货单"), &rows);
        QCOMPARE(rows, 1);
        for (const QString& shown : {number, QStringLiteral("客户甲"), QStringLiteral("总店"), QStringLiteral("分仓"), QStringLiteral("可乐"),
                                     QStringLiteral("17.00"), QStringLiteral("10.00"), QStringLiteral("现金付款"), QStringLiteral("退货备注")})
            QVERIFY2(text.contains(shown), qPrintable(shown + " not in " + text));
    }
};

MIRL_TEST_MAIN(TestSalesReturnScreen)
#include "tst_salesreturnscreen.moc"

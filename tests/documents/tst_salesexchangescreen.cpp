// The sales exchange entered through its screen: each side's product found
// by its own entry, a quantity typed into each grid, the agreed difference
// typed, 确定, and the notice that it was posted; an exchange kept as a
// draft by the prompt on closing, opened again from the draft list and posted.
#include "DocFixture.h"
#include "ExchangeFixture.h"
#include "ScreenDriver.h"
#include "app/MirlApp.h"
#include "documents/DocKind.h"
#include "documents/ui/DanXsHuanView.h"
#include "documents/ui/DocumentDialogs.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace docfixture;
using namespace screendriver;

class TestSalesExchangeScreen : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        exchangefixture::seed();
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET pifajia=6 WHERE spid=%1").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET pifajia=20 WHERE spid=%1").arg(ids().product2)));
    }

    void enterAnExchangeThroughTheScreen()
    {
        ScriptedPrompter p;
        CDanXsHuanView v;
        v.show();
        v.OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.windowTitle(), QStringLiteral("销售换货单"));
        QVERIFY(v.numberEdit()->text().startsWith("XSH-"));
        // Each side starts with seven rows.
        QCOMPARE(v.grid(0)->rowCount(), 7);
        QCOMPARE(v.grid(1)->rowCount(), 7);
        QVERIFY(v.searchEdit(1)->isVisible());
        QVERIFY(!v.payMethodBox()->isVisible());
        QVERIFY(v.payableEdit()->isReadOnly());
        QCOMPARE(v.storeEdit()->text(), QStringLiteral("总店"));

        typeText(v.partnerEdit(), QStringLiteral("客户甲"));
        typeText(v.warehouseEdit(), QStringLiteral("总仓"));
        typeText(v.warehouse2Edit(), QStringLiteral("总仓"));
        for (int list : {0, 1}) {
            click(v.searchEdit(list));
            QCOMPARE(v.activeField(), list == 0 ? CDocumentEditor::Active::Search : CDocumentEditor::Active::Search2);
            typeText(v.searchEdit(list), list == 0 ? QStringLiteral("可") : QStringLiteral("雪"));
            QTest::keyClick(v.searchEdit(list), Qt::Key_Return);
        }
        QCOMPARE(v.grid(0)->item(0, v.columnOf(QStringLiteral("spming"), 0))->text(), QStringLiteral("可乐"));
        QCOMPARE(v.grid(1)->item(0, v.columnOf(QStringLiteral("spming"), 1))->text(), QStringLiteral("雪碧"));
        typeCell(v.grid(0), 0, v.columnOf(QStringLiteral("shu"), 0), "2");
        QTRY_COMPARE(v.payableEdit()->text(), QStringLiteral("8"));
        QCOMPARE(v.paidEdit()->text(), QStringLiteral("8"));
        v.paidEdit()->selectAll();
        typeText(v.paidEdit(), QStringLiteral("5"));

        QString notice;
        onNext<CDanjuWanchengDlg>([&notice](CDanjuWanchengDlg* d) {
            notice = d->m_strText;
            d->accept();
        });
        const QString number = v.numberEdit()->text();
        QTest::mouseClick(v.confirmButton(), Qt::LeftButton);
        QVERIFY2(p.shown.isEmpty(), qPrintable(p.shown.join('|')));
        QCOMPARE(notice, QStringLiteral("销售换货单已过账!"));
        QCOMPARE(count("dian.liushui", QStringLiteral("bianhao='%1' AND lei='销售换货单' AND jine=8 AND jine2=5").arg(number)), 1);
        QCOMPARE(count("dian.djxshuant", QStringLiteral("bianhao='%1' AND shu=2 AND jine=12").arg(number)), 1);
        QCOMPARE(count("dian.djxshuans", QStringLiteral("bianhao='%1' AND shu=1 AND jine=20").arg(number)), 1);
        QVERIFY(v.numberEdit()->text().endsWith("-002"));
        QCOMPARE(v.payableEdit()->text(), QStringLiteral("0"));
        QCOMPARE(v.grid(1)->rowCount(), 7);
        QCOMPARE(invariantFault(), QString());
    }

    // A posted or reversed exchange shows 确定 disabled; a new one enabled.
    void shownExchangeCannotBeConfirmed_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("posted") << doc::kModeView;
        QTest::newRow("reversed") << doc::kModeReversed;
    }

    void shownExchangeCannotBeConfirmed()
    {
        QFETCH(QString, mode);
        ScriptedPrompter p;
        QString number;
        {
            CDanXsHuanView v;
            v.OnInitialUpdate();
            QVERIFY(v.confirmButton()->isEnabled());
            number = v.numberEdit()->text();
            exchangefixture::fill(v.session(), {"2"}, {"1"});
            onNext<CDanjuWanchengDlg>([](CDanjuWanchengDlg* w) { w->accept(); });
            QVERIFY2(v.session().OnConfirm(), qPrintable(p.last()));
        }
        if (mode == doc::kModeReversed)
            QVERIFY(exec(QStringLiteral("UPDATE dian.liushui SET hong=1 WHERE bianhao='%1'").arg(number))
                    && exec(QStringLiteral("UPDATE dian.djxshuan SET guozang='红' WHERE bianhao='%1'").arg(number)));
        theApp.m_strOpenMode = mode;
        theApp.m_strOpenBianhao = number;
        if (mode == doc::kModeReversed)
            onNext<CDanjuTishiDlg>([](CDanjuTishiDlg* d) { d->accept(); });
        CDanXsHuanView v;
        v.show();
        v.OnInitialUpdate();
        QCOMPARE(v.numberEdit()->text(), number);
        QVERIFY(!v.confirmButton()->isEnabled());
    }

    void draftThroughThePromptReopenedAndPosted()
    {
        ScriptedPrompter p;
        auto* v = new CDanXsHuanView;
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->show();
        v->OnInitialUpdate();
        const QString number = v->numberEdit()->text();
        typeText(v->partnerEdit(), QStringLiteral("客户甲"));
        typeText(v->warehouseEdit(), QStringLiteral("总仓"));
        typeText(v->warehouse2Edit(), QStringLiteral("总仓"));
        for (int list : {0, 1}) {
            typeText(v->searchEdit(list), list == 0 ? QStringLiteral("可") : QStringLiteral("雪"));
            QTest::keyClick(v->searchEdit(list), Qt::Key_Return);
        }
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<CXunwenDlg*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->findChild<QPushButton*>(QStringLiteral("save"))->click();
        });
        QVERIFY(v->close());
        QCOMPARE(count("dian.caogao", "lei='销售换货单' AND jine=14 AND bianhao='" + number + "'"), 1);
        QCOMPARE(count("dian.djxshuan", "guozang='草' AND bianhao='" + number + "'"), 1);

        // The draft list opens it as a draft.
        theApp.m_strOpenMode = doc::kModeDraft;
        theApp.m_strOpenBianhao = number;
        onNext<CDanjuTishiDlg>([](CDanjuTishiDlg* d) { d->accept(); });
        CDanXsHuanView d;
        d.show();
        d.OnInitialUpdate();
        QCOMPARE(d.numberEdit()->text(), number);
        QCOMPARE(d.grid(1)->item(0, d.columnOf(QStringLiteral("spming"), 1))->text(), QStringLiteral("雪碧"));
        QCOMPARE(d.payableEdit()->text(), QStringLiteral("14"));
        onNext<CDanjuWanchengDlg>([](CDanjuWanchengDlg* w) { w->accept(); });
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        QVERIFY2(p.shown.isEmpty(), qPrintable(p.shown.join('|')));
        QCOMPARE(count("dian.djxshuan", "guozang='过' AND bianhao='" + number + "'"), 1);
        QCOMPARE(count("dian.caogao"), 0);
        QCOMPARE(invariantFault(), QString());
    }
};

MIRL_TEST_MAIN(TestSalesExchangeScreen)
#include "tst_salesexchangescreen.moc"

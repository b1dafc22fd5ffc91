// The sales document entered through its screen: the customer and the store
// from their pick lists, the payment methods, a product found by the search,
// the discount, quantity and amount typed into the grid with the totals and
// the receivable following; the column settings keeping every line; the
// rights of 配置 and 清空.
#include "DocFixture.h"
#include "ScreenDriver.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "controls/ui/FuzhuDlg.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "documents/ui/DanxsView.h"
#include "documents/ui/DocumentDialogs.h"
#include "documents/ui/DocumentGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace docfixture;
using namespace screendriver;

// The tests work on real widgets through clicks and keys. A dialog's answer is queued before the
// action that opens it, since that action returns only once the dialog is closed. What a view
// opens is set in theApp before its OnInitialUpdate, which loads it.
class TestSalesScreen : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        // With a retail price of 20 and a wholesale price of 15, a new line starts at a discount
        // of 75, and the discounts and amounts typed later give results that are easy to follow.
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET linshou=20, pifajia=15 WHERE spid=%1").arg(ids().product)));
        // There are two payment methods, so a test can pick the one that isn't preselected and
        // tell a choice from the default.
        QVERIFY(exec("INSERT INTO dian.spxsfangshi (userid, fangshi) VALUES (1, '现金付款'), (1, '刷卡')"));
        QVERIFY(exec("INSERT INTO dian.dian (userid, ming) VALUES (1, '分店')"));
    }

    void enterASaleThroughTheScreen()
    {
        ScriptedPrompter p;
        CDanxsView v;
        v.show();
        v.OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.windowTitle(), QStringLiteral("销售单"));
        QCOMPARE(v.handlerEdit()->text(), QStringLiteral("张三"));
        QCOMPARE(v.storeEdit()->text(), QStringLiteral("总店"));  // bound to this computer
        QVERIFY(v.numberEdit()->text().startsWith("XS-"));
        QVERIFY(v.numberEdit()->text().endsWith("-001"));
        QCOMPARE(v.payMethodBox()->count(), 2);
        QCOMPARE(v.payMethodBox()->currentText(), QStringLiteral("现金付款"));
        QVERIFY(v.importOrderButton()->isEnabled());  // a new document may take over an order
        QCOMPARE(v.grid()->columnCount(), 16);

        // The store from its pick list: 查询 follows the clicked field.
        v.storeEdit()->clear();
        click(v.storeEdit());
        QCOMPARE(v.activeField(), CDocumentEditor::Active::Store);
        QString kind;
        answerPicker([&kind](CXuanzeDlg* d) {
            kind = d->m_strKind;
            d->OnOK();
        });
        click(v.queryButton());
        QCOMPARE(kind, QStringLiteral("选择门店"));
        // The list offers two stores, and the test accepts whichever one OnOK takes, so it only
        // asks that the field is filled.
        QVERIFY(!v.storeEdit()->text().isEmpty());

        // The customer, searched by what was typed.
        click(v.partnerEdit());
        typeText(v.partnerEdit(), QStringLiteral("客户"));
        answerPicker([&kind](CXuanzeDlg* d) {
            // The criteria number is appended to the dialog's kind, so the single comparison with
            // 选择客户11 checks both the kind and an m_nCriteria of 11.
            kind = d->m_strKind + QString::number(d->m_nCriteria);
            d->OnOK();
        });
        click(v.queryButton());
        QCOMPARE(kind, QStringLiteral("选择客户11"));
        QCOMPARE(v.partnerEdit()->text(), QStringLiteral("客户甲"));

        // The product: wholesale price 15 on a retail price of 20.
        click(v.searchEdit());
        typeText(v.searchEdit(), QStringLiteral("可"));
        // The one product found goes straight into the first free row, without a pick list, so no
        // answer is queued here.
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        QCOMPARE(cell(v, 0, "spming"), QStringLiteral("可乐"));
        QCOMPARE(cell(v, 0, "linshou"), QStringLiteral("20"));
        QCOMPARE(cell(v, 0, "jia"), QStringLiteral("15"));
        QCOMPARE(cell(v, 0, "zhekou"), QStringLiteral("75"));

        // A typed discount sets the price from the retail price: 20 at 85 gives 17, and 3 pieces
        // then make 51. The typed values take effect through the event loop, so QTRY_COMPARE waits
        // for them.
        typeCell(v.grid(), 0, v.columnOf("zhekou"), "85");
        QTRY_COMPARE(cell(v, 0, "jia"), QStringLiteral("17"));
        typeCell(v.grid(), 0, v.columnOf("shu"), "3");
        QTRY_COMPARE(cell(v, 0, "jine"), QStringLiteral("51"));
        // A typed amount works backwards: 50 / 3 gives a price of 16.67, and 16.67 of 20 a
        // discount of 83. The amount has to stay as typed, since 3 times the rounded price would
        // be 50.01.
        typeCell(v.grid(), 0, v.columnOf("jine"), "50");
        QTRY_COMPARE(cell(v, 0, "jia"), QStringLiteral("16.67"));
        QCOMPARE(cell(v, 0, "zhekou"), QStringLiteral("83"));
        QCOMPARE(v.totals()->item(0, v.columnOf("shu"))->text(), QStringLiteral("3"));
        QCOMPARE(v.totals()->item(0, v.columnOf("jine"))->text(), QStringLiteral("50"));
        // The receivable and the paid amount follow the typed amount of 50, not the product of
        // quantity and rounded price.
        QCOMPARE(v.payableEdit()->text(), QStringLiteral("50"));
        QCOMPARE(v.paidEdit()->text(), QStringLiteral("50"));
        // The customer typed survives the grid edits.
        QCOMPARE(v.partnerEdit()->text(), QStringLiteral("客户甲"));

        // The retail price is the product's.
        QVERIFY(p.messages.isEmpty());
        // The retail column is guarded twice: a double click brings the message, and the cell
        // itself lacks the editable flag.
        v.OnDblClickGrid(0, v.columnOf("linshou"));
        QCOMPARE(p.messages, QStringList{QStringLiteral("不能修改零售单价!")});
        QVERIFY(!(v.grid()->item(0, v.columnOf("linshou"))->flags() & Qt::ItemIsEditable));
    }

    // A sale typed into the screen, posted, and printed on Yes: the print
    // view gets the sale's lines with the form's payment method.
    void postAndPrintThroughTheScreen()
    {
        // The 5 in stock cover the 2 sold, and the test expects the question about printing to be
        // the only one.
        putStock(ids().product, ids().warehouse, 5, 4);
        ScriptedPrompter p;
        p.answerYes();
        int opened = 0;
        // The hook counts the openings in place of showing a print view. It refers to the local
        // counter, so it is removed right after the click, ahead of the checks that leave the
        // function on failure.
        theApp.m_openPrintView = [&opened] { ++opened; };
        CDanxsView v;
        v.show();
        v.OnInitialUpdate();
        // The second method, 刷卡, is chosen because it isn't the default. It must turn up in the
        // printed text and still be selected in the next document.
        v.payMethodBox()->setCurrentIndex(1);
        typeText(v.partnerEdit(), QStringLiteral("客户甲"));
        typeText(v.warehouseEdit(), QStringLiteral("总仓"));
        typeText(v.searchEdit(), QStringLiteral("可"));
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        typeCell(v.grid(), 0, v.columnOf("shu"), "2");
        QTRY_COMPARE(v.payableEdit()->text(), QStringLiteral("30"));
        // The number is read before the click, because a successful posting clears the form and
        // moves on to the next number, ending in -002.
        const QString number = v.numberEdit()->text();
        QTest::mouseClick(v.confirmButton(), Qt::LeftButton);
        theApp.m_openPrintView = nullptr;
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, QStringList{QStringLiteral("交易完成,是否打印单据?")});
        QCOMPARE(opened, 1);
        QCOMPARE(count("dian.liushui", QStringLiteral("bianhao='%1' AND lei='销售单' AND jine=30 AND jine2=30").arg(number)), 1);
        QVERIFY(v.numberEdit()->text().endsWith("-002"));
        QCOMPARE(cell(v, 0, "spming"), QString());
        QCOMPARE(v.payMethodBox()->currentText(), QStringLiteral("刷卡"));

        // The print table as the print view reads it, through the shipped template.
        int rows = 0;
        const QString text = printedText(QStringLiteral("djxiaoshou"), QStringLiteral("销售单"), &rows);
        QCOMPARE(rows, 1);
        for (const QString& shown : {number, QStringLiteral("客户甲"), QStringLiteral("总店"), QStringLiteral("刷卡"),
                                     QStringLiteral("可乐"), QStringLiteral("30.00")})
            QVERIFY2(text.contains(shown), qPrintable(shown + " not in " + text));
    }

    // A sale kept as a template through the menu, a new sale started from
    // the template list and posted, then opened from the journal; a draft
    // opens with its stamp.
    void templateUsedAndSaleReopened()
    {
        putStock(ids().product, ids().warehouse, 50, 4);
        ScriptedPrompter p;
        QString number;
        {
            CDanxsView v;
            v.show();
            v.OnInitialUpdate();
            typeText(v.partnerEdit(), QStringLiteral("客户甲"));
            typeText(v.warehouseEdit(), QStringLiteral("总仓"));
            typeText(v.searchEdit(), QStringLiteral("可"));
            QTest::keyClick(v.searchEdit(), Qt::Key_Return);
            typeCell(v.grid(), 0, v.columnOf("shu"), "4");
            number = v.numberEdit()->text();
            // Both answers are queued before the button is clicked: first the menu, where the
            // entry is found by its text and taken with Return, then the dialog that asks for the
            // template's name.
            onNext<QMenu>([](QMenu* m) {
                for (QAction* a : m->actions())
                    if (a->text() == QStringLiteral("模板单据"))
                        m->setActiveAction(a);
                QTest::keyClick(m, Qt::Key_Return);
            });
            onNext<CDanMobanDlg>([](CDanMobanDlg* d) {
                d->nameEdit()->setText(QStringLiteral("常用销售"));
                d->OnOK();
            });
            QTest::mouseClick(v.saveAsButton(), Qt::LeftButton);
            QTRY_COMPARE(count("dian.moban", "ming='常用销售' AND lei='销售单'"), 1);
            QCOMPARE(cell(v, 0, "spming"), QString());
            // Keeping a template empties the lines but uses up no document number, so the form
            // still shows the same one. The sale started from the template below gets it as well.
            QCOMPARE(v.numberEdit()->text(), number);
        }
        QString posted;
        {
            // In template mode the second value holds the template's name instead of a document
            // number.
            theApp.m_strOpenMode = doc::kModeTemplate;
            theApp.m_strOpenBianhao = QStringLiteral("常用销售");
            QString banner;
            // Opening a template shows a stamp dialog from within OnInitialUpdate. Its text is
            // copied out before it is accepted, since the dialog is gone when the check runs.
            onNext<CDanjuTishiDlg>([&banner](CDanjuTishiDlg* d) {
                banner = d->stampText();
                d->accept();
            });
            CDanxsView t;
            t.show();
            t.OnInitialUpdate();
            QCOMPARE(banner, QStringLiteral("模板"));
            QCOMPARE(t.partnerEdit()->text(), QStringLiteral("客户甲"));
            QCOMPARE(t.numberEdit()->text(), number);
            QCOMPARE(cell(t, 0, "shu"), QStringLiteral("4"));
            QVERIFY(t.saveAsButton()->isEnabled());
            posted = t.numberEdit()->text();
            QTest::mouseClick(t.confirmButton(), Qt::LeftButton);
            QCOMPARE(p.questions, QStringList{QStringLiteral("交易完成,是否打印单据?")});
            QCOMPARE(count("dian.djxiaoshou", "bianhao='" + posted + "' AND guozang='过' AND shu=4"), 1);
        }
        {
            // From the journal: read-only, its store and payment method shown.
            theApp.m_strOpenMode = doc::kModeView;
            theApp.m_strOpenBianhao = posted;
            CDanxsView j;
            j.show();
            j.OnInitialUpdate();
            QCOMPARE(j.numberEdit()->text(), posted);
            // For a posted document the confirm button turns into the print button, and the
            // payment method can be read but not changed.
            QCOMPARE(j.confirmButton()->text(), QStringLiteral("打印"));
            QCOMPARE(j.storeEdit()->text(), QStringLiteral("总店"));
            QCOMPARE(j.payMethodBox()->currentText(), QStringLiteral("现金付款"));
            QVERIFY(!j.payMethodBox()->isEnabled());
            QCOMPARE(cell(j, 0, "spming"), QStringLiteral("可乐"));
            // The 4 pieces at the wholesale price of 15 make 60.
            QCOMPARE(j.payableEdit()->text(), QStringLiteral("60"));
            QVERIFY(j.prevButton()->isEnabled());
        }
        {
            // A draft opens with its stamp, editable.
            QVERIFY(exec("INSERT INTO dian.caogao (userid, bianhao, lei) VALUES (1, 'XS-DRAFT', '销售单')"));
            // The draft is written straight into the tables: an entry in caogao and a line with
            // the same number whose guozang is 草.
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.djxiaoshou (userid, bianhao, dwid, did, spid, shu, jia, jine, guozang) "
                                        "VALUES (1, 'XS-DRAFT', %1, %2, %3, 1, 15, 15, '草')")
                             .arg(ids().customer).arg(ids().store).arg(ids().product)));
            theApp.m_strOpenMode = doc::kModeDraft;
            theApp.m_strOpenBianhao = QStringLiteral("XS-DRAFT");
            onNext<CDanjuTishiDlg>([](CDanjuTishiDlg* d) { d->accept(); });
            CDanxsView d;
            d.show();
            d.OnInitialUpdate();
            // The stamp must also stay visible on the form after the dialog is closed, so it is
            // looked for among the visible labels.
            bool stamped = false;
            for (QLabel* l : d.findChildren<QLabel*>())
                stamped = stamped || (l->isVisible() && l->text() == QStringLiteral("草稿"));
            QVERIFY(stamped);
            QCOMPARE(d.numberEdit()->text(), QStringLiteral("XS-DRAFT"));
            // Unlike the sale opened from the journal, a draft still lets the payment method be
            // changed.
            QVERIFY(d.payMethodBox()->isEnabled());
        }
    }

    // Changing the column settings keeps every line, also beyond the fifteenth.
    void columnSettingsKeepEveryLine()
    {
        // The setting 显示货号 at 0 hides the column huohao from the start, so ticking it in the
        // dialog makes a visible difference.
        QVERIFY(exec("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, 'xiaoshou', '显示货号', 0)"));
        ScriptedPrompter p;
        CDanxsView v;
        v.OnInitialUpdate();
        // The two products alternate, 雪碧 on even rows and 可乐 on odd ones, so a line that is lost
        // or moved shows up in the comparison row by row. Each line counts 1 piece, hence the
        // total of 20.
        for (int i = 0; i < 20; ++i)
            QVERIFY(v.session().setProduct(i, i % 2 ? ids().product : ids().product2));
        // The lines were set in the session and not typed into the grid, so the view is brought up
        // to date by this call.
        v.OnSumRows();
        QVERIFY(v.grid()->isColumnHidden(v.columnOf("huohao")));
        bool shown = false;
        // OnConfigColumns doesn't return while its dialog is open, so the timer is started first
        // and fires inside the dialog's event loop. It tries every 10 ms until the dialog is the
        // active modal window, and stops itself before accepting so the dialog is answered once.
        auto* poll = new QTimer(&v);
        connect(poll, &QTimer::timeout, [&shown, poll] {
            if (auto* d = qobject_cast<CFuzhuDlg*>(QApplication::activeModalWidget())) {
                poll->stop();
                shown = true;
                d->list()->topLevelItem(0)->setCheckState(0, Qt::Checked);
                d->accept();
            }
        });
        poll->start(10);
        v.OnConfigColumns();
        QVERIFY(shown);
        QVERIFY(!v.grid()->isColumnHidden(v.columnOf("huohao")));
        QVERIFY(v.grid()->rowCount() >= 20);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(cell(v, i, "spming"), i % 2 ? QStringLiteral("可乐") : QStringLiteral("雪碧"));
        QCOMPARE(v.totals()->item(0, v.columnOf("shu"))->text(), QStringLiteral("20"));
    }

    // 配置 and 清空 change account settings: the sales settings right at level 3.
    void settingsNeedTheirRight()
    {
        QVERIFY(exec("DELETE FROM dian.kaizhang"));
        ScriptedPrompter p;
        CDanxsView v;
        v.OnInitialUpdate();
        // The right to the sales document alone, even at level 3, isn't enough: both actions are
        // refused, and the two payment methods stay in the table.
        grantRights({{QStringLiteral("销售单"), 3}});
        v.OnConfigColumns();
        v.clearPayMethodsButton()->click();
        QCOMPARE(p.messages, (QStringList{rights::kRefusal, rights::kRefusal}));
        QCOMPARE(count("dian.spxsfangshi"), 2);

        p.clear();
        // With 配置销售单据 at level 3 added, the same button works. The messages were cleared first, so
        // only the new one is compared.
        grantRights({{QStringLiteral("销售单"), 3}, {QStringLiteral("配置销售单据"), 3}});
        v.clearPayMethodsButton()->click();
        QCOMPARE(p.messages, QStringList{QStringLiteral("付款方式列表已清空!")});
        QCOMPARE(p.icons, QList<Prompter::Icon>{Prompter::Plain});  // no icon
        // The box isn't left empty after the clearing: 现金付款 remains as its one entry, so a sale
        // still has a payment method.
        QCOMPARE(v.payMethodBox()->count(), 1);
        QCOMPARE(v.payMethodBox()->currentText(), QStringLiteral("现金付款"));
    }
};

MIRL_TEST_MAIN(TestSalesScreen)
#include "tst_salesscreen.moc"

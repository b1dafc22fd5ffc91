// The counter dialog offscreen, as a cashier uses it: products found by the
// entry, the member by F2 and its picker, 查询 for the header field tabbed
// into, a quantity typed into the grid, the amount received (F8) taken off a
// line, the money tendered (F12) and its change, a line cleared with Delete;
// Enter never closes the dialog and Esc does; the product entry's hint and
// faces; 抹零 that keeps a 收款金额 typed and the F8 amount.
#include "RetailFixture.h"
#include "RetailReturnFixture.h"
#include "app/MirlApp.h"
#include "documents/Messages.h"
#include "data/Money.h"
#include "controls/ui/Faces.h"
#include "ScreenDriver.h"
#include "controls/ui/picker/PickerModel.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "data/InitDb.h"
#include "documents/retail/RetailTexts.h"
#include "printing/ReceiptData.h"
#include "controls/ui/HelpPage.h"
#include "controls/ui/ListFrame.h"
#include "controls/ExcelReader.h"
#include "documents/ui/DanlinshouDlg.h"
#include "documents/ui/DanlinshouJcView.h"
#include "documents/ui/DanlinshouTuiDlg.h"
#include "documents/ui/DocumentGrid.h"
#include "documents/ui/DocumentDialogs.h"
#include "controls/ListPager.h"
#include "documents/ui/HyczkDlg.h"
#include "printing/PrintFixtures.h"
#include "printing/ui/ReceiptOutput.h"
#include "support/ListLook.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace docfixture;
using namespace screendriver;

namespace {
// The counter opened as the menu opens it, shown modal.
bool showCounter(CDanlinshouDlg& d)
{
    if (!d.OnInitDialog())
        return false;
    d.setModal(true);
    d.show();
    return QTest::qWaitForWindowExposed(&d);
}
}

class TestRetailScreen : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        retailfixture::seed();
        retailfixture::setPrices(ids().product2, 10, 0, 100, 10);
    }

    void sellAtTheCounter()
    {
        ScriptedPrompter p;
        CDanlinshouDlg d;
        QVERIFY(showCounter(d));
        QCOMPARE(d.windowTitle(), QStringLiteral("零售单"));
        QCOMPARE(d.storeEdit()->text(), QStringLiteral("总店"));
        QCOMPARE(d.handlerEdit()->text(), QStringLiteral("张三"));
        QCOMPARE(d.warehouseEdit()->text(), QString());  // two warehouses, none bound to this computer
        QVERIFY(d.numberEdit()->text().startsWith(QStringLiteral("LS-")));
        QVERIFY(d.numberEdit()->text().endsWith(QStringLiteral("-001")));
        QCOMPARE(d.checkoutButton()->text(), QStringLiteral("结账开票(F3)"));
        QVERIFY(!d.prevButton()->isEnabled());

        // F2: the member field, 查询 beside it, and the picker of members.
        QTest::keyClick(d.entryEdit(), Qt::Key_F2);
        QCOMPARE(QApplication::focusWidget(), d.memberEdit());
        QCOMPARE(d.queryField(), CDanlinshouDlg::Query::Member);
        QVERIFY(d.queryButton()->isVisible());
        d.memberEdit()->setText(QStringLiteral("张"));
        answerPicker([](CXuanzeDlg* picker) {
            QCOMPARE(picker->m_strKind, QStringLiteral("选择会员"));
            picker->OnOK();
        });
        click(d.queryButton());
        QCOMPARE(d.memberEdit()->text(), QStringLiteral("M001"));
        // Offscreen, the counter is active again once the picker is gone.
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));

        // Two products by the entry, the member's price on the first.
        enterText(d.entryEdit(), QStringLiteral("可乐"));
        enterText(d.entryEdit(), QStringLiteral("雪碧"));
        QCOMPARE(cell(d, 0, "spming"), QStringLiteral("可乐"));
        QCOMPARE(cell(d, 0, "jia"), QStringLiteral("18"));
        QCOMPARE(cell(d, 0, "zhekou"), QStringLiteral("90"));
        QCOMPARE(cell(d, 1, "spming"), QStringLiteral("雪碧"));
        QCOMPARE(d.receivedLabel()->text(), QStringLiteral("28"));

        typeCell(d.grid(), 0, d.columnOf(QStringLiteral("shu")), QStringLiteral("2"));
        QTRY_COMPARE(cell(d, 0, "jine"), QStringLiteral("36"));
        QCOMPARE(d.receivedLabel()->text(), QStringLiteral("46"));
        QCOMPARE(d.totalQuantityLabel()->text(), QStringLiteral("3"));
        QCOMPARE(d.receivableLabel()->text(), QStringLiteral("50"));
        QCOMPARE(d.totalDiscountLabel()->text(), QStringLiteral("92"));

        // F8: a lower amount received, taken off the first line that covers it.
        QTest::keyClick(d.grid(), Qt::Key_F8);
        QCOMPARE(QApplication::focusWidget(), d.receivedEdit());
        d.receivedEdit()->setText(QStringLiteral("45"));
        QTest::keyClick(d.receivedEdit(), Qt::Key_Return);
        QCOMPARE(cell(d, 0, "jine"), QStringLiteral("35"));
        QCOMPARE(cell(d, 0, "jia"), QStringLiteral("17.50"));
        QCOMPARE(d.receivedLabel()->text(), QStringLiteral("45"));

        // F12: the money tendered and its change.
        QTest::keyClick(d.receivedEdit(), Qt::Key_F12);
        QCOMPARE(QApplication::focusWidget(), d.tenderedEdit());
        QTest::keyClicks(d.tenderedEdit(), QStringLiteral("50"));
        QCOMPARE(d.changeLabel()->text(), QStringLiteral("5"));

        // Delete clears the current line; the money tendered stays.
        d.grid()->setCurrentCell(1, d.columnOf(QStringLiteral("spming")));
        QTest::keyClick(d.grid(), Qt::Key_Delete);
        QCOMPARE(cell(d, 1, "spming"), QString());
        QCOMPARE(d.receivedLabel()->text(), QStringLiteral("35"));
        QCOMPARE(d.changeLabel()->text(), QStringLiteral("15"));

        // Enter in a header field does nothing; Esc closes without asking.
        QTest::keyClick(d.handlerEdit(), Qt::Key_Return);
        QVERIFY(d.isVisible());
        QVERIFY(p.questions.isEmpty());
        QTest::keyClick(d.handlerEdit(), Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    // A header field reached by Tab (from the entry) or Shift+Tab (from the
    // number) is the one 查询 serves, and Tab goes from it on to 查询.
    void queryServesTheFieldTabbedInto_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QString>("picker");
        QTest::newRow("store") << "store" << false << "选择门店";
        QTest::newRow("handler") << "handler" << false << "选择经手人";
        QTest::newRow("warehouse") << "warehouse" << true << "选择仓库";
        QTest::newRow("member") << "member" << true << "选择会员";
    }
    void queryServesTheFieldTabbedInto()
    {
        QFETCH(QString, field);
        QFETCH(bool, backwards);
        QFETCH(QString, picker);
        retailfixture::setOption(retail::msg::kEditStore, true);
        ScriptedPrompter p;
        CDanlinshouDlg d;
        QVERIFY(d.OnInitDialog());
        d.setModal(true);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QLineEdit* target = field == "store"       ? d.storeEdit()
                            : field == "handler"   ? d.handlerEdit()
                            : field == "warehouse" ? d.warehouseEdit()
                                                   : d.memberEdit();
        QWidget* start = backwards ? static_cast<QWidget*>(d.numberEdit()) : d.entryEdit();
        start->setFocus();
        for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.queryButton());
        QCOMPARE(pickerOpenedByKeys(d.queryButton()), picker);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
    }

    void readOnlyModesRefuseEntries_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("view") << "view" << QStringLiteral("该单据已过账不能修改了!");
        QTest::newRow("unsettled") << "jiecun" << QStringLiteral("未结存单据只能删除和查看不能修改!");
    }
    void readOnlyModesRefuseEntries()
    {
        QFETCH(QString, mode);
        QFETCH(QString, refusal);
        ScriptedPrompter p;
        CDanlinshouDlg d;
        d.m_strMode = mode;
        d.m_strBianhao = QStringLiteral("LS-X");
        d.counter().session().m_strMode = mode;
        d.setModal(true);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        enterText(d.entryEdit(), QStringLiteral("可乐"));
        enterText(d.receivedEdit(), QStringLiteral("1"));
        QCOMPARE(p.messages, (QStringList{refusal, refusal}));
    }

    void sellWithTheKeyboardOnly()
    {
        retailfixture::setOption(retail::msg::kDirectPost, true);
        receiptLayouts();
        // The main warehouse is this computer's.
        QVERIFY(exec(QStringLiteral("UPDATE dian.cangku SET shibie='%1' WHERE ckid=%2").arg(kThisComputer).arg(ids().warehouse)));
        QTemporaryDir dir;
        receiptoutput::redirectToPdf(dir.filePath("receipt.pdf"));
        ScriptedPrompter p;
        p.answerYes();  // the receipt
        CDanlinshouDlg d;
        QVERIFY(showCounter(d));
        const QString number = d.numberEdit()->text();
        d.entryEdit()->setFocus();
        QTest::keyClicks(d.entryEdit(), QStringLiteral("KL01"));
        QTest::keyClick(d.entryEdit(), Qt::Key_Return);
        QCOMPARE(cell(d, 0, "spming"), QStringLiteral("可乐"));
        QTest::keyClick(d.entryEdit(), Qt::Key_F2);
        QTest::keyClicks(d.memberEdit(), QStringLiteral("M001"));
        QTest::keyClick(d.memberEdit(), Qt::Key_F12);
        QTest::keyClicks(d.tenderedEdit(), QStringLiteral("20"));
        QCOMPARE(d.changeLabel()->text(), QStringLiteral("3"));
        QTest::keyClick(d.tenderedEdit(), Qt::Key_F3);
        receiptoutput::redirectToPdf(QString());

        QVERIFY2(p.questions == QStringList{retail::msg::kPrintQuestion}, qPrintable(p.messages.join('|')));
        QCOMPARE(text(QStringLiteral("SELECT guozang FROM dian.djlinshou WHERE bianhao='%1'").arg(number)), QStringLiteral("过"));
        QCOMPARE(value("SELECT hyid FROM dian.djlinshou"), double(retailfixture::ids().memberM));
        QVERIFY(fixture::pdfText(dir.filePath("receipt.pdf")).contains(number));
        // The counter waits for the next customer.
        QVERIFY(d.isVisible());
        QVERIFY(d.numberEdit()->text() != number);
        QCOMPARE(cell(d, 0, "spming"), QString());
        QCOMPARE(d.memberEdit()->text(), QString());
        QCOMPARE(d.entryEdit()->text(), QString());
    }

    void postedSaleFromTheJournal()
    {
        retailfixture::setOption(retail::msg::kDirectPost, true);
        receiptLayouts();
        const QString l1 = retailfixture::sell(QString(), QStringLiteral("1"));
        const QString l2 = retailfixture::sell(QString(), QStringLiteral("2"));
        QVERIFY(!l1.isEmpty() && !l2.isEmpty());
        QTemporaryDir dir;
        receiptoutput::redirectToPdf(dir.filePath("again.pdf"));
        ScriptedPrompter p;
        // As the journal opens it.
        theApp.m_strOpenMode = doc::kModeView;
        theApp.m_strOpenBianhao = l1;
        CDanlinshouDlg d;
        QVERIFY(showCounter(d));
        QCOMPARE(d.numberEdit()->text(), l1);
        QCOMPARE(d.checkoutButton()->text(), QStringLiteral("打印(F3)"));
        QVERIFY(d.nextButton()->isEnabled());
        click(d.nextButton());
        QCOMPARE(d.numberEdit()->text(), l2);
        QCOMPARE(cell(d, 0, "shu"), QStringLiteral("2"));
        QTest::keyClick(d.grid(), Qt::Key_F3);
        receiptoutput::redirectToPdf(QString());
        QVERIFY(p.questions.isEmpty());
        QVERIFY(fixture::pdfText(dir.filePath("again.pdf")).contains(l2));
        QCOMPARE(count("dian.djlinshou"), 2);
        QCOMPARE(count("dian.liushui"), 2);
    }

    void unsettledSalesList()
    {
        retailfixture::setOption(retail::msg::kDirectPost, false);
        receiptLayouts();
        const QString a = retailfixture::sell(QString(), QStringLiteral("1"));
        const QString b = retailfixture::sell(QString(), QStringLiteral("1"));
        const QString c = retailfixture::sell(QString(), QStringLiteral("1"));
        QVERIFY(!a.isEmpty() && !b.isEmpty() && !c.isEmpty());
        CDanlinshouJcView v;
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QVERIFY(v.frame()->waitForCount());
        QCOMPARE(v.frame()->pager().rowCount(), 3);
        // Its titles; the number and the store stand as a plain grid has
        // texts, at the left, the rest centred.
        QStringList titles;
        const QAbstractItemModel* m = v.frame()->grid()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (!v.frame()->grid()->isColumnHidden(c))
                titles << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"序号", "单据编号", "销售门店", "经手人", "录单人", "零售金额", "付款方式", "交易时间"}));
        const QList<QPair<const char*, const char*>> standing{{"bianhao", "left"},  {"dian", "left"},
                                                              {"jingshou", "centred"}, {"ldming", "centred"},
                                                              {"jine", "centred"},     {"fangshi", "centred"},
                                                              {"shijian", "centred"}};
        for (const auto& [field, where] : standing)
            QCOMPARE(listlook::standing(v.frame(), 0, QLatin1String(field)), QLatin1String(where));
        // Each column as wide as its form gives it, the time on one line.
        QCOMPARE(uitest::gridColumnWidths(v.frame()->grid()),
                 uitest::titledWidths(titles, {800, 2000, 1800, 1000, 1000, 1200, 1200, 1800}));
        QVERIFY(uitest::holdsOnOneLine(v.frame()->grid(), v.frame()->sectionOf(QStringLiteral("shijian"))));
        ScriptedPrompter p;
        // The export: the header row and a row per listed sale.
        const QString path = v.frame()->OnExportExcel(false);
        QVERIFY2(!path.isEmpty(), qPrintable(p.last()));
        QVERIFY(path.contains(QStringLiteral("/导出单据零售结存/")));
        ExcelSheet sheet;
        QString error;
        QVERIFY2(excel::readSheet(path, &sheet, &error), qPrintable(error));
        QCOMPARE(sheet.columns.first(), QStringLiteral("单据编号"));
        QCOMPARE(sheet.rows.size(), 3);
        QCOMPARE(sheet.rows.first().first(), a);
        {
            // As 查看单据 opens it: the stamp, F3 prints again, entries refused.
            theApp.m_strOpenMode = doc::kModeUnsettled;
            theApp.m_strOpenBianhao = a;
            CDanlinshouDlg d;
            onNext<CDanjuTishiDlg>([](CDanjuTishiDlg* banner) { banner->accept(); });
            QVERIFY(d.OnInitDialog());
            d.setModal(true);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QVERIFY(d.stamp()->isVisible());
            QCOMPARE(d.stamp()->text(), QStringLiteral("未结存"));
            // The stamp's picture: red on white in a red frame, 100 by 36.
            QCOMPARE(d.stamp()->size(), QSize(100, 36));
            QCOMPARE(d.numberEdit()->text(), a);
            QTemporaryDir dir;
            receiptoutput::redirectToPdf(dir.filePath("kept.pdf"));
            QTest::keyClick(d.entryEdit(), Qt::Key_F3);
            receiptoutput::redirectToPdf(QString());
            QVERIFY(fixture::pdfText(dir.filePath("kept.pdf")).contains(a));
            enterText(d.entryEdit(), QStringLiteral("KL01"));
            QCOMPARE(p.last(), retail::msg::kUnsettledReadOnly);
            QCOMPARE(count("dian.djlinshou", "guozang='结'"), 3);
        }
        // 作  废 on b's row.
        QTableView* g = v.frame()->grid();
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            g->setCurrentIndex(g->model()->index(r, 1));
            if (v.frame()->currentValue(QStringLiteral("bianhao")).toString() == b)
                break;
        }
        p.answerYes();
        v.OnDeleteDocument();
        QVERIFY(v.frame()->waitForCount());
        QCOMPARE(v.frame()->pager().rowCount(), 2);
        QCOMPARE(count("dian.djlinshou", QStringLiteral("bianhao='%1'").arg(b)), 0);
        // 结  存 the rest.
        p.answerYes();
        v.OnSettle();
        QVERIFY(v.frame()->waitForCount());
        QCOMPARE(v.frame()->pager().rowCount(), 0);
        QCOMPARE(count("dian.liushui"), 2);
        QCOMPARE(count("dian.djlinshou", "guozang='过'"), 2);
    }

    // The counter's captions, its three small icon row buttons with their
    // tips, 找零 "0"; four rules of dashes part its money panel.
    void captionsAndRowButtons()
    {
        ScriptedPrompter p;
        CDanlinshouDlg d;
        QVERIFY(showCounter(d));
        QStringList expected{"实收金额(F8):", "录单日期:", "录单人:",   "单据编号:",       "销售门店:", "经手人:",
                             "发货仓库:",     "会员(F2):", "备注",      "合计数量:",       "应收金额:", "总 折 扣:",
                             "实收金额:",     "抹零",      "收款金额(F12):", "找零:",      "交易方式:"};
        expected.sort();
        QCOMPARE(captions(&d), expected);
        QCOMPARE(d.changeLabel()->text(), QStringLiteral("0"));
        QCOMPARE(rowButtons(&d), (QStringList{"点此添加行", "点此删除行内容", "点此合计"}));
        QCOMPARE(d.entryEdit()->toolTip(), QStringLiteral("此处输入商品名、编码、规格或货号按回车键继续.."));
        QCOMPARE(moneyPanel(&d), (QStringList{"totalQuantity", "receivable", "totalDiscount", "rule", "receivedShow", "rule",
                                              "tendered", "rule", "change", "rule"}));
    }

    // The product entry of a new sale shows its hint in light grey and types
    // in 16-point 宋体 until the first click or key in it; from then on the
    // hint is gone and text shows in 16-point 黑体. The return's entry has no
    // hint and is 黑体 from the start.
    void entryTakesItsTypedFace_data()
    {
        QTest::addColumn<bool>("giveBack");
        QTest::addColumn<QString>("act");  // "click" or "key"
        QTest::addColumn<QString>("hintBefore");
        QTest::addColumn<QString>("faceBefore");
        QTest::newRow("sale, clicked") << false << "click" << QString(doc::msg::kProductHint) << QString(faces::kSong);
        QTest::newRow("sale, typed into") << false << "key" << QString(doc::msg::kProductHint) << QString(faces::kSong);
        QTest::newRow("return, clicked") << true << "click" << QString() << QString(faces::kHei);
    }
    void entryTakesItsTypedFace()
    {
        QFETCH(bool, giveBack);
        QFETCH(QString, act);
        QFETCH(QString, hintBefore);
        QFETCH(QString, faceBefore);
        ScriptedPrompter p;
        std::unique_ptr<CDanlinshouDlg> d(giveBack ? new CDanlinshouTuiDlg : new CDanlinshouDlg);
        QVERIFY(showCounter(*d));
        QLineEdit* entry = d->entryEdit();
        const auto look = [entry] {
            return QStringList{entry->placeholderText(), entry->font().family(), QString::number(entry->font().pointSize()),
                               entry->palette().color(QPalette::Text).name()};
        };
        QCOMPARE(look(), (QStringList{hintBefore, faceBefore, "16", "#9e3001"}));
        if (!hintBefore.isEmpty())
            QCOMPARE(entry->palette().color(QPalette::PlaceholderText), QColor(212, 212, 212));
        if (act == QLatin1String("click"))
            click(entry);
        else
            QTest::keyClicks(entry, QStringLiteral("K"));
        QCOMPARE(look(), (QStringList{QString(), faces::kHei, "16", "#9e3001"}));
    }

    // 抹零 clicked, and clicked again, with 收款金额 typed after F12 or left
    // alone, on a sale of 可乐 12.4 and 雪碧 3.33: a typed 20 stays and 找零
    // is counted from it, an untouched one follows 实收金额, and 实收金额(F8)
    // keeps the lines' total; F3 stores what the form shows.
    void roundOffOnTheFormKeepsTheMoneyHandedOver_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("untick");
        QTest::addColumn<QStringList>("shown");  // 实收金额/收款金额/找零, ticked then unticked
        QTest::newRow("typed, ticked") << true << false << QStringList{"16/20/4"};
        QTest::newRow("typed, unticked") << true << true << QStringList{"16/20/4", "15.73/20/4.27"};
        QTest::newRow("untouched, ticked") << false << false << QStringList{"16/16/0"};
        QTest::newRow("untouched, unticked") << false << true << QStringList{"16/16/0", "15.73/15.73/0"};
    }
    void roundOffOnTheFormKeepsTheMoneyHandedOver()
    {
        QFETCH(bool, typed);
        QFETCH(bool, untick);
        QFETCH(QStringList, shown);
        retailfixture::setOption(retail::msg::kDirectPost, true);
        retailfixture::setOption(retail::msg::kRoundDealPrice, false);
        retailfixture::setPrices(ids().product, 12.4, 0, 100, 12.4);
        retailfixture::setPrices(ids().product2, 3.33, 0, 100, 3.33);
        putStock(ids().product2, ids().warehouse, 10, 1);
        ScriptedPrompter p;
        CDanlinshouDlg d;
        QVERIFY(showCounter(d));
        d.warehouseEdit()->setText(text(QStringLiteral("SELECT cangku FROM dian.cangku WHERE ckid=%1").arg(ids().warehouse)));
        enterText(d.entryEdit(), QStringLiteral("可乐"));
        enterText(d.entryEdit(), QStringLiteral("雪碧"));
        QCOMPARE(d.counter().lineCount(), 2);
        if (typed) {
            QTest::keyClick(d.entryEdit(), Qt::Key_F12);
            QTest::keyClicks(d.tenderedEdit(), QStringLiteral("20"));
        }
        const auto panel = [&d] {
            return QStringList{d.receivedLabel()->text(), d.tenderedEdit()->text(), d.changeLabel()->text()}.join(QLatin1Char('/'));
        };
        QStringList seen;
        const QString total = d.receivedEdit()->text();
        click(d.roundOffBox());
        seen << panel();
        // The amount typed with F8 stays the lines' total.
        QCOMPARE(d.receivedEdit()->text(), total);
        if (untick) {
            click(d.roundOffBox());
            seen << panel();
        }
        QCOMPARE(seen, shown);

        p.clear();
        QTest::keyClick(d.entryEdit(), Qt::Key_F3);
        QVERIFY2(count("dian.djlinshou") == 2, qPrintable(p.shown.join('|')));
        QCOMPARE(counterreturn::figures("dian.djlinshou", {"ssjine", "skjine", "zhaoling"}), shown.last());
        QCOMPARE(value("SELECT sum(jine) FROM dian.djlinshou"), money::amount(shown.last().section('/', 0, 0)));
        QCOMPARE(invariantFault(), QString());
    }

    // The counters' lines grids as their forms give them: twelve empty lines
    // on a new sale or return, the titles, row numbers, categories,
    // specifications, units and figures centred, the totals row centred;
    // each column as wide as the form gives it in twips, the totals under
    // their columns.
    void counterGrids_data()
    {
        QTest::addColumn<bool>("giveBack");
        QTest::addColumn<QStringList>("look");
        QTest::addColumn<QList<int>>("twips");  // of each titled column
        QTest::newRow("零售单") << false
                             << QStringList{"12",     "序号:C", "商品名称:L", "商品编码:L", "货号:L", "类别:C",   "辅助类别:C",
                                            "规格:C", "产地:L", "单位:C",     "数 量:C",    "零售价:C", "折扣:C", "成交价:C",
                                            "金  额:C", "合 计::C"}
                             << QList<int>{800, 1800, 1800, 1500, 1500, 1200, 1200, 1200, 600, 800, 800, 800, 800, 800};
        QTest::newRow("零售退货单") << true
                               << QStringList{"12",     "序号:C",   "商品编码:L", "商品名称:L", "类别:C",   "辅助类别:C", "产地:L",
                                              "单位:C", "数 量:C", "零售价:C",   "折扣:C",     "成交价:C", "金  额:C",   "合 计::C"}
                               << QList<int>{800, 1800, 1500, 1200, 800, 800, 600, 600, 800, 800, 800, 800};
    }
    void counterGrids()
    {
        QFETCH(bool, giveBack);
        QFETCH(QStringList, look);
        QFETCH(QList<int>, twips);
        ScriptedPrompter p;
        std::unique_ptr<CDanlinshouDlg> d(giveBack ? new CDanlinshouTuiDlg : new CDanlinshouDlg);
        QVERIFY(showCounter(*d));
        auto* g = d->findChild<CDocumentGrid*>();
        QVERIFY(g);
        QCOMPARE(gridLook(g->lines(), g->totals()), look);
        QCOMPARE(gridWidths(g->lines(), g->totals()), uitest::titledWidths(look, twips));
        QCOMPARE(d->counter().lines().size(), 12);
        // A line's figure is typed in 12-point 黑体.
        enterText(d->entryEdit(), QStringLiteral("可乐"));
        QCOMPARE(d->counter().lineCount(), 1);
        QTableWidget* lines = g->lines();
        lines->setCurrentCell(0, d->columnOf(QStringLiteral("shu")));
        lines->editItem(lines->item(0, d->columnOf(QStringLiteral("shu"))));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && editor->parentWidget() == lines->viewport());
        QCOMPARE(QStringList({editor->font().family(), QString::number(editor->font().pointSize())}),
                 QStringList({faces::kHei, "12"}));
    }

    // F6 paid by card, then a line changed: the card payment goes and the
    // screen shows it at once (交易方式, 收款金额), so F3 posts the cash sale
    // it shows. A method typed into 交易方式 is the sale's too: "充值卡"
    // typed without a card is refused with nothing written.
    void cardCancelledOnTheScreen()
    {
        retailfixture::setOption(retail::msg::kDirectPost, true);
        ScriptedPrompter p;
        CDanlinshouDlg d;
        QVERIFY(showCounter(d));
        d.warehouseEdit()->setText(QStringLiteral("总仓"));
        enterText(d.entryEdit(), QStringLiteral("可乐"));
        typeCell(d.grid(), 0, d.columnOf(QStringLiteral("shu")), QStringLiteral("5"));
        QTRY_COMPARE(cell(d, 0, "jine"), QStringLiteral("85"));
        onNext<CHyczkDlg>([](CHyczkDlg* card) {
            enterText(card->cardEdit(), QStringLiteral("M001"));
            click(card->okButton());
        });
        QTest::keyClick(d.entryEdit(), Qt::Key_F6);
        QCOMPARE(d.payMethodBox()->currentText(), QStringLiteral("充值卡"));
        QCOMPARE(d.tenderedEdit()->text(), QStringLiteral("85"));

        typeCell(d.grid(), 0, d.columnOf(QStringLiteral("shu")), QStringLiteral("1"));
        QTRY_COMPARE(cell(d, 0, "jine"), QStringLiteral("17"));
        QCOMPARE(p.messages, QStringList{QStringLiteral("充值卡付款模式取消!")});
        QCOMPARE(d.payMethodBox()->currentText(), QStringLiteral("现金付款"));
        QCOMPARE(d.tenderedEdit()->text(), QStringLiteral("17"));
        QCOMPARE(d.changeLabel()->text(), QStringLiteral("0"));
        QTest::keyClick(d.entryEdit(), Qt::Key_F3);
        QCOMPARE(count("dian.djlinshou"), 1);
        QCOMPARE(text("SELECT f.fangshi FROM dian.djlinshou d JOIN dian.spxsfangshi f ON f.fsid=d.fsid AND f.userid=d.userid"),
                 QStringLiteral("现金付款"));
        QCOMPARE(value("SELECT chongzhi FROM dian.djlinshou"), 0.0);
        QCOMPARE(value("SELECT jine FROM dian.mingxi"), 17.0);
        QCOMPARE(count("dian.hyczmx"), 0);
        QCOMPARE(value(QStringLiteral("SELECT yfjine FROM dian.hy WHERE hyid=%1").arg(retailfixture::ids().memberM)), 180.0);

        // The next sale: "充值卡" typed by hand, no card paid.
        d.warehouseEdit()->setText(QStringLiteral("总仓"));
        enterText(d.entryEdit(), QStringLiteral("可乐"));
        d.payMethodBox()->setFocus();
        d.payMethodBox()->lineEdit()->selectAll();
        typeText(d.payMethodBox()->lineEdit(), QStringLiteral("充值卡"));
        QTest::keyClick(d.payMethodBox()->lineEdit(), Qt::Key_F3);
        QCOMPARE(p.messages.last(), QStringLiteral("充值卡支付额为0,请按充值卡(F6)刷卡或选择其他交易方式!"));
        QCOMPARE(count("dian.djlinshou"), 1);
        QCOMPARE(count("dian.liushui"), 1);
    }

    // F1 in the modal counter is the main window's F1: where the online help
    // does not open, it says which page and which setting names it.
    void f1SaysWhatTheMainWindowSays()
    {
        ScriptedPrompter p;
        theApp.m_settings.setValue(QStringLiteral("web/help"), QString());
        CDanlinshouDlg d;
        QVERIFY(showCounter(d));
        QTest::keyClick(d.entryEdit(), Qt::Key_F1);
        theApp.m_settings.setValue(QStringLiteral("web/help"), QStringLiteral("https://www.tavrin.com/help/"));
        QCOMPARE(p.messages, QStringList{webPageNotOpened(QUrl(), QStringLiteral("web/help"))});
        QVERIFY(p.messages.first().contains(QStringLiteral("web/help")));
        QVERIFY(d.isVisible());
    }

    void cardDialogCaptions()
    {
        CHyczkDlg d;
        d.m_dAmount = 35.5;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QStringList expected{"会员卡号:", "***通过查找或输入编号按回车继续", "会员名:", "会员卡类别:",
                             "金额信息", "充值卡总额:", "商品支付额:", "充值卡余额:"};
        expected.sort();
        QCOMPARE(captions(&d), expected);
        QStringList buttons;
        for (QPushButton* b : d.findChildren<QPushButton*>())
            buttons << b->text();
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"查询", "确定"}));
        QCOMPARE(d.payEdit()->text(), QStringLiteral("35.5"));
        QCOMPARE(d.totalEdit()->text(), QStringLiteral("0"));
        QCOMPARE(d.balanceEdit()->text(), QStringLiteral("0"));
        for (QLineEdit* e : {d.totalEdit(), d.payEdit(), d.balanceEdit()}) {
            QCOMPARE(e->font().pointSize(), 18);
            QCOMPARE(e->palette().color(QPalette::Text), QColor(158, 48, 1));
        }
    }

    void cardDialog()
    {
        ScriptedPrompter p;
        QVERIFY(exec(QStringLiteral("UPDATE dian.hy SET yfjine=30 WHERE hyid=%1").arg(retailfixture::ids().memberD)));
        CHyczkDlg d;
        d.m_dAmount = 50;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));

        // A void card is no card.
        enterText(d.cardEdit(), QStringLiteral("8009"));
        click(d.okButton());
        QCOMPARE(p.last(), QStringLiteral("没有充值卡,请输入会员编号按回车继续"));
        QVERIFY(d.isVisible());

        enterText(d.cardEdit(), QStringLiteral("8001"));
        QCOMPARE(d.nameEdit()->text(), QStringLiteral("赵六"));
        QCOMPARE(d.totalEdit()->text(), QStringLiteral("30"));
        QCOMPARE(d.balanceEdit()->text(), QStringLiteral("-20"));
        // Short, no top-up: the dialog stays.
        click(d.okButton());
        QCOMPARE(p.questions, QStringList{QStringLiteral("卡上余额不足,须充值才能结账,是否继续?")});
        QVERIFY(d.isVisible());

        // A top-up that posts: the balance read again, the dialog still open; then OK closes it.
        CHyczkDlg::topUp() = [](QWidget*, qint64 hyid, double shortfall, double) {
            return exec(QStringLiteral("UPDATE dian.hy SET yfjine=yfjine+%1 WHERE hyid=%2").arg(shortfall).arg(hyid));
        };
        p.answerYes();
        click(d.okButton());
        CHyczkDlg::topUp() = nullptr;
        QCOMPARE(d.balanceEdit()->text(), QStringLiteral("0"));
        QVERIFY(d.isVisible());
        click(d.okButton());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.m_nHyid, retailfixture::ids().memberD);
        QCOMPARE(d.m_strCard, QStringLiteral("8001"));
    }
};

MIRL_TEST_MAIN(TestRetailScreen)
#include "tst_retailscreen.moc"

// The sales lines in the main window: opened from the menu with a month and
// exported, the totals row as shown (returns negative, a reversed line red
// and counted nothing, an empty list), each hand-over with its labels, the
// query dialog's labels and a search that keeps its period, 显示全部, and a
// line's document opened in its mode behind the kind's right.
#include "ReportWindow.h"
#include "SalesFixture.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "controls/ExcelReader.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "reports/ui/SpxsCxDlg.h"
#include "reports/ui/SpxsmxView.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QtTest>

using namespace salesfixture;

namespace {
using reportwindow::cellText;
using reportwindow::gridOf;

// The expected lists hold one entry per sales line and none for the totals row, so their size is
// the number of lines listed.
QStringList documentNumbersShown(CReportView* v) { return reportwindow::columnShown(v, QStringLiteral("单据编号")); }

// The totals row's 销售数量, 退货数量, 销售金额, 销售现金.
QStringList totalsShown(CReportView* v)
{
    // The totals row is the grid's last row, also when it is the only one: an empty list has
    // rowCount() 1 and `last` is 0.
    const int last = gridOf(v)->rowCount() - 1;
    // The caption sits in column 0 and is read by index; the four sums are found by their column
    // titles, so moving a column does not break them.
    QStringList out{gridOf(v)->index(last, 0).data().toString()};
    for (const char* c : {"销售数量", "退货数量", "销售金额", "销售现金"})
        out << cellText(v, last, QString::fromUtf8(c));
    return out;
}

// The text colour the grid paints a cell with.
QColor textColour(CReportView* v, int row, int column) { return uitest::textColour(v->frame()->grid(), row, column); }

ChosenPeriod salesMay2024() { return reportwindow::monthChosen(2024, 5); }
}

// The database and main window are shared by the whole run, while the sales lines are seeded again
// for each test and its screens are closed after it. Tests reach the list through openFromMenu()
// or openHandedOver(), which answer the period question without a dialog, and then read the grid
// and labels back as text.
class TestSalesLinesScreen : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;
    Ids ids;

    // Opens the list by its menu command with the period question already answered. Without a
    // period the list covers all times.
    CSpxsmxView* openFromMenu(std::optional<ChosenPeriod> period)
    {
        // The period is captured by value in both lambdas because the inner one stays in the view
        // after this function has returned.
        return reportwindow::open<CSpxsmxView>(frame, cmd::OnOpenSpxsmx, [period](CSpxsmxView* v) {
            v->choosePeriod = [period] { return period; };
        });
    }
    // Opens the list the way another report does, with a request and an optional period. The
    // result is null when the last view is of another class, so callers check it before use.
    CSpxsmxView* openHandedOver(const ReportRequest& r, std::optional<ChosenPeriod> period = std::nullopt)
    {
        openSalesLines(r, period);
        QCoreApplication::processEvents();
        return qobject_cast<CSpxsmxView*>(ScreenRegistry::lastView());
    }

private Q_SLOTS:
    void initTestCase()
    {
        frame = reportwindow::start(db);
        QVERIFY(frame);
    }
    void cleanupTestCase() { reportwindow::stop(frame, db); }
    void init()
    {
        // Runs before each test and each data row. The expected lists count on exactly nine lines:
        // three of XS-1, three of LS-1, then XT-1, XS-2 and LT-1, in rows 0 to 8. Whatever an
        // earlier test added must be gone by then.
        ids = seed();
        addLines(ids);
    }
    void cleanup() { reportwindow::closeScreens(frame); }

    void monthFromTheMenuShownAndExported()
    {
        CSpxsmxView* v = openFromMenu(salesMay2024());
        QVERIFY(v);
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("查询时间段:2024年05月"));
        QCOMPARE(v->productLabel()->text(), QStringLiteral("所有商品"));
        QCOMPARE(v->storeLabel()->text(), QStringLiteral("全部门店"));
        QCOMPARE(v->handlerLabel()->text(), QStringLiteral("所有经手人"));
        QCOMPARE(documentNumbersShown(v), (QStringList{"XS-1", "XS-1", "XS-1", "LS-1", "LS-1", "LS-1", "XT-1"}));
        // Row 6 is the return XT-1: its amount is shown negative, its quantity positive in a
        // column of its own.
        QCOMPARE(cellText(v, 6, QStringLiteral("销售金额")), QStringLiteral("-100"));
        QCOMPARE(cellText(v, 6, QStringLiteral("退货数量")), QStringLiteral("2"));
        QCOMPARE(cellText(v, 3, QStringLiteral("客户单位")), QStringLiteral("-"));
        // Returned pieces are not taken off the sales quantity, but their money is taken off the
        // amount: 360 sold less the 100 of XT-1 gives 260.00.
        QCOMPARE(totalsShown(v), (QStringList{"  合计:", "7", "2", "260.00", "260.00"}));

        const QString path = v->frame()->OnExportExcel(false);
        QVERIFY(path.contains(QStringLiteral("/导出商品销售明细/")));
        ExcelSheet sheet;
        QString error;
        QVERIFY2(excel::readSheet(path, &sheet, &error), qPrintable(error));
        QCOMPARE(sheet.columns.size(), 21);
        // Columns count from 0, so these four are 15 to 18 and 销售金额 is 17, the index used on the
        // last row below.
        QCOMPARE(sheet.columns.mid(15, 4), (QStringList{"销售数量", "退货数量", "销售金额", "销售现金"}));
        QCOMPARE(sheet.columns.mid(6, 2), (QStringList{"规格", "类别"}));
        // The file has the seven lines but no totals row, which the grid shows as an eighth.
        QCOMPARE(sheet.rows.size(), 7);
        QCOMPARE(sheet.rows[6].value(17).toDouble(), 100.0);  // as stored
    }

    void reversedLineRedAndCountedNothing()
    {
        CSpxsmxView* v = openFromMenu(std::nullopt);
        QVERIFY(v);
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("所有时间"));
        QCOMPARE(documentNumbersShown(v).size(), 9);
        QCOMPARE(cellText(v, 7, QStringLiteral("单据编号")), QStringLiteral("XS-2"));
        // Red marks the reversal, not a negative amount: XT-1 in row 6 shows -100 and must keep
        // another colour.
        QCOMPARE(textColour(v, 7, 3), QColor(255, 0, 0));
        QVERIFY(textColour(v, 6, 3) != QColor(255, 0, 0));
        // Against May's 7, 2 and 260.00 only LT-1 of June adds something, one piece returned for
        // 20, so 3 and 240.00. XS-2 is listed but adds to none of the four sums.
        QCOMPARE(totalsShown(v), (QStringList{"  合计:", "7", "3", "240.00", "240.00"}));
        const QString path = v->frame()->OnExportExcel(false);
        ExcelSheet sheet;
        QString error;
        QVERIFY2(excel::readSheet(path, &sheet, &error), qPrintable(error));
        QCOMPARE(sheet.rows.size(), 8);  // without the reversed line
    }

    // No line falls in January 2025. The totals row stays, with quantities as "0" and money as
    // "0.00".
    void emptyList()
    {
        CSpxsmxView* v = openFromMenu(reportwindow::monthChosen(2025, 1));
        QVERIFY(v);
        QCOMPARE(gridOf(v)->rowCount(), 1);
        QCOMPARE(totalsShown(v), (QStringList{"  合计:", "0", "0", "0.00", "0.00"}));
        v->OnViewDocument();  // on the totals row: nothing opens, nothing fails
    }

    // Each row sends the same product, customer and handler, and the tag decides which of them
    // count: "xiaoshou" takes product and store, "danwei" the customer, "yeji" the handler. The
    // danwei row shows it by listing all three XS-1 lines although a product is set.
    void handOvers_data()
    {
        QTest::addColumn<QString>("tag");
        // Qt Test runs this function before init() has seeded the rows' data, so real ids cannot
        // be used here; the test body puts in the second store's id for -1.
        QTest::addColumn<qint64>("store");  // -1: the second store
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("labels");  // product, store, handler
        QTest::newRow("xiaoshou, store 0") << "xiaoshou" << qint64(0) << QStringList{"XS-1", "LS-1", "XT-1", "XS-2"}
                                           << QStringList{"商品:衬衫", "全部门店", "所有经手人"};
        QTest::newRow("xiaoshou with a store") << "xiaoshou" << qint64(-1) << QStringList{"LS-1"}
                                               << QStringList{"商品:衬衫", "门店:分店", "所有经手人"};
        QTest::newRow("danwei") << "danwei" << qint64(0) << QStringList{"XS-1", "XS-1", "XS-1", "XT-1"}
                                << QStringList{"所有商品", "全部门店", "所有经手人"};
        QTest::newRow("yeji") << "yeji" << qint64(0) << QStringList{"LS-1", "LS-1", "LS-1", "LT-1"}
                              << QStringList{"所有商品", "全部门店", "经手人:李四"};
        // A tag the list does not know gives an empty list, not an unfiltered one, although the
        // labels read as if nothing were narrowed.
        QTest::newRow("an unknown tag") << "pandian" << qint64(0) << QStringList()
                                        << QStringList{"所有商品", "全部门店", "所有经手人"};
    }
    void handOvers()
    {
        QFETCH(QString, tag);
        QFETCH(qint64, store);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, labels);
        ReportRequest r;
        r.tag = tag;
        r.spid = ids.shirt;
        r.did = store < 0 ? ids.store2 : store;
        r.dwid = ids.customer1;
        r.ygid = ids.handler2;
        CSpxsmxView* v = openHandedOver(r);
        QVERIFY(v);
        QVERIFY(theApp.m_reportRequest.isEmpty());  // taken
        QCOMPARE(documentNumbersShown(v), numbers);
        QCOMPARE((QStringList{v->productLabel()->text(), v->storeLabel()->text(), v->handlerLabel()->text()}), labels);
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("所有时间"));
        v->OnShowAll();
        // Showing all lifts the handed-over condition and brings back the nine lines, except after
        // an unknown tag, where the list stays empty.
        QCOMPARE(documentNumbersShown(v).size(), tag == QLatin1String("pandian") ? 0 : 9);
        QCOMPARE(v->productLabel()->text(), QStringLiteral("所有商品"));
    }

    void handedOverPeriodAndTheQueryDialogsNames()
    {
        ReportRequest r;
        r.tag = QStringLiteral("xiaoshou");
        r.spid = ids.shirt;
        r.did = ids.store1;
        CSpxsmxView* v = openHandedOver(r, salesMay2024());
        QVERIFY(v);
        // All three conditions hold at once: LS-1 is a shirt sold in May but in the other store,
        // and XS-2 lies outside May.
        QCOMPARE(documentNumbersShown(v), (QStringList{"XS-1", "XT-1"}));
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("查询时间段:2024年05月"));
        saleslines::Query handed;
        // Stands in for the query dialog: it notes what the dialog would start with, and false
        // means Cancel. `handed` is captured by reference, so the hook may run only while this
        // test does.
        v->askQuery = [&handed](saleslines::Query* q) {
            handed = *q;
            return false;
        };
        v->OnQueryCondition();
        // The request carried ids, but the dialog starts with the names they belong to.
        QCOMPARE(handed.product, QStringLiteral("衬衫"));
        QCOMPARE(handed.store, QStringLiteral("总店"));
        QCOMPARE(documentNumbersShown(v), (QStringList{"XS-1", "XT-1"}));  // Cancel keeps the conditions
    }

    void queryDialogThenSearchKeepsItsPeriod()
    {
        CSpxsmxView* v = openFromMenu(std::nullopt);
        QVERIFY(v);
        // Edits the query as the dialog would; true means OK. Fields left alone put no condition
        // on the list.
        v->askQuery = [](saleslines::Query* q) {
            q->warehouse = QStringLiteral("分");
            q->from = QDate(2024, 5, 1);
            q->to = QDate(2024, 5, 31);
            return true;
        };
        v->OnQueryCondition();
        QCOMPARE(documentNumbersShown(v), (QStringList{"LS-1", "LS-1", "LS-1"}));
        // After the query dialog an empty condition keeps its prefix, "商品:全部商品", where a fresh
        // list says "所有商品".
        QCOMPARE(v->productLabel()->text(), QStringLiteral("商品:全部商品"));
        QCOMPARE(v->storeLabel()->text(), QStringLiteral("门店:全部门店"));
        QCOMPARE(v->handlerLabel()->text(), QStringLiteral("经手人:所有经手人"));
        // Both days count in full, the last one up to 23:59:59. A period from the dialog is
        // written as a range even when it is a whole month.
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("查询时间段:从2024-05-01 00:00:00至2024-05-31 23:59:59"));
        // The search replaces the warehouse condition and keeps May: LT-1 of June stays out.
        auto* search = v->frame()->findChild<QLineEdit*>();
        QVERIFY(search);
        search->setText(QStringLiteral("棉袜"));
        v->frame()->ApplySearchText();
        QCOMPARE(documentNumbersShown(v), (QStringList{"XS-1", "LS-1"}));
        // Amount and cash are separate sums, and cash can be the larger: 320.00 against 120.00 for
        // these two lines.
        QCOMPARE(totalsShown(v), (QStringList{"  合计:", "3", "0", "120.00", "320.00"}));
        v->OnShowAll();
        QCOMPARE(documentNumbersShown(v).size(), 9);
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("所有时间"));
    }

    // Checks the dialog without showing it: what it starts with, and how its fields are read back
    // into a query.
    void queryDialogFields()
    {
        saleslines::Query start;
        start.product = QStringLiteral("衬衫");
        CSpxsCxDlg dlg(start);
        QCOMPARE(dlg.productEdit()->text(), QStringLiteral("衬衫"));
        QCOMPARE(dlg.kindCombo()->count(), 5);
        QCOMPARE(dlg.kindCombo()->currentText(), QString());
        QCOMPARE(dlg.methodCombo()->count(), 2);
        QCOMPARE(dlg.methodCombo()->itemText(1), QStringLiteral("刷卡"));
        // The starting query has no dates, so the dialog proposes 1 January of this year up to
        // today.
        QCOMPARE(dlg.fromEdit()->date(), QDate(QDate::currentDate().year(), 1, 1));
        QCOMPARE(dlg.toEdit()->date(), QDate::currentDate());
        QCOMPARE(dlg.customerEdit()->maxLength(), 60);
        dlg.customerEdit()->setText(QStringLiteral("客 甲"));
        // The kind box takes free text, so part of a kind's name can be entered without picking an
        // entry.
        dlg.kindCombo()->setEditText(QStringLiteral("销售"));
        const saleslines::Query q = dlg.query();
        QCOMPARE(q.customer, QStringLiteral("客 甲"));  // kept as typed
        QCOMPARE(q.kind, QStringLiteral("销售"));
        QCOMPARE(q.store, QString());
    }

    void viewDocument()
    {
        ScriptedPrompter p;
        addLine({QStringLiteral("零售单"), "LS-9", ids.hat, 0, ids.store2, ids.handler2, ids.card, ids.wh2, 1, 0, 5, 5, 1,
                 "2024-07-01 09:00:00"});
        QString mode, number;
        // Copies the mode and number at the moment a document screen is asked for, since that is
        // when the real screen would read them from theApp.
        const auto standIn = [&] {
            mode = theApp.m_strOpenMode;
            number = theApp.m_strOpenBianhao;
        };
        ScreenRegistry::registerDialog(QString::fromLatin1(cmd::OnOpenDanlinshou), [&](QWidget*) { standIn(); });
        ScreenRegistry::registerView(QString::fromLatin1(cmd::OnOpenDanxsTui), [&] {
            standIn();
            return new QWidget;
        });
        CSpxsmxView* v = openFromMenu(std::nullopt);
        QVERIFY(v);
        QTableView* g = v->frame()->grid();
        g->setCurrentIndex(gridOf(v)->index(9, 1));  // LS-9, reversed
        v->OnViewDocument();
        QCOMPARE(mode, QStringLiteral("hong"));
        QCOMPARE(number, QStringLiteral("LS-9"));
        g->setCurrentIndex(gridOf(v)->index(6, 1));  // XT-1
        v->OnViewDocument();
        QCOMPARE(mode, QStringLiteral("view"));
        QCOMPARE(number, QStringLiteral("XT-1"));

        // An ordinary user without the right of 零售单.
        mode.clear();
        // The user may still use the list but not 零售单. The list is already open by now, so the
        // right has to be checked when the document is opened.
        docfixture::grantRights({{saleslines::kFunction, 1}});
        g->setCurrentIndex(gridOf(v)->index(9, 1));
        v->OnViewDocument();
        QVERIFY(mode.isEmpty());
        // Compares all messages of the test, so the two openings before must have passed without
        // one.
        QCOMPARE(p.messages, QStringList{rights::kRefusal});
    }
};

MIRL_TEST_MAIN(TestSalesLinesScreen)
#include "tst_saleslinesscreen.moc"

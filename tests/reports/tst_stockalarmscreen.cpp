// The stock alarm screen in the main window: the threshold dialog's refusals
// and its one row; the first opening without a threshold (the dialog, or the
// screen closed when it is cancelled); the list, its "  合计:" row, a
// warehouse and back, "报警设置" confirmed or cancelled; the movement detail
// handed the warehouse; an ordinary user's columns and export; the books test.
#include "ReportWindow.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "controls/ExcelReader.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "reports/StockAlarm.h"
#include "reports/ui/KucunbjDlg.h"
#include "reports/ui/KucunbjView.h"
#include "reports/ui/SpMingxiView.h"
#include "support/ScriptedPrompter.h"
#include "support/UiHelpers.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTableView>
#include "support/TestMain.h"

#include <QtTest>

using namespace stockfixture;

namespace {
// The names listed, then the last row as "label qty value".
QStringList alarmShown(CKucunbjView* v)
{
    // Needs a grid with at least one row, because the last row is taken to be the total. An empty
    // list leaves last at 0, so the loop adds no name and the result is the total's text alone, as
    // nothingListed() expects.
    QStringList out;
    const int last = reportwindow::gridOf(v)->rowCount() - 1;
    for (int r = 0; r < last; ++r)
        out << reportwindow::cellText(v, r, "商品名称");
    // The total's label stands in column 0, where the product rows carry their running number.
    out << reportwindow::gridOf(v)->index(last, 0).data().toString() + " " + reportwindow::cellText(v, last, "商品库存") + " "
               + reportwindow::cellText(v, last, "商品总价");
    return out;
}

}

// The window and database last for the whole run, while the goods are seeded anew before each test
// and the screens closed after it. The tests lean on that: firstOpeningCancelledCloses() must be
// asked for a threshold although the dialog test before it stored 5.
class TestStockAlarmScreen : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;
    Ids ids;
    // Kept from init() because listWarehouseAndSettings() books a movement for this product before
    // opening its detail.
    qint64 zero = 0;  // 零件

    // Opens the screen by its command; `answer` stands in for the threshold dialog.
    CKucunbjView* open(std::optional<int> answer = std::nullopt, int* asked = nullptr)
    {
        // The view keeps this lambda after open() has returned, so the answer is captured by
        // value. The counter is captured as a pointer, which lets a test see whether and how often
        // the question came.
        return reportwindow::open<CKucunbjView>(frame, cmd::OnOpenKucunbj, [answer, asked](CKucunbjView* v) {
            v->askThreshold = [answer, asked] {
                if (asked)
                    ++*asked;
                return answer;
            };
            // An empty choice stands in for the period dialog and does not stop the detail:
            // listWarehouseAndSettings() still gets its CSpMingxiView.
            v->choosePeriod = [] { return std::optional<ChosenPeriod>(); };
        });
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
        // Quantity and unit price give the stock values: 1 × 3 = 3, 0, -2 × 2.5 = -5 and 2 × 3 =
        // 6. The totals expected below are sums of these, with the seeded shirt (8 in all) and
        // sock (2.5) added when the threshold reaches them.
        ids = seed();
        addProduct(QStringLiteral("一件"), ids.clothes, 1, ids.wh1, 3);
        zero = addProduct(QStringLiteral("零件"), ids.clothes, 0, ids.wh1, 3);
        addProduct(QStringLiteral("欠件"), ids.clothes, -2, ids.wh1, 2.5);
        addProduct(QStringLiteral("两件"), ids.clothes, 2, ids.wh1, 3);
    }
    // Runs before the next init(), so no view of the last test is open while the goods are
    // replaced, and lastView() cannot return a leftover.
    void cleanup() { reportwindow::closeScreens(frame); }

    void dialogRefuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << "0";
        QTest::newRow("empty") << "";
        QTest::newRow("pasted fraction") << "1.5";
        QTest::newRow("pasted text") << "2件";
    }
    void dialogRefuses()
    {
        QFETCH(QString, text);
        ScriptedPrompter p;
        CKucunbjDlg dlg;
        QVERIFY(dlg.OnInitDialog());
        QCOMPARE(dlg.edit()->text(), QStringLiteral("1"));  // none stored yet
        dlg.edit()->setText(text);                          // as a paste past the validator
        dlg.OnOK();
        QCOMPARE(p.messages, QStringList{stockalarm::kTooLow});
        // Rejected is also what result() gives for a dialog that was never finished, so this shows
        // that OnOK() did not accept, not that the dialog was closed.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // An empty string means no row: a refused text must not leave a threshold behind.
        QCOMPARE(thresholdsStored(), QString());
    }

    void dialogAddsTheRowThenChangesIt()
    {
        ScriptedPrompter p;
        {
            // The first dialog is gone before the second is made, so the second can learn of the 1
            // from the database alone.
            CKucunbjDlg dlg;
            QVERIFY(dlg.OnInitDialog());
            dlg.OnOK();  // the default 1
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(thresholdsStored(), QStringLiteral("1"));
        }
        CKucunbjDlg dlg;
        QVERIFY(dlg.OnInitDialog());
        dlg.edit()->setText(QStringLiteral("5"));
        dlg.OnOK();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_strBaojing, QStringLiteral("5"));
        QCOMPARE(thresholdsStored(), QStringLiteral("5"));
        // A third dialog shows that the 5 is read back from the stored row and not merely held in
        // the one that saved it.
        CKucunbjDlg again;
        QVERIFY(again.OnInitDialog());
        QCOMPARE(again.edit()->text(), QStringLiteral("5"));
        QVERIFY(p.messages.isEmpty());
    }

    void firstOpeningCancelledCloses()
    {
        int asked = 0;
        // A null view is how a screen that closed itself while opening is seen here.
        QVERIFY(!open(std::nullopt, &asked));
        QCOMPARE(asked, 1);
    }

    void listWarehouseAndSettings()
    {
        ScriptedPrompter p;
        int asked = 0;
        CKucunbjView* v = open(1, &asked);
        QVERIFY(v);
        QCOMPARE(asked, 1);
        QCOMPARE(v->windowTitle(), QStringLiteral("库存报警"));
        QCOMPARE(v->warehouseLabel()->text(), QStringLiteral("全部仓库"));
        // Stock 1, 0 and -2, not 2 (nor the shirt's 8 and the sock's 2.5).
        QCOMPARE(alarmShown(v), (QStringList{"一件", "零件", "欠件", "  合计: -1 -2.00"}));
        // Row 2 is 欠件: stock below zero counts as below the threshold and is shown with its sign.
        QCOMPARE(reportwindow::cellText(v, 2, "商品库存"), QStringLiteral("-2"));
        QCOMPARE(reportwindow::gridOf(v)->index(0, 0).data().toString(), QStringLiteral("1"));

        // 总仓: its own stock rows, not the sock it holds none of.
        v->chooseWarehouse(ids.wh1);
        QCOMPARE(v->warehouseLabel()->text(), QStringLiteral("总仓"));
        QCOMPARE(alarmShown(v), (QStringList{"一件", "零件", "欠件", "  合计: -1 -2.00"}));
        v->chooseWarehouse(ids.wh2 + 1000);  // not the account's: nothing changes
        QCOMPARE(v->warehouseLabel()->text(), QStringLiteral("总仓"));

        // A threshold of 3 keeps the warehouse.
        v->askThreshold = [] { return std::optional<int>(3); };
        v->OnAlarmSettings();
        QCOMPARE(v->threshold(), 3);
        // 两件 joins with 2 pieces worth 6, so -1 becomes 1 and -2.00 becomes 4.00. The sock's 2.5
        // would also pass a threshold of 3, and its absence shows that the list is still that of
        // 总仓.
        QCOMPARE(alarmShown(v), (QStringList{"一件", "零件", "欠件", "两件", "  合计: 1 4.00"}));

        // Cancelled: read again with the same threshold.
        for (const char* t : {"ckkucun", "kucun"})
            QVERIFY(docfixture::exec(QStringLiteral("UPDATE dian.%1 SET kucun=9, zonge=27 WHERE kucun=1").arg(QLatin1String(t))));
        v->askThreshold = [] { return std::optional<int>(); };
        v->OnAlarmSettings();
        // With 9 pieces 一件 has left the list, which proves the rows were read again, and 两件 with
        // its 2 proves the threshold is still 3. The total is 0 - 2 + 2 = 0 pieces and 0 - 5 + 6 =
        // 1.00.
        QCOMPARE(alarmShown(v), (QStringList{"零件", "欠件", "两件", "  合计: 0 1.00"}));

        // The detail of 零件 in 总仓.
        addMovement(QStringLiteral("XS-9"), QStringLiteral("销售单"), zero, ids.wh1, 0, 1, 3, 0, "2024-06-01 10:00:00");
        // 零件 has moved up to row 0 now that 一件 is gone. The current row decides which product the
        // detail is opened for.
        v->frame()->grid()->setCurrentIndex(reportwindow::gridOf(v)->index(0, 1));
        v->OnShowDetail();
        QCoreApplication::processEvents();
        auto* detail = qobject_cast<CSpMingxiView*>(ScreenRegistry::lastView());
        QVERIFY(detail);
        QCOMPARE(detail->warehouseLabel()->text(), QStringLiteral("仓库:总仓"));
        QCOMPARE(detail->productLabel()->text(), QStringLiteral("商品:零件"));

        v->OnShowAll();
        QCOMPARE(v->warehouseLabel()->text(), QStringLiteral("全部仓库"));
        // Warehouse id 0 stands for all warehouses.
        QCOMPARE(v->warehouse(), qint64(0));
        // Over all warehouses the sock's 2.5 worth 10 comes in: 2.5 + 0 - 2 + 2 = 2.5 and 10 + 0 -
        // 5 + 6 = 11.00. The shirt's 8 and the 9 of 一件 stay above 3.
        QCOMPARE(alarmShown(v), (QStringList{"棉袜", "零件", "欠件", "两件", "  合计: 2.5 11.00"}));
    }

    void storedThresholdOpensWithoutTheDialog()
    {
        QVERIFY(docfixture::exec("INSERT INTO dian.kucunbj (userid, baojing) VALUES (1, 2)"));
        int asked = 0;
        CKucunbjView* v = open(std::nullopt, &asked);
        QVERIFY(v);
        QCOMPARE(asked, 0);
        QCOMPARE(alarmShown(v), (QStringList{"一件", "零件", "欠件", "两件", "  合计: 1 4.00"}));
        // The total row opens no detail.
        v->frame()->grid()->setCurrentIndex(reportwindow::gridOf(v)->index(4, 1));
        // OnShowDetail() gives no result to check, so the last view is compared before and after,
        // once pending events have run.
        const auto before = ScreenRegistry::lastView();
        v->OnShowDetail();
        QCoreApplication::processEvents();
        QCOMPARE(ScreenRegistry::lastView(), before);
    }

    void nothingListed()
    {
        // Changing dian.kucun alone is enough because the screen opens on all warehouses; the rows
        // per warehouse are in dian.ckkucun.
        QVERIFY(docfixture::exec("UPDATE dian.kucun SET kucun=50"));
        CKucunbjView* v = open(1);
        QVERIFY(v);
        QCOMPARE(alarmShown(v), QStringList{"  合计: 0 0.00"});
    }

    void ordinaryUser_data()
    {
        uitest::addExportLevels({1, 2});
    }
    void ordinaryUser()
    {
        QFETCH(int, level);
        ScriptedPrompter p;
        // The right is granted for the alarm alone, which is why the detail below is refused at
        // both levels.
        docfixture::grantRights({{stockalarm::kFunction, level}});
        CKucunbjView* v = open(1);
        QVERIFY(v);
        QVERIFY(v->frame()->grid()->isColumnHidden(reportwindow::captionColumn(v, "均价")));
        QVERIFY(v->frame()->grid()->isColumnHidden(reportwindow::captionColumn(v, "商品总价")));
        // No right for the movement detail.
        v->OnShowDetail();
        QCOMPARE(p.messages, QStringList{rights::kRefusal});
        // Drops the detail's refusal so that the messages of the export are judged by themselves.
        p.clear();
        ExcelSheet sheet;
        QString path;
        // The sheet and path are filled only when an export took place; at a level without one the
        // test ends here.
        if (!uitest::exportByLevel(v->frame(), level, p, &sheet, &path))
            return;
        QVERIFY(path.contains(QStringLiteral("/JQT_RIR_Data/Data/导出库存报警/")));
        // The file holds 均价 and 商品总价 although the grid hides both from this user. The running
        // number is not exported.
        QCOMPARE(sheet.columns, (QStringList{"商品名称", "商品编码", "商品货号", "规格", "类别", "辅助类别", "产地", "单位",
                                             "商品库存", "均价", "商品总价"}));
        // Three products and no total row.
        QCOMPARE(sheet.rows.size(), 3);
        QCOMPARE(sheet.rows[2].first(), QStringLiteral("欠件"));
        // Skips the eight descriptive columns up to 单位, leaving quantity, average price and value:
        // -2 × 2.5 = -5.
        QCOMPARE(sheet.rows[2].mid(8), (QStringList{"-2", "2.5", "-5"}));
    }

    void booksNotOpenClosesTheScreen()
    {
        ScriptedPrompter p;
        // Must come before open(), since the books are tested while the screen opens.
        QVERIFY(docfixture::exec("DELETE FROM dian.kaizhang"));
        int asked = 0;
        // An answer of 1 would let the screen open, so the null view is due to the books. The
        // count of 0 shows that they are tested before the threshold is asked for.
        QVERIFY(!open(1, &asked));
        QCOMPARE(p.messages, QStringList{stockalarm::kBooksNotOpen});
        QCOMPARE(asked, 0);
    }
};

MIRL_TEST_MAIN(TestStockAlarmScreen)
#include "tst_stockalarmscreen.moc"

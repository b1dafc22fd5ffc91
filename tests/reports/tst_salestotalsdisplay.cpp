// The product sales status on a real X server, driven as a person would: a
// search typed with Return, "选择门店" with the store taken by Return in the
// picker, then "显示明细" with the period dialog closed by Escape, which
// opens the sales lines of the product in that store for every period; and
// the monthly analysis's "销售曲线图", its choice taken by Down and Return,
// which opens the amount curve's print view.
#include "../desktop/XInput.h"
#include "ReportWindow.h"
#include "SalesTotalsFixture.h"
#include "app/Commands.h"
#include "controls/ui/XzsjdDlg.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "reports/ui/SpxsView.h"
#include "reports/ui/SpxsmxView.h"
#include "reports/ui/SpxsyueView.h"
#include "reports/ui/TuliZhibiaoDlg.h"
#include "printing/ui/PrintView.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

class TestSalesTotalsDisplay : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        frame = reportwindow::start(db);
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowActive(frame));
    }
    void cleanupTestCase() { reportwindow::stop(frame, db); }

    void searchStoreAndDetailByKeys()
    {
        const totalsfixture::Ids ids = totalsfixture::seed();
        salesfixture::addLines(ids);
        QVERIFY(ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenSpxs)));
        auto* v = qobject_cast<CSpxsView*>(ScreenRegistry::lastView());
        QVERIFY(v);
        QTRY_COMPARE(reportwindow::gridOf(v)->rowCount(), 4);  // 衬衫, 棉袜, 小计, 总计

        auto* search = v->frame()->findChild<QLineEdit*>();
        QVERIFY(search);
        QVERIFY(xinput::click(search));
        QVERIFY(xinput::type(QStringLiteral("衬衫")));
        QVERIFY(xinput::keys("Return"));
        QTRY_COMPARE(reportwindow::gridOf(v)->rowCount(), 3);

        reportwindow::whenActive<CXuanzeDlg>(this, [&](CXuanzeDlg* d) {
            QTRY_VERIFY(d->grid()->model()->rowCount() >= 2);
            for (int r = 0; r < d->grid()->model()->rowCount(); ++r)
                for (int c = 0; c < d->grid()->model()->columnCount(); ++c)
                    if (d->grid()->model()->index(r, c).data().toString() == QStringLiteral("分店"))
                        d->grid()->setCurrentIndex(d->grid()->model()->index(r, c));
            d->grid()->setFocus();
            QVERIFY(xinput::keys("Return"));
        });
        QVERIFY(xinput::click(uitest::buttonOf(v, QStringLiteral("选择门店"))));
        QTRY_COMPARE(v->warehouseLabel()->text(), QStringLiteral("分店"));
        QCOMPARE(reportwindow::cellText(v, 0, QStringLiteral("销售数量")), QStringLiteral("3"));

        reportwindow::whenActive<CXzsjdDlg>(this, [](CXzsjdDlg*) { QVERIFY(xinput::keys("Escape")); });
        QVERIFY(xinput::click(v->detailButton()));
        QTRY_VERIFY(qobject_cast<CSpxsmxView*>(ScreenRegistry::lastView()));
        auto* lines = qobject_cast<CSpxsmxView*>(ScreenRegistry::lastView());
        QTRY_COMPARE(reportwindow::columnShown(lines, QStringLiteral("单据编号")), QStringList{"LS-1"});
        QCOMPARE(lines->storeLabel()->text(), QStringLiteral("门店:分店"));
        QCOMPARE(lines->periodLabel()->text(), QStringLiteral("所有时间"));
    }

    void salesCurveChosenByKeys()
    {
        totalsfixture::seed();
        QVERIFY(ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenSpxsyue)));
        auto* v = qobject_cast<CSpxsyueView*>(ScreenRegistry::lastView());
        QVERIFY(v);
        QTRY_COMPARE(reportwindow::gridOf(v)->rowCount(), 5);  // three rows, 小计, 总计
        reportwindow::whenActive<CTuliZhibiaoDlg>(this, [](CTuliZhibiaoDlg* d) {
            d->measureCombo()->setFocus();
            QVERIFY(xinput::keys("Down"));
            QTRY_COMPARE(d->measureCombo()->currentIndex(), 1);
            QVERIFY(xinput::keys("Return"));
        });
        QVERIFY(xinput::click(uitest::buttonOf(v, QStringLiteral("销售曲线图"))));
        QTRY_VERIFY(qobject_cast<CPrintView*>(ScreenRegistry::lastView()));
        auto* print = qobject_cast<CPrintView*>(ScreenRegistry::lastView());
        QCOMPARE(print->request().title, QStringLiteral("商品月销售金额分析"));
        QCOMPARE(print->data().rows.size(), 12);
    }
};

MIRL_TEST_MAIN(TestSalesTotalsDisplay)
#include "tst_salestotalsdisplay.moc"

// The sales reports on a real X server, driven as a person would: the sales
// lines' menu opens the period dialog on today, Return takes it and lists
// today's lines; "查询条件" takes a typed product and Return; the search box
// takes a typed text and Return. The customer list's "查看明细" asks for a
// period, Escape opens the customer's lines of every period; the profit
// report takes its period with Return and a typed search.
#include "../desktop/XInput.h"
#include "ReportWindow.h"
#include "SalesFixture.h"
#include "app/Commands.h"
#include "controls/ui/XzsjdDlg.h"
#include "reports/ui/SpxsCxDlg.h"
#include "reports/ui/SpxsdwView.h"
#include "reports/ui/SpxslrView.h"
#include "reports/ui/SpxsmxView.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace salesfixture;

namespace {
// One row of the model is not a line and is taken off here: a report showing 2 lines has 3 rows.
int linesShown(CReportView* v) { return reportwindow::gridOf(v)->rowCount() - 1; }

using reportwindow::buttonOf;
}

class TestSalesDisplay : public QObject {
    Q_OBJECT
    TestDb db;
    // Null until initTestCase() has started the program; every test needs the window it points to.
    CMainFrame* frame = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        frame = reportwindow::start(db);
        QVERIFY(frame);
        // Typed keys go to the window that has the focus, so no test may begin before the frame is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(frame));
    }
    void cleanupTestCase() { reportwindow::stop(frame, db); }

    void openedFromTheMenuAndNarrowedByKeys()
    {
        const Ids ids = seed();
        addLines(ids);
        // Stamped with the current time so that the lines fall inside the period the dialog offers
        // by default.
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // One shirt and one sock: the period of today lists both, while the later query for 棉袜
        // adds just the sock to the three older ones.
        for (const qint64 spid : {ids.shirt, ids.sock})
            addLine({QStringLiteral("销售单"), "XS-T", spid, ids.customer1, ids.store1, ids.handler1, ids.cash, ids.wh1, 1,
                     0, 50, 100, 0, now});

        QDate from, to;
        // Registered before the screen is opened, because opening it is what brings up the dialog.
        // The dates are copied out before Return and compared once the view is there.
        reportwindow::whenActive<CXzsjdDlg>(this, [&](CXzsjdDlg* d) {
            from = d->fromEdit()->date();
            to = d->toEdit()->date();
            QVERIFY(xinput::keys("Return"));
        });
        QVERIFY(ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenSpxsmx)));
        auto* v = qobject_cast<CSpxsmxView*>(ScreenRegistry::lastView());
        QVERIFY(v);
        QTRY_COMPARE(linesShown(v), 2);
        QCOMPARE(from, QDate::currentDate());
        QCOMPARE(to, QDate::currentDate());

        reportwindow::whenActive<CSpxsCxDlg>(this, [&](CSpxsCxDlg* d) {
            // A failed QVERIFY returns from this lambda alone and would leave the dialog open, so
            // the guard closes it on the way out.
            auto finish = qScopeGuard([&] {
                if (d->isVisible())
                    d->reject();
            });
            // Only the start is moved; today's line in the result shows that the end still reaches
            // today.
            d->fromEdit()->setDate(QDate(2024, 1, 1));
            QVERIFY(xinput::click(d->productEdit()));
            QVERIFY(xinput::type(QStringLiteral("棉袜")));
            QVERIFY(xinput::keys("Return"));
            // Return must have closed the dialog before the lambda ends, or the guard would find
            // it visible and reject it.
            QTRY_VERIFY(!d->isVisible());
        });
        QPushButton* query = buttonOf(v, QStringLiteral("查询条件"));
        QVERIFY(query);
        QVERIFY(xinput::click(query));
        QTRY_COMPARE(linesShown(v), 4);  // XS-1, LS-1, LT-1 and today's
        QCOMPARE(v->productLabel()->text(), QStringLiteral("商品:棉袜"));

        auto* search = v->frame()->findChild<QLineEdit*>();
        QVERIFY(search);
        QVERIFY(xinput::click(search));
        QVERIFY(xinput::keys("ctrl+a"));
        // No line is both 棉袜 and 帽子, so the two lines expected below need the typed search to
        // replace the dialog's product, not to narrow it further.
        QVERIFY(xinput::type(QStringLiteral("帽子")));
        QVERIFY(xinput::keys("Return"));
        QTRY_COMPARE(linesShown(v), 2);  // XS-1 and LS-1: the dialog's period holds
    }

    void customerDetailAndProfitByKeys()
    {
        // The counts below leave no room for the XS-T lines of the test before; they rely on
        // seed() starting afresh.
        const Ids ids = seed();
        addLines(ids);
        addCost({QStringLiteral("销售单"), "XS-1", ids.sock, ids.store1, ids.handler1, 100, 60, 0, "2024-05-02 10:00:00"});
        addCost({QStringLiteral("销售单"), "XS-1", ids.hat, ids.store1, ids.handler1, 100, 70, 0, "2024-05-02 10:00:00"});
        QVERIFY(ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenSpxsdw)));
        auto* customers = qobject_cast<CSpxsdwView*>(ScreenRegistry::lastView());
        QVERIFY(customers);
        QTRY_COMPARE(reportwindow::gridOf(customers)->rowCount(), 3);  // 客户甲, 小计, 总计
        // The detail button works on the current row, so the customer's row 0 is chosen first; the
        // subtotal and total rows lie below it.
        customers->frame()->grid()->setCurrentIndex(reportwindow::gridOf(customers)->index(0, 1));
        reportwindow::whenActive<CXzsjdDlg>(this, [](CXzsjdDlg*) { QVERIFY(xinput::keys("Escape")); });
        QVERIFY(xinput::click(buttonOf(customers, QStringLiteral("查看明细"))));
        CSpxsmxView* lines = nullptr;
        // The customer list is the last view until the detail opens, so the cast yields null and
        // is tried again on every round.
        QTRY_VERIFY((lines = qobject_cast<CSpxsmxView*>(ScreenRegistry::lastView())));
        // The three lines of XS-1 and the return XT-1.
        QTRY_COMPARE(linesShown(lines), 4);
        QCOMPARE(lines->periodLabel()->text(), QStringLiteral("所有时间"));

        reportwindow::whenActive<CXzsjdDlg>(this, [](CXzsjdDlg* d) {
            d->monthRadio()->setChecked(true);
            d->yearBox()->setValue(2024);
            // The index counts from 0, so 4 is May, as the caption checked below confirms.
            d->monthBox()->setCurrentIndex(4);
            QVERIFY(xinput::keys("Return"));
        });
        QVERIFY(ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenSpxslr)));
        auto* profit = qobject_cast<CSpxslrView*>(ScreenRegistry::lastView());
        QVERIFY(profit);
        QTRY_COMPARE(linesShown(profit), 2);
        QCOMPARE(profit->periodLabel()->text(), QStringLiteral("查询时间段:2024年05月"));
        auto* search = profit->frame()->findChild<QLineEdit*>();
        QVERIFY(xinput::click(search));
        QVERIFY(xinput::type(QStringLiteral("帽子")));
        QVERIFY(xinput::keys("Return"));
        QTRY_COMPARE(linesShown(profit), 1);
        // The hat sold for 100 at a cost of 70: (100 - 70) / 100 gives 30.0 percent.
        QCOMPARE(reportwindow::cellText(profit, 1, QStringLiteral("销售毛利率")), QStringLiteral("30.0"));
    }
};

MIRL_TEST_MAIN(TestSalesDisplay)
#include "tst_salesdisplay.moc"

// The sales lines on a real X server, driven as a person would: the menu
// opens the period dialog on today, Return takes it and lists today's lines;
// "查询条件" takes a typed product and Return; the search box takes a typed
// text and Return.
#include "../desktop/XInput.h"
#include "ReportWindow.h"
#include "SalesFixture.h"
#include "app/Commands.h"
#include "controls/ui/XzsjdDlg.h"
#include "reports/ui/SpxsCxDlg.h"
#include "reports/ui/SpxsmxView.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace salesfixture;

namespace {
// Runs `act` once a modal dialog of class T is the active window: the
// dialog runs its own loop, in which this timer fires.
template <class T>
void whenActive(QObject* owner, const std::function<void(T*)>& act)
{
    auto* t = new QTimer(owner);
    QObject::connect(t, &QTimer::timeout, owner, [t, act] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!d || !d->isActiveWindow())
            return;
        t->stop();
        t->deleteLater();
        act(d);
    });
    t->start(50);
}

int linesShown(CReportView* v) { return reportwindow::gridOf(v)->rowCount() - 1; }
}

class TestSalesLinesDisplay : public QObject {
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

    void openedFromTheMenuAndNarrowedByKeys()
    {
        const Ids ids = seed();
        addLines(ids);
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        for (const qint64 spid : {ids.shirt, ids.sock})
            addLine({QStringLiteral("销售单"), "XS-T", spid, ids.customer1, ids.store1, ids.handler1, ids.cash, ids.wh1, 1,
                     0, 50, 100, 0, now});

        QDate from, to;
        whenActive<CXzsjdDlg>(this, [&](CXzsjdDlg* d) {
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

        whenActive<CSpxsCxDlg>(this, [&](CSpxsCxDlg* d) {
            auto finish = qScopeGuard([&] {
                if (d->isVisible())
                    d->reject();
            });
            d->fromEdit()->setDate(QDate(2024, 1, 1));
            QVERIFY(xinput::click(d->productEdit()));
            QVERIFY(xinput::type(QStringLiteral("棉袜")));
            QVERIFY(xinput::keys("Return"));
            QTRY_VERIFY(!d->isVisible());
        });
        QPushButton* query = nullptr;
        for (QPushButton* b : v->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("查询条件"))
                query = b;
        QVERIFY(query);
        QVERIFY(xinput::click(query));
        QTRY_COMPARE(linesShown(v), 4);  // XS-1, LS-1, LT-1 and today's
        QCOMPARE(v->productLabel()->text(), QStringLiteral("商品:棉袜"));

        auto* search = v->frame()->findChild<QLineEdit*>();
        QVERIFY(search);
        QVERIFY(xinput::click(search));
        QVERIFY(xinput::keys("ctrl+a"));
        QVERIFY(xinput::type(QStringLiteral("帽子")));
        QVERIFY(xinput::keys("Return"));
        QTRY_COMPARE(linesShown(v), 2);  // XS-1 and LS-1: the dialog's period holds
    }
};

MIRL_TEST_MAIN(TestSalesLinesDisplay)
#include "tst_saleslinesdisplay.moc"

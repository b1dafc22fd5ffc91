// The stock period summary and the stocktaking lists on a real X server,
// driven as a person would: the menu opens each screen's period dialog and
// Return takes it; 选择时间段 cancelled with Escape keeps the period; a
// stocktaking's lines open from its row and the document from the lines.
#include "../desktop/XInput.h"
#include "ReportWindow.h"
#include "app/Commands.h"
#include "controls/ui/XzsjdDlg.h"
#include "documents/DocumentSession.h"
#include "documents/kinds/Stocktaking.h"
#include "documents/ui/DanpandianView.h"
#include "reports/ui/KucunfenleiHzView.h"
#include "reports/ui/PandianMxView.h"
#include "reports/ui/PandianView.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {
using reportwindow::buttonOf;
}

// Dialogs are real here, so each answer is registered with whenActive before the step that brings
// the dialog up. Key presses and clicks arrive through the X server and take effect later, which
// is why results are mostly polled with QTRY macros instead of being read at once.
class TestStockReportsDisplay : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        frame = reportwindow::start(db);
        QVERIFY(frame);
        // Keys sent through the X server go to whichever window has the focus, so the frame must
        // be active before any test types.
        QVERIFY(QTest::qWaitForWindowActive(frame));
    }
    void cleanupTestCase() { reportwindow::stop(frame, db); }
    void cleanup() { reportwindow::closeScreens(frame); }

    void periodSummaryByKeys()
    {
        stockfixture::seed();
        // Registered ahead of the open call, which does not return while the modal dialog waits; a
        // Return sent after it would never be reached.
        reportwindow::whenActive<CXzsjdDlg>(this, [](CXzsjdDlg*) { QVERIFY(xinput::keys("Return")); });
        QVERIFY(ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenKucunfenleiHz)));
        auto* v = qobject_cast<CKucunfenleiHzView*>(ScreenRegistry::lastView());
        QVERIFY(v);
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // Return accepts the dialog's own proposal, of which only the end is checked: today up to
        // 23:59:59.
        QTRY_VERIFY(v->periodLabel()->text().endsWith(today + QStringLiteral(" 23:59:59")));
        QTRY_COMPARE(reportwindow::cellText(v, 0, "商品名称"), QStringLiteral("衬衫"));

        reportwindow::whenActive<CXzsjdDlg>(this, [](CXzsjdDlg*) { QVERIFY(xinput::keys("Escape")); });
        QVERIFY(xinput::click(buttonOf(v, QStringLiteral("选择时间段"))));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The same ending as before shows that Escape left the period alone.
        QVERIFY(v->periodLabel()->text().endsWith(today + QStringLiteral(" 23:59:59")));
        QVERIFY(xinput::click(buttonOf(v, QStringLiteral("显示全部"))));
        QTRY_COMPARE(v->periodLabel()->text(), QStringLiteral("所有时间段"));
    }

    void stocktakingToItsLinesAndDocument()
    {
        const stockfixture::Ids ids = stockfixture::seed();
        QString number;
        {
            // The scripted prompter lives only inside this block, for posting the document; the
            // screens opened afterwards meet their real dialogs. The number is copied out because
            // the session ends here too.
            ScriptedPrompter p;
            doc::DocumentSession s(doc::stocktaking(), doc::stocktakingBehaviour());
            s.open();
            s.head().warehouse = QStringLiteral("总仓");
            QVERIFY(s.setProduct(0, ids.shirt) && s.editCell(0, 0, QStringLiteral("shu"), QStringLiteral("3")) && s.OnConfirm());
            number = s.m_strPostingNumber;
        }
        reportwindow::whenActive<CXzsjdDlg>(this, [](CXzsjdDlg*) { QVERIFY(xinput::keys("Return")); });
        QVERIFY(ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenPandian)));
        auto* list = qobject_cast<CPandianView*>(ScreenRegistry::lastView());
        QVERIFY(list);
        QTRY_COMPARE(reportwindow::cellText(list, 0, "单据编号"), number);
        QVERIFY(xinput::click(buttonOf(list, QStringLiteral("查看明细"))));  // no row chosen: the first
        // The cast gives null while the list is still the last view, so this waits until the lines
        // screen has opened.
        QTRY_VERIFY(qobject_cast<CPandianMxView*>(ScreenRegistry::lastView()));
        auto* lines = qobject_cast<CPandianMxView*>(ScreenRegistry::lastView());
        QCOMPARE(lines->documentLabel()->text(), QStringLiteral("仓库:总仓   编号:") + number);
        QTRY_COMPARE(reportwindow::cellText(lines, 0, "商品名称"), QStringLiteral("衬衫"));
        QVERIFY(xinput::click(buttonOf(lines, QStringLiteral("查看单据"))));
        QTRY_VERIFY(qobject_cast<CDanpandianView*>(ScreenRegistry::lastView()));
        // The document screen must have opened the very number posted above, carried from the list
        // through the lines.
        QCOMPARE(qobject_cast<CDanpandianView*>(ScreenRegistry::lastView())->session().m_strOpenNumber, number);
    }
};

MIRL_TEST_MAIN(TestStockReportsDisplay)
#include "tst_stockreportsdisplay.moc"

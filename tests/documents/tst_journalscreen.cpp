// The journal screen: its title and period caption, reversed rows painted red
// and left out of the totals row, a period and "显示全部", and a journal of one kind.
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "documents/ui/DanLiushuiView.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace docfixture;

// The three tests share one store, and init() seeds it again with the same three journal rows
// before each test, so the exact row lists rely on no other journal row being there. Each test
// builds its own view, settles how the period question is answered, calls OnInitialUpdate() and
// then reads captions and cells back from the grid's model.
class TestJournalScreen : public QObject {
    Q_OBJECT
    TestDb db;

    static bool journalRow(const QString& number, const QString& kind, double jine, int hong, const QString& time)
    {
        // The markers %4 and %5 each stand twice in the statement and arg() fills both places, so
        // ygid1 and ygid2 get the same employee and jine and jine2 the same amount.
        return exec(QStringLiteral("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, hong, shijian, beizhu) "
                                   "VALUES (1, '%1', %2, '%3', %4, %4, 0, %5, %5, %6, '%7', '')")
                        .arg(number).arg(ids().supplier).arg(kind).arg(ids().employee).arg(jine).arg(hong).arg(time));
    }

    // The grid's texts of one column, rows in order (the totals row last).
    static QStringList column(CDanLiushuiView& v, int c)
    {
        QStringList out;
        v.frame()->waitForCount();  // the totals row comes after the page
        const QAbstractItemModel* m = v.frame()->grid()->model();
        // The totals row is a row of the model like the others, so its blank number cell becomes
        // the empty string that ends the expected lists.
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString().trimmed();
        return out;
    }

    // Whether a grid row is drawn with red text.
    static bool paintedRed(CDanLiushuiView& v, int row)
    {
        QTableView* g = v.frame()->grid();
        // visualRect() answers in viewport coordinates, so it is the viewport that is grabbed. The
        // two cells are joined into one rectangle, and the row has to be on screen for its text to
        // be in the picture.
        const QImage img = g->viewport()->grab(g->visualRect(g->model()->index(row, 2)) | g->visualRect(g->model()->index(row, 3))).toImage();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // One clearly red pixel is enough, since smoothed glyph edges blend with the
                // background. White fails on green and blue, black fails on red.
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                    return true;
            }
        return false;
    }

    static int columnOf(CDanLiushuiView& v, const QString& caption)
    {
        const QAbstractItemModel* m = v.frame()->grid()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == caption)
                return c;
        // A caption that is not found gives -1, which the first test rules out before it uses the
        // column.
        return -1;
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        // April, so the May period has to leave this row out.
        QVERIFY(journalRow("JH-A", "进货单", 100, 0, "2024-04-30 10:00:00"));
        // Reversed: its 50 shows on its own row, but the total is 100 + 20 = 120.
        QVERIFY(journalRow("JH-B", "进货单", 50, 1, "2024-05-02 10:00:00"));
        // The last second of May, which a period ending at the start of the 31st would lose.
        QVERIFY(journalRow("TH-C", "退货单", 20, 0, "2024-05-31 23:59:59"));
    }

    void reversedRowsRedAndOutOfTotals()
    {
        ScriptedPrompter p;
        CDanLiushuiView v;
        // Set before OnInitialUpdate(), because the screen's own dialog is modal and the test
        // would wait in it for an answer.
        v.choosePeriod = [](std::optional<dialect::Period>*, QString*) { return false; };  // cancelled: all periods
        v.resize(1000, 600);
        v.show();
        // paintedRed() reads real pixels, so the window has to be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.OnInitialUpdate();
        QCOMPARE(v.windowTitle(), QStringLiteral("单据流水"));
        QCOMPARE(v.m_strPeriodText, QStringLiteral("查询时间段:全部时间段"));
        const int number = columnOf(v, QStringLiteral("单据编号")), booked = columnOf(v, QStringLiteral("入账金额"));
        QVERIFY(number > 0 && booked > 0);
        QCOMPARE(column(v, number), (QStringList{"JH-A", "JH-B", "TH-C", ""}));
        // The reversed document keeps its amount on its row, but not in the total.
        QCOMPARE(column(v, booked), (QStringList{"100.00", "50.00", "20.00", "120.00"}));
        QCOMPARE(column(v, 0).last(), QStringLiteral("合计:"));
        QVERIFY(!paintedRed(v, 0));
        QVERIFY(paintedRed(v, 1));
        QVERIFY(!paintedRed(v, 2));
    }

    void periodThenShowAll()
    {
        ScriptedPrompter p;
        CDanLiushuiView v;
        // The screen's own period dialog, answered with May 2024: the caption
        // gives the month two digits, as the dialog offers it.
        bool answered = false;
        // Queued before the view opens, because the modal dialog then runs its own event loop and
        // the timer fires inside it. If another widget is active, answered stays false and the
        // check below fails.
        QTimer::singleShot(0, [&answered] {
            auto* d = qobject_cast<CXzsjdDlg*>(QApplication::activeModalWidget());
            if (!d)
                return;
            d->monthRadio()->setChecked(true);
            d->yearBox()->setValue(2024);
            // The index counts from 0, so 4 is May.
            d->monthBox()->setCurrentIndex(4);
            d->accept();
            answered = true;
        });
        v.show();
        v.OnInitialUpdate();
        QVERIFY(answered);
        const int number = columnOf(v, QStringLiteral("单据编号"));
        QCOMPARE(v.m_strPeriodText, QStringLiteral("查询时间段:2024年05月"));
        QCOMPARE(column(v, number), (QStringList{"JH-B", "TH-C", ""}));
        v.OnShowAll();
        QCOMPARE(v.m_strPeriodText, QStringLiteral("查询时间段:全部时间段"));
        QCOMPARE(column(v, number), (QStringList{"JH-A", "JH-B", "TH-C", ""}));
        // Cancelling the period dialog keeps the conditions.
        v.choosePeriod = [](std::optional<dialect::Period>*, QString*) { return false; };
        v.OnSelectPeriod();
        QCOMPARE(column(v, number), (QStringList{"JH-A", "JH-B", "TH-C", ""}));
    }

    void journalOfOneKind()
    {
        ScriptedPrompter p;
        theApp.m_strFindDocKind = QStringLiteral("进货单");
        CDanLiushuiView v;
        // The constructor takes the kind and empties the global, so a view opened later is not
        // limited to it.
        QVERIFY(theApp.m_strFindDocKind.isEmpty());
        v.choosePeriod = [](std::optional<dialect::Period>*, QString*) { return false; };
        v.show();
        v.OnInitialUpdate();
        QCOMPARE(v.windowTitle(), QStringLiteral("进货单流水"));
        const int number = columnOf(v, QStringLiteral("单据编号"));
        QCOMPARE(column(v, number), (QStringList{"JH-A", "JH-B", ""}));
        // Showing all lifts the period but not the kind: TH-C stays out.
        v.OnShowAll();
        QCOMPARE(column(v, number), (QStringList{"JH-A", "JH-B", ""}));
    }
};

MIRL_TEST_MAIN(TestJournalScreen)
#include "tst_journalscreen.moc"

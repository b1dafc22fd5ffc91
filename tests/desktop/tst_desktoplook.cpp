// What the program looks like on a real X server (a private Xvfb), set up as
// the program sets itself up: Ctrl+F4 typed through the X server closes the
// screen in front; the period dialog's calendar pops up with Chinese month
// and day names under any system locale; a disabled button is drawn apart
// from an enabled one (the pixels on the screen); a document's totals row is
// drawn shaded, the exchange's totals in orange-red, and a document screen's
// close button shows its tip, as every grid shows its own over its rows and
// below them; the monthly sales analysis shows no column without a caption; a
// wait box is named after the program in the window list; a report's
// "快速查询" picture is lit while the mouse rests on it.
#include "XInput.h"
#include "../reports/ReportWindow.h"
#include "../reports/SalesTotalsFixture.h"
#include "documents/RetailFixture.h"
#include "documents/retail/RetailTexts.h"
#include "app/Commands.h"
#include "app/ui/AppLook.h"
#include "app/ui/MainFrame.h"
#include "app/ui/QtTranslations.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/SignInDlgs.h"
#include "app/ui/TabGroups.h"
#include "app/ui/WindowStartupUi.h"
#include "app/ui/WindowTitles.h"
#include "controls/ui/DengdaiDlg.h"
#include "controls/ui/XzsjdDlg.h"
#include "documents/ui/DanlinshouTuiDlg.h"
#include "documents/ui/DocumentEditor.h"
#include "masterdata/ui/LeiDlg.h"
#include "masterdata/ui/ShangpinView.h"
#include "reports/ui/SpxsyueView.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolTip>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

Q_DECLARE_METATYPE(std::function<QDialog*(QWidget*)>)

namespace {
const QRegularExpression kChineseOnly(QStringLiteral("^[\\x{4e00}-\\x{9fff}]+$"));

// The button as the X server shows it.
QImage onScreen(QWidget* w)
{
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return w->screen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
}

// Whether any pixel of the image is of the colour asked for.
bool anyPixel(const QImage& img, const std::function<bool(const QColor&)>& is)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (is(QColor(img.pixel(x, y))))
                return true;
    return false;
}

int darkest(const QImage& img)
{
    int least = 255;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            least = qMin(least, qGray(img.pixel(x, y)));
    return least;
}

// The tip on show, or nullptr.
QWidget* tipShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            return w;
    return nullptr;
}

// The mouse, brought to rest on `at` of `w` from outside the program's
// windows, shows `tip` in blue text; on failure the running test fails.
void restsWithTip(QWidget* w, const QPoint& at, const QString& tip)
{
    QToolTip::hideText();
    QCursor::setPos(0, w->screen()->geometry().bottom());
    QTRY_VERIFY(!tipShown());
    QCursor::setPos(w->mapToGlobal(at));
    QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), tip, 5000);
    QWidget* label = tipShown();
    QVERIFY(label);
    QTest::qWait(100);  // drawn
    QVERIFY2(anyPixel(onScreen(label), [](const QColor& px) { return px.blue() > 200 && px.red() < 60 && px.green() < 60; }),
             "the tip's text is blue");
}

// The mouse, moved on to `at` of `w` while the tip shows, rests there: the
// tip still shows `tip` once a tip has had time to come or to go.
void movesOnWithTip(QWidget* w, const QPoint& at, const QString& tip)
{
    QCursor::setPos(w->mapToGlobal(at));
    QTest::qWait(800);
    QVERIFY2(tipShown(), "the tip went");
    QCOMPARE(QToolTip::text(), tip);
}

// The title the X server holds for a window (what a window list shows).
QString xTitle(QWidget* w)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(w->winId())});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
}

class TestDesktopLook : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;

    int screens() const { return frame->mdiArea()->subWindowList().size() - 1; }
    QWidget* open(const char* command)
    {
        if (!ScreenRegistry::open(QString::fromLatin1(command)))
            return nullptr;
        QWidget* view = ScreenRegistry::lastView();
        if (!QTest::qWaitFor([&] { return frame->mdiArea()->activeSubWindow() && frame->mdiArea()->activeSubWindow()->widget() == view; }))
            return nullptr;
        return view;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // As the program starts (app/ui/Program.cpp); the tests run under LANG=C.UTF-8.
        useChineseLocale();
        nameUntitledWindows(*qApp, CMainFrame::kTitle);
        frame = reportwindow::start(db);
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowActive(frame));
        const totalsfixture::Ids ids = totalsfixture::seed();
        Q_UNUSED(ids);
    }
    void cleanupTestCase() { reportwindow::stop(frame, db); }
    void cleanup() { reportwindow::closeScreens(frame); }

    void ctrlF4ClosesTheScreenInFront()
    {
        QWidget* warehouses = open(cmd::OnOpenCangku);
        QVERIFY(warehouses);
        QVERIFY(open(cmd::OnOpenShangpin));
        QCOMPARE(screens(), 2);
        QVERIFY(xinput::keys(QStringLiteral("ctrl+F4")));
        QTRY_COMPARE(screens(), 1);
        QCOMPARE(theApp.m_listViews, QList<QObject*>{warehouses});
        QMdiSubWindow* rest = frame->mdiArea()->subWindowList().last();
        QCOMPARE(rest->widget(), warehouses);
        frame->tabGroups()->activate(rest);
        QTRY_COMPARE(frame->mdiArea()->activeSubWindow(), rest);
        QVERIFY(xinput::keys(QStringLiteral("ctrl+F4")));
        QTRY_COMPARE(screens(), 0);
        QVERIFY(frame->navigationFrame()->isVisible());
    }

    void calendarSpeaksChinese()
    {
        CXzsjdDlg dlg(frame);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QDateEdit* from = dlg.fromEdit();
        QVERIFY(from->calendarPopup());
        from->setDate(QDate(2026, 1, 15));
        QVERIFY(xinput::click(from, 1, QPoint(from->width() - 8, from->height() / 2)));  // its arrow
        QCalendarWidget* calendar = from->calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month);
        QCOMPARE(month->text(), QStringLiteral("一月"));
        auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(days);
        QStringList names;
        for (int c = 0; c < days->model()->columnCount(); ++c) {
            const QString name = days->model()->index(0, c).data().toString();
            if (!name.isEmpty())
                names << name;
        }
        QCOMPARE(names.size(), 7);
        for (const QString& name : names)
            QVERIFY2(kChineseOnly.match(QString(name).remove(QLatin1Char(' '))).hasMatch(), qPrintable(names.join(',')));
        QVERIFY(xinput::keys(QStringLiteral("Escape")));
        QTRY_VERIFY(!calendar->isVisible());
        dlg.reject();
    }

    // Two buttons alike but for the one's state: on the screen the disabled
    // one differs, its caption fainter than the enabled one's.
    void disabledButtonIsDrawnApart()
    {
        QWidget window;
        auto* lay = new QHBoxLayout(&window);
        auto* enabled = new QPushButton(QStringLiteral("确定"), &window);
        auto* disabled = new QPushButton(QStringLiteral("确定"), &window);
        for (QPushButton* b : {enabled, disabled}) {
            b->setFocusPolicy(Qt::NoFocus);
            b->setFixedSize(120, 36);
            lay->addWidget(b);
        }
        disabled->setEnabled(false);
        window.move(frame->geometry().center());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(200);
        const QImage on = onScreen(enabled), off = onScreen(disabled);
        QCOMPARE(on.size(), off.size());
        QVERIFY(on != off);
        QVERIFY2(darkest(off) > darkest(on) + 40, qPrintable(QStringLiteral("darkest %1 / %2").arg(darkest(on)).arg(darkest(off))));
    }
    // The tests run as on a GNOME desktop (its theme orders buttons 取消
    // before 确定); a dialog's buttons still stand in its form's order, and
    // in the program's colours, before the main window (the start-up's
    // sign-in and its first change of password, in a program that has not
    // yet worn its look) as after it.
    void dialogButtonsStandInTheFormsOrder_data()
    {
        QTest::addColumn<bool>("beforeMain");
        QTest::addColumn<std::function<QDialog*(QWidget*)>>("make");
        QTest::addColumn<QString>("ok");
        QTest::newRow("选择时间段") << false << std::function<QDialog*(QWidget*)>([](QWidget* f) { return new CXzsjdDlg(f); })
                               << QStringLiteral("确定");
        QTest::newRow("用户登录") << true << std::function<QDialog*(QWidget*)>([](QWidget*) { return new CDengluDlg; })
                              << QStringLiteral("登录");
        QTest::newRow("修改密码") << true << std::function<QDialog*(QWidget*)>([](QWidget*) { return new CMimaDlg; })
                              << QStringLiteral("修改");
    }
    void dialogButtonsStandInTheFormsOrder()
    {
        QFETCH(bool, beforeMain);
        QFETCH(std::function<QDialog*(QWidget*)>, make);
        QFETCH(QString, ok);
        QCOMPARE(qgetenv("XDG_CURRENT_DESKTOP"), QByteArray("GNOME"));
        const QColor programWindow = QApplication::palette().color(QPalette::Window);
        auto wearAgain = qScopeGuard([] { applook::apply(applook::stored()); });
        std::unique_ptr<WindowStartupUi> startup;
        if (beforeMain) {
            // As the program starts: the desktop's own style and colours.
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            QApplication::setPalette(QApplication::style()->standardPalette());
            QVERIFY(QApplication::palette().color(QPalette::Window) != programWindow);
            startup = std::make_unique<WindowStartupUi>();
        }
        ScriptedPrompter prompts;
        std::unique_ptr<QDialog> dlg(make(frame));
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QPushButton* accept = nullptr;
        QPushButton* cancel = nullptr;
        for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
            if (b->text() == ok)
                accept = b;
            else if (b->text() == QStringLiteral("取消"))
                cancel = b;
        }
        QVERIFY(accept && cancel);
        QVERIFY2(accept->mapTo(dlg.get(), QPoint()).x() < cancel->mapTo(dlg.get(), QPoint()).x(),
                 qPrintable(ok + QStringLiteral(" stands after 取消")));
        QCOMPARE(dlg->palette().color(QPalette::Window), programWindow);
        dlg->reject();
    }

    // The stock report's "快速查询" picture on the screen: white words on a
    // blue face, lit while the mouse rests on it, plain again once it leaves.
    void findPictureLightsUnderTheMouse()
    {
        QWidget* view = open(cmd::OnOpenKucun);
        QVERIFY(view);
        QPushButton* picture = nullptr;
        for (QPushButton* b : view->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("快速查询"))
                picture = b;
        QVERIFY(picture);
        QTRY_VERIFY(picture->isVisible());
        QCOMPARE(picture->size(), QSize(70, 30));
        const auto pointTo = [](const QPoint& at) {
            return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                                 QString::number(at.y())}) == 0;
        };
        QVERIFY(pointTo(view->mapToGlobal(QPoint(view->width() / 2, view->height() / 2))));
        QTRY_VERIFY(!picture->underMouse());
        QTest::qWait(200);
        const QImage plain = onScreen(picture);
        const QColor face(plain.pixel(plain.width() / 2, 4));  // above the words
        QVERIFY2(face.blue() > face.red() + 60, qPrintable(face.name()));
        QVERIFY(anyPixel(plain, [](const QColor& c) { return qMin(c.red(), qMin(c.green(), c.blue())) > 235; }));
        QVERIFY(pointTo(picture->mapToGlobal(picture->rect().center())));
        QTRY_VERIFY(picture->underMouse());
        QTest::qWait(200);
        const QColor lit(onScreen(picture).pixel(plain.width() / 2, 4));
        QVERIFY2(qGray(lit.rgb()) > qGray(face.rgb()) + 20, qPrintable(face.name() + " / " + lit.name()));
        QVERIFY(pointTo(view->mapToGlobal(QPoint(view->width() / 2, view->height() / 2))));
        QTRY_VERIFY(onScreen(picture) == plain);
    }

    // On the screen: the sales document's totals row shaded RGB(250,240,230)
    // beside its plain "合 计:"; the exchange's totals figures in orange-red;
    // the mouse resting on a document screen's close button shows "关闭" in
    // blue, after the short delay every screen's tips have.
    void documentTotalsInTheirColours()
    {
        auto* sale = qobject_cast<CDocumentEditor*>(open(cmd::OnOpenDanxs));
        QVERIFY(sale);
        QTest::qWait(200);
        QTableWidget* t = sale->totals();
        const QImage row = onScreen(t->viewport());
        const QRect amount = t->visualItemRect(t->item(0, sale->columnOf(QStringLiteral("jine"))));
        const QRect caption = t->visualItemRect(t->item(0, 0));
        QCOMPARE(QColor(row.pixel(amount.left() + 2, amount.top() + 2)), QColor(250, 240, 230));
        QVERIFY(QColor(row.pixel(caption.left() + 2, caption.top() + 2)) != QColor(250, 240, 230));

        QPushButton* close = sale->closeButton();
        QVERIFY(close->isVisible());
        restsWithTip(close, close->rect().center(), QStringLiteral("关闭"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(close->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, close), 200);

        auto* exchange = qobject_cast<CDocumentEditor*>(open(cmd::OnOpenDanXsHuan));
        QVERIFY(exchange);
        QTest::qWait(200);
        for (int list : {0, 1})
            for (QLabel* figure : {exchange->quantityTotal(list), exchange->amountTotal(list)}) {
                QVERIFY(figure && figure->isVisible());
                QVERIFY2(anyPixel(onScreen(figure),
                                  [](const QColor& px) { return px.red() > 180 && px.green() < 110 && px.blue() < 60; }),
                         qPrintable(figure->text()));
            }
    }

    // The mouse resting on a grid shows the grid's tip, blue and after the
    // same short delay as every other tip: on a row and on the empty ground
    // below the rows; for the lists, a document's lines, a dialog's grid and
    // the counter's.
    void gridsShowTheirTips_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("tip");
        const QString lines = QStringLiteral("双击选中编辑,按Delete键删除");
        QTest::newRow("product list") << "product list" << QStringLiteral("单击列表标题排序,双击选中修改");
        QTest::newRow("purchase receipt") << "purchase receipt" << lines;
        QTest::newRow("category dialog") << "category dialog" << QStringLiteral("单击列表类别按新增可复制该类别的所有子类别!");
        QTest::newRow("counter sale") << "counter sale" << lines;
        QTest::newRow("counter return") << "counter return" << lines;
    }
    void gridsShowTheirTips()
    {
        QFETCH(QString, grid);
        QFETCH(QString, tip);
        const auto rest = [&](QAbstractItemView* view) {
            QVERIFY(view && view->isVisible());
            QCOMPARE(view->toolTip(), tip);
            QWidget* ground = view->viewport();
            QCOMPARE(ground->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, ground), 200);
            const int rows = view->model()->rowCount();
            QVERIFY(rows > 0);
            int column = 0;
            while (column + 1 < view->model()->columnCount() && view->visualRect(view->model()->index(0, column)).width() < 4)
                ++column;  // hidden
            const QPoint row = view->visualRect(view->model()->index(0, column)).center();
            // The ground below the rows; on a grid that its rows fill, a row further down.
            const int below = view->visualRect(view->model()->index(rows - 1, column)).bottom() + 8;
            const QPoint empty(ground->width() / 2, below < ground->height() - 2 ? (below + ground->height()) / 2 : ground->height() - 12);
            QVERIFY(view->visualRect(view->indexAt(empty)) != view->visualRect(view->indexAt(row)));
            // Come from outside, the mouse rests on a row, then moves on over the grid.
            restsWithTip(ground, row, tip);
            if (QTest::currentTestFailed())
                return;
            movesOnWithTip(ground, empty, tip);
            if (QTest::currentTestFailed())
                return;
            movesOnWithTip(ground, row, tip);
            if (QTest::currentTestFailed())
                return;
            // And straight onto the ground.
            restsWithTip(ground, empty, tip);
        };
        if (grid == QLatin1String("product list")) {
            auto* v = qobject_cast<CShangpinView*>(open(cmd::OnOpenShangpin));
            QVERIFY(v);
            QTRY_VERIFY(v->frame()->grid()->model()->rowCount() > 0);
            rest(v->frame()->grid());
        } else if (grid == QLatin1String("purchase receipt")) {
            auto* v = qobject_cast<CDocumentEditor*>(open(cmd::OnOpenDanJin));
            QVERIFY(v);
            rest(v->grid());
        } else {
            ScriptedPrompter prompts;
            std::unique_ptr<QDialog> dlg;
            if (grid == QLatin1String("category dialog")) {
                dlg = std::make_unique<CLeiDlg>(frame);
            } else {
                retailfixture::setOption(retail::msg::kReceiptRequired, false);
                auto counter = grid == QLatin1String("counter sale") ? std::make_unique<CDanlinshouDlg>(frame)
                                                                      : std::make_unique<CDanlinshouTuiDlg>(frame);
                QVERIFY(counter->OnInitDialog());
                dlg = std::move(counter);
            }
            bool done = false;
            QTimer::singleShot(0, this, [&] {
                auto finish = qScopeGuard([&] { dlg->reject(); });
                QVERIFY(uitest::activeModal<QDialog>());
                if (auto* categories = qobject_cast<CLeiDlg*>(dlg.get()))
                    rest(categories->grid());
                else
                    rest(static_cast<CDanlinshouDlg*>(dlg.get())->grid());
                done = true;
            });
            if (auto* categories = qobject_cast<CLeiDlg*>(dlg.get()))
                categories->DoModal();
            else
                static_cast<CDanlinshouDlg*>(dlg.get())->DoModal();
            QVERIFY2(done, qPrintable(prompts.shown.join('|')));
        }
    }

    void monthlyAnalysisHasNoUnlabelledColumn()
    {
        auto* v = qobject_cast<CSpxsyueView*>(open(cmd::OnOpenSpxsyue));
        QVERIFY(v);
        QTRY_VERIFY(reportwindow::gridOf(v)->rowCount() > 2);
        QTableView* grid = v->frame()->grid();
        QHeaderView* header = grid->horizontalHeader();
        QStringList shown;
        for (int visual = 0; visual < header->count(); ++visual) {
            const int section = header->logicalIndex(visual);
            if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
                continue;
            const QString caption = grid->model()->headerData(section, Qt::Horizontal).toString().trimmed();
            QVERIFY2(!caption.isEmpty(), qPrintable(QStringLiteral("column %1 has no caption").arg(section)));
            shown << caption;
        }
        QCOMPARE(shown.mid(0, 2), (QStringList{QStringLiteral("序号"), QStringLiteral("商品名称")}));
    }

    void waitBoxIsNamedAfterTheProgram()
    {
        CDengdaiDlg wait(frame, QStringLiteral("正在处理数据,请稍候..."));
        QVERIFY(QTest::qWaitForWindowExposed(&wait));
        QTRY_COMPARE(xTitle(&wait), CMainFrame::kTitle);
        QCOMPARE(xTitle(frame), CMainFrame::kTitle);
    }
};

MIRL_TEST_MAIN(TestDesktopLook)
#include "tst_desktoplook.moc"

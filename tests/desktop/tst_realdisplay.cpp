// The main window on a real X server (a private Xvfb): what the offscreen
// platform cannot show. A screen opened beside others comes to the front and
// the event loop comes to rest; keys typed into a modal dialog, a pick list
// and a grid cell land where the focus is; the print view of a posting is the
// active screen; a card-paid sale taken back at the counter, its card valid
// or made void, and taken over again for what is left after a return of
// part; a return refused with 抹零 ticked, then posted exact once it is
// unticked; F3 at the counter before the books are opened opens them. Keys and clicks go through the X server (xdotool).
#include "XInput.h"
#include "ModalSteps.h"
#include "documents/ScreenDriver.h"
#include "documents/DocFixture.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/ChildFrame.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/picker/PickerModel.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "documents/RetailFixture.h"
#include "documents/RetailReturnFixture.h"
#include "controls/ui/picker/DjksczDlg.h"
#include "documents/retail/RetailTexts.h"
#include "documents/retail/UnsettledSales.h"
#include "app/ui/MessageBoxPrompter.h"
#include "controls/ListPager.h"
#include "controls/ui/ListFrame.h"
#include "documents/ui/DanlinshouJcView.h"
#include "documents/ui/DanJinView.h"
#include "documents/ui/DocumentEditor.h"
#include "documents/ui/DanlinshouTuiDlg.h"
#include "documents/ui/DocumentGrid.h"
#include "masterdata/Books.h"
#include "masterdata/OpeningBalances.h"
#include "masterdata/ui/KaizhangDlg.h"
#include "masterdata/ui/ShangpinDlg.h"
#include "printing/PrintFixtures.h"
#include "printing/ui/PrintView.h"
#include "printing/ui/ReceiptOutput.h"
#include "reports/ui/KucunView.h"
#include "support/CountGate.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QLabel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace docfixture;
using uitest::activeModal;

namespace {
// Counts what the event loop delivers: an idle program gets a handful of
// events a second (the clock, a cursor blinking), a storm thousands.
class EventCounter : public QObject {
public:
    int total = 0;
    int stateChanges = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        ++total;
        if (e->type() == QEvent::WindowStateChange)
            ++stateChanges;
        return false;
    }
};

// The open editor of a cell of `g`, or nullptr.
QLineEdit* cellEditor(QTableWidget* g)
{
    auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return e && e->parentWidget() == g->viewport() ? e : nullptr;
}

// The posted counter sale `sale` taken over into the return: its number
// typed into the dialog that 零售单 opens.
void takeOverByKeys(CDanlinshouTuiDlg& dlg, const QString& sale)
{
    screendriver::onNext<CDjksczDlg>([sale](CDjksczDlg*) {
        QVERIFY(xinput::type(sale));
        QVERIFY(xinput::keys("Return"));
    });
    QVERIFY(xinput::click(dlg.loadSaleButton()));
}

// The frame whose screen is painted in the middle of the main window's
// screen area: the one the user sees.
QMdiSubWindow* frameShown(QMdiArea* area)
{
    QWidget* w = area->viewport()->childAt(area->viewport()->rect().center());
    while (w && !qobject_cast<QMdiSubWindow*>(w))
        w = w->parentWidget();
    return qobject_cast<QMdiSubWindow*>(w);
}
}

class TestRealDisplay : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;

    QMdiArea* area() const { return frame->mdiArea(); }

    void closeScreens() { uitest::closeScreens(frame); }

    // The lines grid of `screen` ("receipt", "sale", "counter sale" or
    // "counter return", the counter's switch `keptBy` off) with 可乐 typed
    // into its product entry: `act` runs on it while it is shown.
    using ColumnOf = std::function<int(const QString&)>;
    using LinesAct = std::function<void(QTableWidget*, const ColumnOf&, doc::DocumentSession&)>;
    void withOneLine(const QString& screen, const QString& keptBy, const LinesAct& act)
    {
        const auto enterProduct = [](QLineEdit* entry) {
            QVERIFY(xinput::click(entry));
            QVERIFY(xinput::type(QStringLiteral("可乐")));
            QVERIFY(xinput::keys("Return"));
        };
        if (screen == QLatin1String("receipt") || screen == QLatin1String("sale")) {
            auto* v = qobject_cast<CDocumentEditor*>(open(screen == QLatin1String("sale") ? cmd::OnOpenDanxs : cmd::OnOpenDanJin));
            QVERIFY(v);
            enterProduct(v->searchEdit());
            act(v->grid(), [v](const QString& f) { return v->columnOf(f); }, v->session());
            return;
        }
        const bool counterReturn = screen == QLatin1String("counter return");
        if (counterReturn)
            counterreturn::seed();  // the return's switches as a new account has them
        else
            retailfixture::seedCounter(true);
        counterreturn::setOption(retail::msg::kReceiptRequired, false);
        if (!keptBy.isEmpty())
            retailfixture::setOption(keptBy, false, counterReturn ? QStringLiteral("lingshoutui") : QStringLiteral("lingshou"));
        atCounter(counterReturn, [&](CDanlinshouDlg* dlg) {
            enterProduct(dlg->entryEdit());
            act(dlg->grid(), [dlg](const QString& f) { return dlg->columnOf(f); }, dlg->counter().session());
        });
    }

    // Runs `act` on a new counter sale (or return) once it is the active
    // modal window, then closes the counter, the main window active again.
    void atCounter(bool counterReturn, const std::function<void(CDanlinshouDlg*)>& act)
    {
        xinput::WindowManagerStandIn wm;
        std::unique_ptr<CDanlinshouDlg> dlg =
            counterReturn ? std::make_unique<CDanlinshouTuiDlg>(frame) : std::make_unique<CDanlinshouDlg>(frame);
        QVERIFY(dlg->OnInitDialog());
        bool ran = false;
        QTimer::singleShot(0, this, [&] {
            auto finish = qScopeGuard([&] { dlg->reject(); });
            QVERIFY(activeModal<CDanlinshouDlg>());
            act(dlg.get());
            ran = true;
        });
        dlg->DoModal();
        QVERIFY(ran);
    }

    // Opens a command's screen and waits until it is the one in front.
    QWidget* open(const char* command)
    {
        if (!ScreenRegistry::open(QString::fromLatin1(command)))
            return nullptr;
        QWidget* view = ScreenRegistry::lastView();
        const QString what = QStringLiteral("the screen of %1 (%2) to come to the front")
                                 .arg(QLatin1String(command), QLatin1String(view ? view->metaObject()->className() : "none"));
        if (!testwait::until(what, [&] { return area()->activeSubWindow() && area()->activeSubWindow()->widget() == view; }))
            return nullptr;
        return view;
    }

private Q_SLOTS:
    void initTestCase()
    {
        openDatabase(db);
        seedStore();
        QVERIFY((frame = uitest::startMainWindow()));
    }
    void cleanupTestCase()
    {
        uitest::endMainWindow(frame);
        db.tearDown();
    }
    void init()
    {
        seedStore();
        QVERIFY(exec("INSERT INTO dian.danwei (userid, danwei, lei, pinyin) VALUES (1, '杭州供货商', '往来单位', 'HZGHS')"));
    }
    void cleanup() { closeScreens(); }

    void screensComeToTheFrontAndTheLoopRests_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("two screens") << QStringList{cmd::OnOpenCangku, cmd::OnOpenDanJin};
        QTest::newRow("three screens") << QStringList{cmd::OnOpenCangku, cmd::OnOpenDanJin, cmd::OnOpenShangpin};
    }
    void screensComeToTheFrontAndTheLoopRests()
    {
        QFETCH(QStringList, commands);
        for (const QString& c : commands) {
            QWidget* view = open(qPrintable(c));
            QVERIFY2(view, qPrintable(c));
            QTest::qWait(100);
            QCOMPARE(area()->activeSubWindow()->widget(), view);
            QVERIFY(area()->activeSubWindow()->isMaximized());
            QCOMPARE(frameShown(area()), area()->activeSubWindow());
        }
        EventCounter counter;
        qApp->installEventFilter(&counter);
        QTest::qWait(1000);
        qApp->removeEventFilter(&counter);
        QCOMPARE(counter.stateChanges, 0);
        QVERIFY2(counter.total < 200, qPrintable(QStringLiteral("%1 events in a second").arg(counter.total)));
    }

    // A product typed into the product dialog opened over two screens: every
    // character lands where the focus is, Chinese and the decimal point too.
    void typingReachesAModalDialog()
    {
        QVERIFY(open(cmd::OnOpenCangku));
        QVERIFY(open(cmd::OnOpenDanJin));
        CShangpinDlg dlg(frame);
        QStringList typed;
        QTimer::singleShot(0, this, [&] {
            auto finish = qScopeGuard([&] { dlg.reject(); });
            QVERIFY(activeModal<CShangpinDlg>());
            QVERIFY(dlg.isAncestorOf(QApplication::focusWidget()));
            QVERIFY(xinput::click(dlg.edit("spming")));
            QVERIFY(xinput::type(QStringLiteral("可口可乐cola")));
            QVERIFY(xinput::click(dlg.edit("chandi")));
            QVERIFY(xinput::type(QStringLiteral("杭州")));
            QVERIFY(xinput::click(dlg.edit("chengjiao")));
            QVERIFY(xinput::keys("ctrl+a"));
            QVERIFY(xinput::type(QStringLiteral("1.20")));
            typed << dlg.edit("spming")->text() << dlg.edit("chandi")->text() << dlg.edit("chengjiao")->text();
        });
        dlg.DoModal();
        QCOMPARE(typed, (QStringList{"可口可乐cola", "杭州", "1.20"}));
    }

    // The product pick list answers the keyboard: the search text typed, Enter
    // searches, Down and Enter on the row choose it; the cell editor opened
    // right after it closes gets the keys.
    void pickListAndCellEditorTakeTheKeys()
    {
        auto* v = qobject_cast<CDanJinView*>(open(cmd::OnOpenDanJin));
        QVERIFY(v);
        const int qty = v->columnOf("shu"), name = v->columnOf("spming");
        QString chosen;
        QTimer::singleShot(0, this, [&] {
            auto* d = activeModal<CXuanzeDlg>();
            QVERIFY(d);
            auto finish = qScopeGuard([&] {
                if (d->isVisible())
                    d->reject();
            });
            QVERIFY(xinput::click(d->searchEdit()));
            QVERIFY(xinput::type(QStringLiteral("雪碧")));
            QVERIFY(xinput::keys("Return"));
            QTRY_COMPARE(d->model()->rowCount(), 1);
            QVERIFY(xinput::click(d->grid()));
            QVERIFY(xinput::keys("Home Return"));
            QTRY_VERIFY(!d->isVisible());
            chosen = d->m_strId;
        });
        v->OnDblClickGrid(0, name);
        QCOMPARE(chosen, QString::number(ids().product2));
        QCOMPARE(v->grid()->item(0, name)->text(), QStringLiteral("雪碧"));

        // Straight after the pick list: the quantity cell's editor takes the keys.
        v->grid()->setCurrentCell(0, qty);
        v->grid()->editItem(v->grid()->item(0, qty));
        QVERIFY(xinput::keys("ctrl+a"));
        QVERIFY(xinput::type(QStringLiteral("12")));
        QVERIFY(xinput::keys("Return"));
        QTRY_COMPARE(v->grid()->item(0, qty)->text(), QStringLiteral("12"));
    }

    // A figure cell takes what is typed in place of what it held, however its
    // editor was reached: a double click, Tab from the editor of the cell
    // before it (a new figure typed there, so the line is worked out again
    // under the open editor), or the arrow keys and then typing. Every
    // document grid has the same editor: the receipt's price after the
    // quantity, the sale's amount after the deal price.
    void typingIntoACellReplacesIt_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("reach");
        for (const char* reach : {"double click", "Tab", "arrow keys"}) {
            QTest::addRow("receipt, %s", reach) << QString::fromLatin1(cmd::OnOpenDanJin) << "shu" << "jia" << reach;
            QTest::addRow("sale, %s", reach) << QString::fromLatin1(cmd::OnOpenDanxs) << "jia" << "jine" << reach;
        }
    }
    void typingIntoACellReplacesIt()
    {
        QFETCH(QString, command);
        QFETCH(QString, before);
        QFETCH(QString, field);
        QFETCH(QString, reach);
        auto* v = qobject_cast<CDocumentEditor*>(open(qPrintable(command)));
        QVERIFY(v);
        QTableWidget* g = v->grid();
        const int from = v->columnOf(before), to = v->columnOf(field);
        QCOMPARE(to, from + 1);
        QVERIFY(xinput::click(v->searchEdit()));
        QVERIFY(xinput::type(QStringLiteral("可乐")));
        QVERIFY(xinput::keys("Return"));
        QTRY_COMPARE(g->item(0, v->columnOf("spming"))->text(), QStringLiteral("可乐"));
        screendriver::typeCell(g, 0, v->columnOf("jia"), "4");
        QTRY_COMPARE(g->item(0, to)->text(), QStringLiteral("4"));
        const auto center = [g](int column) { return g->visualItemRect(g->item(0, column)).center(); };
        const auto editor = [g] {
            auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return e && e->parentWidget() == g->viewport() ? e : nullptr;
        };

        if (reach == QLatin1String("double click")) {
            QVERIFY(xinput::click(g->viewport(), 2, center(to)));
        } else if (reach == QLatin1String("Tab")) {
            QVERIFY(xinput::click(g->viewport(), 2, center(from)));
            QTRY_VERIFY(editor());
            QVERIFY(xinput::keys("ctrl+a"));
            QVERIFY(xinput::type(QStringLiteral("5")));
            QVERIFY(xinput::keys("Tab"));
            QTRY_COMPARE(g->item(0, from)->text(), QStringLiteral("5"));
        } else {
            QVERIFY(xinput::click(g->viewport(), 1, center(from)));
            QVERIFY(xinput::keys("Right"));
            QTRY_COMPARE(g->currentColumn(), to);
        }
        if (reach != QLatin1String("arrow keys")) {
            QTRY_VERIFY(editor());
            QTest::qWait(100);  // the line worked out again after the cell before
            QVERIFY(editor());
            QVERIFY(!editor()->text().isEmpty());
            QCOMPARE(editor()->text(), g->item(0, to)->text());
            QCOMPARE(editor()->selectedText(), editor()->text());
        }
        QVERIFY(xinput::type(QStringLiteral("4.2")));
        QVERIFY(xinput::keys("Return"));
        QTRY_COMPARE(g->item(0, to)->text(), QStringLiteral("4.2"));
    }

    // Enter in an empty product entry, from the keyboard: the pick list opens
    // over every product (the store has two), and no line is added.
    void enterOnAnEmptyEntryListsEveryProduct_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("loss report") << QString::fromLatin1(cmd::OnOpenBaosunDan);
        QTest::newRow("transfer") << QString::fromLatin1(cmd::OnOpenDiaoboDan);
        QTest::newRow("sales return") << QString::fromLatin1(cmd::OnOpenDanxsTui);
        QTest::newRow("exchange") << QString::fromLatin1(cmd::OnOpenDanXsHuan);
        QTest::newRow("sales order") << QString::fromLatin1(cmd::OnOpenDanxsding);
    }
    void enterOnAnEmptyEntryListsEveryProduct()
    {
        QFETCH(QString, command);
        auto* v = qobject_cast<CDocumentEditor*>(open(qPrintable(command)));
        QVERIFY(v);
        int listed = -1;
        QString kind;
        QTimer watch;
        // Looks without waiting: a wait here would run the Enter inside the timer.
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* d = qobject_cast<CXuanzeDlg*>(QApplication::activeModalWidget());
            if (!d || d->model()->rowCount() == 0)
                return;
            watch.stop();
            listed = d->model()->rowCount();
            kind = d->m_strKind;
            d->reject();
        });
        watch.start(50);
        QVERIFY(xinput::click(v->searchEdit(0)));
        QCOMPARE(v->searchEdit(0)->text(), QString());
        QVERIFY(xinput::keys("Return"));
        QTRY_VERIFY(listed >= 0);
        QCOMPARE(listed, 2);
        QCOMPARE(kind, QStringLiteral("选择商品"));
        QCOMPARE(v->session().document().productLines(), 0);
    }

    // The counter's sale and return likewise: Enter in the empty entry lists
    // every product, and the two ticked become two lines.
    void counterEnterOnAnEmptyEntryListsEveryProduct_data()
    {
        QTest::addColumn<bool>("counterReturn");
        QTest::newRow("counter sale") << false;
        QTest::newRow("counter return") << true;
    }
    void counterEnterOnAnEmptyEntryListsEveryProduct()
    {
        QFETCH(bool, counterReturn);
        retailfixture::seedCounter(true);
        counterreturn::setOption(retail::msg::kReceiptRequired, false);
        ScriptedPrompter p;
        xinput::WindowManagerStandIn wm;  // the counter is active again once the pick list is gone
        std::unique_ptr<CDanlinshouDlg> dlg =
            counterReturn ? std::make_unique<CDanlinshouTuiDlg>(frame) : std::make_unique<CDanlinshouDlg>(frame);
        QVERIFY(dlg->OnInitDialog());
        int listed = -1;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            // A look, not a wait: the pick list opens only after the keys below.
            auto* d = qobject_cast<CXuanzeDlg*>(QApplication::activeModalWidget());
            if (!d || !d->isActiveWindow() || d->model()->rowCount() == 0)
                return;
            watch.stop();
            listed = d->model()->rowCount();
            d->selectAllBox()->click();
            d->OnOK();
        });
        int lines = -1;
        QTimer::singleShot(0, this, [&] {
            auto finish = qScopeGuard([&] { dlg->reject(); });
            QVERIFY(activeModal<CDanlinshouDlg>());
            watch.start(50);
            QVERIFY(xinput::click(dlg->entryEdit()));
            QCOMPARE(dlg->entryEdit()->text(), QString());
            QVERIFY(xinput::keys("Return"));
            QTRY_VERIFY(listed >= 0);
            QTRY_COMPARE(dlg->counter().lineCount(), 2);
            QTRY_COMPARE(QApplication::focusWidget(), dlg->entryEdit());
            lines = dlg->counter().lineCount();
        });
        dlg->DoModal();
        QCOMPARE(listed, 2);
        QCOMPARE(lines, 2);
    }

    // Posting and printing: the print view opens in front of the document.
    void printViewOfAPostingIsInFront()
    {
        auto* v = qobject_cast<CDanJinView*>(open(cmd::OnOpenDanJin));
        QVERIFY(v);
        ScriptedPrompter p;
        v->warehouseEdit()->setText(QStringLiteral("总仓"));
        screendriver::click(v->partnerEdit());
        screendriver::typeText(v->partnerEdit(), QStringLiteral("杭州"));
        screendriver::answerPicker([](CXuanzeDlg* d) { d->OnOK(); });
        v->queryButton()->click();
        QCOMPARE(v->partnerEdit()->text(), QStringLiteral("杭州供货商"));
        screendriver::click(v->searchEdit());
        screendriver::typeText(v->searchEdit(), QStringLiteral("可"));
        QTest::keyClick(v->searchEdit(), Qt::Key_Return);
        QCOMPARE(v->grid()->item(0, v->columnOf("spming"))->text(), QStringLiteral("可乐"));
        screendriver::typeCell(v->grid(), 0, v->columnOf("jine"), "30");

        p.answerYes();  // print it
        v->confirmButton()->click();
        QCOMPARE(p.questions, QStringList{QStringLiteral("进货单过账成功!是否打印单据?")});
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QTRY_VERIFY(qobject_cast<CPrintView*>(area()->activeSubWindow()->widget()));
        QTest::qWait(200);
        QVERIFY(qobject_cast<CPrintView*>(area()->activeSubWindow()->widget()));
        QCOMPARE(frameShown(area()), area()->activeSubWindow());
    }

    // 结  存 with one kept sale: the question comes first and Enter answers
    // it; the progress box shows only after the answer, and the sale settles.
    void settleAnswersItsQuestionFirst()
    {
        retailfixture::seed();
        retailfixture::setOption(retail::msg::kDirectPost, false);
        retailfixture::setOption(retail::msg::kEditDealPrice, true);
        const QString kept = retailfixture::sell(QString(), QStringLiteral("1"));
        QVERIFY(!kept.isEmpty());
        auto* v = qobject_cast<CDanlinshouJcView*>(open(cmd::OnOpenDanlinshouJc));
        QVERIFY(v);
        QCOMPARE(count("dian.djlinshoujc"), 1);
        MessageBoxPrompter boxes;
        prompt::install(&boxes);
        auto restore = qScopeGuard([] { prompt::install(nullptr); });
        QString question;
        bool progressBeforeAnswer = true;
        QTimer::singleShot(0, this, [&] {
            // A box left open would hang the run: closed unanswered on failure.
            auto finish = qScopeGuard([] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                        box->reject();
            });
            auto* box = activeModal<QMessageBox>();
            QVERIFY(box);
            question = box->text();
            // Longer than any progress box waits before it shows.
            QTest::qWait(1200);
            progressBeforeAnswer = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
                    progressBeforeAnswer = true;
            QVERIFY(xinput::keys("Return"));
            QTRY_VERIFY(!box->isVisible());
        });
        v->OnSettle();
        QCOMPARE(question, unsettled::kConfirmSettle);
        QVERIFY(!progressBeforeAnswer);
        QCOMPARE(count("dian.djlinshoujc"), 0);
        QCOMPARE(count("dian.djlinshou", "guozang='过'"), 1);
        QCOMPARE(count("dian.liushui"), 1);
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->pager().rowCount(), 0);
    }

    // The counter's return by the keyboard: the sale's number typed into the
    // dialog that opens first, Delete takes a line off, a product found by
    // its name, the money handed over after F12, F3 posts.
    void counterReturnByKeyboard()
    {
        counterreturn::seed();
        const QString sale = counterreturn::postThreeLineSale();
        QVERIFY(!sale.isEmpty());
        counterreturn::setOption(retail::msg::kReceiptRequired, true);
        ScriptedPrompter p;
        CDanlinshouTuiDlg dlg(frame);
        QTimer::singleShot(0, this, [&] {
            auto* n = activeModal<CDjksczDlg>();
            QVERIFY(n);
            QVERIFY(xinput::type(sale));
            QVERIFY(xinput::keys("Return"));
        });
        QVERIFY(dlg.OnInitDialog());
        QCOMPARE(dlg.counter().lineCount(), 3);
        QString after;
        QTimer::singleShot(0, this, [&] {
            auto finish = qScopeGuard([&] { dlg.reject(); });
            QVERIFY(activeModal<CDanlinshouTuiDlg>());
            dlg.grid()->setCurrentCell(0, dlg.columnOf(QStringLiteral("spming")));
            QVERIFY(xinput::click(dlg.entryEdit()));
            QVERIFY(xinput::keys("Delete"));
            QTRY_COMPARE(dlg.receivedLabel()->text(), QStringLiteral("26"));
            QVERIFY(xinput::type(QStringLiteral("可乐")));
            QVERIFY(xinput::keys("Return"));
            QTRY_COMPARE(dlg.receivedLabel()->text(), QStringLiteral("46"));
            QVERIFY(xinput::keys("F12"));
            QTRY_COMPARE(QApplication::focusWidget(), dlg.tenderedEdit());
            QVERIFY(xinput::type(QStringLiteral("100")));
            QTRY_COMPARE(dlg.changeLabel()->text(), QStringLiteral("54"));
            // After the posting the next sale's number is asked for: not now.
            screendriver::onNext<CDjksczDlg>([](CDjksczDlg* next) { next->reject(); });
            QVERIFY(xinput::keys("F3"));
            QTRY_VERIFY(dlg.numberEdit()->text().endsWith(QStringLiteral("-002")));
            after = dlg.numberEdit()->text();
        });
        dlg.DoModal();
        QVERIFY2(!after.isEmpty(), qPrintable(p.shown.join('|')));
        QCOMPARE(p.questions, QStringList{QStringLiteral("零售退货交易完成,是否打印小票?")});
        QCOMPARE(value("SELECT count(*) FROM dian.djlinshoutui"), 3.0);
        QCOMPARE(value("SELECT max(fkjine) FROM dian.djlinshoutui"), 100.0);
        QCOMPARE(invariantFault(), QString());
    }
    // A new store whose books are not opened yet: F3 at the counter, sale or
    // return, says so and then runs the open-the-books dialog, which Enter
    // answers; nothing is posted. F3 again posts the same form.
    void counterOpensTheBooks_data()
    {
        QTest::addColumn<bool>("counterReturn");
        QTest::newRow("counter sale") << false;
        QTest::newRow("counter return") << true;
    }
    void counterOpensTheBooks()
    {
        QFETCH(bool, counterReturn);
        if (counterReturn)
            counterreturn::seed();
        else
            retailfixture::seedCounter(true);
        counterreturn::setOption(retail::msg::kReceiptRequired, false);
        // A new store: its stock entered as opening stock, the books not opened.
        QVERIFY(exec("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) SELECT userid, spid, kucun, jia, zonge FROM dian.kucun"));
        QVERIFY(exec("INSERT INTO dian.qcckkucun (userid, spid, ckid, kucun, jia, zonge) "
                     "SELECT userid, spid, ckid, kucun, jia, zonge FROM dian.ckkucun"));
        QVERIFY(exec("DELETE FROM dian.kaizhang"));
        // The main warehouse is this computer's.
        QVERIFY(exec(QStringLiteral("UPDATE dian.cangku SET shibie='%1' WHERE ckid=%2").arg(kThisComputer).arg(ids().warehouse)));
        const QString table = counterReturn ? QStringLiteral("dian.djlinshoutui") : QStringLiteral("dian.djlinshou");
        ScriptedPrompter p;
        QStringList beforeTheDialog, afterIt;
        qint64 postedAfterIt = -1;
        bool ran = false;
        atCounter(counterReturn, [&](CDanlinshouDlg* dlg) {
            QVERIFY(xinput::click(dlg->entryEdit()));
            QVERIFY(xinput::type(QStringLiteral("可乐")));
            QVERIFY(xinput::keys("Return"));
            QTRY_COMPARE(dlg->counter().lineCount(), 1);
            ModalSteps open;
            open.then<CKaizhangDlg>([&](CKaizhangDlg*) {
                beforeTheDialog = p.messages;
                QVERIFY(xinput::keys("Return"));
            });
            QVERIFY2(open.run([] { QVERIFY(xinput::keys("F3")); }), qPrintable(open.failure()));
            afterIt = p.messages;
            postedAfterIt = count(table);
            QCOMPARE(dlg->counter().lineCount(), 1);
            p.clear();
            p.answerNo();  // no receipt
            QVERIFY(xinput::keys("F3"));
            QTRY_COMPARE(count(table), 1LL);
            QTRY_COMPARE(dlg->counter().lineCount(), 0);
            ran = true;
        });
        QVERIFY2(ran, qPrintable(p.shown.join('|')));
        QCOMPARE(beforeTheDialog, QStringList{books::kNotOpen});
        QCOMPARE(afterIt, (QStringList{books::kNotOpen, opening::kOpened}));
        QCOMPARE(postedAfterIt, 0LL);
        QCOMPARE(count("dian.kaizhang", "kai='开'"), 1LL);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.shown.join('|')));
        QCOMPARE(count("dian.liushui", QStringLiteral("lei='%1'").arg(counterReturn ? retail::msg::kReturnTitle : retail::msg::kTitle)), 1LL);
        QCOMPARE(invariantFault(), QString());
    }

    // A card-paid sale taken back at the counter by a cashier, keys and
    // clicks through the X server: the sale's number into 零售单, F3 and
    // the receipt. With the card valid the refund goes onto it and the
    // receipt shows the card, the amount and the balance after; with the
    // card made void since, the form shows money, F3 posts with the sale's
    // own member and the whole refund goes out in money.
    void counterReturnOfACardSale_data()
    {
        QTest::addColumn<bool>("cardVoid");
        QTest::newRow("card valid") << false;
        QTest::newRow("card made void") << true;
    }
    void counterReturnOfACardSale()
    {
        QFETCH(bool, cardVoid);
        counterreturn::seed();
        screendriver::receiptLayouts();
        const QString sale = counterreturn::postCardSale(34);
        QVERIFY(!sale.isEmpty());
        if (cardVoid)
            QVERIFY(exec(QStringLiteral("UPDATE dian.hy SET zuofei='是' WHERE hyid=%1").arg(ids().member)));
        QTemporaryDir dir;
        receiptoutput::redirectToPdf(dir.filePath("return.pdf"));
        auto undirect = qScopeGuard([] { receiptoutput::redirectToPdf(QString()); });
        ScriptedPrompter p;
        p.answerYes();  // the receipt
        CDanlinshouTuiDlg dlg(frame);
        QVERIFY(dlg.OnInitDialog());
        QString method, refundShown, posted;
        QTimer::singleShot(0, this, [&] {
            auto finish = qScopeGuard([&] { dlg.reject(); });
            QVERIFY(activeModal<CDanlinshouTuiDlg>());
            takeOverByKeys(dlg, sale);
            QTRY_COMPARE(dlg.counter().lineCount(), 1);
            method = dlg.payMethodBox()->currentText();
            refundShown = dlg.cardRefundLabel()->isVisible() ? dlg.cardRefundLabel()->text() : QString();
            QCOMPARE(dlg.memberEdit()->text(), QStringLiteral("V001"));
            QVERIFY(xinput::click(dlg.entryEdit()));
            QVERIFY(xinput::keys("F3"));
            QTRY_COMPARE(count("dian.djlinshoutui"), 1LL);
            QTRY_VERIFY(dlg.counter().lineCount() == 0);
            posted = text("SELECT bianhao FROM dian.djlinshoutui");
        });
        dlg.DoModal();
        QVERIFY2(!posted.isEmpty(), qPrintable(p.shown.join('|')));
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.shown.join('|')));
        QCOMPARE(p.questions, QStringList{QStringLiteral("零售退货交易完成,是否打印小票?")});
        QCOMPARE(method, cardVoid ? retail::msg::kCashMethod : retail::msg::kCardMethod);
        QCOMPARE(refundShown, cardVoid ? QString() : QStringLiteral("退回充值卡 V001: 34  退后余额: 100"));
        // The money where it went: onto the valid card, else all out of the till.
        QCOMPARE(value(QStringLiteral("SELECT yfjine FROM dian.hy WHERE hyid=%1").arg(ids().member)), cardVoid ? 66.0 : 100.0);
        QCOMPARE(count("dian.hyczmx", QStringLiteral("lei='退货' AND bianhao='%1'").arg(posted)), cardVoid ? 0LL : 1LL);
        QCOMPARE(value("SELECT jine FROM dian.mingxi WHERE lei='零售退货单'"), cardVoid ? 34.0 : 0.0);
        QCOMPARE(text("SELECT fangshi FROM dian.spxsfangshi WHERE fsid=(SELECT max(fsid) FROM dian.djlinshoutui)"), method);
        const QString printed = fixture::pdfText(dir.filePath("return.pdf"));
        QCOMPARE(printed.contains(QStringLiteral("退回充值卡:V001")), !cardVoid);
        QCOMPARE(printed.contains(QStringLiteral("实退:34")), cardVoid);
        QCOMPARE(invariantFault(), QString());
    }
    // A cashier gives back a money sale of 15.73 (可乐 12.4, 雪碧 3.33)
    // through the X server with 抹零 ticked: F3 is refused, 16 passing the
    // 15.73 left of the sale, and the lines and the money panel stay as they
    // were, the 20 handed over with the sale kept and 找零 4; 抹零 unticked
    // shows 15.73 on the same lines, and F3 gives back exactly that in every
    // row it writes, with the 20 and its change.
    void counterReturnRefusedWithRoundOffThenExact()
    {
        counterreturn::seed();
        counterreturn::priceCents();
        const QString sale = counterreturn::postCentsSale();
        QVERIFY(!sale.isEmpty());
        grantRights({{retail::msg::kReturnTitle, 3}});
        ScriptedPrompter p;
        CDanlinshouTuiDlg dlg(frame);
        QVERIFY(dlg.OnInitDialog());
        const auto shown = [&dlg] {
            QStringList out;
            for (int row = 0; row < 2; ++row)
                for (const char* field : {"spming", "shu", "zhekou", "jia", "jine"})
                    out << screendriver::cell(dlg, row, field);
            return out << dlg.receivedLabel()->text() << dlg.tenderedEdit()->text() << dlg.changeLabel()->text();
        };
        // The box's indicator, at its left: the box reaches well past its text.
        const auto clickRoundOff = [&dlg] {
            return xinput::click(dlg.roundOffBox(), 1, QPoint(8, dlg.roundOffBox()->height() / 2));
        };
        QStringList ticked, refused, unticked;
        QString message;
        bool posted = false;
        QTimer::singleShot(0, this, [&] {
            auto finish = qScopeGuard([&] { dlg.reject(); });
            QVERIFY(activeModal<CDanlinshouTuiDlg>());
            takeOverByKeys(dlg, sale);
            QTRY_COMPARE(dlg.counter().lineCount(), 2);
            QVERIFY(clickRoundOff());
            QTRY_COMPARE(dlg.receivedLabel()->text(), QStringLiteral("16"));
            ticked = shown();
            QVERIFY(xinput::click(dlg.entryEdit()));
            QVERIFY(xinput::keys("F3"));
            QTRY_VERIFY(!p.messages.isEmpty());
            message = p.messages.last();
            refused = shown();
            QVERIFY(clickRoundOff());
            QTRY_COMPARE(dlg.receivedLabel()->text(), QStringLiteral("15.73"));
            unticked = shown();
            QVERIFY(xinput::click(dlg.entryEdit()));
            QVERIFY(xinput::keys("F3"));
            QTRY_COMPARE(count("dian.djlinshoutui"), 2LL);
            QTRY_VERIFY(dlg.counter().lineCount() == 0);
            posted = true;
        });
        dlg.DoModal();
        QVERIFY2(posted, qPrintable(p.shown.join('|')));
        QCOMPARE(ticked.mid(10), (QStringList{"16", "20", "4"}));
        QCOMPARE(message, retail::msg::refundAboveSale(sale, QStringLiteral("15.73")));
        QCOMPARE(refused, ticked);
        QCOMPARE(unticked.mid(0, 10), ticked.mid(0, 10));
        QCOMPARE(unticked.mid(10), (QStringList{"15.73", "20", "4.27"}));
        QCOMPARE(p.questions, QStringList{QStringLiteral("零售退货交易完成,是否打印小票?")});
        // What the database holds: the two lines as shown, 15.73 refunded everywhere.
        QCOMPARE(counterreturn::figures("dian.djlinshoutui", {"count(*)", "sum(jine)", "max(sfjine)", "max(fkjine)", "max(zhaoling)"}),
                 QStringLiteral("2/15.73/15.73/20/4.27"));
        for (const auto& [spid, amount] : {std::pair{ids().product, 12.4}, std::pair{ids().product2, 3.33}})
            QCOMPARE(value(QStringLiteral("SELECT jine FROM dian.djlinshoutui WHERE spid=%1").arg(spid)), amount);
        QCOMPARE(value("SELECT jine FROM dian.liushui WHERE lei='零售退货单'"), 15.73);
        QCOMPARE(value("SELECT jine FROM dian.mingxi WHERE lei='零售退货单'"), 15.73);
        QCOMPARE(invariantFault(), QString());
    }
    // A member's sale of 71.25 (50 of it by card), given back in part
    // already, taken over again by a cashier through the X server: only what
    // is left comes onto the form (绿茶 with its last cent), the card's part
    // and the money's show before F3 and the receipt prints both; the two
    // returns give back exactly 71.25; a third take-over is refused.
    void counterReturnGivesBackWhatIsLeft()
    {
        counterreturn::seed();
        screendriver::receiptLayouts();
        const counterreturn::Drinks drinks = counterreturn::postDrinksSale(50);
        QVERIFY(!drinks.sale.isEmpty());
        QVERIFY(!counterreturn::returnJuiceAndTea(drinks.sale).isEmpty());
        ScriptedPrompter p;
        QTemporaryDir dir;
        receiptoutput::redirectToPdf(dir.filePath("return.pdf"));
        auto undirect = qScopeGuard([] { receiptoutput::redirectToPdf(QString()); });
        p.answerYes();  // the receipt
        CDanlinshouTuiDlg dlg(frame);
        QVERIFY(dlg.OnInitDialog());
        QStringList lines;
        QString refundShown, tendered, refused;
        QTimer::singleShot(0, this, [&] {
            auto finish = qScopeGuard([&] { dlg.reject(); });
            QVERIFY(activeModal<CDanlinshouTuiDlg>());
            takeOverByKeys(dlg, drinks.sale);
            QTRY_COMPARE(dlg.counter().lineCount(), 3);
            for (int row = 0; row < 3; ++row)
                lines << screendriver::cell(dlg, row, "spming") + QLatin1Char(' ') + screendriver::cell(dlg, row, "shu") + QLatin1Char('/')
                             + screendriver::cell(dlg, row, "jine");
            refundShown = dlg.cardRefundLabel()->isVisible() ? dlg.cardRefundLabel()->text() : QString();
            tendered = dlg.tenderedEdit()->text();
            QVERIFY(xinput::click(dlg.entryEdit()));
            QVERIFY(xinput::keys("F3"));
            QTRY_COMPARE(count("dian.liushui", "lei='零售退货单'"), 2LL);
            QTRY_VERIFY(dlg.counter().lineCount() == 0);
            takeOverByKeys(dlg, drinks.sale);
            QTRY_VERIFY(!p.messages.isEmpty());
            refused = p.messages.last();
        });
        dlg.DoModal();
        QCOMPARE(lines, (QStringList{"橙汁 2/11.4", "绿茶 3/9.97", "矿泉水 10/28.5"}));
        QCOMPARE(refundShown, QStringLiteral("退回充值卡 V001: 28.62  退后余额: 100\n另退现金: 21.25"));
        QCOMPARE(tendered, QStringLiteral("21.25"));
        QCOMPARE(p.questions, QStringList{QStringLiteral("零售退货交易完成,是否打印小票?")});
        QCOMPARE(refused, retail::msg::kSaleAllReturned);
        // Exactly the sale back: its money, the card's part onto the card, the member as before.
        QCOMPARE(value("SELECT sum(jine) FROM dian.liushui WHERE lei='零售退货单'"), 71.25);
        QCOMPARE(value("SELECT sum(jine2) FROM dian.hyczmx WHERE lei='退货'"), -50.0);
        QCOMPARE(value("SELECT sum(jine) FROM dian.mingxi WHERE lei='零售退货单'"), 21.25);
        QCOMPARE(counterreturn::figures("dian.hy", {"jifen", "jine", "yfjine"}, QStringLiteral("hyid=%1").arg(ids().member)),
                 QStringLiteral("100/500/100"));
        for (const qint64 spid : {drinks.juice, drinks.tea, drinks.water})
            QCOMPARE(value(QStringLiteral("SELECT sum(shu) FROM dian.djlinshoutui WHERE spid=%1").arg(spid)),
                     value(QStringLiteral("SELECT sum(shu) FROM dian.djlinshou WHERE spid=%1").arg(spid)));
        const QString printed = fixture::pdfText(dir.filePath("return.pdf"));
        for (const QString part : {"现金应退:21.25", "现金实退:21.25", "退卡金额:28.62"})
            QVERIFY2(printed.contains(part), qPrintable(part + QStringLiteral(" not in ") + printed));
        QCOMPARE(invariantFault(), QString());
    }
    // The current stock opens with its count held back (a big store's): the
    // first page is there at once, and while it counts the keys move in the
    // grid, the page buttons turn pages (nothing written meanwhile: from the
    // page's edge, the count under way standing for them, or each counting
    // again where the server cannot tell) and a search typed
    // and entered shows its own first page; released, the count and totals
    // of the search fill in.
    void stockStatusAnswersWhileCounting()
    {
        ScriptedPrompter prompter;
        const Ids id = ids();
        for (int i = 0; i < 130; ++i) {
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.shangpin (userid, spming, leiid) VALUES (1, '批量%1', %2)")
                             .arg(i, 3, 10, QLatin1Char('0')).arg(id.category)));
            putStock(qint64(value(QStringLiteral("SELECT spid FROM dian.shangpin WHERE userid=1 AND spming='批量%1'")
                                      .arg(i, 3, 10, QLatin1Char('0')))),
                     id.warehouse, 2, 1.5);
        }
        CountGate gate;
        auto* v = qobject_cast<CKucunView*>(open(cmd::OnOpenKucun));
        QVERIFY(v);
        CListFrame* f = v->frame();
        QVERIFY2(gate.reached(), qPrintable(prompter.messages.join('|') + f->statusLabel()->text()));
        QVERIFY(f->isCounting());
        QCOMPARE(f->statusLabel()->text(), QStringLiteral("总记录:正在统计…,每页显示100,当前第1页"));
        QCOMPARE(f->pager().rows().size(), 100);

        QVERIFY(xinput::click(f->grid()));
        const int row = f->currentPageRow();
        QVERIFY(xinput::keys("Down Down"));
        QTRY_COMPARE(f->currentPageRow(), row + 2);
        QPushButton* next = nullptr;
        for (QPushButton* b : f->findChildren<QPushButton*>())
            if (b->toolTip() == QStringLiteral("下一页"))
                next = b;
        QVERIFY(next && next->isEnabled());
        QVERIFY(xinput::click(next));
        QTRY_COMPARE(f->pager().page(), 1);
        QCOMPARE(f->statusLabel()->text(), QStringLiteral("总记录:正在统计…,每页显示100,当前第2页"));
        QVERIFY(f->isCounting());
        // Nothing written here: the first page's count stands for the page
        // turned to, unless the server saw a commit meanwhile (another
        // test's database on PostgreSQL), when the page counts again.
        const bool kept = f->pager().keptCount();
        if (!kept)
            QVERIFY(gate.reached());

        QVERIFY(xinput::click(f->searchEdit()));
        QVERIFY(xinput::type(QStringLiteral("批量12")));
        QVERIFY(xinput::keys("Return"));
        QVERIFY(gate.reached());  // the search's own count
        QTRY_COMPARE(f->pager().rows().size(), 10);  // 批量120 .. 批量129
        QCOMPARE(f->pager().page(), 0);
        gate.release(kept ? 2 : 3);
        QVERIFY(f->waitForCount());
        QCOMPARE(f->statusLabel()->text(), QStringLiteral("总记录:10条,1页,每页显示100,当前第1页"));
        QCOMPARE(f->pager().total(QStringLiteral("kucun")).toDouble(), 20.0);
        QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.last()));
    }

    // Every grid edits its cells alike, on a document screen as at the
    // counter: typing over a selected cell that may be edited opens it with
    // the key typed, and what is typed there is the line's; a cell a switch
    // keeps shut says so, and keeps its figure.
    void typingOverACellOpensIt_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keptBy");  // the switch turned off, or none
        QTest::addColumn<QString>("refusal");
        QTest::newRow("purchase receipt") << "receipt" << "shu" << QString() << QString();
        QTest::newRow("sale's discount") << "sale" << "zhekou" << QString() << QString();
        QTest::newRow("counter sale") << "counter sale" << "shu" << QString() << QString();
        QTest::newRow("counter sale's deal price") << "counter sale" << "jia" << QString() << QString();
        QTest::newRow("counter return") << "counter return" << "shu" << QString() << QString();
        QTest::newRow("counter sale, discount kept") << "counter sale" << "zhekou" << retail::msg::kEditDiscount << retail::msg::kDiscountFixed;
        QTest::newRow("counter return, discount kept") << "counter return" << "zhekou" << retail::msg::kEditDiscount << retail::msg::kDiscountFixed;
    }
    void typingOverACellOpensIt()
    {
        QFETCH(QString, screen);
        QFETCH(QString, field);
        QFETCH(QString, keptBy);
        QFETCH(QString, refusal);
        ScriptedPrompter p;
        QString before, shown, kept;
        const auto typeOver = [&](QTableWidget* g, const ColumnOf& columnOf, doc::DocumentSession& s) {
            const int column = columnOf(field);
            QTRY_VERIFY(s.document().productLines() == 1);
            before = g->item(0, column)->text();
            QVERIFY(xinput::click(g->viewport(), 1, g->visualItemRect(g->item(0, column)).center()));
            QTRY_COMPARE(g->currentColumn(), column);
            QVERIFY(!cellEditor(g));
            QVERIFY(xinput::type(QStringLiteral("7")));
            if (!refusal.isEmpty()) {
                QTRY_COMPARE(p.last(), refusal);
                QVERIFY(!cellEditor(g));
                kept = s.cellText(s.document().list(0)[0], field);
                return;
            }
            QTRY_VERIFY(cellEditor(g));
            QCOMPARE(cellEditor(g)->text(), QStringLiteral("7"));
            QVERIFY(xinput::type(QStringLiteral("5")));
            QVERIFY(xinput::keys("Return"));
            QTRY_VERIFY(!cellEditor(g));
            QTRY_COMPARE(s.cellText(s.document().list(0)[0], field), QStringLiteral("75"));
            shown = g->item(0, column)->text();
        };
        withOneLine(screen, keptBy, typeOver);
        QVERIFY(!QTest::currentTestFailed());
        if (refusal.isEmpty()) {
            QCOMPARE(shown, QStringLiteral("75"));
            QVERIFY2(p.messages.isEmpty(), qPrintable(p.shown.join('|')));
        } else {
            QCOMPARE(kept, before);
            QCOMPARE(p.messages, QStringList{refusal});
        }
    }

    // Tab in an open cell goes on to the next cell that may be edited,
    // passing by the read-only ones (the sale's 零售单价, the counter's 零售价)
    // and those a switch keeps shut; Shift+Tab goes back alike, and Tab from
    // the last such cell leaves the grid. A figure typed in the cell reached
    // replaces the one it held, though the line is worked out again under it.
    void tabGoesToTheNextCellThatMayBeEdited_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("keptBy");
        QTest::addColumn<QString>("to");  // empty: out of the grid
        QTest::newRow("sale: 数量 to 折扣") << "sale" << "shu" << "Tab" << QString() << "zhekou";
        QTest::newRow("sale: 折扣 back to 数量") << "sale" << "zhekou" << "shift+Tab" << QString() << "shu";
        QTest::newRow("sale: 金额 out of the grid") << "sale" << "jine" << "Tab" << QString() << QString();
        QTest::newRow("counter sale: 数量 to 折扣") << "counter sale" << "shu" << "Tab" << QString() << "zhekou";
        QTest::newRow("counter sale, discount kept: 数量 to 成交价") << "counter sale" << "shu" << "Tab" << retail::msg::kEditDiscount << "jia";
        QTest::newRow("counter return: 成交价 back to 折扣") << "counter return" << "jia" << "shift+Tab" << QString() << "zhekou";
    }
    void tabGoesToTheNextCellThatMayBeEdited()
    {
        QFETCH(QString, screen);
        QFETCH(QString, from);
        QFETCH(QString, key);
        QFETCH(QString, keptBy);
        QFETCH(QString, to);
        ScriptedPrompter p;
        QString reached, typed;
        const auto walk = [&](QTableWidget* g, const ColumnOf& columnOf, doc::DocumentSession& s) {
            QTRY_VERIFY(s.document().productLines() == 1);
            QVERIFY(xinput::click(g->viewport(), 2, g->visualItemRect(g->item(0, columnOf(from))).center()));
            QTRY_VERIFY(cellEditor(g));
            QVERIFY(xinput::keys(key));
            QTRY_VERIFY(!cellEditor(g) || g->currentColumn() != columnOf(from));
            QTest::qWait(100);  // the line worked out again under the cell reached
            if (to.isEmpty()) {
                QVERIFY(!cellEditor(g));
                QVERIFY(!g->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != g);
                reached = QStringLiteral("out");
                return;
            }
            QVERIFY(cellEditor(g));
            for (int c = 0; c < g->columnCount(); ++c)
                if (c == g->currentColumn())
                    reached = s.kind().grid.value(c - CDocumentGrid::kFirstField).field;
            QCOMPARE(cellEditor(g)->selectedText(), cellEditor(g)->text());
            QVERIFY(xinput::type(QStringLiteral("8")));
            QVERIFY(xinput::keys("Return"));
            QTRY_VERIFY(!cellEditor(g));
            QTRY_COMPARE(s.cellText(s.document().list(0)[0], to), QStringLiteral("8"));
            typed = g->item(0, columnOf(to))->text();
        };
        withOneLine(screen, keptBy, walk);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(reached, to.isEmpty() ? QStringLiteral("out") : to);
        if (!to.isEmpty())
            QCOMPARE(typed, QStringLiteral("8"));
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.shown.join('|')));
    }
};

MIRL_TEST_MAIN(TestRealDisplay)
#include "tst_realdisplay.moc"

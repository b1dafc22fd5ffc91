// A new store set up and used from the keyboard alone, on a real X server:
// the program's own start-up (registration, sign-in, the store of this
// computer), then a warehouse, a category, two products, a supplier and a
// purchase receipt of two lines, posted; the journal, its reversal and the
// print view. Keys go through the X server (xdotool); the mouse is not used.
// Every value typed is then read back from the database as it was typed.
// The questions the program asks are answered through the prompt seam.
#include "ModalSteps.h"
#include "XInput.h"
#include "app/MirlApp.h"
#include "app/Startup.h"
#include "app/ui/BangdingDlg.h"
#include "app/ui/MainFrame.h"
#include "app/ui/Program.h"
#include "app/ui/SignInDlgs.h"
#include "app/ui/ZhuceDlg.h"
#include "controls/ui/XzsjdDlg.h"
#include "controls/ui/picker/PickerModel.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "documents/DocKind.h"
#include "documents/Messages.h"
#include "masterdata/Books.h"
#include "masterdata/OpeningBalances.h"
#include "documents/DocFixture.h"
#include "documents/Reversal.h"
#include "documents/ui/DanJinView.h"
#include "documents/ui/DanLiushuiView.h"
#include "documents/ui/DocumentEditor.h"
#include "documents/ui/DocumentDialogs.h"
#include "masterdata/ui/DanweiDlg.h"
#include "masterdata/ui/PartnerView.h"
#include "masterdata/ui/KaizhangDlg.h"
#include "masterdata/ui/LeiDlg.h"
#include "masterdata/ui/PlaceDlgs.h"
#include "masterdata/ui/PlaceViews.h"
#include "masterdata/ui/QcKucunDlg.h"
#include "masterdata/ui/ShangpinDlg.h"
#include "masterdata/ui/ShangpinView.h"
#include "controls/ui/ListFrame.h"
#include "printing/ui/PrintView.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace docfixture;
using uitest::buttonOf;
using xinput::keys;
using xinput::tabTo;
using xinput::type;

namespace {
// What the walk types, and so what the database must hold.
struct Typed {
    // The same members are typed into the dialogs and joined into the expected query results, so a
    // change here moves both sides together. Warehouse, category, supplier and product names are
    // also pasted between single quotes in SQL and must not contain an apostrophe.
    QString user = QStringLiteral("walkshop"), store = QStringLiteral("西湖小店"), mobile = QStringLiteral("13900002222");
    QString password = QStringLiteral("walk2026"), accountAddress = QStringLiteral("杭州市西湖区文三路1号");
    QString adminPassword = QStringLiteral("店长2026");  // replaces the built-in first one
    QString storeTel = QStringLiteral("057187654321"), storeAddress = QStringLiteral("杭州市西湖区北山街2号");
    QString warehouse = QStringLiteral("城西仓库"), warehouseTel = QStringLiteral("057188886666");
    QString warehouseAddress = QStringLiteral("杭州市西湖区古墩路88号");
    QString category = QStringLiteral("茶叶冲饮");
    QString supplier = QStringLiteral("杭州茶叶批发公司"), supplierTel = QStringLiteral("057186001234");
    QString supplierAddress = QStringLiteral("杭州市上城区河坊街9号"), contact = QStringLiteral("王明");
    QString memo = QStringLiteral("首批进货");
};
struct Product {
    // The price is compared as text with cents(), so it needs exactly two decimals: "1.20"
    // matches, "1.2" would not.
    QString name, code, unit, origin, price;  // as typed into the product dialog
    // The quantity may be a whole number because it is reformatted before comparison; cost and
    // amount need two decimals. The amount must equal quantity times cost, as in 12 x 1.20 =
    // 14.40.
    QString qty, cost, amount;          // its purchase line: typed, typed, computed
};
const Typed kTyped;
// The order matters: index 0 is the product for which the category is picked, and the index is
// also the row on the receipt. The first two characters of each name must tell the products apart,
// since the receipt's entry is given no more than those.
const QList<Product> kProducts{
    {QStringLiteral("龙井茶叶"), QStringLiteral("LJ-001"), QStringLiteral("盒"), QStringLiteral("杭州"), QStringLiteral("1.20"), QStringLiteral("12"),
     QStringLiteral("1.20"), QStringLiteral("14.40")},
    {QStringLiteral("西湖藕粉"), QStringLiteral("OF-002"), QStringLiteral("袋"), QStringLiteral("杭州"), QStringLiteral("35.50"), QStringLiteral("3"),
     QStringLiteral("36.80"), QStringLiteral("110.40")},
};

// A figure of the database as text to the cent.
QString cents(const QString& sql) { return QString::number(value(sql), 'f', 2); }

// Moves the current cell of a grid by the arrow keys.
bool arrowTo(QAbstractItemView* grid, int row, int column)
{
    // The position is read again before each key, so a key that moves the cell differently than
    // expected is corrected on the next pass. From (0,2) to (1,4) the keys are Down, Right, Right,
    // and the fourth pass returns true.
    for (int i = 0; i < 40; ++i) {
        const QModelIndex at = grid->currentIndex();
        if (at.isValid() && at.row() == row && at.column() == column)
            return true;
        // A grid without a current cell gets Down first, to give it one. Rows are settled before
        // columns, so Left and Right are sent once the row is right.
        const char* key = !at.isValid()        ? "Down"
                          : at.row() < row     ? "Down"
                          : at.row() > row     ? "Up"
                          : at.column() < column ? "Right"
                                                 : "Left";
        if (!keys(QString::fromLatin1(key)))
            return false;
    }
    // The check comes before the key, so at most 39 moves can succeed; the limit keeps a grid that
    // ignores the keys from hanging the test.
    return false;
}

// Chooses the picker's row that has a cell reading `text` and confirms it with Enter.
void chooseInPicker(CXuanzeDlg* d, const QString& text)
{
    // Arrow keys go to whatever holds the focus, so the grid has to be reached before arrowTo is
    // called.
    QVERIFY(tabTo(d->grid()));
    int row = -1;
    // The rows may arrive after the dialog appears; searching an empty model would report the text
    // as missing.
    QTRY_VERIFY(d->model()->rowCount() > 0);
    // The outer loop stops at the first row with an exact match in one of its cells; a cell that
    // merely contains the text does not count.
    for (int r = 0; r < d->model()->rowCount() && row < 0; ++r)
        for (int c = 0; c < d->model()->columnCount(); ++c)
            if (d->model()->index(r, c).data().toString() == text)
                row = r;
    QVERIFY2(row >= 0, qPrintable(text));
    // Keeping the current column means the choice needs just Up or Down. Column 2 is the target
    // when the grid has no current cell yet.
    const int column = d->grid()->currentIndex().isValid() ? d->grid()->currentIndex().column() : 2;
    QVERIFY(arrowTo(d->grid(), row, column));
    QVERIFY(keys("Return"));
}
}

// Qt Test runs the private slots in the order they are declared, and the steps depend on it: each
// uses the records the earlier ones saved. A new step has to be placed where its data already
// exists.
class TestKeyboardWalk : public QObject {
    Q_OBJECT
    TestDb db;
    // Holds the answers given to the program's questions and records the messages and questions
    // shown. Steps compare those lists whole, so they have to start empty.
    std::unique_ptr<ScriptedPrompter> prompts;
    std::unique_ptr<Startup> startup;  // holds the single-instance lock
    xinput::WindowManagerStandIn windowManager;
    // Null until the first step has started the program. area() dereferences it, so it may be
    // called only after that.
    CMainFrame* frame = nullptr;
    // Set by cleanup() after a failed step and read by init(), so one failure skips the rest
    // instead of producing a string of follow-on errors.
    bool stopped = false;

    QMdiArea* area() const { return frame->mdiArea(); }

    // Presses a command's keys and waits until its screen of class T is in front.
    template <class T>
    T* openByKeys(const QString& shortcut, ModalSteps* steps = nullptr)
    {
        // For a command that shows a modal dialog before its screen, the keys are pressed inside
        // run(), so that the steps can answer the dialog while the command is still waiting on it.
        if (steps) {
            if (!steps->run([&] { keys(shortcut); })) {
                qWarning("%s", qPrintable(steps->failure()));
                return nullptr;
            }
        } else if (!keys(shortcut)) {
            return nullptr;
        }
        // Filled by the polling lambda through its reference, so after a successful wait it holds
        // the screen found by the last poll.
        T* view = nullptr;
        const QString what = QStringLiteral("%1 to bring a screen of class %2 to the front, the focus in it")
                                 .arg(shortcut, QLatin1String(T::staticMetaObject.className()));
        // Being in front is not enough: the next keys go to the focused widget, so the wait also
        // asks for the focus to be on a child of the screen. With no focus widget at all,
        // isAncestorOf gives false and the polling goes on, for up to 20 seconds.
        const bool inFront = testwait::until(what, [&] {
            QMdiSubWindow* w = area()->activeSubWindow();
            view = w ? qobject_cast<T*>(w->widget()) : nullptr;
            return view && view->isAncestorOf(QApplication::focusWidget());
        }, 20000);
        if (!inFront) {
            QMdiSubWindow* w = area()->activeSubWindow();
            QWidget* f = QApplication::focusWidget();
            qWarning("%s: in front %s, focus on %s", qPrintable(shortcut), w ? w->widget()->metaObject()->className() : "none",
                     f ? f->metaObject()->className() : "nothing");
            // The view can be non-null here, when the screen came to the front without the focus,
            // so null is returned explicitly.
            return nullptr;
        }
        return view;
    }

    // Presses the button captioned `caption` on `screen` from the keyboard.
    static bool pressButton(QWidget* screen, const QString& caption)
    {
        // A missing button and one that Tab does not reach both give false; the warning tells them
        // apart and names the widget where the focus stayed.
        QPushButton* b = buttonOf(screen, caption);
        if (!b || !tabTo(b)) {
            QWidget* f = QApplication::focusWidget();
            qWarning("%s: %s, the focus on %s", qPrintable(caption), b ? "not reached by Tab" : "no such button",
                     f ? f->metaObject()->className() : "nothing");
            return false;
        }
        // Space clicks the focused button whichever button is the default. True means the key was
        // sent, not that the command has finished, so callers wait for its effect themselves.
        return keys("space");
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        prompts = std::make_unique<ScriptedPrompter>();
        // The application object is global, so its session and user id are emptied before the
        // program's start-up is walked through.
        theApp.clearSession();
        theApp.m_strUserId.clear();
    }
    void cleanupTestCase()
    {
        // The frame is still null if the first step failed before the main window opened.
        if (frame) {
            // A walk stopped half-way leaves its entries: they go unasked.
            for (CDocumentEditor* e : frame->findChildren<CDocumentEditor*>())
                e->session().m_bModified = false;
            // The navigation frame is left alone here and goes with the main window.
            for (QMdiSubWindow* w : area()->subWindowList())
                if (w != frame->navigationFrame())
                    w->close();
            // The answer is set before closing, so a question asked on the way out does not hold
            // up the end of the run.
            prompts->answerYes();
            frame->close();
        }
        prompts.reset();
        // Startup holds a lock on a file in the test database's folder, so it is released before
        // tearDown() is called on that database.
        startup.reset();
        db.tearDown();
    }
    // Each step goes on from where the one before left the store.
    void init()
    {
        if (stopped)
            QSKIP("an earlier step of the walk failed");
    }
    void cleanup()
    {
        // The flag is never reset: once a step has failed, it stays set to the end of the run.
        stopped = stopped || QTest::currentTestFailed();
        if (!prompts->messages.isEmpty())
            qInfo("messages shown: %s", qPrintable(prompts->shown.join(QStringLiteral(" / "))));
        // Without this, messages and questions of one step would turn up in the exact list
        // comparisons of the next.
        prompts->clear();
    }

    void registerSignInAndConfirmTheStore()
    {
        startup = std::make_unique<Startup>();
        // Placing the lock file in the test's own folder ties it to this run.
        startup->lockPath = db.folder() + QStringLiteral("/run.lock");
        // A fixed identity replaces that of the real machine, so the walk gives the same result on
        // any computer.
        startup->identify = [] { return QStringLiteral("walk-computer"); };
        // Each then() names the class of the next modal window and what to do in it; run()
        // performs the triggering action and reports whether the windows came and were answered.
        ModalSteps steps;
        steps.then<CZhuceDlg>([](CZhuceDlg* d) {
                 // The cursor starts in the user name; Tab walks the fields in their order.
                 QCOMPARE(QApplication::focusWidget(), d->box(Registration::Field::Yonghu));
                 // Six texts for six stops of the Tab key, the password twice in a row because it
                 // is entered and then repeated. The Tab after the last text moves the focus off
                 // the address before Return is pressed.
                 for (const QString& t : {kTyped.user, kTyped.store, kTyped.mobile, kTyped.password, kTyped.password,
                                          kTyped.accountAddress}) {
                     QVERIFY(type(t));
                     QVERIFY(keys("Tab"));
                 }
                 QVERIFY(keys("Return"));
             })
            .then<CBangdingDlg>([](CBangdingDlg*) { QVERIFY(keys("Escape")); })
            .then<CDengluDlg>([](CDengluDlg* d) {
                QCOMPARE(QApplication::focusWidget(), d->numberBox());
                QVERIFY(type(QStringLiteral("admin")));
                QVERIFY(keys("Tab"));
                QVERIFY(type(QStringLiteral("tepul")));
                // Return opens the change of the first password inside the
                // login's own handler: pressed once this step has ended, so
                // that the next step answers that window.
                QTimer::singleShot(0, qApp, [] { keys("Return"); });
            })
            // The built-in first password is replaced before the main window opens.
            .then<CMimaDlg>([](CMimaDlg* d) {
                // The window takes the old password first and then the new one twice, with Tab
                // between the boxes.
                QCOMPARE(QApplication::focusWidget(), d->oldBox());
                QVERIFY(type(QStringLiteral("tepul")));
                QVERIFY(keys("Tab"));
                QVERIFY(type(kTyped.adminPassword));
                QVERIFY(keys("Tab"));
                QVERIFY(type(kTyped.adminPassword));
                QVERIFY(keys("Return"));
            })
            .then<CShangdianDlg>([](CShangdianDlg* d) {
                // The store name given at registration must already be chosen here, so the step
                // fills in just the telephone and the address.
                QCOMPARE(d->storeCombo()->currentText(), kTyped.store);
                QVERIFY(tabTo(d->telEdit()));
                QVERIFY(type(kTyped.storeTel));
                QVERIFY(keys("Tab"));
                QVERIFY(type(kTyped.storeAddress));
                QVERIFY(keys("Tab Return"));
            });
        int code = -1;
        // The start-up windows are all modal and run inside this one call; it hands back the main
        // window once the last of them is closed.
        QVERIFY2(steps.run([&] { frame = startWithWindows(*startup, &code); }), qPrintable(steps.failure()));
        QVERIFY(frame);
        // Keys sent through the X server reach the active window, so the later steps need this one
        // to be active first.
        QVERIFY(QTest::qWaitForWindowActive(frame));

        // Joining the columns lets one comparison cover four fields, and a value stored in the
        // wrong column shows up. A NULL among them would make the whole joined text NULL and fail
        // the comparison.
        QCOMPARE(text("SELECT yonghu || '|' || ming || '|' || dianhua || '|' || dizhi FROM yonghu.yonghu"),
                 QStringList({kTyped.user, kTyped.store, kTyped.mobile, kTyped.accountAddress}).join('|'));
        QCOMPARE(text("SELECT ming || '|' || tel || '|' || dizhi FROM dian.dian WHERE shibie <> ''"),
                 QStringList({kTyped.store, kTyped.storeTel, kTyped.storeAddress}).join('|'));
        QCOMPARE(theApp.m_strYgBianhao, QStringLiteral("admin"));
        // Start-up may show other messages too, so this asks for the one text instead of comparing
        // the whole list.
        QVERIFY(prompts->messages.contains(QStringLiteral("密码修改成功!")));
        QVERIFY(!EmployeeSignIn::firstPasswordInUse());
    }

    void addAWarehouse()
    {
        auto* view = openByKeys<CPlaceView>(QStringLiteral("ctrl+k"));
        QVERIFY(view);
        ModalSteps steps;
        steps.then<CCangkuDlg>([](CCangkuDlg* d) {
            QCOMPARE(QApplication::focusWidget(), d->nameEdit());
            QVERIFY(type(kTyped.warehouse));
            QVERIFY(keys("Tab"));
            QVERIFY(type(kTyped.warehouseTel));
            QVERIFY(keys("Tab"));
            QVERIFY(type(kTyped.warehouseAddress));
            // Tab leaves the address; Enter saves and the dialog stays for the next one.
            QVERIFY(keys("Tab Return"));
            // The emptied name box is the sign that the save went through and the dialog is ready
            // again; Escape is held back until then.
            QTRY_VERIFY(d->nameEdit()->text().isEmpty());
            QVERIFY(keys("Escape"));
        });
        // The lambda drops the result of pressButton: if the button is not reached, its warning
        // says why, and the verdict comes from run().
        QVERIFY2(steps.run([&] { pressButton(view, QStringLiteral("添加仓库")); }), qPrintable(steps.failure()));
        QCOMPARE(text(QStringLiteral("SELECT tel || '|' || dizhi FROM dian.cangku WHERE cangku='%1'").arg(kTyped.warehouse)),
                 kTyped.warehouseTel + '|' + kTyped.warehouseAddress);
        // Two rows are the warehouse added here and one the store already had. The grid may
        // refresh after the dialog closes, hence the retry.
        QTRY_COMPARE(view->frame()->grid()->model()->rowCount(), 2);
    }

    void addACategoryAndTwoProducts()
    {
        auto* view = openByKeys<CShangpinView>(QStringLiteral("ctrl+s"));
        QVERIFY(view);
        ModalSteps categories;
        categories
            .then<CLeiDlg>([](CLeiDlg* d) {
                // A second set of steps runs inside the first one's handler, because the add
                // dialog opens on top of the category dialog while that is still open.
                ModalSteps add;
                add.then<CLeiAddDlg>([](CLeiAddDlg* a) {
                    QCOMPARE(QApplication::focusWidget(), a->nameEdit());
                    QVERIFY(type(kTyped.category));
                    QVERIFY(keys("Return"));
                    QTRY_VERIFY(a->nameEdit()->text().isEmpty());
                    QVERIFY(keys("Escape"));
                });
                QVERIFY2(add.run([&] { pressButton(d, QStringLiteral("新增")); }), qPrintable(add.failure()));
                // The store starts without categories, so the new one is the single row. The
                // picker later relies on this when it takes row 0.
                QTRY_COMPARE(d->grid()->rowCount(), 1);
                QVERIFY(keys("Escape"));
            });
        QVERIFY2(categories.run([&] { pressButton(view, QStringLiteral("分类设置")); }), qPrintable(categories.failure()));
        QCOMPARE(count("dian.lei", QStringLiteral("lei='%1'").arg(kTyped.category)), 1LL);

        ModalSteps products;
        products.then<CShangpinDlg>([](CShangpinDlg* d) {
            for (int i = 0; i < kProducts.size(); ++i) {
                const Product& p = kProducts[i];
                // After a save the dialog stays open and the focus has to return to the name; on
                // the second round that can take a moment, so the check retries.
                QTRY_COMPARE(QApplication::focusWidget(), d->edit("spming"));
                QVERIFY(type(p.name));
                // The second product does not pick a category: the dialog is expected to keep the
                // one from the first, and the comparison below checks it in both rounds.
                if (i == 0) {
                    // The category from its picker: 查询 beside the box, Enter on its row.
                    ModalSteps pick;
                    pick.then<CLeiDlg>([](CLeiDlg* l) {
                        QVERIFY(tabTo(l->grid()));
                        QVERIFY(arrowTo(l->grid(), 0, 2));
                        QVERIFY(keys("Return"));
                    });
                    QVERIFY2(pick.run([&] { pressButton(d, QStringLiteral("查询")); }), qPrintable(pick.failure()));
                }
                // A category's path starts with a blank, a level's names after it.
                QCOMPARE(d->edit("quan")->text(), QLatin1Char(' ') + kTyped.category);
                QVERIFY(tabTo(d->unitCombo()));
                QVERIFY(type(p.unit));
                QVERIFY(tabTo(d->edit("chandi")));
                QVERIFY(type(p.origin));
                QVERIFY(keys("Tab"));
                // Confirms that one Tab leads from the origin to the price, so the next keys
                // cannot land in another field unnoticed.
                QCOMPARE(QApplication::focusWidget(), d->edit("chengjiao"));
                // Selects whatever the price box already holds, so that typing replaces it instead
                // of adding to it.
                QVERIFY(keys("ctrl+a"));
                QVERIFY(type(p.price));
                QVERIFY(tabTo(d->edit("bianma")));
                QVERIFY(type(p.code));
                // Saved while the books are closed: the warehouse of its
                // opening stock is asked for, and the opening stock is left.
                ModalSteps save;
                save.then<CXuanzeDlg>([](CXuanzeDlg* x) { chooseInPicker(x, kTyped.warehouse); })
                    .then<CQcKucunDlg>([](CQcKucunDlg*) { QVERIFY(keys("Escape")); });
                QVERIFY2(save.run([&] { pressButton(d, QStringLiteral("保存")); }), qPrintable(save.failure()));
                // An empty name box means the product was saved and the form cleared; starting the
                // next round earlier could mix the two entries.
                QTRY_VERIFY(d->edit("spming")->text().isEmpty());
            }
            QVERIFY(pressButton(d, QStringLiteral("取消")));
        });
        QVERIFY2(products.run([&] { pressButton(view, QStringLiteral("空白新增")); }), qPrintable(products.failure()));

        for (const Product& p : kProducts) {
            const QString where = QStringLiteral("spming='%1'").arg(p.name);
            QCOMPARE(count("dian.shangpin", where), 1LL);
            // The join goes through the category's id, so this proves the product is linked to the
            // category's row, which a copied name alone would not show.
            QCOMPARE(text("SELECT s.bianma || '|' || s.danwei || '|' || s.chandi || '|' || l.quan FROM dian.shangpin s "
                          "JOIN dian.lei l ON l.leiid=s.leiid WHERE " + where),
                     QStringList({p.code, p.unit, p.origin, QLatin1Char(' ') + kTyped.category}).join('|'));
            QCOMPARE(cents("SELECT chengjiao FROM dian.shangpin WHERE " + where), p.price);
        }
    }

    void addASupplier()
    {
        auto* view = openByKeys<CDanweiView>(QStringLiteral("ctrl+q"));
        QVERIFY(view);
        ModalSteps steps;
        steps.then<CDanweiDlg>([](CDanweiDlg* d) {
            QCOMPARE(QApplication::focusWidget(), d->edit("danwei"));
            QVERIFY(type(kTyped.supplier));
            QVERIFY(tabTo(d->edit("tel")));
            QVERIFY(type(kTyped.supplierTel));
            QVERIFY(keys("Tab"));
            QVERIFY(type(kTyped.supplierAddress));
            QVERIFY(keys("Tab"));
            QVERIFY(type(kTyped.contact));
            // Return is pressed straight from the contact box, without the extra Tab that the
            // warehouse dialog is given.
            QVERIFY(keys("Return"));
            QTRY_VERIFY(d->edit("danwei")->text().isEmpty());
            QVERIFY(keys("Escape"));
        });
        QVERIFY2(steps.run([&] { pressButton(view, QStringLiteral("新增")); }), qPrintable(steps.failure()));
        QCOMPARE(text(QStringLiteral("SELECT tel || '|' || dizhi || '|' || lianxiren FROM dian.danwei WHERE danwei='%1'")
                          .arg(kTyped.supplier)),
                 QStringList({kTyped.supplierTel, kTyped.supplierAddress, kTyped.contact}).join('|'));
    }

    void postAPurchaseReceiptOfTwoLines()
    {
        auto* v = openByKeys<CDanJinView>(QStringLiteral("ctrl+j"));
        QVERIFY(v);
        QTRY_COMPARE(QApplication::focusWidget(), v->partnerEdit());
        // The supplier is typed by name and not picked from a list; the query after posting checks
        // that the line was stored with the id of that supplier.
        QVERIFY(type(kTyped.supplier));
        // The warehouse from its pick list: Tab into the field, on to 查询 beside it, Enter on its row.
        QVERIFY(tabTo(v->warehouseEdit()));
        ModalSteps pick;
        pick.then<CXuanzeDlg>([](CXuanzeDlg* x) { chooseInPicker(x, kTyped.warehouse); });
        QVERIFY2(pick.run([&] { pressButton(v, QStringLiteral("查询")); }), qPrintable(pick.failure()));
        QCOMPARE(v->warehouseEdit()->text(), kTyped.warehouse);
        // Each product by its name in the entry, Enter puts it on the next line.
        QVERIFY(tabTo(v->searchEdit()));
        for (const Product& p : kProducts) {
            // Two characters are enough to find the product: 龙井 stands for 龙井茶叶 and 西湖 for 西湖藕粉.
            QVERIFY(type(p.name.left(2)));
            QVERIFY(keys("Return"));
        }
        // Row 1 carrying the second name shows that both entries have landed, each on its own
        // line, before any figures are typed.
        QTRY_COMPARE(v->grid()->item(1, v->columnOf("spming"))->text(), kProducts[1].name);
        QVERIFY(tabTo(v->grid()));
        for (int row = 0; row < kProducts.size(); ++row) {
            // Return may move the current cell, so each figure's cell is reached afresh from
            // wherever the cursor is, with its column looked up by field name.
            QVERIFY(arrowTo(v->grid(), row, v->columnOf("shu")));
            QVERIFY(type(kProducts[row].qty));
            QVERIFY(keys("Return"));
            QVERIFY(arrowTo(v->grid(), row, v->columnOf("jia")));
            QVERIFY(type(kProducts[row].cost));
            QVERIFY(keys("Return"));
            // The amount is never typed; the grid computes it. Going through a number makes "14.4"
            // and "14.40" equal, so the check does not depend on how the grid formats it.
            QTRY_COMPARE(QString::number(v->grid()->item(row, v->columnOf("jine"))->text().toDouble(), 'f', 2),
                         kProducts[row].amount);
        }
        QVERIFY(tabTo(v->findChild<QPlainTextEdit*>()));
        QVERIFY(type(kTyped.memo));

        // The books are still closed: the posting says so and offers to open them.
        ModalSteps open;
        open.then<CKaizhangDlg>([](CKaizhangDlg*) { QVERIFY(keys("Return")); });
        QVERIFY2(open.run([&] { QVERIFY(tabTo(v->confirmButton()) && keys("space")); }), qPrintable(open.failure()));
        // Exactly these two messages in this order: the refusal, then the notice after the opening
        // dialog was confirmed with Return.
        QCOMPARE(prompts->messages, (QStringList{books::kNotOpen, opening::kOpened}));
        // The first press opened the books but posted nothing, so the button has to be pressed a
        // second time below.
        QCOMPARE(count("dian.liushui"), 0LL);
        // Drops the two messages about opening the books, so the list of questions below belongs
        // to the second press alone.
        prompts->clear();
        prompts->answerNo();  // no printout now
        QVERIFY(tabTo(v->confirmButton()));
        QVERIFY(keys("space"));
        QTRY_COMPARE(count("dian.liushui"), 1LL);
        QCOMPARE(prompts->questions, QStringList{doc::msg::postedAskPrint(QStringLiteral("进货单"))});

        // The journal holds a single receipt at this point, so the query needs no condition.
        const QString number = text("SELECT bianhao FROM dian.liushui");
        QCOMPARE(text("SELECT lei || '|' || beizhu FROM dian.liushui"), QStringLiteral("进货单|") + kTyped.memo);
        // The receipt's total is the sum of its lines: 14.40 + 110.40 = 124.80.
        QCOMPARE(cents("SELECT jine FROM dian.liushui"), QStringLiteral("124.80"));
        // %1 takes the columns, %2 the receipt number and %3 the product name. The joins turn the
        // stored ids back into names, so a line pointing to the wrong warehouse or supplier fails
        // the comparison.
        const QString line = QStringLiteral(
            "SELECT %1 FROM dian.djjintui j JOIN dian.shangpin s ON s.spid=j.spid JOIN dian.cangku c ON c.ckid=j.ckid "
            "JOIN dian.danwei d ON d.dwid=j.dwid WHERE j.bianhao='%2' AND s.spming='%3'");
        for (const Product& p : kProducts) {
            QCOMPARE(text(line.arg("c.cangku || '|' || d.danwei || '|' || j.guozang", number, p.name)),
                     QStringList({kTyped.warehouse, kTyped.supplier, doc::kPosted}).join('|'));
            // The quantity was typed as a whole number, so "12" becomes "12.00" to match the form
            // cents() returns.
            QCOMPARE(cents(line.arg("j.shu", number, p.name)), QString::number(p.qty.toDouble(), 'f', 2));
            QCOMPARE(cents(line.arg("j.jia", number, p.name)), p.cost);
            QCOMPARE(cents(line.arg("j.jine", number, p.name)), p.amount);
        }
        QCOMPARE(count("dian.djjintui", QStringLiteral("bianhao='%1'").arg(number)), qint64(kProducts.size()));
        // An empty text means that no fault was found; otherwise the failed comparison prints the
        // fault itself.
        QCOMPARE(invariantFault(), QString());
    }

    void reverseItInTheJournalAndPrintIt()
    {
        const QString number = text("SELECT bianhao FROM dian.liushui");
        ModalSteps period;
        period.then<CXzsjdDlg>([](CXzsjdDlg*) { QVERIFY(keys("Escape")); });  // every period
        auto* journal = openByKeys<CDanLiushuiView>(QStringLiteral("ctrl+alt+l"), &period);
        QVERIFY(journal);
        QTableView* grid = journal->frame()->grid();
        QTRY_VERIFY(grid->model()->rowCount() >= 1);
        QVERIFY(tabTo(grid));
        QVERIFY(arrowTo(grid, 0, grid->currentIndex().isValid() ? grid->currentIndex().column() : 1));

        // The answer must be in place before the button is pressed, because the reversal asks for
        // confirmation straight away.
        prompts->answerYes();
        QVERIFY(pressButton(journal, QStringLiteral("单据红冲")));
        // The receipt keeps its one row in the journal and is flagged there; the wait ends when
        // the flag reads 1.
        QTRY_COMPARE(value("SELECT hong FROM dian.liushui"), 1.0);
        QCOMPARE(prompts->questions, QStringList{doc::reversal::kConfirm});
        QCOMPARE(count("dian.djjintui", QStringLiteral("bianhao='%1' AND guozang='%2'").arg(number, doc::kReversed)),
                 qint64(kProducts.size()));
        // Each line's movement is flagged and undone by a counter row; the stock is back at nothing.
        QCOMPARE(count("dian.spmingxi", QStringLiteral("bianhao='%1' AND hong=1").arg(number)), qint64(kProducts.size()));
        QCOMPARE(count("dian.spmingxi", QStringLiteral("bianhao='%1' AND hong=2").arg(number)), qint64(kProducts.size()));
        // Absolute values keep opposite errors from cancelling: stocks of 3 and -3 would add up to
        // 0 in a plain sum but give 6 here.
        QCOMPARE(value("SELECT sum(abs(kucun)) + sum(abs(zonge)) FROM dian.ckkucun"), 0.0);
        QCOMPARE(invariantFault(), QString());

        // The reversed receipt opened from the journal by Enter on its row, and its print view.
        QVERIFY(tabTo(grid));
        QVERIFY(arrowTo(grid, 0, grid->currentIndex().column()));
        ModalSteps banner;
        banner.then<CDanjuTishiDlg>([](CDanjuTishiDlg* d) {
            QCOMPARE(d->stampText(), QStringLiteral("红冲"));
            QVERIFY(keys("Return"));
        });
        QVERIFY2(banner.run([&] { QVERIFY(keys("Return")); }), qPrintable(banner.failure()));
        CDanJinView* doc = nullptr;
        // The journal may still be the active window for a moment, in which case the cast gives
        // null and the poll repeats. The assignment inside the condition keeps the view once it is
        // found.
        QTRY_VERIFY((doc = qobject_cast<CDanJinView*>(area()->activeSubWindow()->widget())));
        QCOMPARE(doc->numberEdit()->text(), number);
        // The button that posted the receipt earlier reads 打印 on this one, so the same control now
        // leads to the print view.
        QCOMPARE(doc->confirmButton()->text(), QStringLiteral("打印"));
        QVERIFY(tabTo(doc->confirmButton()));
        QVERIFY(keys("space"));
        CPrintView* print = nullptr;
        QTRY_VERIFY((print = qobject_cast<CPrintView*>(area()->activeSubWindow()->widget())));
        QCOMPARE(print->data().rows.size(), qint64(kProducts.size()));
        // Each printed row must carry the reversed state, so a printout cannot pass for that of a
        // valid receipt.
        for (int r = 0; r < print->data().rows.size(); ++r)
            QCOMPARE(print->data().value(r, QStringLiteral("guozang")), doc::kReversed);
    }
};

// The moc include below is needed because the class with Q_OBJECT is declared in this source file
// and not in a header.
MIRL_TEST_MAIN(TestKeyboardWalk)
#include "tst_keyboardwalk.moc"

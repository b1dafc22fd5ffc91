// A fresh start through the real start-up dialogs: registration, binding
// prompt, employee login (and the change of its built-in first password) and
// the store of this computer are answered the way
// a user would, and the program reaches the main window with its navigation
// page and the session in the status bar. A second start of the same
// computer asks only for the sign-in; a run's end through 退出系统 closes its
// connections and leaves the embedded store statistics of what it read.
#include "app/MirlApp.h"
#include "app/Passwords.h"
#include "app/SignIn.h"
#include "app/Rights.h"
#include "app/Startup.h"
#include "app/ui/BangdingDlg.h"
#include "app/ui/ChildFrame.h"
#include "app/ui/DaohangView.h"
#include "app/ui/MainFrame.h"
#include "app/ui/Program.h"
#include "app/ui/ShengjiDlg.h"
#include "app/ui/SignInDlgs.h"
#include "app/ui/WindowStartupUi.h"
#include "app/ui/ZhuceDlg.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "masterdata/ui/PlaceDlgs.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QSqlQuery>
#include <QtTest>
#include <QtWidgets>
#include <functional>

Q_DECLARE_METATYPE(std::function<QDialog*()>)
using PickWidget = std::function<QWidget*(QDialog*)>;
Q_DECLARE_METATYPE(PickWidget)

namespace {
// Answers each modal dialog of start-up once, as a user would, and notes
// which dialogs came up in which order.
class DialogDriver : public QObject {
public:
    QStringList seen;
    QString storeTel = QStringLiteral("0571-1234567");
    QString password = QStringLiteral("tepul");  // typed at the sign-in
    bool replaceFirstPassword = true;            // else the change of password is cancelled
    static inline const QString kNewPassword = QStringLiteral("店长新密码");

    DialogDriver()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.start(20);
    }

private:
    void step()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || m_done.contains(w))
            return;
        m_done.insert(w);
        if (auto* d = qobject_cast<CZhuceDlg*>(w)) {
            if (!d->focusWidget()) {  // not active yet: the next tick
                m_done.remove(w);
                d->activateWindow();
                return;
            }
            seen << QStringLiteral("注册");
            // Typed from the first field on, one Tab after each, as a user
            // fills the form: the cursor starts in the user name and Tab
            // walks the required fields in their order.
            for (const QString& text : {QStringLiteral("freshshop"), QStringLiteral("新开小店"), QStringLiteral("13900001111"),
                                        QStringLiteral("secret"), QStringLiteral("secret")}) {
                QWidget* at = d->focusWidget();
                uitest::typeText(at, text);
                QTest::keyClick(at, Qt::Key_Tab);
            }
            if (d->box(Registration::Field::Repeat)->text() != QStringLiteral("secret"))
                seen << QStringLiteral("注册表单的输入顺序不对");
            QMetaObject::invokeMethod(d, &QDialog::accept, Qt::QueuedConnection);
        } else if (auto* b = qobject_cast<CBangdingDlg*>(w)) {
            seen << QStringLiteral("绑定");
            QMetaObject::invokeMethod(b, &QDialog::reject, Qt::QueuedConnection);
        } else if (auto* l = qobject_cast<CDengluDlg*>(w)) {
            seen << QStringLiteral("登录");
            l->levelBox()->setCurrentText(level::kAdmin);
            l->numberBox()->setText(QStringLiteral("admin"));
            l->passwordBox()->setText(password);
            QMetaObject::invokeMethod(l, &QDialog::accept, Qt::QueuedConnection);
        } else if (auto* m = qobject_cast<CMimaDlg*>(w)) {
            seen << QStringLiteral("修改密码");
            if (!replaceFirstPassword) {
                QMetaObject::invokeMethod(m, &QDialog::reject, Qt::QueuedConnection);
                return;
            }
            m->oldBox()->setText(password);
            m->newBox()->setText(kNewPassword);
            m->repeatBox()->setText(kNewPassword);
            QMetaObject::invokeMethod(m, &QDialog::accept, Qt::QueuedConnection);
        } else if (auto* s = qobject_cast<CShangdianDlg*>(w)) {
            seen << QStringLiteral("门店:") + s->storeCombo()->currentText();
            // Esc first: this dialog cannot be left without a store.
            QMetaObject::invokeMethod(s, &QDialog::reject, Qt::QueuedConnection);
            s->telEdit()->setText(storeTel);
            QMetaObject::invokeMethod(s, &CShangdianDlg::OnOK, Qt::QueuedConnection);
        } else {
            seen << QString::fromLatin1(w->metaObject()->className());
            QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
        }
    }

    QTimer m_timer;
    QSet<QWidget*> m_done;
};
}

class TestStartupWindows : public QObject {
    Q_OBJECT

    TestDb db;

    Startup::Outcome start(DialogDriver& driver, int* code)
    {
        Q_UNUSED(driver);
        theApp.clearSession();
        theApp.m_strUserId.clear();
        Startup s;
        s.lockPath = db.folder() + QStringLiteral("/run.lock");
        s.identify = [] { return QStringLiteral("fresh-computer"); };
        WindowStartupUi ui;
        const Startup::Outcome out = s.run(ui);
        ui.closeWait();
        *code = s.exitCode();
        return out;
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase()
    {
        if (CMainFrame* frame = CMainFrame::instance()) {
            ScriptedPrompter yes;
            yes.answerYes();
            frame->close();
        }
        db.tearDown();
    }

    void freshStartReachesTheNavigationPage()
    {
        ScriptedPrompter prompts;
        DialogDriver driver;
        int code = -1;
        QCOMPARE(start(driver, &code), Startup::Outcome::Ready);
        // The built-in first password is replaced before the main window.
        QCOMPARE(driver.seen, (QStringList{QStringLiteral("注册"), QStringLiteral("绑定"), QStringLiteral("登录"),
                                           QStringLiteral("修改密码"), QStringLiteral("门店:新开小店")}));
        QVERIFY(prompts.messages.contains(QStringLiteral("密码修改成功!")));
        QCOMPARE(theApp.m_strYgBianhao, QStringLiteral("admin"));
        QCOMPARE(theApp.m_strDianMing, QStringLiteral("新开小店"));
        CAdoConn conn;
        QCOMPARE(conn.Scalar(Sql("SELECT tel FROM dian.dian WHERE shibie=:s AND userid=:userid").bind("s", theApp.m_strShibie)).toString(),
                 driver.storeTel);

        CMainFrame* frame = showMainFrame();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        QVERIFY(frame->isMaximized());
        QCOMPARE(frame->mdiArea()->subWindowList().size(), 1);
        // The navigation page holds the keyboard focus.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus == frame->navigationFrame() || frame->navigationFrame()->isAncestorOf(focus));
        QCOMPARE(frame->navigationFrame()->windowTitle(), CChildFrame::kNavigationTitle);
        QCOMPARE(frame->navigationPage()->group(), 1);
        QCOMPARE(frame->paneText(ID_INDICATOR_USER), QStringLiteral("用户:freshshop"));
        QCOMPARE(frame->paneText(ID_INDICATOR_EMPLOYEE), QStringLiteral("员工编号:admin"));
        QCOMPARE(frame->paneText(ID_INDICATOR_STORE), QStringLiteral("门店:新开小店"));
    }

    void secondStartAsksOnlyForTheSignIn()
    {
        ScriptedPrompter prompts;
        DialogDriver driver;
        driver.password = DialogDriver::kNewPassword;
        int code = -1;
        QCOMPARE(start(driver, &code), Startup::Outcome::Ready);
        QCOMPARE(driver.seen, (QStringList{QStringLiteral("绑定"), QStringLiteral("登录")}));
        QCOMPARE(theApp.m_strDianMing, QStringLiteral("新开小店"));
    }

    // A run of the program ends through its own exit (the menu's 退出系统,
    // answered yes, then the program's end): its connections are closed, and
    // the embedded store then holds statistics of the tables its sign-in
    // read, though it was used for a few seconds only.
    void theEndOfARunLeavesTheStoreItsStatistics()
    {
        // The store's tables with statistics, read from its file as another
        // program would; `forget` removes them first.
        const auto analysed = [this](bool forget = false) {
            QStringList tables;
            {
                QSqlDatabase store = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("statistics"));
                store.setDatabaseName(db.settings().sqliteFolder + QStringLiteral("dian.db"));
                QSqlQuery q(store);
                if (store.open() && (!forget || q.exec(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1")))
                    && q.exec(QStringLiteral("SELECT DISTINCT tbl FROM sqlite_stat1 ORDER BY tbl")))
                    while (q.next())
                        tables << q.value(0).toString();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("statistics"));
            return tables;
        };
        ScriptedPrompter prompts;
        prompts.answerYes();
        // The window of the runs before goes, with their connections and the
        // statistics they left.
        if (CMainFrame* before = CMainFrame::instance())
            before->close();
        QTRY_VERIFY(!CMainFrame::instance());
        Database::closeAll();
        if (!db.isPostgres())
            QCOMPARE(analysed(true), QStringList());
        // A run: the sign-in, the main window, 退出系统 answered yes, the program's end.
        DialogDriver driver;
        driver.password = DialogDriver::kNewPassword;
        int code = -1;
        QCOMPARE(start(driver, &code), Startup::Outcome::Ready);
        CMainFrame* frame = showMainFrame();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        if (!db.isPostgres())
            QCOMPARE(analysed(), QStringList());
        prompts.answerYes();
        frame->exitSystem();
        QTRY_VERIFY(!CMainFrame::instance());
        endProgram();
        QVERIFY(!Database::isOpen(Database::centralName()));
        if (db.isPostgres())
            return;
        // The employees and stores that the sign-in looked up.
        const QStringList after = analysed();
        QVERIFY2(after.contains(QStringLiteral("yuangong")) && after.contains(QStringLiteral("dian")), qPrintable(after.join(QLatin1Char(','))));
    }

    // Cancelling the change of the first password ends the sign-in: no main window.
    void keepingTheFirstPasswordEndsTheSignIn()
    {
        CAdoConn conn;
        QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.yuangong SET mima=:m WHERE bianhao='admin' AND userid=:userid")
                                    .bind("m", passwords::hash(QStringLiteral("tepul")))));
        ScriptedPrompter prompts;
        DialogDriver driver;
        driver.replaceFirstPassword = false;
        int code = -1;
        QCOMPARE(start(driver, &code), Startup::Outcome::Exit);
        QCOMPARE(code, 0);
        QCOMPARE(driver.seen, (QStringList{QStringLiteral("绑定"), QStringLiteral("登录"), QStringLiteral("修改密码")}));
        QVERIFY(theApp.m_strYgBianhao.isEmpty());
    }

    // The dialogs that show a picture have it, left of their fields (or of
    // the release notes).
    void dialogPictures_data()
    {
        QTest::addColumn<std::function<QDialog*()>>("make");
        QTest::newRow("用户登录 (employee)") << std::function<QDialog*()>([] { return new CDengluDlg; });
        QTest::newRow("修改密码") << std::function<QDialog*()>([] { return new CMimaDlg; });
        QTest::newRow("用户登录 (account)") << std::function<QDialog*()>([] { return new CYonghuDengluDlg; });
        QTest::newRow("发现升级版本") << std::function<QDialog*()>([] { return new CShengjiDlg; });
    }
    void dialogPictures()
    {
        QFETCH(std::function<QDialog*()>, make);
        ScriptedPrompter prompts;
        std::unique_ptr<QDialog> d(make());
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        auto* picture = d->findChild<QLabel*>(QStringLiteral("picture"));
        QVERIFY(picture && picture->isVisible());
        QVERIFY(!picture->pixmap().isNull());
        QList<QWidget*> beside;
        for (QLineEdit* e : d->findChildren<QLineEdit*>())
            if (e->isVisible())
                beside << e;
        if (beside.isEmpty())
            for (QLabel* l : d->findChildren<QLabel*>())
                if (l != picture && l->isVisible())
                    beside << l;
        QVERIFY(!beside.isEmpty());
        const int right = picture->mapTo(d.get(), QPoint(picture->width(), 0)).x();
        for (QWidget* w : beside)
            QVERIFY2(right <= w->mapTo(d.get(), QPoint(0, 0)).x(), qPrintable(w->objectName()));
    }

    // Fields their forms place on one line stand side by side: the left one
    // ends before the right one begins and their tops are level (within
    // half the lower one's height).
    void fieldsStandBesideEachOther_data()
    {
        QTest::addColumn<std::function<QDialog*()>>("make");
        QTest::addColumn<PickWidget>("left");
        QTest::addColumn<PickWidget>("right");
        const auto registration = std::function<QDialog*()>([] { return new CZhuceDlg; });
        const auto zhuce = [](QDialog* d) { return static_cast<CZhuceDlg*>(d); };
        QTest::newRow("用户注册: 密码, 重复密码")
            << registration << PickWidget([=](QDialog* d) -> QWidget* { return zhuce(d)->box(Registration::Field::Mima); })
            << PickWidget([=](QDialog* d) -> QWidget* { return zhuce(d)->box(Registration::Field::Repeat); });
        QTest::newRow("用户注册: QQ, E_MAIL") << registration
                                          << PickWidget([=](QDialog* d) -> QWidget* { return zhuce(d)->qqBox(); })
                                          << PickWidget([=](QDialog* d) -> QWidget* { return zhuce(d)->mailBox(); });
        QTest::newRow("用户登录: picture, 工号")
            << std::function<QDialog*()>([] { return new CDengluDlg; })
            << PickWidget([](QDialog* d) -> QWidget* { return d->findChild<QLabel*>(QStringLiteral("picture")); })
            << PickWidget([](QDialog* d) -> QWidget* { return static_cast<CDengluDlg*>(d)->numberBox(); });
        QTest::newRow("修改密码: picture, 原密码")
            << std::function<QDialog*()>([] { return new CMimaDlg; })
            << PickWidget([](QDialog* d) -> QWidget* { return d->findChild<QLabel*>(QStringLiteral("picture")); })
            << PickWidget([](QDialog* d) -> QWidget* { return static_cast<CMimaDlg*>(d)->oldBox(); });
    }
    void fieldsStandBesideEachOther()
    {
        QFETCH(std::function<QDialog*()>, make);
        QFETCH(PickWidget, left);
        QFETCH(PickWidget, right);
        ScriptedPrompter prompts;
        std::unique_ptr<QDialog> d(make());
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QWidget* a = left(d.get());
        QWidget* b = right(d.get());
        QVERIFY(a && b && a->isVisible() && b->isVisible());
        const QRect ra(a->mapTo(d.get(), QPoint(0, 0)), a->size());
        const QRect rb(b->mapTo(d.get(), QPoint(0, 0)), b->size());
        const QString where = QStringLiteral("%1,%2 %3x%4 / %5,%6 %7x%8")
                                  .arg(ra.x()).arg(ra.y()).arg(ra.width()).arg(ra.height())
                                  .arg(rb.x()).arg(rb.y()).arg(rb.width()).arg(rb.height());
        QVERIFY2(ra.right() < rb.left(), qPrintable(where));
        QVERIFY2(qAbs(ra.top() - rb.top()) <= qMin(ra.height(), rb.height()) / 2, qPrintable(where));
    }

    // Once the first password is changed the sign-in shows no hint, and
    // no empty line where it stood: the buttons follow the password.
    void signInWithoutItsHintLeavesNoGap()
    {
        ScriptedPrompter prompts;
        if (EmployeeSignIn().defaultPasswordHint()) {
            QCOMPARE(EmployeeSignIn().attempt(level::kAdmin, QStringLiteral("admin"), QStringLiteral("tepul")),
                     EmployeeSignIn::Outcome::SignedIn);
            QCOMPARE(PasswordChange().change(QStringLiteral("tepul"), QStringLiteral("无提示"), QStringLiteral("无提示")),
                     PasswordChange::Outcome::Changed);
        }
        QVERIFY(!EmployeeSignIn().defaultPasswordHint());
        CDengluDlg d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(!d.hint()->isVisible());
        QPushButton* ok = nullptr;
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("登录"))
                ok = b;
        QVERIFY(ok);
        const int gap = ok->mapTo(&d, QPoint(0, 0)).y() - d.passwordBox()->mapTo(&d, QPoint(0, d.passwordBox()->height())).y();
        QVERIFY2(gap < d.hint()->sizeHint().height(), qPrintable(QString::number(gap)));
    }
};

MIRL_TEST_MAIN(TestStartupWindows)
#include "tst_startupwindows.moc"

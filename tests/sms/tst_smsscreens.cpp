// The SMS screens offscreen on both engines: the send dialog typed into,
// with a template, the heading and a send that opens the platform page in
// the browser (the URL caught at QDesktopServices), the lists' group mode,
// the sensitive-word refusal with the word list, and the rights.
#include "SmsFixture.h"
#include "masterdata/ScreenFixture.h"
#include "app/Commands.h"
#include "app/Rights.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/picker/PickerModel.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "sms/SendRequest.h"
#include "sms/SmsPlatform.h"
#include "sms/SmsTexts.h"
#include "sms/TextLength.h"
#include "sms/ui/FaDuanxinDlg.h"
#include "sms/ui/MinganDlg.h"
#include "sms/ui/SmsScreens.h"
#include "support/Rows.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace smsfixture;
using namespace smstexts;
using screenfixture::opensNothing;
using screenfixture::whenOpen;

// Stands in for the desktop browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Holds the addresses in the order they were opened. init() empties it before each test, so a
    // size of 1 means that the running test opened exactly one page.
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices finds this by the name "open" given to setUrlHandler, so it has to stay a
    // slot of that name taking one QUrl.
    void open(const QUrl& url) { urls << url; }
};

namespace {
// Has to keep the http scheme, the only one handed to the catcher. A change here also changes the
// encoded address expected in typedSendOpensThePage.
const QString kBase = QStringLiteral("http://sms.example.test/");

// Opens the send dialog from its command; `step` runs inside it.
void openSend(const std::function<void(CFaDuanxinDlg*)>& step)
{
    // The step is registered before the command runs, because open() comes back only when the
    // dialog has closed. The tests rely on that and read the results straight after openSend().
    whenOpen<CFaDuanxinDlg>(step);
    ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenFaDuanxin));
}
}

class TestSmsScreens : public QObject {
    Q_OBJECT
    TestDb db;
    // A member rather than a local, so that it lives as long as the handler registered in
    // initTestCase().
    UrlCatcher browser;

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        registerSmsScreens();
        // From here on an http address reaches browser.open() and no real browser starts. Other
        // schemes would still go to the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        db.tearDown();
    }
    void init()
    {
        // The default user passes the rights checks. rightsAreTested() signs in again as an
        // ordinary user to lose them.
        signIn();
        // In order: sending switched on, the shenhe value expected in queue rows, screening of
        // sensitive words off, and an allowance of 10.
        account(1, 0, 0, 10);
        theApp.m_settings.setValue(sms::kPlatformSetting, kBase);
        // Templates and members go, so that the picker's row count and the recipients come from
        // the running test's own rows.
        exec(Sql("DELETE FROM dian.dx_moban"));
        exec(Sql("DELETE FROM dian.hy"));
        browser.urls.clear();
    }

    void typedSendOpensThePage()
    {
        // The last two values come back in the page address as yonghu and mima. Their special
        // characters test the encoding: a bare & would start a new parameter and a bare + could be
        // read as a space.
        account(1, 1, 0, 10, QStringLiteral("店&1"), QStringLiteral("a+b/c=d "));
        const QString tpl = QStringLiteral("{客户},本周六会员日全场八折");
        testrows::add("dx_moban", {{"ming", "系统"}, {"neirong", "system text"}, {"xt", 1}}, "mbid");  // not offered
        testrows::add("dx_moban", {{"ming", "会员日"}, {"neirong", tpl}, {"xt", 0}}, "mbid");
        ScriptedPrompter p;
        bool accepted = false;
        openSend([&](CFaDuanxinDlg* d) {
            QVERIFY(d->numberEdit()->isEnabled());
            QVERIFY(!d->viewWordsButton()->isVisibleTo(d));
            uitest::typeText(d->numberEdit(), kPhone + QStringLiteral("x-"));  // digits only
            QCOMPARE(d->numberEdit()->text(), kPhone);
            uitest::typeText(d->textEdit(), QStringLiteral("你好ab"));
            // Two Chinese characters and two letters make 4, since a character counts once
            // whatever its width.
            QCOMPARE(d->countLabel()->text(), QStringLiteral("总共字符数：4 "));

            // Set up before the click, because the picker runs inside it. OnOK() without choosing
            // a row takes the one on offer.
            whenOpen<CXuanzeDlg>([](CXuanzeDlg* x) {
                QCOMPARE(x->model()->rowCount(), 1);
                x->OnOK();
            });
            d->loadTemplateButton()->click();
            // Loading replaces the typed 你好ab instead of adding to it.
            QCOMPARE(d->textEdit()->toPlainText(), tpl);
            d->headingBox()->click();
            QCOMPARE(d->textEdit()->toPlainText(), kHeading + tpl);
            // The heading is ordinary text in the field, so it uses up characters and the count
            // line has to include it.
            QCOMPARE(d->countLabel()->text(), kCountLine.arg(sms::measure(kHeading + tpl).total()));
            d->headingBox()->click();
            // The heading contains {客户} and so does the template. Only the heading may go; the
            // template's own {客户} stays.
            QCOMPARE(d->textEdit()->toPlainText(), tpl);

            // Connected before the click, which accepts the dialog at once. After openSend() the
            // test no longer has the dialog to ask.
            QObject::connect(d, &QDialog::accepted, [&accepted] { accepted = true; });
            d->sendButton()->click();
        });
        QVERIFY(accepted);
        QVERIFY(p.messages.isEmpty());
        // A typed number has no name behind it, so {客户} becomes the plain word 客户.
        QCOMPARE(queuedTexts(), QStringList{kPhone + QStringLiteral(" 客户,本周六会员日全场八折")});
        QCOMPARE(queue().first().shenhe, 1);
        QCOMPARE(browser.urls.size(), 1);
        // Compared in encoded form, because toString() may show some escapes decoded. Here 店 gives
        // %E5%BA%97, & gives %26, + gives %2B and the final space gives %20.
        QCOMPARE(browser.urls.first().toEncoded(),
                 QByteArray("http://sms.example.test/dx/index.asp?yonghu=%E5%BA%97%261&mima=a%2Bb%2Fc%3Dd%20"));
    }

    void templateWithHeadingTicked()
    {
        testrows::add("dx_moban", {{"ming", "A"}, {"neirong", "tpl"}, {"xt", 0}}, "mbid");
        ScriptedPrompter p;
        openSend([&](CFaDuanxinDlg* d) {
            uitest::typeText(d->textEdit(), QStringLiteral("尊敬的{客户}:x尊敬的{客户}:"));
            d->headingBox()->click();  // ticked: one heading more
            d->headingBox()->click();  // unticked: every heading goes, the typed ones too
            QCOMPARE(d->textEdit()->toPlainText(), QStringLiteral("x"));
            // Ticked again so that the next load happens with the box on: the template replaces
            // the x and gets one heading in front.
            d->headingBox()->click();
            whenOpen<CXuanzeDlg>([](CXuanzeDlg* x) { x->OnOK(); });
            d->loadTemplateButton()->click();
            QCOMPARE(d->textEdit()->toPlainText(), kHeading + QStringLiteral("tpl"));
            // A cancelled picker must not touch the text. "kept" has no heading although the box
            // is ticked, so rebuilding the text would show up here.
            whenOpen<CXuanzeDlg>([](CXuanzeDlg* x) { x->reject(); });
            d->textEdit()->setPlainText(QStringLiteral("kept"));
            d->loadTemplateButton()->click();
            QCOMPARE(d->textEdit()->toPlainText(), QStringLiteral("kept"));
        });
        QVERIFY(p.messages.isEmpty());
    }

    void refusalKeepsTheDialog()
    {
        ScriptedPrompter p;
        openSend([&](CFaDuanxinDlg* d) {
            // The field takes ten digits without complaint; it is the send that refuses them.
            uitest::typeText(d->numberEdit(), QStringLiteral("1380000000"));
            uitest::typeText(d->textEdit(), QStringLiteral("你好"));
            d->sendButton()->click();
            // The user must be able to correct the number and press the button again, so the
            // dialog stays open with both entries.
            QVERIFY(d->isVisible());
            QCOMPARE(d->numberEdit()->text(), QStringLiteral("1380000000"));
            QCOMPARE(d->textEdit()->toPlainText(), QStringLiteral("你好"));
            QVERIFY(d->sendButton()->isEnabled());
        });
        QCOMPARE(p.messages, QStringList{kBadNumber});
        QVERIFY(queue().isEmpty());
        QVERIFY(browser.urls.isEmpty());
    }

    void sensitiveWordShowsTheList()
    {
        // The third argument turns on the screening, and with it the button for the word list,
        // which typedSendOpensThePage() expects hidden.
        account(1, 0, 1, 10);
        words({QStringLiteral("赌博"), QString(), QStringLiteral("x")});
        ScriptedPrompter p;
        QStringList listed;
        openSend([&](CFaDuanxinDlg* d) {
            QVERIFY(d->viewWordsButton()->isVisibleTo(d));
            uitest::typeText(d->numberEdit(), kPhone);
            uitest::typeText(d->textEdit(), QStringLiteral("来赌博"));
            // The list opens by itself from the refused send; the button for viewing it is not
            // clicked.
            whenOpen<CMinganDlg>([&](CMinganDlg* m) {
                QCOMPARE(m->windowTitle(), kWordsCaption);
                QCOMPARE(m->list()->horizontalHeaderItem(0)->text(), kSerial);
                QCOMPARE(m->list()->horizontalHeaderItem(1)->text(), kWord);
                // The serial shown starts at 1 while r starts at 0, so row 0 gives "1 赌博". The
                // empty word keeps its place as "2 ".
                for (int r = 0; r < m->list()->rowCount(); ++r)
                    listed << m->list()->item(r, 0)->text() + QLatin1Char(' ') + m->list()->item(r, 1)->text();
            });
            d->sendButton()->click();
            QVERIFY(d->isVisible());
            // Focus should return to the text. Offscreen it can happen that no widget has focus;
            // focusWidget() is then null and the check passes.
            QVERIFY(d->textEdit()->hasFocus() || !QApplication::focusWidget());
        });
        QCOMPARE(p.messages, QStringList{kSensitive});
        QCOMPARE(listed, (QStringList{QStringLiteral("1 赌博"), QStringLiteral("2 "), QStringLiteral("3 x")}));
        QVERIFY(queue().isEmpty());
    }

    void membersOfAList()
    {
        const qint64 a = testrows::add("hy", {{"bianhao", "1"}, {"ming", "张三"}, {"dianhua", "13900000001"}}, "hyid");
        const qint64 b = testrows::add("hy", {{"bianhao", "2"}, {"ming", "李四"}, {"dianhua", "13900000002"}}, "hyid");
        ScriptedPrompter p;
        // The command takes no arguments, so the mode and the keys are left here for the dialog to
        // pick up. That has to happen before each opening.
        sms::setSendRequest({sms::kModeMembers, {a, b}, {}, {}, {}});
        openSend([&](CFaDuanxinDlg* d) {
            QVERIFY(!d->numberEdit()->isEnabled());
            QCOMPARE(d->numberEdit()->text(), kNumberList);
            uitest::typeText(d->textEdit(), QStringLiteral("{客户}好"));
            d->sendButton()->click();
        });
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(queuedTexts(), (QStringList{QStringLiteral("13900000001 张三好"), QStringLiteral("13900000002 李四好")}));
        // One page per send, not one per recipient.
        QCOMPARE(browser.urls.size(), 1);

        // Every member gone before the dialog opens: it does not open.
        exec(Sql("DELETE FROM dian.hy"));
        p.clear();
        sms::setSendRequest({sms::kModeMembers, {a, b}, {}, {}, {}});
        QVERIFY(opensNothing(cmd::OnOpenFaDuanxin));
        QCOMPARE(p.messages, QStringList{kNoRecipients});
    }

    void rightsAreTested()
    {
        signIn(QStringLiteral("一般用户"));
        ScriptedPrompter p;
        QVERIFY(opensNothing(cmd::OnOpenFaDuanxin));
        // Returns true although the right is refused. The refusal shows in the second message and
        // in the empty URL list.
        QVERIFY(ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenDxpt)));
        QCOMPARE(p.messages, (QStringList{rights::kRefusal, rights::kRefusal}));
        QVERIFY(browser.urls.isEmpty());

        p.clear();
        // Level 2 is still too low for the send dialog.
        grant(kFnSend, 2);
        QVERIFY(opensNothing(cmd::OnOpenFaDuanxin));
        QCOMPARE(p.messages, QStringList{rights::kRefusal});

        // Level 1 of 服务中心 opens the page; the automatic notices use the same way.
        p.clear();
        grant(kFnServiceCentre, 1);
        sms::openPage();
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(browser.urls.size(), 1);
        QCOMPARE(browser.urls.first().path(), QStringLiteral("/dx/index.asp"));

        // No address configured: said so, nothing opened.
        theApp.m_settings.setValue(sms::kPlatformSetting, QString());
        sms::openPage();
        QCOMPARE(p.messages, QStringList{kNoPlatformAddress});
        // Still the page opened above; the call without an address added none.
        QCOMPARE(browser.urls.size(), 1);
    }
};

// Dialogs need the full main, unlike the other SMS tests, which run without a GUI.
MIRL_TEST_MAIN(TestSmsScreens)
#include "tst_smsscreens.moc"

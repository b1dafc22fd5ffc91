// The notices after a sale, on both engines, with the notice service: the
// member's after a counter sale (its name, amount, balance and points), the
// customer's after a sale (the first product, "等" with more lines), the
// service's refusals leaving the sale posted, the switches off or a walk-in
// customer sending nothing; offscreen, a sale posted through its screen.
#include "RetailFixture.h"
#include "SaleFixture.h"
#include "ScreenDriver.h"
#include "data/Dialect.h"
#include "documents/retail/RetailCounter.h"
#include "documents/retail/RetailTexts.h"
#include "documents/ui/DanxsView.h"
#include "sms/SmsFixture.h"
#include "sms/SmsNotice.h"
#include "sms/SmsPlatform.h"
#include "support/Rows.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace docfixture;
using namespace screendriver;

namespace {
// The tests set up a store, an SMS account and message templates, post a sale, and read the SMS
// queue to see what was written there. Counter sales go through retailfixture or retail::Counter
// and use the member's phone; other sales go through salefixture or the CDanxsView screen and use
// the customer's. The sale's time is unknown beforehand, so expected texts are completed from the
// journal row after posting. Store, option and template must all be in place before the sale,
// since posting is what triggers the notice.
const QString kNoticeMemberPhone = QStringLiteral("13900000001");  // member M, 张三
const QString kNoticeCustomerPhone = QStringLiteral("13700000007");

// Deleting by name first leaves one template of that name, so a test can call this again to
// replace a default text. A failed QVERIFY here ends only this helper; the test is marked as
// failed but its caller runs on.
void putNoticeTemplate(const QString& name, const QString& text)
{
    smsfixture::exec(Sql("DELETE FROM dian.dx_moban WHERE ming=:m").bind("m", name));
    QVERIFY(testrows::add("dx_moban", {{"ming", name}, {"neirong", text}, {"xt", 1}}, "mbid") > 0);
}

QString noticeJournalTime(const QString& number)
{
    CAdoConnYonghu any;
    // The time is read back through dialect::timeText, so the expected text doesn't depend on how
    // an engine returns a time value.
    return dialect::timeText(any.Scalar(Sql(QStringLiteral("SELECT shijian FROM dian.liushui WHERE bianhao='%1'").arg(number))));
}

// The account's SMS service on (with `allowance` messages) and both templates.
void noticeSmsReady(int dxzt = 1, int allowance = 10)
{
    smsfixture::account(dxzt, 0, 0, allowance);
    putNoticeTemplate(sms::kTemplateRetail, QStringLiteral("{客户}您好,您消费了{消费金额}元"));
    putNoticeTemplate(sms::kTemplateSale, QStringLiteral("{客户}:{时间}发出{商品}"));
}

// The sales fixture's store, the customer with a mobile phone, the switch as given.
void noticeSaleStore(bool sms)
{
    salefixture::seed();
    noticeSmsReady();
    // The contact 李四 differs from the customer's own name, 客户甲, so the expected texts show that
    // {客户} is filled with the contact. The row comes from the seeding above, which must run first.
    QVERIFY(exec(QStringLiteral("UPDATE dian.danwei SET tel='%1', lianxiren='李四' WHERE dwid=%2").arg(kNoticeCustomerPhone).arg(ids().customer)));
    retailfixture::setOption(QStringLiteral("销售发送短信"), sms, QStringLiteral("xiaoshou"));
}
}

class TestSaleNotices : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase()
    {
        openDatabase(db);
        // The page opener is replaced by one that does nothing, so no page can open during a test.
        sms::setPageOpener([] {});
    }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    void memberNotice_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("expected");  // {time}: the sale's time
        QTest::newRow("amount") << "M001" << "88" << QStringLiteral("{客户}您好,您消费了{消费金额}元") << QStringLiteral("张三您好,您消费了88元");
        // {时间} is the template's own field, while {time} is a marker of this test that is swapped
        // for the journal time once the sale exists.
        QTest::newRow("every value") << "M001" << "88" << QStringLiteral("{客户}|{时间}|{消费金额}|{现有余额}|{获得积分}|{累计积分}")
                                     << QStringLiteral("张三|{time}|88|180|9|9");
        // No points earned reads "0", whether or not the card type earns points.
        QTest::newRow("no points earned") << "M001" << "4" << QStringLiteral("{获得积分}|{累计积分}") << QStringLiteral("0|0");
        // The same 88 that earns M001 9 points earns nothing on this card, so the zero comes from
        // the card and not from a small amount.
        QTest::newRow("card type without points") << "8001" << "88" << QStringLiteral("{获得积分}|{累计积分}") << QStringLiteral("0|0");
    }
    void memberNotice()
    {
        QFETCH(QString, member);
        QFETCH(QString, amount);
        QFETCH(QString, templateText);
        QFETCH(QString, expected);
        retailfixture::seed();
        retailfixture::setOption(retail::msg::kDirectPost, true);
        // Set only here, where the test hands sell() an amount of its own; the other counter tests
        // pass none.
        retailfixture::setOption(retail::msg::kEditDealPrice, true);
        retailfixture::setOption(retail::msg::kMemberSms, true);
        noticeSmsReady();
        // Must follow noticeSmsReady(), which writes the default text under the same name and
        // would otherwise overwrite this one.
        putNoticeTemplate(sms::kTemplateRetail, templateText);
        const QString number = retailfixture::sell(member, QStringLiteral("5"), amount);
        QVERIFY(!number.isEmpty());
        const QList<smsfixture::Row> q = smsfixture::queue();
        // Exactly one message is expected, and the check also guards the q[0] reads below.
        QCOMPARE(q.size(), 1);
        QCOMPARE(q[0].hao, text(QStringLiteral("SELECT dianhua FROM dian.hy WHERE bianhao='%1'").arg(member)));
        // The replacement works on a copy, because replace() changes the string it is called on.
        QCOMPARE(q[0].neirong, QString(expected).replace(QStringLiteral("{time}"), noticeJournalTime(number)));
        QCOMPARE(q[0].shenhe, 1);
    }

    void saleNotice_data()
    {
        // Each entry is the quantity of one sale line, so the list's length decides whether 等
        // follows the first product.
        QTest::addColumn<QStringList>("quantities");
        QTest::addColumn<QString>("goods");
        QTest::newRow("one line") << QStringList{"1"} << QStringLiteral("可乐");
        QTest::newRow("three lines") << QStringList{"1", "1", "1"} << QStringLiteral("可乐等");
    }
    void saleNotice()
    {
        QFETCH(QStringList, quantities);
        QFETCH(QString, goods);
        noticeSaleStore(true);
        const QString number = salefixture::post(quantities);
        QVERIFY(!number.isEmpty());
        // An entry reads as phone, space, text, for example 13700000007 李四: then the time and
        // 发出可乐. Comparing whole lists also rules out a second message.
        QCOMPARE(smsfixture::queuedTexts(),
                 QStringList{kNoticeCustomerPhone + QStringLiteral(" 李四:") + noticeJournalTime(number) + QStringLiteral("发出") + goods});
    }

    void refusalsLeaveTheSalePosted_data()
    {
        QTest::addColumn<int>("dxzt");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<int>("allowance");
        QTest::addColumn<QString>("refusal");
        // Each row spoils one condition and keeps the other two good, so the refusal text can be
        // traced to a single cause.
        QTest::newRow("switched off") << 0 << kNoticeMemberPhone << 10 << QStringLiteral("对不起,您的短信功能已关闭!");
        QTest::newRow("ten digits") << 1 << QStringLiteral("1390000000") << 10
                                    << QStringLiteral("无法发送,该会员电话号码不是11位手机号或者为空");
        QTest::newRow("no allowance") << 1 << kNoticeMemberPhone << 0 << QStringLiteral("对不起,您仓库中已没有足够的短信可供发送!");
    }
    void refusalsLeaveTheSalePosted()
    {
        QFETCH(int, dxzt);
        QFETCH(QString, phone);
        QFETCH(int, allowance);
        QFETCH(QString, refusal);
        retailfixture::seed();
        retailfixture::setOption(retail::msg::kDirectPost, true);
        retailfixture::setOption(retail::msg::kMemberSms, true);
        noticeSmsReady(dxzt, allowance);
        QVERIFY(exec(QStringLiteral("UPDATE dian.hy SET dianhua='%1' WHERE hyid=%2").arg(phone).arg(retailfixture::ids().memberM)));
        ScriptedPrompter p;
        retail::Counter c;
        QVERIFY(retailfixture::openSale(c));
        c.head().member = QStringLiteral("M001");
        QVERIFY(c.addProduct(retailfixture::ids().product));
        // The checkout must succeed even though the notice is refused; the refusal is only the
        // last message shown, and the sale is still in the journal.
        QVERIFY(c.checkout());
        QCOMPARE(p.last(), refusal);
        QVERIFY(smsfixture::queue().isEmpty());
        QCOMPARE(count("dian.liushui"), 1);
        QCOMPARE(count("dian.djlinshou", "guozang='过'"), 1);
    }

    void nothingSentWithoutSwitchOrMember_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("counter switch off") << "counter";
        QTest::newRow("walk-in customer") << "walk-in";
        QTest::newRow("sale switch off") << "sale";
    }
    void nothingSentWithoutSwitchOrMember()
    {
        QFETCH(QString, what);
        if (what == QLatin1String("sale")) {
            noticeSaleStore(false);
            QVERIFY(!salefixture::post({"1"}).isEmpty());
        } else {
            retailfixture::seed();
            retailfixture::setOption(retail::msg::kDirectPost, true);
            // Each counter case lacks one thing: the walk-in sale has the switch on but no member,
            // the other has member M001 but the switch off.
            retailfixture::setOption(retail::msg::kMemberSms, what == QLatin1String("walk-in"));
            noticeSmsReady();
            QVERIFY(!retailfixture::sell(what == QLatin1String("walk-in") ? QString() : QStringLiteral("M001"), QStringLiteral("1")).isEmpty());
        }
        QVERIFY(smsfixture::queue().isEmpty());
    }

    void saleThroughTheScreenSendsItsNotice()
    {
        noticeSaleStore(true);
        ScriptedPrompter p;  // the print question: No
        CDanxsView v;
        v.show();
        v.OnInitialUpdate();
        typeText(v.partnerEdit(), QStringLiteral("客户甲"));
        typeText(v.warehouseEdit(), QStringLiteral("总仓"));
        typeText(v.searchEdit(), QStringLiteral("可"));
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        // Counted before the click, so the check after it shows that this click posted exactly one
        // sale. The prompter's messages are printed if it did not.
        const qint64 before = count("dian.liushui");
        QTest::mouseClick(v.confirmButton(), Qt::LeftButton);
        QVERIFY2(count("dian.liushui") == before + 1, qPrintable(p.messages.join('|')));
        // The click hands back no number, so it is taken from the newest journal row.
        const QString number = text("SELECT bianhao FROM dian.liushui ORDER BY lsid DESC LIMIT 1");
        QCOMPARE(smsfixture::queuedTexts(),
                 QStringList{kNoticeCustomerPhone + QStringLiteral(" 李四:") + noticeJournalTime(number) + QStringLiteral("发出可乐")});
    }
};

// The last test shows a real widget, which needs a GUI application object, so the guiless variant
// would not do.
MIRL_TEST_MAIN(TestSaleNotices)
#include "tst_salenotices.moc"

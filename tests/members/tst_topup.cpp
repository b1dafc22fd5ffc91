// Member top-ups on both engines: the posting with its rows and serial, the
// refusals and a failure that write nothing, two computers at once, the
// receipt, the SMS notice after the commit, the posted top-up shown again,
// the right in every mode, and the scenario runner's top-up.
#include "TopUpRequest.h"
#include "Runner.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "data/ServerTime.h"
#include "data/UnitOfWork.h"
#include "documents/DocFixture.h"
#include "masterdata/ui/KaizhangDlg.h"
#include "members/CounterService.h"
#include "members/MemberTexts.h"
#include "members/TopUp.h"
#include "members/ui/HyczDlg.h"
#include "members/ui/MemberScreens.h"
#include "documents/ui/OpenDocument.h"
#include "printing/PrintFixtures.h"
#include "printing/ui/ReceiptOutput.h"
#include "sms/SmsNotice.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {
qint64 member() { return docfixture::ids().member; }

// A hyid of 0 means the fixture's own member, since 0 is the default argument.
double balanceOf(qint64 hyid = 0)
{
    return docfixture::value(QStringLiteral("SELECT yfjine FROM dian.hy WHERE hyid=%1").arg(hyid ? hyid : member()));
}

// Everything a top-up writes, as one text.
QString topUpBooks()
{
    // Four row counts, the balance and the counter's next number, joined by slashes. Comparing
    // this text before and after shows whether a refused posting left a row, changed the card or
    // used up a serial. It covers how many rows there are, not what they contain.
    QStringList parts;
    for (const char* t : {"dian.hyczmx", "dian.mingxi", "dian.liushui", "yonghu.rizhi"})
        parts << QString::number(docfixture::count(QString::fromLatin1(t)));
    parts << QString::number(balanceOf())
          << docfixture::text("SELECT bianhao FROM dian.bianhao WHERE lei='会员充值'");
    return parts.join('/');
}

// A row of a table as "col/col/...", the numbers plain.
QString row(const QString& sql)
{
    // Returns the first row alone, or an empty text when the query finds none. Tests use that
    // second case to show that nothing was queued.
    QStringList parts;
    CAdoConnYonghu any;
    any.ForEach(Sql(sql), [&](const QSqlRecord& r) {
        for (int i = 0; i < r.count(); ++i) {
            const QVariant v = r.value(i);
            bool number = false;
            // The two engines may hand back the same amount written differently, so whatever reads
            // as a number is written anew: 120.00 and 120 both become 120. A serial such as
            // HYCZ-OWN-1 does not read as a number and stays as it is.
            const double d = v.toString().toDouble(&number);
            parts << (number ? QString::number(d) : v.toString());
        }
        return false;
    });
    return parts.join('/');
}

// Types an amount as a cashier does: the click selects the field whole.
void typeAmount(QLineEdit* e, const QString& text)
{
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::keyClicks(e, text);
}

using topupfixture::request;
}  // namespace

// Every test starts from a seeded store with 50 on each card, an empty log and no counter row for
// top-ups. The first serial is therefore 001, and 100 credited makes 150.
class TestTopUp : public QObject {
    Q_OBJECT
    TestDb db;
    QTemporaryDir pdfDir;

private Q_SLOTS:
    void initTestCase() { docfixture::openDatabase(db); }
    void cleanupTestCase()
    {
        receiptoutput::redirectToPdf(QString());
        db.tearDown();
    }
    void init()
    {
        docfixture::seedStore();
        QVERIFY(docfixture::exec("UPDATE dian.hy SET yfjine=50"));
        QVERIFY(docfixture::exec("DELETE FROM yonghu.rizhi"));
        // Without this row the next proposed serial is 001. A counter left over from an earlier
        // test would shift every serial expected here.
        QVERIFY(docfixture::exec("DELETE FROM dian.bianhao WHERE lei='会员充值'"));
        // Receipts go to a file in the temporary directory instead of a printer, where
        // theReceiptAndItsReprint reads them back.
        receiptoutput::redirectToPdf(pdfDir.filePath("receipt.pdf"));
    }

    void postsThroughTheDialog()
    {
        ScriptedPrompter sp;
        CHyczDlg dlg;
        dlg.m_strFrom = "hyxinxi";
        // Opened from the member list, the field m_strKahao carries the member's id, although a
        // card number can be typed into the dialog itself. The dialog shows the holder at once
        // from that id.
        dlg.m_strKahao = QString::number(member());
        QString today;
        uitest::whenOpen<CHyczDlg>([&](CHyczDlg* d) {
            CAdoConn conn;
            // The day is asked from the database server, whose date the serial must carry, and not
            // from this computer's clock.
            today = servertime::todayText(conn);
            QCOMPARE(d->serialEdit()->text(), "HYCZ-" + today + "-001");
            QCOMPARE(d->beforeEdit()->text(), QStringLiteral("50"));
            QCOMPARE(d->holderLabel()->text(), QStringLiteral("李四"));
            typeAmount(d->cashEdit(), "100");  // the credited amount follows the cash
            QCOMPARE(d->creditedEdit()->text(), QStringLiteral("100"));
            QCOMPARE(d->totalEdit()->text(), QStringLiteral("150"));
            // The two amounts are linked one way. Cash of 100 set the credited amount to 100, but
            // raising the credited amount to 120 leaves the cash alone. The total follows the
            // credited amount: 50 plus 120 is 170.
            typeAmount(d->creditedEdit(), "120");
            QCOMPARE(d->totalEdit()->text(), QStringLiteral("170"));
            QCOMPARE(d->cashEdit()->text(), QStringLiteral("100"));
            QTest::keyClick(d->cashEdit(), Qt::Key_Return);  // Enter never posts
            QVERIFY(d->isVisible());
            d->okButton()->click();
        });
        QCOMPARE(dlg.DoModal(), int(QDialog::Accepted));
        const QString serial = "HYCZ-" + today + "-001";
        QCOMPARE(dlg.postedSerial(), serial);
        QCOMPARE(dlg.balanceAfter(), 170.0);
        QCOMPARE(sp.questions, QStringList{topup::kAskReceipt});
        // The card's own movement: cash 100, credited 120, balance after it 170, and hong 0 for a
        // posting that is not reversed. The other two tables must agree under the same serial,
        // with 120 credited as income and the cash of 100 kept beside it in the journal.
        QCOMPARE(row("SELECT lei, bianhao, jine0, jine1, jine2, jine3, hong, hyid FROM dian.hyczmx"),
                 QStringLiteral("充值/%1/100/120/0/170/0/%2").arg(serial).arg(member()));
        QCOMPARE(row("SELECT shouzhi, lei, km_bianhao, jine, bianhao FROM dian.mingxi"),
                 QStringLiteral("收入/会员充值/S005/120/") + serial);
        QCOMPARE(row("SELECT lei, dwid, jine, jine2, bianhao, hong FROM dian.liushui"),
                 QStringLiteral("会员充值/0/120/100/%1/0").arg(serial));
        QCOMPARE(balanceOf(), 170.0);
        QCOMPARE(row("SELECT neirong FROM yonghu.rizhi"), QStringLiteral("会员充值"));
        // The counter stores the number to be given next, so it stands at 2 after serial 001 was
        // used.
        QCOMPARE(row("SELECT bianhao FROM dian.bianhao WHERE lei='会员充值'"), QStringLiteral("2"));
        QCOMPARE(docfixture::invariantFault(), QString());
        // The next one, on another day, goes on from the counter.
        topup::Request next = request(10, 10);
        // Moving the opening day alone would leave the old serial in the request, so the proposal
        // is worked out again. The date in the serial changes while the number goes on from 001 to
        // 002 and does not start over each day.
        next.opened = next.opened.addDays(1);
        next.proposed = next.serial = topup::proposedSerial(*std::make_unique<CAdoConn>(), next.opened);
        CAdoConn conn;
        const topup::Result r = topup::post(conn, next);
        QCOMPARE(r.serial, "HYCZ-" + next.opened.toString("yyyy-MM-dd") + "-002");
    }

    // A serial the cashier typed posts as typed, and the counter moves on
    // all the same: the next top-up proposes the serial after the one shown.
    void aTypedSerialMovesTheCounterToo()
    {
        ScriptedPrompter sp;
        CAdoConn conn;
        topup::Request r = request(10, 10);
        QVERIFY(r.proposed.endsWith("-001"));
        // Only the serial is changed, and the proposed one stays in the request. The difference
        // between the two is what marks the serial as typed.
        r.serial = QStringLiteral("HYCZ-OWN-1");
        const topup::Result res = topup::post(conn, r);
        QCOMPARE(res.outcome, topup::Outcome::Posted);
        QCOMPARE(res.serial, r.serial);
        QCOMPARE(row("SELECT bianhao FROM dian.liushui"), r.serial);
        QCOMPARE(row("SELECT bianhao FROM dian.bianhao WHERE lei='会员充值'"), QStringLiteral("2"));
        QVERIFY(topup::proposedSerial(conn, r.opened).endsWith("-002"));
    }

    // A typed serial that another top-up holds gives way to the counter's
    // serial, which posts and moves the counter.
    void aTakenTypedSerialTakesTheCounters()
    {
        ScriptedPrompter sp;
        CAdoConn conn;
        topup::Request first = request(5, 5);
        first.serial = QStringLiteral("HYCZ-OWN-1");
        QCOMPARE(topup::post(conn, first).outcome, topup::Outcome::Posted);
        topup::Request r = request(10, 10);
        // The first top-up was posted under a typed serial, yet it moved the counter from 1 to 2,
        // so this request is offered 002.
        QVERIFY(r.proposed.endsWith("-002"));
        r.serial = first.serial;
        const topup::Result res = topup::post(conn, r);
        QCOMPARE(res.outcome, topup::Outcome::Posted);
        // The taken serial is replaced by the one the request was offered, 002, and the posting
        // succeeds. The counter then stands at 3, one past the serial used.
        QCOMPARE(res.serial, r.proposed);
        QCOMPARE(row(QStringLiteral("SELECT COUNT(*) FROM dian.hyczmx WHERE bianhao='%1'").arg(r.proposed)), QStringLiteral("1"));
        QCOMPARE(row("SELECT bianhao FROM dian.bianhao WHERE lei='会员充值'"), QStringLiteral("3"));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("outcome");
        QTest::newRow("books closed") << "books" << topup::kBooksClosed << int(topup::Outcome::BooksClosed);
        QTest::newRow("no member") << "member" << topup::kNoMember << int(topup::Outcome::Refused);
        QTest::newRow("member deleted meanwhile") << "deleted" << topup::kNoMember << int(topup::Outcome::Refused);
        // With both amounts at 0 the message about the credited amount comes first. The next row
        // sets just the cash to 0 and so reaches the other message.
        QTest::newRow("credited 0 first") << "credited=0;cash=0" << topup::kCreditedZero << int(topup::Outcome::Refused);
        QTest::newRow("cash 0") << "cash=0" << topup::kCashZero << int(topup::Outcome::Refused);
        QTest::newRow("typed serial and the counter's serial taken")
            << "serial" << topup::kSerialTaken << int(topup::Outcome::Refused);
        QTest::newRow("journal row fails") << "liushui" << QStringLiteral("refused") << int(topup::Outcome::Failed);
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(int, outcome);
        {
            // One top-up is posted before every case under the serial HYCZ-TAKEN. It gives the
            // serial case something to collide with and leaves the counter at 2.
            ScriptedPrompter quiet;
            CAdoConn conn;
            topup::Request first = request(5, 5);
            first.serial = "HYCZ-TAKEN";
            QCOMPARE(topup::post(conn, first).outcome, topup::Outcome::Posted);
        }
        topup::Request r = request(100, 120);
        std::unique_ptr<docfixture::RefusingTable> refusing;
        // A case describes its change as key=value parts divided by semicolons. For
        // "credited=0;cash=0" the loop runs twice and sets both amounts; a key without a value,
        // such as "books", gives an empty v.
        for (const QString& part : change.split(';')) {
            const QString key = part.section('=', 0, 0), v = part.section('=', 1);
            if (key == "books")
                QVERIFY(docfixture::exec("UPDATE dian.kaizhang SET kai='关'"));
            if (key == "member")
                r.hyid = 0;
            // An id that no member has stands for one deleted while the dialog was open. It
            // differs from the case before, where no member was chosen and the id is 0.
            if (key == "deleted")
                r.hyid = 999999;
            if (key == "credited")
                r.credited = v.toDouble();
            if (key == "cash")
                r.cash = v.toDouble();
            if (key == "serial") {
                // A top-up typed with the serial the counter comes to next.
                ScriptedPrompter quiet;
                CAdoConn conn;
                topup::Request ahead = request(5, 5);
                // The counter offers 002, but this top-up is typed as 003, which still moves the
                // counter on to 3. The request under test now finds both its ways closed: its
                // typed serial is held and so is the 003 the counter comes to.
                ahead.serial = ahead.proposed.left(ahead.proposed.size() - 3) + QStringLiteral("003");
                QCOMPARE(topup::post(conn, ahead).outcome, topup::Outcome::Posted);
                QVERIFY(topup::proposedSerial(conn, r.opened).endsWith("-003"));
                r.serial = "HYCZ-TAKEN";
            }
            if (key == "liushui")
                refusing = std::make_unique<docfixture::RefusingTable>("dian", "liushui", "INSERT");
        }
        // Taken after the case has been prepared, so the top-ups posted to set it up are part of
        // the starting state.
        const QString before = topUpBooks();
        ScriptedPrompter sp;
        CAdoConn conn;
        const topup::Result res = topup::post(conn, r);
        QCOMPARE(int(res.outcome), outcome);
        QVERIFY2(sp.last().contains(message), qPrintable(sp.last()));
        // The obstacle is removed before the tables are read again. It was in force for the whole
        // posting, which had to undo whatever it wrote before the journal row failed.
        refusing.reset();
        QCOMPARE(topUpBooks(), before);
    }

    void aFailedPostingKeepsTheDialog()
    {
        ScriptedPrompter sp;
        CHyczDlg dlg;
        dlg.m_strFrom = "hyxinxi";
        dlg.m_strKahao = QString::number(member());
        uitest::whenOpen<CHyczDlg>([&](CHyczDlg* d) {
            const QString before = topUpBooks();  // the counter row made as it opened
            typeAmount(d->cashEdit(), "100");
            {
                // The inner block limits the refusal to this one click. Once it ends, the journal
                // accepts rows again and the same dialog can post.
                docfixture::RefusingTable refusing("dian", "liushui", "INSERT");
                d->okButton()->click();
            }
            QVERIFY(d->isVisible());
            QCOMPARE(d->cashEdit()->text(), QStringLiteral("100"));
            QCOMPARE(topUpBooks(), before);
            // Books closed: the books dialog follows the message, nothing posts.
            QVERIFY(docfixture::exec("UPDATE dian.kaizhang SET kai='关'"));
            // The books dialog opens from inside the click, so its answer is registered
            // beforehand. It is turned down, which leaves the books closed and the top-up dialog
            // open.
            uitest::whenOpen<CKaizhangDlg>([](CKaizhangDlg* books) { books->reject(); });
            d->okButton()->click();
            QCOMPARE(sp.last(), topup::kBooksClosed);
            QVERIFY(d->isVisible());
            QVERIFY(docfixture::exec("UPDATE dian.kaizhang SET kai='开'"));
            // The third press posts with the amount typed at the start, which the two failures
            // before it must not have cleared.
            d->okButton()->click();
        });
        QCOMPARE(dlg.DoModal(), int(QDialog::Accepted));
        // 50 plus 100 once. A leftover from either failed attempt would show here as a higher
        // balance.
        QCOMPARE(balanceOf(), 150.0);
    }

    void twoComputersAtOnce_data()
    {
        QTest::addColumn<bool>("payment");  // the second computer pays 30 from the card instead
        QTest::addColumn<double>("balance");
        // Starting from 50, two top-ups of 100 make 250, and one top-up with a payment of 30 makes
        // 120. A lost update would leave 150 in the first case.
        QTest::newRow("two top-ups") << false << 250.0;
        QTest::newRow("a top-up and a card payment") << true << 120.0;
    }
    void twoComputersAtOnce()
    {
        QFETCH(bool, payment);
        QFETCH(double, balance);
        ScriptedPrompter sp;
        // Both computers post the same request and so bring the same proposed serial. One of them
        // has to end up with another serial, and both must still succeed.
        const topup::Request r = request(100, 100);
        QStringList serials;
        QMutex m;
        bool ok[2] = {false, false};
        docfixture::atOnce(QStringLiteral("till"), [&](const QString& connection) {
            CAdoConn conn(connection);
            // The connection's name ends in the number of the computer, which is how the second
            // one is told to pay instead of topping up.
            if (payment && connection.endsWith('1')) {
                QString error;
                double left = 0;
                // payFromCard runs inside a unit here, as it changes the card for a payment that
                // belongs to a larger posting. Any result other than Paid makes the unit return
                // false.
                const bool paid = runUnit(conn, [&](QString* err) {
                    members::CardPayment p;
                    p.number = "LS-1";
                    p.hyid = member();
                    p.amount = 30;
                    return members::payFromCard(conn, p, &left, err) == members::PayResult::Paid;
                }, &error);
                return paid;
            }
            const topup::Result res = topup::post(conn, r);
            // The two computers run at the same time and append to one list, so the lock covers
            // the append. The posting above stays outside it, since holding the lock there would
            // make the two take turns.
            QMutexLocker lock(&m);
            serials << res.serial;
            return res.outcome == topup::Outcome::Posted;
        }, ok);
        QVERIFY(ok[0] && ok[1]);
        QCOMPARE(balanceOf(), balance);
        if (!payment) {
            QCOMPARE(serials.size(), 2);
            QVERIFY(serials[0] != serials[1]);
        }
        // The last movement's balance after it is the card's.
        QCOMPARE(docfixture::value("SELECT jine3 FROM dian.hyczmx ORDER BY czmxid DESC LIMIT 1"), balance);
    }

    // The card's balance changes in place; SQLite keeps it as a binary
    // double, where 0.1 + 0.2 would stay 0.30000000000000004.
    void theBalanceStaysOnTheCent()
    {
        ScriptedPrompter sp;
        QVERIFY(docfixture::exec("UPDATE dian.hy SET yfjine=0.1"));
        CAdoConn conn;
        QCOMPARE(topup::post(conn, request(0.2, 0.2)).outcome, topup::Outcome::Posted);
        // Compared with == on purpose, because QCOMPARE treats doubles that are nearly equal as
        // equal and would let 0.30000000000000004 pass for 0.3. The message prints 17 digits so
        // that such a difference can be seen.
        QVERIFY2(balanceOf() == 0.3, qPrintable(QString::number(balanceOf(), 'g', 17)));
        QCOMPARE(docfixture::invariantFault(), QString());
    }

    void theReceiptAndItsReprint()
    {
        ScriptedPrompter sp;
        // The closing line of the top-up receipt is the note kept for the sales receipt. The
        // update does nothing when the store has no such row, and then one is inserted.
        QVERIFY(docfixture::exec(QStringLiteral("UPDATE dian.xiaopiao SET beizhu='谢谢惠顾' WHERE lei='销售'")));
        if (docfixture::count("dian.xiaopiao", "lei='销售'") == 0)
            QVERIFY(docfixture::exec("INSERT INTO dian.xiaopiao (userid, lei, beizhu) VALUES (1, '销售', '谢谢惠顾')"));
        CAdoConn conn;
        const topup::Result posted = topup::post(conn, request(100, 120));
        QCOMPARE(posted.outcome, topup::Outcome::Posted);
        // Shown again from the journal: read-only, the balance before worked out.
        CHyczDlg view;
        // In view mode the dialog finds the top-up by its serial. The balance before is not one of
        // the amounts stored in the row, so it is worked out from them: 170 after, less 120
        // credited, is 50.
        view.m_strMode = "view";
        view.m_strBianhao = posted.serial;
        QString text;
        uitest::whenOpen<CHyczDlg>([&](CHyczDlg* d) {
            QCOMPARE(d->okButton()->text(), QStringLiteral("打印"));
            QVERIFY(d->cashEdit()->isReadOnly());
            QVERIFY(!d->banner()->isVisible());
            QCOMPARE(d->beforeEdit()->text(), QStringLiteral("50"));
            d->okButton()->click();
            text = fixture::pdfText(pdfDir.filePath("receipt.pdf"));
            // The file is removed so that the second press has to produce it again; otherwise the
            // first receipt would pass for the second.
            QFile::remove(pdfDir.filePath("receipt.pdf"));
            d->okButton()->click();  // as often as pressed
            QVERIFY(QFile::exists(pdfDir.filePath("receipt.pdf")));
            QVERIFY(d->isVisible());
        });
        // Printing does not accept the dialog. It stays open for as many copies as wanted and ends
        // as rejected, since nothing was posted.
        QCOMPARE(view.DoModal(), int(QDialog::Rejected));
        const QString store = docfixture::text("SELECT ming FROM dian.dian WHERE shibie='doc-test-pc'");
        for (const QString& line : {store + "充值收据", "流 水 号:" + posted.serial, "收 银 员:" + theApp.m_strYgBianhao,
                                    QStringLiteral("卡 编 号:V001"), QStringLiteral("持 卡 人:李四"), QStringLiteral("交易时间:"),
                                    QString(30, '-'), QStringLiteral("卡内金额:50"), QStringLiteral("充值金额:120"),
                                    QStringLiteral("卡内总额:170"), QStringLiteral("收取现金:100"), QStringLiteral("谢谢惠顾")})
            QVERIFY2(text.contains(line), qPrintable(line + " in " + text));
        // A reversed one shows its banner.
        QVERIFY(docfixture::exec("UPDATE dian.hyczmx SET hong=1"));
        // The screens have to be registered before openDocument can find the one for this kind of
        // document.
        registerMemberScreens();
        bool shown = false;
        uitest::whenOpen<CHyczDlg>([&](CHyczDlg* d) {
            shown = !d->banner()->isHidden() && d->serialEdit()->text() == posted.serial;
        });
        QVERIFY(docopen::openDocument(topup::kKind, "hong", posted.serial));  // as the journal opens it
        QVERIFY(shown);
    }

    void theNoticeAfterTheCommit_data()
    {
        QTest::addColumn<int>("dxzt");
        QTest::addColumn<QString>("message");
        QTest::newRow("queued") << 1 << QString();
        QTest::newRow("service off") << 0 << QStringLiteral("对不起,您的短信功能已关闭!");
    }
    void theNoticeAfterTheCommit()
    {
        QFETCH(int, dxzt);
        QFETCH(QString, message);
        // Account, stock, queue and templates are cleared first, so what the queue holds at the
        // end comes from this top-up and the template is the one written below.
        for (const char* t : {"yonghu.yonghu", "duanxin.cangku", "duanxin.fslb", "dian.dx_moban"})
            QVERIFY(docfixture::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t))));
        QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO yonghu.yonghu (yhid, yonghu, mima, ming, dxzt, shenhe, dxgl) "
                                                "VALUES (1, 'shop', 'x', '测试店', %1, 0, 0)").arg(dxzt)));
        QVERIFY(docfixture::exec("INSERT INTO duanxin.cangku (yhid, shu) VALUES (1, 10)"));
        QVERIFY(docfixture::exec("INSERT INTO dian.dx_moban (userid, ming, neirong, xt) VALUES (1, '会员充值', "
                                 "'尊敬的{客户}:您于{时间}充值{充值金额}元,实收现金{现金}元,卡内现有金额{现有金额}元。', 1)"));
        QVERIFY(docfixture::exec("DELETE FROM dian.shezhi WHERE lei='chongzhi'"));
        QVERIFY(docfixture::exec("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, 'chongzhi', '充值发送短信', 0)"));
        ScriptedPrompter sp;
        CHyczDlg dlg;
        dlg.m_strFrom = "hyxinxi";
        dlg.m_strKahao = QString::number(member());
        QString opened;
        uitest::whenOpen<CHyczDlg>([&](CHyczDlg* d) {
            QVERIFY(!d->smsBox()->isChecked());
            d->smsBox()->click();  // remembered at once
            // Read from the table while the dialog is still open, which shows that the tick is
            // stored by the click itself and does not wait for OK.
            QCOMPARE(docfixture::text("SELECT canshu FROM dian.shezhi WHERE lei='chongzhi'").toDouble(), 1.0);
            typeAmount(d->cashEdit(), "100");
            typeAmount(d->creditedEdit(), "120");
            d->okButton()->click();
        });
        QCOMPARE(dlg.DoModal(), int(QDialog::Accepted));
        // The same 170 is expected in both cases. With the SMS service off the cashier gets a
        // message, but the top-up is already committed and stays.
        QCOMPARE(balanceOf(), 170.0);
        const QString queued = row("SELECT neirong FROM duanxin.fslb");
        if (message.isEmpty()) {
            // The text tells the credited 120, the cash of 100 and the new balance of 170 apart,
            // so a mix-up between the two amounts would show.
            QVERIFY2(QRegularExpression(QStringLiteral("^尊敬的李四:您于\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d充值120元,"
                                                       "实收现金100元,卡内现有金额170元。$"))
                         .match(queued)
                         .hasMatch(),
                     qPrintable(queued));
        } else {
            QCOMPARE(sp.last(), message);
            QVERIFY(queued.isEmpty());
        }
    }

    void theRightInEveryMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("level");
        QTest::newRow("new at 2") << "" << 2;
        QTest::newRow("view at 2") << "view" << 2;
        QTest::newRow("new at 3") << "" << 3;
    }
    void theRightInEveryMode()
    {
        QFETCH(QString, mode);
        QFETCH(int, level);
        docfixture::grantRights({{membertexts::kFnTopUp, level}});
        ScriptedPrompter sp;
        CHyczDlg dlg;
        dlg.m_strMode = mode;
        bool opened = false;
        // The step is registered just for level 3. At level 2 no dialog may open, whether to enter
        // a new top-up or to view one, and the refusal text is checked instead.
        if (level == 3)
            uitest::whenOpen<CHyczDlg>([&](CHyczDlg*) { opened = true; });
        dlg.DoModal();
        QCOMPARE(opened, level == 3);
        if (level < 3)
            QCOMPARE(sp.last(), rights::kRefusal);
    }

    void foundByCardNumberAndEnter()
    {
        ScriptedPrompter sp;
        CHyczDlg dlg;
        uitest::whenOpen<CHyczDlg>([&](CHyczDlg* d) {
            QCOMPARE(d->holderLabel()->text(), QStringLiteral("-"));
            typeAmount(d->cashEdit(), "30");  // typed before the member is found
            QTest::keyClicks(d->cardEdit(), "V00");
            // "V00" is the start of a real number but not a whole one, and a part is not accepted
            // as a match. The failed search also drops the 30 typed before, so an amount meant for
            // one card does not pass to the next.
            QTest::keyClick(d->cardEdit(), Qt::Key_Return);  // no such card: all back to 0
            QCOMPARE(d->holderLabel()->text(), QStringLiteral("-"));
            QCOMPARE(d->cashEdit()->text(), QStringLiteral("0"));
            QTest::keyClicks(d->cardEdit(), "1");
            d->cardEdit()->setText("V001");
            QTest::keyClick(d->cardEdit(), Qt::Key_Return);
            QCOMPARE(d->holderLabel()->text(), QStringLiteral("李四"));
            QCOMPARE(d->typeLabel()->text(), QStringLiteral("金卡"));
            // The amount is entered after the member is found this time. 50 held plus 50.5 gives
            // 100.5, both on the screen and in the table afterwards.
            typeAmount(d->cashEdit(), "50.5");
            QCOMPARE(d->totalEdit()->text(), QStringLiteral("100.5"));
            d->okButton()->click();
        });
        QCOMPARE(dlg.DoModal(), int(QDialog::Accepted));
        QCOMPARE(balanceOf(), 100.5);
    }

    void theScenarioRunnerPostsATopUp()
    {
        scenario::Runner run;
        scenario::DocSpec d;
        d.kind = topup::kKind;
        // The runner names the member by card number and takes the amounts as text, unlike the
        // request built in the other tests, which carries an id and numbers.
        d.header.insert("member", "V001");
        d.header.insert("cash", "100");
        d.header.insert("credited", "120");
        // A posted document answers with its serial, which is all the text holds, as it must both
        // begin and end like one.
        const QString printed = run.run(d).text();
        QVERIFY2(printed.startsWith("HYCZ-") && printed.endsWith("-001"), qPrintable(printed));
        QCOMPARE(balanceOf(), 170.0);
        d.header.insert("cash", "0");
        // The second run keeps the credited 120 but has no cash. A refusal answers with a leading
        // mark, a tab and the same message a cashier would be shown.
        QCOMPARE(run.run(d).text(), QStringLiteral("拒绝\t") + topup::kCashZero);
    }
};

MIRL_TEST_MAIN(TestTopUp)
#include "tst_topup.moc"

// System initialisation on both engines: the account back to its state
// before the books were opened in one unit, partners at their opening
// balances, drafts, templates and orders kept; a failure changes nothing
// and restarts nothing; only the administrator runs it.
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "documents/DocFixture.h"
#include "maintenance/ClosingFixture.h"
#include "maintenance/Initialisation.h"
#include "maintenance/ui/ChushihuaDlg.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace docfixture;

// Runs initialisation::run directly and through CChushihuaDlg against a seeded database, then
// reads the tables back to see what went and what stayed. Before each test init seeds the closing
// fixture, sets the partners' balances and zeroes the restart counter. Tests of refusal, failure
// or a declined question end in verifyUntouched, which holds the figures of the untouched seed.
// The dialog's restart hook is replaced by a counter, so a restart can be checked without ending
// the test program.
class TestInitialisation : public QObject {
    Q_OBJECT
    TestDb db;
    // Filled again by each init, so the statements below address the rows of the current seed.
    closingfixture::Ids m_ids;
    // Counted by the hook set in initTestCase and zeroed in init, so it holds the restarts of one
    // test row only.
    int m_restarts = 0;

    // Partner 3 (the supplier) at 80 with an opening row of 50; the customer without one.
    void partners()
    {
        // The current 80 differs from the opening 50, so the tests can tell a balance put back
        // from one left alone or set to zero.
        QVERIFY(exec(QStringLiteral("UPDATE dian.danwei SET yshou=80 WHERE dwid=%1").arg(m_ids.partner)));
        // The customer gets no opening row; his 7 has to come through a successful run unchanged.
        QVERIFY(exec(QStringLiteral("UPDATE dian.danwei SET yfu=7 WHERE dwid=%1").arg(ids().customer)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.qcdanwei (userid, dwid, yshou, yfu, yshoud, yfud) VALUES (1, %1, 50, 0, 0, 0)")
                         .arg(m_ids.partner)));
    }
    // A failing check here leaves only this helper. The test is still marked as failed, but its
    // caller goes on.
    void verifyUntouched()
    {
        QCOMPARE(docfixture::count("dian.kaizhang"), 1);
        QCOMPARE(docfixture::count("dian.kucun"), 1);
        QCOMPARE(docfixture::count("dian.liushui"), 1);
        // A successful run leaves two of these three rows, so 3 means that none was removed.
        QCOMPARE(docfixture::count("dian.bianhao"), 3);
        // Still the current 80; a 50 here would mean that the reset of the balances had been kept.
        QCOMPARE(value(QStringLiteral("SELECT yshou FROM dian.danwei WHERE dwid=%1").arg(m_ids.partner)), 80.0);
        QCOMPARE(docfixture::count("yonghu.rizhi", "neirong='系统初始化'"), 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        openDatabase(db);
        // restart() gives access to a hook shared by all dialogs, so setting it once serves the
        // whole run.
        CChushihuaDlg::restart() = [this] { ++m_restarts; };
    }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        // The seed comes first because partners() needs the ids it returns.
        m_ids = closingfixture::seed();
        partners();
        m_restarts = 0;
    }

    void returnsToBeforeTheBooksWereOpened()
    {
        QString error;
        QVERIFY2(initialisation::run(&error), qPrintable(error));
        // The table's name is also the failure message, so a failing loop tells which table still
        // has rows.
        for (const char* t : {"kaizhang", "kucun", "ckkucun", "mingxi", "liushui", "hyczmx", "spmingxi"})
            QVERIFY2(docfixture::count(QStringLiteral("dian.") + t) == 0, t);
        // 80 went back to the 50 of the opening row in qcdanwei.
        QCOMPARE(value(QStringLiteral("SELECT yshou FROM dian.danwei WHERE dwid=%1").arg(m_ids.partner)), 50.0);
        QCOMPARE(value(QStringLiteral("SELECT yfu FROM dian.danwei WHERE dwid=%1").arg(ids().customer)), 7.0);
        QCOMPARE(docfixture::count("dian.caogao"), 1);
        QCOMPARE(docfixture::count("dian.moban"), 1);
        QCOMPARE(docfixture::count("dian.dingdan"), 1);
        QCOMPARE(docfixture::count("dian.djdingdan"), 1);
        QCOMPARE(docfixture::count("dian.djjintui"), 2);  // the template's and the draft's lines
        // Smallest, largest and count in one string: two rows with these two different ends can
        // only be the two kinds of order, so the third number row of the seed is gone.
        QCOMPARE(text("SELECT min(lei) || ',' || max(lei) || ',' || count(*) FROM dian.bianhao"), QStringLiteral("进货订单,销售订单,2"));
        // Only the total is checked, so rows may stay in this table with their figures at zero.
        QCOMPARE(value("SELECT sum(shu) + sum(jine) FROM dian.ygyeji"), 0.0);
        QCOMPARE(docfixture::count("yonghu.rizhi", "neirong='系统初始化'"), 1);
    }

    void aFailureAtTheLastStatementChangesNothing()
    {
        {
            // The block ends the refusal before the next init, whose partners() has to update
            // danwei itself.
            RefusingTable refusing("dian", "danwei", "UPDATE");
            QString error;
            QVERIFY(!initialisation::run(&error));
            QVERIFY(!error.isEmpty());
        }
        verifyUntouched();
    }

    void onlyTheAdministrator()
    {
        // Even level 3 on this very function is not enough; run asks for the administrator.
        grantRights({{initialisation::kTitle, 3}});
        QString error;
        QVERIFY(!initialisation::run(&error));
        QCOMPARE(error, rights::kAdminOnly);
        ScriptedPrompter p;
        CChushihuaDlg dlg;
        dlg.OnOK();
        QCOMPARE(p.messages, QStringList{rights::kAdminOnly});
        // The refusal comes before the question, which is why no answer is scripted here.
        QVERIFY(p.questions.isEmpty());
        QCOMPARE(m_restarts, 0);
        verifyUntouched();
    }

    // The caution picture stands left of the red warning, above the two buttons.
    void theDialogShowsItsPicture()
    {
        CChushihuaDlg dlg;
        dlg.show();
        // The positions compared below are settled only once the window has been shown and laid
        // out.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const auto* picture = dlg.findChild<QLabel*>(QStringLiteral("picture"));
        const auto* warning = dlg.findChild<QLabel*>(QStringLiteral("warning"));
        QVERIFY(picture && warning);
        QVERIFY(!picture->pixmap().isNull());
        QVERIFY(picture->isVisible());
        QVERIFY(picture->geometry().right() < warning->geometry().left());
        for (const QPushButton* b : dlg.findChildren<QPushButton*>())
            QVERIFY(b->geometry().top() > picture->geometry().bottom());
    }

    // The red warning stands whole: its box is as high as its wrapped lines
    // need, at the width it has, and the dialog cannot be made smaller.
    void theWarningStandsWhole()
    {
        CChushihuaDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const auto* warning = dlg.findChild<QLabel*>(QStringLiteral("warning"));
        QVERIFY(warning);
        // Needed height divided by line spacing gives the number of lines, for example 51 / 17 =
        // 3. At least two are demanded, so that the height check below is made on text that really
        // wraps.
        const int lines = warning->heightForWidth(warning->width()) / warning->fontMetrics().lineSpacing();
        QVERIFY2(lines >= 2, qPrintable(QString::number(lines)));
        QVERIFY2(warning->height() >= warning->heightForWidth(warning->width()),
                 qPrintable(QStringLiteral("%1 high for %2").arg(warning->height()).arg(warning->heightForWidth(warning->width()))));
        dlg.resize(dlg.minimumSize());
        // A window system may apply a resize later, so the size is waited for before the label is
        // measured again.
        QTRY_COMPARE(dlg.size(), dlg.minimumSize());
        QVERIFY2(warning->height() >= warning->heightForWidth(warning->width()),
                 qPrintable(QStringLiteral("at its smallest %1 high for %2").arg(warning->height()).arg(warning->heightForWidth(warning->width()))));
    }

    void theDialogRestartsAfterItsMessage_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("failing");
        QTest::newRow("yes") << true << false;
        QTest::newRow("no") << false << false;
        QTest::newRow("yes, failing") << true << true;
    }
    void theDialogRestartsAfterItsMessage()
    {
        QFETCH(bool, yes);
        QFETCH(bool, failing);
        // Held by pointer because only the failing row needs the refusal, and so that it can be
        // lifted before the checks.
        std::unique_ptr<RefusingTable> refusing;
        if (failing)
            refusing = std::make_unique<RefusingTable>("dian", "danwei", "UPDATE");
        ScriptedPrompter p;
        p.answer(yes ? Prompter::Yes : Prompter::No);
        CChushihuaDlg dlg;
        dlg.show();
        dlg.OnOK();
        refusing.reset();
        QCOMPARE(p.questions, QStringList{initialisation::kAsk});
        // Of the three rows only "yes" without a failure restarts; "no" and "yes, failing" leave
        // the counter at 0.
        QCOMPARE(m_restarts, yes && !failing ? 1 : 0);
        if (yes && !failing) {
            QCOMPARE(p.messages, QStringList{initialisation::kDone});
            QCOMPARE(p.captions, QStringList{prompt::kDoneInfo});
            QCOMPARE(docfixture::count("dian.kaizhang"), 0);
        } else {
            // A failure shows one message, which must not be the one for success; a declined
            // question shows none and closes the dialog.
            QCOMPARE(p.messages.size(), failing ? 1 : 0);
            QVERIFY(!p.messages.contains(initialisation::kDone));
            QCOMPARE(dlg.isVisible(), failing);  // a failure keeps the dialog
            verifyUntouched();
        }
    }
};

MIRL_TEST_MAIN(TestInitialisation)
#include "support/TestMain.h"
#include "tst_initialisation.moc"

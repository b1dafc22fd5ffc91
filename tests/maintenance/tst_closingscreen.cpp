// The closing dialog on a real X server, used as a person would: the name
// typed, Enter on "扎帐", the question answered, the run followed by its
// progress window off the window thread, and the dialog gone at the end.
#include "desktop/XInput.h"
#include "documents/DocFixture.h"
#include "maintenance/ClosingFixture.h"
#include "maintenance/Closing.h"
#include "maintenance/ui/ZhazhangDlg.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

using namespace docfixture;

class TestClosingScreen : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }

    void closesFromTheDialog()
    {
        closingfixture::seed();
        ScriptedPrompter p;
        p.answerYes();  // start the closing
        p.answerNo();   // do not open the viewer
        CZhazhangDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("m_editMing"));
        QVERIFY(dlg.findChild<QCheckBox*>(QStringLiteral("m_checkKeep"))->isChecked());
        QVERIFY(xinput::click(name));
        QTRY_VERIFY(name->hasFocus());
        QVERIFY(xinput::type(QStringLiteral("2024-01")));
        QTRY_COMPARE(name->text(), QStringLiteral("2024-01"));
        QVERIFY(xinput::keys(QStringLiteral("Return")));
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), 30000);
        QCOMPARE(p.questions, (QStringList{closing::kAskNew, closing::kDone}));
        QCOMPARE(p.messages, QStringList{});
        QCOMPARE(text("SELECT wancheng FROM dian.zhazhanglist WHERE ming='2024-01'"), QStringLiteral("1"));
        QCOMPARE(docfixture::count("dian.kucun"), 0);
    }

    // A refused name keeps the dialog open with what was typed.
    void aFinishedNameKeepsTheDialog()
    {
        closingfixture::seed();
        QVERIFY(exec("INSERT INTO dian.zhazhanglist (userid, ming, wenjian, wancheng, moren) VALUES (1, '2024-01', 'x.db', 1, 0)"));
        ScriptedPrompter p;
        CZhazhangDlg dlg;
        dlg.setName(QStringLiteral("2024-01"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.OnOK();
        QVERIFY(dlg.isVisible());
        QCOMPARE(p.messages, QStringList{closing::kFinished});
        QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("m_editMing"))->text(), QStringLiteral("2024-01"));
        QCOMPARE(docfixture::count("dian.kaizhang"), 1);
    }
};

MIRL_TEST_MAIN(TestClosingScreen)
#include "support/TestMain.h"
#include "tst_closingscreen.moc"

// A wait for a window that never comes fails its test with a message naming
// the window, at the line of the test that waited: the probe's waits
// (WaitFailureProbe.cpp) run in a program of their own, whose output is read
// back here, so that their failures leave this suite green. ModalSteps names
// the window a step waited for in vain.
#include "desktop/ModalSteps.h"
#include "masterdata/ui/DanweiDlg.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QProcess>
#include <QtTest>

class TestWaitFailure : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timedOutWaitFailsNamingWhatItWaitedFor_data()
    {
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("message");
        QTest::newRow("a window") << "windowThatNeverComes"
                                  << testwait::timedOut(QStringLiteral("a window of class CDanweiDlg to be the active modal window"), 5000);
        QTest::newRow("a condition") << "conditionThatNeverHolds"
                                     << testwait::timedOut(QStringLiteral("the probe's flag"), 200);
    }
    void timedOutWaitFailsNamingWhatItWaitedFor()
    {
        QFETCH(QString, probe);
        QFETCH(QString, message);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("WaitFailureProbe"), probe});
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAll());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 1, qPrintable(out));  // the one test function failed
        const QString failure = QStringLiteral("FAIL!  : WaitFailureProbe::%1() %2").arg(probe, message);
        QVERIFY2(out.contains(failure), qPrintable(out));
        // Reported where the probe waited, not inside the helper.
        const int at = out.indexOf(failure);
        const int loc = out.indexOf(QStringLiteral("Loc: ["), at);
        QVERIFY2(loc > at && out.mid(loc, out.indexOf(QLatin1Char('\n'), loc) - loc).contains(QStringLiteral("WaitFailureProbe.cpp(")),
                 qPrintable(out));
    }

    void modalStepsNameTheWindowThatNeverCame()
    {
        ModalSteps steps;
        steps.then<CDanweiDlg>([](CDanweiDlg* d) { d->reject(); });
        QVERIFY(!steps.run([] {}, 300));
        QCOMPARE(steps.failure(), QStringLiteral("no window of class CDanweiDlg came (on show: none)"));
    }

    void modalStepsNameTheWindowLeftOpen()
    {
        QDialog dlg;
        dlg.setObjectName(QStringLiteral("left open"));
        ModalSteps steps;
        steps.then<QDialog>([](QDialog*) {});
        QVERIFY(!steps.run([&] { dlg.open(); }, 1000));
        QCOMPARE(steps.failure(), QStringLiteral("the last step left its window open (on show: QDialog)"));
        QVERIFY(!dlg.isVisible());  // closed, so that a failed walk never hangs
    }
};

MIRL_TEST_MAIN(TestWaitFailure)
#include "tst_waitfailure.moc"

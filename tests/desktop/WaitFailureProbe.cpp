// Waits that time out, run only by tst_waitfailure as a program of their
// own: each of them has to fail its test, naming what it waited for.
#include "masterdata/ui/DanweiDlg.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QtTest>

class WaitFailureProbe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // No dialog of the class is ever opened.
    void windowThatNeverComes()
    {
        if (!uitest::activeModal<CDanweiDlg>())
            return;
    }
    // The condition never holds.
    void conditionThatNeverHolds()
    {
        if (!testwait::until(QStringLiteral("the probe's flag"), [] { return false; }, 200))
            return;
    }
};

MIRL_TEST_MAIN(WaitFailureProbe)
#include "WaitFailureProbe.moc"

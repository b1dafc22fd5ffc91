// The SMS length rule on GBK bytes: characters, messages and the limit.
#include "sms/TextLength.h"
#include "support/TestMain.h"

#include <QtTest>

// The rows sit on both sides of two limits: 56 characters for one message and 120 for the whole
// text.
class TestSmsTextLength : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void measure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("messages");
        QTest::addColumn<bool>("tooLong");
        const QString zh56 = QString(56, QChar(0x4E2D));  // 56 × 中
        // Even an empty text counts as one message, never as none.
        QTest::newRow("empty") << QString() << 0 << 1 << false;
        QTest::newRow("two letters, two Chinese") << QStringLiteral("ab中文") << 4 << 1 << false;
        QTest::newRow("56 Chinese: one message") << zh56 << 56 << 1 << false;
        QTest::newRow("56 Chinese and a digit: two") << zh56 + QLatin1Char('1') << 57 << 2 << false;
        // Letters reach the second message at 57 just as Chinese does, although they take half the
        // bytes.
        QTest::newRow("57 letters: two") << QString(57, QLatin1Char('a')) << 57 << 2 << false;
        QTest::newRow("120 pass") << QString(60, QChar(0x6587)) + QString(60, QLatin1Char('x')) << 120 << 2 << false;
        // The number of messages stays at 2 beyond the limit, so tooLong() has to be asked
        // separately.
        QTest::newRow("121 refused") << QString(121, QLatin1Char('x')) << 121 << 2 << true;
        QTest::newRow("CR LF counts two") << QStringLiteral("a\r\nb") << 4 << 1 << false;
        // Counted as a, CR, LF, b, so a line break costs 2 in either form.
        QTest::newRow("a bare LF counts as CR LF") << QStringLiteral("a\nb") << 4 << 1 << false;
        QTest::newRow("full-width punctuation is Chinese") << QStringLiteral("好。") << 2 << 1 << false;
        // QString stores this sign as two units, yet it counts as one character: a and the sign
        // make 2.
        QTest::newRow("outside GBK counts one") << QStringLiteral("a\U0001F600") << 2 << 1 << false;
    }
    void measure()
    {
        QFETCH(QString, text);
        QFETCH(int, total);
        QFETCH(int, messages);
        QFETCH(bool, tooLong);
        const sms::TextLength n = sms::measure(text);
        QCOMPARE(n.total(), total);
        QCOMPARE(n.messages(), messages);
        QCOMPARE(n.tooLong(), tooLong);
    }
};

MIRL_TEST_GUILESS_MAIN(TestSmsTextLength)
#include "tst_smstextlength.moc"

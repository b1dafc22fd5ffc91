// The encoder's symbols are read back by a real decoder (zbarimg), so a fault
// in the bit stream, the error correction, the placement, the masks or the
// format and version information shows up as a failed or wrong decode.
#include "app/QrEncode.h"
#include "printing/QrPicture.h"
#include "support/TestMain.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The largest number of bytes a version and level hold in byte mode.
int byteCapacity(int version, int levelIndex)
{
    const int count = version <= 9 ? 8 : 16;
    return (CQrEncode::dataBits(version, levelIndex) - 4 - count) / 8;
}

// `unit` repeated and cut at a whole character to at most `bytes` bytes.
QByteArray fill(const QString& unit, int bytes)
{
    QString text;
    while (text.toUtf8().size() < bytes)
        text += unit;
    while (text.toUtf8().size() > bytes)
        text.chop(1);
    return text.toUtf8();
}

const char* levelLetter(int index) { return &"MLHQ"[index]; }
}

class TestQrEncode : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_zbarimg;

    // Decodes the picture with zbarimg; the raw bytes of the first symbol.
    QByteArray decode(const QImage& image, QString* why)
    {
        const QString file = m_dir.filePath(QStringLiteral("symbol.png"));
        if (!image.save(file, "PNG")) {
            *why = QStringLiteral("cannot write ") + file;
            return {};
        }
        QProcess p;
        p.start(m_zbarimg, {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), file});
        if (!p.waitForFinished(30000)) {
            *why = QStringLiteral("zbarimg did not finish");
            return {};
        }
        if (p.exitCode() != 0)
            *why = QStringLiteral("zbarimg found no symbol (exit %1): %2").arg(p.exitCode()).arg(QString::fromUtf8(p.readAllStandardError()));
        return p.readAllStandardOutput();
    }

    void checkRoundTrip(int version, int level, char mode, const QByteArray& payload, QByteArray expected = {})
    {
        if (expected.isEmpty())
            expected = payload;
        CQrEncode qr;
        qr.SetErrorLevel(*levelLetter(level));
        qr.SetMode(mode);
        qr.SetVersion(version);
        const QrMatrix m = qr.Encode(payload);
        QCOMPARE(m.size, 17 + 4 * qr.version());
        QString why;
        QByteArray got = decode(qrpicture::draw(m, 3), &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        if (got.endsWith('\n'))
            got.chop(1);  // zbarimg ends each symbol with a line feed
        QCOMPARE(got, expected);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        // Without the decoder nothing here proves the symbols readable.
        QVERIFY2(!m_zbarimg.isEmpty(), "zbarimg (zbar-tools) is required for this test");
    }

    // What the program shows: version 7, level M, byte mode, URLs up to 119
    // characters, plain and with Chinese text.
    void programSymbols_data()
    {
        QTest::addColumn<QByteArray>("payload");
        const QByteArray url = "http://127.0.0.1:52221/yz_duanxin/action_log.asp?action=log&lid=2&userid=17&fujiama=";
        QTest::newRow("one byte") << QByteArray("h");
        QTest::newRow("sign-in url") << url + "Qx7pZ2mK9aLw4rT1";
        QTest::newRow("119 characters") << fill(QStringLiteral("http://example.com/a?b=c&"), 119);
        QTest::newRow("122 bytes, full") << fill(QStringLiteral("0123456789abcdef"), 122);
        QTest::newRow("chinese") << QStringLiteral("用微信扫描二维码绑定手机").toUtf8();
        QTest::newRow("chinese url, full") << fill(QStringLiteral("http://门店.cn/扫码登录?"), 122);
    }
    void programSymbols()
    {
        QFETCH(QByteArray, payload);
        checkRoundTrip(7, 0, 'B', payload);
    }

    // Every level at versions that cover the block layouts (one block, equal
    // blocks, short and long blocks), the count widths and the version info.
    void versionsAndLevels_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("level");
        QTest::addColumn<QByteArray>("payload");
        for (int version : {1, 2, 5, 6, 7, 9, 10, 13, 15, 21, 26, 27, 32, 36, 40})
            for (int level = 0; level < 4; ++level) {
                const int cap = byteCapacity(version, level);
                const QByteArray tag = QByteArray("v") + QByteArray::number(version) + levelLetter(level)[0];
                QTest::newRow(tag + " ascii full") << version << level << fill(QStringLiteral("Tavrin-QR/"), cap);
                QTest::newRow(tag + " chinese full") << version << level << fill(QStringLiteral("二维码登录"), cap);
            }
    }
    void versionsAndLevels()
    {
        QFETCH(int, version);
        QFETCH(int, level);
        QFETCH(QByteArray, payload);
        checkRoundTrip(version, level, 'B', payload);
    }

    void otherModes_data()
    {
        QTest::addColumn<char>("mode");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("level");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("decoded");
        const QByteArray alnum25("HTTP://A.B/$%*+-0123456 :");
        QTest::newRow("numeric, groups of 3") << 'N' << 0 << 0 << QByteArray("123456789") << QByteArray("123456789");
        QTest::newRow("numeric, last group of 2") << 'N' << 0 << 0 << QByteArray("12345678") << QByteArray("12345678");
        QTest::newRow("numeric, last group of 1") << 'N' << 0 << 0 << QByteArray("1234567") << QByteArray("1234567");
        QTest::newRow("alphanumeric, even") << 'A' << 0 << 0 << QByteArray("HTTP://A.B/$%*+-") << QByteArray("HTTP://A.B/$%*+-");
        QTest::newRow("alphanumeric, odd") << 'A' << 0 << 0 << QByteArray("AC-42 :X") << QByteArray("AC-42 :X");
        QTest::newRow("alphanumeric, lower case reads as 0") << 'A' << 0 << 0 << QByteArray("Ab") << QByteArray("A0");
        // 151 of 152 bits used: a terminator of one bit and no pad codeword.
        QTest::newRow("numeric, one bit left") << 'N' << 1 << 1 << QByteArray(41, '7') << QByteArray(41, '7');
        QTest::newRow("alphanumeric, one bit left") << 'A' << 1 << 1 << alnum25 << alnum25;
        QTest::newRow("numeric, exactly full") << 'N' << 1 << 0 << QByteArray(34, '3') << QByteArray(34, '3');
    }
    void otherModes()
    {
        QFETCH(char, mode);
        QFETCH(int, version);
        QFETCH(int, level);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, decoded);
        checkRoundTrip(version, level, mode, payload, decoded);
    }

    void automaticVersion_data()
    {
        QTest::addColumn<QByteArray>("level");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("version");
        // 4 + 8 + 8n bits against the capacities of the standard.
        QTest::newRow("5 bytes at M: version 1") << QByteArray("M") << 5 << 1;
        QTest::newRow("14 bytes at M fill version 1") << QByteArray("M") << 14 << 1;
        QTest::newRow("15 bytes at M: version 2") << QByteArray("M") << 15 << 2;
        QTest::newRow("17 bytes at L fill version 1") << QByteArray("L") << 17 << 1;
        QTest::newRow("122 bytes at M: version 7") << QByteArray("M") << 122 << 7;
        QTest::newRow("123 bytes at M: version 8") << QByteArray("M") << 123 << 8;
        QTest::newRow("unknown letter is M") << QByteArray("X") << 15 << 2;
        QTest::newRow("lower case is M") << QByteArray("l") << 15 << 2;
    }
    void automaticVersion()
    {
        QFETCH(QByteArray, level);
        QFETCH(int, length);
        QFETCH(int, version);
        CQrEncode qr;
        qr.SetErrorLevel(level[0]);
        const QrMatrix m = qr.Encode(QByteArray(length, 'a'));
        QCOMPARE(qr.version(), version);
        QCOMPARE(m.size, 17 + 4 * version);
    }

    void chosenVersionIsKept()
    {
        CQrEncode qr;
        qr.Encode("abcde");
        QCOMPARE(qr.version(), 1);
        // Version 1 is now fixed: 15 bytes no longer fit at level M.
        QVERIFY(qr.Encode(QByteArray(15, 'a')).isEmpty());
        qr.SetVersion(41);
        QCOMPARE(qr.version(), 1);
        qr.SetVersion(-1);
        QCOMPARE(qr.version(), 1);
        qr.SetVersion(0);
        QCOMPARE(qr.Encode(QByteArray(15, 'a')).size, 25);
    }

    void emptyAndTooLong()
    {
        CQrEncode qr;
        qr.SetVersion(7);
        const QrMatrix empty = qr.Encode(QByteArray());
        QCOMPARE(empty.size, 1);
        QVERIFY(!empty.dark(0, 0));
        QVERIFY(qr.Encode(QByteArray(123, 'x')).isEmpty());
        QCOMPARE(qr.Encode(QByteArray(122, 'x')).size, 45);
        CQrEncode automatic;
        QVERIFY(automatic.Encode(QByteArray(2954, 'x')).isEmpty());  // beyond version 40 at M
    }

    void pictureHasQuietZone()
    {
        CQrEncode qr;
        qr.SetVersion(7);
        const QImage img = qrpicture::draw(qr.Encode("x"), 3, 4);
        QCOMPARE(img.width(), (45 + 8) * 3);
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(img.pixelColor(i, i), QColor(Qt::white));
            QCOMPARE(img.pixelColor(img.width() - 1 - i, i), QColor(Qt::white));
        }
        QCOMPARE(img.pixelColor(12, 12), QColor(Qt::black));  // corner of the top-left finder
    }
};

MIRL_TEST_MAIN(TestQrEncode)
#include "tst_qrencode.moc"

// The password digest: RFC 1321 results, the padding boundaries, and the
// GBK bytes that stored digests were made from.
#include "app/Gbk.h"
#include "app/Md5.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QtTest>

// Checks CMd5 through both entrances: the static hex() takes raw bytes, while GetMd5String() takes
// a QString and, as the Chinese rows require, digests its GBK bytes. Expected values are fixed
// digests or, for the padding lengths, the result of QCryptographicHash as a second
// implementation. A _data() slot fills the rows for the test of the same name, which QtTest runs
// once per row, so column names and types must match the QFETCH lines.
class TestMd5 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rfc1321Suite_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QByteArray("") << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("a") << QByteArray("a") << "0cc175b9c0f1b6a831c399e269772661";
        QTest::newRow("abc") << QByteArray("abc") << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("message digest") << QByteArray("message digest") << "f96b697d7cb7938d525a2f31aaf161d0";
        QTest::newRow("alphabet") << QByteArray("abcdefghijklmnopqrstuvwxyz") << "c3fcd3d76192e4007dfb496cca67e13b";
        QTest::newRow("alphanumeric") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
                                      << "d174ab98d277d9f5a5611c2c9f419d9f";
        QTest::newRow("eighty digits")
            << QByteArray("12345678901234567890123456789012345678901234567890123456789012345678901234567890")
            << "57edf4a22be3c955ac49da2e2107b67a";
    }
    void rfc1321Suite()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, digest);
        QCOMPARE(CMd5::hex(input), digest);
        // Plain ASCII has the same bytes in GBK, so the text entrance must give the digest of the
        // raw bytes.
        QCOMPARE(CMd5().GetMd5String(QString::fromLatin1(input)), digest);
    }

    // Lengths around the 56-byte padding limit and the 64-byte block.
    void paddingBoundaries_data()
    {
        QTest::addColumn<int>("length");
        // MD5 appends one 0x80 byte and an 8-byte length: 55 bytes just fill a block (55 + 1 + 8 =
        // 64) and 56 need a second. 119 and 120 are the same edge one block later.
        for (int n : {55, 56, 57, 63, 64, 65, 119, 120, 128, 1000})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void paddingBoundaries()
    {
        QFETCH(int, length);
        QByteArray input;
        for (int i = 0; i < length; ++i)
            input.append(char('a' + i % 26));
        QCOMPARE(CMd5::hex(input), QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Md5).toHex()));
    }

    void chineseIsDigestedAsGbk_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("two characters") << QStringLiteral("中文") << "bcce109775e8e1972e9f5fcda3e12895";
        QTest::newRow("mixed") << QStringLiteral("密码abc") << "a704196326853bad2331891daae0d046";
    }
    void chineseIsDigestedAsGbk()
    {
        // A missing converter fails the row instead of skipping it.
        QVERIFY2(gbk::available(), "this machine has no GBK converter");
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(CMd5().GetMd5String(text), digest);
        QVERIFY(CMd5::hex(text.toUtf8()) != digest);  // the UTF-8 bytes would not match stored digests
    }

    void digestIsLowerCaseHex()
    {
        const QString d = CMd5().GetMd5String(QStringLiteral("TEPUL"));
        QCOMPARE(d.size(), 32);
        QCOMPARE(d, d.toLower());
    }
};

MIRL_TEST_GUILESS_MAIN(TestMd5)
#include "tst_md5.moc"

// Pinyin codes of names and the plain-number test.
#include "controls/TextRules.h"
#include "support/TestMain.h"

#include <QStringEncoder>
#include <QtTest>

// Checks how textrules turns names into strings of initials and how it decides whether a text is a
// plain number. Each _data slot fills a table, and the slot of the same name fetches its columns
// row by row. pinyinOfNames starts from Unicode text, which needs the GBK encoder, while
// pinyinOfBytes hands over raw bytes, so the pairing of lead and trail bytes is tested apart from
// the encoder. The slots share no state.
class TestTextRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Whether Qt offers this encoder depends on its build and the platform. Slots run in order of
    // declaration, so on a machine without it this message stands ahead of the failing name cases.
    void gbkCodecExists() { QVERIFY2(QStringEncoder("GBK").isValid(), "Qt has no GBK encoder on this machine"); }

    void pinyinOfNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");    // employees, partners, products: a pair without initial repeats the last
        QTest::addColumn<QString>("member");  // members: it adds nothing
        QTest::newRow("two characters") << QStringLiteral("张三") << QStringLiteral("ZS") << QStringLiteral("ZS");
        QTest::newRow("three characters") << QStringLiteral("李小明") << QStringLiteral("LXM") << QStringLiteral("LXM");
        QTest::newRow("four characters") << QStringLiteral("员工信息") << QStringLiteral("YGXX") << QStringLiteral("YGXX");
        QTest::newRow("first of table") << QStringLiteral("啊") << QStringLiteral("A") << QStringLiteral("A");
        QTest::newRow("last of table") << QStringLiteral("座") << QStringLiteral("Z") << QStringLiteral("Z");
        // The bands touch without a gap. A pair's code is (lead - A0) * 100 + (trail - A0), so 澳,
        // B0 C4, is 1636 and ends A, while 芭, B0 C5, is 1637 and starts B.
        QTest::newRow("last A") << QStringLiteral("澳") << QStringLiteral("A") << QStringLiteral("A");
        QTest::newRow("first B") << QStringLiteral("芭") << QStringLiteral("B") << QStringLiteral("B");
        QTest::newRow("last H, first J") << QStringLiteral("祸击") << QStringLiteral("HJ") << QStringLiteral("HJ");
        QTest::newRow("O band") << QStringLiteral("哦沤") << QStringLiteral("OO") << QStringLiteral("OO");
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("ascii only") << QStringLiteral("Tom 123!") << QString() << QString();
        QTest::newRow("ascii before") << QStringLiteral("Tom张") << QStringLiteral("Z") << QStringLiteral("Z");
        QTest::newRow("ascii between") << QStringLiteral("张A三") << QStringLiteral("ZS") << QStringLiteral("ZS");
        // The comma is two bytes in GBK and so forms a pair, with code 312, which lies in no band.
        // By default it repeats the W before it; with NoInitial::Nothing it is dropped. An ASCII
        // character is a single byte and adds nothing either way.
        QTest::newRow("full-width comma after") << QStringLiteral("王，") << QStringLiteral("WW") << QStringLiteral("W");
        QTest::newRow("full-width comma before") << QStringLiteral("，王") << QStringLiteral("W") << QStringLiteral("W");
        QTest::newRow("full-width digit after") << QStringLiteral("王１") << QStringLiteral("WW") << QStringLiteral("W");
        QTest::newRow("level-2 after level-1") << QStringLiteral("王琪") << QStringLiteral("WW") << QStringLiteral("W");
        QTest::newRow("level-2 given name") << QStringLiteral("王婷") << QStringLiteral("WW") << QStringLiteral("W");
        QTest::newRow("ascii then character") << QStringLiteral("A张") << QStringLiteral("Z") << QStringLiteral("Z");
        QTest::newRow("level-2 alone") << QStringLiteral("亍") << QString() << QString();
    }
    void pinyinOfNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, member);
        QCOMPARE(textrules::pinyinInitials(name), code);
        QCOMPARE(textrules::pinyinInitials(name, textrules::NoInitial::Nothing), member);
    }

    void pinyinOfBytes_data()
    {
        QTest::addColumn<QByteArray>("gbk");
        QTest::addColumn<QString>("code");
        // 喆 (86 B4) lies outside GB 2312: its trail byte pairs with 张's lead byte.
        QTest::newRow("outside GB2312 shifts pairing") << QByteArray::fromHex("86B4D5C5") << QStringLiteral("C");
        QTest::newRow("outside GB2312 at end") << QByteArray::fromHex("D5C586B4") << QStringLiteral("Z");
        // B0 has no trail byte, so it forms no pair and does not repeat the W.
        QTest::newRow("lone lead byte at end") << QByteArray::fromHex("CDF5B0") << QStringLiteral("W");
        // A0 is passed over alone, so A1 pairs with B0 (code 116, no band).
        QTest::newRow("lead below A1 shifts pairing") << QByteArray::fromHex("A0A1B0A1") << QString();
        // D7 F9 is 55 * 100 + 89 = 5589, the end of the Z band; the next code has no initial of
        // its own and repeats the Z.
        QTest::newRow("code 5589 in, 5590 out") << QByteArray::fromHex("D7F9D7FA") << QStringLiteral("ZZ");
        QTest::newRow("code 1600 before any") << QByteArray::fromHex("AFFEB0A1") << QStringLiteral("A");
    }
    void pinyinOfBytes()
    {
        QFETCH(QByteArray, gbk);
        QFETCH(QString, code);
        QCOMPARE(textrules::pinyinInitialsOfGbk(gbk), code);
    }

    void numericText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<QString>("after");
        QTest::newRow("integer") << "12" << true << "12";
        QTest::newRow("blanks and leading zeros") << " 007 " << true << "7";
        QTest::newRow("zeros before a fraction") << "0012.50" << true << "12.50";
        QTest::newRow("zero fraction kept") << "3.0" << true << "3.0";
        QTest::newRow("all zeros") << "000" << true << "0";
        QTest::newRow("tab and newline") << "\t5\r\n" << true << "5";
        QTest::newRow("empty") << "" << false << "";
        // The blanks go even when the answer is false.
        QTest::newRow("blanks only") << "   " << false << "";
        QTest::newRow("minus") << "-5" << false << "-5";
        QTest::newRow("plus") << "+5" << false << "+5";
        QTest::newRow("no integer part") << ".5" << false << ".5";
        QTest::newRow("no fraction") << "5." << false << "5.";
        QTest::newRow("two points") << "1.2.3" << false << "1.2.3";
        QTest::newRow("letter") << "12a" << false << "12a";
        QTest::newRow("thousands separator") << "1,000" << false << "1,000";
        QTest::newRow("inner blank") << "1 2" << false << "1 2";
        QTest::newRow("full-width digits") << QStringLiteral("１２") << false << QStringLiteral("１２");
        // QString::trimmed would take U+3000 off as a space, so the blanks removed here are a
        // narrower set.
        QTest::newRow("full-width blank is not trimmed") << QStringLiteral("\u30005") << false << QStringLiteral("\u30005");
        // 99999999999 is above 4294967295, so a detour through a 32-bit integer would lose digits.
        QTest::newRow("beyond 32 bits keeps digits") << "0099999999999" << true << "99999999999";
    }
    void numericText()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(QString, after);
        // IsNumeric tidies its argument in place, so it has to run before the second check reads
        // text. "0012.50" gives true and becomes "12.50", while a refused "1,000" stays as it was.
        QCOMPARE(textrules::IsNumeric(text), numeric);
        QCOMPARE(text, after);
    }
};

MIRL_TEST_GUILESS_MAIN(TestTextRules)
#include "tst_textrules.moc"

// Counts imported from a text file or a workbook of "code,count" entries,
// which replace a stocktaking's lines.
// The whole file is checked before a line changes; codes no product bears
// are named; a code several products bear gives a flagged line; text files
// in UTF-8 or GB18030 read alike; the batch lookups price and book a line as
// the single line fill does.
#include "support/BiffWriter.h"
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "controls/XlsxExport.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/kinds/Stocktaking.h"
#include "documents/kinds/StocktakingEntry.h"
#include "documents/kinds/StocktakingImport.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace docfixture;
namespace counting = doc::counting;

namespace {
// The line as the grid shows it: code, book, count, gain, price, book amount, amount, amount gain, flag.
QString importShown(const doc::DocumentSession& s, int row)
{
    QStringList out;
    // A column added here lengthens each expected string in this file, since the fields are joined
    // by position; an empty field, such as the flag of an ordinary line, leaves a trailing slash.
    for (const char* f : {"bianma", "book", "shu", "gain", "jia", "bookAmount", "jine", "amountGain", "flag"})
        out << s.cellText(s.document().lines[row], QLatin1String(f));
    return out.join(QLatin1Char('/'));
}

// The entries mix the accepted cases: a plain one, a count with a space and leading zeros that
// must read as 7, a code two products bear, and a code without a product.
const QStringList kImportEntries{"1001,5", "1002, 007", "2002,1", "9999,3"};
// Three lines for four entries, as 9999 gives none. For 1001, with 10 in stock at 5 and 5 counted,
// the gain is 5 - 10 = -5, the book amount 10 * 5 = 50, the amount 5 * 5 = 25 and the amount gain
// 25 - 50 = -25. The other products have no stock set up, so their book quantity and price are 0.
const QStringList kImportLines{"1001/10/5/-5/5/50/25/-25/", "1002/0/7/7/0/0/0/0/", "2002/0/1/1/0/0/0/0/T"};
}

class TestStocktakingImport : public QObject {
    Q_OBJECT
    TestDb db;
    // Shared by all tests of the class and removed with it; a name used again, as bad.txt is by
    // several data rows, is simply overwritten.
    QTemporaryDir dir;
    qint64 shared1 = 0, shared2 = 0;

    std::unique_ptr<doc::DocumentSession> newCount()
    {
        auto s = std::make_unique<doc::DocumentSession>(doc::stocktaking(), doc::stocktakingBehaviour());
        s->open();
        s->head().warehouse = QStringLiteral("总仓");
        // QVERIFY expands to a bare return, which a function returning a value can't hold, so the
        // check sits in a lambda. A failure is recorded but leaves only the lambda: the session is
        // still returned.
        [&] { QVERIFY(!counting::warehouseForLines(*s).refused()); }();
        return s;
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // The lambda gives the QVERIFY and QCOMPARE returns a void function to leave. The file is
        // closed when f goes out of scope at the end of the helper, so the bytes are on disk
        // before an importer opens the path.
        [&] {
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), bytes.size());
        }();
        return path;
    }
    // Reads the file and imports it; the lines shown, or the refusal.
    QStringList imported(doc::DocumentSession& s, const QString& path, bool textFile, QStringList* unknown = nullptr)
    {
        QStringList entries;
        QString refusal;
        // Refusals come from two stages, reading the file and then applying its entries. Either
        // gives a one-item list holding the message, and leaves the caller's unknown list
        // untouched.
        if (!counting::readEntries(path, textFile, &entries, &refusal))
            return {refusal};
        const counting::Imported r = counting::importEntries(s, entries);
        if (r.refusal.refused())
            return {r.refusal.text};
        if (unknown)
            *unknown = r.unknown;
        QStringList out;
        // Runs over the lines the import reports, not those the document holds, so lines left over
        // from before would go unseen here; tests that care also check productLines().
        for (int i = 0; i < r.lines; ++i)
            out << importShown(s, i);
        return out;
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        // Runs before every test and every data row, so the codes are set anew after encodings()
        // has changed them.
        seedStore();
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET bianma='1001' WHERE spid=%1").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET bianma='1002' WHERE spid=%1").arg(ids().product2)));
        CAdoConn c;
        // Two products take the same code, 2002, to make the ambiguous case that yields a flagged
        // line.
        shared1 = c.Insert("dian.shangpin", {{"userid", 1}, {"spming", QStringLiteral("果汁甲")}, {"bianma", "2002"}, {"leiid", ids().category}}, "spid");
        shared2 = c.Insert("dian.shangpin", {{"userid", 1}, {"spming", QStringLiteral("果汁乙")}, {"bianma", "2002"}, {"leiid", ids().category}}, "spid");
        QVERIFY(shared1 && shared2);
        putStock(ids().product, ids().warehouse, 10, 5);
    }

    void textFileReplacesTheLines()
    {
        auto s = newCount();
        // A line that is there beforehand: were the import to append instead of replace,
        // productLines() would give 4, not 3.
        QVERIFY(s->setProduct(0, ids().product2));
        QStringList unknown;
        // The file ends with a line break, which must not count as an empty entry, although an
        // empty line in the middle is refused in badFilesKeepTheLines().
        QCOMPARE(imported(*s, file("counts.txt", kImportEntries.join("\r\n").toUtf8() + "\r\n"), true, &unknown), kImportLines);
        QCOMPARE(s->document().productLines(), 3);
        // The first product of a shared code.
        QCOMPARE(s->document().lines[2].spid, qMin(shared1, shared2));
        QVERIFY(s->document().lines[2].flagged);
        QCOMPARE(unknown, QStringList{"9999"});
        QCOMPARE(counting::skippedNotice(unknown), QStringLiteral("以下编码没有对应的商品,已跳过:9999"));
        QVERIFY(s->m_bModified);
        // The counts add up to 5 + 7 + 1 = 13, while the payable sum follows the amount gains, -25
        // + 0 + 0, and not the counted amounts, which would give 25.
        QCOMPARE(s->totalQuantity(), 13.0);
        QCOMPARE(s->head().payable, QStringLiteral("-25"));
    }

    // The header row of a workbook is never an entry; only its first column is read.
    void workbooksGiveTheSameLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << "counts.xlsx";
        QTest::newRow("xls") << "counts.xls";
    }
    void workbooksGiveTheSameLines()
    {
        QFETCH(QString, name);
        const QString path = dir.filePath(name);
        // The first header cell is a well-formed entry on purpose: an importer that read the
        // header would not refuse it but add a line for 1001 with count 99, and the comparison
        // would fail.
        const QStringList header{"1001,99", "备注"};
        if (name.endsWith("xlsx")) {
            XlsxExport x(path);
            QVERIFY(x.begin(header));
            for (const QString& e : kImportEntries)
                QVERIFY(x.addTexts({e, QStringLiteral("旁注")}));
            QString error;
            QVERIFY2(x.finish(&error), qPrintable(error));
        } else {
            // This writer has no separate header call, so the header goes in as the first row.
            QList<QVariantList> rows{{header[0], header[1]}};
            for (const QString& e : kImportEntries)
                rows << QVariantList{e, QStringLiteral("旁注")};
            QVERIFY(biff::writeXls(path, QStringLiteral("Sheet1"), rows));
        }
        auto s = newCount();
        QStringList unknown;
        QCOMPARE(imported(*s, path, false, &unknown), kImportLines);
        QCOMPARE(unknown, QStringList{"9999"});
    }

    // A bad file changes nothing: the lines typed before stay as they were.
    void badFilesKeepTheLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("textFile");
        QTest::addColumn<QString>("refusal");
        const QString bad = doc::msg::kImportBadEntry, count = doc::msg::kCountNotNumeric;
        // A good entry precedes the bad one, so an import that applied entries while reading would
        // already have changed the lines.
        QTest::newRow("no comma") << QByteArray("1001,5\nabc\n") << true << bad;
        QTest::newRow("starts with the comma") << QByteArray("1001,5\n,5\n") << true << bad;
        QTest::newRow("an empty line") << QByteArray("1001,5\n\n1002,1\n") << true << bad;
        QTest::newRow("a negative count") << QByteArray("1001,-3\n") << true << count;
        QTest::newRow("a point without digits after") << QByteArray("1001,3.\n") << true << count;
        // What follows the first comma, "5,3", is refused as a count; splitting at the last comma
        // would instead look for a code "1001,5".
        QTest::newRow("a second comma") << QByteArray("1001,5,3\n") << true << count;
        QTest::newRow("no count") << QByteArray("1001,\n") << true << count;
        // The same bytes would pass as a text file; only reading them as a workbook fails.
        QTest::newRow("not a workbook") << QByteArray("1001,5\n") << false << doc::msg::kImportOpenFailed;
    }
    void badFilesKeepTheLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, textFile);
        QFETCH(QString, refusal);
        auto s = newCount();
        QVERIFY(s->setProduct(0, ids().product2));
        // A typed count of 3 makes the line differ from anything the bad files could bring in.
        QVERIFY(s->editCell(0, 0, QStringLiteral("shu"), QStringLiteral("3")));
        const QString before = importShown(*s, 0);
        QCOMPARE(imported(*s, file(textFile ? "bad.txt" : "bad.xlsx", bytes), textFile), QStringList{refusal});
        QCOMPARE(s->document().productLines(), 1);
        QCOMPARE(importShown(*s, 0), before);
    }

    void aFileThatIsNotThere()
    {
        auto s = newCount();
        QCOMPARE(imported(*s, dir.filePath("none.txt"), true), QStringList{doc::msg::kImportOpenFailed});
        QCOMPARE(imported(*s, dir.filePath("none.xls"), false), QStringList{doc::msg::kImportOpenFailed});
    }

    // Chinese codes read alike from a GB18030 file, a UTF-8 one and one with its byte-order mark.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("可乐码,2\n雪碧码,3\n");
        // GB18030 is not among the converter's built-in encodings, so it is asked for by name and
        // depends on the Qt build supporting it.
        QStringEncoder gb("GB18030");
        QTest::newRow("GB18030") << QByteArray(gb.encode(text));
        QTest::newRow("UTF-8") << text.toUtf8();
        // A mark that was not stripped would stick to the first code, which would then match no
        // product.
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF" + text.toUtf8());
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET bianma='可乐码' WHERE spid=%1").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET bianma='雪碧码' WHERE spid=%1").arg(ids().product2)));
        auto s = newCount();
        QCOMPARE(imported(*s, file("zh.txt", bytes), true),
                 (QStringList{"可乐码/10/2/-8/5/50/10/-40/", "雪碧码/0/3/3/0/0/0/0/"}));
    }

    void twentyEntriesGiveTwentyLines()
    {
        // One code repeated with counts 0 to 19: repeats are neither merged nor refused, 0 is a
        // valid count, and the file's order is kept, so the last line holds 19.
        QStringList entries;
        for (int i = 0; i < 20; ++i)
            entries << QStringLiteral("1001,%1").arg(i);
        auto s = newCount();
        QCOMPARE(imported(*s, file("twenty.txt", entries.join('\n').toUtf8()), true).size(), 20);
        QCOMPARE(s->document().productLines(), 20);
        QCOMPARE(s->document().lines[19].shu, QStringLiteral("19"));
    }

    // The batch lookups give a line the price and book quantity the single line fill gives.
    void importedAsPicked_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::newRow("average cost") << false;
        QTest::newRow("remembered count") << true;
    }
    void importedAsPicked()
    {
        QFETCH(bool, remember);
        // Both counts lie in the second warehouse, not the one being counted. Row a, marked 过, has
        // price -7 and row b, marked 草, has 9; the 7 expected below shows that b is passed over
        // and the sign of a dropped.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djpandian (userid, bianhao, ckid, spid, shu1, shu2, jia, jine1, jine2, guozang) "
                                    "VALUES (1, 'a', %1, %2, 0, 0, -7, 0, 0, '过'), (1, 'b', %1, %2, 0, 0, 9, 0, 0, '草')")
                         .arg(ids().warehouse2).arg(ids().product)));
        // Moves this price away from the 5 given to putStock(), so that the expected 5 tells which
        // of the two was offered.
        QVERIFY(exec(QStringLiteral("UPDATE dian.kucun SET jia=-4.5 WHERE spid=%1").arg(ids().product)));
        if (remember)
            QVERIFY(exec("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, 'pandian', '自动记忆价格', 1)"));
        // The reference line is filled by hand, product first and then the count, from the same
        // data the import will see.
        auto picked = newCount();
        QVERIFY(picked->setProduct(0, ids().product));
        QVERIFY(picked->editCell(0, 0, QStringLiteral("shu"), QStringLiteral("4")));
        auto s = newCount();
        QCOMPARE(imported(*s, file("one.txt", "1001,4"), true), QStringList{importShown(*picked, 0)});
        // The remembered count, else the warehouse's own average before the product's.
        QCOMPARE(s->document().lines[0].extra.value(doc::counted::kOfferedPrice).toDouble(), remember ? 7.0 : 5.0);
    }

    void skippedCodesAreCounted()
    {
        QStringList codes;
        for (int i = 0; i < 73; ++i)
            codes << QStringLiteral("C%1").arg(i);
        // Of the 73 codes C0 to C72 the notice names the first 50, up to C49, and then gives the
        // total of 73, not the 23 left out.
        const QString notice = counting::skippedNotice(codes);
        QVERIFY(notice.startsWith(doc::msg::kImportSkippedCodes + "C0、C1、"));
        QVERIFY(notice.endsWith(QStringLiteral("C49等73个")));
    }
};

MIRL_TEST_GUILESS_MAIN(TestStocktakingImport)
#include "tst_stocktakingimport.moc"

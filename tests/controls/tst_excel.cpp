// Workbooks written by the export and by other programs read back as the
// import expects them: first row as names, every cell as text.
#include "app/MirlApp.h"
#include "controls/AdoConnExcel.h"
#include "controls/ExcelReader.h"
#include "controls/XlsxExport.h"
#include "support/BiffWriter.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <QtTest>
#include "controls/XlsxApi.h"

namespace {
// Writes workbooks into a temporary directory by three ways, XlsxExport, the XlsxApi functions and
// the biff writer, and reads them back through excel::readSheet or CAdoConnExcel. The header and
// rows here are the common fixture: they go in as texts and must come out unchanged, whichever
// format carried them. Other tests feed in real numbers, gaps and files that are no workbooks. The
// connection tests hand over the path in theApp.m_bstrExcelPath, which has to be set before
// Connect, and catch messages with a ScriptedPrompter.
const QStringList kHeader{QStringLiteral("商品名称"), QStringLiteral("编码"), QStringLiteral("零售价"),
                          QStringLiteral("备注")};
// Chinese text, empty cells inside and at the row's end, numbers held as text.
const QList<QStringList> kRows{
    {QStringLiteral("可口可乐 500ml"), QStringLiteral("007"), QStringLiteral("012.50"), QString()},
    {QStringLiteral("雪碧"), QString(), QStringLiteral("3"), QStringLiteral("含税 \"特价\" <促销> & 更多")},
    {QString(), QStringLiteral("A-1"), QString(), QString()},
    {QStringLiteral("王老吉"), QStringLiteral("1e5"), QStringLiteral("3.0"), QStringLiteral("  前后空格  ")},
};
}

class TestExcel : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // QCOMPARE returns from the function on failure, so a wrong row count ends it before the loop
    // could index past the shorter list. It leaves this helper only; the calling test goes on,
    // though it is marked failed.
    static void compareSheet(const ExcelSheet& s, const QStringList& header, const QList<QStringList>& rows)
    {
        QCOMPARE(s.columns, header);
        QCOMPARE(s.rows.size(), rows.size());
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(s.rows[r], rows[r]);
    }

private Q_SLOTS:
    // The fixture holds texts that a detour through numbers would spoil: 007 would lose its zeros,
    // 1e5 would become 100000 and 3.0 would become 3. Outer blanks and empty cells at a row's end
    // must survive as well.
    void exportThenImportKeepsEveryCell()
    {
        const QString file = path("roundtrip.xlsx");
        XlsxExport x(file);
        QVERIFY(x.begin(kHeader));
        for (const QStringList& r : kRows)
            QVERIFY(x.addTexts(r));
        QString error;
        // The file is read after finish has succeeded; begin, the rows and finish have to come in
        // this order.
        QVERIFY2(x.finish(&error), qPrintable(error));

        ExcelSheet s;
        QVERIFY2(excel::readSheet(file, &s, &error), qPrintable(error));
        QCOMPARE(s.name, QStringLiteral("Sheet1"));
        compareSheet(s, kHeader, kRows);
    }

    void valuesBecomeText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QVariant() << QString();
        QTest::newRow("integer") << QVariant(42) << "42";
        QTest::newRow("double") << QVariant(12.5) << "12.5";
        // As a double this sum is 0.30000000000000004; the text must not show the rounding noise.
        QTest::newRow("double from arithmetic") << QVariant(0.1 + 0.2) << "0.3";
        QTest::newRow("time") << QVariant(QDateTime(QDate(2024, 5, 17), QTime(8, 5, 9))) << "2024-05-17 08:05:09";
        QTest::newRow("text") << QVariant(QStringLiteral("零售")) << QStringLiteral("零售");
    }
    void valuesBecomeText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(XlsxExport::cellText(value), text);
    }

    // Workbooks saved by office programs keep texts in the shared table and numbers as numbers.
    void sharedStringsAndNumbersReadAsText()
    {
        const QString file = path("shared.xlsx");
        const XlsxApi* x = XlsxApi::get();
        // The function table is fetched at run time, so the pointer is checked before the calls
        // through it.
        QVERIFY(x);
        lxw_workbook* wb = x->workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet* ws = x->workbook_add_worksheet(wb, "商品");
        x->worksheet_write_string(ws, 0, 0, "名称", nullptr);
        x->worksheet_write_string(ws, 0, 2, "价格", nullptr);  // a blank heading in between
        x->worksheet_write_string(ws, 1, 0, "雪碧", nullptr);
        x->worksheet_write_number(ws, 1, 1, 3, nullptr);
        x->worksheet_write_number(ws, 1, 2, 12.5, nullptr);
        // Indexes count from 0, so index 2 is the gap. It must come back as a row of three empty
        // texts, and the blank heading in the second column as F2.
        x->worksheet_write_string(ws, 3, 0, "隔行", nullptr);  // row 3 left out
        // Closing writes the file and frees the workbook, so it comes before reading and wb is not
        // used afterwards.
        QCOMPARE(x->workbook_close(wb), LXW_NO_ERROR);

        ExcelSheet s;
        QString error;
        QVERIFY2(excel::readSheet(file, &s, &error), qPrintable(error));
        QCOMPARE(s.name, QStringLiteral("商品"));
        compareSheet(s, {QStringLiteral("名称"), QStringLiteral("F2"), QStringLiteral("价格")},
                     {{QStringLiteral("雪碧"), "3", "12.5"}, {"", "", ""}, {QStringLiteral("隔行"), "", ""}});
    }

    void xlsAndXlsxReadTheSameRows()
    {
        QList<QVariantList> cells;
        QVariantList head;
        for (const QString& h : kHeader)
            head.append(h);
        cells.append(head);
        for (const QStringList& r : kRows) {
            QVariantList row;
            // Empty texts are passed as invalid variants, so the xls fixture gets no text value
            // for them; reading must still give an empty string there.
            for (const QString& c : r)
                row.append(c.isEmpty() ? QVariant() : QVariant(c));
            cells.append(row);
        }
        QVERIFY(biff::writeXls(path("fixture.xls"), QStringLiteral("Sheet1"), cells));
        XlsxExport x(path("fixture.xlsx"));
        QVERIFY(x.begin(kHeader));
        for (const QStringList& r : kRows)
            QVERIFY(x.addTexts(r));
        QVERIFY(x.finish(nullptr));

        ExcelSheet a, b;
        QString error;
        QVERIFY2(excel::readSheet(path("fixture.xls"), &a, &error), qPrintable(error));
        QVERIFY2(excel::readSheet(path("fixture.xlsx"), &b, &error), qPrintable(error));
        QCOMPARE(a.name, b.name);
        // The first comparison shows that both formats agree, the second that they agree on the
        // right content and have not lost the same cell.
        compareSheet(a, b.columns, b.rows);
        compareSheet(a, kHeader, kRows);
    }

    void xlsNumbersReadAsText()
    {
        // Whole doubles must read without a fraction, 3.0 as 3, and 1234567 in full, where six
        // significant digits would give 1.23457e+06.
        QVERIFY(biff::writeXls(path("numbers.xls"), QStringLiteral("Sheet1"),
                               {{QStringLiteral("数量"), QStringLiteral("价格")}, {3.0, 12.5}, {1234567.0, 0.1}}));
        ExcelSheet s;
        QString error;
        QVERIFY2(excel::readSheet(path("numbers.xls"), &s, &error), qPrintable(error));
        compareSheet(s, {QStringLiteral("数量"), QStringLiteral("价格")}, {{"3", "12.5"}, {"1234567", "0.1"}});
    }

    void foreignFilesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // The name ends like a workbook but the content is plain text, so the ending alone must
        // not get a file accepted.
        QTest::newRow("text named xlsx") << "notes.xlsx" << QByteArray("名称,价格\n雪碧,3\n");
        QTest::newRow("text named xls") << "notes.xls" << QByteArray("just text");
        QTest::newRow("empty file") << "empty.xlsx" << QByteArray();
        QTest::newRow("truncated zip") << "cut.xlsx" << QByteArray("PK\x03\x04\x14\x00\x00\x00garbage", 20);
        QTest::newRow("compound header only") << "cut.xls" << QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(40, '\0');
    }
    void foreignFilesAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        // Closing flushes the buffered bytes, so the reader finds the complete content on disk.
        f.close();
        ExcelSheet s;
        QString error;
        QVERIFY(!excel::readSheet(f.fileName(), &s, &error));
        // The expected message is built from the same path, so every kind of bad content has to
        // end in this one text.
        QCOMPARE(error, excel::notAWorkbookText(f.fileName()));
    }

    void connectionReadsFirstSheetAsTable()
    {
        XlsxExport x(path("conn.xlsx"));
        QVERIFY(x.begin(kHeader));
        for (const QStringList& r : kRows)
            QVERIFY(x.addTexts(r));
        QVERIFY(x.finish(nullptr));

        ScriptedPrompter prompter;
        theApp.m_bstrExcelPath = path("conn.xlsx");
        CAdoConnExcel conn;
        conn.Connect();
        QVERIFY(prompter.messages.isEmpty());
        QVERIFY(conn.isConnected());
        // Asking without a query and selecting from the sheet name with a $ behind it must give
        // the same table.
        for (CRecordset rs : {conn.GetRecordSet(), conn.GetRecordSet(Sql("SELECT * FROM [Sheet1$]"))}) {
            QCOMPARE(rs.GetRecordCount(), kRows.size());
            QCOMPARE(rs.columns(), kHeader);
            rs.MoveFirst();
            QCOMPARE(rs.GetCollect(QStringLiteral("商品名称")), kRows[0][0]);
            QCOMPARE(rs.GetCollect(QStringLiteral("零售价")), QStringLiteral("012.50"));
            // Two steps lead from the first record to the third, whose name is empty; it must read
            // as an empty string.
            rs.MoveNext();
            rs.MoveNext();
            QCOMPARE(rs.GetCollect(QStringLiteral("商品名称")), QString());
        }
    }

    void connectionShowsWhyAFileCannotBeRead()
    {
        QFile f(path("bad.xls"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html>not a workbook</html>");
        f.close();
        ScriptedPrompter prompter;
        theApp.m_bstrExcelPath = f.fileName();
        CAdoConnExcel conn;
        conn.Connect();
        QVERIFY(!conn.isConnected());
        QCOMPARE(prompter.messages, QStringList{excel::notAWorkbookText(f.fileName())});
        // After a failed Connect a record set can still be asked for and has no records, so
        // callers that loop over it do nothing.
        QCOMPARE(conn.GetRecordSet().GetRecordCount(), 0);
    }
};

MIRL_TEST_GUILESS_MAIN(TestExcel)
#include "tst_excel.moc"

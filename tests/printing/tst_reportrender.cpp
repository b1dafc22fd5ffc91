// Every shipped template rendered headless to PDF over a fixture print
// table, read back with pdftotext.
#include "PrintFixtures.h"
#include "support/TestDb.h"
#include "printing/PrintData.h"
#include "printing/PrintHandOff.h"
#include "printing/ReportRenderer.h"
#include "support/TestMain.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

// Drives report templates from stored rows to printed page: handOver() writes a fixture table
// through the print connection and loads it back, render() turns template and data into a PDF, and
// the checks read that PDF's text or word boxes. The database from initTestCase() must stand
// before the first handOver(), and the PDFs share one folder, so the names given to render() keep
// them apart. The tests for formatting, JSON and fonts go straight to the report functions and
// need neither. Expected sums are written out as literals and change with the fixture lines.
class TestReportRender : public QObject {
    Q_OBJECT
    TestDb db;
    QTemporaryDir out;

    // Fills the print table through the hand-off's own path and reads it back
    // the way the print view does.
    PrintData handOver(const QString& table, const fixture::Table& t)
    {
        CAdoConnPrint conn;
        QString error;
        // A failed fill is only logged: QVERIFY returns without a value and cannot stand in a
        // function that returns PrintData. shippedTemplate() catches lost rows by comparing the
        // row counts.
        if (!printhandoff::fillTable(conn, table, t.columns, t.rows, &error))
            qWarning() << error;
        PrintData data;
        printdata::load(conn, table, &data, &error);
        return data;
    }

    // Returns the path even when rendering failed, with the reason logged, so the caller's checks
    // on the text have to catch it. The page count is asked of the same renderer, after
    // renderPdf().
    QString render(const report::ReportTemplate& t, const PrintData& data, const QString& title, const QString& name,
                   int* pages = nullptr)
    {
        // Without the variable the PDFs go to the temporary folder, which is removed with the test
        // object.
        const QString keep = qEnvironmentVariable("MIRL_RENDER_OUT");  // keep the PDFs for a look
        const QString pdf = (keep.isEmpty() ? out.path() : keep) + "/" + name + ".pdf";
        ReportRenderer r(t, data, title);
        QString error;
        if (!r.renderPdf(pdf, &error))
            qWarning() << "render failed" << error;
        if (pages)
            *pages = r.pageCount();
        return pdf;
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP(db); }

    void shippedTemplate_data()
    {
        QTest::addColumn<QString>("key");
        const QStringList keys = fixture::shippedKeys();
        // A floor on the count, so that a template folder found empty or half filled fails here
        // instead of quietly leaving templates untested.
        QVERIFY2(keys.size() >= 10, qPrintable(keys.join(",")));
        for (const QString& k : keys)
            QTest::newRow(qPrintable(k)) << k;
    }
    void shippedTemplate()
    {
        QFETCH(QString, key);
        report::ReportTemplate t;
        QString why;
        QVERIFY2(report::load(printstyle::shareFolder() + "rpt/" + key + ".json", &t, &why), qPrintable(why));
        // A template with a chart gets the months fixture and its own set of checks; the others
        // get document lines.
        const bool curve = t.chart.enabled;
        const fixture::Table table = curve ? fixture::months() : fixture::linesFor(t, key);
        // A template that names no source table reads the one called like its key.
        const PrintData data = handOver(t.sourceTable.isEmpty() ? key : t.sourceTable, table);
        // Checked before rendering, so a row lost in the database is not mistaken for one lost in
        // the layout.
        QCOMPARE(data.rows.size(), table.rows.size());

        int pages = 0;
        const QString text = fixture::pdfText(render(t, data, QStringLiteral("测试标题") + key, key, &pages));
        QVERIFY2(text.contains(QStringLiteral("测试标题") + key), qPrintable(text.left(400)));
        for (const report::Field& f : t.header) {
            QVERIFY2(text.contains(f.caption), qPrintable(f.caption));
            // A header field without a data field is a bare caption. Values come from row 0 and
            // pass through the same formatValue() the check uses, so this proves presence only;
            // formats() tests the formatting. An empty value passes, as every string contains the
            // empty one.
            if (!f.field.isEmpty())
                QVERIFY2(text.contains(report::formatValue(data.value(0, f.field), f.format)), qPrintable(f.field));
        }
        for (const report::Column& c : t.columns)
            QVERIFY2(text.contains(c.caption), qPrintable(c.caption));
        for (const report::Field& f : t.footer)
            QVERIFY2(text.contains(f.caption), qPrintable(f.caption));
        if (curve) {
            for (int m = 1; m <= 12; ++m)
                QVERIFY(text.contains(QStringLiteral("%1月").arg(m)));
            // Sorted by month number, not as text: February before October.
            const qsizetype february = text.indexOf(QStringLiteral("2月"));
            // In text order the months run 1, 10, 11, 12, 2, so the first "2月" found would be the
            // one inside "12月", after "10月", and the check fails. In number order February itself
            // is found first.
            QVERIFY2(february >= 0 && february < text.indexOf(QStringLiteral("10月")), qPrintable(text));
            const bool amounts = key.endsWith("jine");
            QVERIFY2(text.contains(amounts ? "117.00" : "780"), qPrintable(text));
            QCOMPARE(pages, 1);  // a year's curve and its table on one sheet
            // The checks below count on the numbers of linesFor(), which a curve does not print.
            return;
        }
        // Templates without a goods name column have no such names to look for.
        if (data.columnIndex("sp_spming") >= 0)
            for (int i = 1; i <= 3; ++i)
                QVERIFY(text.contains(QStringLiteral("商品%1号").arg(i)));
        QVERIFY(text.contains(QStringLiteral("合计")));
        for (const report::Column& c : t.columns) {
            if (!c.sum)
                continue;
            // Summed columns are told apart by field name alone: "shu..." must total 15.5, any
            // other 119.35. A summed column that is neither needs its own expected value here.
            const bool quantity = c.field.startsWith("shu");
            const QString expected = quantity ? "15.5" : "119.35";
            QVERIFY2(text.contains(expected), qPrintable(c.field + ": " + text));
        }
    }

    // Every shipped document template marks the printout of a reversed
    // document "红冲", as its screen does, and a posted one not.
    void reversedDocumentIsMarked_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("state");
        for (const QString& k : fixture::shippedKeys())
            if (k.startsWith("dj")) {
                // Each template runs twice, so a mark that is printed regardless fails on the
                // posted row.
                QTest::newRow(qPrintable(k + " reversed")) << k << QStringLiteral("红");
                QTest::newRow(qPrintable(k + " posted")) << k << QStringLiteral("过");
            }
    }
    void reversedDocumentIsMarked()
    {
        QFETCH(QString, key);
        QFETCH(QString, state);
        report::ReportTemplate t;
        QString why;
        QVERIFY2(report::load(printstyle::shareFolder() + "rpt/" + key + ".json", &t, &why), qPrintable(why));
        fixture::Table table = fixture::linesFor(t, key);
        int col = int(table.columns.indexOf("guozang"));
        // A template that does not use the state column gets it appended, and each row is padded
        // to match: with 8 columns before, col becomes 8 and the rows grow to 9 cells. Without the
        // padding row[col] below would be out of range.
        if (col < 0) {
            table.columns << "guozang";
            col = int(table.columns.size()) - 1;
            for (QStringList& row : table.rows)
                row << QString();
        }
        // Set on every row, so the result does not depend on which row the mark is taken from.
        for (QStringList& row : table.rows)
            row[col] = state;
        const PrintData data = handOver(t.sourceTable.isEmpty() ? key : t.sourceTable, table);
        const QString text = fixture::pdfText(render(t, data, key, key + "-" + state));
        // One comparison for both directions: the mark must be there for 红 and absent for 过.
        QCOMPARE(text.contains(QStringLiteral("红冲")), state == QStringLiteral("红"));
    }

    // What a reader copies out of the PDF is what was printed, in the title
    // face (黑体, bold), the caption row (宋体, bold) and a cell (宋体).
    void textReadsBackAsDrawn_data()
    {
        QTest::addColumn<QString>("text");
        // The CJK faces give these ideographs the glyph of a radical that
        // sorts before them (金 and ⾦ U+2FA6, 页 and ⻚ U+2EDA ...).
        QTest::newRow("ideographs sharing a radical's glyph") << QStringLiteral("应付金额 经手人 一人八");
        QTest::newRow("page number") << QStringLiteral("第1页/共2页");
        // Shaped, digits next to Latin letters took glyphs no character maps to.
        QTest::newRow("digits after letters") << QStringLiteral("JH20261214-007 SC 0 119.35");
        QTest::newRow("mixed") << QStringLiteral("仓库A 数量 15.5 合计 119.35元");
    }
    void textReadsBackAsDrawn()
    {
        QFETCH(QString, text);
        report::ReportTemplate t;
        // Emptied so that nothing but the title, the caption row and the single cell is left to
        // print.
        t.header.clear();
        t.footer.clear();
        t.pageNumber.clear();
        t.columns = {report::Column{"a", text, 100, report::Align::Left, report::Format::Text, false}};
        const PrintData data{{"a"}, {{text}}};
        const QString all = fixture::pdfText(render(t, data, text, "readback"));
        // Title, caption and cell make three. A face whose glyphs map back to other characters
        // loses its match, and the count drops to two or fewer.
        QCOMPARE(all.count(text), 3);
    }

    // A long document: every page repeats the caption row, the sums come once
    // at the end, and the page numbers count the pages.
    void pagination()
    {
        report::ReportTemplate t;
        QVERIFY(report::load(printstyle::shareFolder() + "rpt/djjintui.json", &t, nullptr));
        const fixture::Table lines = fixture::linesFor(t, "djjintui", 120);
        const PrintData data = handOver("djjintui", lines);
        int pages = 0;
        const QString pdf = render(t, data, QStringLiteral("进货单"), "long", &pages);
        // Three pages at least, so the loop also meets a middle page, neither first nor last.
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        for (int p = 1; p <= pages; ++p) {
            const QString text = fixture::pdfText(pdf, p);
            QVERIFY2(text.contains(QStringLiteral("商品名称")), qPrintable(QString::number(p)));
            QVERIFY(text.contains(QStringLiteral("第%1页/共%2页").arg(p).arg(pages)));
            // Equality with p == pages checks both sides: the sums must be missing from each
            // earlier page and present on the last.
            QCOMPARE(text.contains(QStringLiteral("合计")), p == pages);
            QCOMPARE(text.contains(QStringLiteral("应付金额")), p == pages);
        }
        // 40 times each of the three lines.
        QVERIFY(fixture::pdfText(pdf, pages).contains("4774.00"));
        // The sums shippedTemplate() expects of three lines, times 40: 119.35 gives 4774.00 and
        // 15.5 gives 620.
        QVERIFY(fixture::pdfText(pdf, pages).contains("620"));
        // The last of the 120 lines, so the table was printed to its end.
        QVERIFY(fixture::pdfText(pdf).contains(QStringLiteral("商品120号")));
    }

    // A goods name longer than its cell wraps there, whole, and its line of
    // the table grows, as do a long partner name and address in the header's
    // row of fields: nothing is cut off with "…", no text stands over
    // another, and the next line starts below the name's last line.
    void longTextsWrapInTheirCells_data()
    {
        QTest::addColumn<QString>("key");
        for (const QString& k : fixture::shippedKeys()) {
            report::ReportTemplate t;
            QVERIFY(report::load(printstyle::shareFolder() + "rpt/" + k + ".json", &t, nullptr));
            // Only templates with a goods name column qualify; for others indexOf() in the test
            // would give -1 and index outside the row.
            if (std::any_of(t.columns.begin(), t.columns.end(), [](const report::Column& c) { return c.field == "sp_spming"; }))
                QTest::newRow(qPrintable(k)) << k;
        }
    }
    void longTextsWrapInTheirCells()
    {
        QFETCH(QString, key);
        report::ReportTemplate t;
        QVERIFY(report::load(printstyle::shareFolder() + "rpt/" + key + ".json", &t, nullptr));
        fixture::Table lines = fixture::linesFor(t, key);
        const QString name = QStringLiteral("康师傅红烧牛肉面五连包家庭装特惠组合装");
        // Only the first line gets the long name. The second keeps 商品2号, which the last check
        // looks for below it.
        lines.rows[0][lines.columns.indexOf("sp_spming")] = name;
        // The partner's name and address in the header, where the template shows them.
        QStringList wrapped{name};
        const QStringList partner{QStringLiteral("杭州市西湖区茶叶批发有限责任公司第二分公司"),
                                  QStringLiteral("浙江省杭州市西湖区文三路一百二十八号华星时代广场")};
        for (const report::Field& f : t.header)
            if (f.field == QLatin1String("dw_danwei") || f.field == QLatin1String("dw_dizhi")) {
                // The comparison serves as index: false picks the name at 0, true the address at
                // 1.
                const QString text = partner.at(f.field == QLatin1String("dw_dizhi"));
                for (QStringList& row : lines.rows)
                    row[lines.columns.indexOf(f.field)] = text;
                // Printed after its caption and colon.
                const bool colon = f.caption.endsWith(QLatin1Char(':')) || f.caption.endsWith(QChar(0xFF1A));
                // A caption that already ends in a colon, ASCII or full-width, is expected as it
                // stands; otherwise a full-width one (U+FF1A) is put between caption and text.
                wrapped << f.caption + (colon ? QString() : QString(QChar(0xFF1A))) + text;
            }
        const PrintData data = handOver(t.sourceTable.isEmpty() ? key : t.sourceTable, lines);
        const QString pdf = render(t, data, QStringLiteral("测试标题"), key + "-long");
        QVERIFY(!fixture::pdfText(pdf).contains(QChar(0x2026)));
        const QList<fixture::TextPage> pages = fixture::pdfLines(pdf);
        QVERIFY(!pages.isEmpty());
        QList<fixture::TextLine> words = pages.first().words;
        std::stable_sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
            return qAbs(a.box.top() - b.box.top()) > 0.5 ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
        });
        QString listing;
        for (const auto& w : words)
            listing += QStringLiteral("\n  [%1-%2, %3] %4").arg(w.box.left(), 0, 'f', 1).arg(w.box.right(), 0, 'f', 1).arg(w.box.top(), 0, 'f', 1).arg(w.text);
        // Each long text whole, in its words in reading order; `bottom` is
        // the lowest of the goods name's.
        double bottom = 0;
        for (const QString& text : wrapped) {
            // Takes the text apart word by word: a word that begins what is left is removed, words
            // of neighbouring cells are passed over. With "康师傅红烧", "10", "牛肉面" on the page,
            // 康师傅红烧牛肉面 shrinks to 牛肉面, stays so at "10", then is empty. Anything left over is
            // missing or out of order.
            QString rest = text;
            for (const auto& w : words)
                if (!rest.isEmpty() && !w.text.isEmpty() && rest.startsWith(w.text)) {
                    rest.remove(0, w.text.size());
                    if (text == name)
                        bottom = qMax(bottom, w.box.bottom());
                }
            QVERIFY2(rest.isEmpty(), qPrintable(rest + QStringLiteral(" missing") + listing));
        }
        for (int i = 0; i < words.size(); ++i)
            for (int j = i + 1; j < words.size(); ++j) {
                const QRectF &a = words[i].box, &b = words[j].box;
                // Two words collide when they share more than 0.1 of width and their centres are
                // closer than half the smaller height. At height 10, centres 12 apart are two
                // wrapped lines and pass; centres 3 apart fail.
                const bool sameColumns = qMin(a.right(), b.right()) - qMax(a.left(), b.left()) > 0.1;
                const bool sameRow = qAbs(a.center().y() - b.center().y()) < qMin(a.height(), b.height()) / 2;
                QVERIFY2(!sameColumns || !sameRow, qPrintable(words[i].text + QStringLiteral(" over ") + words[j].text + listing));
            }
        const auto next = std::find_if(words.begin(), words.end(), [](const auto& w) { return w.text.contains(QStringLiteral("商品2号")); });
        QVERIFY2(next != words.end() && next->box.top() >= bottom - 0.2, qPrintable(listing));
    }

    void formats_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("money pads cents") << "12.3" << "money" << "12.30";
        // 0.125 is exact in binary, so this is a true tie; rounding half to even would give 0.12.
        QTest::newRow("money half away from zero") << "0.125" << "money" << "0.13";
        QTest::newRow("integer half away") << "2.5" << "integer" << "3";
        // Rounding half upwards would give -2 here, which the positive case cannot show.
        QTest::newRow("negative integer half away") << "-2.5" << "integer" << "-3";
        QTest::newRow("number trims zeros") << "3.50" << "number" << "3.5";
        QTest::newRow("number whole") << "10.000" << "number" << "10";
        QTest::newRow("date of a date-time") << "2026-12-14 09:30:00" << "date" << "2026-12-14";
        QTest::newRow("ISO date-time") << "2026-12-14T09:30:00" << "datetime" << "2026-12-14 09:30:00";
        QTest::newRow("text in a number column kept") << "n/a" << "money" << "n/a";
        // A missing amount must not turn into 0.00.
        QTest::newRow("empty stays empty") << "" << "money" << "";
    }
    void formats()
    {
        QFETCH(QString, raw);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QCOMPARE(report::formatValue(raw, report::formatFromName(format)), shown);
    }

    void templateFileRoundTrip()
    {
        report::ReportTemplate t;
        QVERIFY(report::load(printstyle::shareFolder() + "rpt/djpandian.json", &t, nullptr));
        // Quotes and braces try the escaping, while the changed sum and column order prove that
        // the edited template is carried over, not the shipped one.
        t.title = QStringLiteral("盘点 \"{title}\"");
        t.columns[2].sum = true;
        t.columns.swapItemsAt(0, 1);
        report::ReportTemplate back;
        QVERIFY(report::fromJson(report::toJson(t), &back, nullptr));
        // Compares the JSON of both, so it covers whatever toJson() writes.
        QCOMPARE(report::toJson(back), report::toJson(t));
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Crystal Reports (OLE)") << (QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(500, '\0'));
        QTest::newRow("other JSON") << QByteArray("{\"a\": 1}");
        // The format name is right, so only the version can be the ground for refusal.
        QTest::newRow("newer version") << QByteArray("{\"format\": \"mirl-report\", \"version\": 99}");
        QTest::newRow("not JSON") << QByteArray("hello");
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        report::ReportTemplate t;
        QString why;
        QVERIFY(!report::fromJson(bytes, &t, &why));
        // A refusal has to come with a reason the caller can show.
        QVERIFY(!why.isEmpty());
    }

    // Face names of older layouts resolve to installed CJK faces.
    void fonts()
    {
        QCOMPARE(report::resolveFamily(QStringLiteral("宋体")), QStringLiteral("Noto Serif CJK SC"));
        QCOMPARE(report::resolveFamily(QStringLiteral("黑体")), QStringLiteral("Noto Sans CJK SC"));
        // The mapping alone would hold on a machine without the fonts; this asks whether they are
        // installed.
        QVERIFY(QFontDatabase::hasFamily(report::resolveFamily(QStringLiteral("宋体"))));
        QVERIFY(QFontDatabase::hasFamily(report::resolveFamily(QStringLiteral("黑体"))));
    }
};

// The .moc include below is needed because a Q_OBJECT class is declared in a .cpp file.
MIRL_TEST_MAIN(TestReportRender)
#include "tst_reportrender.moc"

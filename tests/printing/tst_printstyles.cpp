// Styles of a report key in the print database: the first print's style,
// choosing, deleting, saving under a name and importing.
#include "PrintFixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "data/UnitOfWork.h"
#include "printing/PrintHandOff.h"
#include "printing/PrintTexts.h"
#include "printing/ReportRenderer.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using printstyle::Style;

// Each case starts from an empty style table and freshly installed templates, then calls
// printstyle functions directly and checks both sides of a style: its row in biao and the template
// file that row names. Database, connection and temporary folder are shared by all cases, so
// whatever a case leaves behind must be undone in reset().
class TestPrintStyles : public QObject {
    Q_OBJECT
    TestDb db;
    CAdoConnPrint conn;
    QTemporaryDir tmp;

    // Runs before every case. The trigger is dropped because failedSaveLeavesNothing leaves it in
    // place, and it would block every later update of a style row. The template folder is removed
    // and installed again so that files saved by an earlier case don't distort the file counts.
    void reset()
    {
        QVERIFY(printstyle::ensureTable(conn, nullptr));
        QVERIFY(conn.ExecuteSQL("delete from biao"));
        conn.ExecuteSQL("drop trigger if exists refuse_biao");
        QDir(printstyle::templateFolder()).removeRecursively();
        QVERIFY(printstyle::installDefaultTemplates());
    }
    // Adds styles named `names` to `key`, the one at `def` the default.
    void seed(const QString& key, const QStringList& names, int def)
    {
        // Rows go in by list order, so the first name gets the lowest id. A `def` outside the
        // list, such as -1, leaves the key without a default. Every style points at the template
        // named like the key.
        for (int i = 0; i < names.size(); ++i)
            QVERIFY(conn.Insert("biao", {{"mulu", key}, {"yangshi", names[i]}, {"biao", key}, {"moren", i == def ? 1 : 0}},
                                "id")
                    > 0);
    }
    // Returns a list rather than one name, so that a comparison with a single name also fails when
    // no style or more than one is marked default.
    QStringList defaults(const QString& key)
    {
        QStringList out;
        for (const Style& s : printstyle::list(conn, key))
            if (s.moren)
                out << s.yangshi;
        return out;
    }
    int templateFiles() { return QDir(printstyle::templateFolder()).entryList({"*.json"}, QDir::Files).size(); }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP(db); }
    void init() { reset(); }

    void firstPrintAddsDefaultStyle()
    {
        // A row under another key makes the table non-empty, so the id check below shows that the
        // new row is numbered after existing ones.
        seed("djxiaoshou", {"默认"}, 0);
        QVERIFY(printstyle::ensureStyle(conn, "djjintui", nullptr));
        // The second call must find the row of the first and add nothing, which the count of one
        // below proves.
        QVERIFY(printstyle::ensureStyle(conn, "djjintui", nullptr));
        const auto styles = printstyle::list(conn, "djjintui");
        QCOMPARE(styles.size(), 1);
        QCOMPARE(styles[0].yangshi, QStringLiteral("默认"));
        QCOMPARE(styles[0].biao, QStringLiteral("djjintui"));
        QVERIFY(styles[0].moren);
        QVERIFY(styles[0].id > printstyle::list(conn, "djxiaoshou")[0].id);
        QVERIFY(QFileInfo::exists(printstyle::templatePath("djjintui")));
    }

    // A key with rows but no default gets no new row; its lowest id prints.
    void keyWithoutDefault()
    {
        seed("djkuan", {"甲", "乙"}, -1);
        QVERIFY(printstyle::ensureStyle(conn, "djkuan", nullptr));
        QCOMPARE(printstyle::list(conn, "djkuan").size(), 2);
        QCOMPARE(printstyle::find(conn, "djkuan")->yangshi, QStringLiteral("甲"));
    }

    // `left` holds the names expected afterwards in list order, and `newDefault` the one style
    // that must then be marked default. A row with a message expects a refusal, the others a
    // removal.
    void remove_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("def");
        QTest::addColumn<QString>("victim");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("newDefault");
        QTest::addColumn<QString>("message");
        QTest::newRow("last style refused") << QStringList{"默认"} << 0 << "默认" << QStringList{"默认"} << "默认"
                                            << printtext::kKeepOne;
        QTest::newRow("default of three: lowest id takes over")
            << QStringList{"默认", "宽表", "窄表"} << 0 << "默认" << QStringList{"宽表", "窄表"} << "宽表" << "";
        // Ids follow the order of the names, so 默认 has the lowest id left once 宽表 is gone and
        // takes over, although 窄表 comes after the removed style.
        QTest::newRow("default in the middle") << QStringList{"默认", "宽表", "窄表"} << 1 << "宽表"
                                               << QStringList{"默认", "窄表"} << "默认" << "";
        QTest::newRow("other style: default unchanged")
            << QStringList{"默认", "宽表", "窄表"} << 2 << "默认" << QStringList{"宽表", "窄表"} << "窄表" << "";
        // The apostrophe would end a string literal if the name were pasted into the SQL text, so
        // this row needs the name passed as a value or escaped.
        QTest::newRow("quote in a name") << QStringList{"默认", "O'Neil's"} << 0 << "O'Neil's" << QStringList{"默认"}
                                         << "默认" << "";
    }
    void remove()
    {
        QFETCH(QStringList, names);
        QFETCH(int, def);
        QFETCH(QString, victim);
        QFETCH(QStringList, left);
        QFETCH(QString, newDefault);
        QFETCH(QString, message);
        seed("djdiaobo", names, def);
        seed("djbsby", {"默认"}, 0);  // another key is never touched
        const auto result = printstyle::remove(conn, "djdiaobo", victim, nullptr);
        // The expected result follows from the message column alone; the text itself is not
        // compared here, since remove() reports the refusal by its return value.
        QCOMPARE(result, message.isEmpty() ? printstyle::RemoveResult::Removed : printstyle::RemoveResult::LastStyle);
        QStringList now;
        for (const Style& s : printstyle::list(conn, "djdiaobo"))
            now << s.yangshi;
        QCOMPARE(now, left);
        // For the refused row this also shows that the only style is still the default.
        QCOMPARE(defaults("djdiaobo"), QStringList{newDefault});
        QCOMPARE(printstyle::list(conn, "djbsby").size(), 1);
    }

    void choose()
    {
        seed("djpandian", {"默认", "宽表", "窄表"}, 0);
        QVERIFY(printstyle::choose(conn, "djpandian", "窄表", nullptr));
        QCOMPARE(defaults("djpandian"), QStringList{"窄表"});
        QVERIFY(printstyle::choose(conn, "djpandian", "窄表", nullptr));  // re-confirming keeps one default
        QCOMPARE(defaults("djpandian"), QStringList{"窄表"});
    }

    // Saved under a new name, the layout becomes the default and is what the
    // next print of the key shows.
    void saveUnderNewNamePrintsNextTime()
    {
        QVERIFY(printstyle::ensureStyle(conn, "djjintui", nullptr));
        report::ReportTemplate t;
        QVERIFY(report::load(printstyle::templatePath("djjintui"), &t, nullptr));
        // The placeholder stays in the saved layout and is filled at rendering: with the title 进货单
        // the page must read 进货单(供应商联), which the PDF text is searched for below.
        t.title = QStringLiteral("{title}(供应商联)");
        t.columns.removeLast();  // no notes column
        QVERIFY(printstyle::saveAs(conn, "djjintui", QStringLiteral("供应商联"), t, nullptr));
        QCOMPARE(defaults("djjintui"), QStringList{"供应商联"});
        QCOMPARE(printstyle::list(conn, "djjintui").size(), 2);

        const auto style = printstyle::find(conn, "djjintui");
        // The row names a file of its own, the key followed by a dash and a suffix, so the shipped
        // djjintui template is not overwritten.
        QVERIFY(style->biao.startsWith("djjintui-"));
        report::ReportTemplate next;
        QVERIFY(report::load(printstyle::templatePath(style->biao), &next, nullptr));
        // From here the steps follow a real print: rows are written to the key's print table, read
        // back as PrintData and rendered with the template that the default style names.
        const fixture::Table lines = fixture::linesFor(next, "djjintui");
        QVERIFY(printhandoff::fillTable(conn, "djjintui", lines.columns, lines.rows, nullptr));
        PrintData data;
        QVERIFY(printdata::load(conn, "djjintui", &data, nullptr));
        const QString pdf = tmp.filePath("next.pdf");
        QVERIFY(ReportRenderer(next, data, QStringLiteral("进货单")).renderPdf(pdf));
        const QString text = fixture::pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("进货单(供应商联)")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("备注值")));
    }

    // Saving under an existing name re-points that style; the old file stays.
    void saveUnderExistingName()
    {
        seed("djdingdan", {"默认", "宽表"}, 0);
        report::ReportTemplate t;
        QVERIFY(report::load(printstyle::templatePath("djdingdan"), &t, nullptr));
        QVERIFY(printstyle::saveAs(conn, "djdingdan", QStringLiteral("宽表"), t, nullptr));
        const auto styles = printstyle::list(conn, "djdingdan");
        QCOMPARE(styles.size(), 2);
        QCOMPARE(defaults("djdingdan"), QStringList{"宽表"});
        // Index 1 is 宽表, the second style seeded. It pointed at djdingdan before saving and must
        // now name a new file, while 默认 still uses djdingdan, which is why the old file has to
        // remain.
        QVERIFY(styles[1].biao != "djdingdan");
        QVERIFY(QFileInfo::exists(printstyle::templatePath(styles[1].biao)));
        QVERIFY(QFileInfo::exists(printstyle::templatePath("djdingdan")));
    }

    // The file is written first; when the rows cannot change, nothing changes
    // and the new file is gone again.
    void failedSaveLeavesNothing()
    {
        seed("djkuan", {"默认"}, 0);
        report::ReportTemplate t;
        QVERIFY(report::load(printstyle::templatePath("djkuan"), &t, nullptr));
        const int files = templateFiles();
        // Makes any update of a style row abort with the text "locked". Inserts and deletes still
        // work, so the save gets as far as its first update and must then undo its earlier work.
        QVERIFY(conn.ExecuteSQL("create trigger refuse_biao before update on biao begin select raise(abort, 'locked'); end"));
        ScriptedPrompter prompts;
        QString error;
        QVERIFY(!printstyle::saveAs(conn, "djkuan", QStringLiteral("新样式"), t, &error));
        QVERIFY(error.contains("locked"));
        // The same count as before the save means that the new template file was removed again.
        QCOMPARE(templateFiles(), files);
        QCOMPARE(printstyle::list(conn, "djkuan").size(), 1);
        QCOMPARE(defaults("djkuan"), QStringList{"默认"});
    }

    void import_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("Crystal .rpt") << "old.rpt" << QByteArray::fromHex("d0cf11e0a1b11ae100000000")
                                      << printtext::kCrystalRefused;
        // Same bytes as the row above under a .json name, so the refusal has to come from the
        // content and not from the file extension.
        QTest::newRow("Crystal renamed") << "old.json" << QByteArray::fromHex("d0cf11e0a1b11ae100000000")
                                         << printtext::kCrystalRefused;
        // Valid JSON that lacks the parts of a report template gets a different refusal from the
        // Crystal files.
        QTest::newRow("not ours") << "x.json" << QByteArray("{\"x\": 1}") << printtext::kNotOurs;
        QTest::newRow("template of ours") << "ours.json" << QByteArray() << "";
    }
    void import()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        seed("djxiaoshou", {"默认"}, 0);
        // The row that should succeed carries no bytes of its own; the installed sale template is
        // read instead, so the case follows changes to that template.
        if (bytes.isEmpty()) {
            QFile shipped(printstyle::templatePath("djxiaoshou"));
            QVERIFY(shipped.open(QIODevice::ReadOnly));
            bytes = shipped.readAll();
        }
        QFile f(tmp.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const int files = templateFiles();
        QString error;
        const bool ok = printstyle::importFile(conn, "djxiaoshou", f.fileName(), &error);
        if (!refusal.isEmpty()) {
            QVERIFY(!ok);
            // Only the start is compared, which leaves room for details after the fixed text.
            QVERIFY2(error.startsWith(refusal), qPrintable(error));
            QCOMPARE(templateFiles(), files);
            QCOMPARE(defaults("djxiaoshou"), QStringList{"默认"});
            return;
        }
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(defaults("djxiaoshou"), QStringList{printstyle::kImportedName});
        // Remembered to show that the second import writes a new file and leaves this one on disk.
        const QString first = printstyle::find(conn, "djxiaoshou")->biao;
        QTest::qWait(1100);  // the next name carries a later time stamp
        QVERIFY(printstyle::importFile(conn, "djxiaoshou", f.fileName(), &error));
        QCOMPARE(printstyle::list(conn, "djxiaoshou").size(), 2);  // one imported style, re-pointed
        QVERIFY(printstyle::find(conn, "djxiaoshou")->biao != first);
        QVERIFY(QFileInfo::exists(printstyle::templatePath(first)));
    }
};

MIRL_TEST_MAIN(TestPrintStyles)
#include "tst_printstyles.moc"

// Texts of a document against their columns, on both engines alike: a memo,
// a number or a line's note longer than the column that keeps it is refused
// with our message naming the field, whether the document is posted, saved
// as a draft or as a template, and nothing is written; as long as the column
// it is kept whole.
#include "DocFixture.h"
#include "data/TextLength.h"
#include "data/schema/TableDef.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;

namespace {
// Sums the rows of the tables that posting, a draft save and a template save write to, so one
// number taken before and after a refused save shows whether it left anything behind.
qint64 rowsWritten()
{
    return count("dian.liushui") + count("dian.djjintui") + count("dian.spmingxi") + count("dian.caogao")
           + count("dian.moban") + count("dian.mingxi");
}
}

// init() seeds the store anew before each data row, so no save carries over to the next. The
// expected widths come from the schema description, so they follow a change of column.
class TestDocumentTexts : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    void texts_data()
    {
        const int memo = schema::storeTextWidth("liushui", "beizhu");
        const int number = schema::storeTextWidth("liushui", "bianhao");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("refusal");
        for (const char* action : {"post", "draft", "template"}) {
            const QString a = QLatin1String(action);
            // memo + 1 is the shortest length that must be refused; the next row sits exactly on
            // the limit, and its empty refusal means the save must succeed.
            QTest::addRow("%s, memo of 2001", action) << a + "/memo" << memo + 1 << textlength::refusal(doc::msg::kMemoField, memo);
            QTest::addRow("%s, memo of 2000", action) << a + "/memo" << memo << QString();
            QTest::addRow("%s, number too long", action) << a + "/number" << number + 1
                                                       << textlength::refusal(doc::msg::kNumberField, number);
        }
        QTest::newRow("template name too long") << "template/name" << 101 << textlength::refusal(doc::msg::kTemplateNameField, 100);
    }
    void texts()
    {
        QFETCH(QString, field);
        QFETCH(int, length);
        QFETCH(QString, refusal);
        // "draft/memo" gives action "draft" and what "memo": the first part picks the save, the
        // second the text that is made too long.
        const QString action = field.section('/', 0, 0), what = field.section('/', 1);
        ScriptedPrompter p;
        const auto receipt = newPurchase(doc::purchaseReceipt());
        doc::DocumentSession& s = *receipt;
        QVERIFY(s.setProduct(0, ids().product));
        s.setQuantity(0, QStringLiteral("2"));
        // A character outside ASCII takes three bytes in UTF-8, so a memo at the limit passes only
        // if lengths are counted in characters, not bytes.
        const QString typed(length, QChar(0x5907));  // 备
        if (what == "memo")
            s.head().memo = typed;
        if (what == "number")
            s.head().number = QString(length, QLatin1Char('9'));
        const qint64 before = rowsWritten();
        // Just one save runs per row. Unless the name itself is under test, the template gets a
        // short one, so that a refusal can come only from the memo or the number.
        const bool saved = action == "post"    ? s.OnConfirm()
                           : action == "draft" ? s.SaveAsDraft()
                                               : s.SaveAsTemplate(what == "name" ? QString(length, QLatin1Char('m')) : QStringLiteral("模板1"));
        if (refusal.isEmpty()) {
            QVERIFY2(saved, qPrintable(p.messages.join('|')));
            const QString table = action == "post" ? "liushui" : action == "draft" ? "caogao" : "moban";
            QCOMPARE(docfixture::text(QStringLiteral("SELECT beizhu FROM dian.%1").arg(table)), what == "memo" ? typed : QString());
            return;
        }
        QVERIFY(!saved);
        // Compares the whole list, so a second message beside the refusal would fail too.
        QCOMPARE(p.messages, QStringList{refusal});
        QCOMPARE(rowsWritten(), before);
    }

    // A note typed into the grid stops at its column; one set otherwise is refused by the save.
    void lineNote()
    {
        ScriptedPrompter p;
        const auto receipt = newPurchase(doc::purchaseReceipt());
        doc::DocumentSession& s = *receipt;
        QVERIFY(s.setProduct(0, ids().product));
        const int width = schema::storeTextWidth("djjintui", "beizhu");
        // One character over makes editCell refuse the whole text: the note stays empty instead of
        // being cut to the width.
        QVERIFY(!s.editCell(0, 0, QStringLiteral("beizhu"), QString(width + 1, QLatin1Char('n'))));
        QVERIFY(s.document().lines[0].beizhu.isEmpty());
        QVERIFY(p.last().contains(textlength::refusal(QStringLiteral("备注"), width)));
        // Written straight into the line, the note bypasses editCell, so the save has to catch it.
        s.document().lines[0].beizhu = QString(width + 1, QLatin1Char('n'));
        // Drops the message from editCell, so that the count of one below belongs to the save
        // alone.
        p.clear();
        QVERIFY(!s.SaveAsDraft());
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.last().contains(textlength::refusal(QStringLiteral("备注"), width)));
        QCOMPARE(rowsWritten(), 0);
    }
};

MIRL_TEST_GUILESS_MAIN(TestDocumentTexts)
#include "tst_documenttexts.moc"

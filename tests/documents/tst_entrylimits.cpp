// What the purchase screens take as they are typed: grid figures only as
// numbers of their column's decimals, the paid amount and the quick
// purchase's figures likewise, and texts no longer than their columns
// (the lengths read from the schema description).
#include "DocFixture.h"
#include "ScreenDriver.h"
#include "data/schema/TableDef.h"
#include "documents/ui/DanJinView.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace docfixture;

// The session tests hand over whole strings; here text goes through the real widgets, mostly key
// by key, and the tests compare what is left in the field.
class TestEntryLimits : public QObject {
    Q_OBJECT
    TestDb db;

    // Types into a grid cell through its editor and commits; the cell's text afterwards.
    static QString typeCell(QTableWidget* g, int row, int column, const QString& text, bool paste = false)
    {
        QLineEdit* editor = screendriver::cellEditor(g, row, column);
        // No cell should hold this text, so a missing editor shows up as a readable mismatch
        // instead of a null pointer.
        if (!editor)
            return QStringLiteral("<no editor>");
        // With everything selected, the first accepted character replaces the old text; if none is
        // accepted, the old text stays.
        editor->selectAll();
        if (paste)
            editor->insert(text);
        else
            screendriver::typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Two rounds, so that work queued by the commit runs, and also what that work queues in
        // turn, before the cell is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return g->item(row, column)->text();
    }
    // Clears first, so each try stands alone, then sends single keys: a refused key is dropped and
    // the following ones still count.
    static QString typed(QLineEdit* e, const QString& text)
    {
        e->clear();
        QTest::keyClicks(e, text);
        return e->text();
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    void gridCells_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        // No letter is accepted, so the cell keeps the quantity of 1 that the test set beforehand.
        QTest::newRow("quantity nan") << "shu" << "nan" << "1";
        QTest::newRow("quantity inf") << "shu" << "inf" << "1";
        // Just the e is dropped; the digits around it join to 1309, so no exponent ever arises.
        QTest::newRow("quantity exponent") << "shu" << "1e309" << "1309";
        // The fifth decimal, the 1, is refused, which leaves 0.0000.
        QTest::newRow("quantity four decimals") << "shu" << "0.00001" << "0.0000";
        QTest::newRow("quantity full-width") << "shu" << QStringLiteral("１２") << "1";
        QTest::newRow("price six decimals") << "jia" << "1.1234567" << "1.123456";
        QTest::newRow("price letters") << "jia" << "abc" << "0";
        // The third decimal is never taken in, so the figure is cut at 12.34 and not rounded.
        QTest::newRow("amount to the cent") << "jine" << "12.345" << "12.34";
    }
    void gridCells()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, cell);
        ScriptedPrompter p;
        CDanJinView v;
        v.show();
        v.OnInitialUpdate();
        QVERIFY(v.session().setProduct(0, ids().product));
        v.session().setQuantity(0, QStringLiteral("1"));
        v.OnSumRows();
        QCOMPARE(typeCell(v.grid(), 0, v.columnOf(field), text), cell);
        // Unfit keys are dropped silently; typing must not bring up a message.
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
    }

    void textsAndAmounts()
    {
        // The note column shows when the kind's switch says so.
        QVERIFY(exec("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, 'jintuihuo', '显示商品备注', 1)"));
        ScriptedPrompter p;
        CDanJinView v;
        v.show();
        v.OnInitialUpdate();
        QVERIFY(v.session().setProduct(0, ids().product));
        v.OnSumRows();
        const int number = schema::storeTextWidth("liushui", "bianhao");
        QCOMPARE(v.numberEdit()->maxLength(), number);
        QCOMPARE(typed(v.paidEdit(), "nan"), QString());
        // A leading minus is allowed in the paid amount, and the third decimal is dropped.
        QCOMPARE(typed(v.paidEdit(), "-12.345"), QStringLiteral("-12.34"));
        // The note of a line and the memo stop at their columns.
        const int note = schema::storeTextWidth("djjintui", "beizhu");
        // Pasted in one piece, five characters too long: the editor keeps the first part up to the
        // width, where the session's editCell() refuses such a note whole.
        QCOMPARE(typeCell(v.grid(), 0, v.columnOf("beizhu"), QString(note + 5, QLatin1Char('x')), true).size(), note);
        auto* memo = v.findChild<QPlainTextEdit*>();
        QVERIFY(memo);
        memo->setFocus();
        QTest::keyClicks(memo, QString(10, QLatin1Char('a')));
        // Ten typed characters plus a full width of b is ten too many. The surplus must come off
        // the inserted text, so the typed a's still stand at the start.
        memo->insertPlainText(QString(schema::storeTextWidth("liushui", "beizhu"), QLatin1Char('b')));
        QCOMPARE(memo->toPlainText().size(), schema::storeTextWidth("liushui", "beizhu"));
        QVERIFY(memo->toPlainText().startsWith(QString(10, QLatin1Char('a'))));
    }

    void quickPurchaseFigures()
    {
        ScriptedPrompter p;
        CKuaisuJinhuoDlg dlg;
        dlg.m_strSpid = QString::number(ids().product);
        dlg.m_strWarehouse = QStringLiteral("总仓");
        QStringList seen;
        // DoModal() blocks until the dialog closes, so the typing is queued beforehand and runs
        // inside the dialog's own event loop. OnCancel() ends that loop; without it the test would
        // hang.
        QTimer::singleShot(0, [&] {
            seen << typed(dlg.quantityEdit(), "inf") << typed(dlg.quantityEdit(), "0.00001")
                 << typed(dlg.priceEdit(), "nan") << typed(dlg.totalEdit(), "1e3") << typed(dlg.totalEdit(), "12.345");
            seen << QString::number(dlg.numberEdit()->maxLength());
            dlg.OnCancel();
        });
        dlg.DoModal();
        // Compared after the dialog has closed, since a failed QCOMPARE inside the lambda would
        // return from the lambda alone and skip OnCancel(). "1e3" loses its e and becomes 13.
        QCOMPARE(seen, (QStringList{"", "0.0000", "", "13", "12.34",
                                    QString::number(schema::storeTextWidth("liushui", "bianhao"))}));
    }
};

MIRL_TEST_MAIN(TestEntryLimits)
#include "tst_entrylimits.moc"

// The document editor keeps to what was typed and what was stored: the
// product or account entry is emptied when the form is cleared after a draft
// save or a posting; a stored document is shown with exactly its lines; a
// shown posted document can be kept as a template where its kind has them,
// never as a draft.
#include "DocFixture.h"
#include "ScreenDriver.h"
#include "app/MirlApp.h"
#include "documents/DocKind.h"
#include "documents/ui/DanJinView.h"
#include "documents/ui/DanfkView.h"
#include "documents/ui/DocumentDialogs.h"
#include "documents/ui/SunyiViews.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace docfixture;
using namespace screendriver;

class TestEditorEntries : public QObject {
    Q_OBJECT
    TestDb db;

    // A loss report of 可乐 typed into its screen: the number it was saved
    // (or posted) under.
    static QString lossReport(CBaosunDanView& v, bool post)
    {
        v.show();
        v.OnInitialUpdate();
        const QString number = v.numberEdit()->text();
        typeText(v.warehouseEdit(), QStringLiteral("总仓"));
        typeText(v.searchEdit(0), QStringLiteral("可乐"));
        QTest::keyClick(v.searchEdit(0), Qt::Key_Return);
        if (v.session().document().productLines() != 1)
            return QString();
        if (post)
            v.OnConfirm();
        else
            v.OnSaveAsDraft();
        return number;
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        putStock(ids().product, ids().warehouse, 10, 5);
        QVERIFY(exec("INSERT INTO dian.kemu (userid, lei, bianhao, kemu, beizhu, shuxing, moren) VALUES "
                     "(1, '支出', 'K01', '房租', '', '', 0)"));
    }

    void entryEmptiedWhenTheFormIsCleared_data()
    {
        QTest::addColumn<bool>("post");
        QTest::newRow("draft saved") << false;
        QTest::newRow("posted") << true;
    }
    void entryEmptiedWhenTheFormIsCleared()
    {
        QFETCH(bool, post);
        ScriptedPrompter p;
        CBaosunDanView v;
        const QString number = lossReport(v, post);
        QVERIFY(!number.isEmpty());
        QCOMPARE(count(post ? "dian.liushui" : "dian.caogao", QStringLiteral("bianhao='%1'").arg(number)), 1);
        QCOMPARE(v.searchEdit(0)->text(), QString());
        QVERIFY(v.numberEdit()->text() != number);
    }

    // The payment's account entry likewise.
    void accountEntryEmptiedAfterADraft()
    {
        ScriptedPrompter p;
        CDanfkView v;
        v.show();
        v.OnInitialUpdate();
        typeText(v.searchEdit(0), QStringLiteral("K01"));
        QTest::keyClick(v.searchEdit(0), Qt::Key_Return);
        QCOMPARE(doc::Document::filled(v.session().document().lines), 1);
        v.OnSaveAsDraft();
        QCOMPARE(count("dian.caogao"), 1);
        QCOMPARE(v.searchEdit(0)->text(), QString());
    }

    // A draft and a posted loss report opened again: one grid row for their
    // one line; the posted one offers no draft save.
    void storedDocumentShowsItsLines_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("draft") << doc::kModeDraft;
        QTest::newRow("posted") << doc::kModeView;
    }
    void storedDocumentShowsItsLines()
    {
        QFETCH(QString, mode);
        ScriptedPrompter p;
        QString number;
        {
            CBaosunDanView v;
            number = lossReport(v, mode == doc::kModeView);
            QVERIFY(!number.isEmpty());
        }
        theApp.m_strOpenMode = mode;
        theApp.m_strOpenBianhao = number;
        if (mode == doc::kModeDraft)
            onNext<CDanjuTishiDlg>([](CDanjuTishiDlg* d) { d->accept(); });
        CBaosunDanView v;
        v.show();
        v.OnInitialUpdate();
        QCOMPARE(v.numberEdit()->text(), number);
        QCOMPARE(v.grid()->rowCount(), 1);
        QCOMPARE(v.saveAsButton()->isEnabled(), mode == doc::kModeDraft);
    }

    // A kind with templates: its posted document may still be kept as one.
    void postedReceiptMayBecomeATemplate()
    {
        ScriptedPrompter p;
        auto s = newPurchase(doc::purchaseReceipt());
        addLine(*s, 0, ids().product, "1", "5");
        const QString number = s->head().number;
        QVERIFY2(s->PostDocument(), qPrintable(p.last()));
        theApp.m_strOpenMode = doc::kModeView;
        theApp.m_strOpenBianhao = number;
        CDanJinView v;
        v.show();
        v.OnInitialUpdate();
        QCOMPARE(v.numberEdit()->text(), number);
        QVERIFY(v.saveAsButton()->isEnabled());
    }
};

MIRL_TEST_MAIN(TestEditorEntries)
#include "tst_editorentries.moc"

// What the form holds after a template save, and what a document opened
// from a template takes, per kind with templates: the sale keeps its
// warehouse, the transfer both warehouses, handler and clerk, the purchase
// receipt and return empty the warehouse; a payment or receipt uses up the
// number shown and takes the template's note when opened from it.
#include "DocFixture.h"
#include "documents/DocumentSession.h"
#include "documents/KindBehaviours.h"
#include "documents/Numbering.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;

class TestTemplateKeeps : public QObject {
    Q_OBJECT
    TestDb db;

    // The header a template is saved from, and one line.
    static void fill(doc::DocumentSession& s)
    {
        doc::Header& h = s.head();
        doc::KindBehaviour& b = s.behaviour();
        h.partner = QStringLiteral("供货商甲");
        h.handler = QStringLiteral("张三");
        if (b.hasWarehouse())
            h.warehouse = QStringLiteral("总仓");
        if (b.hasWarehouse2())
            h.warehouse2 = QStringLiteral("分仓");
        h.memo = QStringLiteral("模板备注");
        if (s.kind().grid.first().field == QLatin1String("account"))
            QVERIFY(s.setAccount(0, s.accountByText(s.kind().ledgerDirection == QStringLiteral("支出") ? "K01" : "K02")));
        else
            QVERIFY(s.setProduct(0, ids().product));
        s.UpdateTotalsRow();
    }

    // The header fields the test looks at, as "partner|warehouse|warehouse2|handler|clerk|memo".
    static QString header(const doc::DocumentSession& s)
    {
        const doc::Header& h = s.head();
        return QStringList{h.partner, h.warehouse, h.warehouse2, h.handler, h.clerk, h.memo}.join('|');
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        QVERIFY(exec("INSERT INTO dian.kemu (userid, lei, bianhao, kemu, beizhu, shuxing, moren) VALUES "
                     "(1, '支出', 'K01', '房租', '', '', 0), (1, '收入', 'K02', '货款', '', '', 0)"));
    }

    void formAfterTemplateSaveAndOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("saved");   // the header after the save
        QTest::addColumn<bool>("takesNumber");
        QTest::addColumn<QString>("opened");  // the note of a document opened from it
        QTest::newRow("purchase receipt") << "进货单" << "|||张三|张三|" << false << "";
        QTest::newRow("purchase return") << "退货单" << "|||张三|张三|" << false << "";
        QTest::newRow("sale") << "销售单" << "|总仓||张三|张三|" << false << "";
        QTest::newRow("transfer") << "调拨单" << "|总仓|分仓|张三|张三|" << false << "";
        QTest::newRow("payment") << "付款单" << "|||张三|张三|" << true << "模板备注";
        QTest::newRow("receipt") << "收款单" << "|||张三|张三|" << true << "模板备注";
    }

    void formAfterTemplateSaveAndOpen()
    {
        QFETCH(QString, kind);
        QFETCH(QString, saved);
        QFETCH(bool, takesNumber);
        QFETCH(QString, opened);
        const doc::DocKind& k = *doc::kindByName(kind);
        const std::unique_ptr<doc::KindBehaviour> b = doc::behaviourFor(kind);
        ScriptedPrompter p;
        doc::DocumentSession s(k, *b);
        QVERIFY(s.open());
        const QString shown = s.head().number;
        const qint64 serial = numbering::serialOf(k.prefix, shown);
        fill(s);
        QVERIFY2(s.SaveAsTemplate(QStringLiteral("模板甲")), qPrintable(p.last()));
        QCOMPARE(header(s), saved);
        QCOMPARE(doc::Document::filled(s.document().lines), 0);
        QCOMPARE(s.head().number, takesNumber ? numbering::format(k.prefix, s.m_serverDate, serial + 1) : shown);
        QCOMPARE(qint64(value(QStringLiteral("SELECT bianhao FROM dian.bianhao WHERE lei='%1'").arg(kind))),
                 takesNumber ? serial + 1 : serial);
        QCOMPARE(text(QStringLiteral("SELECT beizhu FROM dian.moban WHERE ming='模板甲'")), QStringLiteral("模板备注"));

        const auto fromTemplate = openAs(k, *b, doc::kModeTemplate, QStringLiteral("模板甲"));
        QCOMPARE(fromTemplate->head().memo, opened);
        QCOMPARE(doc::Document::filled(fromTemplate->document().lines), 1);
    }
};

MIRL_TEST_GUILESS_MAIN(TestTemplateKeeps)
#include "tst_templatekeeps.moc"

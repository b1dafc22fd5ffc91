// Drafts and templates: saved, reopened, saved again and posted; posted rows
// are never touched by a draft save; template names.
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;

class TestDrafts : public QObject {
    Q_OBJECT
    TestDb db;
    doc::PurchaseReceipt behaviour;

    // Hands over the address of banners, so what a session announces on opening can be compared
    // afterwards.
    std::unique_ptr<doc::DocumentSession> openAs(const QString& mode, const QString& number)
    {
        return docfixture::openAs(doc::purchaseReceipt(), behaviour, mode, number, &banners);
    }
    QStringList banners;

    // Two lines, of which just the first gets a quantity and a price here: 2 x 5 gives the draft's
    // amount of 10. Returns the draft's number, or an empty string if the save was refused.
    QString saveNewDraft()
    {
        auto s = openAs(QString(), QString());
        s->head().partner = QStringLiteral("供货商甲");
        s->head().warehouse = QStringLiteral("总仓");
        s->setProduct(0, ids().product);
        s->setQuantity(0, "2");
        s->setPrice(0, "5");
        s->setProduct(1, ids().product2);
        s->head().memo = QStringLiteral("草稿备注");
        // Read before the save, because a saved draft uses up its number and the form moves on to
        // the next.
        const QString number = s->head().number;
        if (!s->SaveAsDraft())
            return QString();
        return number;
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        banners.clear();
    }

    void draftSavedReopenedChangedSavedAndPosted()
    {
        ScriptedPrompter p;
        const QString number = saveNewDraft();
        QVERIFY(!number.isEmpty());
        QCOMPARE(count("dian.caogao", "bianhao='" + number + "' AND lei='进货单' AND beizhu='草稿备注' AND jine=10"), 1);
        QCOMPARE(count("dian.djjintui", "guozang='草'"), 2);
        // The next new document gets the next number.
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao"), 2.0);

        auto s = openAs(doc::kModeDraft, number);
        // saveNewDraft() opened its new document with the same list, so this also shows that a new
        // document announces nothing.
        QCOMPARE(banners, QStringList{doc::kModeDraft});
        QVERIFY(s->m_bModified);
        QCOMPARE(s->head().memo, QStringLiteral("草稿备注"));
        QCOMPARE(s->document().productLines(), 2);
        // Nobody typed a paid amount; it stands at the document's total of 10.
        QCOMPARE(s->head().paid, QStringLiteral("10"));
        // 3 x 5 makes 15. Saving again must replace the draft's rows, not add to them: still one
        // header and two lines, and the counter stays at 2.
        s->setQuantity(0, "3");
        QVERIFY(s->SaveAsDraft());
        QCOMPARE(count("dian.caogao"), 1);
        QCOMPARE(count("dian.djjintui", "guozang='草'"), 2);
        QCOMPARE(count("dian.djjintui", "guozang='草' AND shu=3 AND jine=15"), 1);
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao"), 2.0);

        auto again = openAs(doc::kModeDraft, number);
        // Marks the paid figure as entered by hand, so that the posting below books 15 with 5
        // paid.
        again->m_bPaidTouched = true;
        again->head().paid = QStringLiteral("5");
        // The answer has to be in place before OnConfirm() asks. Answering no does not stop the
        // posting, which still returns true.
        p.answerNo();
        QVERIFY(again->OnConfirm());
        QCOMPARE(count("dian.caogao"), 0);
        QCOMPARE(count("dian.djjintui", "guozang='草'"), 0);
        QCOMPARE(count("dian.djjintui", "guozang='过' AND bianhao='" + number + "'"), 2);
        QCOMPARE(count("dian.liushui", "bianhao='" + number + "' AND jine=15 AND jine2=5"), 1);
        // Counted without a condition: the draft's two lines are now the posted ones, with no copy
        // left in another state.
        QCOMPARE(count("dian.djjintui"), 2);
        // Posting a draft does not move the counter.
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao"), 2.0);
    }

    // The draft is opened first and its number is taken while the window is open, so the clash can
    // be noticed only when saving.
    void draftNeverTouchesPostedRows()
    {
        ScriptedPrompter p;
        const QString number = saveNewDraft();
        auto s = openAs(doc::kModeDraft, number);
        // Meanwhile a posting took the number.
        QVERIFY(exec("INSERT INTO dian.liushui (userid, bianhao, lei, hong) VALUES (1, '" + number + "', '进货单', 0)"));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djjintui (userid, bianhao, lei, spid, shu, guozang) VALUES (1, '%1', '进货单', %2, 1, '过')")
                         .arg(number).arg(ids().product)));
        QVERIFY(!s->SaveAsDraft());
        QCOMPARE(p.last(), doc::msg::kNumberTaken);
        QCOMPARE(count("dian.djjintui", "guozang='过'"), 1);
        QCOMPARE(count("dian.caogao"), 1);
        QCOMPARE(s->document().productLines(), 2);  // the window keeps the draft

        // Posting it gets a fresh number and leaves the posted rows alone.
        p.answerNo();
        QVERIFY(s->OnConfirm());
        QCOMPARE(count("dian.djjintui", "guozang='过' AND bianhao='" + number + "'"), 1);
        // The header inserted above and the newly posted one, which went under another number,
        // since the old number still has its single posted line.
        QCOMPARE(count("dian.liushui"), 2);
        QCOMPARE(count("dian.caogao"), 0);
    }

    void postedDocumentIsNoDraft()
    {
        ScriptedPrompter p;
        auto s = openAs(QString(), QString());
        // Setting the mode by hand stands in for opening a posted document; the refusal comes from
        // OnSaveAsDraft(), not from the SaveAsDraft() the other tests call.
        s->m_strMode = doc::kModeView;
        QVERIFY(!s->OnSaveAsDraft());
        QCOMPARE(p.messages, QStringList{QStringLiteral("过账单据不能保存为草稿")});
        QCOMPARE(count("dian.caogao"), 0);
    }

    void templateNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        // User 2 has a template of this name, user 1 has not: names need to be unique within one
        // userid only.
        QTest::newRow("free") << "新模板" << "";
        QTest::newRow("empty") << "" << "请填写模板名称!";
        // Held by a 销售单 template of the same user, so a name is taken across kinds.
        QTest::newRow("taken by another kind") << "模板1" << "该模板已存在!";
        // The quote must reach the lookup as part of the name and not end the SQL text.
        QTest::newRow("quote") << "O'模板" << "";
    }
    void templateNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        QVERIFY(exec("INSERT INTO dian.moban (userid, ming, lei) VALUES (1, '模板1', '销售单'), (1, '模板3', '进货单'), (2, '新模板', '进货单')"));
        CAdoConn c;
        QCOMPARE(doc::proposeTemplateName(c), QStringLiteral("模板3"));
        QCOMPARE(doc::templateNameRefusal(c, name), refusal);
    }

    void templateSavedAndUsed()
    {
        ScriptedPrompter p;
        auto s = openAs(QString(), QString());
        s->head().partner = QStringLiteral("供货商甲");
        s->head().warehouse = QStringLiteral("总仓");
        s->setProduct(0, ids().product);
        s->setQuantity(0, "4");
        const QString number = s->head().number;
        QVERIFY(s->SaveAsTemplate(QStringLiteral("常用")));
        QCOMPARE(s->head().number, number);  // a new document keeps its number
        // The form is cleared after the save even though the number stays.
        QCOMPARE(s->head().warehouse, QString());
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao"), 1.0);
        QCOMPARE(count("dian.moban", "ming='常用' AND lei='进货单'"), 1);
        // A template's lines carry its name in bianhao, where a draft's or posted document's lines
        // carry the number.
        QCOMPARE(count("dian.djjintui", "bianhao='常用' AND guozang='模' AND shu=4"), 1);

        auto t = openAs(doc::kModeTemplate, QStringLiteral("常用"));
        QCOMPARE(banners, QStringList{doc::kModeTemplate});
        QCOMPARE(t->head().partner, QStringLiteral("供货商甲"));
        // A document started from a template is a new one: it takes the counter's number, still
        // unused because saving the template did not move the counter.
        QCOMPARE(t->head().number, number);
        p.answerNo();
        QVERIFY(t->OnConfirm());
        QCOMPARE(count("dian.djjintui", "bianhao='常用' AND guozang='模'"), 1);  // the template stays
        QCOMPARE(count("dian.djjintui", "bianhao='" + number + "' AND guozang='过'"), 1);
        // Unlike the posting of a draft, this one uses up a new number, so the counter goes from 1
        // to 2.
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao"), 2.0);
    }
};

MIRL_TEST_GUILESS_MAIN(TestDrafts)
#include "tst_drafts.moc"

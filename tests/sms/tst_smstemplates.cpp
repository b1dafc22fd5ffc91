// SMS templates and the signature on both engines: the default signature
// cut on whole characters, written once; a template added, refused and
// changed with every check in its order and its log row in the same unit;
// a system template keeps its name and is never deleted; the rights.
#include "SmsFixture.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "masterdata/MasterFixture.h"
#include "sms/SmsSignature.h"
#include "sms/SmsTemplates.h"
#include "sms/SmsTexts.h"
#include "support/Rows.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

using namespace smsfixture;
using namespace smstexts;
using masterfixture::count;
using masterfixture::logTexts;

namespace {
// Writes the row directly, past the checks and the log of saveTemplate(), so a test can start with
// templates and an empty log. With xt 1 it is a system template.
qint64 addTemplate(const QString& name, const QString& text, int xt)
{
    return testrows::add("dx_moban", {{"ming", name}, {"neirong", text}, {"xt", xt}}, "mbid");
}

// mbid 0 asks saveTemplate() for a new template; any other value asks it to change that row.
sms::SmsTemplate draft(const QString& name, const QString& text, qint64 mbid = 0) { return {mbid, name, text, false}; }

// Gives one line per template, such as "促销|a|0", in key order. One comparison thus covers number,
// order, name, text and the system flag.
QStringList templates()
{
    QStringList out;
    CAdoConn conn;
    // No value is bound to :userid here; it has to be filled in below this call with the signed-in
    // account.
    conn.ForEach(Sql("SELECT ming, neirong, xt FROM dian.dx_moban WHERE userid=:userid ORDER BY mbid"), [&](const QSqlRecord& r) {
        out << r.value(0).toString() + QLatin1Char('|') + r.value(1).toString() + QLatin1Char('|') + r.value(2).toString();
        // True asks for the next row; false would end the list early.
        return true;
    });
    return out;
}
}  // namespace

// The tests call the template and signature functions without a dialog. They compare the message
// and its caption, the rows of dx_moban and the log, because a change and its log row have to
// appear together or not at all.
class TestSmsTemplates : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        signIn();
        account(1, 0, 0, 10);
        exec(Sql("DELETE FROM dian.dx_moban"));
        exec(Sql("DELETE FROM dian.dx_qianming"));
        exec(Sql("DELETE FROM dian.dian"));
        // Emptied last, so that the log counts hold only what the test itself causes, whatever the
        // steps above may have written.
        exec(Sql("DELETE FROM yonghu.rizhi"));
    }

    void defaultSignature_data()
    {
        QTest::addColumn<QString>("store");  // bound to this computer; empty: none
        QTest::addColumn<QString>("signature");
        // The limit is six bytes, with two for a Chinese character and one for a letter. Three of
        // the five characters fill it.
        QTest::newRow("five characters") << "美丽时尚店" << "美丽时";
        QTest::newRow("six bytes") << "美丽时a尚" << "美丽时";
        // 美a丽 takes 2 + 1 + 2 = 5 bytes. 时 would need the sixth and a seventh, so it is left out
        // whole and the signature stays at five.
        QTest::newRow("a character would be split") << "美a丽时尚" << "美a丽";
        QTest::newRow("short") << "AB" << "AB";
        // Only the other computer's store exists in this case, so the fallback 客服 is used.
        QTest::newRow("no store") << "" << "客服";
    }
    void defaultSignature()
    {
        QFETCH(QString, store);
        QFETCH(QString, signature);
        // Bound to PC-B, while the tests run as PC-A. Its name must not be taken, even when it is
        // the only store.
        testrows::add("dian", {{"ming", QStringLiteral("别的店")}, {"tel", ""}, {"dizhi", ""}, {"shibie", "PC-B"}}, "did");
        if (!store.isEmpty())
            testrows::add("dian", {{"ming", store}, {"tel", ""}, {"dizhi", ""}, {"shibie", "PC-A"}}, "did");
        ScriptedPrompter p;
        QVERIFY(sms::ensureSignature());
        QVERIFY(sms::ensureSignature());  // a second opening writes nothing
        QVERIFY(p.messages.isEmpty());
        CAdoConn conn;
        QCOMPARE(count("dian.dx_qianming"), 1);
        QCOMPARE(conn.Scalar(Sql("SELECT ming FROM dian.dx_qianming WHERE userid=:userid")).toString(), signature);
    }

    void signatureKeptOnceWritten()
    {
        // The store below would give 美丽时, so 本店 still being there shows that an existing signature
        // is not replaced.
        testrows::add("dx_qianming", {{"ming", QStringLiteral("本店")}}, "qmid");
        testrows::add("dian", {{"ming", QStringLiteral("美丽时尚店")}, {"tel", ""}, {"dizhi", ""}, {"shibie", "PC-A"}}, "did");
        QVERIFY(sms::ensureSignature());
        CAdoConn conn;
        QCOMPARE(count("dian.dx_qianming"), 1);
        QCOMPARE(conn.Scalar(Sql("SELECT ming FROM dian.dx_qianming WHERE userid=:userid")).toString(), QStringLiteral("本店"));
    }

    void addAndRefuseTheSameName()
    {
        ScriptedPrompter p;
        const sms::TemplateSave saved = sms::saveTemplate(draft("促销", "{客户},周末八折"));
        QCOMPARE(saved.kind, sms::TemplateSave::Saved);
        // An added template reports its new key, which a later change needs.
        QVERIFY(saved.mbid > 0);
        QCOMPARE(p.messages, QStringList{kTemplateAdded});
        QCOMPARE(p.captions, QStringList{prompt::kDoneInfo});
        QCOMPARE(templates(), QStringList{"促销|{客户},周末八折|0"});
        QCOMPARE(count("yonghu.rizhi", "lid=2"), 1);
        QCOMPARE(logTexts(), QStringList{kLogAddTemplate});

        p.clear();
        const sms::TemplateSave again = sms::saveTemplate(draft("促销", "别的"));
        QCOMPARE(again.kind, sms::TemplateSave::Refused);
        // Tells the caller which field to return to, here the name.
        QCOMPARE(again.focus, sms::TemplateSave::Name);
        QCOMPARE(p.messages, QStringList{kTemplateExists});
        QCOMPARE(p.captions, QStringList{prompt::kError});
        QCOMPARE(templates().size(), 1);
        // Still the row of the first save; a refused one logs nothing.
        QCOMPARE(count("yonghu.rizhi"), 1);
    }

    // The rows expecting kTemplateAdded are the counterparts that must pass: a name used only by
    // another account, a text exactly at the limit, and a listed word with screening off.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("dxgl");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("no name") << "" << "x" << 0 << kNoTemplateName << int(sms::TemplateSave::Name);
        QTest::newRow("no text") << "A" << "" << 0 << kNoTemplateText << int(sms::TemplateSave::Text);
        QTest::newRow("121 characters") << "A" << QString(121, QLatin1Char('x')) << 0 << kTooLong << int(sms::TemplateSave::Text);
        // The limit counts characters, not bytes, so Chinese text is refused at the same length as
        // letters.
        QTest::newRow("121 Chinese characters") << "A" << QString(121, QChar(0x4E2D)) << 0 << kTooLong << int(sms::TemplateSave::Text);
        QTest::newRow("sensitive word") << "A" << "来赌博吧" << 1 << kTemplateSensitive << int(sms::TemplateSave::Text);
        QTest::newRow("own name of another account") << "别家" << "x" << 0 << kTemplateAdded << int(sms::TemplateSave::None);
        QTest::newRow("120 characters") << "A" << QString(120, QLatin1Char('x')) << 0 << kTemplateAdded
                                        << int(sms::TemplateSave::None);
        QTest::newRow("sensitive words not screened") << "A" << "来赌博吧" << 0 << kTemplateAdded << int(sms::TemplateSave::None);
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, dxgl);
        QFETCH(QString, message);
        QFETCH(int, focus);
        account(1, 0, dxgl, 10);
        words({QStringLiteral("赌博")});
        // Belongs to account 2. Names have to be unique only within one account.
        testrows::add("dx_moban", {{"ming", QStringLiteral("别家")}, {"neirong", "y"}, {"xt", 0}}, "mbid", 2);
        ScriptedPrompter p;
        const sms::TemplateSave out = sms::saveTemplate(draft(name, text));
        QCOMPARE(p.messages, QStringList{message});
        QCOMPARE(int(out.focus), focus);
        // The expected message also decides the kind and the row count. Rows that are neither
        // added nor sensitive only require that neither of those two kinds is reported.
        QCOMPARE(out.kind == sms::TemplateSave::Saved, message == kTemplateAdded);
        QCOMPARE(out.kind == sms::TemplateSave::SensitiveWord, message == kTemplateSensitive);
        // Limited to account 1, because the row planted for account 2 is there in any case.
        QCOMPARE(count("dian.dx_moban", "userid=1"), message == kTemplateAdded ? 1 : 0);
    }

    void changeKeepsItsOwnNameAndRefusesAnother()
    {
        addTemplate("促销", "a", 0);
        const qint64 other = addTemplate("问候", "b", 0);
        ScriptedPrompter p;
        // Taking a name that another row holds is refused, with a different message and caption
        // from those used when adding.
        QCOMPARE(sms::saveTemplate(draft("促销", "c", other)).kind, sms::TemplateSave::Refused);
        QCOMPARE(p.messages, QStringList{kTemplateDuplicate});
        QCOMPARE(p.captions, QStringList{kHint});

        p.clear();
        // The row's own name must not count as a duplicate, or the text could not be changed
        // without renaming.
        QCOMPARE(sms::saveTemplate(draft("问候", "新的问候", other)).kind, sms::TemplateSave::Saved);
        QCOMPARE(p.messages, QStringList{kTemplateChanged});
        QCOMPARE(templates(), (QStringList{"促销|a|0", "问候|新的问候|0"}));
        QCOMPARE(logTexts(), QStringList{kLogEditTemplate});

        p.clear();
        exec(Sql("DELETE FROM dian.dx_moban WHERE ming='问候'"));  // on another computer
        // The key points to a row that is gone. The change is refused and must not turn into an
        // add.
        QCOMPARE(sms::saveTemplate(draft("问候", "x", other)).kind, sms::TemplateSave::Refused);
        QCOMPARE(p.messages, QStringList{kTemplateMissing});
        QCOMPARE(logTexts().size(), 1);
    }

    void systemTemplateKeepsItsName()
    {
        const qint64 system = addTemplate("会员充值", "旧", 1);
        ScriptedPrompter p;
        // The new name is dropped without a message while the text is saved: 改名 never reaches the
        // row, 新 replaces 旧, and xt stays 1.
        QCOMPARE(sms::saveTemplate(draft("改名", "新", system)).kind, sms::TemplateSave::Saved);
        QCOMPARE(templates(), QStringList{"会员充值|新|1"});
    }

    void failedLogRowLeavesNoTemplate()
    {
        {
            // Only the log row is refused here, not the template. The template must still
            // disappear, since both belong to one unit.
            RefusedRows refused(db.isPostgres(), "yonghu.rizhi", "neirong", kLogAddTemplate);
            ScriptedPrompter p;
            QCOMPARE(sms::saveTemplate(draft("促销", "x")).kind, sms::TemplateSave::Failed);
            QCOMPARE(p.messages.size(), 1);
            // The success message may appear only after the whole unit is stored, so the one
            // message here is the failure.
            QVERIFY(!p.messages.contains(kTemplateAdded));
        }
        QVERIFY(templates().isEmpty());
        QCOMPARE(count("yonghu.rizhi"), 0);
        // The first prompter ended with the block, so the second save gets a new one. It also
        // shows that the failed attempt does not block the name.
        ScriptedPrompter p;
        QCOMPARE(sms::saveTemplate(draft("促销", "x")).kind, sms::TemplateSave::Saved);  // saved again
    }

    void deletes()
    {
        const qint64 system = addTemplate("会员消费", "a", 1);
        const qint64 own = addTemplate("促销", "b", 0);
        ScriptedPrompter p;
        QVERIFY(!sms::removeTemplate(system));
        QCOMPARE(p.messages, QStringList{kSystemTemplate});
        QCOMPARE(templates().size(), 2);
        QCOMPARE(count("yonghu.rizhi"), 0);

        p.clear();
        // Deletes without a message of its own; the log row is the only trace.
        QVERIFY(sms::removeTemplate(own));
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(templates(), QStringList{"会员消费|a|1"});
        QCOMPARE(logTexts(), QStringList{kLogDeleteTemplate});
        // A template that is already gone counts as removed, so two computers deleting the same
        // one both succeed, with one log row.
        QVERIFY(sms::removeTemplate(own));  // gone already: nothing to log
        QCOMPARE(count("yonghu.rizhi"), 1);
    }

    void rightsOfAnOrdinaryUser_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("view") << 1;
        QTest::newRow("print") << 2;
        QTest::newRow("operate") << 3;
    }
    void rightsOfAnOrdinaryUser()
    {
        QFETCH(int, level);
        // The int named level does not hide the namespace here, because in front of :: the
        // compiler looks only for namespaces and types.
        signIn(level::kUser);
        grant(kFnTemplates, level);
        const qint64 own = addTemplate("促销", "b", 0);
        ScriptedPrompter p;
        // Both calls run before the first check, so each adds its own refusal to p.messages below
        // level 3.
        const bool removed = sms::removeTemplate(own);
        const bool saved = sms::saveTemplate(draft("问候", "x")).kind == sms::TemplateSave::Saved;
        QCOMPARE(removed, level == 3);
        QCOMPARE(saved, level == 3);
        if (level < 3)
            QCOMPARE(p.messages, (QStringList{rights::kRefusal, rights::kRefusal}));
        // At level 3 促销 is deleted and 问候 added; at levels 1 and 2 the starting row is unchanged.
        QCOMPARE(templates(), level == 3 ? QStringList{"问候|x|0"} : QStringList{"促销|b|0"});
    }
};

MIRL_TEST_GUILESS_MAIN(TestSmsTemplates)
#include "tst_smstemplates.moc"

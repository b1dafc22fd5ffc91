// The import from the older local edition on both engines, from a stand-in
// of the older database (the older tables, made from the reader's own
// description, on the test engine): the rows it gives, the checks that
// refuse before anything is deleted, one unit that a failure rolls back,
// and the dialog's connection, question and password.
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "data/Database.h"
#include "documents/DocFixture.h"
#include "maintenance/OlderImport.h"
#include "maintenance/OlderTables.h"
#include "maintenance/ui/Daoru60Dlg.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace docfixture;

namespace {
const QString kStandIn = QStringLiteral("older-stand-in");

// Asked at each call: a constant at file scope would be set before initTestCase has opened the
// test database.
bool postgres() { return Database::settings().engine == Engine::PostgreSQL; }
// With it @cangku becomes legacy.cangku on PostgreSQL and plain cangku on SQLite.
QString prefix() { return postgres() ? QStringLiteral("legacy.") : QString(); }

// Opens the stand-in under `name` on the calling thread.
bool openStandIn(const QString& name, QString* error)
{
    const ConnectionSettings& s = Database::settings();
    if (!postgres())
        return Database::openSqliteFile(name, s.dataRoot + QStringLiteral("older.db"), error);
    if (QSqlDatabase::contains(name))
        Database::close(name);
    // Same server and database as the account, but a connection of its own, so what the fixture
    // writes here is not part of a transaction on the account's connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setDatabaseName(s.database);
    db.setUserName(s.user);
    db.setPassword(s.password);
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

// Hands over the way to open the database rather than an open connection. This lets theDialog
// exchange only the open function to play a server that refuses.
olderimport::Source standIn() { return {openStandIn, prefix()}; }

bool old(const QString& sql)
{
    QSqlQuery q(Database::connection(kStandIn));
    // replace changes the string it is called on, so it works on a copy of the const argument.
    if (!q.exec(QString(sql).replace(QStringLiteral("@"), prefix()))) {
        qWarning() << q.lastError().text() << sql;
        return false;
    }
    return true;
}

// The older tables, empty, as the reader describes them.
void makeStandIn()
{
    QString err;
    // Opened again for each test. A failure here leaves only this helper, and init then goes on to
    // fillStandIn.
    QVERIFY2(openStandIn(kStandIn, &err), qPrintable(err));
    if (postgres())
        QVERIFY(old("CREATE SCHEMA IF NOT EXISTS legacy"));
    for (const older::OldTable& t : older::tables()) {
        QVERIFY(old(QStringLiteral("DROP TABLE IF EXISTS @%1").arg(t.name)));
        // The column order is key, texts, values, and the INSERTs without a column list in
        // fillStandIn depend on it: for lei, 5 is the key, then follow three texts, then the
        // numbers 2 and 7.
        QStringList cols{t.key + QStringLiteral(" INTEGER")};
        for (const QString& c : t.texts)
            cols << c + QStringLiteral(" VARCHAR(200)");
        // The key may also be listed among the values and must not be created twice. The birthday
        // is listed there too but holds text such as 1990-05-06, so it gets a text column instead
        // of a number.
        for (const QString& c : t.values)
            if (c != t.key)
                cols << c + (c == QLatin1String("chusheng") ? QStringLiteral(" VARCHAR(20)") : QStringLiteral(" NUMERIC(18,4)"));
        // No primary key, unique or NOT NULL rule is declared, so the problem tests can store
        // duplicates and NULLs for the import to find.
        QVERIFY(old(QStringLiteral("CREATE TABLE @%1 (%2)").arg(t.name, cols.join(QStringLiteral(", ")))));
    }
}

// Two warehouses, 饮料 with 碳酸 below it (listed before its parent), three
// products (雪碧 only in the second warehouse), two partners and a customer,
// two card types (金卡 with two points rules), a birthday rule, three members.
void fillStandIn()
{
    // The stock agrees across tables: 可乐 has 6 + 4 = 10 pieces worth 12 + 8 = 20 in ckkucun, as in
    // kucun. 果汁 has a kucun row of zeros and no warehouse row, which is allowed. 碳酸 (5) names 7 as
    // its parent before row 7 appears, so a copy in this order meets the child while the parent
    // has no new id yet.
    const QStringList rows = {
        "INSERT INTO @cangku VALUES (1, '总仓', '010', '北京', ''), (2, '分仓', '', '', '')",
        "INSERT INTO @lei VALUES (5, '碳酸', '', '饮料>碳酸', 2, 7), (7, '饮料', '', '饮料', 1, 0)",
        "INSERT INTO @shangpin (spid, spming, bianma, guige, pinyin, fguige, danwei, chandi, leiid, linshou, zhekou, chengjiao, huiyuanjia, pifajia) VALUES "
        "(11, '可乐', 'KL', '', 'KL', '', '瓶', '', 5, 3, 100, 3, 2.8, 2.5), "
        "(12, '雪碧', 'XB', '', 'XB', '', '瓶', '', 5, 3, 100, 3, 2.8, 2.5), "
        "(13, '果汁', 'GZ', '', 'GZ', '', '盒', '', 7, 5, 100, 5, 4.5, 4)",
        "INSERT INTO @kucun VALUES (11, 10, 2, 20), (12, 4, 2, 8), (13, 0, 0, 0)",
        "INSERT INTO @ckkucun VALUES (1, 11, 1, 6, 2, 12), (2, 11, 2, 4, 2, 8), (3, 12, 2, 4, 2, 8)",
        "INSERT INTO @danwei (dwid, danwei, lei, pinyin, dizhi, tel, fax, youbian, youjian, lianxiren, kaihu, zhanghao, shuihao, beizhu, yshou, yfu, yshoud, yfud) VALUES "
        "(1, '供货商甲', '供货商', '', '', '', '', '', '', '', '', '', '', '', 0, 300, 0, 100), "
        "(2, '供货商乙', '供货商', '', '', '', '', '', '', '', '', '', '', NULL, 0, 50, 0, 0), "
        "(3, '客户丙', '客户', '', '', '', '', '', '', '', '', '', '', '', 80, 0, 30, 0)",
        "INSERT INTO @hylei VALUES (1, '金卡', '', 1, 1), (2, '银卡', '', 1, 0)",
        "INSERT INTO @hyjifen VALUES (1, 1, 10, 1, 0.1), (2, 1, 20, 3, 0.15)",
        "INSERT INTO @hyzhekou VALUES (1, 1, 90), (2, 2, 95)",
        "INSERT INTO @hyshengri VALUES (1, '提前', 3)",
        "INSERT INTO @hy (hyid, bianhao, ming, pinyin, dianhua, dizhi, zheng, zuofei, beizhu, hylid, chusheng, nong, jine, yfjine, jifen) VALUES "
        "(1, 'V1', '李四', 'LS', '138', '', '', '否', '', 1, '1990-05-06', 0, 100, 50, 10), "
        "(2, 'V2', '王五', 'WW', '139', '', '', '否', '', 2, '1985-01-02', 1, 0, 0, 0), "
        "(3, 'V3', '赵六', 'ZL', '137', '', '', '否', '', 1, '2000-12-31', 0, 0, 0, 0)",
    };
    for (const QString& r : rows)
        QVERIFY(old(r));
}

// What the account holds, in a few figures that any change would move.
QString accountState()
{
    // Gives pairs of table and row count in one string, such as "cangku=2 lei=2", so a failed
    // comparison shows at once which table moved.
    QStringList parts;
    for (const char* t : {"cangku", "lei", "shangpin", "danwei", "qckucun", "qcckkucun", "qcdanwei", "hylei", "hyjifen",
                          "hyzhekou", "hy", "kucun", "kaizhang", "liushui"})
        parts << QStringLiteral("%1=%2").arg(t).arg(docfixture::count(QStringLiteral("dian.") + t, "userid=1"));
    return parts.join(QLatin1Char(' '));
}
}

class TestOlderImport : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase()
    {
        Database::close(kStandIn);
        db.tearDown();
    }
    void init()
    {
        seedStore();
        makeStandIn();
        fillStandIn();
        // Stock from before the import, so that the run has something to delete.
        putStock(ids().product, ids().warehouse, 5, 1);
    }

    void replacesTheAccountsData()
    {
        QStringList steps;
        QString error;
        // Progress may be reported many times within one step, so a text is kept only when it
        // differs from the last one: a, a, b becomes a, b.
        QVERIFY2(olderimport::run(standIn(), [&steps](const QString& t, qint64, qint64) {
            if (steps.isEmpty() || steps.last() != t)
                steps << t;
        }, &error), qPrintable(error));
        // The order matters to aFailureDuringTheCopyRollsBack: members come last, after the
        // deletion and the other copies.
        QCOMPARE(steps, (QStringList{olderimport::kDeleting, olderimport::kProducts, olderimport::kPartners, olderimport::kMembers}));
        // The imported stock goes to the opening tables qckucun and qcckkucun, checked below; the
        // current stock and its movements stay empty.
        for (const char* t : {"kaizhang", "kucun", "ckkucun", "liushui"})
            QVERIFY2(docfixture::count(QStringLiteral("dian.") + t, "userid=1") == 0, t);
        QCOMPARE(docfixture::count("dian.cangku", "userid=1"), 2);
        QCOMPARE(text("SELECT cangku FROM dian.cangku WHERE userid=1 ORDER BY ckid LIMIT 1"), QStringLiteral("总仓"));
        QCOMPARE(docfixture::count("dian.shangpin", "userid=1"), 3);
        QCOMPARE(docfixture::count("dian.shangpin", "userid=1 AND huohao=''"), 3);
        // 果汁 counts too: a product with zero stock still gets its opening row.
        QCOMPARE(docfixture::count("dian.qckucun", "userid=1"), 3);
        QCOMPARE(value("SELECT q.kucun FROM dian.qckucun q JOIN dian.shangpin s ON s.spid=q.spid WHERE s.spming='可乐'"), 10.0);
        // 雪碧 only in the second warehouse; 可乐 in both.
        QCOMPARE(text("SELECT c.cangku FROM dian.qcckkucun q JOIN dian.shangpin s ON s.spid=q.spid JOIN dian.cangku c ON c.ckid=q.ckid "
                      "WHERE s.spming='雪碧'"),
                 QStringLiteral("分仓"));
        // Two rows for 可乐, one for 雪碧 and none for 果汁, just as in the older ckkucun.
        QCOMPARE(docfixture::count("dian.qcckkucun", "userid=1"), 3);
        // The second level under its parent's copy; products under their categories' copies.
        QCOMPARE(text("SELECT p.lei FROM dian.lei c JOIN dian.lei p ON p.leiid=c.suoyin WHERE c.lei='碳酸' AND c.userid=1"),
                 QStringLiteral("饮料"));
        // 果汁 points to the older category 7, the top level, while the other two products point to
        // 5.
        QCOMPARE(text("SELECT l.lei FROM dian.shangpin s JOIN dian.lei l ON l.leiid=s.leiid WHERE s.spming='果汁'"),
                 QStringLiteral("饮料"));
        QCOMPARE(docfixture::count("dian.qcdanwei", "userid=1"), 3);
        // The debt of 100 is looked up by the partner's name and must stand in his opening row;
        // the next check finds the customer's 30 in danwei itself.
        QCOMPARE(value("SELECT q.yfud FROM dian.qcdanwei q JOIN dian.danwei d ON d.dwid=q.dwid WHERE d.danwei='供货商甲'"), 100.0);
        QCOMPARE(value("SELECT yshoud FROM dian.danwei WHERE danwei='客户丙'"), 30.0);
        // A NULL text is accepted and reads as empty, whereas a NULL price stops the import, as
        // the problem rows below show.
        QCOMPARE(text("SELECT beizhu FROM dian.danwei WHERE danwei='供货商乙'"), QString());
        QCOMPARE(docfixture::count("dian.hyjifen", "userid=1"), 1);  // 金卡 keeps its first rule; 银卡 has none
        QCOMPARE(docfixture::count("dian.hyzhekou", "userid=1"), 2);
        // The first rule of 金卡 carries 1 here and the second 3, so this value tells which of them
        // was kept.
        QCOMPARE(value("SELECT j.jifen FROM dian.hyjifen j JOIN dian.hylei l ON l.hylid=j.hylid WHERE l.lei='金卡'"), 1.0);
        QCOMPARE(docfixture::count("dian.hyshengri", "userid=1"), 1);
        // V2 names the older card type 2, so the link has to lead to the new row of 银卡.
        QCOMPARE(text("SELECT l.lei FROM dian.hy h JOIN dian.hylei l ON l.hylid=h.hylid WHERE h.bianhao='V2'"), QStringLiteral("银卡"));
        QCOMPARE(text("SELECT chusheng FROM dian.hy WHERE bianhao='V1'"), QStringLiteral("1990-05-06"));
        QCOMPARE(docfixture::count("dian.hy", "userid=1"), 3);
        QCOMPARE(docfixture::count("yonghu.rizhi", "neirong='导入Tavrin6.0'"), 1);
    }

    void aProblemOfTheOlderDataChangesNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("shown");
        // Without a WHERE both warehouses get the same name; the second, row 2, is reported as the
        // duplicate.
        QTest::newRow("two warehouses 仓库") << "UPDATE @cangku SET cangku='仓库'" << "仓库名称重复: 仓库 (cangku 2)";
        QTest::newRow("a product without stock") << "DELETE FROM @kucun WHERE spid=12" << "商品 雪碧 没有库存记录 (shangpin 12)";
        // 可乐 and 雪碧 both lose their category, yet only the first, product 11, is named.
        QTest::newRow("a product's category missing") << "DELETE FROM @lei WHERE leiid=5" << "商品 可乐 的类别不存在 (shangpin 11)";
        QTest::newRow("a warehouse row of no warehouse") << "UPDATE @ckkucun SET ckid=9 WHERE ckkcid=3" << "仓库库存的仓库不存在 (ckkucun 3)";
        QTest::newRow("a member's card type missing") << "UPDATE @hy SET hylid=9 WHERE hyid=3" << "会员 赵六 的卡类型不存在 (hy 3)";
        // All three members now share V1, and the message stops at the first repetition, member 2.
        QTest::newRow("two members of one card number") << "UPDATE @hy SET bianhao='V1'" << "会员卡号重复: V1 (hy 2)";
        QTest::newRow("a NULL price") << "UPDATE @shangpin SET linshou=NULL WHERE spid=13" << "shangpin 的 linshou 为空 (shangpin 13)";
        QTest::newRow("two partners of one kind and name") << "UPDATE @danwei SET danwei='甲' WHERE lei='供货商'"
                                                           << "往来单位重复: 甲 (danwei 2)";
    }
    void aProblemOfTheOlderDataChangesNothing()
    {
        QFETCH(QString, change);
        QFETCH(QString, shown);
        QVERIFY(old(change));
        const QString before = accountState();
        QString error;
        // The empty braces pass no progress function, so run also has to work without one.
        QVERIFY(!olderimport::run(standIn(), {}, &error));
        // The whole text is compared, so a second problem added to the message would fail the
        // test.
        QCOMPARE(error, olderimport::kProblem + shown);
        QCOMPARE(accountState(), before);
    }

    void aFailureDuringTheCopyRollsBack()
    {
        const QString before = accountState();
        {
            // Members are copied last, so by the time this insert is refused the account's old
            // rows are deleted and products and partners are written. All of that has to be
            // undone.
            RefusingTable refusing("dian", "hy", "INSERT");
            QString error;
            QVERIFY(!olderimport::run(standIn(), {}, &error));
            QVERIFY(!error.isEmpty());
        }
        QCOMPARE(accountState(), before);
        QCOMPARE(docfixture::count("yonghu.rizhi", "neirong='导入Tavrin6.0'"), 0);
    }

    void onlyTheAdministrator()
    {
        grantRights({});
        QString error;
        QVERIFY(!olderimport::run(standIn(), {}, &error));
        QCOMPARE(error, rights::kAdminOnly);
    }

    void theDialog_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("imported");
        // The rows follow the order of the checks: server, database, connection, then the
        // question. The first three would answer yes, yet stop before anything is imported.
        QTest::newRow("no server") << "" << "tavrin6" << true << true << QStringList{olderimport::kNoServer} << false;
        QTest::newRow("no database") << "(local)" << "" << true << true << QStringList{olderimport::kNoDatabase} << false;
        QTest::newRow("connection refused") << "(local)" << "tavrin6" << false << true << QStringList{"refused"} << false;
        QTest::newRow("declined") << "(local)" << "tavrin6" << true << false << QStringList{} << false;
        QTest::newRow("imported") << "(local)" << "tavrin6" << true << true << QStringList{olderimport::kDone} << true;
    }
    void theDialog()
    {
        QFETCH(QString, server);
        QFETCH(QString, database);
        QFETCH(bool, reachable);
        QFETCH(bool, yes);
        QFETCH(QStringList, shown);
        QFETCH(bool, imported);
        const QString before = accountState();
        ScriptedPrompter p;
        p.answer(yes ? Prompter::Yes : Prompter::No);
        // Declared outside the block because makeSource writes to them by reference and they are
        // read after the dialog is gone.
        QString usedPassword, usedUser;
        {
            CDaoru60Dlg dlg;
            QCOMPARE(dlg.serverEdit()->text(), QStringLiteral("(local)"));
            dlg.makeSource = [&](const QString&, const QString&, const QString& user, const QString& password) {
                usedPassword = password;
                olderimport::Source s = standIn();
                // The comma expression sets the error text first and then yields false, as a
                // failed opening does.
                if (!reachable)
                    s.open = [](const QString&, QString* error) { return *error = QStringLiteral("refused"), false; };
                usedUser = user;
                return s;
            };
            dlg.serverEdit()->setText(server);
            dlg.databaseEdit()->setText(database);
            dlg.passwordEdit()->setText(QStringLiteral("s3cret"));
            dlg.show();
            dlg.OnOK();
            QCOMPARE(p.messages, shown);
            // The dialog closes after an import or a declined question. It stays open for a
            // missing entry or a refused connection, so that the entry can be corrected.
            QCOMPARE(dlg.isVisible(), !imported && (yes || !reachable));
            // Leaving the dialog must empty the password field, also when it has already closed
            // itself.
            dlg.reject();
            QVERIFY(dlg.passwordEdit()->text().isEmpty());
        }
        // The typed password must not be left in the application object either.
        QVERIFY(theApp.m_bstrPwd.isEmpty());
        // With an empty server or database name the dialog stops earlier, so there is no password
        // to compare. The test enters no user; sa comes from the dialog.
        if (reachable && !server.isEmpty() && !database.isEmpty()) {
            QCOMPARE(usedPassword, QStringLiteral("s3cret"));
            QCOMPARE(usedUser, QStringLiteral("sa"));
        }
        if (!imported)
            QCOMPARE(accountState(), before);
        else
            QCOMPARE(docfixture::count("dian.hy", "userid=1"), 3);
    }

    void theServersConnectionString_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("this computer, no password")
            << "(local)" << "" << "DRIVER={FreeTDS};SERVER=127.0.0.1;PORT=1433;DATABASE=tavrin6;UID=sa;PWD=;TDS_Version=7.1;";
        // A number after the comma is the port: shop-pc,1444 is split into SERVER=shop-pc and
        // PORT=1444.
        QTest::newRow("a named port") << "shop-pc,1444" << "pw"
                                      << "DRIVER={FreeTDS};SERVER=shop-pc;PORT=1444;DATABASE=tavrin6;UID=sa;PWD=pw;TDS_Version=7.1;";
        // A semicolon would end the value early, so the password is put in braces and a closing
        // brace inside it is doubled: a;b}c becomes {a;b}}c}.
        QTest::newRow("a password ODBC would split") << "(local)" << "a;b}c"
                                                     << "DRIVER={FreeTDS};SERVER=127.0.0.1;PORT=1433;DATABASE=tavrin6;UID=sa;PWD={a;b}}c};TDS_Version=7.1;";
    }
    void theServersConnectionString()
    {
        QFETCH(QString, server);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        QCOMPARE(Database::serverConnectionString(server, "tavrin6", "sa", password, "FreeTDS", "7.1"), expected);
    }

    // No SQL Server runs here: a server that does not answer is reported,
    // through the ODBC driver, as a failed connection.
    void aServerThatDoesNotAnswerIsRefused()
    {
        QString error;
        // The comma form again: port 1 on this computer, where no SQL Server answers.
        QVERIFY(!olderimport::connect(olderimport::sqlServer(QStringLiteral("127.0.0.1,1"), "tavrin6", "sa", ""), &error));
        QVERIFY(!error.isEmpty());
    }
};

MIRL_TEST_MAIN(TestOlderImport)
#include "support/TestMain.h"
#include "tst_olderimport.moc"

// Restoring the defaults and the state of the closing command, on both engines.
#include "app/MirlApp.h"
#include "app/Shezhi.h"
#include "data/AdoConn.h"
#include "app/SessionCommands.h"
#include "data/InitDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QDir>
#include <QtTest>

// Checks that restoring the defaults swaps one account's settings for the template as a whole or
// not at all, and that closing depends on the account's own open books. The template lives in a
// separate store reached through CAdoConnQtsys, and the accounts' rows in the dian tables. Before
// each test init gives accounts 1 and 2 the same altered state, with account 1 current in theApp.
// Account 2 is the control: its rows must survive whatever is done for account 1.
class TestSessionCommands : public QObject {
    Q_OBJECT

    TestDb db;

    // Reads without an account rule, so each query names the userid it means and can look at
    // either account.
    static qint64 count(const QString& sqlText)
    {
        CAdoConnYonghu any;
        return any.Scalar(Sql(sqlText)).toLongLong();
    }
    // The check ends only this helper, not the calling test; the database's own error text goes
    // into the failure report.
    static void exec(AdoConnBase& conn, const QString& text) { QVERIFY2(conn.ExecuteSQL(Sql(text)), qPrintable(conn.lastError())); }

    // Replaces the whole template. Each entry is lei:ming:canshu, so danju:显示成本:1 becomes option
    // 显示成本 of group danju with value 1, and a name must not contain a colon. Rows go in by list
    // order, which restoreKeepsTheTemplatesOrder relies on. An empty list leaves an empty
    // template.
    void fillTemplate(const QStringList& rows)
    {
        CAdoConnQtsys qtsys;
        exec(qtsys, QStringLiteral("DELETE FROM shezhi"));
        for (const QString& r : rows) {
            const QStringList f = r.split(QLatin1Char(':'));
            QVERIFY(qtsys.ExecuteSQL(Sql("INSERT INTO shezhi (lei, ming, canshu) VALUES (:l, :m, :c)")
                                         .bind("l", f[0]).bind("m", f[1]).bind("c", f[2].toInt())));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        // The settings template as the program makes it.
        QString error;
        // Has to follow the schema setup and precede the first init, since fillTemplate deletes
        // from the shezhi table that this call provides.
        QVERIFY2(initdb::atStart(nullptr, &error), qPrintable(error));
    }
    void cleanupTestCase() { db.tearDown(); }

    void init()
    {
        theApp.m_strUserId = QStringLiteral("1");
        CAdoConnYonghu any;
        // Cleared for every account, because the inserts below would otherwise add to the previous
        // test's rows and upset the exact counts.
        for (const char* t : {"dian.tishi", "dian.shezhi", "dian.zhazhanglist", "dian.kaizhang"})
            exec(any, QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // Account 1 switched prompts off, changed options, removed closings;
        // account 2 did the same and must keep all of it.
        for (const char* account : {"1", "2"}) {
            exec(any, QStringLiteral("INSERT INTO dian.tishi (userid, lei, caozuo) VALUES (%1, '进货单', 1)").arg(account));
            exec(any, QStringLiteral("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (%1, 'danju', '自定义', 1)").arg(account));
            exec(any, QStringLiteral("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (%1, 'danju', '显示成本', 0)").arg(account));
            int n = 0;
            // Gives closings z1 to z4, one with moren 0, one with 1 and two with 2. A restore
            // turns 2 into 0 and leaves 1 alone, so the counts for 0, 1 and 2 go from 1, 1, 2 to
            // 3, 1, 0.
            for (int moren : {0, 1, 2, 2})
                exec(any, QStringLiteral("INSERT INTO dian.zhazhanglist (userid, ming, wenjian, moren) VALUES (%1, 'z%2', 'f', %3)")
                              .arg(account).arg(++n).arg(moren));
        }
        // The template shares 显示成本 with the accounts but with value 1 instead of 0, and it lacks
        // 自定义. One restore thus shows a value reset, an own option dropped and two options added.
        fillTemplate({"danju:显示成本:1", "danju:打印预览:1", "xiaopiao:会员:0"});
    }

    void restoreReplacesOnlyThisAccount()
    {
        QString error;
        QVERIFY2(session::restoreDefaultSettings(&error), qPrintable(error));
        QCOMPARE(count("SELECT count(*) FROM dian.tishi WHERE userid=1"), 0);
        // The account had two options and now has the template's three: the old rows are replaced,
        // not merged, or 自定义 would make it four.
        QCOMPARE(count("SELECT count(*) FROM dian.shezhi WHERE userid=1"), 3);
        QCOMPARE(count("SELECT count(*) FROM dian.shezhi WHERE userid=1 AND lei='danju' AND ming='显示成本' AND canshu=1"), 1);
        QCOMPARE(count("SELECT count(*) FROM dian.shezhi WHERE userid=1 AND ming='自定义'"), 0);
        QCOMPARE(count("SELECT count(*) FROM dian.zhazhanglist WHERE userid=1 AND moren=2"), 0);
        QCOMPARE(count("SELECT count(*) FROM dian.zhazhanglist WHERE userid=1 AND moren=1"), 1);
        QCOMPARE(count("SELECT count(*) FROM dian.zhazhanglist WHERE userid=1 AND moren=0"), 3);

        // Account 2 still has its prompt, its two options and both removed closings.
        QCOMPARE(count("SELECT count(*) FROM dian.tishi WHERE userid=2"), 1);
        QCOMPARE(count("SELECT count(*) FROM dian.shezhi WHERE userid=2"), 2);
        QCOMPARE(count("SELECT count(*) FROM dian.zhazhanglist WHERE userid=2 AND moren=2"), 2);
    }

    // The rows come back in the template's order, which the product columns
    // are read by; the template's rows here are not in the order of their names.
    void restoreKeepsTheTemplatesOrder()
    {
        const QStringList order{"商品编码", "货号", "辅助类别", "规格", "零售价", "折扣", "会员价", "批发价"};
        QStringList rows;
        for (const QString& ming : order)
            rows << "shangpin:" + ming + ":1";
        QStringList sorted = order;
        sorted.sort();
        // Guards the test itself. If the list happened to be in sorted order, a read sorted by
        // name would pass unnoticed.
        QVERIFY(sorted != order);
        fillTemplate(rows);
        QString error;
        QVERIFY2(session::restoreDefaultSettings(&error), qPrintable(error));
        QStringList read;
        for (const ShezhiSwitch& s : Shezhi().group(QStringLiteral("shangpin")))
            read << s.ming;
        QCOMPARE(read, order);
    }

    // An empty template would leave no option at all: refused, and said so.
    void emptyTemplateChangesNothing()
    {
        fillTemplate({});
        QString error;
        QVERIFY(!session::restoreDefaultSettings(&error));
        QCOMPARE(error, session::kRestoreNoTemplate);
        // The refusal must come before any deletion: the two options, the prompt and the two
        // removed closings are as init left them.
        QCOMPARE(count("SELECT count(*) FROM dian.shezhi WHERE userid=1"), 2);
        QCOMPARE(count("SELECT count(*) FROM dian.tishi WHERE userid=1"), 1);
        QCOMPARE(count("SELECT count(*) FROM dian.zhazhanglist WHERE userid=1 AND moren=2"), 2);
    }

    void failedRestoreChangesNothing()
    {
        // An option name longer than the store's column: the second insert fails half-way.
        fillTemplate({"danju:显示成本:1", "danju:" + QString(51, QLatin1Char('x')) + ":0"});
        ScriptedPrompter prompts;
        QString error;
        QVERIFY(!session::restoreDefaultSettings(&error));
        QVERIFY(!error.isEmpty());
        QVERIFY(prompts.messages.isEmpty());  // the caller shows the error once
        QCOMPARE(count("SELECT count(*) FROM dian.tishi WHERE userid=1"), 1);
        // 自定义 is not in the template, so finding it proves that the account's old rows are back
        // and not merely that some rows exist.
        QCOMPARE(count("SELECT count(*) FROM dian.shezhi WHERE userid=1 AND ming='自定义'"), 1);
        QCOMPARE(count("SELECT count(*) FROM dian.zhazhanglist WHERE userid=1 AND moren=2"), 2);
    }

    // Goes from no row, to a row of account 2 only, to a row of account 1. The middle step fails
    // if the account is left out of the query.
    void closingNeedsThisAccountsBooksOpen()
    {
        CAdoConnYonghu any;
        QVERIFY(!session::closingAvailable());
        exec(any, QStringLiteral("INSERT INTO dian.kaizhang (userid, kai) VALUES (2, '开')"));
        QVERIFY(!session::closingAvailable());
        exec(any, QStringLiteral("INSERT INTO dian.kaizhang (userid, kai) VALUES (1, '开')"));
        QVERIFY(session::closingAvailable());
    }
};

MIRL_TEST_GUILESS_MAIN(TestSessionCommands)
#include "tst_sessioncommands.moc"

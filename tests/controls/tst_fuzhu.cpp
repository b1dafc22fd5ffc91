// The display-settings dialog on both engines: what it lists, that closing it
// writes exactly the changed switches of its own group and account, together.
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "controls/DisplaySwitches.h"
#include "controls/ui/FuzhuDlg.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QTreeWidget>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// Changes switches through the dialog, or directly through displayswitches::save, and then reads
// the table back to see which rows were written. init rebuilds the same rows for two accounts
// before each data row and makes account 1 an administrator. state() turns a group into a string
// of ones and zeros, so that each test can compare the whole group at once. The group tested
// starts as 0101.
class TestFuzhu : public QObject {
    Q_OBJECT
    TestDb db;

    // One character per switch in sid order, which is the order init inserts them; a group without
    // rows gives an empty string. Only :lei is bound here, the account being set on the connection
    // by setUserId.
    QString state(const QString& userid, const QString& lei)
    {
        CAdoConn conn;
        conn.setUserId(userid);
        QString s;
        conn.ForEach(Sql("SELECT canshu FROM dian.shezhi WHERE lei=:lei AND userid=:userid ORDER BY sid").bind("lei", lei),
                     [&](const QSqlRecord& r) {
                         s += r.value(0).toInt() == 1 ? QLatin1Char('1') : QLatin1Char('0');
                         return true;
                     });
        return s;
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }

    void init()
    {
        CAdoConnYonghu any;
        // Names no account, so the rows of both users go.
        QVERIFY(any.ExecuteSQL(Sql("DELETE FROM dian.shezhi")));
        for (const QString& user : {QStringLiteral("1"), QStringLiteral("2")}) {
            CAdoConn conn;
            conn.setUserId(user);
            // The third name has quotes and a percent sign, which would break a statement built by
            // pasting the name in or act as a wildcard in a pattern.
            const QStringList names{QStringLiteral("显示商品编码"), QStringLiteral("显示货号"), QStringLiteral("O'Brien's 50%"),
                                    QStringLiteral("自动记忆价格")};
            // i % 2 stores 0, 1, 0, 1, so the second and fourth switches start ticked.
            for (int i = 0; i < names.size(); ++i)
                QVERIFY(conn.Insert("dian.shezhi", {{"userid", user}, {"lei", "xiaoshou"}, {"ming", names[i]}, {"canshu", i % 2}},
                                    "sid") > 0);
            // The same switch name in a second group: a write that matched on the name without the
            // group would change this row too.
            QVERIFY(conn.Insert("dian.shezhi", {{"userid", user}, {"lei", "sunyi"}, {"ming", names[0]}, {"canshu", 0}}, "sid") > 0);
        }
        // Set again for every row because writingNeedsTheRight turns the user into an ordinary
        // one.
        theApp.m_strUserId = QStringLiteral("1");
        theApp.m_strJibie = QStringLiteral("系统管理员");
    }

    void closingWritesTheChanges_data()
    {
        QTest::addColumn<QString>("ticks");     // wanted state of the four rows; '-' leaves a row
        QTest::addColumn<int>("selectAll");     // -1 untouched, 0 clear all, 1 tick all
        QTest::addColumn<bool>("ok");           // OK or closing the window
        QTest::addColumn<QString>("stored");
        QTest::newRow("nothing changed") << "----" << -1 << true << "0101";
        // The second character of 0101 goes to 0, giving 0001.
        QTest::newRow("untick one") << "-0--" << -1 << true << "0001";
        QTest::newRow("tick quoted name") << "--1-" << -1 << true << "0111";
        QTest::newRow("select all") << "----" << 1 << true << "1111";
        QTest::newRow("clear all") << "----" << 0 << true << "0000";
        // Closing the window stores the ticks just as OK does: the first switch is ticked and 0101
        // becomes 1101.
        QTest::newRow("closed keeps changes") << "1---" << -1 << false << "1101";
    }
    void closingWritesTheChanges()
    {
        QFETCH(QString, ticks);
        QFETCH(int, selectAll);
        QFETCH(bool, ok);
        QFETCH(QString, stored);
        ScriptedPrompter prompter;
        CFuzhuDlg dlg(QStringLiteral("xiaoshou"), QStringLiteral("销售单"));
        QCOMPARE(dlg.list()->topLevelItemCount(), 4);
        QCOMPARE(dlg.list()->topLevelItem(2)->text(1), QStringLiteral("O'Brien's 50%"));
        QCOMPARE(dlg.list()->topLevelItem(1)->checkState(0), Qt::Checked);
        for (int i = 0; i < 4; ++i)
            if (ticks[i] != QLatin1Char('-'))
                dlg.list()->topLevelItem(i)->setCheckState(0, ticks[i] == QLatin1Char('1') ? Qt::Checked : Qt::Unchecked);
        if (selectAll >= 0) {
            dlg.selectAll()->setChecked(selectAll == 1);
            // setChecked changes the box but does not emit clicked, which Qt sends only for a
            // click, so the signal is emitted by hand.
            Q_EMIT dlg.selectAll()->clicked(selectAll == 1);
        }
        if (ok)
            dlg.accept();
        else
            dlg.reject();
        QVERIFY(prompter.messages.isEmpty());
        QCOMPARE(state("1", "xiaoshou"), stored);
        // The neighbouring group of this account and the same group of the other account must be
        // as init left them.
        QCOMPARE(state("1", "sunyi"), QStringLiteral("0"));
        QCOMPARE(state("2", "xiaoshou"), QStringLiteral("0101"));
    }

    void emptyGroupListsNothing()
    {
        // init stores nothing for this group, so selecting all has no rows to tick and accepting
        // has nothing to write.
        CFuzhuDlg dlg(QStringLiteral("lingshou"), QStringLiteral("零售单"));
        QCOMPARE(dlg.list()->topLevelItemCount(), 0);
        Q_EMIT dlg.selectAll()->clicked(true);
        QVERIFY(dlg.changes().isEmpty());
        dlg.accept();
        QCOMPARE(state("1", "xiaoshou"), QStringLiteral("0101"));
    }

    // The switches are the account's settings: an ordinary employee needs
    // level 3 of the caller's function before anything is written.
    void writingNeedsTheRight_data()
    {
        QTest::addColumn<int>("level");  // 0: no right row
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no right") << 0 << "0101" << QStringList{rights::kRefusal};
        QTest::newRow("print only") << 2 << "0101" << QStringList{rights::kRefusal};
        QTest::newRow("operate") << 3 << "1101" << QStringList{};
    }
    void writingNeedsTheRight()
    {
        QFETCH(int, level);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        // From here the outcome depends on the rights table: the employee number and the function
        // 销售单, the dialog's second argument, are what the inserted row is filed under.
        theApp.m_strJibie = QStringLiteral("一般用户");
        theApp.m_strYgBianhao = QStringLiteral("007");
        CAdoConnYonghu any;
        // Clears rights left by an earlier row; level 0 then inserts none, which is the case of
        // having no right at all.
        QVERIFY(any.ExecuteSQL(Sql("DELETE FROM dian.qxian")));
        CAdoConn conn;
        if (level > 0)
            QVERIFY(conn.Insert("dian.qxian", {{"userid", 1}, {"bianhao", "007"}, {"lei", QStringLiteral("销售单")}, {"quanxian", level}},
                                "qxid") > 0);
        ScriptedPrompter prompter;
        CFuzhuDlg dlg(QStringLiteral("xiaoshou"), QStringLiteral("销售单"));
        // Ticks the first switch, so 0101 becomes 1101 if the write is allowed and stays 0101 if
        // it is refused.
        dlg.list()->topLevelItem(0)->setCheckState(0, Qt::Checked);
        dlg.accept();
        QCOMPARE(prompter.messages, messages);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));  // a refusal does not hold the dialog open
        QCOMPARE(state("1", "xiaoshou"), stored);
        // Refused ticks go back to what is stored.
        QCOMPARE(dlg.list()->topLevelItem(0)->checkState(0), stored[0] == QLatin1Char('1') ? Qt::Checked : Qt::Unchecked);
    }

    // Passes two of the four switches: the first goes to 1 and the second to 0, while the third
    // and fourth keep 0 and 1, which gives 1001.
    void savesTheGivenSwitchesOnly()
    {
        CAdoConn conn;
        QList<DisplaySwitch> sw{{QStringLiteral("显示商品编码"), true}, {QStringLiteral("显示货号"), false}};
        QString error;
        QVERIFY2(displayswitches::save(conn, QStringLiteral("xiaoshou"), sw, &error), qPrintable(error));
        QCOMPARE(state("1", "xiaoshou"), QStringLiteral("1001"));
    }
};

MIRL_TEST_MAIN(TestFuzhu)
#include "tst_fuzhu.moc"

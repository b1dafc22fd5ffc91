// Setting up every database twice (the second run changes nothing), and the
// default rows of the settings template that a new account copies.
#include "app/MirlApp.h"
#include "app/Shezhi.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/InitDb.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <future>
#include <thread>
#include <QSqlRecord>
#include <QtTest>

// Qt Test runs these slots in the order they are declared, on the one database in db, so later
// tests read what earlier ones left. The template checks, for example, need the tables and rows
// written by the initdb::run calls further up.
class TestInitDb : public QObject {
    Q_OBJECT

    TestDb db;

    // Collects the first field of each row as text, in the order the query returns them, so a
    // caller that compares positions must add its own ORDER BY. The callback returns true to go on
    // to the next row.
    QStringList column(const QString& sql)
    {
        CAdoConnQtsys qtsys;
        QStringList out;
        qtsys.ForEach(Sql(sql), [&](const QSqlRecord& r) {
            out << r.value(0).toString();
            return true;
        });
        return out;
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP(db); }
    void cleanupTestCase() { db.tearDown(); }

    void secondRunChangesNothing()
    {
        QStringList log;
        QString err;
        QVERIFY2(initdb::run(&log, &err), qPrintable(err));
        // The first run has to have created something, which is why this test stands before the
        // others that call initdb::run.
        QVERIFY(log.join('\n').contains("dian.shangpin"));
        QVERIFY(QFile::exists(CAdoConnQtsys::path()));
        QVERIFY(QFile::exists(CAdoConnPrint::path()));
        QVERIFY(QFile::exists(CAdoConnZhazhang::folder() + "zhazhang.db"));
        // Emptied so that the comparison below sees only what the second run logs.
        log.clear();
        QVERIFY2(initdb::run(&log, &err), qPrintable(err));
        QCOMPARE(log, QStringList());
    }

    // Another program holds a write transaction on the store (a till on the
    // embedded files; a computer setting up the server): the start-up's
    // schema check waits for it and then goes through, instead of failing.
    void startWaitsForAWriter()
    {
        QString err;
        // Brings the schema up to date first, so that the timed run has only its check to do and
        // the writer finds the shangpin table it updates.
        QVERIFY2(initdb::run(nullptr, &err), qPrintable(err));
        const ConnectionSettings s = db.settings();
        // Carries the writer's outcome to this thread: an empty text means the lock is held,
        // anything else is the error.
        std::promise<QString> holding;
        std::future<QString> held = holding.get_future();
        std::thread writer([&s, &holding] {
            const QString name = QStringLiteral("other-writer");
            QString why;
            {
                // Opened inside the thread because Qt allows a connection to be used only by the
                // thread that created it. The enclosing block destroys the connection and query
                // objects before removeDatabase, which warns about a connection still in use
                // otherwise.
                QSqlDatabase other = QSqlDatabase::addDatabase(s.engine == Engine::PostgreSQL ? "QPSQL" : "QSQLITE", name);
                if (s.engine == Engine::PostgreSQL) {
                    other.setHostName(s.host);
                    other.setPort(s.port);
                    other.setDatabaseName(s.database);
                    other.setUserName(s.user);
                    other.setPassword(s.password);
                } else {
                    other.setDatabaseName(s.sqliteFolder + QStringLiteral("dian.db"));
                }
                QSqlQuery q(other);
                // On PostgreSQL the advisory lock lasts until its transaction ends. On SQLite,
                // BEGIN IMMEDIATE takes the write lock at once, and the update assigns a column to
                // itself, so it writes without altering any value.
                const bool locked = other.open()
                    && (s.engine == Engine::PostgreSQL
                            ? q.exec("BEGIN") && q.exec("SELECT pg_advisory_xact_lock(74630517)")
                            : q.exec("BEGIN IMMEDIATE") && q.exec("UPDATE shangpin SET spming=spming"));
                // Set whether or not the lock was taken, since held.get() blocks until a value
                // arrives. Both error texts are joined because either the opening or a statement
                // may have failed.
                holding.set_value(locked ? QString() : q.lastError().text() + other.lastError().text());
                if (locked) {
                    QThread::msleep(1500);
                    q.exec("COMMIT");
                }
                other.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        const QString why = held.get();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QElapsedTimer waited;
        // Started only after the writer has reported its lock, so the measured time covers the
        // run's wait and not the thread's start.
        waited.start();
        const bool started = initdb::run(nullptr, &err);
        const qint64 ms = waited.elapsed();
        writer.join();
        QVERIFY2(started, qPrintable(err));
        // The writer sleeps 1500 ms after reporting, and the clock starts slightly later than that
        // report. The limit of 1000 ms leaves room for this while still failing a run that did not
        // wait.
        QVERIFY2(ms >= 1000, qPrintable(QString::number(ms)));
    }

    // "--help" lists how to set up a server's schema, and needs no display.
    void helpListsInitDb()
    {
        QCommandLineParser cli;
        initdb::addOptions(cli);
        QVERIFY2(cli.helpText().contains("--init-db"), qPrintable(cli.helpText()));
        QVERIFY(cli.helpText().contains("--settings <FILE>"));
        // No server credentials are built in: an empty password is the client library's to find.
        QVERIFY2(cli.helpText().contains(".pgpass") && cli.helpText().contains("PGPASSWORD"), qPrintable(cli.helpText()));
        // Writable arrays, because argv holds plain char pointers and a string literal does not
        // convert to one.
        char program[] = "mirl", help[] = "--help";
        char* argv[] = {program, help};
        QVERIFY(initdb::requested(2, argv));
    }

    // The set-up command a refusal shows works on the databases of this run:
    // it names a settings file other than the default one, as a shell takes it.
    void setUpCommandNamesTheSettingsFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("command");
        QTest::newRow("default file") << ConnectionSettings::defaultFile() << "mirl --init-db";
        QTest::newRow("no file") << "" << "mirl --init-db";
        QTest::newRow("another file") << "/srv/store/mirl.ini" << "mirl --init-db --settings /srv/store/mirl.ini";
        // Blanks force single quotes. An apostrophe cannot stand inside them, so the quote is
        // closed, an escaped apostrophe added and the quote opened again: it's turns into it'\''s.
        QTest::newRow("a path with blanks") << "/srv/my store/it's.ini"
                                            << "mirl --init-db --settings '/srv/my store/it'\\''s.ini'";
    }
    void setUpCommandNamesTheSettingsFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, command);
        ConnectionSettings s;
        s.fileName = file;
        QCOMPARE(initdb::setUpCommand(s), command);
    }

    // The restart after an initialisation comes back on the settings file
    // this run uses, not on the default one (perhaps another database).
    void restartKeepsTheSettingsFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("other.ini"));
        // The file does not exist yet at this point; save() below creates it with the changed
        // database name.
        ConnectionSettings chosen = ConnectionSettings::load(file);
        chosen.database = QStringLiteral("other_store");
        QVERIFY(chosen.save());
        QCommandLineParser cli;
        const initdb::Options opts = initdb::addOptions(cli);
        // The parser takes the first list entry for the program name and skips it, so a name is
        // put before the restart arguments.
        QVERIFY(cli.parse(QStringList{QStringLiteral("mirl")} + initdb::restartArguments(ConnectionSettings::load(file))));
        const ConnectionSettings back = ConnectionSettings::load(cli.value(opts.settings));
        // Canonical paths make two spellings of the same file, such as one through a symbolic
        // link, compare equal.
        QCOMPARE(QFileInfo(back.fileName).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
        QCOMPARE(back.database, QStringLiteral("other_store"));
    }

    void unreachableServerIsReported()
    {
        // Both the port and the folder are spoilt in this copy, so the run fails whichever engine
        // the tests use.
        ConnectionSettings bad = db.settings();
        bad.port = 1;                                     // nothing listens there
        bad.sqliteFolder = "/proc/no-such-folder/";       // cannot be made
        theApp.useSettings(bad);
        QString err;
        QVERIFY(!initdb::run(nullptr, &err));
        QVERIFY2(err.contains(db.isPostgres() ? "无法连接数据库服务器" : "无法打开数据文件"), qPrintable(err));
        // The settings are shared by the whole program, so the working ones must be back before
        // the next test touches the database.
        theApp.useSettings(db.settings());
    }

    void templateHoldsEverySetting_data()
    {
        QTest::addColumn<QString>("lei");
        QTest::addColumn<QStringList>("options");
        // Shared by five of the groups below; xiaoshou adds two more to it.
        const QStringList eight{"显示商品编码", "显示货号", "显示商品类别", "显示辅助类别", "显示产地", "显示规格",
                                "显示商品备注", "自动记忆价格"};
        QTest::newRow("jintuihuo") << "jintuihuo" << eight;
        QTest::newRow("xiaoshou") << "xiaoshou" << eight + QStringList{"成交价抹零", "销售发送短信"};
        QTest::newRow("diaobo") << "diaobo" << eight;
        QTest::newRow("pandian") << "pandian" << eight;
        QTest::newRow("sunyi") << "sunyi" << eight;
        QTest::newRow("lingshou") << "lingshou"
                                  << QStringList{"显示商品编码", "显示货号", "显示商品类别", "显示辅助类别", "显示规格",
                                                 "显示产地", "允许修改销售门店", "允许修改成交价", "允许修改折扣",
                                                 "直接结存过账", "开票打开钱箱", "允许自动修改总折扣", "成交价抹零",
                                                 "会员发送短信"};
        QTest::newRow("lingshoutui") << "lingshoutui"
                                     << QStringList{"允许修改销售门店", "允许修改退货价", "允许修改折扣",
                                                    "凭收银小票予以退货", "开票打开钱箱", "允许自动修改总折扣",
                                                    "成交价抹零"};
        QTest::newRow("xiaopiao") << "xiaopiao"
                                  << QStringList{"商品标题显示编码", "商品标题显示货号", "商品标题显示辅助类别",
                                                 "显示会员信息", "商品标题显示类别"};
        QTest::newRow("chongzhi") << "chongzhi" << QStringList{"充值发送短信"};
        QTest::newRow("duihuan") << "duihuan" << QStringList{"兑换发送短信"};
    }
    void templateHoldsEverySetting()
    {
        QFETCH(QString, lei);
        QFETCH(QStringList, options);
        CAdoConnQtsys qtsys;
        const QStringList have = column("SELECT ming FROM shezhi WHERE lei='" + lei + "'");
        // Looks only for presence, so neither the order of the options nor additional rows in the
        // group matter.
        for (const QString& o : options)
            QVERIFY2(have.contains(o), qPrintable(lei + ": " + o));
    }

    void productSwitchesLieInTheirOrder()
    {
        // Compares the whole list, so a missing, extra or moved switch fails here.
        QCOMPARE(column("SELECT ming FROM shezhi WHERE lei='shangpin' ORDER BY sid"),
                 (QStringList{"商品编码", "货号", "辅助类别", "规格", "零售价", "折扣", "会员价", "批发价"}));
    }

    void templateHoldsEveryFunction()
    {
        // Every fragment but the last ends in a blank, which keeps the names apart when the
        // literals are joined. A blank at the very end would give split an empty extra name.
        const QStringList names = QString("仓库信息 付款单 会员信息 会员充值 会员充值消费明细 会员卡类型 会员消费明细 "
                                          "会员积分处理 会员积分处理明细 修改密码 单位信息 单位客户销售状况 单据模板 "
                                          "单据流水 单据红冲 单据草稿 单据零售结存 发送短信 员工信息 商品信息 "
                                          "商品类别设置 商品销售利润分析 商品销售按月分析 商品销售明细 商品销售状况 "
                                          "客户信息 库存分类汇总 库存变动明细 库存报警 库存状况 库存盘点 库存阶段汇总 "
                                          "扎帐列表 报损单 报溢单 支出科目 收入科目 收款单 收银小票设置 更换操作员 "
                                          "服务中心 期初商品库存 期初应收应付 期初开账 期初支出信息 期初收入信息 "
                                          "期末扎帐 用户登录日志 盘点单 短信模板 调拨单 财务往来明细 财务收支利润表 "
                                          "财务明细账本 进货单 进货订单 进货订单查询 退货单 配置销售单据 销售业绩 "
                                          "销售单 销售换货单 销售订单 销售订单查询 销售退货单 门店信息 零售单 零售退货单")
                                      .split(' ');
        // Guards the list above: a lost blank would merge two names and leave 67. With 68 distinct
        // names, 68 rows and each name found, the table holds exactly these.
        QCOMPARE(names.size(), 68);
        const QStringList have = column("SELECT ming FROM qxlei");
        QCOMPARE(have.size(), 68);
        for (const QString& n : names)
            QVERIFY2(have.contains(n), qPrintable(n));
        // The default rights of a new user need these levels offered.
        QCOMPARE(column("SELECT dayin FROM qxlei WHERE ming='会员信息'"), QStringList{"2"});
        QCOMPARE(column("SELECT caozuo FROM qxlei WHERE ming='期末扎帐'"), QStringList{"3"});
    }

    void templateHoldsTheFixedAccountsAndTexts()
    {
        const QStringList codes = column("SELECT bianhao FROM kemu");
        for (const char* c : {"S001", "S002", "S003", "S005", "Z001", "Z002", "Z003"})
            QVERIFY2(codes.contains(c), c);
        // Counts only rows with moren=1, so a code that exists without that flag, which the loop
        // above accepts, is not counted.
        QCOMPARE(column("SELECT count(*) FROM kemu WHERE moren=1 AND bianhao IN "
                        "('S001','S002','S003','S005','Z001','Z002','Z003')"),
                 QStringList{"7"});
        const QStringList placeholders = column("SELECT neirong FROM dx_moban WHERE ming='会员消费'");
        // Checked before first() is called, which must not be used on an empty list.
        QCOMPARE(placeholders.size(), 1);
        for (const char* p : {"{客户}", "{时间}", "{消费金额}", "{现有余额}", "{获得积分}", "{累计积分}"})
            QVERIFY2(placeholders.first().contains(QString::fromUtf8(p)), p);
        for (const char* m : {"销售发货", "会员充值", "积分兑换"})
            QCOMPARE(column(QString("SELECT count(*) FROM dx_moban WHERE ming='%1'").arg(m)), QStringList{"1"});
        QCOMPARE(column("SELECT lei FROM xiaopiao ORDER BY xpid"), (QStringList{"销售", "退货"}));
        QCOMPARE(column("SELECT fangshi FROM spxsfangshi"), QStringList{"现金付款"});
        QVERIFY(!column("SELECT ming FROM jldanwei").isEmpty());
    }

    void settingsServiceReadsAndWritesTheAccountsRows()
    {
        CAdoConn conn;
        // Must come before the insert: the statement uses :userid without binding it, so the value
        // comes from the connection.
        conn.setUserId("5");
        QVERIFY(conn.ExecuteSQL(Sql("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES "
                                    "(:userid, 'xiaoshou', '显示货号', 0), (:userid, 'xiaoshou', '成交价抹零', 1)")));
        Shezhi s(conn);
        QVERIFY(s.isOn("xiaoshou", "成交价抹零"));
        QVERIFY(!s.isOn("xiaoshou", "显示货号"));
        QVERIFY(!s.isOn("xiaoshou", "没有的选项"));  // a missing row reads as off
        // The fallback is 7 rather than 0 so that it cannot be mistaken for a switch that is off.
        QCOMPARE(s.value("xiaoshou", "没有的选项", 7), 7);
        QString err;
        // Flips the two switches in opposite directions in one call, from 0 to 1 and from 1 to 0,
        // so writing one value to both would show.
        QVERIFY2(s.set({{"xiaoshou", "显示货号", true}, {"xiaoshou", "成交价抹零", false}}, &err), qPrintable(err));
        QVERIFY(s.isOn("xiaoshou", "显示货号"));
        QVERIFY(!s.isOn("xiaoshou", "成交价抹零"));
        // Still two rows: set() changed the existing ones and added none.
        QCOMPARE(s.group("xiaoshou").size(), 2);
        // Another account's switches are not touched.
        CAdoConn other;
        other.setUserId("6");
        QVERIFY(Shezhi(other).group("xiaoshou").isEmpty());
        QCOMPARE(Shezhi::templateDefault("shangpin", "批发价"), 1);
    }
};

MIRL_TEST_GUILESS_MAIN(TestInitDb)
#include "tst_initdb.moc"

// The data layer on both engines: bound values, the account rule, units of
// work across catalogs, concurrent keys, periods, paging and reconnection.
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/Dialect.h"
#include "data/Paging.h"
#include "data/UnitOfWork.h"
#include "documents/ValuesRows.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <QSqlRecord>
#include <QtTest>
#include <thread>

class TestDataAccess : public QObject {
    Q_OBJECT

    TestDb db;

    void ddl(const QString& text)
    {
        QSqlQuery q(Database::connection(Database::centralName()));
        QVERIFY2(q.exec(text), qPrintable(q.lastError().text() + " in " + text));
    }

    qint64 count(const QString& table)
    {
        CAdoConnYonghu any;  // no account rule: counts all rows
        return any.Scalar(Sql(QStringLiteral("SELECT count(*) FROM ") + table)).toLongLong();
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        CAdoConn conn;
        conn.Connect();
        QVERIFY2(conn.isConnected(), qPrintable(conn.lastError()));
        QCOMPARE(theApp.m_bConnected, 1);
    }
    void cleanupTestCase() { db.tearDown(); }

    // No server password is built in: with an empty one in the settings the
    // client library takes it from its own places, here a password file.
    void emptyPasswordComesFromThePasswordFile()
    {
        if (!db.isPostgres())
            QSKIP("the embedded default has no server credentials");
        const ConnectionSettings own = db.settings();
        QVERIFY(ConnectionSettings().user.isEmpty() && ConnectionSettings().password.isEmpty());
        const QString role = QStringLiteral("mirl_pgpass_user"), secret = QStringLiteral("from-the-pgpass-file");
        ddl(QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN PASSWORD '%2'; EXCEPTION WHEN duplicate_object THEN NULL; END $$")
                .arg(role, secret));
        QTemporaryDir dir;
        QFile pgpass(dir.filePath(QStringLiteral("pgpass")));
        QVERIFY(pgpass.open(QIODevice::WriteOnly));
        pgpass.write(QStringLiteral("%1:%2:%3:%4:%5\n").arg(own.host).arg(own.port).arg(own.database, role, secret).toUtf8());
        pgpass.close();
        QVERIFY(pgpass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QByteArray before = qgetenv("PGPASSFILE");
        qputenv("PGPASSFILE", pgpass.fileName().toLocal8Bit());
        ConnectionSettings s = own;
        s.user = role;
        s.password.clear();
        Database::configure(s);
        QString error;
        const bool opened = Database::openCentral(QStringLiteral("pgpass"), &error);
        QString used;
        if (opened) {
            // The password the client library sent: libpq's own answer.
            using PQpassFn = char* (*)(const void*);
            void* lib = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
            const auto pqPass = lib ? reinterpret_cast<PQpassFn>(dlsym(lib, "PQpass")) : nullptr;
            const QVariant handle = Database::connection(QStringLiteral("pgpass")).driver()->handle();
            if (pqPass && handle.isValid())
                used = QString::fromUtf8(pqPass(*static_cast<void* const*>(handle.constData())));
        }
        Database::close(QStringLiteral("pgpass"));
        Database::configure(own);
        if (before.isEmpty())
            qunsetenv("PGPASSFILE");
        else
            qputenv("PGPASSFILE", before);
        QVERIFY2(opened, qPrintable(error));
        QCOMPARE(used, secret);
    }

    void init()
    {
        theApp.m_strUserId = QStringLiteral("1");
        CAdoConnYonghu any;
        QVERIFY(any.ExecuteSQL(Sql("DELETE FROM dian.mingxi")));
        QVERIFY(any.ExecuteSQL(Sql("DELETE FROM yonghu.rizhi")));
    }

    void boundTextIsStoredExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote") << QStringLiteral("O'Brien's");
        QTest::newRow("closing statement") << QStringLiteral("x'); DELETE FROM dian.mingxi; --");
        QTest::newRow("wildcards") << QStringLiteral("100%_off");
        QTest::newRow("backslashes") << QStringLiteral("C:\\temp\\'\\\\");
        QTest::newRow("chinese") << QStringLiteral("可口可乐 '经典' 500ml");
    }
    void boundTextIsStoredExactly()
    {
        QFETCH(QString, text);
        CAdoConn conn;
        QVERIFY(conn.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", QStringLiteral("other")}}, "mxid") > 0);
        const qint64 id = conn.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", text}}, "mxid");
        QVERIFY(id > 0);
        QCOMPARE(count("dian.mingxi"), 2);

        CRecordset rs = conn.GetRecordSet(Sql("SELECT mxid, beizhu FROM dian.mingxi WHERE beizhu=:m AND userid=:userid").bind("m", text));
        QCOMPARE(rs.GetRecordCount(), 1);
        QCOMPARE(rs.GetCollect("beizhu"), text);
        QCOMPARE(rs.toInt("mxid"), id);

        // A contains-search for the typed text finds exactly that row.
        const Sql like = Sql(QStringLiteral("SELECT mxid FROM dian.mingxi WHERE beizhu %1 :p%2 AND userid=:userid")
                                 .arg(dialect::likeOp(conn.engine()), dialect::kEscape))
                             .bind("p", dialect::containsPattern(text));
        rs = conn.GetRecordSet(like);
        QCOMPARE(rs.GetRecordCount(), 1);
        QCOMPARE(rs.toInt("mxid"), id);
    }

    void wildcardsMatchOnlyThemselves()
    {
        CAdoConn conn;
        for (const char* m : {"50% off", "500 off", "a_b", "axb"})
            QVERIFY(conn.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", QString::fromUtf8(m)}}, "mxid") > 0);
        auto find = [&](const QString& typed) {
            CRecordset rs = conn.GetRecordSet(Sql(QStringLiteral("SELECT beizhu FROM dian.mingxi WHERE beizhu %1 :p%2 AND userid=:userid")
                                                      .arg(dialect::likeOp(conn.engine()), dialect::kEscape))
                                                  .bind("p", dialect::containsPattern(typed)));
            QStringList out;
            for (; !rs.IsEOF(); rs.MoveNext())
                out << rs.GetCollect("beizhu");
            return out;
        };
        QCOMPARE(find(QStringLiteral("0%")), QStringList{QStringLiteral("50% off")});
        QCOMPARE(find(QStringLiteral("a_")), QStringList{QStringLiteral("a_b")});
        QCOMPARE(find(QStringLiteral("5 off")).size(), 2);  // blank: anything between
    }

    void storeStatementWithoutAccountIsRefused()
    {
        ScriptedPrompter prompts;
        CAdoConn conn;
        QVERIFY(conn.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", "a"}}, "mxid") > 0);
        CAdoConn otherAccount;
        otherAccount.setUserId(QStringLiteral("2"));
        QVERIFY(otherAccount.Insert("dian.mingxi", {{"userid", 2}, {"beizhu", "b"}}, "mxid") > 0);
        QVERIFY(!conn.ExecuteSQL(Sql("DELETE FROM dian.mingxi")));
        QVERIFY(prompts.last().contains(QStringLiteral("userid")));
        QCOMPARE(count("dian.mingxi"), 2);
        QVERIFY(conn.GetRecordSet(Sql("SELECT * FROM dian.mingxi")).GetRecordCount() == 0);

        // With the placeholder, only the signed-in account's rows are touched.
        QVERIFY(conn.ExecuteSQL(Sql("DELETE FROM dian.mingxi WHERE userid=:userid")));
        QCOMPARE(count("dian.mingxi"), 1);
    }

    void insertAlwaysCarriesTheAccount()
    {
        theApp.m_strUserId = QStringLiteral("7");
        CAdoConn conn;
        // A caller that tries to write another account's id gets its own.
        const qint64 id = conn.Insert("dian.mingxi", {{"userid", 99}, {"beizhu", "x"}}, "mxid");
        QVERIFY(id > 0);
        CAdoConnYonghu any;
        QCOMPARE(any.Scalar(Sql("SELECT userid FROM dian.mingxi WHERE mxid=:id").bind("id", id)).toLongLong(), 7);
        // So does one that binds the placeholder itself, kept or planned for its values.
        for (const bool planned : {false, true}) {
            QVERIFY(conn.ExecuteSQL(Sql("INSERT INTO dian.mingxi (userid, beizhu) VALUES (:userid, :b)")
                                        .bind("userid", 99).bind("b", "y").planForValues(planned)));
            QCOMPARE(conn.Scalar(Sql("SELECT max(userid) FROM dian.mingxi WHERE beizhu=:b AND userid=:userid").bind("userid", 99).bind("b", "y"))
                         .toLongLong(), 7);
        }
        QCOMPARE(any.Scalar(Sql("SELECT count(*) FROM dian.mingxi WHERE userid=:u").bind("u", 99)).toLongLong(), 0);
    }

    // Multi-row inserts: rows of one column set share a statement, as many
    // as the parameters allow, each numbering its own values; the store
    // fills the account itself. The texts and what they store stay as they
    // were written when the statements were made with string lists, but for
    // the account on SQLite: :userid in a statement's first row, and in each
    // row after it a placeholder of its own bound to the same account (Qt's
    // SQLite driver finds every value by its name once a name comes twice).
    void multiRowInsertsGroupSplitAndNumberTheirValues()
    {
        theApp.m_strUserId = QStringLiteral("3");
        QList<QVariantMap> rows;
        for (int i = 0; i < 130; ++i) {
            QVariantMap r{{"userid", 99}, {"lei", QStringLiteral("probe")}, {"ming", QStringLiteral("m%1").arg(i)}};
            if (i % 13 != 5)
                r.insert(QStringLiteral("canshu"), i);  // every 13th row has a shape of its own
            rows << r;
        }
        // The statements expected, made the plain way: the rows of each
        // shape in their order, split by the connection's parameter limit.
        const auto expected = [&](bool bindsAccount, int limit) {
            QList<QPair<QString, QList<QPair<QString, QVariant>>>> out;
            for (const bool full : {true, false}) {
                QList<QVariantMap> group;
                for (const QVariantMap& r : rows)
                    if (r.contains(QStringLiteral("canshu")) == full)
                        group << r;
                const QStringList cols = group.first().keys();
                const int per = limit / int(cols.size());
                for (int from = 0; from < group.size(); from += per) {
                    QStringList tuples;
                    QList<QPair<QString, QVariant>> binds;
                    int row = 0, values = 0;
                    for (const QVariantMap& r : group.mid(from, per)) {
                        QStringList holders;
                        for (const QString& c : cols) {
                            if (bindsAccount && c == QLatin1String("userid") && (row == 0 || db.isPostgres())) {
                                holders << QStringLiteral(":userid");
                                continue;
                            }
                            if (bindsAccount && c == QLatin1String("userid")) {
                                holders << QStringLiteral(":u%1").arg(row);
                                binds.append({holders.last(), qint64(3)});
                                continue;
                            }
                            holders << QStringLiteral(":r%1").arg(values++);
                            binds.append({holders.last(), r.value(c)});
                        }
                        tuples << QLatin1Char('(') + holders.join(QLatin1Char(',')) + QLatin1Char(')');
                        ++row;
                    }
                    out.append({QStringLiteral("INSERT INTO dian.shezhi (%1) VALUES %2").arg(cols.join(QLatin1Char(',')), tuples.join(QLatin1Char(','))),
                                binds});
                }
            }
            return out;
        };
        const auto compare = [&](AdoConnBase& conn, bool bindsAccount) {
            QList<Sql> made;
            QVERIFY2(conn.InsertRowsStatements(QStringLiteral("dian.shezhi"), rows, &made), qPrintable(conn.lastError()));
            const auto want = expected(bindsAccount, conn.parameterLimit());
            QCOMPARE(made.size(), want.size());
            for (int k = 0; k < made.size(); ++k) {
                QCOMPARE(made[k].text(), want[k].first);
                QCOMPARE(made[k].binds(), want[k].second);
            }
        };
        CAdoConn conn;
        compare(conn, true);
        CAdoConnYonghu any;  // no account rule: the account is a value like the others
        compare(any, false);

        QVERIFY2(conn.InsertRows(QStringLiteral("dian.shezhi"), rows), qPrintable(conn.lastError()));
        const CRecordset stored = any.GetRecordSet(
            Sql("SELECT ming, canshu, userid FROM dian.shezhi WHERE lei='probe' ORDER BY sid"));
        QCOMPARE(stored.GetRecordCount(), int(rows.size()));
        // Inserted shape by shape, in the order the shapes first came: the
        // full rows, then the others.
        QList<int> order;
        for (const bool full : {true, false})
            for (int i = 0; i < rows.size(); ++i)
                if ((i % 13 != 5) == full)
                    order << i;
        for (int k = 0; k < stored.GetRecordCount(); ++k) {
            const int at = order[k];
            QCOMPARE(stored.textAt(k, 0), QStringLiteral("m%1").arg(at));
            QCOMPARE(stored.at(k, 1).toInt(), at % 13 == 5 ? 0 : at);  // the column's default where none was given
            QCOMPARE(stored.at(k, 2).toInt(), 3);
        }
        QVERIFY(any.ExecuteSQL(Sql("DELETE FROM dian.shezhi WHERE lei='probe'")));
    }

    // A typed VALUES list names each value once, by row and column.
    void valuesListNamesEachValueByRowAndColumn()
    {
        Sql sql;
        const QString list = sqlrows::valuesRows(sql, {QStringLiteral("VARCHAR"), QStringLiteral("BIGINT")},
                                                 {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}});
        QCOMPARE(list, QStringLiteral("(CAST(:v0_0 AS VARCHAR),CAST(:v0_1 AS BIGINT)),(CAST(:v1_0 AS VARCHAR),CAST(:v1_1 AS BIGINT))"));
        const QList<QPair<QString, QVariant>> binds{{":v0_0", QStringLiteral("a")}, {":v0_1", 1}, {":v1_0", QStringLiteral("b")}, {":v1_1", 2}};
        QCOMPARE(sql.binds(), binds);
    }

    // The names of the first rows and columns are made once for the
    // process; past them each is made anew: every value named by its own
    // row and column on both sides of that edge.
    void valuesListNamesPastTheNamesMadeOnce()
    {
        constexpr int rows = 130, columns = 26;
        QList<QVariantList> values;
        for (int r = 0; r < rows; ++r) {
            QVariantList row;
            for (int c = 0; c < columns; ++c)
                row << r * 1000 + c;
            values << row;
        }
        Sql sql;
        const QString list = sqlrows::valuesRows(sql, QStringList(columns, QStringLiteral("BIGINT")), values);
        QCOMPARE(sql.binds().size(), rows * columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const QPair<QString, QVariant>& b = sql.binds()[r * columns + c];
                QCOMPARE(b.first, QStringLiteral(":v%1_%2").arg(r).arg(c));
                QCOMPARE(b.second.toInt(), r * 1000 + c);
            }
        QVERIFY(list.endsWith(QStringLiteral("CAST(:v129_25 AS BIGINT))")));
    }

    void failedUnitLeavesNothingAcrossCatalogs()
    {
        ScriptedPrompter prompts;
        CAdoConn store;
        CAdoConnYonghu accounts;
        QString error;
        const bool ok = runUnit(store, [&](QString*) {
            if (store.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", "half"}}, "mxid") <= 0) return false;
            if (!accounts.ExecuteSQL(Sql("INSERT INTO yonghu.rizhi (yhid, neirong) VALUES (1, :m)").bind("m", "half")))
                return false;
            // Fails half-way: the table does not exist.
            return store.ExecuteSQL(Sql("UPDATE dian.no_such_table SET x=1 WHERE userid=:userid"));
        }, &error);
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        QVERIFY(prompts.messages.isEmpty());  // the unit reports once, its caller decides
        QCOMPARE(count("dian.mingxi"), 0);
        QCOMPARE(count("yonghu.rizhi"), 0);

        // And a committed unit keeps both.
        QVERIFY(runUnit(store, [&](QString*) {
            return store.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", "whole"}}, "mxid") > 0
                && accounts.ExecuteSQL(Sql("INSERT INTO yonghu.rizhi (yhid, neirong) VALUES (1, 'whole')"));
        }, &error));
        QCOMPARE(count("dian.mingxi"), 1);
        QCOMPARE(count("yonghu.rizhi"), 1);
    }

    void nestedUnitJoinsOuter()
    {
        CAdoConn conn;
        {
            UnitOfWork outer(conn);
            QVERIFY(outer.isActive());
            QVERIFY(conn.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", "outer"}}, "mxid") > 0);
            {
                UnitOfWork inner(conn);
                QVERIFY(conn.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", "inner"}}, "mxid") > 0);
                // left without commit: dooms the outer unit
            }
            QVERIFY(!outer.commit());
        }
        QCOMPARE(count("dian.mingxi"), 0);
        {
            UnitOfWork outer(conn);
            {
                UnitOfWork inner(conn);
                QVERIFY(conn.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", "inner"}}, "mxid") > 0);
                QVERIFY(inner.commit());
            }
            QVERIFY(outer.commit());
        }
        QCOMPARE(count("dian.mingxi"), 1);
    }

    // Work that must follow a commit (telling the screens what changed) runs
    // once the outermost unit has committed, once a key, and never for a unit
    // that rolled back, whether it failed itself or an outer unit it joined did.
    void workAfterCommitFollowsOnlyACommit()
    {
        CAdoConn conn;
        QStringList ran;
        const auto after = [&](const QString& key) {
            UnitOfWork::afterCommit(conn, key, [&ran, &conn, key] {
                ran << key + (UnitOfWork::inUnit(conn.connectionName()) ? QStringLiteral(" inside") : QString());
            });
        };
        const auto insert = [&] { return conn.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", "x"}}, "mxid") > 0; };
        QString error;

        QVERIFY(runUnit(conn, [&](QString*) {
            after("a");
            after("b");
            after("a");
            return insert() && ran.isEmpty();
        }, &error));
        QCOMPARE(ran, (QStringList{"a", "b"}));
        QCOMPARE(count("dian.mingxi"), 1);

        ran.clear();
        QVERIFY(!runUnit(conn, [&](QString*) {
            after("failed");
            return insert() && conn.ExecuteSQL(Sql("UPDATE dian.no_such_table SET x=1 WHERE userid=:userid"));
        }, &error));
        QVERIFY(ran.isEmpty());

        // A joined unit's commit is not the commit: the outer one decides.
        for (const bool outerCommits : {false, true}) {
            ran.clear();
            {
                UnitOfWork outer(conn);
                QVERIFY(runUnit(conn, [&](QString*) {
                    after("joined");
                    return insert();
                }, &error));
                QVERIFY(ran.isEmpty());
                if (outerCommits)
                    QVERIFY(outer.commit());
            }
            QCOMPARE(ran, outerCommits ? QStringList{"joined"} : QStringList());
        }
        QCOMPARE(count("dian.mingxi"), 2);

        // A unit after a rolled-back one starts with nothing to run.
        ran.clear();
        QVERIFY(runUnit(conn, [&](QString*) { return insert(); }, &error));
        QVERIFY(ran.isEmpty());

        after("outside");
        QCOMPARE(ran, QStringList{"outside"});
    }

    void concurrentInsertsGetDistinctKeys()
    {
        const int perThread = 40;
        QVector<qint64> keys[2];
        auto worker = [&](int t) {
            CAdoConn conn(QStringLiteral("worker%1").arg(t));
            conn.setUserId(QStringLiteral("1"));
            for (int i = 0; i < perThread; ++i) {
                QString err;
                qint64 id = 0;
                runUnit(conn, [&](QString*) {
                    id = conn.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", QStringLiteral("t%1-%2").arg(t).arg(i)}}, "mxid");
                    return id > 0;
                }, &err, 50);
                keys[t].append(id);
            }
            Database::closeAll();
        };
        ScriptedPrompter quiet;
        std::thread a(worker, 0), b(worker, 1);
        a.join();
        b.join();
        QSet<qint64> all;
        for (auto& k : keys)
            for (qint64 id : k) {
                QVERIFY(id > 0);
                all.insert(id);
            }
        QCOMPARE(all.size(), 2 * perThread);
        QCOMPARE(count("dian.mingxi"), 2 * perThread);
    }

    void periodIncludesWholeLastDay_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("inside");
        QTest::newRow("first second") << "2026-03-01 00:00:00" << true;
        QTest::newRow("last second") << "2026-03-31 23:59:59" << true;
        QTest::newRow("fraction of the last second") << "2026-03-31 23:59:59.750" << true;
        QTest::newRow("next day") << "2026-04-01 00:00:00" << false;
        QTest::newRow("day before") << "2026-02-28 23:59:59" << false;
    }
    void periodIncludesWholeLastDay()
    {
        QFETCH(QString, time);
        QFETCH(bool, inside);
        if (db.isPostgres() && time.contains(QLatin1Char('.')))
            QSKIP("PostgreSQL's time columns hold whole seconds");
        CAdoConn conn;
        QVERIFY(conn.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", "p"}, {"shijian", time}}, "mxid") > 0);
        const auto p = dialect::Period::days(QDate(2026, 3, 1), QDate(2026, 3, 31));
        const qint64 n = conn.Scalar(Sql("SELECT count(*) FROM dian.mingxi WHERE shijian>=:f AND shijian<:t AND userid=:userid")
                                         .bind("f", p.from).bind("t", p.toExclusive)).toLongLong();
        QCOMPARE(n, inside ? 1 : 0);
    }

    void serverTimeAndMonth()
    {
        CAdoConn conn;
        const QString now = dialect::timeText(conn.Scalar(Sql(QStringLiteral("SELECT %1 WHERE :userid=:userid").arg(dialect::nowExpr(conn.engine())))));
        QCOMPARE(now.size(), 19);
        QVERIFY(qAbs(QDateTime::fromString(now, dialect::kTimeFormat).secsTo(QDateTime::currentDateTime())) < 120);
        QVERIFY(conn.Insert("dian.mingxi", {{"userid", 1}, {"shijian", "2026-11-30 23:59:59"}}, "mxid") > 0);
        const auto y = dialect::yearOf(conn.engine(), "shijian"), m = dialect::monthOf(conn.engine(), "shijian");
        CRecordset rs = conn.GetRecordSet(Sql(QStringLiteral("SELECT %1 AS y, %2 AS m FROM dian.mingxi WHERE userid=:userid").arg(y, m)));
        QCOMPARE(rs.toInt("y"), 2026);
        QCOMPARE(rs.toInt("m"), 11);
    }

    // A report's statement is not compiled to machine code on the server:
    // on a large store the compiling cost more than it saved.
    void connectionCompilesNoStatement()
    {
        if (!db.isPostgres())
            QSKIP("a setting of the PostgreSQL server");
        CAdoConn conn;
        QCOMPARE(conn.Scalar(Sql(QStringLiteral("SELECT current_setting('jit') WHERE :userid=:userid"))).toString(),
                 QStringLiteral("off"));
    }

    void nullReadsAsEmptyText()
    {
        CAdoConn conn;
        // The text columns default to '': the note is stored NULL on purpose.
        QVERIFY(conn.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", QVariant(QMetaType::fromType<QString>())}}, "mxid") > 0);
        CRecordset rs = conn.GetRecordSet(Sql("SELECT beizhu, shijian FROM dian.mingxi WHERE userid=:userid"));
        QCOMPARE(rs.GetRecordCount(), 1);
        QVERIFY(rs.isNull("beizhu"));
        QCOMPARE(rs.GetCollect("beizhu"), QString());
        QCOMPARE(rs.GetCollect("no_such_column"), QString());
    }

    void pagingCoversEveryRowOnce()
    {
        CAdoConn conn;
        {
            UnitOfWork uow(conn);
            for (int i = 0; i < 250; ++i)  // many equal names: the key breaks the ties
                QVERIFY(conn.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", QStringLiteral("n%1").arg(i % 7)}, {"jine", 1.25}}, "mxid") > 0);
            CAdoConn other;
            other.setUserId(QStringLiteral("2"));
            QVERIFY(other.Insert("dian.mingxi", {{"userid", 2}, {"beizhu", "other account"}}, "mxid") > 0);
            QVERIFY(uow.commit());
        }
        PagedQuery q;
        q.columns = "a.mxid, a.beizhu";
        q.from = "dian.mingxi a";
        q.where = "a.userid=:userid AND a.beizhu<>:skip";
        q.bind("skip", "none");
        q.orderBy = "a.beizhu";
        q.key = "a.mxid";
        q.totals = "coalesce(sum(a.jine),0) AS jinej";
        CRecordset totals = fetchTotals(conn, q);
        QCOMPARE(totals.toInt("record_count"), 250);
        QCOMPARE(totals.toDouble("jinej"), 312.5);
        const PageInfo info = PageInfo::of(totals.toInt("record_count"), 100);
        QCOMPARE(info.pages, 3);
        QSet<qint64> seen;
        for (int p = 0; p < info.pages; ++p) {
            CRecordset rs = fetchPage(conn, q, p, 100);
            QCOMPARE(rs.GetRecordCount(), p < 2 ? 100 : 50);
            for (; !rs.IsEOF(); rs.MoveNext())
                seen.insert(rs.toInt("mxid"));
        }
        QCOMPARE(seen.size(), 250);
    }

    // Reads run on the statement the connection keeps prepared; a read
    // that runs the statement it is stepping through again, inside its own
    // callback (a tree walked by the same read, a value read while a list
    // is read), gets a statement of its own: both see all their rows, and
    // the outer read goes on where it was. (On PostgreSQL a read streams its
    // rows, and Qt's driver drops the rest of them when another statement
    // runs inside it, whichever statement: there callers read first.) A
    // read stopped half-way leaves its statement whole for the next one.
    void readInsideTheSameReadSeesItsOwnRows()
    {
        CAdoConn conn;
        for (int i = 1; i <= 3; ++i)
            QVERIFY(conn.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", QStringLiteral("n%1").arg(i)}, {"jine", i}}, "mxid") > 0);
        const Sql above("SELECT beizhu, jine FROM dian.mingxi WHERE userid=:userid AND jine>=:j ORDER BY jine");
        const auto namesFrom = [&](int j) { return Sql(above).bind("j", j); };
        QStringList seen;
        QVERIFY(conn.ForEach(namesFrom(1), [&](const QSqlRecord& r) {
            QStringList inner;
            const bool ok = conn.ForEach(namesFrom(r.value(1).toInt()), [&](const QSqlRecord& x) {
                inner << x.value(0).toString();
                return true;
            });
            const QString scalar = conn.Scalar(namesFrom(r.value(1).toInt())).toString();
            const CRecordset rs = conn.GetRecordSet(namesFrom(3));
            seen << QStringLiteral("%1:%2:%3:%4:%5")
                        .arg(r.value(0).toString(), inner.join(QLatin1Char(',')), scalar, rs.GetCollect("beizhu"))
                        .arg(ok);
            return true;
        }));
        QCOMPARE(seen, QStringList({"n1:n1,n2,n3:n1:n3:1", "n2:n2,n3:n2:n3:1", "n3:n3:n3:n3:1"}));
        int first = 0;
        QVERIFY(conn.ForEach(namesFrom(1), [&](const QSqlRecord&) { return ++first < 1; }));
        QStringList again;
        QVERIFY(conn.ForEach(namesFrom(2), [&](const QSqlRecord& r) {
            again << r.value(0).toString();
            return true;
        }));
        QCOMPARE(again, QStringList({"n2", "n3"}));
    }

    // Each row a read hands on carries its own values, names and nulls,
    // a null after a value and a value after a null; a record the callback
    // keeps holds the row it was handed, whatever rows come after it.
    void readRowsKeepTheirOwnValues()
    {
        CAdoConn conn;
        const QList<QVariant> memos{QStringLiteral("a"), QVariant(), QStringLiteral("c"), QVariant(), QVariant(), QStringLiteral("f")};
        for (int i = 0; i < memos.size(); ++i) {
            QVariantMap row{{"userid", 1}, {"jine", i + 1}};
            if (!memos[i].isNull())
                row.insert("beizhu", memos[i]);
            QVERIFY(conn.Insert("dian.mingxi", row, "mxid") > 0);
        }
        QList<QSqlRecord> kept;
        QVERIFY(conn.ForEach(Sql("SELECT jine, CASE WHEN beizhu='' THEN NULL ELSE beizhu END AS memo FROM dian.mingxi "
                                 "WHERE userid=:userid ORDER BY jine"),
                             [&](const QSqlRecord& r) {
                                 kept << r;
                                 return true;
                             }));
        QCOMPARE(kept.size(), memos.size());
        for (int i = 0; i < memos.size(); ++i) {
            QCOMPARE(kept[i].fieldName(1), QStringLiteral("memo"));
            QCOMPARE(kept[i].value("jine").toInt(), i + 1);
            QCOMPARE(kept[i].isNull("memo"), memos[i].isNull());
            QCOMPARE(kept[i].value("memo").toString(), memos[i].toString());
        }
    }

    // A page read whole (ReadRows, on the embedded store straight from
    // SQLite) holds what the driver's query gives: the same columns, rows,
    // value types, NULLs and texts, values bound alike, the account the
    // connection's whatever the caller bound.
    void pageReadWholeHoldsWhatTheQueryGives_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantMap>("values");
        const QString all = QStringLiteral("SELECT mxid, beizhu, jine, hong, NULL AS nil, CASE WHEN beizhu='' THEN NULL ELSE beizhu END AS memo "
                                           "FROM dian.mingxi WHERE userid=:userid");
        QTest::newRow("every kind of value") << all + QStringLiteral(" ORDER BY mxid") << QVariantMap();
        QTest::newRow("no row") << all + QStringLiteral(" AND mxid < 0") << QVariantMap();
        QTest::newRow("bound text") << all + QStringLiteral(" AND beizhu=:m") << QVariantMap{{"m", QStringLiteral("可口可乐 '经典'")}};
        QTest::newRow("bound empty text") << all + QStringLiteral(" AND beizhu=:m") << QVariantMap{{"m", QStringLiteral("")}};
        QTest::newRow("bound null text matches nothing") << all + QStringLiteral(" AND beizhu=:m") << QVariantMap{{"m", QString()}};
        QTest::newRow("bound numbers, one name twice")
            << all + QStringLiteral(" AND jine > :j AND hong=:h AND (mxid > :k OR mxid = :k) ORDER BY mxid DESC")
            << QVariantMap{{"j", 1.25}, {"h", 0}, {"k", qlonglong(0)}};
        QTest::newRow("bound date, as its text") << all + QStringLiteral(" AND shijian >= :d") << QVariantMap{{"d", QDate(2000, 1, 1)}};
        QTest::newRow("the account, not the caller's") << all << QVariantMap{{"userid", 2}};
    }
    void pageReadWholeHoldsWhatTheQueryGives()
    {
        QFETCH(QString, text);
        QFETCH(QVariantMap, values);
        CAdoConn conn;
        const QList<QVariantMap> rows{{{"userid", 1}, {"beizhu", QStringLiteral("可口可乐 '经典'")}, {"jine", 2.5}, {"hong", 1}},
                                      {{"userid", 1}, {"beizhu", QStringLiteral("")}, {"jine", 1.25}},
                                      {{"userid", 1}, {"beizhu", QStringLiteral("plain")}, {"jine", 7}},
                                      {{"userid", 2}, {"beizhu", QStringLiteral("another account")}, {"jine", 3}}};
        for (const QVariantMap& r : rows) {
            conn.setUserId(r.value("userid").toString());
            QVERIFY(conn.Insert("dian.mingxi", r, "mxid") > 0);
        }
        conn.setUserId(QStringLiteral("1"));
        Sql sql(text);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            sql.bind(it.key(), it.value());

        QStringList columns;
        QList<QList<QVariant>> expected;
        QVERIFY(conn.Read(sql, [&](QSqlQuery& q) {
            for (int c = 0; c < q.record().count(); ++c)
                columns << q.record().fieldName(c);
            while (q.next()) {
                QList<QVariant> row;
                for (int c = 0; c < columns.size(); ++c)
                    row << q.value(c);
                expected << row;
            }
        }));
        // Twice: the second run on the statement the first one kept.
        for (int run = 0; run < 2; ++run) {
            RowSet read;
            QVERIFY2(conn.ReadRows(sql, &read), qPrintable(conn.lastError()));
            QCOMPARE(read.columns, columns);
            QCOMPARE(read.rows.size(), expected.size());
            for (int r = 0; r < expected.size(); ++r)
                for (int c = 0; c < columns.size(); ++c) {
                    const QVariant& got = read.rows[r][c];
                    const QVariant& want = expected[r][c];
                    const QString where = QStringLiteral("row %1, %2: %3 (%4) against %5 (%6)")
                                              .arg(r)
                                              .arg(columns[c], got.toString(), QString::fromLatin1(got.typeName()),
                                                   want.toString(), QString::fromLatin1(want.typeName()));
                    QVERIFY2(got.typeId() == want.typeId() && got.isNull() == want.isNull() && got == want, qPrintable(where));
                }
        }
        QVERIFY(expected.size() <= 3);  // never the other account's row
    }

    // A page that fails reports as the driver's failure does; the connection
    // reads on afterwards.
    void failedPageReadReportsAndLeavesTheConnectionUsable()
    {
        ScriptedPrompter prompts;
        CAdoConn conn;
        RowSet read;
        QVERIFY(!conn.ReadRows(Sql("SELECT nosuchcolumn FROM dian.mingxi WHERE userid=:userid"), &read));
        QVERIFY(conn.lastError().contains(QStringLiteral("nosuchcolumn")));
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(conn.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", QStringLiteral("after")}}, "mxid") > 0);
        QVERIFY(conn.ReadRows(Sql("SELECT beizhu FROM dian.mingxi WHERE userid=:userid"), &read));
        QCOMPARE(read.rows.size(), 1);
        QCOMPARE(read.rows[0][0].toString(), QStringLiteral("after"));
    }

    // The statements a page read keeps go with their connection: closed, it
    // leaves no file of the store open, and reopened it reads again.
    void closedConnectionKeepsNoFileOpen()
    {
        if (db.isPostgres())
            QSKIP("the server's files are not this program's");
        CAdoConn conn;
        RowSet read;
        QVERIFY(conn.ReadRows(Sql("SELECT mxid FROM dian.mingxi WHERE userid=:userid"), &read));
        const auto openStoreFiles = [&] {
            int n = 0;
            for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
                n += fd.symLinkTarget().startsWith(db.folder()) ? 1 : 0;
            return n;
        };
        QVERIFY(openStoreFiles() > 0);
        Database::close(Database::centralName());
        QCOMPARE(openStoreFiles(), 0);
        QVERIFY(conn.Insert("dian.mingxi", {{"userid", 1}}, "mxid") > 0);
        QVERIFY(conn.ReadRows(Sql("SELECT mxid FROM dian.mingxi WHERE userid=:userid"), &read));
        QCOMPARE(read.rows.size(), 1);
    }

    // A store table whose shape changes under a kept page statement (a
    // column added by an upgrade): the page names the columns it now has.
    void pageReadNamesTheColumnsOfAChangedTable()
    {
        if (db.isPostgres())
            QSKIP("the server refuses a kept statement whose columns changed; the store's tables keep their shape");
        CAdoConn conn;
        QVERIFY(conn.Insert("dian.mingxi", {{"userid", 1}, {"beizhu", QStringLiteral("probe")}}, "mxid") > 0);
        const Sql sql("SELECT * FROM dian.mingxi WHERE userid=:userid");
        RowSet read;
        QVERIFY(conn.ReadRows(sql, &read));
        const QStringList before = read.columns;
        QVERIFY(before.contains(QStringLiteral("beizhu")));
        ddl(QStringLiteral("ALTER TABLE dian.mingxi ADD COLUMN probe TEXT DEFAULT 'x'"));
        QVERIFY(conn.ReadRows(sql, &read));
        QCOMPARE(read.columns, before + QStringList{QStringLiteral("probe")});
        QCOMPARE(read.rows.size(), 1);
        QCOMPARE(read.rows[0].size(), before.size() + 1);
        QCOMPARE(read.rows[0].last().toString(), QStringLiteral("x"));
        ddl(QStringLiteral("ALTER TABLE dian.mingxi DROP COLUMN probe"));
    }

    void statementsWithoutValuesRunAsText()
    {
        // PostgreSQL cannot prepare DDL; such statements run as plain text.
        // A column added to the log rows and taken away again.
        CAdoConnYonghu any;
        QVERIFY(any.ExecuteSQL(Sql("ALTER TABLE yonghu.rizhi ADD COLUMN x INTEGER")));
        QVERIFY(any.ExecuteSQL(Sql("ALTER TABLE yonghu.rizhi RENAME COLUMN x TO x2")));
        QVERIFY(any.ExecuteSQL(Sql("INSERT INTO yonghu.rizhi (yhid, x2) VALUES (1, :x)").bind("x", 5)));
        QCOMPARE(any.Scalar(Sql("SELECT x2 FROM yonghu.rizhi")).toInt(), 5);
        QVERIFY(any.ExecuteSQL(Sql("DELETE FROM yonghu.rizhi")));
        QVERIFY(any.ExecuteSQL(Sql("ALTER TABLE yonghu.rizhi DROP COLUMN x2")));
    }

    // On the embedded store a statement without values that reads or writes
    // rows is kept prepared like the others (SQLite parses a text at every
    // prepare); DDL still runs as text, and a new connection prepares anew.
    void rowStatementsWithoutValuesStayPrepared()
    {
        if (db.isPostgres())
            QSKIP("kept for SQLite's own parsing: the server's statements are unchanged");
        using NextFn = void* (*)(void*, void*);
        using SqlFn = const char* (*)(void*);
        void* lib = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
        const auto next = lib ? reinterpret_cast<NextFn>(dlsym(lib, "sqlite3_next_stmt")) : nullptr;
        const auto text = lib ? reinterpret_cast<SqlFn>(dlsym(lib, "sqlite3_sql")) : nullptr;
        QVERIFY(next && text);
        const auto prepared = [&](const QString& sql) {
            const QVariant h = Database::connection(Database::centralName()).driver()->handle();
            void* handle = *static_cast<void* const*>(h.data());
            int n = 0;
            for (void* st = next(handle, nullptr); st; st = next(handle, st))
                n += QString::fromUtf8(text(st)) == sql ? 1 : 0;
            return n;
        };
        const QString insert = QStringLiteral("INSERT INTO yonghu.rizhi (yhid, lid, neirong) VALUES (1, 2, 'kept')");
        const QString ddl = QStringLiteral("CREATE INDEX IF NOT EXISTS yonghu.ix_rizhi_kept_probe ON rizhi (neirong)");
        CAdoConnYonghu any;
        for (int i = 0; i < 3; ++i)
            QVERIFY(any.ExecuteSQL(Sql(insert)));
        QVERIFY(any.ExecuteSQL(Sql(ddl)));
        QCOMPARE(prepared(insert), 1);
        QCOMPARE(prepared(ddl), 0);
        QVERIFY(any.ExecuteSQL(Sql("DROP INDEX yonghu.ix_rizhi_kept_probe")));

        // Another connection (a reconnection) prepares it again on itself.
        Database::close(Database::centralName());
        QVERIFY(any.ExecuteSQL(Sql(insert)));
        QCOMPARE(prepared(insert), 1);
        QCOMPARE(count("yonghu.rizhi"), 4);
    }

    void failedConnectIsRetriedOnNextUse()
    {
        ScriptedPrompter prompts;
        ConnectionSettings bad = db.settings();
        if (db.isPostgres())
            bad.port = 1;  // nothing listens there
        else
            bad.sqliteFolder = QStringLiteral("/proc/no-such-folder/");
        Database::closeAll();
        Database::configure(bad);
        CAdoConnYonghu conn;
        QVERIFY(!conn.GetRecordSet(Sql("SELECT 1")).IsOpen());
        QCOMPARE(theApp.m_bConnected, 0);
        QVERIFY(prompts.messages.contains(CAdoConnYonghu::failureText()));

        Database::configure(db.settings());  // the network is back
        QVERIFY(conn.GetRecordSet(Sql("SELECT 1 AS one")).IsOpen());
        QCOMPARE(theApp.m_bConnected, 1);
    }
};

MIRL_TEST_GUILESS_MAIN(TestDataAccess)
#include "tst_dataaccess.moc"

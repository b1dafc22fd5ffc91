// Writes sent together on both engines: each statement keeps its own values,
// the one read back returns its rows, one failing statement leaves nothing of
// the others, the account rule holds for each, and a batch past the
// parameter limit loses and repeats no row.
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/StatementBatch.h"
#include "data/UnitOfWork.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QtTest>

// Two of the program's own tables with a name unique per account and a
// figure: the customers (name, receivable) and the finance accounts (code
// and name alike, the default flag: an integer).
struct Target {
    QString table;
    QStringList names;  // each takes the name's value
    QString figure, fixedColumns, fixedValues;
    QString name() const { return names.first(); }
    // "INSERT INTO table (userid, …, names, figure) VALUES "; tuple() gives
    // one row for it from the name's and the figure's values.
    QString insertHead() const
    {
        return QStringLiteral("INSERT INTO %1 (userid, %2%3, %4) VALUES ")
            .arg(table, fixedColumns, names.join(QStringLiteral(", ")), figure);
    }
    QString tuple(const QString& nameValue, const QString& figureValue) const
    {
        QStringList values(names.size(), nameValue);
        return QStringLiteral("(:userid, %1%2, %3)").arg(fixedValues, values.join(QStringLiteral(", ")), figureValue);
    }
};
const Target kOne{QStringLiteral("dian.danwei"), {QStringLiteral("danwei")}, QStringLiteral("yshou"),
                  QStringLiteral("lei, "), QStringLiteral("'客户', ")};
const Target kTwo{QStringLiteral("dian.kemu"), {QStringLiteral("kemu"), QStringLiteral("bianhao")},
                  QStringLiteral("moren"), QString(), QString()};

class TestStatementBatch : public QObject {
    Q_OBJECT

    TestDb db;

    // "name=figure" of the account's rows of `t`, sorted (the parts of one
    // statement run in no defined order).
    QStringList rows(const Target& t)
    {
        CAdoConn conn;
        QStringList out;
        conn.ForEach(Sql(QStringLiteral("SELECT %1, %2 FROM %3 WHERE userid=:userid").arg(t.name(), t.figure, t.table)),
                     [&out](const QSqlRecord& r) {
                         out << r.value(0).toString() + QLatin1Char('=') + QString::number(r.value(1).toDouble());
                         return true;
                     });
        out.sort();
        return out;
    }

    static Sql insert(const Target& t, const QString& name, double amount)
    {
        return Sql(t.insertHead() + t.tuple(QStringLiteral(":m"), QStringLiteral(":j"))).bind("m", name).bind("j", amount);
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        CAdoConn conn;
        conn.Connect();
        QVERIFY2(conn.isConnected(), qPrintable(conn.lastError()));
    }
    void cleanupTestCase() { db.tearDown(); }

    void init()
    {
        theApp.m_strUserId = QStringLiteral("1");
        CAdoConnYonghu any;
        for (const Target* t : {&kOne, &kTwo})
            QVERIFY(any.ExecuteSQL(Sql(QStringLiteral("DELETE FROM ") + t->table)));
    }

    // Names alike in several statements, one the start of another, a colon
    // in quoted text, a value that looks like SQL: each lands where it was bound.
    void eachStatementKeepsItsValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("可乐");
        QTest::newRow("quote and colon") << QStringLiteral("O'Brien :m 'x'");
        QTest::newRow("statement") << QStringLiteral("x'); DELETE FROM dian.danwei; --");
    }
    void eachStatementKeepsItsValues()
    {
        QFETCH(QString, name);
        CAdoConn conn;
        StatementBatch batch(conn);
        batch.add(insert(kOne, name, 1.25));
        batch.add(insert(kTwo, name + "2", 3));
        // :s1 and :s10 both, and a quoted ':s1' that is no placeholder.
        Sql many(kOne.insertHead() + kOne.tuple(QStringLiteral(":s1"), QStringLiteral(":s10")) + QLatin1Char(',')
                 + kOne.tuple(QStringLiteral("':s1' || :s10n"), QStringLiteral(":s1v")));
        many.bind("s1", "a").bind("s10", 10).bind("s10n", "b").bind("s1v", 11);
        batch.add(many);
        batch.add(Sql("UPDATE dian.kemu SET moren=moren+:j WHERE kemu=:m AND userid=:userid").bind("j", 100).bind("m", "none"));
        QVERIFY2(batch.run(), qPrintable(conn.lastError()));
        QVERIFY(batch.isEmpty());
        QStringList expected{name + "=1.25", "a=10", ":s1b=11"};
        expected.sort();
        QCOMPARE(rows(kOne), expected);
        QCOMPARE(rows(kTwo), (QStringList{name + "2=3"}));
    }

    // The one statement read back hands over its RETURNING rows; the others
    // are written in the same send.
    void readingStatementReturnsItsRows()
    {
        CAdoConn conn;
        QVERIFY(conn.ExecuteSQL(insert(kTwo, "old", 5)));
        StatementBatch batch(conn);
        batch.add(Sql("UPDATE dian.kemu SET moren=moren+:j WHERE kemu=:m AND userid=:userid").bind("j", 1).bind("m", "old"));
        QStringList read;
        batch.addReading(Sql(kOne.insertHead() + kOne.tuple(QStringLiteral(":a"), QStringLiteral("1")) + QLatin1Char(',')
                             + kOne.tuple(QStringLiteral(":b"), QStringLiteral("2")) + QStringLiteral(" RETURNING danwei, yshou"))
                             .bind("a", "x").bind("b", "y"),
                         [&read](const QSqlRecord& r) {
                             read << r.value(0).toString() + QLatin1Char('=') + QString::number(r.value(1).toDouble());
                             return true;
                         });
        batch.add(insert(kTwo, "new", 7));
        QVERIFY2(batch.run(), qPrintable(conn.lastError()));
        read.sort();
        QCOMPARE(read, (QStringList{"x=1", "y=2"}));
        QCOMPARE(rows(kTwo), (QStringList{"new=7", "old=6"}));
    }

    // One statement that fails takes the others with it: inside the caller's
    // unit (which it dooms) and on its own.
    void failingStatementLeavesNothing_data()
    {
        QTest::addColumn<bool>("inUnit");
        QTest::addColumn<int>("failingAt");
        QTest::newRow("own unit, last fails") << false << 2;
        QTest::newRow("own unit, first fails") << false << 0;
        QTest::newRow("caller's unit, middle fails") << true << 1;
    }
    void failingStatementLeavesNothing()
    {
        QFETCH(bool, inUnit);
        QFETCH(int, failingAt);
        ScriptedPrompter prompts;
        CAdoConn conn;
        QVERIFY(conn.ExecuteSQL(insert(kTwo, "taken", 1)));
        QList<Sql> statements{insert(kOne, "a", 1), insert(kTwo, "b", 2),
                              Sql("UPDATE dian.kemu SET moren=moren+1 WHERE userid=:userid")};
        statements[failingAt] = insert(kTwo, "taken", 9);  // the unique name
        if (inUnit) {
            UnitOfWork unit(conn);
            QVERIFY(conn.ExecuteSQL(insert(kOne, "before", 3)));
            StatementBatch batch(conn);
            batch.add(statements);
            QVERIFY(!batch.run());
            QVERIFY(!unit.commit());
        } else {
            StatementBatch batch(conn);
            batch.add(statements);
            QVERIFY(!batch.run());
        }
        QVERIFY(!conn.lastError().isEmpty());
        QCOMPARE(rows(kOne), QStringList());
        QCOMPARE(rows(kTwo), QStringList{"taken=1"});
    }

    // Each statement answers to the account rule, whatever the others bind.
    void statementWithoutAccountIsRefused()
    {
        ScriptedPrompter prompts;
        CAdoConn conn;
        StatementBatch batch(conn);
        batch.add(insert(kOne, "a", 1));
        batch.add(Sql("DELETE FROM dian.kemu"));
        QVERIFY(!batch.run());
        QVERIFY(conn.lastError().contains(QStringLiteral("userid")));
        QCOMPARE(rows(kOne), QStringList());
    }

    void secondReadingStatementIsRefused()
    {
        ScriptedPrompter prompts;
        CAdoConn conn;
        StatementBatch batch(conn);
        const auto ignore = [](const QSqlRecord&) { return true; };
        Sql first = insert(kOne, "a", 1), second = insert(kTwo, "b", 1);
        first += QStringLiteral(" RETURNING dwid");
        second += QStringLiteral(" RETURNING kmid");
        batch.addReading(first, ignore);
        batch.addReading(second, ignore);
        QVERIFY(!batch.run());
        QCOMPARE(rows(kOne), QStringList());
        QCOMPARE(rows(kTwo), QStringList());
    }

    // More values than one statement takes: sent in parts, every row once.
    void pastTheParameterLimitEveryRowOnce()
    {
        CAdoConn conn;
        const int perStatement = 500;  // rows of two values and the account
        const int statements = conn.parameterLimit() / (perStatement * 3) + 2;
        StatementBatch batch(conn);
        for (int s = 0; s < statements; ++s) {
            const Target& target = s % 2 ? kTwo : kOne;
            Sql sql;
            QStringList tuples;
            for (int r = 0; r < perStatement; ++r) {
                const QString n = QString::number(r);
                sql.bind("m" + n, QStringLiteral("%1-%2").arg(s).arg(r)).bind("j" + n, r);
                tuples << target.tuple(":m" + n, ":j" + n);
            }
            sql += target.insertHead() + tuples.join(QLatin1Char(','));
            batch.add(sql);
        }
        QVERIFY2(batch.run(), qPrintable(conn.lastError()));
        CAdoConnYonghu any;
        const qint64 total = any.Scalar(Sql("SELECT (SELECT count(DISTINCT danwei) FROM dian.danwei) + "
                                            "(SELECT count(DISTINCT kemu) FROM dian.kemu)")).toLongLong();
        QCOMPARE(total, qint64(statements) * perStatement);
        QCOMPARE(any.Scalar(Sql("SELECT (SELECT count(*) FROM dian.danwei) + (SELECT count(*) FROM dian.kemu)")).toLongLong(),
                 total);
    }

    // Batches of the same texts, as every posting of a kind sends them, take
    // each run's own values: numbers of another type, text for a number,
    // NULL, and the same names bound in another order.
    void theSameTextsTakeEachRunsValues()
    {
        CAdoConn conn;
        struct Run {
            QString name;
            QVariant amount, step;
            bool stepFirst;
        };
        const QList<Run> runs{{QStringLiteral("甲"), 1.25, 2.5, false},
                              {QStringLiteral("乙"), 3, QVariant(), false},
                              {QStringLiteral("丙"), QStringLiteral("4.5"), 7, false},
                              {QStringLiteral("丁"), 1, 10, true}};
        const QString raise = QStringLiteral("UPDATE dian.danwei SET yshou = yshou + COALESCE(CAST(:j AS NUMERIC), 100) "
                                             "WHERE danwei = :m AND userid = :userid");
        int n = 0;
        for (const Run& r : runs) {
            StatementBatch batch(conn);
            batch.add(Sql(kOne.insertHead() + kOne.tuple(QStringLiteral(":m"), QStringLiteral(":j"))).bind("m", r.name).bind("j", r.amount));
            batch.add(insert(kTwo, r.name + QStringLiteral("k"), ++n));
            UnitOfWork unit(conn);
            QVERIFY2(batch.run(), qPrintable(conn.lastError()));
            Sql step(raise);
            if (r.stepFirst)
                step.bind("j", r.step).bind("m", r.name);
            else
                step.bind("m", r.name).bind("j", r.step);
            batch.add(step);
            batch.add(Sql("UPDATE dian.kemu SET moren = moren * :j WHERE kemu = :m AND userid = :userid")
                          .bind("m", r.name + QStringLiteral("k")).bind("j", 10));
            QVERIFY2(batch.run() && unit.commit(), qPrintable(conn.lastError()));
        }
        QCOMPARE(rows(kOne), (QStringList{"丁=11", "丙=11.5", "乙=103", "甲=3.75"}));
        QCOMPARE(rows(kTwo), (QStringList{"丁k=40", "丙k=30", "乙k=20", "甲k=10"}));
    }

    // What the server receives: one statement, the reading part's rows its answer.
    void joinedTextIsOneStatement()
    {
        const Sql a = Sql("INSERT INTO dian.kemu (userid, kemu) VALUES (:userid, :m)").bind("m", "a");
        const Sql b = Sql("WITH v(m) AS (VALUES (CAST(:m AS VARCHAR))) INSERT INTO dian.jldanwei (userid, ming) "
                          "SELECT :userid, v.m FROM v RETURNING jlid").bind("m", "b");
        const Sql one = StatementBatch::joined({a, b}, 1);
        QCOMPARE(one.text(), QStringLiteral("WITH s0 AS (INSERT INTO dian.kemu (userid, kemu) VALUES (:userid, :b0_m)), "
                                            "s1 AS (WITH v(m) AS (VALUES (CAST(:b1_m AS VARCHAR))) INSERT INTO dian.jldanwei "
                                            "(userid, ming) SELECT :userid, v.m FROM v RETURNING jlid) SELECT * FROM s1"));
        QCOMPARE(one.binds().size(), 2);
        QCOMPARE(one.binds().at(0).first, QStringLiteral(":b0_m"));
        QCOMPARE(one.binds().at(1).second.toString(), QStringLiteral("b"));
    }

    // How each part's placeholders are renamed apart: every use of a bound
    // name, none in quoted text, a cast's second colon and an unbound name
    // (the shared account) left as they stand, the text around them whole.
    void joinedRenamesBoundNamesOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("bound");
        QTest::addColumn<QString>("expected");
        const QStringList m{QStringLiteral("m")};
        QTest::newRow("used twice") << "SELECT :m + :m" << m << "SELECT :b0_m + :b0_m";
        QTest::newRow("account shared") << "SELECT :userid, :m" << m << "SELECT :userid, :b0_m";
        QTest::newRow("cast") << "SELECT :m::text, CAST(:m AS INTEGER)" << m << "SELECT :b0_m::text, CAST(:b0_m AS INTEGER)";
        QTest::newRow("quoted") << "SELECT ':m', \":m\", :m" << m << "SELECT ':m', \":m\", :b0_m";
        QTest::newRow("quote doubled") << "SELECT 'a'':m', :m" << m << "SELECT 'a'':m', :b0_m";
        QTest::newRow("longer name unbound") << "SELECT :m1, :m" << m << "SELECT :m1, :b0_m";
        QTest::newRow("one the start of another") << "SELECT :m1, :m" << QStringList{"m", "m1"} << "SELECT :b0_m1, :b0_m";
        QTest::newRow("wide text around") << "SELECT '可乐:m', :名, :m;" << QStringList{"m", "名"} << "SELECT '可乐:m', :b0_名, :b0_m;";
        QTest::newRow("at the ends") << ":m" << m << ":b0_m";
        QTest::newRow("colon at the end") << "SELECT :m, :" << m << "SELECT :b0_m, :";
    }
    void joinedRenamesBoundNamesOnly()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, bound);
        QFETCH(QString, expected);
        Sql part(text);
        for (const QString& b : bound)
            part.bind(b, b);
        const Sql other = Sql("SELECT :m").bind("m", 2);
        const Sql one = StatementBatch::joined({part, other}, -1);
        QCOMPARE(one.text(), "WITH s0 AS (" + expected + "), s1 AS (SELECT :b1_m) SELECT 1");
        QStringList names;
        for (const auto& b : one.binds())
            names << b.first;
        QStringList want;
        for (const QString& b : bound)
            want << ":b0_" + b;
        QCOMPARE(names, want << QStringLiteral(":b1_m"));
    }
};

MIRL_TEST_GUILESS_MAIN(TestStatementBatch)
#include "tst_statementbatch.moc"

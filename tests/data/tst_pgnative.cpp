// The server's statements sent through libpq: what callers read and write
// is what Qt's driver read and wrote (value types, NULLs, numbers, texts,
// times in another zone than the server's, bytes), failures read as the
// driver's and doom the unit, lock conflicts are retryable, rows affected
// count as before, a kept statement is prepared once with real parameters,
// one planned for its values is not kept, and streaming reads survive other
// statements run while they are stepped through.
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/UnitOfWork.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <cmath>
#include <ctime>

namespace {
enum class Way { Records, Rows, PlannedRecords, PlannedRows, Scalar };

QString shown(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODateWithMs) + QStringLiteral(" zone kind ") + QString::number(v.toDateTime().timeSpec());
    if (v.typeId() == QMetaType::Double && std::isnan(v.toDouble()))
        return QStringLiteral("NaN");
    return v.toString();
}
}

class TestPgNative : public QObject {
    Q_OBJECT

    TestDb db;

    QSqlDatabase central() { return Database::connection(Database::centralName()); }

    void plain(const QString& text)
    {
        QSqlQuery q(central());
        QVERIFY2(q.exec(text), qPrintable(q.lastError().text() + " in " + text));
    }

    // `text` with its values, through Qt's driver itself.
    QSqlQuery throughQt(const QString& text, const QVariantMap& values)
    {
        QSqlQuery q(central());
        q.setForwardOnly(true);
        if (q.prepare(text)) {
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                q.bindValue(QLatin1Char(':') + it.key(), it.value());
            q.exec();
        }
        return q;
    }

    Sql bound(const QString& text, const QVariantMap& values)
    {
        Sql sql(text);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            sql.bind(it.key(), it.value());
        return sql;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The program's zone differs from the server session's, which
        // differs from UTC: a time off by a zone shows.
        qputenv("TZ", "Asia/Shanghai");
        tzset();
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        if (!db.isPostgres())
            return;
        CAdoConnYonghu conn;
        conn.Connect();
        QVERIFY2(conn.isConnected(), qPrintable(conn.lastError()));
        plain(QStringLiteral("SET TIME ZONE 'America/New_York'"));
        plain(QStringLiteral("CREATE TEMP TABLE probe (k INTEGER PRIMARY KEY, t TEXT, v VARCHAR(20), n NUMERIC(18,6), "
                             "b BIGINT, i INTEGER, d DATE, ts TIMESTAMP(3), tz TIMESTAMPTZ, by BYTEA, f BOOLEAN)"));
        plain(QStringLiteral("CREATE FUNCTION pg_temp.fail(c TEXT) RETURNS INTEGER AS $$ BEGIN RAISE EXCEPTION 'probe %', c "
                             "USING ERRCODE = c; END $$ LANGUAGE plpgsql"));
    }
    void cleanupTestCase() { db.tearDown(); }

    void init()
    {
        if (!db.isPostgres())
            QSKIP("libpq's path is the server's; the embedded store keeps Qt's driver");
        theApp.m_strUserId = QStringLiteral("1");
        plain(QStringLiteral("DELETE FROM probe"));
    }

    void columnsReadAsTheDriverReadsThem_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("integer") << "(-2147483648)::integer";
        QTest::newRow("smallint") << "7::smallint";
        QTest::newRow("bigint") << "9007199254740993::bigint";
        QTest::newRow("negative bigint") << "-9007199254740993::bigint";
        QTest::newRow("amount") << "-12345678.905::numeric(18,2)";
        QTest::newRow("price, many digits") << "123456789012.123456::numeric(18,6)";
        QTest::newRow("numeric past a double") << "1234567890123456789012345.678901234::numeric";
        QTest::newRow("numeric NaN") << "'NaN'::numeric";
        QTest::newRow("double") << "0.1::float8 + 0.2::float8";
        QTest::newRow("real") << "1.5::real";
        QTest::newRow("chinese text") << "'可口可乐 ''经典'' 500ml'::text";
        QTest::newRow("empty text") << "''::varchar(20)";
        QTest::newRow("true") << "true";
        QTest::newRow("false") << "false";
        QTest::newRow("date") << "DATE '2026-02-28'";
        QTest::newRow("timestamp(0)") << "'2026-12-16 13:05:06'::timestamp(0)";
        QTest::newRow("timestamp, fraction") << "'2026-12-16 13:05:06.5'::timestamp(3)";
        QTest::newRow("timestamptz") << "'2026-12-16 13:05:06.25+08'::timestamptz";
        QTest::newRow("time") << "TIME '01:02:03'";
        QTest::newRow("bytes") << "'\\x00ff27275c41'::bytea";
        QTest::newRow("another type reads as text") << "'[1,2]'::json";
        QTest::newRow("null integer") << "NULL::integer";
        QTest::newRow("null bigint") << "NULL::bigint";
        QTest::newRow("null numeric") << "NULL::numeric(18,2)";
        QTest::newRow("null text") << "NULL::text";
        QTest::newRow("null timestamp") << "NULL::timestamp";
        QTest::newRow("null date") << "NULL::date";
        QTest::newRow("null bool") << "NULL::boolean";
        QTest::newRow("null bytes") << "NULL::bytea";
    }
    // Each way of reading: records, rows, planned for their values, scalar.
    void columnsReadAsTheDriverReadsThem()
    {
        QFETCH(QString, expression);
        const QString text = QStringLiteral("SELECT %1 AS value, :one AS one").arg(expression);
        QSqlQuery qt = throughQt(text, {{"one", 1}});
        QVERIFY2(qt.next(), qPrintable(qt.lastError().text()));
        const QVariant expected = qt.value(0);
        const QSqlField field = qt.record().field(0);
        qt.finish();

        CAdoConnYonghu conn;
        for (const Way way : {Way::Records, Way::Rows, Way::PlannedRecords, Way::PlannedRows, Way::Scalar}) {
            Sql sql = bound(text, {{"one", 1}});
            sql.planForValues(way == Way::PlannedRecords || way == Way::PlannedRows);
            QVariant got;
            QSqlField gotField;
            if (way == Way::Records || way == Way::PlannedRecords) {
                QVERIFY(conn.Read(sql, [&](QSqlQuery& q) {
                    gotField = q.record().field(0);
                    if (q.next())
                        got = q.value(0);
                }));
            } else if (way == Way::Scalar) {
                got = conn.Scalar(sql);
                gotField = field;
            } else {
                QVERIFY(conn.ForEach(sql, [&](const QSqlRecord& r) {
                    got = r.value(0);
                    gotField = r.field(0);
                    return false;
                }));
            }
            const QString where = QStringLiteral("way %1").arg(int(way));
            QVERIFY2(got.metaType() == expected.metaType(), qPrintable(where + ": " + got.metaType().name() + " for " + expected.metaType().name()));
            QVERIFY2(got.isNull() == expected.isNull(), qPrintable(where));
            QCOMPARE(shown(got), shown(expected));
            QCOMPARE(gotField.name(), field.name());
            QCOMPARE(gotField.metaType(), field.metaType());
        }
    }

    void valuesArriveAsTheDriverSendsThem_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("chinese text") << "t" << QVariant(QStringLiteral("可口可乐 '经典' 500ml \\ %_"));
        QTest::newRow("empty text is not null") << "t" << QVariant(QString(QLatin1String("")));
        QTest::newRow("null text") << "t" << QVariant(QString());
        QTest::newRow("invalid value") << "t" << QVariant();
        QTest::newRow("number as text") << "v" << QVariant(42);
        QTest::newRow("amount from a double") << "n" << QVariant(0.1 + 0.2);
        QTest::newRow("small double") << "n" << QVariant(1e-7);
        QTest::newRow("negative amount") << "n" << QVariant(-12345678.905);
        QTest::newRow("bigint") << "b" << QVariant(qlonglong(9007199254740993LL));
        QTest::newRow("bool") << "f" << QVariant(true);
        QTest::newRow("integer") << "i" << QVariant(-7);
        QTest::newRow("integer from text") << "i" << QVariant(QStringLiteral("12"));
        QTest::newRow("date") << "d" << QVariant(QDate(2026, 2, 28));
        QTest::newRow("null date") << "d" << QVariant(QDate());
        QTest::newRow("date from text") << "d" << QVariant(QStringLiteral("2026-03-01"));
        QTest::newRow("local time") << "ts" << QVariant(QDateTime(QDate(2026, 12, 16), QTime(13, 5, 6, 789)));
        QTest::newRow("utc time") << "ts" << QVariant(QDateTime(QDate(2026, 7, 1), QTime(23, 30), Qt::UTC));
        QTest::newRow("local time, timestamptz") << "tz" << QVariant(QDateTime(QDate(2026, 12, 16), QTime(0, 15)));
        QTest::newRow("time as text") << "ts" << QVariant(QStringLiteral("2026-12-16 08:00:00"));
        QTest::newRow("null time") << "ts" << QVariant(QDateTime());
        QTest::newRow("bytes") << "by" << QVariant(QByteArray("\0\xff'\\x", 5));
        QTest::newRow("empty bytes") << "by" << QVariant(QByteArray(""));
    }
    // The same value written through Qt's driver and through libpq is stored
    // the same, as the server itself tells (its text, or NULL).
    void valuesArriveAsTheDriverSendsThem()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        const QString insert = QStringLiteral("INSERT INTO probe (k, %1) VALUES (:k, :value)").arg(column);
        QSqlQuery qt = throughQt(insert, {{"k", 1}, {"value", value}});
        QVERIFY2(qt.isActive(), qPrintable(qt.lastError().text()));
        CAdoConnYonghu conn;
        QVERIFY2(conn.ExecuteSQL(bound(insert, {{"k", 2}, {"value", value}})), qPrintable(conn.lastError()));
        QVERIFY(conn.ExecuteSQL(bound(insert, {{"k", 3}, {"value", value}}).planForValues()));
        QStringList stored;
        QVERIFY(conn.ForEach(Sql(QStringLiteral("SELECT coalesce(%1::text, 'NULL') FROM probe WHERE k > :k ORDER BY k").arg(column)).bind("k", 0),
                             [&](const QSqlRecord& r) {
                                 stored << r.value(0).toString();
                                 return true;
                             }));
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored[1], stored[0]);
        QCOMPARE(stored[2], stored[0]);
    }

    void failuresReadAsTheDriverReportsThemAndDoomTheUnit()
    {
        ScriptedPrompter prompts;
        const QString divide = QStringLiteral("SELECT 1 / :zero");
        QSqlQuery qt = throughQt(divide, {{"zero", 0}});
        QVERIFY(!qt.isActive());
        CAdoConnYonghu conn;
        QVERIFY(!conn.Scalar(bound(divide, {{"zero", 0}})).isValid());
        QCOMPARE(conn.lastError(), qt.lastError().text());
        QVERIFY(conn.lastError().contains(QStringLiteral("(22012)")));
        QCOMPARE(prompts.messages.size(), 1);  // shown outside a unit, as before

        // Inside a unit: a key taken twice fails the statement, nothing is
        // shown, the unit cannot commit and keeps nothing.
        prompts.messages.clear();
        const Sql row = Sql("INSERT INTO probe (k, t) VALUES (:k, :t)").bind("k", 7).bind("t", QStringLiteral("一"));
        {
            UnitOfWork unit(conn);
            QVERIFY(unit.isActive());
            QVERIFY(conn.ExecuteSQL(row));
            QVERIFY(!conn.ExecuteSQL(row));
            QVERIFY(conn.lastError().contains(QStringLiteral("(23505)")));
            QVERIFY(!conn.lastErrorRetryable());
            QVERIFY(!unit.commit());
        }
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(conn.Scalar(Sql("SELECT count(*) FROM probe WHERE k = :k").bind("k", 7)).toInt(), 0);
        // The connection goes on.
        QVERIFY(conn.ExecuteSQL(row));
        QCOMPARE(conn.numRowsAffected(), 1);
    }

    void lockConflictsAreRetryable_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("retryable");
        QTest::newRow("serialization failure") << "40001" << true;
        QTest::newRow("deadlock") << "40P01" << true;
        QTest::newRow("division by zero") << "22012" << false;
        QTest::newRow("unique key") << "23505" << false;
    }
    void lockConflictsAreRetryable()
    {
        QFETCH(QString, code);
        QFETCH(bool, retryable);
        ScriptedPrompter prompts;
        const QString text = QStringLiteral("SELECT pg_temp.fail(:code)");
        QSqlQuery qt = throughQt(text, {{"code", code}});
        QCOMPARE(Database::isRetryable(qt.lastError()), retryable);
        CAdoConnYonghu conn;
        for (const bool planned : {false, true}) {
            QVERIFY(!conn.ExecuteSQL(bound(text, {{"code", code}}).planForValues(planned)));
            QCOMPARE(conn.lastErrorRetryable(), retryable);
            QCOMPARE(conn.lastError(), qt.lastError().text());
        }
    }

    void rowsAffectedCountAsBefore_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("update of three") << "UPDATE probe SET i = i + :d";
        QTest::newRow("update of none") << "UPDATE probe SET i = i + :d WHERE k < 0";
        QTest::newRow("delete of one") << "DELETE FROM probe WHERE k = :d";
        QTest::newRow("update returning its rows") << "UPDATE probe SET i = i + :d RETURNING k";
        QTest::newRow("read") << "SELECT k FROM probe WHERE k > :d";
    }
    void rowsAffectedCountAsBefore()
    {
        QFETCH(QString, statement);
        const auto threeRows = [&] {
            plain(QStringLiteral("DELETE FROM probe"));
            plain(QStringLiteral("INSERT INTO probe (k, i) VALUES (1, 0), (2, 0), (3, 0)"));
        };
        threeRows();
        QSqlQuery qt = throughQt(statement, {{"d", 1}});
        QVERIFY(qt.isActive());
        const int expected = qt.numRowsAffected();
        qt.finish();
        CAdoConnYonghu conn;
        for (const bool planned : {false, true}) {
            threeRows();
            QVERIFY(conn.ExecuteSQL(bound(statement, {{"d", 1}}).planForValues(planned)));
            QCOMPARE(conn.numRowsAffected(), expected);
        }
    }

    // A kept statement is prepared once on the connection, from the
    // protocol (values as parameters, not in its text), a name used twice
    // being one parameter; a statement planned for its values is not kept.
    void keptStatementsArePreparedOnceWithParameters()
    {
        const auto kept = [&](const QString& like) {
            QSqlQuery q(central());
            q.exec(QStringLiteral("SELECT count(*), bool_or(from_sql), max(cardinality(parameter_types)) FROM pg_prepared_statements "
                                  "WHERE statement LIKE '%") + like + QStringLiteral("%'"));
            q.next();
            return QStringLiteral("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toBool()).arg(q.value(2).toInt());
        };
        CAdoConnYonghu conn;
        const Sql twice = Sql("SELECT :a::int + :a::int + :b::int AS kept_probe").bind("a", 2).bind("b", 1);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(conn.Scalar(twice).toInt(), 5);
        QCOMPARE(kept(QStringLiteral("kept_probe")), QStringLiteral("1 0 2"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(conn.Scalar(Sql("SELECT :a * 2 AS planned_probe").bind("a", i).planForValues()).toInt(), 2 * i);
        QCOMPARE(kept(QStringLiteral("planned_probe")), QStringLiteral("0 0 0"));
    }

    // Texts of many shapes (lists of every length) do not keep a prepared
    // statement each for the connection's life: past a bound they are let
    // go between transactions, and prepared again when they come back.
    void manyTextsAreLetGoAndPreparedAgain()
    {
        CAdoConnYonghu conn;
        const auto text = [](int i) { return Sql(QStringLiteral("SELECT :a::int + %1 AS trim_probe").arg(i)).bind("a", 1); };
        for (int i = 0; i < 600; ++i)
            QCOMPARE(conn.Scalar(text(i)).toInt(), i + 1);
        QSqlQuery q(central());
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE '%trim_probe%'")) && q.next());
        QVERIFY2(q.value(0).toInt() > 0 && q.value(0).toInt() <= 256, qPrintable(q.value(0).toString()));
        q.finish();
        for (int i = 0; i < 600; i += 97)
            QCOMPARE(conn.Scalar(text(i)).toInt(), i + 1);
    }

    // Statements run while a long read is stepped through, through libpq or
    // Qt's driver (a text without values, a unit's BEGIN and COMMIT), leave
    // the read its rows; a read stopped early leaves the connection free.
    void streamingReadSurvivesOtherStatements()
    {
        plain(QStringLiteral("INSERT INTO probe (k, i) SELECT g, g FROM generate_series(1, 50) g"));
        CAdoConnYonghu conn;
        const Sql all = Sql("SELECT k FROM probe WHERE k >= :from ORDER BY k").bind("from", 1);
        QList<int> seen;
        int counted = 0;
        bool ranInside = false;
        QVERIFY2(conn.ForEach(all, [&](const QSqlRecord& r) {
            seen << r.value(0).toInt();
            if (seen.size() == 2) {
                counted = conn.Scalar(Sql("SELECT count(*) FROM probe WHERE k >= :from").bind("from", 1)).toInt();
                UnitOfWork unit(conn);
                ranInside = conn.ExecuteSQL(Sql("SELECT 1"))
                    && conn.ExecuteSQL(Sql("UPDATE probe SET i = 0 WHERE k = :k").bind("k", 50)) && unit.commit();
            }
            return true;
        }), qPrintable(conn.lastError()));
        QCOMPARE(counted, 50);
        QVERIFY(ranInside);
        QCOMPARE(seen.size(), 50);
        QCOMPARE(seen.last(), 50);
        int first = 0;
        QVERIFY(conn.ForEach(all, [&](const QSqlRecord& r) {
            first = r.value(0).toInt();
            return false;
        }));
        QCOMPARE(first, 1);
        QCOMPARE(conn.Scalar(Sql("SELECT i FROM probe WHERE k = :k").bind("k", 50)).toInt(), 0);
    }

    // Writes sent later (ExecuteLater) go with whatever the unit sends next:
    // a read through libpq, kept or planned for its values, a read stepped
    // through, a text through Qt's driver, or the commit. The server runs
    // them in their order before it, each on its own: the insert before the
    // update of its row, NULLs and every value type as sent alone. Each case
    // starts after a read stepped through, whose single-row mode libpq keeps
    // for the connection's next statement.
    void waitingWritesGoWithTheNextStatement_data()
    {
        QTest::addColumn<QString>("next");
        QTest::newRow("kept read") << "kept";
        QTest::newRow("read planned for its values") << "planned";
        QTest::newRow("read stepped through") << "stepped";
        QTest::newRow("text through Qt's driver") << "qt";
        QTest::newRow("commit") << "commit";
    }
    void waitingWritesGoWithTheNextStatement()
    {
        QFETCH(QString, next);
        plain(QStringLiteral("INSERT INTO probe (k, i) VALUES (100, 0), (101, 0)"));
        CAdoConnYonghu conn;
        const QString sums = QStringLiteral("SELECT count(*) || '/' || sum(i) || '/' || count(t) || '/' || count(n) || '/' "
                                            "|| string_agg(coalesce(t, '-') || ',' || coalesce(n::text, '-') || ',' "
                                            "|| coalesce(d::text, '-') || ',' || coalesce(f::text, '-'), ';' ORDER BY k) "
                                            "FROM probe WHERE k < :top");
        const QString expected = QStringLiteral("2/11/1/1/一,2.500000,2026-12-16,true;-,-,-,-");
        QString seen;
        {
            UnitOfWork unit(conn);
            QVERIFY(unit.isActive());
            int stepped = 0;
            QVERIFY(conn.ForEach(Sql("SELECT k FROM probe WHERE k >= :k ORDER BY k").bind("k", 100), [&](const QSqlRecord&) {
                ++stepped;
                return true;
            }));
            QCOMPARE(stepped, 2);
            // Rows back that nobody reads: the first of them under the single-row mode.
            const QString insert = QStringLiteral("INSERT INTO probe (k, t, n, d, f, i) VALUES (:k, :t, :n, :d, :f, :i) RETURNING k");
            QVERIFY(conn.ExecuteLater(Sql(insert).bind("k", 1).bind("t", QStringLiteral("一")).bind("n", 2.5)
                                          .bind("d", QDate(2026, 12, 16)).bind("f", true).bind("i", 1)));
            QVERIFY(conn.ExecuteLater(Sql(insert).bind("k", 2).bind("t", QVariant(QMetaType(QMetaType::QString)))
                                          .bind("n", QVariant()).bind("d", QDate()).bind("f", QVariant(QMetaType(QMetaType::Bool)))
                                          .bind("i", 1)));
            QVERIFY(conn.ExecuteLater(Sql("UPDATE probe SET i = i + :by WHERE k = :k").bind("by", 9).bind("k", 1)));
            const Sql read = Sql(sums).bind("top", 100);
            if (next == QLatin1String("kept"))
                seen = conn.Scalar(read).toString();
            else if (next == QLatin1String("planned"))
                seen = conn.Scalar(Sql(read).planForValues()).toString();
            else if (next == QLatin1String("stepped"))
                QVERIFY(conn.ForEach(read, [&](const QSqlRecord& r) {
                    seen = r.value(0).toString();
                    return true;
                }));
            else if (next == QLatin1String("qt"))
                QVERIFY(conn.ExecuteSQL(Sql("UPDATE probe SET i = i + 1 WHERE k = 2")));
            QVERIFY2(unit.commit(), qPrintable(unit.error()));
        }
        if (next == QLatin1String("qt") || next == QLatin1String("commit"))
            seen = conn.Scalar(Sql(sums).bind("top", 100)).toString();
        QCOMPARE(seen, next == QLatin1String("qt") ? QStringLiteral("2/12/1/1/一,2.500000,2026-12-16,true;-,-,-,-") : expected);
        // The connection goes on one statement at a time.
        QCOMPARE(conn.Scalar(Sql("SELECT count(*) FROM probe WHERE k >= :k").bind("k", 100)).toInt(), 2);
    }

    // A waiting write that fails is the failure of the statement sent with
    // it, or of the commit: its own error and code, retryable as it would
    // be alone, nothing shown inside the unit, nothing of the unit kept. A
    // text the server cannot prepare is not taken for prepared: run again it
    // fails as itself, and the connection goes on.
    void aWaitingWriteFailsWithWhatComesNext_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("retryable");
        QTest::addColumn<bool>("atCommit");
        const QString twice = QStringLiteral("INSERT INTO probe (k) VALUES (:k)");
        const QString unknown = QStringLiteral("UPDATE probe SET no_such_column = :k");
        const QString serial = QStringLiteral("SELECT pg_temp.fail(:k)");
        for (const bool atCommit : {false, true}) {
            const char* where = atCommit ? ", at the commit" : ", before a read";
            QTest::addRow("key taken%s", where) << twice << QVariant(7) << "23505" << false << atCommit;
            QTest::addRow("not preparable%s", where) << unknown << QVariant(7) << "42703" << false << atCommit;
            QTest::addRow("serialization failure%s", where) << serial << QVariant(QStringLiteral("40001")) << "40001" << true << atCommit;
        }
    }
    void aWaitingWriteFailsWithWhatComesNext()
    {
        QFETCH(QString, bad);
        QFETCH(QVariant, value);
        QFETCH(QString, code);
        QFETCH(bool, retryable);
        QFETCH(bool, atCommit);
        ScriptedPrompter prompts;
        plain(QStringLiteral("INSERT INTO probe (k) VALUES (7)"));
        CAdoConnYonghu conn;
        const Sql good = Sql("INSERT INTO probe (k, i) VALUES (:k, 1)").bind("k", 8);
        QString error;
        {
            UnitOfWork unit(conn);
            QVERIFY(conn.ExecuteLater(good));
            QVERIFY(conn.ExecuteLater(Sql(bad).bind("k", value)));
            QVERIFY(conn.ExecuteLater(Sql("UPDATE probe SET i = 5 WHERE k = :k").bind("k", 8)));
            if (!atCommit) {
                QVERIFY(!conn.Scalar(Sql("SELECT count(*) FROM probe WHERE k > :k").bind("k", 0)).isValid());
                QCOMPARE(conn.lastErrorRetryable(), retryable);
                error = conn.lastError();
            }
            const bool committed = unit.commit();
            QVERIFY(!committed);
            if (atCommit) {
                QCOMPARE(unit.retryable(), retryable);
                error = unit.error();
            }
        }
        QVERIFY2(error.contains(QStringLiteral("(%1)").arg(code)) || error.contains(code), qPrintable(error));
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(conn.Scalar(Sql("SELECT count(*) || '/' || sum(k) FROM probe WHERE k > :k").bind("k", 0)).toString(),
                 QStringLiteral("1/7"));
        // Alone, outside a unit, the same text fails as itself.
        QVERIFY(!conn.ExecuteSQL(Sql(bad).bind("k", value)));
        QVERIFY2(conn.lastError().contains(code), qPrintable(conn.lastError()));
        QVERIFY(conn.ExecuteSQL(good));
        QCOMPARE(conn.numRowsAffected(), 1);
    }

    // A unit that rolls back never sends what waits; outside a unit a write
    // is not kept waiting: it runs at once.
    void waitingWritesGoOnlyWithTheirUnit()
    {
        CAdoConnYonghu conn;
        {
            UnitOfWork unit(conn);
            QVERIFY(conn.ExecuteLater(Sql("INSERT INTO probe (k) VALUES (:k)").bind("k", 1)));
        }
        {
            UnitOfWork unit(conn);
            QVERIFY(conn.ExecuteLater(Sql("INSERT INTO probe (k) VALUES (:k)").bind("k", 2)));
            unit.rollback();
        }
        QVERIFY(conn.ExecuteLater(Sql("INSERT INTO probe (k) VALUES (:k)").bind("k", 3)));
        QSqlQuery q(central());
        QVERIFY(q.exec(QStringLiteral("SELECT string_agg(k::text, ',') FROM probe")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("3"));
    }

    // The server ends the connection: the statement fails, not retryable,
    // as through the driver, and the next use opens the connection again,
    // whose statements are prepared anew on it. (Last: the session's
    // temporary rows go with it.)
    void lostServerFailsAndNextUseReopens()
    {
        ScriptedPrompter prompts;
        CAdoConnYonghu conn;
        const Sql read = Sql("SELECT :a::int * 3 AS lost_probe").bind("a", 2);
        const auto endSession = [&] {
            const int pid = conn.Scalar(Sql("SELECT pg_backend_pid()")).toInt();
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("terminator"));
            other.setHostName(db.settings().host);
            other.setPort(db.settings().port);
            other.setDatabaseName(db.settings().database);
            other.setUserName(db.settings().user);
            other.setPassword(db.settings().password);
            bool ended = other.open();
            if (ended) {
                QSqlQuery q(other);
                ended = q.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)) && q.next() && q.value(0).toBool();
            }
            other.close();
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("terminator"));
            QTest::qWait(100);
            return ended;
        };
        for (const bool planned : {false, true}) {
            QCOMPARE(conn.Scalar(read).toInt(), 6);
            QVERIFY(endSession());
            prompts.messages.clear();
            QVERIFY(!conn.Scalar(Sql(read).planForValues(planned)).isValid());
            QVERIFY(!conn.lastErrorRetryable());
            QCOMPARE(prompts.messages.size(), 1);
            QCOMPARE(conn.Scalar(Sql(read).planForValues(!planned)).toInt(), 6);
        }
        QCOMPARE(conn.Scalar(read).toInt(), 6);
        QSqlQuery q(central());
        QVERIFY(q.exec(QStringLiteral("SELECT count(*), bool_or(from_sql) FROM pg_prepared_statements WHERE statement LIKE '%lost_probe%'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toBool(), false);
    }
};

MIRL_TEST_GUILESS_MAIN(TestPgNative)
#include "tst_pgnative.moc"

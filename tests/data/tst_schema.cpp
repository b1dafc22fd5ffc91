// The schema on both engines: every named table and column exists, creating
// again or upgrading an older database is repeatable, and the keys refuse
// what the business rules forbid.
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/TextSearch.h"
#include "data/schema/TableDef.h"
#include "members/Members.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {
// Looked up by name at each call, so the fixture itself holds no QSqlDatabase copy that would
// still be open when cleanupTestCase takes the store down.
QSqlDatabase central() { return Database::connection(Database::centralName()); }

// Runs one statement straight on the central connection. err is written on failure alone, so a
// variable passed through several calls keeps its old text after a success and means something
// just when false came back.
bool run(const QString& sql, QString* err = nullptr)
{
    QSqlQuery q(central());
    if (q.exec(sql))
        return true;
    if (err)
        *err = q.lastError().text();
    return false;
}

// %1 = account, %2 = a value that varies between rows.
QString fill(QString sql, int account, int value)
{
    // Plain text replacement rather than arg(), because many templates carry no %2 and must pass
    // through unchanged. With account 101 and value 2, "VALUES (%1, 5, %2)" becomes "VALUES (101,
    // 5, 2)".
    return sql.replace("%1", QString::number(account)).replace("%2", QString::number(value));
}

// First column of the first row. A refused statement and an empty result both give an invalid
// QVariant, which toInt() turns into 0, so a caller that expects a number above 0 also notices a
// query that did not run.
QVariant scalar(const QString& sql)
{
    QSqlQuery q(central());
    if (!q.exec(sql) || !q.next())
        return {};
    return q.value(0);
}
}

// Qt Test runs the slots in the order they are declared, and all of them share one store. A test
// that lowers the version or drops something therefore has to bring the store back to newVersion
// and the full schema before it ends. A failed QVERIFY returns at once and skips that, so failures
// after the first may be mere consequences.
class TestSchema : public QObject {
    Q_OBJECT

    TestDb db;
    // Read from the store in initTestCase instead of being written here as a number, so raising
    // the schema version needs no change in the tests that compare with it.
    int newVersion = 0;  // the version a new database gets

    // Columns of catalog.table as the database itself reports them.
    QStringList columnsOf(const QString& catalog, const QString& table)
    {
        // An unknown table gives an empty list on both engines, not an error; namedColumnsExist
        // relies on that to report a missing table.
        QStringList cols;
        QSqlQuery q(central());
        // A catalog is a schema in PostgreSQL and an attached database in SQLite, which has no
        // information_schema; hence two ways to ask the same question.
        if (db.isPostgres()) {
            q.prepare("SELECT column_name FROM information_schema.columns WHERE table_schema=? AND table_name=? "
                      "ORDER BY ordinal_position");
            q.addBindValue(catalog);
            q.addBindValue(table);
            q.exec();
        } else {
            q.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(catalog, table));
        }
        // table_info returns the column's number first and its name second, while the PostgreSQL
        // query selects the name alone; hence index 1 or 0.
        while (q.next())
            cols << q.value(db.isPostgres() ? 0 : 1).toString();
        return cols;
    }

    // Tables, columns and indexes of the four catalogs, for comparing states.
    QStringList snapshot()
    {
        // Each entry is one line of text that starts with its catalog, so two states compare as
        // plain string lists and a test can look for a name in the joined text.
        QStringList out;
        for (const QString& cat : Database::catalogs()) {
            QSqlQuery q(central());
            if (db.isPostgres()) {
                // The type is part of the entry here, so a column that changes from text to DATE
                // makes the snapshot differ. data_type carries no precision: NUMERIC(9,2) and a
                // wider NUMERIC look the same.
                q.prepare("SELECT table_name || '.' || column_name || ':' || data_type FROM information_schema.columns "
                          "WHERE table_schema=?");
                q.addBindValue(cat);
                q.exec();
                while (q.next())
                    out << cat + '.' + q.value(0).toString();
                // Indexes come from a catalog view of their own, as information_schema does not
                // list them. Triggers are not collected on this engine, so a test about triggers
                // has to count them itself.
                q.prepare("SELECT indexname FROM pg_indexes WHERE schemaname=?");
                q.addBindValue(cat);
                q.exec();
                while (q.next())
                    out << cat + ".index " + q.value(0).toString();
            } else {
                // sqlite_master holds tables, indexes and triggers alike, so on this engine a lost
                // trigger changes the snapshot too.
                q.exec(QStringLiteral("SELECT type, name FROM %1.sqlite_master").arg(cat));
                QStringList tables;
                while (q.next()) {
                    out << cat + '.' + q.value(0).toString() + ' ' + q.value(1).toString();
                    if (q.value(0).toString() == "table")
                        tables << q.value(1).toString();
                }
                // sqlite_master has no rows for columns, so every table found above is asked for
                // its own. Types are left out here, unlike in the PostgreSQL branch.
                for (const QString& t : tables)
                    for (const QString& c : columnsOf(cat, t))
                        out << cat + '.' + t + '.' + c;
            }
        }
        // The queries promise no order, and a column that is dropped and added again lands at the
        // end of its table. Sorting makes equal schemas compare equal whatever way they came
        // about.
        out.sort();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        // The setup has created the schema by now, so this is the version that a store gets when
        // it is made from nothing.
        newVersion = scalar("SELECT version FROM dian.schema_version WHERE part='central'").toInt();
        // A missing version row reads as 0 and fails here as well. When initTestCase fails, Qt
        // Test does not run the other tests, so none of them works with a wrong newVersion.
        QVERIFY(newVersion >= 4);
    }
    void cleanupTestCase() { db.tearDown(); }

    void namedColumnsExist_data();
    void namedColumnsExist();

    void creatingAgainChangesNothing()
    {
        // Checked for content on the next line, because two empty lists would compare equal and
        // the test would pass without having seen a schema.
        const QStringList before = snapshot();
        QVERIFY(!before.isEmpty());
        CAdoConn conn;
        QString err;
        QStringList log;
        QVERIFY2(schema::createCentral(conn, &err, &log), qPrintable(err));
        // The log names what createCentral did. An empty one shows that it found nothing to do,
        // which the equal snapshots alone would not tell, for instance if an index were dropped
        // and built again.
        QCOMPARE(log, QStringList());
        QCOMPARE(snapshot(), before);
        // The schema comes with one danwei row of number 0. The snapshot looks at structure and
        // not at rows, so a second copy of that row has to be ruled out separately.
        QCOMPARE(scalar("SELECT count(*) FROM dian.danwei WHERE dwid=0").toInt(), 1);
    }

    void upgradingAnOlderDatabaseAddsWhatIsMissing()
    {
        // Taken before anything is dropped; the upgraded store must come back to exactly this
        // list.
        const QStringList current = snapshot();
        // An older database: a table, a column and an index that came later,
        // and the version row of that time.
        QString err;
        QVERIFY2(run("DROP TABLE dian.hyjifencl", &err), qPrintable(err));
        QVERIFY2(run("ALTER TABLE dian.dx_moban DROP COLUMN xt", &err), qPrintable(err));
        QVERIFY2(run(db.isPostgres() ? "DROP INDEX dian.ix_liushui_userid_shijian_lsid"
                                     : "DROP INDEX dian.ix_liushui_userid_shijian_lsid",
                     &err),
                 qPrintable(err));
        // 0 lies below every version the store can have here, since initTestCase demands at least
        // 4. The upgrade then meets many objects that already exist and has to leave them as they
        // are.
        QVERIFY2(run("UPDATE dian.schema_version SET version=0 WHERE part='central'", &err), qPrintable(err));
        // Proves that the drops show in the snapshot. Without it the comparison after the upgrade
        // could succeed although nothing had been missing.
        QVERIFY(snapshot() != current);

        CAdoConn conn;
        QStringList log;
        QVERIFY2(schema::createCentral(conn, &err, &log), qPrintable(err));
        // The table and the column are looked for by name in the log; the index is covered by the
        // snapshot comparison below.
        QVERIFY2(log.join('\n').contains("hyjifencl"), qPrintable(log.join('\n')));
        QVERIFY2(log.join('\n').contains("dx_moban.xt"), qPrintable(log.join('\n')));
        QCOMPARE(snapshot(), current);
        QCOMPARE(scalar("SELECT version FROM dian.schema_version WHERE part='central'").toInt(), newVersion);

        // The log is emptied first so that it holds the second run alone. That run starts from the
        // raised version and must find nothing left to do.
        log.clear();
        QVERIFY2(schema::createCentral(conn, &err, &log), qPrintable(err));
        QCOMPARE(log, QStringList());
    }

    // A database of the version before a table, column or index came lacks
    // it: the program refuses to start on it until the upgrade has added it
    // and raised the version, and starts after.
    void upgradeAddsWhatCameLater_data()
    {
        // name is text that must occur in a snapshot while the object is there, drop removes the
        // object, and before is the version written into the store, which has to lie below the
        // current one.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("drop");
        QTest::addColumn<int>("before");
        QTest::newRow("the account ledger's pages by key")
            << "ix_mingxi_userid_km_bianhao_mxid" << "DROP INDEX dian.ix_mingxi_userid_km_bianhao_mxid" << 11;
        QTest::newRow("one warehouse's months of every product")
            << "ix_spmingxiyue_userid_ckid_spid_yue" << "DROP INDEX dian.ix_spmingxiyue_userid_ckid_spid_yue" << 16;
        QTest::newRow("bookings by day") << "mingxiri" << "DROP TABLE dian.mingxiri" << 16;
        // For a column the name is table.column. That is a part of both forms a snapshot uses,
        // "dian.djpandian.zidongjia" on SQLite and the same with ":" and the type behind it on
        // PostgreSQL.
        QTest::newRow("the stocktaking line's offered price")
            << "djpandian.zidongjia" << "ALTER TABLE dian.djpandian DROP COLUMN zidongjia" << 18;
    }
    void upgradeAddsWhatCameLater()
    {
        QFETCH(QString, name);
        QFETCH(QString, drop);
        QFETCH(int, before);
        const QStringList current = snapshot();
        // A misspelt name in the data fails here, before anything is dropped.
        QVERIFY(current.join('\n').contains(name));
        QString err;
        QVERIFY2(run(drop, &err), qPrintable(err));
        QVERIFY2(run(QStringLiteral("UPDATE dian.schema_version SET version=%1 WHERE part='central'").arg(before), &err),
                 qPrintable(err));
        QVERIFY(snapshot() != current);
        CAdoConn conn;
        QString message;
        // The check a start makes has to refuse the store by its version and fill in the message.
        // createCentral is not called until after it, as it would remove the reason for the
        // refusal.
        QVERIFY(!schema::centralFits(conn, &message));
        // The message must give both the command that helps and the version found, for example 11
        // in the first row.
        QVERIFY2(message.contains(QStringLiteral("mirl --init-db")) && message.contains(QString::number(before)),
                 qPrintable(message));
        QVERIFY2(schema::createCentral(conn, &err), qPrintable(err));
        QCOMPARE(snapshot(), current);
        QCOMPARE(scalar("SELECT version FROM dian.schema_version WHERE part='central'").toInt(), newVersion);
        // Guards the data itself: a row whose before is not older than the current version would
        // describe no upgrade.
        QVERIFY(newVersion > before);
        QVERIFY2(schema::centralFits(conn, &message), qPrintable(message));
    }

    // A central server set up by a program before the change log gets it,
    // with the triggers of every central table, from its upgrade: from then
    // on every write of an account's rows is logged under that account.
    void upgradeGivesAServerTheChangeLog()
    {
        // The change log and its triggers are looked at on PostgreSQL alone; everything below uses
        // its functions and system tables.
        if (!db.isPostgres())
            QSKIP("the embedded store's files tell themselves when they were written");
        QString err;
        // CASCADE takes along the triggers that call these functions, on whatever table they sit.
        // That saves a DROP TRIGGER for each table and is why the count below is expected to be 0.
        for (const char* fn : {"log_change_userid", "log_change_yhid", "log_change_none"})
            QVERIFY2(run(QStringLiteral("DROP FUNCTION dian.%1() CASCADE").arg(QLatin1String(fn)), &err), qPrintable(err));
        QVERIFY2(run("DROP FUNCTION dian.prune_change_log(bigint)", &err), qPrintable(err));
        QVERIFY2(run("DROP TABLE dian.change_log", &err), qPrintable(err));
        QVERIFY2(run("UPDATE dian.schema_version SET version=19 WHERE part='central'", &err), qPrintable(err));
        // Counts tables and not triggers: DISTINCT on the table's oid makes a table with several
        // matching triggers count once, so the result can be compared with the number of central
        // tables.
        const auto triggered = [] {
            return scalar("SELECT count(DISTINCT c.oid) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                          "WHERE t.tgname LIKE 'mirl_changed_%'")
                .toInt();
        };
        QCOMPARE(triggered(), 0);
        // Written while there are no triggers and no log. Because this row's insert leaves no
        // entry, the single entry expected further down must come from the UPDATE made after the
        // upgrade.
        QVERIFY(run("INSERT INTO dian.cangku (userid, cangku) VALUES (9, '旧仓')"));  // written by nobody's log

        CAdoConn conn;
        QString message;
        QVERIFY(!schema::centralFits(conn, &message));
        QStringList log;
        QVERIFY2(schema::createCentral(conn, &err, &log), qPrintable(err));
        QVERIFY2(log.join('\n').contains(QStringLiteral("变动记录触发器")), qPrintable(log.join('\n')));
        QVERIFY2(schema::centralFits(conn, &message), qPrintable(message));
        // Taken from the program's own list of central tables, so a table added there without a
        // trigger makes the two numbers differ.
        QCOMPARE(triggered(), int(schema::centralTables().size()));
        QVERIFY(run("UPDATE dian.cangku SET cangku='新仓' WHERE userid=9"));
        // One updated row gives exactly one entry, under the row's own account and catalog and
        // with a transaction number. Two entries would mean that the write was logged twice.
        QCOMPARE(scalar("SELECT count(*) FROM dian.change_log WHERE userid=9 AND catalog='dian' AND txid > 0").toInt(), 1);
        QVERIFY(run("DELETE FROM dian.cangku WHERE userid=9"));
    }

    void newerDatabaseIsRefused()
    {
        // 999 stands for a store written by a later program. The number is also searched for in
        // the messages, so it must differ from the supported version.
        QVERIFY(run("UPDATE dian.schema_version SET version=999 WHERE part='central'"));
        CAdoConn conn;
        QString err;
        // createCentral has to give up here; going on would put an older schema's version on a
        // store it does not know.
        QVERIFY(!schema::createCentral(conn, &err));
        QVERIFY2(err.contains("999"), qPrintable(err));
        // A start says the same as the upgrade.
        QString message;
        QVERIFY(!schema::centralFits(conn, &message));
        // Compared as a whole, with the store's version first and the supported one second, so
        // exchanged numbers are noticed. The next check demands the same text from createCentral.
        QCOMPARE(message, QStringLiteral("数据库结构版本 999 高于本程序支持的版本 %1,请升级程序。").arg(newVersion));
        QCOMPARE(err, message);
        // Put back by hand, since createCentral refuses this store and the tests that follow need
        // it at the current version.
        QVERIFY(run(QStringLiteral("UPDATE dian.schema_version SET version=%1 WHERE part='central'").arg(newVersion)));
    }

    // The tables' description and its version go together: this fails when
    // a table, column or index is added (or changed) and the version is not.
    void descriptionChangeRaisesTheVersion()
    {
        // Compares two values held by the program and needs no query: the fingerprint worked out
        // from the description as it is now and the one recorded with the version.
        const QString now = schema::centralFingerprint();
        // The failure text carries both values to enter, the next version and the new fingerprint.
        // At version 20, for example, it asks for 21.
        QVERIFY2(now == schema::recordedCentralFingerprint(),
                 qPrintable(QStringLiteral("The central tables changed: raise kCentralVersion (src/data/schema/Schema.cpp) "
                                           "to %1 and record its fingerprint \"%2\" beside it.")
                                .arg(schema::centralVersion() + 1)
                                .arg(now)));
    }

    // A store set to version 18 by a program that had no bookings by day
    // gets them built on its upgrade.
    void upgradeFromEighteenBuildsTheBookingsByDay()
    {
        QString err;
        // Two bookings of one day and one kemu number, an hour apart, so that they must fall into
        // a single row by day: 12.5 + 7.5 = 20 from 2 bookings.
        QVERIFY2(run("INSERT INTO dian.mingxi (userid, shouzhi, bianhao, lei, km_bianhao, jine, hong, shijian) VALUES "
                     "(9, '收入', 'SK-1', '收款单', '1001', 12.5, 0, '2026-03-04 10:00:00'), "
                     "(9, '收入', 'SK-2', '收款单', '1001', 7.5, 0, '2026-03-04 11:00:00')",
                     &err),
                 qPrintable(err));
        QVERIFY2(run("UPDATE dian.schema_version SET version=18 WHERE part='central'", &err), qPrintable(err));
        CAdoConn conn;
        QVERIFY2(schema::createCentral(conn, &err), qPrintable(err));
        // A count of 1 comes first, because the two queries below read just the first row and
        // would not notice a second one.
        QCOMPARE(scalar("SELECT count(*) FROM dian.mingxiri WHERE userid=9").toInt(), 1);
        // Day and number of bookings are joined in SQL, so one comparison checks both; the day is
        // kept as the number 20260304, without dashes.
        QCOMPARE(scalar("SELECT ri || '/' || shu FROM dian.mingxiri WHERE userid=9").toString(), QStringLiteral("20260304/2"));
        QCOMPARE(scalar("SELECT jine FROM dian.mingxiri WHERE userid=9").toDouble(), 20.0);
        // mingxiyue is cleared along with the other two, so that no booking or total of account 9
        // is left for later tests.
        for (const char* t : {"mingxi", "mingxiri", "mingxiyue"})
            QVERIFY(run(QStringLiteral("DELETE FROM dian.%1 WHERE userid=9").arg(t)));
    }

    // Movement rows of a database from before the value change was kept get
    // it from their amount, once: valid rows only, signed by direction.
    void upgradeGivesOldMovementsTheirValue()
    {
        QString err;
        // One row for each case. JH-1 brings in 2 for 20 and must get +20, TH-1 takes out 1 for 8
        // and must get -8, and JH-0 has hong=1 and must stay at 0 in spite of its amount of 30.
        QVERIFY2(run("INSERT INTO dian.spmingxi (userid, bianhao, spid, ruku, chuku, jine, hong, bdjine) VALUES "
                     "(9, 'JH-1', 1, 2, 0, 20, 0, 0), (9, 'TH-1', 1, 0, 1, 8, 0, 0), (9, 'JH-0', 1, 3, 0, 30, 1, 0)", &err),
                 qPrintable(err));
        // Without the lower version the fill would not run: it belongs to the step up from an old
        // version and not to every call of createCentral.
        QVERIFY2(run("UPDATE dian.schema_version SET version=2 WHERE part='central'", &err), qPrintable(err));
        CAdoConn conn;
        QVERIFY2(schema::createCentral(conn, &err), qPrintable(err));
        QCOMPARE(scalar("SELECT bdjine FROM dian.spmingxi WHERE bianhao='JH-1'").toDouble(), 20.0);
        QCOMPARE(scalar("SELECT bdjine FROM dian.spmingxi WHERE bianhao='TH-1'").toDouble(), -8.0);
        QCOMPARE(scalar("SELECT bdjine FROM dian.spmingxi WHERE bianhao='JH-0'").toDouble(), 0.0);
        // A second run at the current version leaves a changed value alone.
        QVERIFY(run("UPDATE dian.spmingxi SET bdjine=7 WHERE bianhao='JH-1'"));
        // The store is at the current version by now. The row's amount is still 20, so a repeated
        // fill from the amount would show as a value other than 7.
        QVERIFY2(schema::createCentral(conn, &err), qPrintable(err));
        QCOMPARE(scalar("SELECT bdjine FROM dian.spmingxi WHERE bianhao='JH-1'").toDouble(), 7.0);
        QVERIFY(run("DELETE FROM dian.spmingxi WHERE userid=9"));
    }

    // A database of the version before the search indexes: the upgrade builds
    // them and fills them with the rows already there, and a search of every
    // length finds those rows through the index that answers it.
    void upgradeFillsTheSearchIndexes()
    {
        QString err;
        // shangpin_fts is an index on shangpin in PostgreSQL but a table of its own in SQLite,
        // kept up by three triggers. The steps back to the older state differ accordingly, while
        // shangpin_zi is a table on both.
        if (db.isPostgres()) {
            QVERIFY2(run("DROP INDEX dian.shangpin_fts", &err), qPrintable(err));
            for (const char* t : {"shangpin_zi_ai", "shangpin_zi_ad", "shangpin_zi_au"})
                QVERIFY2(run(QStringLiteral("DROP TRIGGER %1 ON dian.shangpin").arg(t), &err), qPrintable(err));
        } else {
            // SQLite does not remove triggers on one table when another table they write to is
            // dropped. They have to go by name, or the INSERT below would run into them.
            for (const char* t : {"shangpin_fts_ai", "shangpin_fts_ad", "shangpin_fts_au", "shangpin_zi_ai",
                                  "shangpin_zi_ad", "shangpin_zi_au"})
                QVERIFY2(run(QStringLiteral("DROP TRIGGER dian.%1").arg(t), &err), qPrintable(err));
            QVERIFY2(run("DROP TABLE dian.shangpin_fts", &err), qPrintable(err));
        }
        QVERIFY2(run("DROP TABLE dian.shangpin_zi", &err), qPrintable(err));
        QVERIFY2(run("UPDATE dian.schema_version SET version=1 WHERE part='central'", &err), qPrintable(err));
        // Written while neither index nor triggers exist, so the upgrade itself must put this row
        // into both indexes for the searches below to find it.
        QVERIFY2(run("INSERT INTO dian.shangpin (userid, spming, bianma) VALUES (9, '升级前的商品', 'OLD-77')", &err),
                 qPrintable(err));

        CAdoConn conn;
        // Gives the connection the account that it supplies for :userid; the search below never
        // binds that name itself.
        conn.setUserId("9");
        QStringList log;
        QVERIFY2(schema::createCentral(conn, &err, &log), qPrintable(err));
        QVERIFY2(log.join('\n').contains("shangpin_fts"), qPrintable(log.join('\n')));
        QVERIFY2(log.join('\n').contains("shangpin_zi"), qPrintable(log.join('\n')));
        QCOMPARE(scalar("SELECT version FROM dian.schema_version WHERE part='central'").toInt(), newVersion);

        // Three characters and more through the trigrams, one or two through the pieces.
        for (const QString& typed : {QStringLiteral("前的商"), QStringLiteral("old-77"), QStringLiteral("商品"),
                                     QStringLiteral("升"), QStringLiteral("o")}) {
            // The opening bracket is closed after the condition, so that the alternatives over the
            // two columns stay inside it and cannot widen the search beyond the account.
            Sql count("SELECT count(*) FROM dian.shangpin a WHERE a.userid=:userid AND (");
            int n = 0;
            // Returns the condition as SQL text and hands each value to the callback, which binds
            // it and answers with its placeholder.
            count += textsearch::containsAny(db.engine(), {"a.spming", "a.bianma"}, typed, "dian.shangpin a",
                                             [&](const QVariant& v) {
                                                 // n is raised in the return below, after the value
                                                 // is bound, so the name bound and the name returned
                                                 // agree: the first value is t0 in both, the next t1.
                                                 count.bind(QStringLiteral("t%1").arg(n), v);
                                                 return QStringLiteral(":t%1").arg(n++);
                                             });
            count += ")";
            // size() counts UTF-16 units, which for these texts is the number of characters: "商品"
            // has 2 and goes through the pieces, "前的商" has 3 and goes through the trigrams.
            const bool short_ = typed.size() <= 2;
            // Comparing with short_ checks both directions at once: shangpin_zi must appear for a
            // short text and must be absent for a longer one.
            QVERIFY2(count.text().contains("shangpin_zi") == short_, qPrintable(count.text()));
            // MATCH is SQLite's full-text operator, so it is expected there for longer texts and
            // never on PostgreSQL.
            QVERIFY2(count.text().contains("MATCH") == (!short_ && !db.isPostgres()), qPrintable(count.text()));
            // Whatever index answers, the one product of account 9 is found. "old-77" and "o" also
            // show that case does not matter, as the stored code is "OLD-77".
            QCOMPARE(conn.Scalar(count).toInt(), 1);
        }
        if (db.isPostgres())
            QCOMPARE(scalar("SELECT count(*) FROM pg_indexes WHERE schemaname='dian' AND indexname='shangpin_fts'").toInt(), 1);
        log.clear();
        QVERIFY2(schema::createCentral(conn, &err, &log), qPrintable(err));
        QCOMPARE(log, QStringList());
        // No statement touches shangpin_zi directly, so its empty count below shows that the
        // triggers are back and follow a deletion.
        QVERIFY(run("DELETE FROM dian.shangpin WHERE userid=9"));
        QCOMPARE(scalar("SELECT count(*) FROM dian.shangpin_zi WHERE userid=9").toInt(), 0);
    }

    // Birthdays became text (PostgreSQL kept a DATE before): old ones keep
    // their text, a lunar day without a Gregorian twin is stored as it is,
    // and a second run changes nothing.
    void upgradeKeepsBirthdaysAsText()
    {
        // On PostgreSQL the column's default is dropped before its type changes, because USING
        // converts the rows and not the default. The type is part of the snapshot there, so the
        // comparison after the upgrade also proves that the column is text again.
        const QStringList current = snapshot();
        QString err;
        // A database of that time had no birthday index either.
        if (db.isPostgres())
            QVERIFY2(run("DROP INDEX dian.ix_hy_birthday", &err) && run("ALTER TABLE dian.hy ALTER COLUMN chusheng DROP DEFAULT, "
                         "ALTER COLUMN chusheng TYPE DATE USING CAST(chusheng AS DATE)", &err),
                     qPrintable(err));
        QVERIFY2(run("INSERT INTO dian.hy (userid, bianhao, ming, chusheng, nong, zuofei) "
                     "VALUES (9, 'OLD-1', '老会员', '1985-07-01', 0, '否')", &err),
                 qPrintable(err));
        // Version 3 lies before the step that turns birthdays into text; the row above was written
        // while PostgreSQL still held the column as a DATE.
        QVERIFY2(run("UPDATE dian.schema_version SET version=3 WHERE part='central'", &err), qPrintable(err));

        CAdoConn conn;
        conn.setUserId("9");
        QStringList log;
        QVERIFY2(schema::createCentral(conn, &err, &log), qPrintable(err));
        // A change of type is expected in the log on PostgreSQL alone; on SQLite the column was
        // not altered above, and nothing about it may be logged.
        QCOMPARE(log.join('\n').contains("chusheng"), db.isPostgres());
        QCOMPARE(snapshot(), current);
        QCOMPARE(scalar("SELECT chusheng FROM dian.hy WHERE bianhao='OLD-1'").toString(), QStringLiteral("1985-07-01"));

        members::Member lunar;
        lunar.bianhao = QStringLiteral("LUNAR-1");
        lunar.ming = QStringLiteral("农历会员");
        // 30 February does not exist in the Gregorian calendar, so a DATE column would refuse it;
        // as text it has to come back character for character.
        lunar.chusheng = QStringLiteral("1990-02-30");
        lunar.nong = 1;
        // Goes through the program's own add and load and not through plain SQL, so their handling
        // of the birthday is tested along with the column. add gives the new key, or fills err
        // when it gives none above 0.
        const qint64 hyid = members::add(conn, lunar, &err);
        QVERIFY2(hyid > 0, qPrintable(err));
        const auto back = members::load(conn, hyid);
        QVERIFY(back);
        QCOMPARE(back->chusheng, QStringLiteral("1990-02-30"));
        QCOMPARE(back->nong, 1);

        log.clear();
        // Now there is a birthday in the table that is no valid date, so a repeated conversion of
        // the column would either fail or alter it.
        QVERIFY2(schema::createCentral(conn, &err, &log), qPrintable(err));
        QCOMPARE(log, QStringList());
        QCOMPARE(snapshot(), current);
        QCOMPARE(members::load(conn, hyid)->chusheng, QStringLiteral("1990-02-30"));
        QVERIFY(run("DELETE FROM dian.hy WHERE userid=9"));
    }

    // The sales detail rows of an older database get what their lines
    // changed the totals by (their amount, sold or taken back), and the
    // margin rate takes as many digits as an amount.
    void upgradeGivesSalesDetailsTheirAppliedAmounts()
    {
        // NUMERIC(9,2), set on PostgreSQL below, leaves seven digits before the point, at most
        // 9999999.99. SQLite does not enforce a declared precision, so there is nothing to narrow
        // on that engine.
        QString err;
        if (db.isPostgres())
            QVERIFY2(run("ALTER TABLE dian.spxschengben ALTER COLUMN maolilv TYPE NUMERIC(9,2)", &err), qPrintable(err));
        QVERIFY2(run("INSERT INTO dian.spxsmingxi (userid, bianhao, lei, spid, xiaoshou, tuihuo, jine, hong) VALUES "
                     "(9, 'XS-1', '销售单', 1, 2, 0, 30, 0), (9, 'XST-1', '销售退货单', 1, 0, 1, 15, 0)", &err),
                 qPrintable(err));
        QVERIFY2(run("UPDATE dian.schema_version SET version=5 WHERE part='central'", &err), qPrintable(err));
        CAdoConn conn;
        QVERIFY2(schema::createCentral(conn, &err), qPrintable(err));
        // The two lines fill different columns: the sale of 30 gives +30 in spxsjine, the return
        // of 15 gives -15 in spxsdjine.
        QCOMPARE(scalar("SELECT spxsjine FROM dian.spxsmingxi WHERE bianhao='XS-1'").toDouble(), 30.0);
        QCOMPARE(scalar("SELECT spxsdjine FROM dian.spxsmingxi WHERE bianhao='XST-1'").toDouble(), -15.0);
        // Twelve digits before the point, far more than the narrow column could take, so on
        // PostgreSQL this INSERT succeeds just when the upgrade has widened it.
        QVERIFY2(run("INSERT INTO dian.spxschengben (userid, bianhao, maolilv) VALUES (9, 'XS-1', 123456789012.5)", &err),
                 qPrintable(err));
        // An exact comparison works because the value ends in .5 and is small enough for a double
        // to hold without rounding.
        QCOMPARE(scalar("SELECT maolilv FROM dian.spxschengben WHERE userid=9").toDouble(), 123456789012.5);
        QVERIFY(run("DELETE FROM dian.spxsmingxi WHERE userid=9"));
        QVERIFY(run("DELETE FROM dian.spxschengben WHERE userid=9"));
    }

    // An older store gets the totals by customer from its valid lines of a
    // partner: reversed lines and lines without a partner left out.
    void upgradeBuildsTheTotalsByCustomer()
    {
        QString err;
        // Two lines count: 2 sold for 30 and 1 taken back for 15.5. XS-2 has hong=1 and LS-1 has
        // dwid 0, so their 70 and 3 must not show up in any total.
        QVERIFY2(run("INSERT INTO dian.spxsmingxi (userid, bianhao, lei, spid, dwid, xiaoshou, tuihuo, jine, hong) VALUES "
                     "(9, 'XS-1', '销售单', 1, 5, 2, 0, 30, 0), (9, 'XST-1', '销售退货单', 1, 5, 0, 1, 15.5, 0), "
                     "(9, 'XS-2', '销售单', 1, 5, 7, 0, 70, 1), (9, 'LS-1', '零售单', 1, 0, 1, 0, 3, 0)", &err),
                 qPrintable(err));
        QVERIFY2(run("UPDATE dian.schema_version SET version=12 WHERE part='central'", &err), qPrintable(err));
        CAdoConn conn;
        QVERIFY2(schema::createCentral(conn, &err), qPrintable(err));
        // Exactly one row: the sale and the return share the row of partner 5, and the line with
        // dwid 0 gets none of its own.
        QCOMPARE(scalar("SELECT count(*) FROM dian.dwxiaoshou WHERE userid=9").toInt(), 1);
        // The engines print whole quantities with different decimals, so these are cut off before
        // comparing. ".0000" has to go first: taking ".0" out of "2.0000" would leave "2000".
        QCOMPARE(scalar("SELECT xiaoshou || '/' || tuihuo || '/' || shu FROM dian.dwxiaoshou WHERE userid=9 AND dwid=5")
                     .toString().remove(QStringLiteral(".0000")).remove(QStringLiteral(".0")),
                 QStringLiteral("2/1/2"));
        // 30 - 15.5 = 14.5, so a return lowers the amount although its quantity is kept apart as a
        // positive number.
        QCOMPARE(scalar("SELECT jine FROM dian.dwxiaoshou WHERE userid=9").toDouble(), 14.5);
        QVERIFY(run("DELETE FROM dian.spxsmingxi WHERE userid=9"));
        QVERIFY(run("DELETE FROM dian.dwxiaoshou WHERE userid=9"));
    }

    void keysRefuseDuplicates_data();
    void keysRefuseDuplicates();

    void keysComeFromTheDatabase()
    {
        CAdoConn conn;
        conn.setUserId("7");
        // The last argument names the key column whose new value Insert returns. The key is not
        // among the values given, so it can come from nowhere but the database.
        const qint64 a = conn.Insert("dian.lei", {{"userid", 7}, {"jishu", 1}, {"suoyin", 0}, {"lei", "A"},
                                                  {"xulie", ""}, {"quan", " A"}}, "leiid");
        const qint64 b = conn.Insert("dian.lei", {{"userid", 7}, {"jishu", 1}, {"suoyin", 0}, {"lei", "B"},
                                                  {"xulie", ""}, {"quan", " B"}}, "leiid");
        QVERIFY(a > 0);
        // Later rows get higher keys.
        QVERIFY(b > a);
        // Columns the writer leaves out take their defaults: time of insert, zeros.
        const qint64 k = conn.Insert("dian.kaizhang", {{"userid", 7}, {"kai", QStringLiteral("开")}}, "id");
        QVERIFY(k > 0);
        const CRecordset rs = conn.GetRecordSet(Sql("SELECT shijian FROM dian.kaizhang WHERE userid=:userid"));
        QVERIFY(!rs.IsEOF());
        // The engines may write the time with a "T" or with fractions of a second. The first 19
        // characters with a blank for the "T" fit both: "2026-01-01T10:00:00.123" becomes
        // "2026-01-01 10:00:00".
        QVERIFY2(QDateTime::fromString(rs.GetCollect("shijian").left(19).replace('T', ' '), "yyyy-MM-dd HH:mm:ss").isValid(),
                 qPrintable(rs.GetCollect("shijian")));
    }

    void amountsKeepTheirCents()
    {
        CAdoConn conn;
        conn.setUserId("8");
        QVERIFY(conn.ExecuteSQL(Sql("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) "
                                    "VALUES (:userid, 1, 3, 0.333333, 0.1)")));
        // Starts from 0.1 and adds 0.1 nine times inside the database, so the sum should be 1.0.
        // 0.1 has no exact binary form, which makes this a sum where rounding errors would gather.
        for (int i = 0; i < 9; ++i)
            QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.kucun SET zonge = zonge + 0.1 WHERE spid=1 AND userid=:userid")));
        const double zonge = conn.Scalar(Sql("SELECT zonge FROM dian.kucun WHERE spid=1 AND userid=:userid")).toDouble();
        // A tolerance instead of equality, as an engine that adds in binary floating point may end
        // a tiny fraction beside 1. It is far below a cent.
        QVERIFY(qAbs(zonge - 1.0) < 1e-9);
        const double jia = conn.Scalar(Sql("SELECT jia FROM dian.kucun WHERE spid=1 AND userid=:userid")).toDouble();
        // Six places must survive: a price column with four would give back "0.333300".
        QCOMPARE(QString::number(jia, 'f', 6), QStringLiteral("0.333333"));
    }
};

void TestSchema::namedColumnsExist_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    // The table's name serves as the name of the data row. split(' ') needs exactly one blank
    // between columns, so a list continued on the next line must end its first part with a blank,
    // or two names would run together.
    auto row = [](const char* cat, const char* table, const char* cols) {
        QTest::newRow(table) << QString(cat) << QString(table) << QString(cols).split(' ');
    };
    // Account database.
    row("yonghu", "yonghu", "yhid yonghu mima ming dianhua dizhi qq youjian shenhe dxzt dxgl");
    row("yonghu", "shibie", "shibieid yhid lid shibie");
    row("yonghu", "yhzk", "zkid yhid lid bangding");
    row("yonghu", "rizhi", "rzid yhid lid ygid shijian neirong wenjian");
    row("yonghu", "page_record", "lid ming jilu");
    row("yonghu", "shengji", "ming banben qiangzhi beizhu");
    // SMS and cloud catalogs.
    row("duanxin", "fslb", "fslbid yhid hao neirong shenhe");
    // Named with its catalog, because dian has a cangku too and two data rows of the same name
    // could not be told apart in the results; the same holds for mingxi.
    QTest::newRow("duanxin.cangku") << "duanxin" << "cangku" << QString("ckid yhid shu").split(' ');
    QTest::newRow("duanxin.mingxi") << "duanxin" << "mingxi" << QString("mxid yhid lei shu").split(' ');
    row("duanxin", "mingan", "mgid zi");
    row("zdq", "wx_smlog", "userid fujiama dianhua torf");
    // Store database.
    row("dian", "shangpin", "spid userid spming bianma huohao guige pinyin leiid fguige danwei chandi linshou zhekou "
                            "chengjiao huiyuanjia pifajia");
    row("dian", "lei", "leiid userid jishu suoyin lei xulie quan");
    row("dian", "fguige", "fgid userid fguige");
    row("dian", "jldanwei", "jlid userid ming");
    row("dian", "danwei", "dwid userid danwei lei pinyin dizhi tel fax youbian youjian lianxiren kaihu zhanghao shuihao "
                          "yshou yfu yshoud yfud beizhu");
    row("dian", "cangku", "ckid userid cangku tel dizhi shibie");
    row("dian", "dian", "did userid ming tel dizhi shibie");
    row("dian", "xiaopiao", "xpid userid lei title ziti1 daxiao1 ziti2 daxiao2 bianhao shouyin fangshi shijian ming shu "
                            "jine zherang ssjine skjine zhaoling hy_bianhao hy_ming hy_xiaofei hy_jifen logo beizhu tupian");
    row("dian", "yuangong", "ygid userid bianhao did ming pinyin mima zhiwu tel dizhi shenfenzheng jibie yonghu bangding");
    row("dian", "ygyeji", "ygyjid userid ygid shu jine");
    row("dian", "kemu", "kmid userid lei bianhao kemu beizhu shuxing moren");
    row("dian", "qckucun", "qckcid userid spid kucun jia zonge");
    row("dian", "qcckkucun", "qcckid userid spid ckid kucun jia zonge");
    row("dian", "qcdanwei", "qcysfid userid dwid yshou yfu yshoud yfud");
    row("dian", "qckemu", "qckmid userid kmid jine");
    row("dian", "bianhao", "bhid userid lei bianhao");
    row("dian", "djlei", "djleiid userid lei");
    row("dian", "kaizhang", "id userid kai shijian");
    row("dian", "tishi", "tsid userid lei caozuo");
    row("dian", "qxlei", "qleiid userid lei ming cha dayin caozuo");
    row("dian", "qxian", "qxid userid bianhao ming lei quanxian");
    row("dian", "xt_pan", "xtid userid pan");
    row("dian", "shezhi", "sid userid lei ming canshu");
    row("dian", "liushui", "lsid userid bianhao dwid lei ygid1 ygid2 ygid3 jine jine2 hong shijian beizhu");
    row("dian", "caogao", "cgid userid bianhao lei dwid ckid jine ygid2 shijian beizhu");
    row("dian", "moban", "mbid userid ming lei dwid ckid jine ygid2 shijian beizhu");
    row("dian", "dingdan", "ddid userid lei bianhao dwid ckid ygid jine wancheng beizhu shijian");
    row("dian", "djdingdan", "djddid userid bianhao lei dwid ygid1 ckid spid shu jia jine yfu shijian ygid2 ygid3 beizhu "
                             "wancheng");
    row("dian", "djjintui", "djjtid userid bianhao lei dwid ygid1 ckid spid shu jia jine yfu yfud ldshijian ygid2 "
                            "zzshijian ygid3 beizhu guozang");
    row("dian", "djdiaobo", "djdbid userid bianhao lei ckid1 ckid2 ygid1 spid shu jia jine ygid2 ldshijian zzshijian "
                            "ygid3 beizhu guozang");
    row("dian", "djbsby", "djbsid userid bianhao lei ygid1 ckid spid shu jia jine ldshijian ygid2 zzshijian beizhu guozang");
    row("dian", "djpandian", "djpdid userid bianhao ygid1 ckid spid shu1 shu2 jia jine1 jine2 ldshijian zzshijian ygid2 "
                             "beizhu guozang zidongjia");
    row("dian", "pandian", "pdid userid bianhao ygid1 ckid shu1 shu2 jine1 jine2 shijian beizhu");
    row("dian", "djxshuan", "djxhid userid bianhao dwid did ygid1 ygid2 ckid1 ckid2 cha1 cha2 ldshijian beizhu guozang");
    row("dian", "djxshuant", "djxhtid userid bianhao spid shu jia jine");
    row("dian", "djxshuans", "djxhsid userid bianhao spid shu jia jine");
    row("dian", "djxiaoshou", "djxsid userid bianhao dwid did ygid1 ckid spid shu zhekou jia jine sjine sjined ldshijian "
                              "ygid2 shijian beizhu guozang");
    row("dian", "djxiaoshoutui", "djstid userid bianhao dwid did ygid1 ckid spid shu zhekou jia jine fjine fjined "
                                 "ldshijian ygid2 shijian beizhu guozang");
    row("dian", "djlinshou", "djlsid userid bianhao hyid did ygid1 ckid spid shu zhekou jia jine ssjine skjine chongzhi "
                             "zhaoling fsid ldshijian ygid2 jyshijian beizhu guozang");
    row("dian", "djlinshoutui", "djltid userid bianhao hyid did ygid1 ckid spid shu zhekou jia jine sfjine fkjine zhaoling "
                                "fsid ldshijian ygid2 jyshijian beizhu guozang");
    row("dian", "djlinshoujc", "lsjcid userid bianhao did ygid1 ygid2 jine fsid shijian caozuo");
    row("dian", "djkuan", "djkid userid bianhao lei dwid ygid1 km_bianhao jine yfu yfud ygid2 ygid3 ldshijian shijian "
                          "beizhu guozang");
    QTest::newRow("dian.mingxi") << "dian" << "mingxi"
                                 << QString("mxid userid shouzhi bianhao lei km_bianhao ygid jine hong shijian beizhu").split(' ');
    row("dian", "kucun", "kcid userid spid kucun jia zonge");
    row("dian", "ckkucun", "ckkcid userid spid ckid kucun jia zonge");
    row("dian", "kucunbj", "bjid userid baojing");
    // A list need not be complete. bdjine, which an upgrade test above reads from this table, is
    // not named here, and the test does not mind further columns.
    row("dian", "spmingxi", "spmxid userid bianhao spid lei ckid ruku chuku kucun kucun1 jia jine hong shijian beizhu");
    row("dian", "spxs", "xsid userid spid shu junjia jine");
    row("dian", "spxsdian", "xsdid userid spid did shu junjia jine");
    // After nian come twelve pairs of quantity and amount, from yishu and yijine to shiershu and
    // shierjine; each name is checked on its own.
    row("dian", "spxsfenxi", "xsfxid userid spid nshu njine nian yishu yijine ershu erjine sanshu sanjine sishu sijine "
                             "wushu wujine liushu liujine qishu qijine bashu bajine jiushu jiujine shishu shijine shiyishu "
                             "shiyijine shiershu shierjine");
    row("dian", "spxschengben", "xscbid userid spid lei bianhao did ygid jine jinjia maoli maolilv shijian hong beizhu");
    row("dian", "spxsfangshi", "fsid userid fangshi");
    row("dian", "spxsmingxi", "xsmxid userid spid lei bianhao did ygid1 fsid ckid dwid hyid xiaoshou tuihuo jine jine2 "
                              "hong shijian beizhu");
    row("dian", "hy", "hyid userid bianhao hylid ming pinyin dianhua dizhi zheng chusheng nong jine yfjine jifen zuofei "
                      "beizhu");
    row("dian", "hylei", "hylid userid lei zhekou jifen beizhu");
    row("dian", "hyzhekou", "hyzkid userid hylid zhekou");
    row("dian", "hyjifen", "hyjfid userid hylid jine jifen bili");
    row("dian", "hyduihuan", "hydhid userid wupin");
    row("dian", "hyshengri", "hysrid userid tixing tian");
    row("dian", "hyczmx", "czmxid userid lei bianhao hyid ygid jine0 jine1 jine2 jine3 beizhu hong shijian");
    row("dian", "hyjifencl", "hyclid userid hyid hydhid ygid jifen1 jifen2 jifen3 beizhu shijian");
    row("dian", "dx_moban", "mbid userid ming neirong xt");
    row("dian", "dx_qianming", "qmid userid ming");
    row("dian", "zhazhanglist", "zzid userid ming ygid did wenjian wancheng moren shijian");
}

void TestSchema::namedColumnsExist()
{
    QFETCH(QString, catalog);
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    // Tested for being empty first, so that a missing table is reported as such and not as the
    // lack of its first column.
    const QStringList actual = columnsOf(catalog, table);
    QVERIFY2(!actual.isEmpty(), qPrintable(catalog + "." + table + " is missing"));
    // Presence is all that counts; order and type are not compared. The comparison is
    // case-sensitive, so the names must be spelled as the database reports them.
    for (const QString& c : columns)
        QVERIFY2(actual.contains(c), qPrintable(catalog + "." + table + " lacks " + c));
}

void TestSchema::keysRefuseDuplicates_data()
{
    QTest::addColumn<QString>("insert");  // %1 = account, %2 = variant value
    // True means that a second value under the same account must be accepted. False means that
    // this is not tried, and not that it must be refused.
    QTest::addColumn<bool>("otherValueAllowed");
    QTest::newRow("kucun per product") << "INSERT INTO dian.kucun (userid, spid) VALUES (%1, 5)" << false;
    // The varying value is the warehouse, which is part of the key: product 5 may be in warehouses
    // 1 and 2, but not twice in warehouse 1.
    QTest::newRow("ckkucun per product and warehouse")
        << "INSERT INTO dian.ckkucun (userid, spid, ckid) VALUES (%1, 5, %2)" << true;
    // Here %2 is the counter's value and lies outside the key, which is account and kind, so a
    // second value proves nothing and is not tried.
    QTest::newRow("bianhao per kind") << "INSERT INTO dian.bianhao (userid, lei, bianhao) VALUES (%1, '销售单', %2)"
                                      << false;
    QTest::newRow("shezhi per group and option")
        << "INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (%1, 'xiaoshou', '显示货号', %2)" << false;
    QTest::newRow("qxian per user and function")
        << "INSERT INTO dian.qxian (userid, bianhao, ming, lei, quanxian) VALUES (%1, '001', 'x', '销售单', %2)" << false;
    QTest::newRow("liushui number") << "INSERT INTO dian.liushui (userid, bianhao, lei) VALUES (%1, 'XS-2026-01-01-001', "
                                       "'销售单')"
                                    << false;
    // The value is turned into a year: 1 gives 2026 and 2 gives 2027, so the same product may have
    // a row for each year.
    QTest::newRow("spxsfenxi per product and year")
        << "INSERT INTO dian.spxsfenxi (userid, spid, nian) VALUES (%1, 5, 2026 + %2 - 1)" << true;
    // Only the name varies; the card number C001 stays the same, and it is the number that must
    // not occur twice in an account.
    QTest::newRow("member card number") << "INSERT INTO dian.hy (userid, bianhao, ming) VALUES (%1, 'C001', 'x%2')"
                                        << false;
    QTest::newRow("employee number") << "INSERT INTO dian.yuangong (userid, bianhao, ming) VALUES (%1, 'E1', 'n%2')"
                                     << false;
    QTest::newRow("top-up serial") << "INSERT INTO dian.hyczmx (userid, lei, bianhao) VALUES (%1, '充值', 'HYCZ-1')"
                                   << false;
}

void TestSchema::keysRefuseDuplicates()
{
    QFETCH(QString, insert);
    QFETCH(bool, otherValueAllowed);
    QString err;
    // Must succeed first: it shows that the statement is valid, so the refusal of the same text on
    // the next line can be put down to the key.
    QVERIFY2(run(fill(insert, 101, 1), &err), qPrintable(err));
    QVERIFY2(!run(fill(insert, 101, 1)), "the database accepted a second row");
    // Another account may hold the same values.
    QVERIFY2(run(fill(insert, 102, 1), &err), qPrintable(err));
    // The row of account 101 with value 1 is still there, so this also shows that the key is no
    // narrower than it should be.
    if (otherValueAllowed)
        QVERIFY2(run(fill(insert, 101, 2), &err), qPrintable(err));
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated
// meta-object code has to be included below, after the class is complete.
MIRL_TEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"

// The closing archive on both engines: one account's rows, exactly, with
// NULLs and keys kept, and nothing left behind when the copy fails.
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/ArchiveCopier.h"
#include "data/Database.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {
QSqlDatabase centralDb() { return Database::connection(Database::centralName()); }

// Goes through the central connection with the text as it stands, with no account bound, so it can
// change the schema itself. The warning prints the statement because a failed QVERIFY in the
// caller shows only its own expression.
bool runSql(const QString& sql)
{
    QSqlQuery q(centralDb());
    if (!q.exec(sql)) {
        qWarning() << q.lastError().text() << sql;
        return false;
    }
    return true;
}

// Reads an archive file on a connection of its own.
class ArchiveFile {
public:
    // The connection name is fixed, so only one ArchiveFile may live at a time: a second would
    // share the name, and the first destructor to run would close it for both.
    explicit ArchiveFile(const QString& path)
    {
        QString err;
        m_ok = Database::openSqliteFile(name(), path, &err);
    }
    ~ArchiveFile() { Database::close(name()); }
    bool ok() const { return m_ok; }
    // Gives an invalid QVariant both when the statement fails and when it yields no row; toInt()
    // turns that into 0. The query is local, so it is gone before the destructor closes the
    // connection.
    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(Database::connection(name()));
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }
    // Names only the tables whose rows belong to accounts, since the caller filters each one by
    // userid; SQLite's own tables and schema_version are left out.
    QStringList tables()
    {
        QStringList t;
        QSqlQuery q(Database::connection(name()));
        q.exec("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' AND name<>'schema_version'");
        while (q.next())
            t << q.value(0).toString();
        return t;
    }

private:
    static QString name() { return QStringLiteral("archive-under-test"); }
    bool m_ok = false;
};
}

class TestArchiveCopier : public QObject {
    Q_OBJECT

    TestDb db;
    QString m_archive;  // account 1, copied once

    // Rows of one account in several tables, among them values the copy
    // must keep exactly: NULL, times, keys, the skipped columns.
    void fill(const QString& account, int products)
    {
        CAdoConn c;
        // Must come before the statements below: they name :userid without binding it, and the
        // tests find these rows under this account although the Insert calls pass userid 0.
        c.setUserId(account);
        for (int i = 0; i < products; ++i) {
            // Each product brings one row in each of four tables, joined by this spid, so
            // fill("1", 3) leaves three rows in each.
            const qint64 spid = c.Insert("dian.shangpin", {{"userid", 0}, {"spming", QString("P%1").arg(i)}}, "spid");
            QVERIFY(spid > 0);
            QVERIFY(c.ExecuteSQL(Sql("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) "
                                     "VALUES (:userid, :s, 2, 1.5, 3)").bind("s", spid)));
            QVERIFY(c.ExecuteSQL(Sql("INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ruku, shijian) "
                                     "VALUES (:userid, 'JH-1', :s, '进货单', 2, '2026-03-04 05:06:07')").bind("s", spid)));
            QVERIFY(c.ExecuteSQL(Sql("INSERT INTO dian.djxiaoshou (userid, bianhao, spid, shu, beizhu, guozang) "
                                     "VALUES (:userid, 'XS-1', :s, 1, NULL, '过')").bind("s", spid)));
        }
        QVERIFY(c.Insert("dian.danwei", {{"userid", 0}, {"danwei", "D" + account}, {"lei", "客户"}}, "dwid") > 0);
        QVERIFY(c.Insert("dian.liushui", {{"userid", 0}, {"bianhao", "XS-1"}, {"lei", "销售单"}}, "lsid") > 0);
        // Only the first threshold and books-open row go into the archive.
        QVERIFY(c.ExecuteSQL(Sql("INSERT INTO dian.kucunbj (userid, baojing) VALUES (:userid, 5)")));
        QVERIFY(c.ExecuteSQL(Sql("INSERT INTO dian.kaizhang (userid, kai) VALUES (:userid, '开')")));
        // bangding is 1 here because the archive's default is 0: only a differing source value can
        // show that the column was skipped.
        QVERIFY(c.Insert("dian.yuangong", {{"userid", 0}, {"bianhao", "admin"}, {"ming", "admin"}, {"bangding", 1}},
                         "ygid") > 0);
        // Three real bytes, so a NULL tupian in the archive can only mean that the picture was
        // left out.
        QVERIFY(c.ExecuteSQL(Sql("INSERT INTO dian.xiaopiao (userid, lei, tupian) VALUES (:userid, '销售', :p)")
                                 .bind("p", QByteArray("\x01\x02\x03", 3))));
    }

    // Each test takes a name of its own, as copy() refuses a path where an archive already stands.
    QString newPath(const QString& name) { return db.folder() + "/" + name + ".db"; }

    void makeArchive()
    {
        CAdoConn c;
        c.setUserId("1");
        archive::ArchiveCopier copier(c);
        QString err;
        m_archive = newPath("account1");
        QVERIFY2(copier.copy(m_archive, {}, &err), qPrintable(err));
        QVERIFY(QFile::exists(m_archive));
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        // Both accounts are filled before the archive is made, so that account 2 has rows which
        // could wrongly get in. A QVERIFY failing inside fill() leaves only fill(); the next steps
        // still run, but QTest then skips the tests.
        fill("1", 3);
        fill("2", 2);
        makeArchive();
    }
    void cleanupTestCase() { db.tearDown(); }

    void holdsExactlyTheAccountsRows_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        QTest::newRow("shangpin") << "shangpin" << 3;
        QTest::newRow("kucun") << "kucun" << 3;
        QTest::newRow("spmingxi") << "spmingxi" << 3;
        QTest::newRow("djxiaoshou") << "djxiaoshou" << 3;
        QTest::newRow("liushui") << "liushui" << 1;
        // One partner from fill() plus the shared row with dwid 0.
        QTest::newRow("danwei with row 0") << "danwei" << 2;
        QTest::newRow("kucunbj") << "kucunbj" << 1;
        QTest::newRow("kaizhang") << "kaizhang" << 1;
        QTest::newRow("yuangong") << "yuangong" << 1;
        QTest::newRow("empty table") << "hyczmx" << 0;
        QTest::newRow("closing table, filled later") << "qmkucun" << 0;
    }
    void holdsExactlyTheAccountsRows()
    {
        QFETCH(QString, table);
        QFETCH(int, rows);
        ArchiveFile a(m_archive);
        QVERIFY(a.ok());
        // The table name is joined into the text because SQL cannot bind an identifier.
        QCOMPARE(a.scalar("SELECT count(*) FROM " + table).toInt(), rows);
    }

    void noOtherAccountsRow()
    {
        ArchiveFile a(m_archive);
        const QStringList tables = a.tables();
        // Guards the loop below, which would pass without checking anything if the list came back
        // empty.
        QVERIFY(tables.contains("spxsfenxi") && tables.contains("qmkemu") && !tables.contains("djlinshoujc"));
        for (const QString& t : tables) {
            // Row 0 is allowed in danwei alone. For danwei the quoted names are equal, so a userid
            // 0 row is not counted; for shangpin the test reads 'shangpin'='danwei', which is
            // false, and such a row counts as foreign.
            const int foreign = a.scalar("SELECT count(*) FROM " + t + " WHERE userid<>1 AND NOT (userid=0 AND '" + t
                                         + "'='danwei')")
                                    .toInt();
            QVERIFY2(foreign == 0, qPrintable(t));
        }
    }

    void valuesAreKept()
    {
        ArchiveFile a(m_archive);
        CAdoConn c;
        c.setUserId("1");
        // Keys as on the server.
        QStringList keys;
        // The database hands out the keys, so the expected list is read from the source instead of
        // written here. Both sides sort by spid: keys 1, 2 and 3 would give "1,2,3" twice.
        c.ForEach(Sql("SELECT spid FROM dian.shangpin WHERE userid=:userid ORDER BY spid"), [&](const QSqlRecord& r) {
            keys << r.value(0).toString();
            return true;
        });
        QCOMPARE(a.scalar("SELECT group_concat(spid) FROM (SELECT spid FROM shangpin ORDER BY spid)").toString(),
                 keys.join(','));
        QCOMPARE(a.scalar("SELECT count(*) FROM djxiaoshou WHERE beizhu IS NULL").toInt(), 3);
        // Compared as text, so a changed separator or an added fraction of a second would fail
        // too.
        QCOMPARE(a.scalar("SELECT min(shijian) FROM spmingxi").toString(), QString("2026-03-04 05:06:07"));
        QCOMPARE(a.scalar("SELECT jia FROM kucun LIMIT 1").toDouble(), 1.5);
        // Not copied: the picture and the phone binding keep the archive's defaults.
        QVERIFY(a.scalar("SELECT tupian FROM xiaopiao").isNull());
        QCOMPARE(a.scalar("SELECT bangding FROM yuangong").toInt(), 0);
        QCOMPARE(a.scalar("SELECT danwei FROM danwei WHERE dwid=0 AND userid=0").toString(), QString("-"));
    }

    void accountWithoutRowsGetsThePartnerRow()
    {
        CAdoConn c;
        // fill() never ran for account 3, so the shared partner row is all that danwei can hold.
        c.setUserId("3");
        archive::ArchiveCopier copier(c);
        QString err;
        const QString path = newPath("account3");
        QVERIFY2(copier.copy(path, {}, &err), qPrintable(err));
        ArchiveFile a(path);
        QCOMPARE(a.scalar("SELECT count(*) FROM danwei").toInt(), 1);
        QCOMPARE(a.scalar("SELECT count(*) FROM shangpin").toInt(), 0);
    }

    void progressCoversTheCountedRows()
    {
        CAdoConn c;
        c.setUserId("1");
        archive::ArchiveCopier copier(c);
        QHash<QString, qint64> last, totals;
        QString err;
        QVERIFY(copier.copy(newPath("progress"),
                            [&](const QString& g, qint64 done, qint64 total) {
                                // Each call overwrites the one before, leaving the final done of
                                // each group to compare with its total.
                                last[g] = done;
                                totals[g] = total;
                                return true;
                            },
                            &err));
        QCOMPARE(totals.value("ArchiveProductTables"), qint64(3));
        QCOMPARE(last.value("ArchiveProductTables"), qint64(3));
        QCOMPARE(totals.value("ArchiveStockTables"), qint64(3));  // kucun only; ckkucun empty
        // QHash::value gives 0 for a group that was never reported as well as for one that ended
        // at 0.
        QCOMPARE(last.value("ArchiveSystemTables"), qint64(0));
        QCOMPARE(copier.copiedRows().value("danwei"), qint64(2));
    }

    void failureLeavesNoArchive_data()
    {
        QTest::addColumn<QString>("stopInGroup");  // the callback stops there
        QTest::addColumn<QString>("breakTable");   // or this source table goes missing
        QTest::newRow("stopped in the middle of a table") << "ArchiveStockMovementTables" << "";
        QTest::newRow("stopped at the last group") << "ArchiveMemberPointsTables" << "";
        QTest::newRow("a source table fails") << "" << "spxsfenxi";
    }
    void failureLeavesNoArchive()
    {
        QFETCH(QString, stopInGroup);
        QFETCH(QString, breakTable);
        // The table is renamed, not dropped, so its rows are there again for the tests that
        // follow.
        if (!breakTable.isEmpty())
            QVERIFY(runSql("ALTER TABLE dian." + breakTable + " RENAME TO " + breakTable + "_away"));
        CAdoConn c;
        c.setUserId("1");
        archive::ArchiveCopier copier(c);
        QString err;
        // All three data rows use this path, so each also relies on the one before having left no
        // file: a leftover would make copy() refuse for another reason.
        const QString path = newPath("failed");
        // The result is kept and checked only after the table has its name back; a QVERIFY failing
        // here would return at once and leave it renamed.
        const bool ok = copier.copy(path,
                                    [&](const QString& g, qint64 done, qint64) {
                                        // False stops the copy. In ArchiveStockMovementTables that
                                        // comes once done reaches 2, with three rows in spmingxi
                                        // to copy; in ArchiveMemberPointsTables the first call
                                        // stops it, whatever done is.
                                        return !(g == stopInGroup && (done >= 2 || g == "ArchiveMemberPointsTables"));
                                    },
                                    &err);
        if (!breakTable.isEmpty())
            QVERIFY(runSql("ALTER TABLE dian." + breakTable + "_away RENAME TO " + breakTable));
        QVERIFY(!ok);
        QVERIFY(!err.isEmpty());
        QVERIFY(!QFile::exists(path));
        // The copy's unfinished file must go as well as the final one.
        QVERIFY(!QFile::exists(path + ".part"));
        QVERIFY(copier.copiedRows().isEmpty());
    }

    void existingArchiveIsNotOverwritten()
    {
        CAdoConn c;
        // A different account from the archive's own, so that rows added to the old file would
        // show up as userid 2 in the last check, even if the size had stayed the same.
        c.setUserId("2");
        archive::ArchiveCopier copier(c);
        QString err;
        const qint64 size = QFileInfo(m_archive).size();
        QVERIFY(!copier.copy(m_archive, {}, &err));
        QCOMPARE(QFileInfo(m_archive).size(), size);
        ArchiveFile a(m_archive);
        QCOMPARE(a.scalar("SELECT count(*) FROM shangpin WHERE userid=2").toInt(), 0);
    }
};

MIRL_TEST_GUILESS_MAIN(TestArchiveCopier)
#include "tst_archivecopier.moc"

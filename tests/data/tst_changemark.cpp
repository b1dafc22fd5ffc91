// The change mark a list turns its pages by, read by three readers: the
// first account's, the second account's, and one that binds no account and
// so reads every account's rows. A writer of an account's rows moves that
// account's mark (and the every-account reader's), whoever writes: a
// posting, plain SQL on another connection, another thread, the reader's own
// connection, each catalog, a transaction open across the mark, a prepared
// transaction. On PostgreSQL, where many stores share one server, nothing
// the second account writes moves the first account's mark; a row of no
// account (and a TRUNCATE) moves everyone's, and so does the log pruned past
// a mark. On SQLite a store has its own files: any write to a file moves
// every mark of it. Inside a transaction there is no mark, since its own
// writes are not committed yet.
#include "documents/DocFixture.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/UnitOfWork.h"
#include "documents/DocumentSession.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

using namespace docfixture;

class TestChangeMark : public QObject {
    Q_OBJECT

    TestDb db;

    // Runs `text` as it stands on connection `name`, which `conn` opened.
    static bool plain(AdoConnBase& conn, const QString& text)
    {
        if (!conn.isConnected())
            conn.Connect();
        QSqlQuery q(Database::connection(conn.connectionName()));
        if (!q.exec(text)) {
            qWarning("%s: %s", qPrintable(text), qPrintable(q.lastError().text()));
            return false;
        }
        return true;
    }

    struct Readers {
        CAdoConn first{QStringLiteral("first")};
        CAdoConn second{QStringLiteral("second")};
        CAdoConnYonghu every{QStringLiteral("every")};
        Readers()
        {
            first.setUserId(QStringLiteral("1"));
            second.setUserId(QStringLiteral("2"));
        }
        // Each reader's connection open and something read, as a list's page.
        bool read()
        {
            return first.Scalar(Sql("SELECT count(*) FROM dian.shangpin WHERE userid=:userid")).isValid()
                   && second.Scalar(Sql("SELECT count(*) FROM dian.shangpin WHERE userid=:userid")).isValid()
                   && every.Scalar(Sql("SELECT count(*) FROM yonghu.page_record")).isValid();
        }
        QList<AdoConnBase*> all() { return {&first, &second, &every}; }
    };

    // The letters of the readers whose mark moved since `before` ("f", "s", "e").
    static QString moved(Readers& r, const QList<std::optional<QByteArray>>& before, const QStringList& catalogs)
    {
        QString out;
        const QString letters = QStringLiteral("fse");
        for (int i = 0; i < 3; ++i) {
            bool unchanged = false;
            const std::optional<QByteArray> now = r.all()[i]->changeMark(catalogs, before[i], &unchanged);
            if (!now)
                return QStringLiteral("no mark");
            if (!unchanged)
                out += letters[i];
        }
        return out;
    }

    static bool posting()
    {
        ScriptedPrompter p;
        auto s = newPurchase(doc::purchaseReceipt());
        addLine(*s, 0, ids().product, QStringLiteral("2"), QStringLiteral("10"));
        return s->PostDocument();
    }

private Q_SLOTS:
    void initTestCase()
    {
        openDatabase(db);
        seedStore();
    }
    void cleanupTestCase()
    {
        Database::closeAll();
        db.tearDown();
    }

    void movesWithItsAccountsWriters_data()
    {
        QTest::addColumn<QString>("writer");      // how the statement is written
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("catalogs");  // those the marks cover (none: all)
        QTest::addColumn<QString>("onPostgres");  // the readers whose mark moves: first, second, every
        QTest::addColumn<QString>("onSqlite");
        const QString product1 = QStringLiteral("INSERT INTO dian.shangpin (userid, spming) VALUES (1, '品')");
        const QString product2 = QStringLiteral("INSERT INTO dian.shangpin (userid, spming) VALUES (2, '品')");
        const QString signin = QStringLiteral("INSERT INTO yonghu.rizhi (yhid, ygid, neirong) VALUES (1, 1, '登录')");
        const QStringList all;
        QTest::newRow("nothing written") << "" << "" << all << "" << "";
        QTest::newRow("a read on another connection") << "another" << "SELECT count(*) FROM dian.shangpin" << all << "" << "";
        QTest::newRow("a write that changes no row") << "another" << "DELETE FROM dian.shangpin WHERE spid < 0" << all << "" << "";
        QTest::newRow("a posting of the first account") << "posting" << "" << all << "fe" << "fse";
        QTest::newRow("the first account's row, another connection") << "another" << product1 << all << "fe" << "fse";
        QTest::newRow("the second account's row, another connection") << "another" << product2 << all << "se" << "fse";
        QTest::newRow("a row changed")
            << "another" << "UPDATE dian.shangpin SET spming='改' WHERE userid=1 AND spming='旧'" << all << "fe" << "fse";
        QTest::newRow("a row deleted") << "another" << "DELETE FROM dian.shangpin WHERE userid=1 AND spming='旧'" << all << "fe"
                                       << "fse";
        QTest::newRow("a row moved to the second account")
            << "another" << "UPDATE dian.shangpin SET userid=2 WHERE userid=1 AND spming='旧'" << all << "fse" << "fse";
        // The partner row "-" is account 0's, which every store's lists join.
        QTest::newRow("the shared partner row")
            << "another" << "UPDATE dian.danwei SET beizhu='改' WHERE dwid=0" << all << "fse" << "fse";
        QTest::newRow("account catalog") << "another" << signin << all << "fe" << "fse";
        QTest::newRow("SMS catalog, the second account")
            << "another" << "INSERT INTO duanxin.mingxi (yhid, lei, shu) VALUES (2, '发送', 1)" << all << "se" << "fse";
        QTest::newRow("cloud catalog, a row of no account")
            << "another" << "INSERT INTO zdq.wx_smlog (userid, fujiama, torf) VALUES (1, 'x', 0)" << all << "fse" << "fse";
        QTest::newRow("account catalog, a mark of the account catalog")
            << "another" << signin << QStringList{QStringLiteral("yonghu")} << "fe" << "fse";
        QTest::newRow("account catalog, a mark of the store catalog")
            << "another" << signin << QStringList{QStringLiteral("dian")} << "" << "";
        QTest::newRow("store catalog, a mark of both")
            << "another" << product1 << QStringList{QStringLiteral("yonghu"), QStringLiteral("dian")} << "fe" << "fse";
        QTest::newRow("the first reader's own connection") << "same" << product1 << all << "fe" << "fse";
        QTest::newRow("another thread") << "thread" << product1 << all << "fe" << "fse";
        QTest::newRow("a transaction written before the mark, committed after") << "open across" << product1 << all << "fe"
                                                                                << "fse";
        QTest::newRow("a transaction begun before the mark, written after") << "begun before" << product1 << all << "fe" << "fse";
        QTest::newRow("a write rolled back") << "rolled back" << product1 << all << "" << "";
        // What a connection counts starts anew when it opens again: its old
        // marks prove nothing about the writes between. (On SQLite its close
        // may take the tables' statistics, a write every mark sees.)
        QTest::newRow("the first reader's connection opened again") << "reopened" << "" << all << "f" << "fse";
        if (db.isPostgres()) {
            QTest::newRow("a prepared transaction committed after the mark") << "prepared" << product1 << all << "fe" << "";
            QTest::newRow("the second account's prepared transaction") << "prepared" << product2 << all << "se" << "";
            QTest::newRow("a table truncated") << "another" << "TRUNCATE dian.jianfanwei" << all << "fse" << "";
            // Rows older than the horizon are gone: a mark from before it
            // proves nothing.
            QTest::newRow("the log pruned past the mark")
                << "pruned" << "SELECT dian.prune_change_log(txid_current() + 200000)" << all << "fse" << "";
        }
    }
    void movesWithItsAccountsWriters()
    {
        QFETCH(QString, writer);
        QFETCH(QString, statement);
        QFETCH(QStringList, catalogs);
        QFETCH(QString, onPostgres);
        QFETCH(QString, onSqlite);
        Readers readers;
        CAdoConn another(QStringLiteral("another"));
        // A row to change, written before.
        QVERIFY(plain(another, QStringLiteral("INSERT INTO dian.shangpin (userid, spming) VALUES (1, '旧')")));
        QSqlDatabase other = Database::connection(another.connectionName());
        if (writer == QLatin1String("open across")) {
            QVERIFY(other.transaction());
            QVERIFY(plain(another, statement));
        } else if (writer == QLatin1String("begun before")) {
            QVERIFY(other.transaction());
            QVERIFY(plain(another, QStringLiteral("SELECT count(*) FROM dian.shangpin")));
        } else if (writer == QLatin1String("prepared")) {
            QVERIFY(plain(another, QStringLiteral("BEGIN")));
            QVERIFY(plain(another, statement));
            QVERIFY(plain(another, QStringLiteral("PREPARE TRANSACTION 'mirl_mark'")));
        }
        QVERIFY(readers.read());
        QList<std::optional<QByteArray>> before;
        for (AdoConnBase* r : readers.all()) {
            before << r->changeMark(catalogs);
            QVERIFY(before.last());
        }
        QCOMPARE(moved(readers, before, catalogs), QString());  // taken twice, nothing between

        if (writer == QLatin1String("another") || writer == QLatin1String("pruned")) {
            QVERIFY(plain(another, statement));
        } else if (writer == QLatin1String("posting")) {
            QVERIFY(posting());
        } else if (writer == QLatin1String("same")) {
            QVERIFY(plain(readers.first, statement));
        } else if (writer == QLatin1String("reopened")) {
            Database::close(readers.first.connectionName());
            readers.first.Connect();
        } else if (writer == QLatin1String("thread")) {
            bool ok = false;
            QThread* t = QThread::create([&] {
                CAdoConn there;
                ok = plain(there, statement);
                Database::closeAll();
            });
            t->start();
            QVERIFY(t->wait(30000));
            delete t;
            QVERIFY(ok);
        } else if (writer == QLatin1String("open across")) {
            QVERIFY(other.commit());
        } else if (writer == QLatin1String("begun before")) {
            QVERIFY(plain(another, statement));
            QVERIFY(other.commit());
        } else if (writer == QLatin1String("rolled back")) {
            QVERIFY(other.transaction());
            QVERIFY(plain(another, statement));
            QVERIFY(other.rollback());
        } else if (writer == QLatin1String("prepared")) {
            QVERIFY(plain(another, QStringLiteral("COMMIT PREPARED 'mirl_mark'")));
        }
        QCOMPARE(moved(readers, before, catalogs), db.isPostgres() ? onPostgres : onSqlite);

        QVERIFY(plain(another, QStringLiteral("DELETE FROM dian.shangpin WHERE spming IN ('品', '旧', '改')")));
        if (writer == QLatin1String("pruned"))
            QVERIFY(plain(another, QStringLiteral("DELETE FROM dian.change_log WHERE userid = -2")));  // the horizon ahead of time
    }

    // A mark taken again after a turn stands for what the one before did:
    // a later write of the account still moves it.
    void aMarkTakenAgainStands()
    {
        Readers readers;
        CAdoConn another(QStringLiteral("another"));
        QVERIFY(readers.read());
        const std::optional<QByteArray> first = readers.first.changeMark();
        QVERIFY(plain(another, QStringLiteral("INSERT INTO dian.shangpin (userid, spming) VALUES (2, '品')")));
        bool unchanged = false;
        const std::optional<QByteArray> second = readers.first.changeMark({}, first, &unchanged);
        QVERIFY(second);
        QCOMPARE(unchanged, db.isPostgres());
        QVERIFY(plain(another, QStringLiteral("INSERT INTO dian.shangpin (userid, spming) VALUES (1, '品')")));
        QVERIFY(readers.first.changeMark({}, second, &unchanged));
        QVERIFY(!unchanged);
        QVERIFY(plain(another, QStringLiteral("DELETE FROM dian.shangpin WHERE spming = '品'")));
    }

    // Inside a unit its own writes are not in the mark: none is given.
    void noneInsideATransaction()
    {
        CAdoConn conn;
        QVERIFY(conn.changeMark());
        {
            UnitOfWork unit(conn);
            QVERIFY(unit.isActive());
            QVERIFY(conn.ExecuteSQL(Sql("INSERT INTO dian.shangpin (userid, spming) VALUES (:userid, '品')")));
            QVERIFY(!conn.changeMark());
            unit.rollback();
        }
        QVERIFY(conn.changeMark());
    }
};

MIRL_TEST_GUILESS_MAIN(TestChangeMark)
#include "tst_changemark.moc"

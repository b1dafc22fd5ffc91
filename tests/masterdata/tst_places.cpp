// Warehouses and stores on both engines: names, the binding of this
// computer (moved, kept, never taken from another computer by an edit), the
// use tests of the deletes, and the start-up binding with its employees.
#include "MasterFixture.h"
#include "masterdata/MasterTexts.h"
#include "masterdata/Places.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace mastertexts;

// Calls the warehouse and store functions directly, without a screen, and checks return value,
// last message, stored rows and log. A computer is known by the text in theApp.m_strShibie, and a
// place belongs to it when its shibie column holds the same text. The tests start as PC-A and play
// another computer by changing that variable. Helper rows are inserted past the save functions, so
// any binding can be set up without their checks or log entries.
class TestPlaces : public QObject {
    Q_OBJECT
    TestDb db;
    CAdoConn conn;

    // Reads the stored binding rather than a Place held in memory. Table and key names become part
    // of the SQL text, so pass literals only; the id is bound. An unbound place gives an empty
    // string.
    QString shibieOf(const QString& table, const QString& key, qint64 id)
    {
        return conn.Scalar(Sql("SELECT shibie FROM dian." + table + " WHERE " + key + "=:id AND userid=:userid").bind("id", id))
            .toString();
    }
    qint64 warehouse(const QString& name, const QString& shibie = QString())
    {
        return conn.Insert("dian.cangku", {{"userid", 1}, {"cangku", name}, {"tel", ""}, {"dizhi", ""}, {"shibie", shibie}}, "ckid");
    }
    qint64 store(const QString& name, const QString& shibie = QString())
    {
        return conn.Insert("dian.dian", {{"userid", 1}, {"ming", name}, {"tel", ""}, {"dizhi", ""}, {"shibie", shibie}}, "did");
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        // Signing in again also undoes the limited user that storeRefusals leaves behind.
        masterfixture::signIn();
        masterfixture::clear({"dian.cangku", "dian.dian", "dian.qxian", "yonghu.rizhi", "dian.ckkucun", "dian.djdiaobo",
                              "dian.yuangong", "dian.djlinshou"});
    }

    void warehouseNames_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << false << "" << kWhNameEmpty;
        QTest::newRow("add existing") << false << "A" << kWhExists;
        QTest::newRow("rename to other") << true << "A" << kWhSameAsOther;
        // A warehouse may keep its own name on an edit, so the duplicate test has to leave out the
        // record being saved.
        QTest::newRow("own name") << true << "B" << "";
    }
    void warehouseNames()
    {
        QFETCH(bool, editing);
        QFETCH(QString, name);
        QFETCH(QString, message);
        ScriptedPrompter p;
        warehouse("A");
        const qint64 b = warehouse("B");
        Place place;
        // An id of 0 makes save add a record, any other id edits that one. Hence the same taken
        // name A gives two different messages.
        place.id = editing ? b : 0;
        place.name = name;
        // Saving a warehouse is silent on success: an empty message and a true result go together.
        QCOMPARE(warehouses::save(conn, place, false), message.isEmpty());
        QCOMPARE(p.last(), message);
    }

    void bindMovesThisComputerOnly()
    {
        ScriptedPrompter p;
        const qint64 a = warehouse("A", "PC-A");
        const qint64 c = warehouse("C", "PC-B");
        Place b;
        b.name = "B";
        // The true asks for binding. PC-A moves from A to the new B, as a computer has one
        // warehouse at a time, while the row of PC-B is not touched. Save also fills b.id, which
        // the check below needs.
        QVERIFY(warehouses::save(conn, b, true));
        QCOMPARE(shibieOf("cangku", "ckid", a), QString());
        QCOMPARE(shibieOf("cangku", "ckid", b.id), QStringLiteral("PC-A"));
        QCOMPARE(shibieOf("cangku", "ckid", c), QStringLiteral("PC-B"));
        QCOMPARE(masterfixture::logTexts().last(), kLogAddWarehouse);
    }

    void warehouseInUse_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("stock") << "ckkucun" << "ckid";
        // A transfer names two warehouses, and the one in ckid2 must block the delete too.
        QTest::newRow("transfer target") << "djdiaobo" << "ckid2";
    }
    void warehouseInUse()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        ScriptedPrompter p;
        const qint64 a = warehouse("A");
        const QString key = table == "ckkucun" ? "ckkcid" : "djdbid";
        QVERIFY2(conn.Insert("dian." + table, {{"userid", 1}, {column, a}}, key) > 0, qPrintable(conn.lastError()));
        QVERIFY(!warehouses::remove(conn, a));
        QCOMPARE(p.last(), kWhInUse);
        QCOMPARE(masterfixture::count("dian.cangku"), qint64(1));
        const qint64 b = warehouse("B");
        QVERIFY(warehouses::remove(conn, b));
        QCOMPARE(masterfixture::logTexts().last(), kLogDeleteWarehouse);
    }

    void storeAddBindsOnlyAFreeComputer()
    {
        ScriptedPrompter p;
        Place first;
        first.name = "S1";
        // Unlike a warehouse, a store is given no flag: the first one takes the computer because
        // it is free, and the second stays unbound because PC-A already has S1.
        QVERIFY(stores::save(conn, first));
        QCOMPARE(first.shibie, QStringLiteral("PC-A"));
        Place second;
        second.name = "S2";
        QVERIFY(stores::save(conn, second));
        QCOMPARE(shibieOf("dian", "did", second.id), QString());
    }

    void storeEditLeavesBindingsAlone()
    {
        ScriptedPrompter p;
        const qint64 mine = store("Mine", "PC-A");
        const qint64 theirs = store("Theirs", "PC-B");
        Place t = *stores::load(conn, theirs);
        t.tel = "123";
        // Saved from PC-A, yet the row keeps PC-B: an edit changes the details and must not carry
        // the editor's computer into a store that is bound elsewhere.
        QVERIFY(stores::save(conn, t));
        QCOMPARE(p.last(), kStoreModified);
        QCOMPARE(shibieOf("dian", "did", theirs), QStringLiteral("PC-B"));
        Place m = *stores::load(conn, mine);
        m.dizhi = "Road 1";
        QVERIFY(stores::save(conn, m));
        QCOMPARE(shibieOf("dian", "did", mine), QStringLiteral("PC-A"));
        QCOMPARE(masterfixture::logTexts().last(), kLogEditStore);
        // From a computer without a store, an edit of an unbound store binds it.
        const qint64 free = store("Free");
        theApp.m_strShibie = "PC-C";
        Place f = *stores::load(conn, free);
        QVERIFY(stores::save(conn, f));
        QCOMPARE(shibieOf("dian", "did", free), QStringLiteral("PC-C"));
        QCOMPARE(shibieOf("dian", "did", theirs), QStringLiteral("PC-B"));
    }

    void storeRefusals()
    {
        ScriptedPrompter p;
        Place empty;
        QVERIFY(!stores::save(conn, empty));
        QCOMPARE(p.last(), kStoreNameEmpty);
        const qint64 s = store("S");
        // An employee whose did names the store counts as use.
        QVERIFY(conn.Insert("dian.yuangong", {{"userid", 1}, {"bianhao", "E9"}, {"ming", "Li"}, {"did", s}}, "ygid") > 0);
        QVERIFY(!stores::remove(conn, s));
        QCOMPARE(p.last(), kStoreInUse);
        masterfixture::signIn(QStringLiteral("一般用户"));
        // The store is still in use, but the message is now about the right, so the right is
        // tested first.
        QVERIFY(!stores::remove(conn, s));
        QCOMPARE(p.last(), QStringLiteral("对不起,您没有此权限!"));
    }

    void startupBinding()
    {
        ScriptedPrompter p;
        QVERIFY(conn.Insert("dian.yuangong", {{"userid", 1}, {"bianhao", "E1"}, {"ming", "A"}, {"did", 0}}, "ygid") > 0);
        QVERIFY(!stores::ofThisComputer(conn));
        // An empty name creates nothing and returns 0, which callers can tell from a key.
        QCOMPARE(stores::bindThisComputer(conn, "", "", ""), qint64(0));
        QCOMPARE(p.last(), kStoreNameEmpty);
        const qint64 did = stores::bindThisComputer(conn, "New Shop", "555", "Street");
        QVERIFY(did > 0);
        QCOMPARE(stores::ofThisComputer(conn)->id, did);
        // The employee stored with did 0 belonged to no store; binding the new store moves that
        // employee to it.
        QCOMPARE(masterfixture::count("dian.yuangong", QStringLiteral("did=%1").arg(did)), qint64(1));
        // A second computer picks the listed store: phone and address saved on it.
        theApp.m_strShibie = "PC-B";
        // The name decides: New Shop exists, so its key comes back and no second row is made,
        // which the count of one confirms.
        QCOMPARE(stores::bindThisComputer(conn, "New Shop", "777", "Lane"), did);
        QCOMPARE(masterfixture::count("dian.dian"), qint64(1));
        QCOMPARE(stores::load(conn, did)->tel, QStringLiteral("777"));
        QCOMPARE(stores::names(conn), QStringList{"New Shop"});
    }
};

// No widget is created here and prompts go to ScriptedPrompter, so a main without a GUI is enough.
MIRL_TEST_GUILESS_MAIN(TestPlaces)
#include "tst_places.moc"

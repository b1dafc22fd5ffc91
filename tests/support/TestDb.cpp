/*
 * Gives a test its own store, either SQLite in a temporary folder or a freshly created PostgreSQL
 * database, chosen by an environment variable. Setting up saves the connection settings in that
 * folder and hands them to the application object; creating the schema is a separate step that
 * comes after it. Tearing down closes the connections and removes the store, and also runs from
 * the destructor.
 */
#include "support/TestDb.h"
#include "support/WarningGuard.h"
#include "app/Passwords.h"
#include "app/MirlApp.h"
#include "controls/ListCounter.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/PgNative.h"
#include "data/SqliteNative.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {
QString env(const char* name) { return qEnvironmentVariable(name); }

// Runs one statement on a short-lived connection to the `postgres` database, since PostgreSQL
// refuses to drop the database a session is itself connected to.
bool adminExec(const QString& sql, QString* why)
{
    const QString name = QStringLiteral("test-admin");
    bool ok = false;
    {
        // The inner block destroys the query and the connection object before removeDatabase(),
        // which otherwise warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(env("MIRL_TEST_PGHOST"));
        db.setPort(env("MIRL_TEST_PGPORT").toInt());
        db.setUserName(env("MIRL_TEST_PGUSER"));
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open()) {
            *why = QStringLiteral("PostgreSQL test server unreachable: ") + db.lastError().text();
        } else {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok)
                *why = q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
}

TestDb::TestDb() = default;
TestDb::~TestDb() { tearDown(); }

// Any other value is passed on as it is; setUp() refuses one it does not know.
QString TestDb::engineLabel() { return env("MIRL_TEST_ENGINE").isEmpty() ? QStringLiteral("sqlite") : env("MIRL_TEST_ENGINE"); }

bool TestDb::setUp(QString* why)
{
    warningguard::arm();
    passwords::setHashCost(passwords::HashCost::Minimum);
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        *why = QStringLiteral("cannot create a temporary folder");
        return false;
    }
    const QString root = m_dir->path() + QLatin1Char('/');
    m_settings = ConnectionSettings();
    m_settings.fileName = root + QStringLiteral("mirl.ini");
    m_settings.dataRoot = root;
    m_settings.sqliteFolder = root + QStringLiteral("server/");
    const QString engine = engineLabel();
    if (engine == QLatin1String("postgres")) {
        if (env("MIRL_TEST_PGPORT").isEmpty()) {
            *why = QStringLiteral("MIRL_TEST_ENGINE=postgres but no test server: run the suite with ./test");
            return false;
        }
        // "t_" and 20 lower-case hex digits make a name that needs no quoting in SQL. It is kept
        // when a later step fails, so tearDown() can still drop the database.
        m_pgDatabase = QStringLiteral("t_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(20));
        if (!adminExec(QStringLiteral("CREATE DATABASE ") + m_pgDatabase, why))
            return false;
        m_settings.engine = Engine::PostgreSQL;
        m_settings.host = env("MIRL_TEST_PGHOST");
        m_settings.port = env("MIRL_TEST_PGPORT").toInt();
        m_settings.user = env("MIRL_TEST_PGUSER");
        m_settings.password.clear();
        m_settings.database = m_pgDatabase;
    } else if (engine == QLatin1String("sqlite")) {
        m_settings.engine = Engine::SQLite;
    } else {
        *why = QStringLiteral("unknown MIRL_TEST_ENGINE: ") + engine;
        return false;
    }
    if (!m_settings.save(why))
        return false;
    theApp.useSettings(m_settings);
    theApp.m_strUserId = QStringLiteral("1");
    return true;
}

bool TestDb::createSchema(QString* why)
{
    CAdoConn conn;
    QString err;
    if (!schema::createCentral(conn, &err)) {
        *why = QStringLiteral("creating the central schema failed: ") + err;
        return false;
    }
    return true;
}

void TestDb::tearDown()
{
    ListCounter::waitForAll();  // a list's count still reading this store
    Database::closeAll();
    if (!m_pgDatabase.isEmpty()) {
        QString why;
        // FORCE ends sessions still connected, which would make a plain drop fail. The name is
        // cleared afterwards, so a second call drops nothing.
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgDatabase + QStringLiteral(" WITH (FORCE)"), &why);
        m_pgDatabase.clear();
    }
    m_dir.reset();
}

const void* TestDb::handleOf(const QString& name)
{
    const QSqlDatabase db = Database::connection(name);
    // A null SQLite handle means the connection is tried as a PostgreSQL one.
    if (const void* lite = sqlitenative::handleOf(db))
        return lite;
    return pgnative::handleOf(db);
}

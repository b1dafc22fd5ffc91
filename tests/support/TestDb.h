#pragma once
// A private database for one test executable, on the engine named by
// MIRL_TEST_ENGINE ("sqlite" or "postgres"). On PostgreSQL it creates a fresh
// database on the server that ./test started (MIRL_TEST_PGHOST/PORT/USER) and
// drops it at the end; without that server the test fails, it never skips.
#include "data/ConnectionSettings.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TestDb {
public:
    TestDb();
    ~TestDb();

    // Creates the database and points theApp at it; false with a reason.
    bool setUp(QString* why);
    void tearDown();
    // Creates every table of the central catalogs (and the shared partner
    // row 0) in this test database; call right after MIRL_TEST_DB_SETUP.
    bool createSchema(QString* why);

    Engine engine() const { return m_settings.engine; }
    bool isPostgres() const { return engine() == Engine::PostgreSQL; }
    const ConnectionSettings& settings() const { return m_settings; }
    QString folder() const { return m_dir->path(); }

    // Engine chosen by the environment, for messages.
    static QString engineLabel();
    // The engine's handle of this thread's connection `name` (null while it
    // is closed): the same one while the connection was not opened again.
    static const void* handleOf(const QString& name);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    ConnectionSettings m_settings;
    QString m_pgDatabase;
};

// In a test class: TestDb db; initTestCase() { MIRL_TEST_DB_SETUP(db); }
#define MIRL_TEST_DB_SETUP(db)                 \
    do {                                       \
        QString why_;                          \
        if (!(db).setUp(&why_))                \
            QFAIL(qPrintable(why_));           \
    } while (0)

// Both in one: a private database with the full central schema.
#define MIRL_TEST_DB_SETUP_SCHEMA(db)                          \
    do {                                                       \
        QString why_;                                          \
        if (!(db).setUp(&why_) || !(db).createSchema(&why_))   \
            QFAIL(qPrintable(why_));                           \
    } while (0)

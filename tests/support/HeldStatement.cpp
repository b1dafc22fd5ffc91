#include "support/HeldStatement.h"

#include "data/Database.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace {
// SQLite: whether each hold holds its runs, and how many runs reached it.
std::atomic<bool> g_sqliteHeld[HeldStatement::kHolds];
std::atomic<qint64> g_sqliteRuns[HeldStatement::kHolds];
// Which holds are taken by a HeldStatement (the test's thread only).
bool g_taken[HeldStatement::kHolds];

int holdOf(sqlite3_value** argv)
{
    return std::clamp(sqlite3_value_int(argv[0]), 0, HeldStatement::kHolds - 1);
}

// mirl_held(hold): 1 while held (after a short pause, so that a held
// statement walks on slowly), else 0.
void heldStep(sqlite3_context* context, int, sqlite3_value** argv)
{
    const bool held = g_sqliteHeld[holdOf(argv)].load();
    if (held)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    sqlite3_result_int(context, held ? 1 : 0);
}

// A hard hold's wait.
std::mutex g_hardLock;
std::condition_variable g_hardLetGo;

// mirl_held_hard(hold): counts a run and waits while held; 1.
void heldHard(sqlite3_context* context, int, sqlite3_value** argv)
{
    const int hold = holdOf(argv);
    ++g_sqliteRuns[hold];
    std::unique_lock<std::mutex> lock(g_hardLock);
    g_hardLetGo.wait(lock, [hold] { return !g_sqliteHeld[hold].load(); });
    sqlite3_result_int(context, 1);
}

// mirl_held_run(hold): counts a run; 0.
void heldRun(sqlite3_context* context, int, sqlite3_value** argv)
{
    ++g_sqliteRuns[holdOf(argv)];
    sqlite3_result_int(context, 0);
}

int addHeldFunctions(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_create_function_v2(db, "mirl_held", 1, SQLITE_UTF8, nullptr, heldStep, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "mirl_held_run", 1, SQLITE_UTF8, nullptr, heldRun, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "mirl_held_hard", 1, SQLITE_UTF8, nullptr, heldHard, nullptr, nullptr, nullptr);
    return SQLITE_OK;
}

// PostgreSQL: each hold's lock, which the test holds on a connection of
// its own, and its sequence, which each run draws from before it waits for
// the lock.
constexpr qint64 kHeldLock = 7211061;

QString holdConnection(int hold) { return QStringLiteral("mirl_held%1").arg(hold); }

QVariant scalar(int hold, const QString& text)
{
    QSqlQuery q(Database::connection(holdConnection(hold)));
    if (!q.exec(text) || !q.next()) {
        qWarning("%s: %s", qPrintable(text), qPrintable(q.lastError().text()));
        return {};
    }
    return q.value(0);
}

qint64 pgRunsSoFar(int hold)
{
    return scalar(hold, QStringLiteral("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM public.mirl_held_runs%1").arg(hold))
        .toLongLong();
}
}  // namespace

HeldStatement::HeldStatement(Engine engine, bool hard) : m_engine(engine), m_hard(hard)
{
    while (m_hold < kHolds - 1 && g_taken[m_hold])
        ++m_hold;
    if (g_taken[m_hold])
        qWarning("more than %d holds at a time", kHolds);
    g_taken[m_hold] = true;
    if (m_engine == Engine::SQLite) {
        static const bool added = [] {
            return sqlite3_auto_extension(reinterpret_cast<void (*)()>(&addHeldFunctions)) == SQLITE_OK;
        }();
        if (!added)
            qWarning("the held statement's functions were not added");
        m_runsBefore = g_sqliteRuns[m_hold].load();
        g_sqliteHeld[m_hold] = true;
        return;
    }
    QString error;
    if (!Database::openCentral(holdConnection(m_hold), &error))
        qWarning("%s", qPrintable(error));
    QSqlQuery q(Database::connection(holdConnection(m_hold)));
    q.exec(QStringLiteral("CREATE SEQUENCE IF NOT EXISTS public.mirl_held_runs%1").arg(m_hold));
    // The hard hold's wait: a cancel is taken, and the wait goes on.
    if (m_hard && !q.exec(QStringLiteral("CREATE OR REPLACE FUNCTION public.mirl_held_hard(k bigint) RETURNS int LANGUAGE plpgsql AS $$ "
                                         "BEGIN LOOP BEGIN PERFORM pg_advisory_xact_lock_shared(k); RETURN 1; "
                                         "EXCEPTION WHEN query_canceled THEN NULL; END; END LOOP; END $$")))
        qWarning("%s", qPrintable(q.lastError().text()));
    m_runsBefore = pgRunsSoFar(m_hold);
    scalar(m_hold, QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_lock(%1)) s").arg(kHeldLock + m_hold));
}

HeldStatement::~HeldStatement()
{
    release();
    if (m_engine == Engine::PostgreSQL)
        Database::close(holdConnection(m_hold));
    g_taken[m_hold] = false;
}

QString HeldStatement::condition() const
{
    if (m_engine == Engine::SQLite && m_hard)
        return QStringLiteral("(SELECT mirl_held_hard(%1)) = 1").arg(m_hold);
    if (m_hard)
        return QStringLiteral("(SELECT count(*) FROM (SELECT nextval('public.mirl_held_runs%1') AS r, "
                              "public.mirl_held_hard(%2) AS l) mirl_w) = 1")
            .arg(m_hold)
            .arg(kHeldLock + m_hold);
    if (m_engine == Engine::SQLite)
        return QStringLiteral("(WITH RECURSIVE mirl_w(n) AS (SELECT mirl_held_run(%1) UNION ALL SELECT n + 1 FROM mirl_w "
                              "WHERE mirl_held(%1)) SELECT min(n) FROM mirl_w) = 0")
            .arg(m_hold);
    // The run is counted before it waits: the sequence is not rolled back
    // with a statement that fails.
    return QStringLiteral("(SELECT count(*) FROM (SELECT nextval('public.mirl_held_runs%1') AS r, "
                          "pg_advisory_xact_lock_shared(%2) AS l) mirl_w) = 1")
        .arg(m_hold)
        .arg(kHeldLock + m_hold);
}

int HeldStatement::runs() const
{
    return int((m_engine == Engine::SQLite ? g_sqliteRuns[m_hold].load() : pgRunsSoFar(m_hold)) - m_runsBefore);
}

bool HeldStatement::waitForRuns(int n) const
{
    const QDeadlineTimer deadline(20000);
    while (runs() < n) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

void HeldStatement::release()
{
    if (!m_held)
        return;
    m_held = false;
    if (m_engine == Engine::SQLite) {
        std::lock_guard<std::mutex> lock(g_hardLock);
        g_sqliteHeld[m_hold] = false;
        g_hardLetGo.notify_all();
    } else
        scalar(m_hold, QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_unlock(%1)) s").arg(kHeldLock + m_hold));
}

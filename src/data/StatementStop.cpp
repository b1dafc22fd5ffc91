#include "data/StatementStop.h"

#include "data/Database.h"
#include "data/SqliteNative.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDriver>
#include <QSqlError>
#include <QThreadPool>
#include <libpq-fe.h>
#include <sqlite3.h>

// SQLite: the handle, cleared under the lock before the connection closes,
// so that an interrupt never reaches a closed handle. PostgreSQL: the cancel
// request's own copy of the server's address and the backend's key, which
// libpq lets any thread use; after the connection closed it is not sent.
struct statementstop::Stopper::State {
    QMutex lock;
    bool open = true;
    const void* handle = nullptr;  // the driver's handle it was taken from
    sqlite3* sqlite = nullptr;
    PGcancel* cancel = nullptr;
    ~State()
    {
        if (cancel)
            PQfreeCancel(cancel);
    }
};

namespace {
using StopState = statementstop::Stopper::State;

// A connection belongs to its thread, and so does its stopper.
thread_local QHash<QString, std::shared_ptr<StopState>> t_stoppers;

// The cancel requests go from here: each opens a connection to the server
// and waits for it to answer, which the asking thread (often the window's)
// must not.
QThreadPool& cancelSenders()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}

const void* driverHandle(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || !h.data())
        return nullptr;
    return *static_cast<void* const*>(h.data());
}
}  // namespace

namespace statementstop {

void Stopper::stop() const
{
    if (!m_state)
        return;
    QMutexLocker lock(&m_state->lock);
    if (!m_state->open)
        return;
    if (m_state->sqlite) {
        sqlite3_interrupt(m_state->sqlite);
        return;
    }
    if (m_state->cancel) {
        lock.unlock();
        cancelSenders().start([state = m_state] {
            char why[256];
            PQcancel(state->cancel, why, sizeof why);
        });
    }
}

Stopper stopperOf(const QString& connection)
{
    const QSqlDatabase db = Database::connection(connection);
    const void* handle = driverHandle(db);
    Stopper s;
    if (!handle)
        return s;
    std::shared_ptr<StopState>& kept = t_stoppers[connection];
    if (kept && kept->handle == handle) {
        s.m_state = kept;
        return s;
    }
    if (kept) {
        QMutexLocker lock(&kept->lock);
        kept->open = false;
    }
    auto state = std::make_shared<StopState>();
    state->handle = handle;
    if (sqlite3* h = sqlitenative::handleOf(db)) {
        state->sqlite = h;
    } else {
        const char* type = db.driver()->handle().typeName();
        if (qstrcmp(type, "pg_conn*") != 0 && qstrcmp(type, "PGconn*") != 0)
            return s;
        state->cancel = PQgetCancel(static_cast<PGconn*>(const_cast<void*>(handle)));
        if (!state->cancel)
            return s;
    }
    kept = state;
    s.m_state = std::move(state);
    return s;
}

bool stopped(Engine engine, const QString& nativeErrorCode)
{
    if (engine == Engine::PostgreSQL)
        return nativeErrorCode == QLatin1String("57014");  // query_canceled
    return nativeErrorCode == QString::number(SQLITE_INTERRUPT);
}

bool stopped(Engine engine, const QSqlError& error) { return stopped(engine, error.nativeErrorCode()); }

void forget(const QString& connection)
{
    const auto it = t_stoppers.find(connection);
    if (it == t_stoppers.end())
        return;
    {
        QMutexLocker lock(&(*it)->lock);
        (*it)->open = false;
        (*it)->sqlite = nullptr;
    }
    t_stoppers.erase(it);
}

}  // namespace statementstop

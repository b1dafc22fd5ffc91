#include "data/StatementStop.h"

#include "data/Database.h"
#include "data/PgNative.h"
#include "data/SqliteNative.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>
#include <QThreadPool>
#include <atomic>
#include <limits>
#include <libpq-fe.h>
#include <sqlite3.h>

// SQLite: the handle, cleared under the lock before the connection closes,
// so that an interrupt never reaches a closed handle. PostgreSQL: the cancel
// request's own copy of the server's address and the backend's key, which
// libpq lets any thread use; after the connection closed it is not sent.
//
// Each stopperOf() begins an epoch of the connection; a stop acts only in its
// own. On SQLite a stop also holds for the rest of its epoch: the progress
// handler stops a statement that begins after it (an interrupt before the
// statement begins is lost as it begins).
struct statementstop::Stopper::State {
    QMutex lock;
    bool open = true;
    const void* handle = nullptr;  // the driver's handle it was taken from
    sqlite3* sqlite = nullptr;
    PGcancel* cancel = nullptr;
    quint64 epoch = 0;
    std::atomic<quint64> current{0};                                       // the epoch, for the progress handler
    std::atomic<quint64> stopped{std::numeric_limits<quint64>::max()};  // the epoch stopped last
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
        made->setMaxThreadCount(4);
        return made;
    }();
    return *pool;
}

// SQLite asks it every so many steps of a statement: nonzero stops it.
constexpr int kStepsBetweenLooks = 1000;
int stopWhenAsked(void* state)
{
    const auto* s = static_cast<const StopState*>(state);
    return s->stopped.load(std::memory_order_relaxed) == s->current.load(std::memory_order_relaxed) ? 1 : 0;
}

// The connection closes (`handleOpen`: it is still open): its stoppers stop
// nothing from now on.
void retire(StopState& state, bool handleOpen)
{
    QMutexLocker lock(&state.lock);
    state.open = false;
    if (state.sqlite && handleOpen)
        sqlite3_progress_handler(state.sqlite, 0, nullptr, nullptr);
    state.sqlite = nullptr;
}

}  // namespace

namespace statementstop {

void Stopper::stop() const
{
    if (!m_state)
        return;
    QMutexLocker lock(&m_state->lock);
    if (!m_state->open || m_state->epoch != m_epoch)
        return;
    m_state->stopped = m_epoch;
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
    sqlite3* const lite = sqlitenative::handleOf(db);
    PGconn* const pg = lite ? nullptr : pgnative::handleOf(db);
    const void* handle = lite ? static_cast<const void*>(lite) : pg;
    Stopper s;
    if (!handle)
        return s;
    std::shared_ptr<StopState>& kept = t_stoppers[connection];
    if (!kept || kept->handle != handle) {
        if (kept)
            retire(*kept, false);  // closed without a word: its handle may be gone
        auto state = std::make_shared<StopState>();
        state->handle = handle;
        if (lite) {
            state->sqlite = lite;
            sqlite3_progress_handler(lite, kStepsBetweenLooks, &stopWhenAsked, state.get());
        } else {
            state->cancel = PQgetCancel(pg);
            if (!state->cancel)
                return s;
        }
        t_stoppers[connection] = state;
    }
    const std::shared_ptr<StopState>& state = t_stoppers[connection];
    QMutexLocker lock(&state->lock);
    state->current = ++state->epoch;
    s.m_state = state;
    s.m_epoch = state->epoch;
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
    retire(**it, true);
    t_stoppers.erase(it);
}

}  // namespace statementstop

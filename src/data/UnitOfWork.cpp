/*
 * Lets code nest units of work on one connection while the database sees a single transaction,
 * through a per-thread table keyed by connection name. The outermost object begins and ends the
 * transaction; inner ones only move the depth, and one that rolls back dooms the unit, so that the
 * outer commit becomes a rollback. Callbacks queued on the way run after the outer commit has
 * succeeded. runUnit puts an action inside such an object and repeats it after a retryable
 * failure.
 */
#include "data/UnitOfWork.h"
#include "data/Database.h"
#include "data/PgNative.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {
struct UnitState {
    int depth = 0;
    bool doomed = false;
    quint64 serial = 0;
    QList<QPair<QString, std::function<void()>>> afterCommit;
};
thread_local QHash<QString, UnitState> t_units;
// Counted across all connections of the thread and raised before use, so the first unit gets 1 and
// serial() gives 0 outside a unit.
thread_local quint64 t_lastSerial = 0;

bool exec(const QString& name, const QString& text, QString* error, bool* retryable)
{
    pgnative::settle(name);
    QSqlQuery q(Database::connection(name));
    if (q.exec(text))
        return true;
    if (error) *error = q.lastError().text();
    if (retryable) *retryable = Database::isRetryable(q.lastError());
    return false;
}
}

UnitOfWork::UnitOfWork(AdoConnBase& conn)
    : m_name(conn.connectionName()), m_engine(conn.engine())
{
    if (!conn.isConnected())
        conn.Connect();
    UnitState& st = t_units[m_name];
    if (st.depth > 0) {
        // Joining leaves doomed as it is: an object that joins a doomed unit gets false from its
        // commit too.
        ++st.depth;
        m_active = true;
        return;
    }
    m_outer = true;
    bool ok = false;
    if (m_engine == Engine::SQLite) {
        // The turn is taken before BEGIN IMMEDIATE, which claims SQLite's write lock at once, and
        // given back only after COMMIT or ROLLBACK.
        m_turn = std::make_unique<WriterTurn>(Database::connection(m_name).databaseName());
        ok = exec(m_name, QStringLiteral("BEGIN IMMEDIATE"), &m_error, &m_retryable);
    } else {
        // Qt's driver sends BEGIN, COMMIT and ROLLBACK: a read still
        // streaming through libpq takes its rows first.
        pgnative::settle(m_name);
        QSqlDatabase db = Database::connection(m_name);
        ok = db.transaction();
        if (!ok) {
            m_error = db.lastError().text();
            m_retryable = Database::isRetryable(db.lastError());
        }
    }
    if (ok) {
        st.depth = 1;
        st.doomed = false;
        st.serial = ++t_lastSerial;
        m_active = true;
    } else {
        // Looking the unit up above created its entry, which goes again as nothing began; st
        // refers into the table and is invalid from here on.
        t_units.remove(m_name);
        m_turn.reset();
    }
}

UnitOfWork::~UnitOfWork()
{
    if (!m_done && m_active)
        rollback();
}

bool UnitOfWork::commit()
{
    if (!m_active || m_done)
        return false;
    UnitState& st = t_units[m_name];
    if (!m_outer) {
        --st.depth;
        m_done = true;
        return !st.doomed;
    }
    m_done = true;
    if (st.doomed) {
        t_units.remove(m_name);
        pgnative::dropWaiting(m_name);
        exec(m_name, QStringLiteral("ROLLBACK"), nullptr, nullptr);
        m_turn.reset();
        if (m_error.isEmpty()) m_error = QStringLiteral("操作未能完成,数据已恢复原状。");
        return false;
    }
    // Moved out first, because remove() destroys st. With the entry gone, a callback finds no unit
    // open and may begin one of its own.
    const auto afterCommit = std::move(st.afterCommit);
    t_units.remove(m_name);
    bool ok;
    if (m_engine == Engine::SQLite) {
        ok = exec(m_name, QStringLiteral("COMMIT"), &m_error, &m_retryable);
        // A COMMIT that fails, as on a busy database, can leave the transaction open; this ends it
        // so that the next BEGIN works.
        if (!ok)
            exec(m_name, QStringLiteral("ROLLBACK"), nullptr, nullptr);
        else
            Database::unitCommitted(m_name);
        m_turn.reset();
    } else {
        // The writes still waiting go with the COMMIT, in one round trip.
        QSqlDatabase db = Database::connection(m_name);
        std::optional<QSqlError> failure = pgnative::commitWaiting(m_name);
        // No value means that commitWaiting did not commit, so the driver does; a value holding an
        // invalid QSqlError means success.
        if (!failure) {
            pgnative::settle(m_name);
            failure = db.commit() ? QSqlError() : db.lastError();
        }
        ok = !failure->isValid();
        if (!ok) {
            m_error = failure->text();
            m_retryable = Database::isRetryable(*failure);
            db.rollback();
        } else {
            pgnative::unitCommitted(m_name);
        }
    }
    if (ok)
        for (const auto& [key, done] : afterCommit)
            done();
    return ok;
}

void UnitOfWork::rollback()
{
    if (!m_active || m_done)
        return;
    m_done = true;
    if (!m_outer) {
        UnitState& st = t_units[m_name];
        // Nothing is undone yet. With an outer and an inner object the depth goes from 2 to 1, and
        // the inner one's writes stay until the outer one ends.
        --st.depth;
        st.doomed = true;
        return;
    }
    t_units.remove(m_name);
    if (m_engine == Engine::SQLite) {
        exec(m_name, QStringLiteral("ROLLBACK"), nullptr, nullptr);
        m_turn.reset();
    } else {
        pgnative::dropWaiting(m_name);
        pgnative::settle(m_name);
        Database::connection(m_name).rollback();
    }
}

bool UnitOfWork::inUnit(const QString& name) { return t_units.value(name).depth > 0; }

quint64 UnitOfWork::serial(const QString& name) { return t_units.value(name).serial; }

void UnitOfWork::doom(const QString& name)
{
    auto it = t_units.find(name);
    if (it != t_units.end())
        it->doomed = true;
}

void UnitOfWork::afterCommit(const AdoConnBase& conn, const QString& key, std::function<void()> done)
{
    auto it = t_units.find(conn.connectionName());
    if (it == t_units.end() || it->depth == 0) {
        done();
        return;
    }
    // The first callback queued under a key is kept and later ones are dropped, so work asked for
    // many times in a unit runs once.
    for (const auto& [k, d] : std::as_const(it->afterCommit))
        if (k == key)
            return;
    it->afterCommit.append({key, std::move(done)});
}

bool runUnit(AdoConnBase& conn, const std::function<bool(QString*)>& action, QString* error, int attempts)
{
    QString err;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        err.clear();
        bool retryable = false;
        {
            // The block ends this object before the check below: a failed action is rolled back by
            // then, and inUnit() is true only if a caller's unit is still open.
            UnitOfWork uow(conn);
            if (!uow.isActive()) {
                err = uow.error();
                retryable = uow.retryable();
            } else if (!action(&err)) {
                retryable = conn.lastErrorRetryable();
                if (err.isEmpty())
                    err = conn.lastError();
            } else if (uow.commit()) {
                return true;
            } else {
                err = uow.error();
                retryable = uow.retryable();
            }
        }
        // A joined unit cannot be rerun on its own: the outer one decides.
        if (!retryable || UnitOfWork::inUnit(conn.connectionName()))
            break;
        // The pause grows with each attempt: 20 ms, then 40, then 60.
        QThread::msleep(20 * attempt);
    }
    if (error)
        *error = err;
    return false;
}

#pragma once
// One business action is one transaction.
//
//     UnitOfWork uow(conn);
//     ... statements through conn (or any object on the same connection) ...
//     if (!uow.commit()) ...;   // leaving the scope without commit rolls back
//
// A unit opened while another is active on the same connection joins it: its
// commit does nothing, and leaving it without commit dooms the outer unit.
// On SQLite the write lock is taken at the start (BEGIN IMMEDIATE) so that two
// writers queue instead of failing half-way; the writers of this process
// queue for it asleep (data/WriterTurn.h).
#include "data/AdoConn.h"
#include "data/WriterTurn.h"

#include <QString>
#include <functional>
#include <memory>

class UnitOfWork {
public:
    explicit UnitOfWork(AdoConnBase& conn);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    bool isActive() const { return m_active; }  // false when BEGIN failed
    bool commit();
    void rollback();
    QString error() const { return m_error; }
    bool retryable() const { return m_retryable; }

    // True while a unit is open on `connectionName` in this thread.
    static bool inUnit(const QString& connectionName);
    // The outermost unit open on `connectionName` in this thread, as a number
    // no other unit of the thread has had; 0 outside a unit.
    static quint64 serial(const QString& connectionName);
    // Marks the outermost unit on the connection as failed.
    static void doom(const QString& connectionName);
    // Runs `done` after the outermost unit open on `conn` in this thread has
    // committed; a unit that rolls back drops it. A second call with the same
    // `key` in one unit adds nothing. With no unit open, `done` runs at once.
    static void afterCommit(const AdoConnBase& conn, const QString& key, std::function<void()> done);

private:
    QString m_name;
    Engine m_engine;
    bool m_outer = false;
    bool m_active = false;
    bool m_done = false;
    bool m_retryable = false;
    QString m_error;
    std::unique_ptr<WriterTurn> m_turn;  // the outer unit's, on SQLite
};

// Runs `action` as one unit, rerunning it up to `attempts` times when it
// failed on a lock conflict (deadlock, serialization failure, busy file).
// `action` returns false to fail the unit; its message goes into *error.
bool runUnit(AdoConnBase& conn, const std::function<bool(QString* error)>& action, QString* error,
             int attempts = 5);

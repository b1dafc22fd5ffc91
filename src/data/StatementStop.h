#pragma once
// Stops, from any thread, the statement that another thread's connection is
// running: a read nobody waits for any more (a list's count of a set no
// longer shown) gives its connection and the server back at once instead of
// reading on. The connection stays open and usable; the stopped statement
// fails with the engine's own code (stopped() tells it): SQLite's interrupt,
// PostgreSQL's cancel request (SQLSTATE 57014).
//
// A stopper acts on what its connection runs from its making (stopperOf())
// until the next stopper of that connection is made: take one before each
// statement meant to be stoppable. On SQLite a stop also stops a statement
// of its stopper's time that begins after it. A stop is still aimed at a
// connection, not at one statement: one that arrives as the statement ends
// can stop the next one on that connection (SQLite keeps an interrupt until
// none of the connection's statements runs; a cancel request travels to the
// server on a connection of its own and stops whatever the server runs for
// that connection when it gets there, and nothing if it runs nothing). A
// caller that stops a connection therefore runs again a statement of its own
// that failed as stopped when it did not mean to stop it.
//
//     // on the connection's thread, before the statement:
//     const statementstop::Stopper stopper = statementstop::stopperOf(Database::centralName());
//     // on any thread, while it runs:
//     stopper.stop();
#include "data/ConnectionSettings.h"

#include <QString>
#include <memory>

class QSqlError;

namespace statementstop {

class Stopper {
public:
    Stopper() = default;  // stops nothing
    // Asks the connection's running statement to stop; never waits for the
    // server (a PostgreSQL cancel request goes from a thread of its own).
    // Does nothing once the connection is closed or a newer stopper of it
    // was made.
    void stop() const;
    bool valid() const { return m_state != nullptr; }

    struct State;

private:
    friend Stopper stopperOf(const QString& connection);
    std::shared_ptr<State> m_state;
    quint64 m_epoch = 0;
};

// A stopper of this thread's open connection `connection`, for what it runs
// from now on; an invalid one where the connection is not open or its engine
// cannot be stopped so.
Stopper stopperOf(const QString& connection);

// Whether `error` is a statement's failure from a stop (or, on PostgreSQL,
// any other cancel: a statement timeout as well).
bool stopped(Engine engine, const QSqlError& error);
bool stopped(Engine engine, const QString& nativeErrorCode);

// The connection `connection` of this thread closes: its stoppers stop
// nothing from now on.
void forget(const QString& connection);

}  // namespace statementstop

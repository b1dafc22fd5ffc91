#pragma once
// Writes of one unit of work that do not depend on one another, sent
// together. The central PostgreSQL store, often far from the till, gets
// them as one statement (each a part of a writable WITH), so the link is
// crossed once; SQLite, which is local, runs them one after the other.
//
//     StatementBatch batch(conn);
//     batch.add(Sql(...));            // INSERT, UPDATE or DELETE, with its own WITH where it has one
//     batch.addReading(Sql(... RETURNING ...), [](const QSqlRecord& r) { ...; return true; });
//     if (!batch.run()) ...;          // conn.lastError() tells
//
// The parts of one PostgreSQL statement all see the rows as they stood
// before it, cannot see each other's rows, may not change one row twice,
// and run in no defined order. So a batch holds only statements that read
// nothing another of them writes, and that lock no rows whose order matters
// against other units: those are locked before, by statements of their own
// (LockOrder.h). At most one statement's rows are read back.
//
// Each statement keeps its own placeholders (renamed apart in the joined
// text; :userid is shared). A batch runs inside the caller's unit of work,
// or in one of its own, so that one failing statement leaves nothing of the
// others on either engine; past the connection's parameter limit it goes in
// several statements, each as large as the limit allows.
#include "data/AdoConn.h"

#include <QList>
#include <QSqlRecord>
#include <functional>

class StatementBatch {
public:
    using RowReader = std::function<bool(const QSqlRecord&)>;

    explicit StatementBatch(AdoConnBase& conn) : m_conn(conn) {}
    StatementBatch(const StatementBatch&) = delete;
    StatementBatch& operator=(const StatementBatch&) = delete;

    void add(const Sql& sql);
    void add(const QList<Sql>& sqls);
    // The statement whose rows (its RETURNING) are handed to `row`, in the
    // order the statement returns them; `row` returns false to stop reading.
    // One a batch: a second one is refused when the batch runs.
    void addReading(const Sql& sql, RowReader row);
    bool isEmpty() const { return m_parts.isEmpty(); }
    qsizetype size() const { return m_parts.size(); }

    // Sends what was added and empties the batch, also when it fails.
    bool run();
    // run(), the batch going with the connection's next statement where it
    // reads nothing back (AdoConnBase::ExecuteLater).
    bool runLater();

    // The statement text PostgreSQL receives for `parts` (the reading one at
    // `reading`, -1 for none), its values bound: for tests and traces.
    static Sql joined(const QList<Sql>& parts, int reading);

private:
    struct Part {
        Sql sql;
        bool reading = false;
    };
    bool runInTurn(const QList<Part>& parts);
    bool runJoined(const QList<Part>& parts);
    bool execute(const Sql& sql);

    AdoConnBase& m_conn;
    QList<Part> m_parts;
    RowReader m_reader;
    bool m_later = false;
};

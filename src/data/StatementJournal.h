#pragma once
// On the embedded store, the units begun while a StatementJournalInMemory
// lives keep their statement journals in memory.
//
// Inside a unit, SQLite copies the pages a multi-row statement changes into
// a statement journal, to undo that statement alone should it stop half-way.
// Past 64 KB it moves that journal into a temporary file on disk: nearly every
// posting's multi-row writes (lines, movements, months, stock rows) did, and
// paid for creating, writing and removing a file each, which on a busy disk
// is most of what separated a posting from plain single-row statements.
// A posting's statements are bounded (a statement carries at most the
// connection's parameter limit), so their journals stay small in memory. Other
// units keep SQLite's default, whose journals and sorts go to disk when they
// are large (a closing's clearing, a report's sort over the whole history),
// so that memory stays flat as the store grows.
//
//     StatementJournalInMemory inMemory(conn);
//     runUnit(conn, ...);
//
// Nothing changes on PostgreSQL, or inside a unit already begun (the journal
// is chosen when the unit begins).
#include "data/AdoConn.h"

class StatementJournalInMemory {
public:
    explicit StatementJournalInMemory(AdoConnBase& conn);
    ~StatementJournalInMemory();
    StatementJournalInMemory(const StatementJournalInMemory&) = delete;
    StatementJournalInMemory& operator=(const StatementJournalInMemory&) = delete;

private:
    QString m_name;  // the connection whose setting was changed; empty: none
};

#pragma once
// The writers of one embedded store in this process (tills on their own
// threads and connections, a list's worker) queue here for their turn to
// write, asleep until the writer before them is done, instead of each
// polling SQLite's file lock: polling wakes every waiter every look, and a
// till behind another starts only at its next look. SQLite's lock still
// decides between processes (its busy handler waits for another program).
//
// A thread that already holds the turn of a store takes it again at once
// (a second connection of the same thread meets SQLite's lock as before).
#include <QString>
#include <memory>

class WriterTurn {
public:
    // Waits at most `waitMs` for the turn; after that the unit goes on
    // without it and SQLite's own wait bounds it.
    explicit WriterTurn(const QString& storeFile, int waitMs = 30000);
    ~WriterTurn();
    WriterTurn(const WriterTurn&) = delete;
    WriterTurn& operator=(const WriterTurn&) = delete;

    bool held() const { return m_slot != nullptr; }
    void release();

    struct Slot;

private:
    std::shared_ptr<Slot> m_slot;
};

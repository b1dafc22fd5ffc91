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
//
// While writers wait, the turn goes to them in the order they came, except
// that a writer giving it back may have it again if it comes back before the
// oldest waiter takes it (which that waiter may from kComeBackUs on), up to
// kKeepUnits units in a row and for kKeepMs from the first of them. A change of writer costs the next one more than a unit's wait
// saves it: its connection finds the store changed and reads its pages again,
// and its thread starts cold. A kept turn wakes nobody (waking a waiter at
// every unit cost four tills about a tenth of their rate); the oldest waiter
// sleeps to the end of the window or of the streak, so a keeper that does not
// come back holds it up at most until kKeepMs after its streak began.
#include <QString>
#include <memory>

class WriterTurn {
public:
    static constexpr int kComeBackUs = 2000;
    static constexpr int kKeepUnits = 16;
    static constexpr int kKeepMs = 50;

    // Waits at most `waitMs` for the turn; after that the unit goes on
    // without it and SQLite's own wait bounds it.
    explicit WriterTurn(const QString& storeFile, int waitMs = 30000);
    ~WriterTurn();
    WriterTurn(const WriterTurn&) = delete;
    WriterTurn& operator=(const WriterTurn&) = delete;

    bool held() const { return m_slot != nullptr; }
    void release();

    struct Slot;

    // For measuring (the posting bench): called on the writer's thread as
    // it asks for the turn, when it has it (`passed`: the writer before was
    // another thread) and as it gives it back. None is set in the program.
    enum class Event { Asking, Taken, Released };
    using Hook = void (*)(Event event, bool passed);
    static void setHook(Hook hook);

private:
    std::shared_ptr<Slot> m_slot;
};

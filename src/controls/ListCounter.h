#pragma once
// Reads a list's count and totals (ListPager::countRequest) on a thread of
// its own, on that thread's own connection, so that the screen shows its
// page at once and stays answerable meanwhile. The count is handed to `done`
// as soon as it is read, the totals after it (ListCount::counted and
// totalsRead say which), on the thread that asked, through its event loop.
// A newer start, a drop or the counter's end drops the count under way: it
// is never handed over, and its thread ends on its own when the read does.
//
//     m_counter.start(pager.countRequest(), conn.userId(), [this](const ListCount& c) {
//         if (pager.setCount(c)) ... show the count ...
//     });
#include "controls/ListPager.h"

#include <QObject>
#include <functional>
#include <memory>

class ListCounter {
public:
    using Done = std::function<void(const ListCount&)>;

    ListCounter();
    ~ListCounter();
    ListCounter(const ListCounter&) = delete;
    ListCounter& operator=(const ListCounter&) = delete;

    // `userId`: the account whose rows the statement reads.
    void start(const CountRequest& request, const QString& userId, Done done);
    void drop();
    // A count started and not yet handed over whole (nor dropped).
    bool busy() const;
    // Handles events until the count under way has been handed over; false
    // when `timeoutMs` passed first.
    bool wait(int timeoutMs = 60000);

    // Waits until every count under way, of any counter, has ended and the
    // counting threads have closed their connections: before the
    // connections' settings go (the program's end, a test's store).
    static void waitForAll();
    // Run on the counting thread before each read (tests hold a count back
    // with it); empty: none.
    static void setGate(const std::function<void()>& gate);

private:
    struct Slot;
    QObject m_context;  // delivers on the asking thread; its end cancels what is posted
    std::shared_ptr<Slot> m_slot;
};

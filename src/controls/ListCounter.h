#pragma once
// Reads a list's count and totals (ListPager::countRequest) on counting
// threads, each on a connection of its own, so that the screen shows its
// page at once and stays answerable meanwhile. The count statement and the
// totals statement (which counts as well) run at once on two threads: the
// count is handed to `done` as soon as either has read it, the totals when
// theirs is read (ListCount::counted and totalsRead say which; the two come
// together when the totals statement is first), on the thread that asked,
// through its event loop. A list whose totals took many times its count when
// last read whole reads them as its count ends instead, which slows the
// count down no more and brings the totals hardly later.
//
// A newer start, a drop or the counter's end makes the count under way
// stale: it is never handed over, and the statements it runs are stopped
// (data/StatementStop.h), their connections kept; a newer count's reads
// start once they have ended, rather than compete with them. The counting
// threads and their connections stay from one count to the next until
// waitForAll().
//
//     m_counter.start(pager.countRequest(), conn.userId(), [this](const ListCount& c) {
//         if (pager.setCount(c)) ... show the count ...
//     });
#include "controls/ListPager.h"

#include <QObject>
#include <functional>
#include <memory>

namespace listcount {
struct Job;
struct Pace;
}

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

    // Waits until every count under way, of any counter, has ended, then
    // ends the counting threads, which close their connections: before the
    // connections' settings go (the program's end, a test's store). The next
    // count starts them again.
    static void waitForAll();
    // Run on the counting thread before each count's reads (tests hold a
    // count back with it); empty: none.
    static void setGate(const std::function<void()>& gate);
    // How many statements may be read at once, on as many threads and
    // connections; 0: the program's number. Tests take one, to have every
    // read on one connection, one after the other.
    static void setThreadCount(int threads);
    // What this counter's count and totals statements took when last read
    // whole, in milliseconds (-1: not known), as its reads note it; tests
    // set it to choose whether the totals wait for the count.
    void setPace(double countMs, double totalsMs);

private:
    QObject m_context;  // delivers on the asking thread; its end cancels what is posted
    std::shared_ptr<listcount::Job> m_job;
    std::shared_ptr<listcount::Pace> m_pace;
};

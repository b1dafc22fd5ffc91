/*
 * Splits each till thread's time into stretches inside the write turn, waiting for it and outside
 * it, by reacting to WriterTurn's events. Every event charges the time since the previous mark to
 * one stretch and sets a new mark. The running figures are thread-local and need no lock; stopping
 * merges them into one shared total under a mutex, and printing divides that total by the
 * documents and clears it. Starting and stopping must therefore happen on the till's own thread,
 * and printing after the tills have stopped.
 */
#include "TurnFigures.h"

#include "data/Database.h"
#include "data/WriterTurn.h"

#include <QSqlDriver>
#include <QVariant>
#include <ctime>
#include <cstdio>
#include <mutex>
#include <sqlite3.h>

namespace turnfigures {
namespace {
struct Counts {
    long long turns = 0, passed = 0;
    long long insideNs = 0, insideCpuNs = 0, waitNs = 0, outsideNs = 0, outsideCpuNs = 0;
    long long misses = 0, hits = 0;
    long long busyInside = 0, busyOutside = 0;  // SQLite's busy handler's looks

    void add(const Counts& o)
    {
        turns += o.turns, passed += o.passed;
        insideNs += o.insideNs, insideCpuNs += o.insideCpuNs, waitNs += o.waitNs;
        outsideNs += o.outsideNs, outsideCpuNs += o.outsideCpuNs;
        misses += o.misses, hits += o.hits;
        busyInside += o.busyInside, busyOutside += o.busyOutside;
    }
};

// The cpu part is the calling thread's own processor time, so only differences between two
// readings on the same thread mean anything.
struct Clock {
    long long wall = 0, cpu = 0;
};

long long nsOf(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}
Clock now() { return {nsOf(CLOCK_MONOTONIC), nsOf(CLOCK_THREAD_CPUTIME_ID)}; }

thread_local bool t_on = false;
thread_local Counts t_counts;
thread_local Clock t_mark;  // the last event's time
thread_local sqlite3* t_handle = nullptr;
thread_local bool t_inTurn = false;
// MIRL_BENCH_DROP_PAGES=1: a till empties its own page cache as it asks for
// the turn, as another till's commit makes it do, but without a change of
// thread: what the pages read again cost apart from the change of writer.
const bool g_dropPages = qEnvironmentVariableIntValue("MIRL_BENCH_DROP_PAGES") != 0;

std::mutex g_mutex;
Counts g_run;

// Returns null when the driver's handle is not an SQLite one; the cache figures then stay 0 and no
// busy handler is set.
sqlite3* handleOf(const QString& connection)
{
    const QVariant h = Database::connection(connection).driver()->handle();
    return qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.data()) : nullptr;
}

// The connection's cache counters since the last read; cleared.
void cacheCounts(const QString& connection, long long* misses, long long* hits)
{
    int cur = 0, high = 0;
    if (sqlite3* db = handleOf(connection)) {
        // The final 1 resets SQLite's counter, so each read gives only what came since the last
        // one and can be added up.
        sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &cur, &high, 1);
        *misses += cur;
        sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_HIT, &cur, &high, 1);
        *hits += cur;
    }
}

// The program's busy handler (data/Database.cpp) with the looks counted.
int countedBusy(void*, int tries)
{
    if (t_on)
        ++(t_inTurn ? t_counts.busyInside : t_counts.busyOutside);
    // Returning 0 makes SQLite give up with a busy error. At half a millisecond a look, 60000
    // looks are at least 30 seconds of waiting.
    if (tries >= 60000)
        return 0;
    struct timespec half{0, 500000};
    nanosleep(&half, nullptr);
    return 1;
}

void onTurn(WriterTurn::Event event, bool passed)
{
    if (!t_on)
        return;
    const Clock c = now();
    switch (event) {
    case WriterTurn::Event::Asking:
        if (g_dropPages && t_handle)
            sqlite3_db_release_memory(t_handle);
        // The clock was read before any pages were dropped, so the dropping itself is not charged
        // here.
        t_counts.outsideNs += c.wall - t_mark.wall;
        t_counts.outsideCpuNs += c.cpu - t_mark.cpu;
        break;
    case WriterTurn::Event::Taken:
        t_counts.waitNs += c.wall - t_mark.wall;
        ++t_counts.turns;
        t_counts.passed += passed;
        t_inTurn = true;
        break;
    case WriterTurn::Event::Released:
        t_counts.insideNs += c.wall - t_mark.wall;
        t_counts.insideCpuNs += c.cpu - t_mark.cpu;
        t_inTurn = false;
        break;
    }
    // Read afresh rather than reusing c, which leaves the hook's own work, including the dropping
    // of pages, out of every stretch.
    t_mark = now();
}
}  // namespace

void install() { WriterTurn::setHook(&onTurn); }

void start(const QString& connection)
{
    long long ignored = 0;
    // Discards the misses and hits of the warming documents by reading, and so resetting, the
    // counters.
    cacheCounts(connection, &ignored, &ignored);
    t_handle = handleOf(connection);
    // SQLite keeps one busy handler per connection, so this replaces the one set before. It stays
    // after stop(), still waiting but no longer counting.
    if (t_handle)
        sqlite3_busy_handler(t_handle, &countedBusy, nullptr);
    t_on = true;
    t_mark = now();
}

void stop(const QString& connection)
{
    // Makes a stop without a start harmless, as when a thread fails before its warming ends.
    if (!t_on)
        return;
    t_on = false;
    const Clock c = now();
    // The stretch from the last event to the stop counts as outside the turn.
    t_counts.outsideNs += c.wall - t_mark.wall;
    t_counts.outsideCpuNs += c.cpu - t_mark.cpu;
    cacheCounts(connection, &t_counts.misses, &t_counts.hits);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_run.add(t_counts);
    // Cleared so that the same thread can start again without adding its earlier figures twice.
    t_counts = {};
}

void print(const char* what, int documents)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // With no documents the divisor is 1 and the totals are printed. Times are nanoseconds over
    // documents over 1e6: 500,000,000 ns in turn for 100 documents prints as 5.000 ms.
    const double d = documents > 0 ? double(documents) : 1.0;
    std::printf("turns     %-30s %5lld turns; a document: %7.1f cache misses %8.1f hits; in turn %6.3f ms (cpu %6.3f), "
                "waiting %6.3f ms, outside %6.3f ms (cpu %6.3f); turn from another till %5.1f%%; busy looks in turn %.2f, outside %.2f\n",
                what, g_run.turns, g_run.misses / d, g_run.hits / d, g_run.insideNs / d / 1e6, g_run.insideCpuNs / d / 1e6,
                g_run.waitNs / d / 1e6, g_run.outsideNs / d / 1e6, g_run.outsideCpuNs / d / 1e6, 100.0 * g_run.passed / d,
                g_run.busyInside / d, g_run.busyOutside / d);
    std::fflush(stdout);
    g_run = {};
}
}  // namespace turnfigures

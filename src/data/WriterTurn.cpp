#include "data/WriterTurn.h"

#include <QHash>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

using Clock = std::chrono::steady_clock;

struct WriterTurn::Slot {
    struct Waiter {
        quint64 ticket;
        std::condition_variable* wake;
    };
    std::mutex mutex;
    std::thread::id holder;
    int depth = 0;
    std::thread::id last;  // the writer before
    // The waiters, oldest first: whenever someone waits, the turn goes to
    // the oldest waiter, except to a keeper in its window. Only the oldest
    // is ever woken; the others sleep until they are the oldest.
    std::deque<Waiter> queue;
    quint64 tickets = 0;
    // The writer that gave the turn back to come back for it, and until when.
    std::thread::id keeper;
    Clock::time_point keptUntil;
    // The last writer's units in a row while others waited, and when the first began.
    int streak = 0;
    Clock::time_point streakStart;

    bool freeFor(std::thread::id me, quint64 ticket, Clock::time_point now) const
    {
        if (depth > 0)
            return false;
        // The keeper may come back until someone else has taken the turn;
        // the oldest waiter may take it once the window is over.
        if (keeper != std::thread::id() && (keeper == me || now < keptUntil))
            return keeper == me;
        return queue.empty() || queue.front().ticket == ticket;
    }
    void wakeFirst()
    {
        if (!queue.empty())
            queue.front().wake->notify_one();
    }
    // Until when the oldest waiter may sleep without being woken: the end of
    // the keeper's window, or of the streak during which a release wakes nobody.
    Clock::time_point sleepUntil(quint64 ticket, Clock::time_point now, Clock::time_point deadline) const
    {
        if (queue.front().ticket != ticket)
            return deadline;
        const Clock::time_point streakEnd = streakStart + std::chrono::milliseconds(kKeepMs);
        if (depth == 0 && keeper != std::thread::id() && now < keptUntil)
            return std::min(deadline, keptUntil);
        if (depth > 0 && now < streakEnd)
            return std::min(deadline, streakEnd);
        return deadline;
    }
};

namespace {
std::mutex g_slotsMutex;
std::atomic<WriterTurn::Hook> g_hook{nullptr};

std::shared_ptr<WriterTurn::Slot> slotOf(const QString& storeFile)
{
    static QHash<QString, std::shared_ptr<WriterTurn::Slot>> byFile;
    std::lock_guard<std::mutex> lock(g_slotsMutex);
    std::shared_ptr<WriterTurn::Slot>& slot = byFile[storeFile];
    if (!slot)
        slot = std::make_shared<WriterTurn::Slot>();
    return slot;
}
}  // namespace

WriterTurn::WriterTurn(const QString& storeFile, int waitMs)
{
    const Hook hook = g_hook.load(std::memory_order_relaxed);
    if (hook)
        hook(Event::Asking, false);
    std::shared_ptr<Slot> slot = slotOf(storeFile);
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(slot->mutex);
    const bool nested = slot->depth > 0 && slot->holder == me;
    if (!nested && !slot->freeFor(me, 0, Clock::now())) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
        const quint64 ticket = ++slot->tickets;
        std::condition_variable wake;
        slot->queue.push_back({ticket, &wake});
        Clock::time_point now = Clock::now();
        while (!slot->freeFor(me, ticket, now) && now < deadline) {
            wake.wait_until(lock, slot->sleepUntil(ticket, now, deadline));
            now = Clock::now();
        }
        const bool free = slot->freeFor(me, ticket, now);
        slot->queue.erase(std::find_if(slot->queue.begin(), slot->queue.end(),
                                       [&](const Slot::Waiter& w) { return w.ticket == ticket; }));
        if (!free) {
            slot->wakeFirst();  // the next may be the oldest now
            return;
        }
    }
    const bool passed = slot->depth == 0 && slot->last != me;
    if (!nested) {
        const Clock::time_point now = Clock::now();
        if (slot->last == me && !slot->queue.empty()) {
            ++slot->streak;
        } else {
            slot->streak = 1;
            slot->streakStart = now;
            slot->wakeFirst();  // the oldest waiter now sleeps to this streak's end
        }
        slot->keeper = std::thread::id();
    }
    slot->holder = me;
    slot->last = me;
    ++slot->depth;
    m_slot = std::move(slot);
    lock.unlock();
    if (hook)
        hook(Event::Taken, passed);
}

void WriterTurn::setHook(Hook hook) { g_hook = hook; }

WriterTurn::~WriterTurn() { release(); }

void WriterTurn::release()
{
    if (!m_slot)
        return;
    if (const Hook hook = g_hook.load(std::memory_order_relaxed))
        hook(Event::Released, false);
    {
        std::lock_guard<std::mutex> lock(m_slot->mutex);
        if (--m_slot->depth == 0) {
            m_slot->holder = std::thread::id();
            m_slot->keeper = std::thread::id();
            const Clock::time_point now = Clock::now();
            if (!m_slot->queue.empty()) {
                // Kept: nobody is woken (a wake-up here cost the tills more
                // than the keeping gains); the waiters' sleep ends with the
                // window or the streak, whichever they met.
                if (m_slot->streak < kKeepUnits && now - m_slot->streakStart < std::chrono::milliseconds(kKeepMs)) {
                    m_slot->keeper = std::this_thread::get_id();
                    m_slot->keptUntil = now + std::chrono::microseconds(kComeBackUs);
                } else {
                    m_slot->wakeFirst();
                }
            }
        }
    }
    m_slot.reset();
}

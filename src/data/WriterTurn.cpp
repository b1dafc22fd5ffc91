#include "data/WriterTurn.h"

#include <QHash>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using Clock = std::chrono::steady_clock;

struct WriterTurn::Slot {
    std::mutex mutex;
    std::condition_variable free;
    std::thread::id holder;
    int depth = 0;
    int waiting = 0;
    std::thread::id last;  // the writer before
    // The writer that gave the turn back to come back for it, and until when.
    std::thread::id keeper;
    Clock::time_point keptUntil;
    // The last writer's units in a row, and when the first began.
    int streak = 0;
    Clock::time_point streakStart;
    // The writer whose keeping ran out: it waits behind the others.
    std::thread::id barred;

    bool freeFor(std::thread::id me, bool meWaiting, Clock::time_point now) const
    {
        return depth == 0 && !(barred == me && waiting > int(meWaiting))
            && (keeper == std::thread::id() || keeper == me || now >= keptUntil);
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
    if (!nested && !slot->freeFor(me, false, Clock::now())) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
        ++slot->waiting;
        while (!slot->freeFor(me, true, Clock::now()) && Clock::now() < deadline) {
            // A turn kept for its writer frees itself when the writer stays away.
            const bool kept = slot->depth == 0 && slot->keeper != std::thread::id();
            slot->free.wait_until(lock, kept ? std::min(deadline, slot->keptUntil) : deadline);
        }
        const bool free = slot->freeFor(me, true, Clock::now());
        --slot->waiting;
        if (!free) {
            slot->free.notify_all();  // a barred writer may now be the only one
            return;
        }
    }
    const bool passed = slot->depth == 0 && slot->last != me;
    if (!nested) {
        const Clock::time_point now = Clock::now();
        if (slot->keeper == me && now < slot->keptUntil) {
            ++slot->streak;
        } else {
            slot->streak = 1;
            slot->streakStart = now;
        }
        slot->keeper = std::thread::id();
        if (slot->barred != me)
            slot->barred = std::thread::id();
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
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_slot->mutex);
        if (--m_slot->depth == 0) {
            m_slot->holder = std::thread::id();
            const Clock::time_point now = Clock::now();
            if (m_slot->waiting > 0) {
                if (m_slot->streak < kKeepUnits && now - m_slot->streakStart < std::chrono::milliseconds(kKeepMs)) {
                    m_slot->keeper = std::this_thread::get_id();
                    m_slot->keptUntil = now + std::chrono::microseconds(kComeBackUs);
                } else {
                    m_slot->barred = std::this_thread::get_id();
                }
            }
            wake = m_slot->waiting > 0;
        }
    }
    // Kept or not, one waiter wakes: to take the turn, or to wait for the
    // end of the keeping (the keeper may not come back).
    if (wake)
        m_slot->free.notify_one();
    m_slot.reset();
}

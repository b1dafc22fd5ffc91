#include "data/WriterTurn.h"

#include <QHash>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct WriterTurn::Slot {
    std::mutex mutex;
    std::condition_variable free;
    std::thread::id holder;
    int depth = 0;
};

namespace {
std::mutex g_slotsMutex;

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
    std::shared_ptr<Slot> slot = slotOf(storeFile);
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(slot->mutex);
    if (slot->depth > 0 && slot->holder != me
        && !slot->free.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return slot->depth == 0; }))
        return;
    slot->holder = me;
    ++slot->depth;
    m_slot = std::move(slot);
}

WriterTurn::~WriterTurn() { release(); }

void WriterTurn::release()
{
    if (!m_slot)
        return;
    {
        std::lock_guard<std::mutex> lock(m_slot->mutex);
        if (--m_slot->depth == 0)
            m_slot->holder = std::thread::id();
    }
    m_slot->free.notify_one();
    m_slot.reset();
}

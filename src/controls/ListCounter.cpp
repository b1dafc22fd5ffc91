#include "controls/ListCounter.h"

#include "data/AdoConn.h"
#include "data/Database.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

namespace {
QThreadPool& pool()
{
    // Few at once: a count of a big set keeps a server busy, and a stale one
    // still queued is skipped.
    static QThreadPool* p = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(3);
        return made;
    }();
    return *p;
}

QMutex g_gateLock;
std::function<void()> g_gate;

std::function<void()> gate()
{
    QMutexLocker lock(&g_gateLock);
    return g_gate;
}
}

// What the counting thread and the counter share: the counter marks it dead
// under the lock, and the thread posts only while it is alive, so nothing
// is posted to a context that has gone.
struct ListCounter::Slot {
    QMutex lock;
    bool live = true;
    bool delivered = false;
    QObject* context = nullptr;
    Done done;
};

ListCounter::ListCounter() = default;

ListCounter::~ListCounter() { drop(); }

void ListCounter::drop()
{
    // Out of the member first: once the count is delivered the counter holds
    // the last reference, and the slot must outlive the lock on its own mutex.
    const std::shared_ptr<Slot> slot = std::move(m_slot);
    if (!slot)
        return;
    QMutexLocker lock(&slot->lock);
    slot->live = false;
}

bool ListCounter::busy() const { return m_slot && !m_slot->delivered; }

void ListCounter::start(const CountRequest& request, const QString& userId, Done done)
{
    drop();
    auto slot = std::make_shared<Slot>();
    slot->context = &m_context;
    slot->done = std::move(done);
    m_slot = slot;
    pool().start([slot, request, userId] {
        {
            QMutexLocker lock(&slot->lock);
            if (!slot->live)
                return;  // dropped while queued
        }
        if (const auto g = gate())
            g();
        ListCount count;
        {
            CAdoConn conn;
            conn.setUserId(userId);
            conn.setQuiet(true);
            count = ListPager::readCount(conn, request);
        }
        // A pooled thread keeps no connection between counts.
        Database::closeAll();
        QMutexLocker lock(&slot->lock);
        if (!slot->live)
            return;
        QMetaObject::invokeMethod(slot->context, [slot, count] {
            if (!slot->live)
                return;
            slot->delivered = true;
            slot->done(count);
        }, Qt::QueuedConnection);
    });
}

bool ListCounter::wait(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (busy()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

void ListCounter::waitForAll() { pool().waitForDone(); }

void ListCounter::setGate(const std::function<void()>& gate)
{
    QMutexLocker lock(&g_gateLock);
    g_gate = gate;
}

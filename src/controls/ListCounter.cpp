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
#include <QThreadStorage>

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

// A counting thread keeps its connection from one count to the next, its
// statements prepared and planned: a new connection for every count cost a
// PostgreSQL backend's start each time, more than counting a small list.
// The pool ends a thread left idle a while, and every thread on
// waitForAll(); the thread's storage then closes its connections, on that
// thread as it ends.
struct ConnectionsOfThread {
    ~ConnectionsOfThread() { Database::closeAll(); }
};
QThreadStorage<ConnectionsOfThread*> g_threadConnections;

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
        // The count first, handed over as soon as it is read; then the totals.
        const auto hand = [&slot](const ListCount& count, bool last) {
            QMutexLocker lock(&slot->lock);
            if (!slot->live)
                return false;
            QMetaObject::invokeMethod(slot->context, [slot, count, last] {
                if (!slot->live)
                    return;
                slot->delivered = last;
                slot->done(count);
            }, Qt::QueuedConnection);
            return true;
        };
        if (!g_threadConnections.hasLocalData())
            g_threadConnections.setLocalData(new ConnectionsOfThread);
        {
            CAdoConn conn;
            conn.setUserId(userId);
            conn.setQuiet(true);
            ListCount count = request.counted ? ListCount() : ListPager::readCountPart(conn, request);
            const bool totalsNext = request.counted || (count.ok && !count.totalsRead);
            // Dropped while counting: the totals are not read.
            if (!totalsNext || request.counted || hand(count, false)) {
                if (totalsNext)
                    count = ListPager::readTotalsPart(conn, request);
                hand(count, true);
            }
        }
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

#include "controls/ListCounter.h"

#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/StatementStop.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QThreadStorage>
#include <QTimer>
#include <optional>

namespace {
// Two lists counting at once (screens read again together), each its count
// and its totals at once. A list's stale count does not take threads of its
// own beside the newer one: the newer waits for it to stop.
constexpr int kThreads = 4;

// A list whose totals took this many times its count reads them after its
// count rather than beside it: beside it they slow the count down (on a
// busy server by a third) and bring the totals little sooner (by the
// count's time, a quarter of theirs at most).
constexpr double kTotalsAfterCount = 4;

// A read that fails as stopped although nobody stopped it (the stop was
// meant for the statement before it on that connection) is read again; a
// server's statement timeout fails the same way every time, so only so often.
constexpr int kRereads = 3;

QThreadPool& pool()
{
    // The threads never expire: a new one opened a connection of its own
    // for its first count, which cost an embedded store its files attached
    // and its pages read again, and a server a backend's start. They end,
    // and close their connections, on waitForAll().
    static QThreadPool* p = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(kThreads);
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *p;
}

// A counting thread keeps its connection from one count to the next, its
// statements prepared and planned. The thread's storage closes its
// connections, on that thread, as it ends.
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

// Every job's shared state below.
QMutex g_lock;
}  // namespace

namespace listcount {

enum Part { kCount = 0, kTotals = 1 };

// What a counter's statements took when last read whole, in milliseconds
// (-1: not yet). Under g_lock.
struct Pace {
    double ms[2] = {-1, -1};
};

// One start(): what its two reads and the counter share.
struct Job {
    // Set before the reads start, then only read.
    CountRequest request;
    QString userId;
    QObject* context = nullptr;
    ListCounter::Done done;
    // Under g_lock; `live` is written on the asking thread alone.
    bool live = true;          // neither dropped nor replaced
    bool countHanded = false;  // the count went, alone or with the totals
    bool over = false;         // the last hand went (or a failure): nothing more
    std::optional<ListCount> read[2];  // what each part read, where it has
    bool ended[2] = {};                // the part is over (or never runs)
    bool running[2] = {};              // the part's statement runs
    statementstop::Stopper stopper[2];
    // A count of the same counter started while this one, made stale, still
    // ran statements: it starts once they have ended (stopped), instead of
    // reading beside them.
    std::shared_ptr<Job> next;
    std::weak_ptr<Job> after;  // the job this one waits for
    std::shared_ptr<Pace> pace;     // the counter's
    bool totalsAfterCount = false;  // the totals start as the count ends
    // The asking thread's.
    bool delivered = false;
    QEventLoop* waiting = nullptr;  // wait()'s loop
};

namespace {

// Whether `part` of `job` still has to be read. Under g_lock.
bool wanted(const Job& job, Part part)
{
    return job.live && !job.over && (part == kTotals || !job.countHanded);
}

// Stops the statements `job` runs. Under g_lock.
void stopRunning(Job& job)
{
    for (const Part p : {kCount, kTotals})
        if (job.running[p])
            job.stopper[p].stop();
}

bool runsStatements(const Job& job) { return job.running[kCount] || job.running[kTotals]; }

void launch(const std::shared_ptr<Job>& job);

// Hands `count` to the asking thread; `last`: nothing follows. Under
// g_lock, while the job is live: nothing is posted to a context that has gone.
void hand(const std::shared_ptr<Job>& job, const ListCount& count, bool last)
{
    if (last) {
        job->over = true;
        stopRunning(*job);  // a count part the totals statement overtook
    }
    QMetaObject::invokeMethod(
        job->context,
        [job, count, last] {
            if (!job->live)
                return;
            if (last) {
                job->delivered = true;
                if (job->waiting)
                    job->waiting->quit();
            }
            job->done(count);
        },
        Qt::QueuedConnection);
}

// Hands over what the parts have read, in order: the count first (or with
// the totals, where their statement counted first), then the totals; a
// failure once, when no count can come any more or the totals failed after
// it. Under g_lock.
void advance(const std::shared_ptr<Job>& job)
{
    Job& j = *job;
    if (!j.live || j.over)
        return;
    const std::optional<ListCount>& count = j.read[kCount];
    const std::optional<ListCount>& totals = j.read[kTotals];
    if (!j.countHanded && !j.request.counted) {
        if (totals && totals->ok && totals->counted) {
            j.countHanded = true;
            hand(job, *totals, true);
            return;
        }
        if (!count)
            return;  // the totals (or their failure) wait for it
        if (!count->ok) {
            // The totals statement may still count.
            if (!j.ended[kTotals])
                return;
            hand(job, *count, true);
            return;
        }
        j.countHanded = true;
        hand(job, *count, count->totalsRead);
        if (count->totalsRead)
            return;
    }
    if (totals) {
        ListCount t = *totals;
        t.counted = false;  // counted already, or not asked for
        hand(job, t, true);
    }
}

// Reads `part` of `job` on this thread's connection.
void runPart(const std::shared_ptr<Job>& job, Part part)
{
    if (!g_threadConnections.hasLocalData())
        g_threadConnections.setLocalData(new ConnectionsOfThread);
    CAdoConn conn;
    conn.setUserId(job->userId);
    conn.setQuiet(true);
    for (int rereads = 0;; ++rereads) {
        // Open before the statement, for its stopper; a failed open fails
        // the read below as any failure does.
        if (!conn.isConnected())
            conn.Connect();
        const statementstop::Stopper stopper = statementstop::stopperOf(conn.connectionName());
        {
            QMutexLocker lock(&g_lock);
            if (!wanted(*job, part))
                return;
            job->stopper[part] = stopper;
            job->running[part] = true;
        }
        QElapsedTimer took;
        took.start();
        const ListCount read = part == kCount ? ListPager::readCountPart(conn, job->request)
                                              : ListPager::readTotalsPart(conn, job->request, !job->request.counted);
        const double ms = took.nsecsElapsed() / 1e6;
        QMutexLocker lock(&g_lock);
        job->running[part] = false;
        job->stopper[part] = {};
        if (job->next && !runsStatements(*job)) {
            const std::shared_ptr<Job> next = std::move(job->next);
            if (next->live)
                launch(next);
        }
        if (!read.ok && statementstop::stopped(conn.engine(), conn.lastErrorCode())) {
            if (!wanted(*job, part))
                return;  // stopped as stale: never shown
            if (rereads < kRereads)
                continue;
        }
        if (read.ok)
            job->pace->ms[part] = ms;
        job->read[part] = read;
        job->ended[part] = true;
        advance(job);
        if (part == kCount && job->totalsAfterCount && wanted(*job, kTotals))
            pool().start([job] { runPart(job, kTotals); });
        return;
    }
}

void launch(const std::shared_ptr<Job>& job)
{
    pool().start([job] {
        {
            QMutexLocker lock(&g_lock);
            if (!job->live)
                return;  // dropped while queued
        }
        if (const auto g = gate())
            g();
        // The totals statement on another thread, at once (or as the count ends).
        const bool count = !job->request.counted, totals = job->request.counted || job->request.totals;
        if (count && totals && !job->totalsAfterCount)
            pool().start([job] { runPart(job, kTotals); });
        runPart(job, count ? kCount : kTotals);
    });
}

}  // namespace
}  // namespace listcount

using listcount::Job;

ListCounter::ListCounter() : m_pace(std::make_shared<listcount::Pace>()) {}

ListCounter::~ListCounter() { drop(); }

void ListCounter::drop()
{
    const std::shared_ptr<Job> job = std::move(m_job);
    if (!job)
        return;
    if (job->waiting)
        job->waiting->quit();  // wait() looks at the count that follows, if any
    QMutexLocker lock(&g_lock);
    job->live = false;
    listcount::stopRunning(*job);
}

bool ListCounter::busy() const { return m_job && !m_job->delivered; }

void ListCounter::start(const CountRequest& request, const QString& userId, Done done)
{
    auto job = std::make_shared<Job>();
    job->request = request;
    job->userId = userId;
    job->context = &m_context;
    job->done = std::move(done);
    job->ended[listcount::kCount] = request.counted;
    job->ended[listcount::kTotals] = !request.counted && !request.totals;
    job->pace = m_pace;
    const std::shared_ptr<Job> before = m_job;
    drop();
    m_job = job;
    QMutexLocker lock(&g_lock);
    const double* ms = m_pace->ms;
    job->totalsAfterCount = ms[listcount::kCount] >= 0 && ms[listcount::kTotals] >= kTotalsAfterCount * ms[listcount::kCount];
    // The count before, stopped, may still run its statements (a cancel
    // request takes a while to reach the server), or wait for those of the
    // one before it: this one waits for them as well.
    std::shared_ptr<Job> blocker;
    if (before && listcount::runsStatements(*before))
        blocker = before;
    else if (const std::shared_ptr<Job> b = before ? before->after.lock() : nullptr; b && listcount::runsStatements(*b))
        blocker = b;
    if (blocker) {
        blocker->next = job;
        job->after = blocker;
        return;
    }
    listcount::launch(job);
}

bool ListCounter::wait(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (busy()) {
        if (deadline.hasExpired())
            return false;
        const std::shared_ptr<Job> job = m_job;
        QEventLoop loop;
        job->waiting = &loop;
        QTimer::singleShot(std::max<qint64>(deadline.remainingTime(), 0), &loop, &QEventLoop::quit);
        loop.exec();
        job->waiting = nullptr;
    }
    return true;
}

void ListCounter::waitForAll() { pool().waitForDone(); }

void ListCounter::setGate(const std::function<void()>& gate)
{
    QMutexLocker lock(&g_gateLock);
    g_gate = gate;
}

void ListCounter::setPace(double countMs, double totalsMs)
{
    QMutexLocker lock(&g_lock);
    m_pace->ms[listcount::kCount] = countMs;
    m_pace->ms[listcount::kTotals] = totalsMs;
}

void ListCounter::setThreadCount(int threads) { pool().setMaxThreadCount(threads > 0 ? threads : kThreads); }

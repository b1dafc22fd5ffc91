// When a list's count and totals reach the screen, as a person sees them:
// through CListFrame in a real event loop, timed from the click until the
// status line is painted with the count ("N条") and until the totals reach
// the grid (CListFrame::counted), beside the page's own time (the click's
// return) and the bare times of the frame's two statements (the count, and
// the totals statement, which counts as well: "the one statement"), each
// run alone on the benchmark's connection.
//
// Two kinds of read, each step from an idle screen whose last count has
// arrived, between the list's first two pages:
//   - kept: ▶ and ◀ with nothing written since the page on screen was read
//     turn from the page's edge and keep its count and totals
//     (ListPager::keptCount()): both show with the page, in the same paint;
//   - counted again: reads at the page's place, which count the set again
//     on the counting threads: a re-read of the second page (RefreshPage),
//     and ▶ and ◀ after a row of the list was written on another connection
//     (a value it shows turned to another and back at the next write: the
//     rows, count and totals stay, the engine's change mark moves; SQLite
//     writes nothing for a row set to what it holds, and its mark rightly
//     stays).
// Each line says how many of its steps kept their count; a step of the
// other kind in a line is a fault of the pager (a "kept" turn read at its
// place, or a read after a write that kept a count).
// Then ten ▶ in a row, the event loop running between the clicks but no
// count awaited, timed from the tenth click to its count painted: as the
// set stands (every turn kept), and with a row written before each click
// (each turn counts again, the counts before it made stale); and with
// --idle S, one re-read after S seconds without a count (the counting
// threads' idle time).
// The store: one account with --rows N products, receipts and sales lines
// (the generator's, as bench_listplaces makes them); the lists 商品销售明细
// and 库存状况 (all warehouses).
//   bench_countshown --engine sqlite|postgres [--folder DIR] [--rows N] [--runs N]
//                    [--lists sales,stock] [--idle S] [--store NAME]
#include "BenchEnv.h"
#include "QuietScreen.h"
#include "SalesHistory.h"
#include "StoreGenerator.h"
#include "controls/ListPager.h"
#include "controls/ui/ListFrame.h"
#include "reports/SalesLines.h"
#include "reports/StockStatus.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using bench::median;

// Notes when the status line is painted with a count, and when the totals
// reach the grid's model (the totals row, the page's last, is mostly below
// the rows in sight).
class Watch : public QObject {
public:
    Watch(CListFrame* f) : m_frame(f)
    {
        f->statusLabel()->installEventFilter(this);
        connect(f, &CListFrame::counted, this, [this] {
            if (m_armed && m_totalsIn < 0)
                m_totalsIn = m_clock.nsecsElapsed();
            if (done() && m_loop)
                m_loop->quit();
        });
    }
    // At the click: `clock` started at it. A read that keeps its count
    // emits `counted` before the click returns, so the watch is armed first.
    void arm(const QElapsedTimer& clock)
    {
        m_clock = clock;
        m_count = m_totalsIn = -1;
        m_armed = true;
        m_painting = false;
    }
    // The click returned. The status line painted before (in the wait box's
    // events) shows the read before it: only later paints count.
    void clicked() { m_painting = true; }
    // Runs the event loop until both have come; false after a minute.
    bool waitBoth()
    {
        if (done())
            return true;
        QEventLoop loop;
        m_loop = &loop;
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        m_loop = nullptr;
        return done();
    }
    double countMs() const { return m_count / 1e6; }
    double totalsMs() const { return m_totalsIn / 1e6; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (m_armed && m_painting && e->type() == QEvent::Paint) {
            if (o == m_frame->statusLabel() && m_count < 0 && m_frame->statusLabel()->text().contains(QStringLiteral("条")))
                m_count = m_clock.nsecsElapsed();
            if (done() && m_loop)
                m_loop->quit();
        }
        return false;
    }

private:
    bool done() const { return m_count >= 0 && m_totalsIn >= 0; }
    CListFrame* m_frame;
    QElapsedTimer m_clock;
    qint64 m_count = -1, m_totalsIn = -1;
    bool m_armed = false;
    bool m_painting = false;
    QEventLoop* m_loop = nullptr;
};

struct Figures {
    std::vector<double> page, count, totals;
    int kept = 0;  // steps that kept their count (ListPager::keptCount)
};

}  // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QApplication app(argc, argv);
    bench::QuietScreen quiet;
    bench::Env env;
    if (!env.open())
        return 1;
    // One server or folder holds a store of each size.
    if (const QString store = env.arg("--store", QString()); !store.isEmpty() && !env.openStore(store))
        return 1;
    const qint64 rows = env.arg("--rows", "100000").toLongLong();
    CAdoConn conn;
    QString error;
    storegen::Sizes sizes;
    sizes.products = sizes.documents = sizes.movements = rows;
    const auto progress = [](const QString& line) { std::printf("  %s\n", qPrintable(line)); };
    bool reused = false, salesReused = false;
    if (!storegen::prepare(conn, &error) || !storegen::generateOnce(conn, sizes, &reused, &error, progress)
        || !storegen::addSalesHistory(conn, rows, &salesReused, &error, progress)) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return 1;
    }
    if (env.postgres && !(reused && salesReused))
        env.exec(QStringLiteral("VACUUM ANALYZE"));
    if (bench::storeOnly())
        return 0;
    const QString e = env.engineName();
    const int runs = env.arg("--runs", "9").toInt();
    const int idle = env.arg("--idle", "0").toInt();
    const QStringList only = env.arg("--lists", QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Each list with a write of one of its rows that neither the count nor
    // the totals read, undone by the next (a note marked and unmarked, an
    // average cost's sign turned): the list's rows were written.
    struct Shown {
        QString id;
        ListSpec spec;
        Sql write;
    };
    const QList<Shown> lists{
        {QStringLiteral("sales"), saleslines::spec(100),
         Sql("UPDATE dian.spxsmingxi SET beizhu=CASE WHEN beizhu='mirl' THEN '' ELSE 'mirl' END WHERE userid=:userid "
             "AND xsmxid=(SELECT min(xsmxid) FROM dian.spxsmingxi WHERE userid=:userid AND beizhu IN ('', 'mirl'))")},
        {QStringLiteral("stock"), stockstatus::spec(100, 0),
         Sql("UPDATE dian.kucun SET jia=-jia WHERE userid=:userid "
             "AND kcid=(SELECT min(kcid) FROM dian.kucun WHERE userid=:userid AND jia<>0)")}};
    CAdoConn other(QStringLiteral("other"));
    for (const Shown& list : lists) {
        const ListSpec& spec = list.spec;
        if (!only.isEmpty() && !only.contains(list.id))
            continue;
        QWidget window;
        auto* f = new CListFrame(spec, &window);
        (new QVBoxLayout(&window))->addWidget(f);
        window.resize(1400, 900);
        window.show();
        Watch watch(f);
        QElapsedTimer clock;
        const auto settle = [&] {
            f->waitForCount(3600 * 1000);
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
        };
        int writes = 0;
        const auto write = [&] {
            if (!other.ExecuteSQL(list.write))
                std::fprintf(stderr, "write: %s\n", qPrintable(other.lastError()));
            ++writes;
        };
        // Starts the clock and the watch: the click follows at once.
        const auto go = [&] {
            clock.start();
            watch.arm(clock);
        };
        f->RefreshGrid();
        settle();
        const qint64 listed = f->pager().rowCount();
        // One timed step: `before` (untimed), the screen idle, the click
        // (which calls go() itself where it does more than one), then the
        // event loop until both are painted.
        const auto step = [&](const std::function<void()>& click, Figures& fig, const std::function<void()>& before = {},
                              bool goes = false) {
            if (before)
                before();
            settle();
            if (!goes)
                go();
            click();
            const double page = clock.nsecsElapsed() / 1e6;
            fig.kept += f->pager().keptCount();
            watch.clicked();
            if (!watch.waitBoth())
                std::fprintf(stderr, "%s: count not painted or totals not shown (count %.1f, totals %.1f; %s)\n",
                             qPrintable(spec.title), watch.countMs(), watch.totalsMs(), qPrintable(f->statusLabel()->text()));
            fig.page.push_back(page);
            fig.count.push_back(watch.countMs());
            fig.totals.push_back(watch.totalsMs());
        };
        Figures warm, kept, reread, written;
        step([&] { f->OnNextPage(); }, warm, write);
        for (int r = 0; r < runs; ++r) {
            step([&] { f->OnPrevPage(); }, kept);
            step([&] { f->OnNextPage(); }, kept);
        }
        for (int r = 0; r < runs; ++r)
            step([&] { f->RefreshPage(); }, reread);
        for (int r = 0; r < runs; ++r) {
            step([&] { f->OnPrevPage(); }, written, write);
            step([&] { f->OnNextPage(); }, written, write);
        }
        // The bare statements the frame hands its counting thread.
        settle();
        const CountRequest request = f->pager().countRequest();
        std::vector<double> bareCount, bareTotals;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            const ListCount c = ListPager::readCountPart(conn, request);
            bareCount.push_back(t.nsecsElapsed() / 1e6);
            if (!c.ok || c.rows != listed)
                std::fprintf(stderr, "bare count %lld of %lld (%s)\n", c.rows, listed, qPrintable(c.error));
            if (request.totals) {
                t.restart();
                ListPager::readTotalsPart(conn, request);
                bareTotals.push_back(t.nsecsElapsed() / 1e6);
            }
        }
        const auto line = [&](const char* what, const Figures& fig) {
            std::printf("%-8s %-12s %8lld rows | %-18s | kept %2d of %2zu | page %8.2f | count shown %8.2f | totals in %8.2f"
                        " | bare count %8.2f | bare totals %8.2f\n",
                        qPrintable(e), qPrintable(spec.title), listed, what, fig.kept, fig.page.size(), median(fig.page),
                        median(fig.count), median(fig.totals), median(bareCount), median(bareTotals));
        };
        line("kept ▶ ◀", kept);
        line("re-read", reread);
        line("▶ ◀ after a write", written);
        // Ten ▶ in a row from the first page, where the tenth is not the
        // last page (which counts at once): as the set stands, and each
        // after a write.
        for (const bool written : {false, true}) {
            Figures ten;
            for (int r = 0; r < std::max(3, runs / 3) && f->pager().pages() > 11; ++r) {
                f->OnFirstPage();
                step(
                    [&] {
                        for (int i = 0; i < 9; ++i) {
                            if (written)
                                write();
                            f->OnNextPage();
                            QCoreApplication::processEvents();
                        }
                        if (written)
                            write();
                        go();
                        f->OnNextPage();
                    },
                    ten, {}, true);
            }
            std::printf("%-8s %-12s %8lld rows | ten ▶%-13s | kept %2d of %2zu | count shown %8.2f (%.2f × bare count) | totals in %8.2f\n",
                        qPrintable(e), qPrintable(spec.title), listed, written ? ", each written" : "", ten.kept, ten.page.size(),
                        median(ten.count), median(ten.count) / std::max(median(bareCount), 1e-9), median(ten.totals));
        }
        if (idle > 0) {
            Figures after;
            settle();
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < idle * 1000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
                QThread::msleep(50);
            }
            step([&] { f->RefreshPage(); }, after);
            std::printf("%-8s %-12s after %d s idle, re-read: page %7.2f | count shown %8.2f | totals in %8.2f\n", qPrintable(e),
                        qPrintable(spec.title), idle, after.page[0], after.count[0], after.totals[0]);
        }
        settle();
        if (writes % 2)
            write();  // undone
    }
    ListCounter::waitForAll();
    Database::closeAll();
    return 0;
}

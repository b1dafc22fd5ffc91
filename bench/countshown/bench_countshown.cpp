// When a list's count and totals reach the screen: from a click on ▶ (or ◀)
// until the status line with the count is painted, and until the totals
// reach the grid, through CListFrame in a real event loop, as a person sees
// it.
// Beside them the page's own time and the bare times of the frame's two
// statements (the count, and the totals statement, which counts as well),
// each run alone on the benchmark's connection.
//
// Steps, each from an idle screen whose last count has arrived:
//   - ▶ from the first page and ◀ back, --runs times each;
//   - ten ▶ in a row, the event loop running between the clicks but no count
//     awaited, timed from the tenth click to its count painted;
//   - with --idle S: one ▶ after S seconds without a count (the counting
//     threads' idle time).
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
    // From the click on: `clock` started at it.
    void arm(const QElapsedTimer& clock)
    {
        m_clock = clock;
        m_count = m_totalsIn = -1;
        m_armed = true;
    }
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
        if (m_armed && e->type() == QEvent::Paint) {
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
    QEventLoop* m_loop = nullptr;
};

struct Figures {
    std::vector<double> page, count, totals;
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
    const QList<QPair<QString, ListSpec>> lists{{QStringLiteral("sales"), saleslines::spec(100)},
                                                {QStringLiteral("stock"), stockstatus::spec(100, 0)}};
    for (const auto& [id, spec] : lists) {
        if (!only.isEmpty() && !only.contains(id))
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
        f->RefreshGrid();
        settle();
        const qint64 listed = f->pager().rowCount();
        // One timed step: the click, then the event loop until both are painted.
        const auto step = [&](const std::function<void()>& click, Figures& fig) {
            settle();
            clock.start();
            click();
            const double page = clock.nsecsElapsed() / 1e6;
            watch.arm(clock);
            if (!watch.waitBoth())
                std::fprintf(stderr, "%s: count not painted or totals not shown (count %.1f, totals %.1f; %s)\n",
                             qPrintable(spec.title), watch.countMs(), watch.totalsMs(), qPrintable(f->statusLabel()->text()));
            fig.page.push_back(page);
            fig.count.push_back(watch.countMs());
            fig.totals.push_back(watch.totalsMs());
        };
        Figures turns, ten;
        step([&] { f->OnNextPage(); }, turns);  // warm
        turns = {};
        for (int r = 0; r < runs; ++r) {
            step([&] { f->OnPrevPage(); }, turns);
            step([&] { f->OnNextPage(); }, turns);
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
        // Ten ▶ in a row from the first page, where the tenth is not the
        // last page (which counts at once).
        for (int r = 0; r < std::max(3, runs / 3) && f->pager().pages() > 11; ++r) {
            f->OnFirstPage();
            step(
                [&] {
                    for (int i = 0; i < 9; ++i) {
                        f->OnNextPage();
                        QCoreApplication::processEvents();
                    }
                    clock.start();
                    f->OnNextPage();
                },
                ten);
        }
        std::printf("%-8s %-12s %8lld rows | page %7.2f | count shown %8.2f | totals in %8.2f | bare count %8.2f | bare totals %8.2f"
                    " | ten ▶: count shown %8.2f (%.2f × bare count), totals %8.2f\n",
                    qPrintable(e), qPrintable(spec.title), listed, median(turns.page), median(turns.count), median(turns.totals),
                    median(bareCount), median(bareTotals), median(ten.count), median(ten.count) / std::max(median(bareCount), 1e-9),
                    median(ten.totals));
        if (idle > 0) {
            Figures after;
            settle();
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < idle * 1000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
                QThread::msleep(50);
            }
            step([&] { f->OnPrevPage(); }, after);
            std::printf("%-8s %-12s after %d s idle: page %7.2f | count shown %8.2f | totals in %8.2f\n", qPrintable(e),
                        qPrintable(spec.title), idle, after.page[0], after.count[0], after.totals[0]);
        }
        settle();
    }
    ListCounter::waitForAll();
    Database::closeAll();
    return 0;
}

// Runs a scenario file against a store, headless, and prints one line per
// entry: the number (or template name) it gave, "拒绝<TAB>text" or
// "未实现<TAB>kind".
//   scenario --engine sqlite --folder DIR | --engine postgres  [--account ID] [--computer ID]
//            [--pace N] [--repeat]  FILE.json
//   scenario --make N [--seed S]          writes a generated scenario to stdout
//   scenario --make-counter N [--seed S]  the same of N counter sales at a store of their own
// --account: the store account the entries post in (1); --computer: this
// computer's identity, to which a store made here is bound (none);
// --pace: at most N entries a second, each begun on its beat (an entry that
// ends late starts the beats anew: no burst follows it); --repeat: the
// file's entries again from the first, until stopped ("@N" names entry N
// of the same pass). The summary on stderr gives the pace kept and the
// longest time between two entries' ends.
// SIGINT or SIGTERM end the run after the entry under way, with its
// summary; SIGUSR1 holds it after the entry under way ("held" on stderr),
// SIGUSR2 lets it go on ("going"): a benchmark measures the same server
// with this writer going and held (bench_listplaces --busy).
#include "BenchEnv.h"
#include "Runner.h"
#include "StoreGenerator.h"

#include <QFile>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

namespace {
volatile std::sig_atomic_t g_stop = 0, g_hold = 0;

void onSignal(int s)
{
    if (s == SIGUSR1)
        g_hold = 1;
    else if (s == SIGUSR2)
        g_hold = 0;
    else
        g_stop = 1;
}

// Restarted system calls: a signal between two reads of the server is no error.
void catchSignals()
{
    struct sigaction a = {};
    a.sa_handler = onSignal;
    a.sa_flags = SA_RESTART;
    sigemptyset(&a.sa_mask);
    for (const int s : {SIGINT, SIGTERM, SIGUSR1, SIGUSR2})
        sigaction(s, &a, nullptr);
}

// Waits until `until` (nanoseconds of `clock`), a stop or a hold.
void sleepUntil(const QElapsedTimer& clock, qint64 until)
{
    for (qint64 now = clock.nsecsElapsed(); now < until && !g_stop && !g_hold; now = clock.nsecsElapsed())
        std::this_thread::sleep_for(std::chrono::nanoseconds(std::min<qint64>(until - now, 5000000)));
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    const QString make = env.arg("--make", QString()), makeCounter = env.arg("--make-counter", QString());
    if (!make.isEmpty() || !makeCounter.isEmpty()) {
        const quint32 seed = env.arg("--seed", "1").toUInt();
        const QByteArray json = scenario::toJson(make.isEmpty() ? scenario::generateCounterSales(makeCounter.toInt(), seed)
                                                                : scenario::generate(make.toInt(), seed));
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        return 0;
    }
    const QString path = QCoreApplication::arguments().last();
    QFile f(path);
    if (argc < 2 || !path.endsWith(QLatin1String(".json")) || !f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: scenario --engine sqlite|postgres [--folder DIR] [--account ID] [--computer ID]\n"
                             "                [--pace N] [--repeat] FILE.json\n"
                             "       scenario --make N [--seed S] > FILE.json\n"
                             "       scenario --make-counter N [--seed S] > FILE.json\n");
        return 2;
    }
    scenario::Scenario s;
    QString error;
    if (!scenario::parse(f.readAll(), &s, &error) || !env.open()) {
        std::fprintf(stderr, "scenario: %s\n", qPrintable(error));
        return 1;
    }
    catchSignals();
    theApp.m_strUserId = env.arg("--account", "1");
    theApp.m_strShibie = env.arg("--computer", QString());
    CAdoConn conn;
    if (!storegen::prepare(conn, &error) || !scenario::loadMaster(conn, s.master, &error)) {
        std::fprintf(stderr, "scenario: master data: %s\n", qPrintable(error));
        return 1;
    }
    const double pace = env.arg("--pace", "0").toDouble();
    const qint64 beat = pace > 0 ? qint64(1e9 / pace) : 0;
    const bool repeat = QCoreApplication::arguments().contains(QStringLiteral("--repeat"));
    QElapsedTimer t;
    t.start();
    auto runner = std::make_unique<scenario::Runner>();
    int done = 0, refused = 0, notBuilt = 0;
    qint64 due = 0, lastEnd = -1, longestGap = 0, held = 0;
    for (int i = 0; !g_stop && !s.documents.isEmpty();) {
        if (i == s.documents.size()) {
            if (!repeat)
                break;
            i = 0;
            runner = std::make_unique<scenario::Runner>();
        }
        if (g_hold) {
            std::fprintf(stderr, "held after %d entries\n", done + refused + notBuilt);
            const qint64 from = t.nsecsElapsed();
            while (g_hold && !g_stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            held += t.nsecsElapsed() - from;
            std::fprintf(stderr, "going\n");
            due = t.nsecsElapsed();
            lastEnd = -1;  // a hold is no gap
            continue;
        }
        if (beat > 0) {
            sleepUntil(t, due);
            if (g_stop || g_hold)
                continue;
            const qint64 now = t.nsecsElapsed();
            due = now - due >= beat ? now + beat : due + beat;
        }
        const scenario::Outcome o = runner->run(s.documents[i]);
        done += o.done();
        notBuilt += o.notBuilt;
        refused += !o.done() && !o.notBuilt;
        std::printf("%d\t%s\n", i + 1, qPrintable(o.text()));
        std::fflush(stdout);
        const qint64 end = t.nsecsElapsed();
        if (lastEnd >= 0)
            longestGap = std::max(longestGap, end - lastEnd);
        lastEnd = end;
        ++i;
    }
    const double going = (t.nsecsElapsed() - held) / 1e9;
    std::fprintf(stderr, "%d done, %d refused, %d of kinds not built, %.1f s", done, refused, notBuilt, t.elapsed() / 1000.0);
    if (pace > 0 || repeat)
        std::fprintf(stderr, " (%.1f s going): %.2f a second, longest gap %.0f ms", going,
                     going > 0 ? (done + refused + notBuilt) / going : 0.0, longestGap / 1e6);
    std::fprintf(stderr, "\n");
    Database::closeAll();
    return 0;
}

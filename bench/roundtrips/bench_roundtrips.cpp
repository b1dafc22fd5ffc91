// Round trips of one posting to a central PostgreSQL server, and its time
// through a distant link.
//
//   bench/run.sh bench_roundtrips [--products N] [--posts N] [--delay-ms MS]
//
// Documents of 1, 10 and 100 lines of each main kind — purchase receipt,
// sale, sales return, transfer (DocumentSession: names typed, each product
// placed and its quantity and price typed, then 确定, OnConfirm) and the
// counter sale (retail::Counter: products added, quantities typed, F3) —
// are confirmed as the screens confirm them. On PostgreSQL the program
// reaches the server through a relay (LinkProxy) that counts the messages
// after which the client waits for the server: the count is taken around the
// confirm alone (entering the lines is counted apart). Then --posts 10-line
// documents of each kind are timed (documents a second, on both engines, the
// PostgreSQL ones through the relay), and with --delay-ms the confirm of a
// 10-line document through a link of that round-trip time.
#include "BenchEnv.h"
#include "LinkProxy.h"
#include "StoreGenerator.h"
#include "app/Prompt.h"
#include "app/Shezhi.h"
#include "data/Money.h"
#include "documents/DocKind.h"
#include "documents/DocumentSession.h"
#include "documents/KindBehaviours.h"
#include "documents/retail/RetailCounter.h"
#include "documents/retail/RetailTexts.h"

#include <QRandomGenerator>
#include <QSet>
#include <numeric>
#include <memory>

namespace {

struct Line {
    qint64 spid;
    double qty, price;
};

// Every question answered Yes (a shortage, a return of more than was sold)
// but the print questions; messages kept for the report.
struct Answers final : Prompter {
    QString last;
    void message(const QString& t, const QString&) override { last = t; }
    Answer ask(const QString& t, const QString&, bool) override { return t.contains(QStringLiteral("打印")) ? No : Yes; }
};

const QString kCash = QStringLiteral("现金付款");
const QString kStore = QStringLiteral("总店");

// What the relay counted while `fn` ran.
struct Counted {
    qint64 trips = 0, parses = 0;
    qint64 ns = 0;  // its time
};

class Meter {
public:
    explicit Meter(bench::LinkProxy* proxy) : m_proxy(proxy) {}
    template <class F>
    bool run(Counted* c, F fn)
    {
        const qint64 t = m_proxy ? m_proxy->roundTrips() : 0, p = m_proxy ? m_proxy->parses() : 0;
        QElapsedTimer timer;
        timer.start();
        const bool ok = fn();
        if (c)
            *c = {m_proxy ? m_proxy->roundTrips() - t : 0, m_proxy ? m_proxy->parses() - p : 0, timer.nsecsElapsed()};
        return ok;
    }

private:
    bench::LinkProxy* m_proxy;
};

// One kind, posted one document at a time as its screen posts it; the
// entry and the confirm are counted apart.
class Poster {
public:
    virtual ~Poster() = default;
    virtual bool post(const QList<Line>& lines, Meter& m, Counted* entry, Counted* confirm) = 0;
};

class SessionPoster : public Poster {
public:
    SessionPoster(const QString& kind, std::function<void(doc::Header&)> names)
        : m_behaviour(doc::behaviourFor(kind)), m_session(*doc::kindByName(kind), *m_behaviour), m_names(std::move(names))
    {
        theApp.m_strOpenMode.clear();
        m_session.open();
    }
    bool post(const QList<Line>& lines, Meter& m, Counted* entry, Counted* confirm) override
    {
        m.run(entry, [&] {
            m_names(m_session.head());
            for (int j = 0; j < lines.size(); ++j) {
                m_session.setProduct(j, lines[j].spid);
                m_session.setQuantity(j, money::fmt(lines[j].qty));
                m_session.setPrice(j, money::fmt(lines[j].price));
            }
            return true;
        });
        return m.run(confirm, [&] { return m_session.OnConfirm(); });
    }

private:
    std::unique_ptr<doc::KindBehaviour> m_behaviour;
    doc::DocumentSession m_session;
    std::function<void(doc::Header&)> m_names;
};

// Transfers of goods a receipt of the same products has just brought into
// the sending warehouse (not counted), so that a store used again still has them.
class TransferPoster : public Poster {
public:
    TransferPoster(std::unique_ptr<Poster> receipt, std::unique_ptr<Poster> transfer)
        : m_receipt(std::move(receipt)), m_transfer(std::move(transfer))
    {
    }
    bool post(const QList<Line>& lines, Meter& m, Counted* entry, Counted* confirm) override
    {
        // Enough for what earlier sales took below 0 too.
        QList<Line> plenty = lines;
        for (Line& l : plenty)
            l.qty = 10000;
        return m_receipt->post(plenty, m, nullptr, nullptr) && m_transfer->post(lines, m, entry, confirm);
    }

private:
    std::unique_ptr<Poster> m_receipt, m_transfer;
};

class CounterPoster : public Poster {
public:
    bool open() { return m_counter.open(); }
    bool post(const QList<Line>& lines, Meter& m, Counted* entry, Counted* confirm) override
    {
        const bool entered = m.run(entry, [&] {
            doc::Header& h = m_counter.head();
            h.warehouse = storegen::warehouseName(0);
            h.store = kStore;
            h.handler = storegen::employeeName(1);
            for (int j = 0; j < lines.size(); ++j)
                if (!m_counter.addProduct(lines[j].spid) || !m_counter.editCell(j, QStringLiteral("shu"), money::fmt(lines[j].qty)))
                    return false;
            return true;
        });
        return entered && m.run(confirm, [&] { return m_counter.checkout(); });
    }

private:
    retail::Counter m_counter;
};

bool setDirectPost(CAdoConn& conn)
{
    Shezhi settings(conn);
    QString error;
    if (settings.value(QStringLiteral("lingshou"), retail::msg::kDirectPost, -1) < 0)
        conn.Insert(QStringLiteral("dian.shezhi"),
                    {{"userid", 0}, {"lei", QStringLiteral("lingshou")}, {"ming", retail::msg::kDirectPost}, {"canshu", 0}},
                    QStringLiteral("sid"));
    return settings.set(QStringLiteral("lingshou"), retail::msg::kDirectPost, true, &error);
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    std::unique_ptr<bench::LinkProxy> proxy;
    if (env.arg("--engine", "sqlite") == QLatin1String("postgres")) {
        // The program talks to the server through the relay, in plain text so that it can count.
        proxy = std::make_unique<bench::LinkProxy>(qEnvironmentVariable("MIRL_TEST_PGHOST", "127.0.0.1").toStdString(),
                                                   qEnvironmentVariable("MIRL_TEST_PGPORT", "5432").toInt());
        const int port = proxy->start();
        if (port == 0) {
            std::fprintf(stderr, "relay: cannot listen\n");
            return 1;
        }
        qputenv("MIRL_TEST_PGHOST", "127.0.0.1");
        qputenv("MIRL_TEST_PGPORT", QByteArray::number(port));
        qputenv("PGSSLMODE", "disable");
        qputenv("PGGSSENCMODE", "disable");
    }
    if (!env.open())
        return 1;
    storegen::Sizes sizes;
    sizes.products = env.arg("--products", "3000").toLongLong();
    const int posts = env.arg("--posts", "50").toInt();
    const int delayMs = env.arg("--delay-ms", "0").toInt();
    CAdoConn conn;
    QString error;
    const bool generated = storegen::prepare(conn, &error)
                           && conn.Scalar(Sql("SELECT count(*) FROM dian.shangpin WHERE userid=:userid")).toLongLong() >= sizes.products;
    if (!error.isEmpty() || (!generated && !storegen::generate(conn, sizes, &error))) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return 1;
    }
    if (conn.Scalar(Sql("SELECT count(*) FROM dian.dian WHERE ming=:n AND userid=:userid").bind("n", kStore)).toLongLong() == 0)
        conn.Insert(QStringLiteral("dian.dian"), {{"userid", 0}, {"ming", kStore}}, QStringLiteral("did"));
    conn.ExecuteSQL(Sql("INSERT INTO dian.spxsfangshi (userid, fangshi) VALUES (:userid, :f) ON CONFLICT DO NOTHING").bind("f", kCash));
    if (!setDirectPost(conn)) {
        std::fprintf(stderr, "直接结存过账 not set\n");
        return 1;
    }
    Answers answers;
    prompt::install(&answers);
    const qint64 spid0 = conn.Scalar(Sql("SELECT min(spid) FROM dian.shangpin WHERE userid=:userid")).toLongLong();

    // Distinct products the first warehouse holds (product i lies in
    // warehouse (i - 1) % W), in product order, 1 to 3 units at 1 to 50.
    QRandomGenerator rnd(84);
    const qint64 held = sizes.products / sizes.warehouses;
    const auto document = [&](int n) {
        QList<Line> lines;
        QSet<qint64> chosen;
        while (lines.size() < n) {
            const qint64 spid = spid0 + qint64(rnd.bounded(quint32(held))) * sizes.warehouses;
            if (!chosen.contains(spid)) {
                chosen.insert(spid);
                lines << Line{spid, double(1 + rnd.bounded(3)), money::round2(1 + rnd.bounded(4900) / 100.0)};
            }
        }
        std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.spid < b.spid; });
        return lines;
    };

    const auto customerSide = [](doc::Header& h) {
        h.partner = storegen::customerName(1);
        h.store = kStore;
        h.warehouse = storegen::warehouseName(0);
        h.handler = storegen::employeeName(1);
        h.payMethod = kCash;
    };
    struct Kind {
        const char* name;
        std::function<std::unique_ptr<Poster>()> make;
    };
    const auto receipt = [] {
        return std::make_unique<SessionPoster>(QStringLiteral("进货单"), [](doc::Header& h) {
            h.partner = storegen::supplierName(1);
            h.warehouse = storegen::warehouseName(0);
            h.handler = storegen::employeeName(1);
        });
    };
    const std::vector<Kind> kinds{
        {"purchase receipt", receipt},
        {"sale", [&] { return std::make_unique<SessionPoster>(QStringLiteral("销售单"), customerSide); }},
        {"sales return", [&] { return std::make_unique<SessionPoster>(QStringLiteral("销售退货单"), customerSide); }},
        {"transfer",
         [&] {
             return std::make_unique<TransferPoster>(receipt(), std::make_unique<SessionPoster>(QStringLiteral("调拨单"), [](doc::Header& h) {
                 h.warehouse = storegen::warehouseName(0);
                 h.warehouse2 = storegen::warehouseName(1);
                 h.handler = storegen::employeeName(1);
             }));
         }},
        {"counter sale",
         [] {
             auto c = std::make_unique<CounterPoster>();
             return c->open() ? std::unique_ptr<Poster>(std::move(c)) : nullptr;
         }},
    };

    const QString e = env.engineName();
    Meter meter(proxy.get());
    // --trace KIND: the statements of one 10-line document of that kind (after two; its entry, then its confirm), and nothing else.
    if (const QString only = env.arg("--trace", QString()); proxy && !only.isEmpty()) {
        for (const Kind& k : kinds)
            if (only == QLatin1String(k.name)) {
                auto poster = k.make();
                for (int i = 0; i < 3; ++i) {
                    Counted entry, confirm;
                    proxy->trace(i == 2);
                    if (!poster->post(document(10), meter, &entry, &confirm))
                        return 1;
                }
                for (const std::string& t : proxy->traced())
                    std::printf("%s\n", t.substr(0, 300).c_str());
            }
        return 0;
    }
    if (proxy) {
        // The third document of each size: the statements are prepared by then, as on a till that has posted before.
        std::printf("%s: round trips of one confirm (statements prepared on this connection; entering the lines apart)\n", qPrintable(e));
        std::printf("| kind | lines | confirm round trips | of them prepares | entry round trips |\n|---|---:|---:|---:|---:|\n");
        for (const Kind& k : kinds) {
            auto poster = k.make();
            if (!poster) {
                std::fprintf(stderr, "%s: cannot open: %s\n", k.name, qPrintable(answers.last));
                return 1;
            }
            for (const int n : {1, 10, 100}) {
                Counted entry, confirm;
                for (int i = 0; i < 3; ++i)
                    if (!poster->post(document(n), meter, &entry, &confirm)) {
                        std::fprintf(stderr, "%s of %d lines failed: %s\n", k.name, n, qPrintable(answers.last));
                        return 1;
                    }
                std::printf("| %s | %d | %lld | %lld | %lld |\n", k.name, n, confirm.trips, confirm.parses, entry.trips);
            }
        }
    }

    // The confirms of `count` 10-line documents of each kind after 3 to warm up, in ms.
    const auto confirmTimes = [&](const Kind& k, int count, std::vector<double>* ms) {
        auto poster = k.make();
        for (int i = 0; i < count + 3; ++i) {
            Counted entry, confirm;
            if (!poster || !poster->post(document(10), meter, &entry, &confirm)) {
                std::fprintf(stderr, "%s failed: %s\n", k.name, qPrintable(answers.last));
                return false;
            }
            if (i >= 3)
                ms->push_back(confirm.ns / 1e6);
        }
        std::sort(ms->begin(), ms->end());
        return true;
    };
    std::printf("\n%s: 10-line documents confirmed one after another (%d a kind, the confirms timed%s)\n", qPrintable(e), posts,
                proxy ? ", through the relay" : "");
    std::printf("| kind | confirms/s | median ms |\n|---|---:|---:|\n");
    for (const Kind& k : kinds) {
        std::vector<double> ms;
        if (!confirmTimes(k, posts, &ms))
            return 1;
        const double total = std::accumulate(ms.begin(), ms.end(), 0.0);
        std::printf("| %s | %.1f | %.2f |\n", k.name, ms.size() / (total / 1000.0), ms[ms.size() / 2]);
    }
    if (proxy && delayMs > 0) {
        proxy->setDelayMs(delayMs);
        std::printf("\n%s through a link of %d ms a round trip: one 10-line confirm (median of 5)\n", qPrintable(e), delayMs);
        std::printf("| kind | median ms |\n|---|---:|\n");
        for (const Kind& k : kinds) {
            std::vector<double> ms;
            if (!confirmTimes(k, 5, &ms))
                return 1;
            std::printf("| %s | %.0f |\n", k.name, ms[ms.size() / 2]);
        }
        proxy->setDelayMs(0);
    }
    return 0;
}

// The picker's lists on a generated store (default 1,000,000 products and
// 100,000 partners, as bench_lists): the first page and "contains" searches
// of texts of every length, through the picker's own queries (category and
// stock joins, escaping, paging), beside the bare query on the product or
// partner table alone.
//   bench/run.sh bench_picker [--folder DIR] [--products N] [--suppliers N] [--customers N]
#include "BenchStore.h"
#include "controls/picker/PickerKinds.h"
#include "data/AdoConn.h"

namespace {
constexpr int kWarm = 6;  // runs before the measured ones: pages, caches, the server's plan cache
constexpr int kRuns = 9;

// Each statement measured is first run kWarm (6) times unmeasured, then handed to
// bench::medianMicros with kRuns (9). Both sides of a comparison go through here, so they are
// warmed alike.
double timed(const std::function<void()>& fn)
{
    for (int i = 0; i < kWarm; ++i)
        fn();
    return bench::medianMicros(kRuns, fn);
}

double bare(const QString& sql)
{
    return timed([&] { bench::readAll(sql); });
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    if (!env.open())
        return 1;
    const storegen::Sizes sizes = bench::storeSizes(env);
    CAdoConn conn;
    QString error;
    QElapsedTimer load;
    load.start();
    bool reused = false;
    // The order matters: generateOnce runs only if prepare succeeded, and error then holds the
    // text of whichever step failed.
    if (!storegen::prepare(conn, &error) || !storegen::generateOnce(conn, sizes, &reused, &error)) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return 1;
    }
    const QString e = env.engineName();
    const QString u = theApp.m_strUserId;
    std::printf("%s: %lld products, %d partners %s in %.0f s\n", qPrintable(e), sizes.products,
                sizes.suppliers + sizes.customers, reused ? "found" : "generated", load.elapsed() / 1000.0);

    const QString like = dialect::likeOp(conn.engine());
    // Measures the picker's page 0 first, then the bare query. rows is overwritten on every run,
    // so the label shows the row count of the last one.
    auto run = [&](const QString& what, const PagedQuery& pq, const QString& baseline) {
        int rows = 0;
        const double ours = timed([&] { rows = fetchPage(conn, pq, 0, picker::kPageSize).GetRecordCount(); });
        bench::report(e, QString("%1 (%2 rows)").arg(what).arg(rows), ours, bare(baseline));
    };

    const picker::KindDef& product = *picker::kind("选择商品");
    const picker::KindDef& partner = *picker::kind("选择单位");
    // One options object serves all the lists below, so whatever is set on it stays set for the
    // next query until changed.
    picker::Options o;
    run("products: first page", picker::firstList(product, o),
        "SELECT * FROM dian.shangpin WHERE userid=" + u + " ORDER BY spid DESC LIMIT 100");
    bool known = false;
    for (const bench::SearchText& s : bench::searchTexts()) {
        o.search = s.text;
        // The pattern is pasted into the SQL as text, between quotes. The three-argument arg()
        // fills %1, %2 and %3 in a single pass, so a percent sign and digit inside the pattern are
        // not taken for another placeholder.
        const QString p = dialect::containsPattern(s.text);
        run(QStringLiteral("products: typed %1 \"%2\"").arg(s.what, s.text), picker::firstList(product, o),
            QString("SELECT * FROM dian.shangpin WHERE userid=%3 AND (spming %1 '%2' OR pinyin %1 '%2' OR "
                    "bianma %1 '%2' OR huohao %1 '%2' OR guige %1 '%2') ORDER BY spid DESC LIMIT 100")
                .arg(like, p, u));
        // Here the baseline looks in spming and pinyin only, against five columns above, and sorts
        // by spid ascending instead of descending.
        run(QStringLiteral("products: 商品名称 \"%1\"").arg(s.text), picker::search(product, o, "商品名称", s.text, {}, &known),
            QString("SELECT * FROM dian.shangpin WHERE userid=%3 AND (spming %1 '%2' OR pinyin %1 '%2') "
                    "ORDER BY spid LIMIT 100")
                .arg(like, p, u));
    }
    // Without this the partners' first page would still carry the last product text searched.
    o.search.clear();
    o.mode = "shouzhi";
    run("partners: first page", picker::firstList(partner, o),
        "SELECT * FROM dian.danwei WHERE dwid<>0 AND userid=" + u + " ORDER BY dwid LIMIT 100");
    for (const QString& typed : {QString("商"), QString("供货"), QString("GHS9999"), QString("12345")}) {
        const QString p = dialect::containsPattern(typed);
        run("partners: 单位名称 \"" + typed + "\"", picker::search(partner, o, "单位名称", typed, {}, &known),
            QString("SELECT * FROM dian.danwei WHERE dwid<>0 AND userid=%3 AND (danwei %1 '%2' OR pinyin %1 '%2') "
                    "ORDER BY dwid LIMIT 100")
                .arg(like, p, u));
    }
    // Closes the connections while the QCoreApplication is still alive, as it is destroyed only
    // when main returns.
    Database::closeAll();
    return 0;
}

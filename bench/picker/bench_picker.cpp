// The picker's lists on large data: the first page and "contains" searches
// over 1,000,000 products and 100,000 partners, through the picker's own
// queries (joins, stock, escaping, paging), beside the bare query on the
// product or partner table alone.
//   bench/run.sh bench_picker [--products N] [--partners N]
#include "BenchEnv.h"
#include "controls/picker/PickerKinds.h"
#include "data/AdoConn.h"
#include "data/Schema.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    if (!env.open())
        return 1;
    const int products = env.arg("--products", "1000000").toInt();
    const int partners = env.arg("--partners", "100000").toInt();
    const bool pg = env.postgres;
    // The tables, indexes and search indexes as the program creates them.
    CAdoConn conn;
    QString error;
    if (!schema::createCentral(conn, &error)) {
        std::fprintf(stderr, "schema: %s\n", qPrintable(error));
        return 1;
    }
    // Filled without the search indexes, which the upgrade then builds from
    // the rows (as on a database of the version before them).
    if (pg) {
        env.exec("DROP INDEX dian.shangpin_fts");
        env.exec("DROP INDEX dian.danwei_fts");
    } else {
        for (const char* t : {"shangpin", "danwei"}) {
            for (const char* tr : {"_fts_ai", "_fts_ad", "_fts_au"})
                env.exec(QString("DROP TRIGGER dian.%1%2").arg(t, tr));
            env.exec(QString("DROP TABLE dian.%1_fts").arg(t));
        }
    }

    QElapsedTimer fill;
    fill.start();
    const QString series = pg ? QString("generate_series(1,%1) AS c(x)")
                              : QString("(WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM s WHERE x<%1) SELECT x FROM s) c");
    const QString names = "'可乐雪碧饼干牛奶面包咖啡茶叶果汁啤酒香皂'";
    const QString initials = "'KLXBBGNNMBKFCYGZPJXZ'";
    env.exec("INSERT INTO dian.lei (userid, quan) VALUES (1, ' 食品'), (1, ' 食品/饮料'), (1, ' 日用')");
    env.exec(QString("INSERT INTO dian.shangpin (userid, spming, bianma, huohao, guige, pinyin, leiid, fguige, danwei, chandi) "
                     "SELECT 1 + x %% 10 / 9, substr(%1, x %% 10 * 2 + 1, 2) || ' ' || x, 'C' || ((x %% 1000) * 7919 + x), "
                     "'H' || x, (x %% 24) || 'x' || (x %% 7) || 'ml', substr(%2, x %% 10 * 2 + 1, 2) || x, 1 + x %% 3, '', '个', "
                     "'产地' || (x %% 50) FROM %3")
                 .arg(names, initials, series.arg(products)).replace("%%", "%"));
    env.exec("INSERT INTO dian.kucun (userid, spid, kucun) SELECT userid, spid, spid % 100 FROM dian.shangpin WHERE spid % 3 <> 0");
    env.exec(QString("INSERT INTO dian.danwei (userid, danwei, lei, pinyin, dizhi, tel) "
                     "SELECT 1, '单位' || x, CASE WHEN x %% 2 = 0 THEN '客户' ELSE '往来单位' END, 'DW' || x, '地址' || x, "
                     "'138' || x FROM %1")
                 .arg(series.arg(partners)).replace("%%", "%"));
    env.exec("ANALYZE");
    std::printf("%s: %d products, %d partners made in %.1f s\n", qPrintable(env.engineName()), products, partners,
                fill.elapsed() / 1000.0);
    fill.restart();
    QStringList log;
    if (!schema::createCentral(conn, &error, &log)) {
        std::fprintf(stderr, "schema: %s\n", qPrintable(error));
        return 1;
    }
    env.exec("ANALYZE");
    std::printf("%s: search indexes built in %.1f s (%s)\n", qPrintable(env.engineName()), fill.elapsed() / 1000.0,
                qPrintable(log.join("; ")));

    const QString like = pg ? "ILIKE" : "LIKE";
    auto bare = [&](const QString& sql) {
        return bench::medianMicros(7, [&] {
            QSqlQuery q(Database::connection(Database::centralName()));
            q.exec(sql);
            while (q.next()) {
            }
        });
    };
    auto run = [&](const QString& what, const PagedQuery& pq, const QString& baseline) {
        int rows = 0;
        const double ours = bench::medianMicros(7, [&] { rows = fetchPage(conn, pq, 0, picker::kPageSize).GetRecordCount(); });
        bench::report(env.engineName(), QString("%1 (%2 rows)").arg(what).arg(rows), ours, bare(baseline));
    };

    const picker::KindDef& product = *picker::kind("选择商品");
    const picker::KindDef& partner = *picker::kind("选择单位");
    picker::Options o;
    run("products: first page", picker::firstList(product, o),
        "SELECT spid, spming FROM dian.shangpin WHERE userid=1 ORDER BY spid DESC LIMIT 100");
    bool known = false;
    for (const QString& typed : {QString("牛奶"), QString("KL12"), QString("C5003"), QString("牛奶 99999"), QString("Z9")}) {
        o.search = typed;
        const QString p = dialect::containsPattern(typed).replace("'", "''");
        run("products: typed \"" + typed + "\"", picker::firstList(product, o),
            QString("SELECT spid, spming FROM dian.shangpin WHERE userid=1 AND (spming %1 '%2' OR pinyin %1 '%2' OR "
                    "bianma %1 '%2' OR huohao %1 '%2' OR guige %1 '%2') ORDER BY spid DESC LIMIT 100")
                .arg(like, p));
        run("products: search name \"" + typed + "\"", picker::search(product, o, "商品名称", typed, {}, &known),
            QString("SELECT spid, spming FROM dian.shangpin WHERE userid=1 AND (spming %1 '%2' OR pinyin %1 '%2') "
                    "ORDER BY spid LIMIT 100")
                .arg(like, p));
    }
    o.search.clear();
    o.mode = "shouzhi";
    run("partners: first page", picker::firstList(partner, o),
        "SELECT dwid, danwei FROM dian.danwei WHERE dwid<>0 AND userid=1 ORDER BY dwid LIMIT 100");
    for (const QString& typed : {QString("单位"), QString("DW9999"), QString("12345")}) {
        const QString p = dialect::containsPattern(typed);
        run("partners: search name \"" + typed + "\"", picker::search(partner, o, "单位名称", typed, {}, &known),
            QString("SELECT dwid, danwei FROM dian.danwei WHERE dwid<>0 AND userid=1 AND (danwei %1 '%2' OR pinyin %1 '%2') "
                    "ORDER BY dwid LIMIT 100")
                .arg(like, p));
    }
    return 0;
}

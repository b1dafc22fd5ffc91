// The product list over 1,000,000 products of one account (and 100,000 of a
// second): opening the list (count and first page), paging on, a search as
// typed in the search box, a category of the tree with its subtree, and the
// picker's page. Each beside the bare statement that reads the same rows.
//   bench_products --engine sqlite|postgres [--rows N]
#include "BenchEnv.h"
#include "controls/ListPager.h"
#include "data/Schema.h"
#include "masterdata/ProductList.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    if (!env.open())
        return 1;
    const int rows = env.arg("--rows", "1000000").toInt();
    CAdoConn conn;
    QString error;
    if (!schema::createCentral(conn, &error)) {
        std::fprintf(stderr, "schema: %s\n", qPrintable(error));
        return 1;
    }
    // 20 top-level categories with 10 children each; products spread over them.
    env.exec("DELETE FROM dian.lei");
    env.exec("DELETE FROM dian.shangpin");
    for (int t = 1; t <= 20; ++t) {
        env.exec(QStringLiteral("INSERT INTO dian.lei (leiid, userid, jishu, suoyin, lei, xulie, quan) VALUES "
                                "(%1, 1, 1, 0, 'T%1', '/%1', ' T%1')").arg(t));
        for (int s = 1; s <= 10; ++s) {
            const int id = 100 + t * 10 + s;
            env.exec(QStringLiteral("INSERT INTO dian.lei (leiid, userid, jishu, suoyin, lei, xulie, quan) VALUES "
                                    "(%1, 1, 2, %2, 'S%1', '/%2/%1', ' T%2/S%1')").arg(id).arg(t));
        }
    }
    QElapsedTimer load;
    load.start();
    const QString fill = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < %1) "
        "INSERT INTO dian.shangpin (userid, spming, bianma, huohao, guige, pinyin, leiid, fguige, danwei, chandi, "
        "linshou, zhekou, chengjiao, huiyuanjia, pifajia) "
        "SELECT %2, 'P' || i, 'C' || i, 'H' || (i % 1000), 'G', 'PY' || i, 111 + (i % 200), '', 'x', '', 10, 100, 10, 10, 10 FROM n");
    env.exec(fill.arg(rows).arg(1));
    env.exec(fill.arg(rows / 10).arg(2));
    env.exec("ANALYZE");
    std::printf("loaded %d + %d products in %.1f s\n", rows, rows / 10, load.elapsed() / 1000.0);

    theApp.m_strUserId = "1";
    const ListSpec spec = productlist::spec(100);
    QSqlDatabase db = Database::connection(Database::centralName());
    auto bare = [&](const QString& sql) {
        return bench::medianMicros(9, [&] {
            QSqlQuery q(db);
            q.exec(sql);
            while (q.next()) {
            }
        });
    };
    const QString e = env.engineName();
    {
        ListPager p(conn);
        p.setQuery(spec.query);
        p.setPageSize(100);
        bench::report(e, "open (count + first page)", bench::medianMicros(9, [&] { p.refresh(); }),
                      bare("SELECT count(*) FROM dian.shangpin WHERE userid=1"));
        bench::report(e, "next page", bench::medianMicros(9, [&] { p.nextPage(); }),
                      bare("SELECT * FROM dian.shangpin WHERE userid=1 AND spid > 5000 ORDER BY spid LIMIT 100"));
        bench::report(e, "last page", bench::medianMicros(5, [&] { p.lastPage(); }),
                      bare("SELECT * FROM dian.shangpin WHERE userid=1 ORDER BY spid DESC LIMIT 100"));
        // Count and first page of the search as typed; a text of three
        // characters or more is answered from the search index, a shorter one
        // reads the rows.
        const QString like = env.postgres ? "ILIKE" : "LIKE";
        for (const QString& typed : {QStringLiteral("P99999"), QStringLiteral("PY12345"), QStringLiteral("H99"),
                                     QStringLiteral("Z9")}) {
            p.setSearch(spec.searchFields, typed);
            bench::report(e, QString("search \"%1\" (%2 rows)").arg(typed).arg(p.refresh() ? p.rowCount() : -1),
                          bench::medianMicros(5, [&] { p.refresh(); }),
                          bare(QString("SELECT * FROM dian.shangpin WHERE userid=1 AND (spming %1 '%%2%' OR pinyin %1 "
                                       "'%%2%' OR bianma %1 '%%2%' OR huohao %1 '%%2%' OR guige %1 '%%2%') "
                                       "ORDER BY spid LIMIT 100")
                                   .arg(like, typed)));
        }
        p.setSearch(spec.searchFields, QString());
    }
    {
        ListPager p(conn);
        p.setQuery(spec.query);
        p.setPageSize(100);
        p.setFilter(productlist::categoryFilter(QStringLiteral(" T3")));
        bench::report(e, "category T3 with subtree (open)", bench::medianMicros(5, [&] { p.refresh(); }),
                      bare("SELECT * FROM dian.shangpin WHERE userid=1 AND leiid BETWEEN 131 AND 140 ORDER BY spid LIMIT 100"));
        bench::report(e, "category T3, next page", bench::medianMicros(9, [&] { p.nextPage(); }),
                      bare("SELECT * FROM dian.shangpin WHERE userid=1 AND leiid BETWEEN 131 AND 140 AND spid > 2000 "
                           "ORDER BY spid LIMIT 100"));
    }
    return 0;
}

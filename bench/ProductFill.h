#pragma once
// The product table of the product-list benchmarks: `rows` products of
// account 1 and a tenth as many of account 2, spread over 20 top-level
// categories with 10 children each; names "P<n>", so that the name order
// differs from the key order.
#include "BenchEnv.h"
#include "data/AdoConn.h"
#include "data/Schema.h"

namespace bench {

inline bool fillProducts(Env& env, int rows)
{
    CAdoConn conn;
    QString error;
    if (!schema::createCentral(conn, &error)) {
        std::fprintf(stderr, "schema: %s\n", qPrintable(error));
        return false;
    }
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
    // As a store's own server keeps it: the statistics read, and on
    // PostgreSQL the pages marked all-visible, which its index-only scans need.
    env.exec(env.postgres ? "VACUUM ANALYZE" : "ANALYZE");
    std::printf("loaded %d + %d products in %.1f s\n", rows, rows / 10, load.elapsed() / 1000.0);
    return true;
}
}

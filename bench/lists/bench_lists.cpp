// The product list and the document journal on a generated store (default
// 1,000,000 products and 1,000,000 journal rows), through ListPager with each
// list's own spec, as the list screens page them: opening (count, totals and
// first page), a late page (last page, then one page back), a product search,
// and the journal's change of period. Each beside the bare indexed statement
// that reads the same rows (literal values, the list's table alone).
//   bench_lists --engine sqlite|postgres [--products N] [--documents N]
#include "BenchEnv.h"
#include "StoreGenerator.h"
#include "controls/ListPager.h"
#include "documents/JournalList.h"
#include "masterdata/ProductList.h"

namespace {
double bare(const QString& sql)
{
    return bench::medianMicros(9, [&] {
        QSqlQuery q(Database::connection(Database::centralName()));
        q.setForwardOnly(true);
        if (!q.exec(sql))
            std::fprintf(stderr, "%s\n  %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        while (q.next()) {
        }
    });
}
double bare(const QStringList& sqls)
{
    double t = 0;
    for (const QString& s : sqls)
        t += bare(s);
    return t;
}
double ours(int runs, const std::function<bool()>& fn)
{
    bool ok = true;
    const double t = bench::medianMicros(runs, [&] { ok = fn() && ok; });
    if (!ok)
        std::fprintf(stderr, "a list step failed\n");
    return t;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    if (!env.open())
        return 1;
    storegen::Sizes sizes;
    sizes.products = env.arg("--products", "1000000").toLongLong();
    sizes.documents = sizes.movements = env.arg("--documents", "1000000").toLongLong();
    CAdoConn conn;
    QString error;
    QElapsedTimer load;
    load.start();
    if (!storegen::prepare(conn, &error) || !storegen::generate(conn, sizes, &error)) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return 1;
    }
    const QString e = env.engineName();
    const QString u = theApp.m_strUserId;
    std::printf("%s: %lld products, %lld journal rows generated in %.0f s\n", qPrintable(e), sizes.products, sizes.documents,
                load.elapsed() / 1000.0);

    {   // Product list.
        ListPager p(conn);
        p.setSpec(productlist::spec(100));
        bench::report(e, "products: open (count + first page)", ours(9, [&] { return p.refresh(); }),
                      bare({"SELECT count(*) FROM dian.shangpin WHERE userid=" + u,
                            "SELECT * FROM dian.shangpin WHERE userid=" + u + " ORDER BY spid LIMIT 100"}));
        bench::report(e, "products: last page", ours(9, [&] { return p.lastPage(); }),
                      bare("SELECT * FROM dian.shangpin WHERE userid=" + u + " ORDER BY spid DESC LIMIT 100"));
        // Late pages: back from the last page, one page a step.
        const qint64 edge = conn.Scalar(Sql("SELECT max(spid) FROM dian.shangpin WHERE userid=:userid")).toLongLong() - 500;
        p.lastPage();
        bench::report(e, "products: late page (previous page from the end)", ours(9, [&] { return p.previousPage(); }),
                      bare(QStringLiteral("SELECT * FROM dian.shangpin WHERE userid=%1 AND spid < %2 ORDER BY spid DESC LIMIT 100")
                               .arg(u).arg(edge)));
        // A search as typed: a brand and product word (1 product in 600),
        // and a code fragment that names one product.
        for (const QString& typed : {QStringLiteral("康师绿茶"), QStringLiteral("6900000777777")}) {
            p.setSpec(productlist::spec(100));
            p.setSearch(productlist::spec(100).searchFields, typed);
            const QString like = "'%" + typed + "%'";
            const QString op = dialect::likeOp(conn.engine());
            bench::report(e, "products: search \"" + typed + "\" (count + first page)", ours(5, [&] { return p.refresh(); }),
                          bare({QStringLiteral("SELECT count(*) FROM dian.shangpin WHERE userid=%1 AND (spming %3 %2 OR pinyin "
                                               "%3 %2 OR bianma %3 %2 OR huohao %3 %2 OR guige %3 %2)").arg(u, like, op),
                                QStringLiteral("SELECT * FROM dian.shangpin WHERE userid=%1 AND (spming %3 %2 OR pinyin %3 "
                                               "%2 OR bianma %3 %2 OR huohao %3 %2 OR guige %3 %2) ORDER BY spid LIMIT 100")
                                    .arg(u, like, op)}));
        }
    }
    {   // Journal.
        ListPager p(conn);
        p.setSpec(journal::spec(QString()));
        const QString sums = "SELECT count(*), sum(CASE WHEN hong=1 THEN 0 ELSE jine END), "
                             "sum(CASE WHEN hong=1 THEN 0 ELSE jine2 END) FROM dian.liushui WHERE userid=" + u;
        bench::report(e, "journal: open (count + totals + first page)", ours(9, [&] { return p.refresh(); }),
                      bare({sums, "SELECT * FROM dian.liushui WHERE userid=" + u + " ORDER BY lsid LIMIT 100"}));
        bench::report(e, "journal: first page only", ours(9, [&] { return p.firstPage(); }),
                      bare("SELECT * FROM dian.liushui WHERE userid=" + u + " ORDER BY lsid LIMIT 100"));
        const qint64 edge = conn.Scalar(Sql("SELECT max(lsid) FROM dian.liushui WHERE userid=:userid")).toLongLong() - 500;
        bench::report(e, "journal: last page", ours(9, [&] { return p.lastPage(); }),
                      bare("SELECT * FROM dian.liushui WHERE userid=" + u + " ORDER BY lsid DESC LIMIT 100"));
        bench::report(e, "journal: late page (previous page from the end)", ours(9, [&] { return p.previousPage(); }),
                      bare(QStringLiteral("SELECT * FROM dian.liushui WHERE userid=%1 AND lsid < %2 ORDER BY lsid DESC LIMIT 100")
                               .arg(u).arg(edge)));
        // Change of period to last month, then to a month a year ago (about
        // 44,000 documents each at one document a minute).
        const QDate now = QDate::currentDate();
        for (const QDate& m : {now.addMonths(-1), now.addMonths(-12)}) {
            const dialect::Period period = dialect::Period::month(m.year(), m.month());
            const QString range = QStringLiteral(" AND shijian >= '%1' AND shijian < '%2'").arg(period.from, period.toExclusive);
            bench::report(e, QStringLiteral("journal: period %1-%2 (count + totals + first page)").arg(m.year()).arg(m.month()),
                          ours(9, [&] {
                              p.setFilter(journal::scope(QString(), period));
                              return p.refresh();
                          }),
                          bare({sums + range, "SELECT * FROM dian.liushui WHERE userid=" + u + range + " ORDER BY lsid LIMIT 100"}));
        }
    }
    Database::closeAll();
    return 0;
}

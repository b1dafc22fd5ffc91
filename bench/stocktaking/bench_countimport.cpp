// Importing a stocktaking's counts: a text file of --entries "code,count"
// entries (default 10,000, codes of random products, a few unknown) into a
// new stocktaking of the first warehouse of a generated store of --products
// products (default 1,000,000): the file read and checked, the products,
// book quantities and prices looked up and the lines built
// (counting::readEntries and importEntries), against reading the same file
// and running the bare lookup statements for the same codes (products by
// code, the warehouse's quantities and the average costs by product, in
// batches of 1,000, positional parameters, every value read).
//   bench/run.sh bench_countimport [--folder DIR] [--products N] [--entries N]
#include "BenchEnv.h"
#include "StoreGenerator.h"
#include "data/AdoConn.h"
#include "documents/DocumentSession.h"
#include "documents/kinds/Stocktaking.h"
#include "documents/kinds/StocktakingEntry.h"
#include "documents/kinds/StocktakingImport.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
constexpr int kRuns = 5;
constexpr int kLookupBatch = 1000;

using bench::median;

// The bare statements: each batch of values bound as "?, ?, ..." and every
// value of every row read.
bool bareBatches(QSqlDatabase db, const QString& head, const QString& tail, const QVariantList& values, const QVariantList& fixed,
                 QVariantList* firstColumn = nullptr)
{
    for (qsizetype i = 0; i < values.size(); i += kLookupBatch) {
        const QVariantList part = values.mid(i, kLookupBatch);
        QStringList marks(part.size(), QStringLiteral("?"));
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(head + marks.join(',') + QStringLiteral(")") + tail))
            return false;
        for (const QVariant& f : fixed)
            q.addBindValue(f);
        for (const QVariant& v : part)
            q.addBindValue(v);
        if (!q.exec())
            return false;
        const int n = q.record().count();
        while (q.next()) {
            for (int c = 0; c < n; ++c)
                (void)q.value(c);
            if (firstColumn)
                *firstColumn << q.value(0);
        }
    }
    return true;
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
    const int entries = env.arg("--entries", "10000").toInt();
    CAdoConn conn;
    QString error;
    bool reused = false;
    QElapsedTimer gen;
    gen.start();
    if (!storegen::prepare(conn, &error) || !storegen::generateOnce(conn, sizes, &reused, &error)) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 ckid = conn.Scalar(Sql("SELECT ckid FROM dian.cangku WHERE cangku=:n AND userid=:userid")
                                        .bind("n", storegen::warehouseName(0))).toLongLong();
    const qint64 spid0 = conn.Scalar(Sql("SELECT min(spid) FROM dian.shangpin WHERE userid=:userid")).toLongLong();

    // The file: codes of random products (one in a hundred unknown), counts 0 to 99.
    QRandomGenerator rnd(7);
    QStringList lines;
    for (int i = 0; i < entries; ++i) {
        const qint64 spid = spid0 + qint64(rnd.bounded(quint32(sizes.products)));
        const QString code = i % 100 == 99 ? QStringLiteral("X%1").arg(i)
                                           : conn.Scalar(Sql("SELECT bianma FROM dian.shangpin WHERE spid=:s AND userid=:userid")
                                                             .bind("s", spid)).toString();
        lines << code + QLatin1Char(',') + QString::number(rnd.bounded(100));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("counts.txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(lines.join('\n').toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    f.close();
    const QString e = env.postgres ? QStringLiteral("postgres") : QStringLiteral("sqlite");
    std::printf("%s: %lld products (%s in %.0f s), %d entries\n", qPrintable(e), sizes.products, reused ? "reused" : "generated",
                gen.elapsed() / 1000.0, entries);

    const QSqlDatabase db = Database::connection(Database::centralName());
    const auto ours = [&] {
        doc::DocumentSession s(doc::stocktaking(), doc::stocktakingBehaviour());
        s.head().warehouse = storegen::warehouseName(0);
        QStringList read;
        QString refusal;
        if (doc::counting::warehouseForLines(s).refused() || !doc::counting::readEntries(path, true, &read, &refusal))
            return -1;
        const doc::counting::Imported done = doc::counting::importEntries(s, read);
        return done.refusal.refused() ? -1 : done.lines;
    };
    const auto bare = [&] {
        QStringList read;
        QString refusal;
        if (!doc::counting::readEntries(path, true, &read, &refusal))
            return -1;
        QVariantList codes, spids;
        for (const QString& t : read)
            codes << t.section(QLatin1Char(','), 0, 0);
        const QVariantList user{theApp.m_strUserId.toLongLong()};
        const bool ok = bareBatches(db, QStringLiteral("SELECT a.spid, a.spming, a.bianma, a.huohao, b.quan, a.fguige, a.guige, "
                                                       "a.chandi, a.danwei FROM dian.shangpin a LEFT JOIN dian.lei b ON "
                                                       "b.leiid=a.leiid AND b.userid=a.userid WHERE a.userid=? AND a.bianma IN ("),
                                    QString(), codes, user, &spids)
                        && bareBatches(db, QStringLiteral("SELECT spid, kucun FROM dian.ckkucun WHERE userid=? AND ckid=? AND spid IN ("),
                                       QString(), spids, user + QVariantList{ckid})
                        && bareBatches(db, QStringLiteral("SELECT spid, jia FROM dian.kucun WHERE userid=? AND spid IN ("), QString(),
                                       spids, user);
        return ok ? int(spids.size()) : -1;
    };
    // Warm both (pages, plans), then take turns.
    if (ours() < 0 || bare() < 0) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(conn.lastError()));
        return 1;
    }
    std::vector<double> ourTimes, bareTimes, ratios;
    for (int r = 0; r < kRuns; ++r) {
        QElapsedTimer t;
        t.start();
        bare();
        const double b = t.nsecsElapsed() / 1e6;
        t.restart();
        const int n = ours();
        const double o = t.nsecsElapsed() / 1e6;
        if (n < 0)
            return 1;
        bareTimes.push_back(b);
        ourTimes.push_back(o);
        ratios.push_back(o / b);
    }
    std::printf("%-9s %-40s %8.1f ms   bare %8.1f ms   ours/bare %5.2f (runs %.2f-%.2f)\n", qPrintable(e),
                "import of the counts / file + bare lookups", median(ourTimes), median(bareTimes), median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    Database::closeAll();
    return 0;
}

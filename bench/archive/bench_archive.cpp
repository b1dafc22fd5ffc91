// Closing archive copy: one account's stock movements (default 1,000,000
// rows, beside half as many of another account) copied into a new archive,
// against the bare baseline of reading the same rows and inserting them into
// a SQLite file with one prepared statement in one transaction. Also prints
// the peak memory before and after, which must stay flat (rows stream).
//   bench_archive --engine sqlite|postgres [--rows N]
#include "BenchEnv.h"
#include "data/AdoConn.h"
#include "data/ArchiveCopier.h"
#include "data/Schema.h"

#include <QFile>
#include <QSqlRecord>

namespace {

QString fillSql(int account, long rows)
{
    return QString("INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ckid, ruku, kucun, kucun1, jia, jine, beizhu) "
                   "WITH RECURSIVE g(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM g WHERE x < %2) "
                   "SELECT %1, 'JH-' || x, x %% 1000, '进货单', 1, 1, x, x, 1.5, 1.5, '' FROM g")
        .arg(account)
        .arg(rows)
        .replace("%%", "%");
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    if (!env.open())
        return 1;
    const long rows = env.arg("--rows", "1000000").toLong();
    CAdoConn conn;
    QString err;
    if (!schema::createCentral(conn, &err)) {
        std::fprintf(stderr, "schema: %s\n", qPrintable(err));
        return 1;
    }
    env.exec("DELETE FROM dian.spmingxi");
    if (!env.exec(fillSql(1, rows)) || !env.exec(fillSql(2, rows / 2)))
        return 1;
    const long before = bench::peakKb();

    const QString dir = env.tmp.path() + "/";
    double ours = bench::medianMicros(1, [&] {
        archive::ArchiveCopier copier(conn);
        if (!copier.copy(dir + "ours.db", {}, &err))
            std::fprintf(stderr, "copy: %s\n", qPrintable(err));
    });
    const long after = bench::peakKb();

    double bare = bench::medianMicros(1, [&] {
        QString e;
        Database::openSqliteFile("bare", dir + "bare.db", &e);
        {
            QSqlDatabase target = Database::connection("bare");
            QSqlQuery(target).exec("PRAGMA journal_mode=OFF");
            QSqlQuery(target).exec("CREATE TABLE spmingxi (spmxid INTEGER PRIMARY KEY, userid INTEGER, bianhao TEXT, "
                                   "spid INTEGER, lei TEXT, ckid INTEGER, ruku REAL, chuku REAL, kucun REAL, kucun1 REAL, "
                                   "jia REAL, jine REAL, hong INTEGER, shijian TEXT, beizhu TEXT)");
            target.transaction();
            QSqlQuery ins(target);
            ins.prepare("INSERT INTO spmingxi VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
            QSqlQuery src(Database::connection(Database::centralName()));
            src.setForwardOnly(true);
            src.exec("SELECT spmxid, userid, bianhao, spid, lei, ckid, ruku, chuku, kucun, kucun1, jia, jine, hong, "
                     "shijian, beizhu FROM dian.spmingxi WHERE userid=1 ORDER BY spmxid");
            while (src.next()) {
                for (int i = 0; i < 15; ++i)
                    ins.bindValue(i, src.value(i));
                ins.exec();
            }
            target.commit();
        }
        Database::close("bare");
    });
    bench::report(env.engineName(), QString("archive copy of %1 rows").arg(rows), ours, bare);
    std::printf("%-9s peak memory before copy %ld kB, after %ld kB\n", qPrintable(env.engineName()), before, after);
    return 0;
}

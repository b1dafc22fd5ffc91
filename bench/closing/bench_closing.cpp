// Period-end closing of a generated store: D documents (journal rows, each
// with two sales lines) and M stock movement rows of the account, beside a
// tenth as many of another account, closed through closing::run (archive,
// closing balances, roll-forward, clearing, one unit) against the bare work:
// the same journal, line and movement rows read and inserted into a SQLite
// file with one prepared statement a table in one transaction, then deleted
// with one statement a table. Run at the full size and at half of it, to
// show the time grows with the rows; prints the peak memory around each run
// and, with --steps 1, the seconds of each step that took one or more; last,
// how many times as long the full size took as the half.
//   bench_closing --engine sqlite|postgres [--docs D] [--moves M] [--steps 1]
#include "BenchEnv.h"
#include "data/AdoConn.h"
#include "data/Schema.h"
#include "maintenance/Closing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <map>
#include <QSqlRecord>

namespace {

QString series(long n) { return QString("WITH RECURSIVE g(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM g WHERE x < %1) ").arg(n); }

bool fill(bench::Env& env, int account, long docs, long moves)
{
    const QString a = QString::number(account);
    return env.exec("INSERT INTO dian.liushui (userid, bianhao, lei, jine, hong) " + series(docs)
                    + "SELECT " + a + ", 'XS-' || x, '销售单', 10, 0 FROM g")
           && env.exec("INSERT INTO dian.djxiaoshou (userid, bianhao, spid, shu, jia, jine, guozang) " + series(docs * 2)
                       + "SELECT " + a + ", 'XS-' || ((x + 1) / 2), x % 1000, 1, 5, 5, '过' FROM g")
           && env.exec("INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ckid, chuku, kucun, kucun1, jia, jine, beizhu) "
                       + series(moves) + "SELECT " + a + ", 'XS-' || (x % " + QString::number(qMax(docs, 1L))
                       + " + 1), x % 1000, '销售单', 1, 1, x, x, 1.5, 1.5, '' FROM g")
           && env.exec("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) " + series(1000) + "SELECT " + a + ", x, 10, 2, 20 FROM g")
           && env.exec("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) " + series(1000)
                       + "SELECT " + a + ", x, 1, 10, 2, 20 FROM g");
}

bool seed(bench::Env& env, long docs, long moves)
{
    for (const char* t : {"liushui", "djxiaoshou", "spmingxi", "kucun", "ckkucun", "qckucun", "qcckkucun", "zhazhanglist",
                          "kaizhang", "dian"})
        if (!env.exec(QString("DELETE FROM dian.%1").arg(t)))
            return false;
    return fill(env, 1, docs, moves) && fill(env, 2, docs / 10, moves / 10)
           && env.exec("INSERT INTO dian.kaizhang (userid, kai) VALUES (1, '开')")
           && env.exec("INSERT INTO dian.dian (userid, ming, shibie) VALUES (1, '总店', 'bench-pc')")
           // The rows the last round deleted are still in PostgreSQL's tables
           // until vacuum takes them: without it the full size reads the half
           // size's dead rows too, and grows faster than its own rows.
           && (!env.postgres || env.exec("VACUUM ANALYZE dian.liushui, dian.djxiaoshou, dian.spmingxi"));
}

// The bare work: the big tables copied row by row into a SQLite file, then deleted.
void bare(const QString& file)
{
    QString e;
    Database::openSqliteFile("bare", file, &e);
    {
        QSqlDatabase target = Database::connection("bare");
        QSqlQuery(target).exec("PRAGMA journal_mode=OFF");
        QSqlDatabase src = Database::connection(Database::centralName());
        src.transaction();
        target.transaction();
        for (const char* t : {"liushui", "djxiaoshou", "spmingxi"}) {
            QSqlQuery read(src);
            read.setForwardOnly(true);
            read.exec(QString("SELECT * FROM dian.%1 WHERE userid=1").arg(t));
            const QSqlRecord rec = read.record();
            QStringList cols, marks;
            for (int i = 0; i < rec.count(); ++i) {
                cols << rec.fieldName(i);
                marks << "?";
            }
            QSqlQuery(target).exec(QString("CREATE TABLE %1 (%2)").arg(t, cols.join(',')));
            QSqlQuery ins(target);
            ins.prepare(QString("INSERT INTO %1 VALUES (%2)").arg(t, marks.join(',')));
            while (read.next()) {
                for (int i = 0; i < rec.count(); ++i)
                    ins.bindValue(i, read.value(i));
                ins.exec();
            }
        }
        target.commit();
        for (const char* t : {"liushui", "djxiaoshou", "spmingxi"})
            QSqlQuery(src).exec(QString("DELETE FROM dian.%1 WHERE userid=1").arg(t));
        src.rollback();  // the closing measured next finds the same rows
    }
    Database::close("bare");
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    if (!env.open())
        return 1;
    const long docs = env.arg("--docs", "1000000").toLong();
    const long moves = env.arg("--moves", "10000000").toLong();
    CAdoConn conn;
    QString err;
    if (!schema::createCentral(conn, &err)) {
        std::fprintf(stderr, "schema: %s\n", qPrintable(err));
        return 1;
    }
    theApp.m_strJibie = level::kAdmin;
    theApp.m_strShibie = "bench-pc";
    double halfOurs = 0, halfBare = 0;
    for (const long scale : {2L, 1L}) {
        const long d = docs / scale, m = moves / scale;
        if (!seed(env, d, m))
            return 1;
        const QString dir = env.tmp.path() + QString("/bare%1/").arg(scale);
        QDir().mkpath(dir);
        const double bareUs = bench::medianMicros(1, [&] { bare(dir + "bare.db"); });
        const long before = bench::peakKb();
        bool ok = false;
        // Seconds spent in each step, by its progress text, with --steps.
        std::map<QString, double> stepSeconds;
        QString step;
        QElapsedTimer clock;
        const closing::Progress byStep = [&](const QString& text, qint64, qint64) {
            if (text != step) {
                if (!step.isEmpty())
                    stepSeconds[step] += clock.nsecsElapsed() / 1e9;
                step = text;
                clock.restart();
            }
            return true;
        };
        const bool steps = env.arg("--steps", "0") == "1";
        const double ours = bench::medianMicros(1, [&] {
            clock.start();
            const closing::Result r = closing::run(QString("bench-%1").arg(scale), true, steps ? byStep : closing::Progress{});
            if (!step.isEmpty())
                stepSeconds[step] += clock.nsecsElapsed() / 1e9;
            ok = r.ok;
            if (!r.ok)
                std::fprintf(stderr, "closing: %s\n", qPrintable(r.error));
        });
        if (!ok)
            return 1;
        bench::report(env.engineName(), QString("closing of %1 documents, %2 movements").arg(d).arg(m), ours, bareUs);
        std::printf("%-9s peak memory before closing %ld kB, after %ld kB\n", qPrintable(env.engineName()), before, bench::peakKb());
        for (const auto& [text, seconds] : stepSeconds)
            if (seconds >= 1)
                std::printf("%-9s   %8.1f s  %s\n", qPrintable(env.engineName()), seconds, qPrintable(text));
        if (scale == 1)  // linear growth: 2
            std::printf("%-9s twice the rows took %.2f times as long (bare %.2f)\n", qPrintable(env.engineName()),
                        ours / halfOurs, bareUs / halfBare);
        halfOurs = ours;
        halfBare = bareUs;
        std::fflush(stdout);
    }
    return 0;
}

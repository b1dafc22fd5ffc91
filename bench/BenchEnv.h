#pragma once
// Shared set-up of the benchmark programs: which engine, where its database is.
//   --engine sqlite|postgres   (postgres reads MIRL_TEST_PGHOST/PORT/USER, as ./bench/run.sh sets them)
//   --folder DIR               (sqlite: where the files go; default a temporary folder)
#include "app/MirlApp.h"
#include "data/ConnectionSettings.h"
#include "data/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace bench {

// The value after `name` among the program's arguments, or `def`.
inline QString argument(const QString& name, const QString& def = QString())
{
    const QStringList a = QCoreApplication::arguments();
    const int i = a.indexOf(name);
    return i >= 0 && i + 1 < a.size() ? a[i + 1] : def;
}

// --store-only: make (or find) the benchmark's store and stop, so that a big
// store can be generated ahead of the runs that measure it.
inline bool storeOnly() { return QCoreApplication::arguments().contains(QStringLiteral("--store-only")); }

struct Env {
    ConnectionSettings settings;
    QTemporaryDir tmp;
    bool postgres = false;
    QString root;  // --folder, or the temporary folder
    QString arg(const QString& name, const QString& def) const { return argument(name, def); }
    bool open()
    {
        postgres = arg("--engine", "sqlite") == QLatin1String("postgres");
        root = arg("--folder", tmp.path()) + QLatin1Char('/');
        settings.fileName = root + "bench.ini";
        settings.dataRoot = root;
        settings.sqliteFolder = root + "server/";
        if (postgres) {
            settings.engine = Engine::PostgreSQL;
            settings.host = qEnvironmentVariable("MIRL_TEST_PGHOST", "127.0.0.1");
            settings.port = qEnvironmentVariable("MIRL_TEST_PGPORT", "5432").toInt();
            settings.user = qEnvironmentVariable("MIRL_TEST_PGUSER", "postgres");
            settings.password.clear();
            settings.database = "postgres";
        }
        theApp.m_strUserId = "1";
        return connect();
    }
    // Opens the store database `name` in place of the one open (a folder of
    // that name under the root on SQLite, a database of the server on
    // PostgreSQL), made when missing; empty for the default one.
    bool openStore(const QString& name)
    {
        if (postgres && !name.isEmpty()) {
            QSqlQuery q(Database::connection(Database::centralName()));
            const bool exists = q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname='%1'").arg(name)) && q.next();
            if (!exists && !exec(QStringLiteral("CREATE DATABASE ") + name))
                return false;
        }
        Database::closeAll();
        useStore(name);
        return connect();
    }
    // The store database `name` (as openStore, already made) for the
    // connections opened from now on, on any thread; those open stay.
    void useStore(const QString& name)
    {
        if (postgres)
            settings.database = name.isEmpty() ? QStringLiteral("postgres") : name;
        else
            settings.sqliteFolder = root + (name.isEmpty() ? QString() : name + QLatin1Char('/')) + "server/";
        theApp.useSettings(settings);
    }
    // Deletes the store database `name` (not open).
    void dropStore(const QString& name)
    {
        if (postgres)
            exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        else
            QDir(root + name).removeRecursively();
    }
    bool exec(const QString& sql)
    {
        QSqlQuery q(Database::connection(Database::centralName()));
        if (!q.exec(sql)) {
            std::fprintf(stderr, "%s\n  %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
            return false;
        }
        return true;
    }
    QString engineName() const { return postgres ? "postgres" : "sqlite"; }

private:
    bool connect()
    {
        theApp.useSettings(settings);
        QString err;
        if (!Database::openCentral(Database::centralName(), &err)) {
            std::fprintf(stderr, "cannot open %s: %s\n", postgres ? qPrintable(settings.database) : "sqlite", qPrintable(err));
            return false;
        }
        if (postgres)
            for (const QString& s : Database::catalogs())
                exec("CREATE SCHEMA IF NOT EXISTS " + s);
        return true;
    }
};

// The process's peak resident memory so far, in kB (0 where unknown).
inline long peakKb()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// The middle of `t` (the upper of the two middles of an even count); 0 for none.
inline double median(std::vector<double> t)
{
    if (t.empty())
        return 0;
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Median of `runs` timings of fn, in microseconds.
inline double medianMicros(int runs, const std::function<void()>& fn)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        fn();
        t.push_back(timer.nsecsElapsed() / 1000.0);
    }
    return median(std::move(t));
}

// Runs a bare statement as the engine's own client would: stepping over the
// rows and reading every value, as a list must to show them.
inline void readAll(const QString& sql)
{
    QSqlQuery q(Database::connection(Database::centralName()));
    q.setForwardOnly(true);
    if (!q.exec(sql))
        std::fprintf(stderr, "%s\n  %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
    const int n = q.record().count();
    while (q.next())
        for (int i = 0; i < n; ++i)
            q.value(i);
}

// Median time of the bare statements run one after the other, after `warm` rounds.
inline double bareStatements(const QStringList& sqls, int warm, int runs)
{
    for (int i = 0; i < warm; ++i)
        for (const QString& s : sqls)
            readAll(s);
    return medianMicros(runs, [&] {
        for (const QString& s : sqls)
            readAll(s);
    });
}

// Our step and the bare statement in turn, `runs` times each after `warm`
// rounds: the medians of both sides then come from the same moments of a
// shared machine's load (measured one block after the other, a neighbour's
// burst of work could land on either side alone). Returns {ours, bare}.
inline std::pair<double, double> inTurn(const std::function<bool()>& fn, const QString& sql, int warm, int runs)
{
    bool ok = true;
    for (int i = 0; i < warm; ++i) {
        ok = fn() && ok;
        readAll(sql);
    }
    std::vector<double> mine, theirs;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        ok = fn() && ok;
        mine.push_back(t.nsecsElapsed() / 1000.0);
        t.restart();
        readAll(sql);
        theirs.push_back(t.nsecsElapsed() / 1000.0);
    }
    if (!ok)
        std::fprintf(stderr, "a step failed\n");
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    return {mine[mine.size() / 2], theirs[theirs.size() / 2]};
}

// Median time of our code, after `warm` rounds; a failed round is reported.
inline double oursTimed(const std::function<bool()>& fn, int warm, int runs)
{
    bool ok = true;
    for (int i = 0; i < warm; ++i)
        ok = fn() && ok;
    const double t = medianMicros(runs, [&] { ok = fn() && ok; });
    if (!ok)
        std::fprintf(stderr, "a step failed\n");
    return t;
}

// Growth with the history: a report benchmark runs once on a small store
// with `--results FILE`, which keeps each step's figures, and once on a big
// one with `--growth-from FILE`, which prints beside each step its time over
// the small run's (bench/growth.sh runs both). A step is matched by engine
// and name, a "(N rows)" in the name left out, since the sizes differ.
inline QString growthKey(const QString& engine, const QString& what)
{
    static const QRegularExpression rows(QStringLiteral("\\s*\\(\\d+ rows\\)"));
    return engine + QLatin1Char('\t') + QString(what).remove(rows).trimmed();
}

// The small run's times by growthKey, read once.
inline const QHash<QString, double>& smallRun()
{
    static const QHash<QString, double> times = [] {
        QHash<QString, double> t;
        QFile f(argument(QStringLiteral("--growth-from")));
        if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
            return t;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> cells = line.split('\t');
            if (cells.size() >= 4)
                t.insert(QString::fromUtf8(cells[0] + '\t' + cells[1]), cells[2].toDouble());
        }
        return t;
    }();
    return times;
}

// `page`, when given: one page of the report's own rows read by an index,
// the floor a report is held to; printed as "page" (ours over it).
inline void report(const QString& engine, const QString& what, double ours, double baseline, double page = 0)
{
    const QString key = growthKey(engine, what);
    const double before = smallRun().value(key, -1);
    const QString growth = before > 0 ? QStringLiteral("   growth %1").arg(ours / before, 5, 'f', 2) : QString();
    const QString floor = page > 0 ? QStringLiteral("   page %1").arg(ours / page, 6, 'f', 2) : QString();
    std::printf("%-9s %-44s %10.1f us   baseline %10.1f us   ratio %5.2f%s%s\n", qPrintable(engine), qPrintable(what), ours,
                baseline, baseline > 0 ? ours / baseline : 0.0, qPrintable(floor), qPrintable(growth));
    std::fflush(stdout);
    QFile results(argument(QStringLiteral("--results")));
    if (!results.fileName().isEmpty() && results.open(QIODevice::Append | QIODevice::Text))
        results.write(QStringLiteral("%1\t%2\t%3\t%4\n").arg(key).arg(ours, 0, 'f', 1).arg(baseline, 0, 'f', 1).arg(page, 0, 'f', 1).toUtf8());
}
}

/*
 * Records which tables a connection's SQLite transactions write and appends them as one line at
 * each commit. attach ties one Trace to three hooks: the update hook collects names, the commit
 * hook writes them out and empties the set, the rollback hook just empties it.
 */
#include "data/WriteTrace.h"
#include "data/SqliteNative.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <sqlite3.h>

namespace {
struct Trace {
    QString path;
    QSet<QString> tables;
};

void onUpdate(void* p, int, const char* catalog, const char* table, sqlite3_int64)
{
    // A thousand changed rows of one table leave a single catalog.table entry, because the names
    // go into a set.
    static_cast<Trace*>(p)->tables.insert(QString::fromUtf8(catalog) + QLatin1Char('.') + QString::fromUtf8(table));
}

int onCommit(void* p)
{
    auto* t = static_cast<Trace*>(p);
    if (t->tables.isEmpty())
        return 0;
    QStringList tables(t->tables.begin(), t->tables.end());
    tables.sort();
    QStringList catalogs;
    for (const QString& n : tables)
        if (const QString c = n.section(QLatin1Char('.'), 0, 0); !catalogs.contains(c))
            catalogs << c;
    // Emptied before the file is opened: if the open fails this line is lost, but the next commit
    // does not inherit its tables.
    t->tables.clear();
    QFile f(t->path);
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((QCoreApplication::arguments().join(QLatin1Char(' ')) + QLatin1Char('\t') + catalogs.join(QLatin1Char(',')) + QLatin1Char('\t')
                 + tables.join(QLatin1Char(',')) + QLatin1Char('\n'))
                    .toUtf8());
    // Any other value would make SQLite turn the commit into a rollback.
    return 0;
}

void onRollback(void* p) { static_cast<Trace*>(p)->tables.clear(); }
}

namespace writetrace {
void attach(QSqlDatabase& db)
{
    const QString path = qEnvironmentVariable("MIRL_WRITE_TRACE");
    if (path.isEmpty())
        return;
    sqlite3* handle = sqlitenative::handleOf(db);
    if (!handle)
        return;
    // One per opened connection, for the process's life: a measuring run only.
    auto* t = new Trace{path, {}};
    sqlite3_update_hook(handle, onUpdate, t);
    sqlite3_commit_hook(handle, onCommit, t);
    sqlite3_rollback_hook(handle, onRollback, t);
}
}

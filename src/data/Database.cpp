#include "data/Database.h"
#include "data/LogRows.h"
#include "data/PgNative.h"
#include "data/PrivateFiles.h"
#include "data/SqliteNative.h"
#include "data/StatementStop.h"
#include "data/WriteTrace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <QSqlQuery>
#include <QThread>
#include <memory>
#include <sqlite3.h>
#include <thread>

namespace {
ConnectionSettings g_settings;

struct ThreadState {
    QHash<QString, Engine> engines;
    QHash<QString, QHash<QString, std::shared_ptr<QSqlQuery>>> cache;
    // The embedded central connections, with the time since their
    // statistics were last looked at.
    QHash<QString, QElapsedTimer> statisticsLooked;
    // The embedded central connections, which attach the catalogs.
    QSet<QString> attaching;
    QHash<QString, quint64> openings;
};
std::atomic<quint64> g_openings{0};
thread_local ThreadState t_state;

bool run(QSqlDatabase& db, const QString& text, QString* error)
{
    QSqlQuery q(db);
    if (!q.exec(text)) {
        if (error) *error = q.lastError().text();
        return false;
    }
    return true;
}

// Writers take turns on the embedded store (BEGIN IMMEDIATE waits for the
// write lock). SQLite's own wait sleeps ever longer, up to 100 ms at a time,
// so that a till behind another sleeps on long after the lock is free; this
// one looks again every half millisecond, for the same 30 s at most.
int waitForTurn(void*, int tries)
{
    constexpr int kLook = 500;  // microseconds
    if (tries >= 30 * 1000 * 1000 / kLook)
        return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(kLook));
    return 1;
}

void waitInTurns(QSqlDatabase& db)
{
    if (sqlite3* handle = sqlitenative::handleOf(db))
        sqlite3_busy_handler(handle, &waitForTurn, nullptr);
}

// Without statistics SQLite takes any index's first columns to narrow a
// table to a few rows, so that an index which saves a sort looks as cheap
// as one that finds the rows: a counter return walked every counter-sale
// line of the account by product. As SQLite advises for databases that live
// long, each analysis is held to 400 rows an index (PRAGMA analysis_limit,
// set on opening) and the connection runs PRAGMA optimize on closing and
// after a unit an hour after its last look: it analyses the tables whose
// statements would have used statistics and that have none, or have grown
// 25 times since, and is a no-op otherwise.
constexpr qint64 kStatisticsLook = 3600 * 1000;  // ms between two looks of a connection

void lookAtStatistics(const QString& name)
{
    sqlite3* handle = sqlitenative::handleOf(Database::connection(name));
    if (handle && sqlite3_get_autocommit(handle))
        sqlite3_exec(handle, "PRAGMA optimize", nullptr, nullptr, nullptr);
}

bool openSqliteCentral(QSqlDatabase& db, const ConnectionSettings& s, QString* error)
{
    const QString folder = s.sqliteFolder.isEmpty() ? s.dataFolder() + QStringLiteral("Server/") : s.sqliteFolder;
    if (!s.dataRoot.isEmpty())
        privatefiles::makeFolder(s.dataRoot);
    if (!privatefiles::makeFolder(folder)) {
        if (error) *error = QStringLiteral("无法创建数据文件夹: ") + folder;
        return false;
    }
    db.setDatabaseName(folder + QStringLiteral("mirl.db"));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!db.open()) {
        if (error) *error = db.lastError().text();
        return false;
    }
    waitInTurns(db);
    // WAL: a reader never waits for a writer, and a commit costs a quarter of
    // the rollback journal's. A commit is then atomic per file only; the files
    // commit in the order they are attached (data/LogRows.h says how a unit
    // that writes two of them stays whole). FULL sync: a posted sale survives
    // a power cut, and a file's commit is on disk before the next file's. The
    // account file commits last: a power cut may take its last commits, which
    // is what a crash between the files' commits leaves and what the waiting
    // rows and the registration make whole again; so it syncs only when its
    // log is copied back, and a posting waits for one sync, not two.
    if (!run(db, QStringLiteral("PRAGMA journal_mode=WAL"), error)
        || !run(db, QStringLiteral("PRAGMA synchronous=FULL"), error)
        || !run(db, QStringLiteral("PRAGMA analysis_limit=400"), error))
        return false;
    for (const QString& cat : Database::catalogs()) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + cat);
        q.addBindValue(folder + cat + QStringLiteral(".db"));
        if (!q.exec()) {
            if (error) *error = q.lastError().text();
            return false;
        }
        if (!run(db, QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(cat), error)
            || !run(db, QStringLiteral("PRAGMA %1.synchronous=%2").arg(cat, cat == Database::catalogs().last() ? QStringLiteral("NORMAL") : QStringLiteral("FULL")), error))
            return false;
        privatefiles::protect(folder + cat + QStringLiteral(".db"));
    }
    if (!logrows::prepare(db, error))
        return false;
    privatefiles::protect(folder + QStringLiteral("mirl.db"));
    writetrace::attach(db);
    return true;
}

bool openPostgres(QSqlDatabase& db, const QString& host, int port, const QString& database,
                  const QString& user, const QString& password, QString* error)
{
    db.setHostName(host);
    db.setPort(port);
    db.setDatabaseName(database);
    db.setUserName(user);
    db.setPassword(password);
    db.setConnectOptions(QStringLiteral("connect_timeout=8"));
    if (!db.open()) {
        if (error) *error = db.lastError().text();
        return false;
    }
    // Statements stay prepared for the connection's life, and the server keeps
    // one plan for those whose values do not change it (a page turn); a search
    // gets its plan from the statement's shape (data/Paging.h).
    // And no compiling of a statement to machine code: a report's count over
    // a month of a large store spent 0.1-1 s compiling and ran no faster for
    // it. The setting exists from PostgreSQL 11 on. Both in one round trip.
    return run(db,
               QStringLiteral("SELECT set_config('client_min_messages', 'warning', false), CASE WHEN "
                              "current_setting('server_version_num')::int >= 110000 THEN set_config('jit', 'off', false) END"),
               error);
}

QSqlDatabase freshConnection(const QString& name, const QString& driver)
{
    if (QSqlDatabase::contains(name)) {
        Database::close(name);
    }
    t_state.openings[name] = ++g_openings;
    return QSqlDatabase::addDatabase(driver, name);
}
}

namespace Database {

const QStringList& catalogs()
{
    // The account catalog last: its commit is the last of a unit's (an
    // account's registration is there once its row is).
    static const QStringList c{QStringLiteral("dian"), QStringLiteral("duanxin"), QStringLiteral("zdq"), QStringLiteral("yonghu")};
    return c;
}

void configure(const ConnectionSettings& s) { g_settings = s; }
const ConnectionSettings& settings() { return g_settings; }
Engine engine() { return g_settings.engine; }

QString centralName()
{
    // Asked for by every statement a connection runs: made once a thread,
    // QString::arg goes through the locale's number formatting.
    thread_local const QString name = QStringLiteral("central@%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    return name;
}

bool openCentral(const QString& name, QString* error)
{
    const ConnectionSettings& s = g_settings;
    const bool pg = s.engine == Engine::PostgreSQL;
    QSqlDatabase db = freshConnection(name, pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"));
    t_state.engines[name] = s.engine;
    const bool ok = pg ? openPostgres(db, s.host, s.port, s.database, s.user, s.password, error)
                       : openSqliteCentral(db, s, error);
    if (!ok) {
        db.close();
    } else if (!pg) {
        t_state.statisticsLooked[name].start();
        t_state.attaching.insert(name);
    }
    return ok;
}

bool openSqliteFile(const QString& name, const QString& path, QString* error)
{
    QSqlDatabase db = freshConnection(name, QStringLiteral("QSQLITE"));
    t_state.engines[name] = Engine::SQLite;
    privatefiles::makeFolder(QFileInfo(path).absolutePath());
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!db.open()) {
        if (error) *error = db.lastError().text();
        return false;
    }
    privatefiles::protect(path);
    return true;
}

bool openServer(const QString& name, const QString& host, const QString& database,
                const QString& user, const QString& password, QString* error)
{
    QSqlDatabase db = freshConnection(name, QStringLiteral("QODBC"));
    if (!db.isValid()) {
        if (error) *error = QStringLiteral("ODBC 驱动未安装 (libqt6sql6-odbc, tdsodbc)");
        return false;
    }
    db.setDatabaseName(serverConnectionString(host, database, user, password,
                                              g_settings.value(kOdbcDriverSetting, QStringLiteral("FreeTDS")).toString(),
                                              g_settings.value(kTdsVersionSetting, QStringLiteral("7.1")).toString()));
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=8;SQL_ATTR_CONNECTION_TIMEOUT=8"));
    const bool ok = db.open();
    if (!ok && error)
        *error = db.lastError().text();
    // The password stays in the string only while the connection is made.
    db.setDatabaseName(QString());
    return ok;
}

QString serverConnectionString(const QString& host, const QString& database, const QString& user,
                               const QString& password, const QString& driver, const QString& tdsVersion)
{
    // ODBC reads a value up to the next ';' unless it is braced; a brace inside is doubled.
    const auto value = [](const QString& v) {
        if (!v.contains(QRegularExpression(QStringLiteral("[;{}=\\[\\]]|^\\s|\\s$"))))
            return v;
        QString braced = v;
        braced.replace(QLatin1Char('}'), QStringLiteral("}}"));
        return QLatin1Char('{') + braced + QLatin1Char('}');
    };
    QString server = host.trimmed();
    QString port = QStringLiteral("1433");
    if (const int comma = server.lastIndexOf(QLatin1Char(',')); comma > 0) {  // "host,port" as SQL Server writes it
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    if (server.compare(QStringLiteral("(local)"), Qt::CaseInsensitive) == 0 || server == QLatin1String("."))
        server = QStringLiteral("127.0.0.1");
    return QStringLiteral("DRIVER={%1};SERVER=%2;PORT=%3;DATABASE=%4;UID=%5;PWD=%6;TDS_Version=%7;")
        .arg(driver, value(server), value(port), value(database), value(user), value(password), value(tdsVersion));
}

QSqlDatabase connection(const QString& name) { return QSqlDatabase::database(name, false); }

bool isOpen(const QString& name) { return QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen(); }

Engine engineOf(const QString& name) { return t_state.engines.value(name, g_settings.engine); }

void close(const QString& name)
{
    statementstop::forget(name);  // first: a stop from another thread must not reach a closing handle
    if (t_state.statisticsLooked.remove(name))
        lookAtStatistics(name);
    t_state.cache.remove(name);
    pgnative::forget(name);
    sqlitenative::forget(name);  // before the close, which kept statements would keep from closing the file
    if (QSqlDatabase::contains(name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    t_state.engines.remove(name);
    t_state.attaching.remove(name);
}

quint64 openingOf(const QString& name) { return t_state.openings.value(name); }

QStringList schemasOf(const QString& name)
{
    QStringList schemas{QStringLiteral("main")};
    if (t_state.attaching.contains(name))
        schemas += catalogs();
    return schemas;
}

void closeAll()
{
    const auto names = t_state.engines.keys();
    for (const QString& n : names)
        close(n);
}

std::shared_ptr<QSqlQuery> cachedQuery(const QString& name, const QString& text, QSqlError* error)
{
    auto& perConn = t_state.cache[name];
    auto it = perConn.find(text);
    if (it != perConn.end())
        return *it;
    if (perConn.size() > 256)
        perConn.clear();
    auto q = std::make_shared<QSqlQuery>(connection(name));
    q->setForwardOnly(true);
    if (!q->prepare(text)) {
        *error = q->lastError();
        return {};
    }
    perConn.insert(text, q);
    return q;
}

void unitCommitted(const QString& name)
{
    const auto looked = t_state.statisticsLooked.find(name);
    if (looked == t_state.statisticsLooked.end() || !looked->hasExpired(kStatisticsLook))
        return;
    looked->start();
    lookAtStatistics(name);
}

bool isRetryable(const QSqlError& e)
{
    const QString code = e.nativeErrorCode();
    // PostgreSQL: serialization failure, deadlock; SQLite: busy, locked.
    return code == QLatin1String("40001") || code == QLatin1String("40P01")
        || code == QLatin1String("5") || code == QLatin1String("6")
        || e.text().contains(QLatin1String("database is locked"));
}
}

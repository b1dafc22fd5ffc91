#include "data/Database.h"
#include "data/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QThread>
#include <memory>

namespace {
ConnectionSettings g_settings;

struct ThreadState {
    QHash<QString, Engine> engines;
    QHash<QString, QHash<QString, std::shared_ptr<QSqlQuery>>> cache;
};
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
    // A rollback journal (not WAL) makes one commit atomic across the
    // attached files; FULL sync so that a posted sale survives a power cut.
    if (!run(db, QStringLiteral("PRAGMA journal_mode=DELETE"), error)
        || !run(db, QStringLiteral("PRAGMA synchronous=FULL"), error))
        return false;
    for (const QString& cat : Database::catalogs()) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + cat);
        q.addBindValue(folder + cat + QStringLiteral(".db"));
        if (!q.exec()) {
            if (error) *error = q.lastError().text();
            return false;
        }
        if (!run(db, QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(cat), error)
            || !run(db, QStringLiteral("PRAGMA %1.synchronous=FULL").arg(cat), error))
            return false;
        privatefiles::protect(folder + cat + QStringLiteral(".db"));
    }
    privatefiles::protect(folder + QStringLiteral("mirl.db"));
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
    return run(db, QStringLiteral("SET client_min_messages TO warning"), error);
}

QSqlDatabase freshConnection(const QString& name, const QString& driver)
{
    if (QSqlDatabase::contains(name)) {
        Database::close(name);
    }
    return QSqlDatabase::addDatabase(driver, name);
}
}

namespace Database {

const QStringList& catalogs()
{
    static const QStringList c{QStringLiteral("dian"), QStringLiteral("yonghu"), QStringLiteral("duanxin"), QStringLiteral("zdq")};
    return c;
}

void configure(const ConnectionSettings& s) { g_settings = s; }
const ConnectionSettings& settings() { return g_settings; }
Engine engine() { return g_settings.engine; }

QString centralName()
{
    return QStringLiteral("central@%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

bool openCentral(const QString& name, QString* error)
{
    const ConnectionSettings& s = g_settings;
    const bool pg = s.engine == Engine::PostgreSQL;
    QSqlDatabase db = freshConnection(name, pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"));
    t_state.engines[name] = s.engine;
    const bool ok = pg ? openPostgres(db, s.host, s.port, s.database, s.user, s.password, error)
                       : openSqliteCentral(db, s, error);
    if (!ok)
        db.close();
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
    QSqlDatabase db = freshConnection(name, QStringLiteral("QPSQL"));
    t_state.engines[name] = Engine::PostgreSQL;
    QString h = host;
    int port = 5432;
    if (const int colon = host.lastIndexOf(QLatin1Char(',')); colon > 0) {  // "host,port" as SQL Server wrote it
        h = host.left(colon);
        port = host.mid(colon + 1).toInt();
    }
    return openPostgres(db, h, port, database, user, password, error);
}

QSqlDatabase connection(const QString& name) { return QSqlDatabase::database(name, false); }

bool isOpen(const QString& name) { return QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen(); }

Engine engineOf(const QString& name) { return t_state.engines.value(name, g_settings.engine); }

void close(const QString& name)
{
    t_state.cache.remove(name);
    if (QSqlDatabase::contains(name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    t_state.engines.remove(name);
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

bool isRetryable(const QSqlError& e)
{
    const QString code = e.nativeErrorCode();
    // PostgreSQL: serialization failure, deadlock; SQLite: busy, locked.
    return code == QLatin1String("40001") || code == QLatin1String("40P01")
        || code == QLatin1String("5") || code == QLatin1String("6")
        || e.text().contains(QLatin1String("database is locked"));
}
}

#pragma once
// Named Qt Sql connections of this thread.
//
// The central catalogs dian, yonghu, duanxin and zdq share one physical
// connection so that one transaction spans them: on PostgreSQL they are
// schemas of one database, on the embedded default they are SQLite files
// ATTACHed to one main file (WAL, each file committing on its own, in the
// order attached: see data/LogRows.h). Local files (settings, print, archive) get connections of their
// own. Connections are opened on first use and retried on the next use after
// a failure.
#include "data/ConnectionSettings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <memory>

class QSqlQuery;

namespace Database {

void configure(const ConnectionSettings& settings);
const ConnectionSettings& settings();
Engine engine();

// Default name of this thread's central connection.
QString centralName();

// Opens (or reopens after a failure) the central connection `name`.
bool openCentral(const QString& name, QString* error);
// Opens a SQLite file under `name` (local settings, print, archive files).
bool openSqliteFile(const QString& name, const QString& path, QString* error);
// Opens the older edition's SQL Server through Qt's ODBC driver (FreeTDS;
// the driver's name and the TDS version are settings).
bool openServer(const QString& name, const QString& host, const QString& database,
                const QString& user, const QString& password, QString* error);
// The ODBC connection string of that server: "(local)" is this computer,
// "host,port" names the port; values are braced where ODBC needs it.
QString serverConnectionString(const QString& host, const QString& database, const QString& user,
                               const QString& password, const QString& driver, const QString& tdsVersion);
inline const QString kOdbcDriverSetting = QStringLiteral("older/odbcDriver");  // default "FreeTDS"
inline const QString kTdsVersionSetting = QStringLiteral("older/tdsVersion");  // default "7.1" (SQL Server 2000)

QSqlDatabase connection(const QString& name);
bool isOpen(const QString& name);
Engine engineOf(const QString& name);
void close(const QString& name);
void closeAll();  // this thread's connections

// Statement cache of prepared queries for `name` (cleared on close).
// Returns nullptr with *error set when the statement does not prepare.
std::shared_ptr<QSqlQuery> cachedQuery(const QString& name, const QString& text, QSqlError* error);

// A unit of work committed on `name`: an embedded central connection looks
// at the store's statistics now and then (Database.cpp says when).
void unitCommitted(const QString& name);

// True for lock conflicts that a rerun of the whole unit may overcome.
bool isRetryable(const QSqlError& e);

// The list of attached central catalogs, in the order they are attached.
const QStringList& catalogs();
// The schemas connection `name` reads: "main" and, on an embedded central
// connection, the catalogs attached to it.
QStringList schemasOf(const QString& name);
// A number of this opening of connection `name`, another at every opening
// in the process: what a connection counts (SQLite's data versions and
// changes) means nothing on another opening of it.
quint64 openingOf(const QString& name);
}

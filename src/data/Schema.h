#pragma once
// The tables of every database, made from one description for SQLite and
// PostgreSQL. Creating is repeatable: a second run, or a run on an older
// version, only adds what is missing.
#include "data/AdoConn.h"

#include <QString>
#include <QStringList>

namespace schema {
// The central catalogs dian, yonghu, duanxin, zdq (schemas or attached files).
bool createCentral(AdoConnBase& conn, QString* error, QStringList* log = nullptr);
// Local SQLite files: the settings template (with its default rows), the
// print database (style table) and the closing archive template.
bool createQtsys(AdoConnBase& conn, QString* error, QStringList* log = nullptr);
bool createPrint(AdoConnBase& conn, QString* error, QStringList* log = nullptr);
bool createArchive(AdoConnBase& conn, QString* error, QStringList* log = nullptr);
// The same on an open SQLite connection of that name (the archive copier).
bool createArchive(const QString& connectionName, QString* error, QStringList* log = nullptr);

// The version of the central tables this program is made for. It is raised
// with every table, column or index the description gains, so that a server
// whose tables are older tells a newer program at start.
int centralVersion();
// A fingerprint of the central tables as the upgrade creates them (tables,
// columns, indexes, search indexes with their triggers, on both engines), and
// the one recorded with centralVersion(). A test holds the two equal: the
// description cannot change without the version being raised.
QString centralFingerprint();
QString recordedCentralFingerprint();

// Whether this program can work on a server's central tables as they stand:
// true when their stored version is its own. Reads only, so that a start
// that does not fit stops before it writes. False with the message to show:
// tables older or not set up (run "mirl --init-db"), newer (update the
// program), or the server's error.
bool centralFits(AdoConnBase& conn, QString* message);
// The refusal of tables newer than the program, at start and by --init-db.
QString newerTablesMessage(int stored, int supported);
}

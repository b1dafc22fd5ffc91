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
}

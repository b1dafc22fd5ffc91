#pragma once
// A measuring aid for the embedded store: when the environment variable
// MIRL_WRITE_TRACE names a file, every commit on a traced connection appends
// one line to it: the command line, the catalogs the commit wrote and their tables.
// It shows which units of work write more than one catalog file.
#include <QSqlDatabase>

namespace writetrace {
void attach(QSqlDatabase& db);
}

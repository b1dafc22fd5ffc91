#pragma once
// Creating or upgrading every database the settings name: the central
// catalogs (embedded files or the PostgreSQL server), the settings template,
// the print database and the closing archive template.
#include "data/ConnectionSettings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

namespace initdb {

// Everything, for setting up a server ("--init-db"). Uses the settings
// already applied (theApp.useSettings). False with a reason when a database
// cannot be reached or changed.
bool run(QStringList* log, QString* error);

// What every start does before the window: the local files always, the
// central files on the embedded default (a server is set up with --init-db).
bool atStart(QStringList* log, QString* error);

// The "--init-db" (or "--help") command line: QCoreApplication only (no
// display needed), reads "--settings FILE", prints what it did; returns the exit code.
bool requested(int argc, char** argv);
int commandLine(int argc, char** argv);

// The program's options, for the window and the "--init-db" run alike, so
// that "--help" lists both: "--settings FILE" and "--init-db".
struct Options {
    QCommandLineOption settings;
    QCommandLineOption initDb;
};
Options addOptions(QCommandLineParser& cli);

// The command that creates or upgrades the databases `settings` names, as it
// is typed in a shell: "mirl --init-db", with "--settings FILE" unless they
// come from the default settings file.
QString setUpCommand(const ConnectionSettings& settings);

// The arguments a restart of the program passes: the settings file this run
// uses (as an absolute path), so that it comes back on the same databases.
QStringList restartArguments(const ConnectionSettings& settings);
}

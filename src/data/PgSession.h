#pragma once
// What libpq's path (data/PgNative.h) keeps for a connection, shared by its
// statements one at a time (PgNative.cpp) and its pipeline of waiting
// writes (PgPipeline.cpp). Not for use outside them.
#include "data/PgNative.h"

#include <QByteArray>
#include <QHash>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QtSql/qtsqlglobal.h>
#include <libpq-fe.h>
#include <memory>
#include <vector>

class QSqlDriver;

namespace pgnative {
namespace nativeparts {

// A statement's text with $n for its placeholders, and their names (with
// the colon) in the order of n. A name used twice is one parameter.
struct Shape {
    QByteArray text;
    QStringList names;
};

Shape shapeOf(const QString& text);

class NativeResult;

// A statement with its values as the texts its parameters take.
struct Statement {
    QString key;  // the text as given: what its prepared statement is kept by
    Shape shape;
    Plan plan = Plan::Kept;
    std::vector<QByteArray> values;
    std::vector<bool> isNull;
};

// What one connection has prepared, and its read that is still streaming.
struct Session {
    PGconn* conn = nullptr;
    const QSqlDriver* driver = nullptr;
    QSql::NumericalPrecisionPolicy precision = QSql::LowPrecisionDouble;
    QHash<QString, QByteArray> kept;  // text -> name of its prepared statement
    quint64 made = 0;
    NativeResult* streaming = nullptr;
    std::vector<Statement> waiting;  // sent with the next statement (later())
    QByteArray zoneName;  // the server's TimeZone, for times sent as values
    QTimeZone zone;
    quint64 units = 0;               // units of work committed (unitCommitted())
    quint64 checkStatisticsAt = 8;   // the count of them at which the tables' statistics are looked at next
};

// This thread's sessions, by connection name.
QHash<QString, std::shared_ptr<Session>>& sessions();
// The session of `connection`, made on its first use; null where the
// connection is not libpq's.
std::shared_ptr<Session> sessionOf(const QString& connection);

// The error as Qt's driver makes it: the server's message and its SQLSTATE.
QSqlError errorOf(const char* what, PGconn* conn, const PGresult* r);

// `text` with its values as its parameters take them.
Statement statementOf(Session& s, const QString& text, const Binds& binds, const QPair<QString, QVariant>* implicit, Plan plan);
std::vector<const char*> pointersOf(const Statement& st);

// The session of `connection` where one was made (settle, commit, rollback
// look here), else null.
Session* existingSession(const QString& connection);

// Lets go of the connection's prepared statements when they have grown many.
void trimKept(Session& s);
// A name for the next statement the connection prepares.
QByteArray newStatementName(Session& s);

// A read still streaming through libpq takes its remaining rows into memory.
void settleStream(Session& s);
// A read of Qt's driver left unfinished is ended, before libpq sends.
void endDriversRead(Session& s);

// Sends the statements waiting and, where given, `last` (a statement, or
// COMMIT) in one round trip; the first failure, and `last`'s result.
QSqlError sendWaiting(Session& s, const Statement* last, bool commit, PGresult** lastResult);

}  // namespace nativeparts
}  // namespace pgnative

#pragma once
// Statements on PostgreSQL sent through libpq, on the very connection Qt's
// driver holds, so that a transaction begun through Qt (UnitOfWork) spans
// them. Qt's driver sends a prepared statement as PREPARE, EXECUTE and
// DEALLOCATE texts with every value formatted into the EXECUTE; here the
// values go as parameters and:
//
// - a kept statement is prepared once per connection and text and then run
//   by name: one round trip a run;
// - a statement planned for its values is libpq's unnamed statement, parsed,
//   planned for the values given and run in one round trip, where Qt's driver
//   spent three.
//
// The rows come back through a QSqlQuery whose values are those Qt's driver
// gives for each column type (the same QVariant types, NULLs typed, numeric
// as the connection's precision policy says), with its errors' texts and
// codes, so callers see no difference. Named placeholders (":name") become
// $n once per text.
//
// A write whose rows and count its caller does not read may wait (later())
// and go with the connection's next statement, or with the unit's COMMIT,
// in one round trip (libpq's pipeline): the server still runs each
// statement on its own, in the order sent, each read after a write seeing
// it, so only the round trips change. Its failure is the next statement's.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QSqlDatabase;
class QSqlQuery;
struct pg_conn;

namespace pgnative {

// libpq's connection of an open connection of Qt's driver; null for another
// driver or a closed connection.
pg_conn* handleOf(const QSqlDatabase& db);

using Binds = QList<QPair<QString, QVariant>>;  // placeholder with its colon, value

enum class Plan {
    Kept,       // prepared once per connection and text
    ForValues,  // the unnamed statement, planned for the values of its one run
};

// Runs `text` on the open PostgreSQL connection `connection`, its
// placeholders given `binds`, and `implicit` (where not null) for its name
// wherever `binds` do not name it. A placeholder given no value is NULL.
// `stream`: the rows come one at a time as the caller steps (a long read
// keeps no more than a row); else all at once.
//
// Returns the query before its first row, or after a failure a query that
// is not active and whose lastError() tells. Returns null when the
// connection is not PostgreSQL's: the caller runs it through Qt.
std::unique_ptr<QSqlQuery> run(const QString& connection, const QString& text, const Binds& binds,
                               const QPair<QString, QVariant>* implicit, Plan plan, bool stream);

// `text` waits on `connection` to be sent with its next statement (run(),
// settle() or commitWaiting()), whose failure its own failure becomes.
// False when the connection is not PostgreSQL's: the caller runs it now.
bool later(const QString& connection, const QString& text, const Binds& binds, const QPair<QString, QVariant>* implicit,
           Plan plan);

// Sends the statements waiting on `connection` and COMMIT in one round
// trip: none when nothing waits (the caller commits as before), else the
// first failure, an invalid error when the unit committed.
std::optional<QSqlError> commitWaiting(const QString& connection);

// The unit rolls back: what waits is never sent.
void dropWaiting(const QString& connection);

// A read still streaming on `connection` takes its remaining rows into
// memory, and the statements waiting are sent, so that another statement
// may be sent; called before Qt's driver sends one (which would drop the
// rows, and run before the waiting statements). Returns the waiting
// statements' failure, if one failed.
QSqlError settle(const QString& connection);

// A unit of work committed on `connection`. The server plans a statement
// from its tables' statistics (how many rows, how their values spread) and
// keeps one plan for any values of a statement it has run five times where
// that costs no more, until those statistics change. Taken while the tables
// were nearly empty (a new store's, before its first postings; the server's
// own analysis takes them again a minute or more later), they make a scan
// the cheapest way to find a row by its key, and the connection keeps that
// plan while the table fills: every unit slower than the one before (a new
// store's tills at a third of the speed within minutes). So after 8, 16, 32
// and 64 committed units and every 64 after, the connection takes the
// statistics again of the tables that have more than doubled since theirs
// were taken, by 8 pages or more; the server then plans every connection's
// statements on them anew. A look is one catalog query (2-3 ms, once in 64
// units); a table is analysed only while it grows faster than the server's
// own analysis follows, as an old store's tables do not.
void unitCommitted(const QString& connection);

// A mark of every row the connection can read: the server's snapshot,
// taken outside a transaction. Every transaction that writes takes an ID,
// and the snapshot (the first ID not yet ended, and those in progress
// below it) says which of them the rows read after it may show. None inside
// a transaction (its own writes would not be in it), with writes waiting,
// or where the connection is not libpq's or the read fails.
//
// With `since`, a mark taken before, the same statement tells through
// `*unchanged` whether no transaction that `since` did not show has written
// rows of `since->account` (and of no account; of every account where none
// is given) in `since->catalogs` (data/ChangeLog.h): whether a page read
// after `since` still stands as the set does.
struct ChangesSince {
    QByteArray snapshot;
    std::optional<qint64> account;
    QStringList catalogs;
};
std::optional<QByteArray> changeMark(const QString& connection, const ChangesSince* since = nullptr, bool* unchanged = nullptr);

// The connection is closed: its prepared statements are gone with it.
void forget(const QString& connection);

}  // namespace pgnative

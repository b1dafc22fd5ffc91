#pragma once
// Which store accounts' rows were written, and when, on a central PostgreSQL
// server that many stores share: the proof a list needs to turn its page
// from the page's edge while other stores post (ListPager, AdoConnBase::
// changeMark).
//
// Every table of the central catalogs has triggers that add a row to
// dian.change_log for the first row of an account that a transaction writes
// in that catalog: the account (-1 for a table of no account, and for
// TRUNCATE, which is everyone's), the catalog and the transaction's ID. They
// fire for every writer, this program on any computer and plain SQL alike,
// before the row is written, so the log row commits (or not) with it. The
// log is only added to: no transaction waits for another to write it.
//
// The server's snapshot (its first running transaction, the first not yet
// begun, and those running between) taken before a page is read says which
// transactions that page may show. At the next turn one statement takes the
// snapshot again and asks whether a log row of the list's account (of no
// account, or of any account for a list that reads every account's rows) in
// the catalogs it reads belongs to a transaction that snapshot did not show:
// one begun later, or one running then. A committed one there is a write the
// page may not hold; none, and the page still stands as the set does.
//
// Rows older than kKeptTransactions transactions are pruned by a writer now
// and then, which notes the horizon in a row of account kPruned: a snapshot
// older than the horizon proves nothing any more.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace schema {
struct Table;
}

namespace changelog {

inline const QString kTable = QStringLiteral("dian.change_log");
// The account of a log row for rows of no account (and a TRUNCATE).
constexpr qint64 kNoAccount = -1;
// The account of the row noting the prune horizon.
constexpr qint64 kPruned = -2;
// How many transactions of the server the log keeps, and how many more it
// may hold before a writer prunes it.
constexpr qint64 kKeptTransactions = 100000;
constexpr qint64 kPruneEvery = 1000;
// One log write in this many, on average, looks whether the log is due for
// pruning: a look (a function call and an index probe) took a third of a log
// write's time, and a prune a few dozen writes late costs nothing.
constexpr int kPruneProbe = 64;

// The statements that make the log, its functions and the triggers of
// `tables` that are missing (`present`: "catalog.table" of the tables that
// have them), on PostgreSQL. Running them again changes nothing but the
// functions' bodies.
QStringList schemaSql(const QList<schema::Table>& tables, const QStringList& present);
// The statement that lists the tables with their triggers ("catalog.table").
QString presentSql();

// The server's snapshot as pg_current_snapshot()::text writes it
// ("xmin:xmax:xip,xip,...").
struct Snapshot {
    qint64 xmin = 0, xmax = 0;
    QList<qint64> running;
    static std::optional<Snapshot> parse(const QByteArray& text);
};

// The statement that takes the snapshot (column 0, text) and tells whether
// a transaction that `since` (:xmin, :xmax, :running) did not show wrote
// rows of :accounts (every account when `everyAccount`) in :catalogs, or
// pruned rows it might have (column 1). Arrays go as their text
// ("{1,-1}"). `serverVersion` as libpq gives it (pg_current_snapshot
// from 13, txid_current_snapshot before).
QString sinceSql(bool everyAccount, int serverVersion);
// The statement that takes the snapshot alone.
QString snapshotSql(int serverVersion);
// An array's text for sinceSql's placeholders.
QString arrayText(const QList<qint64>& values);
QString arrayText(const QStringList& values);

}  // namespace changelog

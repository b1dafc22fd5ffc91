#pragma once
// The least and greatest key of the rows of each ended day, and of each
// ended hour of the days not ended yet, of a period list's table
// (movements, sales lines, cost rows), kept per account in dian.jianfanwei,
// so that a list of a period finds its key bounds in one row a day or an
// hour instead of walking the period's rows; only the last hour or two are
// read from the rows.
//
// Why a kept day or hour stays right: its bounds are the least and
// greatest key of its rows when it was kept, and every row written into it
// later widens them in the unit that writes it: a trigger on each table
// (`widenKeptSpansSql`) takes the keys of the rows an insert statement
// wrote into the spans already kept, within that statement, so that no
// writer sends another statement for it. Rows come late into an ended span
// when a clock is set back (the server's, or a till's on the embedded
// default), when a writer stamps an older time of its own (the settled
// counter sale), or when a unit that began in the span commits after it
// ended. A span is kept only once it has ended and the units that began in
// it have committed (an hour later, `kSettleSeconds`); a writer that stamps
// an older time also merges its rows' keys into their days and hours, kept
// or not, in its own unit (`mergeDocumentDays`), so that a reader keeping
// such a span meanwhile (the second upsert of a span waits for the first
// one's commit on PostgreSQL) counts them too.
// The reader fills the spans it does not find whole from the rows, in one
// statement, and merges them in: a merge takes the lesser least and the
// greater greatest key. Deleted rows (the closing's clearing) leave a
// span's figures wider than its rows, which is still a bound: the pages
// keep their time condition. An insert into no kept span changes nothing.
#include "data/KeyBounds.h"

namespace keybounds {

inline const QString kKeptDays = QStringLiteral("dian.jianfanwei");
inline constexpr int kSettleSeconds = 3600;

// The bounds of `period` over the whole table `rows` names: its ended
// days and hours from the kept ones (kept first where missing; where the
// table cannot be written, as a read-only store, only read), the rest from
// the period's rows.
std::optional<Bounds> fromKeptDays(AdoConnBase& conn, const Rows& rows, const dialect::Period& period);

// The triggers that widen the kept spans a table's new rows fall into (by
// their time), on the three tables whose days are kept; made with the
// schema (they replace any of the same name).
inline const QString kWidenTrigger = QStringLiteral("jianfanwei_");
QStringList widenKeptSpansSql(Engine engine);

// The statement that merges into their days and hours the keys of the rows
// of document `number` (their bianhao) in every table whose days are kept:
// for a writer that stamps an older time, in its unit, after those rows.
Sql mergeDocumentDays(Engine engine, const QString& number);

}

#pragma once
// The least and greatest key of the rows of each ended day, and of each
// ended hour of the days not ended yet, of a period list's table
// (movements, sales lines, cost rows), kept per account in dian.jianfanwei,
// so that a list of a period finds its key bounds in one row a day or an
// hour instead of walking the period's rows; only the last hour or two are
// read from the rows.
//
// Why a kept day or hour stays right: keys grow with the writing, and a row
// is never written before its time, so once a day or an hour has ended and
// the units that began in it have committed (an hour later,
// `kSettleSeconds`), only a writer that stamps an older time of its own
// adds rows to it (the settled counter sale). Such a writer merges its rows'
// keys into their days and hours in its own unit (`mergeDocumentDays`).
// The reader fills the spans it does not find whole from the rows, in one
// statement, and merges them in: a merge takes the lesser least and the
// greater greatest key, so a reader and a writer of the same span at once
// on PostgreSQL (the second upsert of a span waits for the first one's
// commit) both count. Deleted rows (the closing's clearing) leave a span's
// figures wider than its rows, which is still a bound: the pages keep their
// time condition. Ordinary postings never touch the table.
#include "data/KeyBounds.h"

namespace keybounds {

inline const QString kKeptDays = QStringLiteral("dian.jianfanwei");
inline constexpr int kSettleSeconds = 3600;

// The bounds of `period` over the whole table `rows` names: its ended
// days and hours from the kept ones (kept first where missing; where the
// table cannot be written, as a read-only store, only read), the rest from
// the period's rows.
std::optional<Bounds> fromKeptDays(AdoConnBase& conn, const Rows& rows, const dialect::Period& period);

// The statement that merges into their days and hours the keys of the rows
// of document `number` (their bianhao) in every table whose days are kept:
// for a writer that stamps an older time, in its unit, after those rows.
Sql mergeDocumentDays(Engine engine, const QString& number);

}

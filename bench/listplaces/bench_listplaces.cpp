// Every page at its place: the list frame's reads of a page at the first,
// the second, a middle and the last page of eight lists, in key order and,
// where a title sorts by it, in name order (商品名称), timed as a person waits
// for them, beside the cheapest statements written by hand for the same
// rows. The lists are built from the screens' own specs, page size 100, and
// read through CListFrame as the screens read them.
//
// The reads: ▶ and ◀ as the set stands (nothing written since the page shown
// was read), and every other read: a re-read, a title click (from key
// order), ⏮ (from the second page), ⏭ (from the first), and ▶, ◀ and the
// others again after a row was added before the page and one deleted before
// it on another connection. Each starts where a person would be, the screen
// idle and painted, the previous read's count and totals arrived. Each times,
// through the frame's event loop:
//   - page: from the click until the frame returns with the page shown;
//   - page painted: until the events that read posted are handled (the
//     grid painted: a person sees the page);
//   - status: from the click until the status line shows the count;
//   - totals row / final: from the click until the count is shown and the
//     totals row holds the totals (the frame counts no more);
// and, on the benchmark's connection, the statements the frame hands its
// counting thread: the count and the totals (ListPager::readCountPart,
// readTotalsPart; an older pager's one statement of both, readCount).
// Beside each, the engine's cheapest statement for the same rows, written by
// hand with literal values and prepared once, on the same connection (of
// the ways written, the fastest here; each way's rows are checked against
// the frame's): the first two pages by OFFSET, the last backwards from the
// end, a middle page its keys by OFFSET over the one index whose order is
// the list's among the rows it lists, then its rows by key; for the lists of
// product figures also the keys of every page from the products' index of
// the order walked alone by OFFSET, the few products the list leaves out set
// apart first; the count of the same set, among its ways a plain scan of the
// list's own table (SQLite NOT INDEXED, PostgreSQL with index scans off for
// that statement) and, for 库存状况, its stock rows whole less those of
// missing products and categories; its count with its totals (every way of
// the count and of the count with totals checked to agree).
// Besides, on a fresh connection (no statement prepared, no plan made, on
// SQLite no page of the file in its cache): the first ▶ to the second page,
// to the page after the middle one and the first ⏭, against the same read
// repeated; and ten ▶ in a row from the middle page, each clicked as soon as
// its page shows, timed from the tenth click until its count shows.
//
// Bounds (printed beside each figure, * beyond):
//   - ▶ and ◀ as the set stands, final: 1.5 × the same figure of the build
//     whose results --before names (no bound without it);
//   - every other read's page: 1.5 × the bare page (a read that counted to
//     find its page, the last: the bare page plus the bare count); a re-read
//     or title click of the first two pages 1.5 × (the bare page + the wait
//     box's own cost);
//   - count 1.5 × the bare count; totals 1.5 × the bare count with
//     totals; the totals row from the click 1.5 × the longer of the page
//     painted and the bare count with totals, which are read beside it;
//   - status: the read's own page, painted, + its count + 10 ms;
//   - first visit: 1.2 × the repeat;
//   - ten ▶ in a row: 1.5 × one ▶'s page, painted, + its count.
//
// The store: one account holding --rows N products (with their stock and
// opening rows), N posted receipts of one line each (journal rows and
// movements, a minute apart) and N sales lines, so that every list holds
// about N rows; the stock period summary covers the whole history. Made
// once per folder (SQLite) or server (PostgreSQL, MIRL_BENCH_PGDIR).
//   bench_listplaces --engine sqlite|postgres [--folder DIR] [--rows N] [--runs N]
//                    [--lists products,stock-all,stock-one,opening,alarm,period,sales,journal] [--orders key,name]
//                    [--pages first,second,middle,last] [--parts steps,first,ten,busy]
//                    [--count-runs N] [--first-runs N] [--ten-runs N] [--threshold N]
//                    [--explain FILE] [--store-only] [--results FILE] [--before FILE] [--growth-from FILE]
//                    [--busy [--pace N] [--think MS] [--busy-runs N] [--busy-account ID] [--busy-folder DIR]]
// --runs: rounds timed after a checking one (5); --count-runs: of those, the
// rounds in which the count and the bare count are timed as well (all);
// --first-runs: fresh connections for the first visits (3); --ten-runs:
// rounds of ten ▶ (3); --parts: which of the steps, the first visits, the
// ten ▶ and the busy turns (--busy) run (all); --threshold: the alarm's (70); --explain: the bare
// statements with their plans, and the list's own middle page, last page and
// count, appended to FILE; --results: every figure appended to FILE, a line
// each: engine, rows, step, figure, ours, basis, bound (a factor; 0: none),
// what the basis is (microseconds); --before: such a file of another build
// at the same size, the basis of ▶ and ◀ as the set stands; --growth-from:
// such a file of a smaller run, whose figures each is divided by.
// --busy: a second store account (--busy-account, 2) posts counter sales on
// the same server, --pace a second (2.5), through this build folder's
// scenario runner started as a process of its own (class SecondStore; on
// SQLite into a store of its own, --busy-folder, default second-store under
// the folder, as another store's file is). It is held while the steps above
// run; then at each place ▶ and ◀ as the set stands are turned again, each
// clicked after the page was looked at for --think ms (1000), --busy-runs
// rounds (--runs) after a checking one, in each round once while it posts
// and once while it is held (either first in turn): how many turned from
// the page's edge while it posted (ListPager::keptCount; bound: at least
// 95 %), and their page, page painted, status and final beside the same
// turn held (bound 1.5 ×); the held turn's final beside the idle steps'
// (what the look costs by itself), and the sales it posted while turning,
// a second. --parts busy: these turns without the steps (a million rows).
// An older pager that reads the count with its totals in one statement
// (no ListPager::readCountPart) builds with LISTPLACES_COUNT_WITH_TOTALS.
// Needs no window system: QT_QPA_PLATFORM defaults to offscreen.
#include "BenchEnv.h"
#include "QuietScreen.h"
#include "SalesHistory.h"
#include "StoreGenerator.h"
#include "controls/ListPager.h"
#include "controls/ui/DengdaiDlg.h"
#include "controls/ui/ListFrame.h"
#include "data/KeyBounds.h"
#include "data/schema/TableDef.h"
#include "documents/JournalList.h"
#include "masterdata/OpeningLists.h"
#include "masterdata/ProductList.h"
#include "reports/SalesLines.h"
#include "reports/StockAlarm.h"
#include "reports/StockPeriod.h"
#include "reports/StockStatus.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>
#include <csignal>
#include <map>
#include <memory>

namespace {

bool g_pg = false;
QString g_u;  // the account, written into the bare statements

// Errors go to stderr: a message box would wait for a click.
// ---------------------------------------------------------------- bare SQL

QString orderBy(const QStringList& terms, bool reversed)
{
    QStringList t;
    for (const QString& s : terms)
        t << (reversed ? s + QStringLiteral(" DESC") : s);
    return QStringLiteral(" ORDER BY ") + t.join(QStringLiteral(", "));
}

QString limitOffset(int limit, qint64 offset) { return QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(offset); }

// The rows of `from` whose `column` is one of the keys `keys` gives, in
// `order`: PostgreSQL looks an array of them up in the key's index; SQLite
// keeps a CROSS JOIN's order, the keys first, each row looked up by its key.
QString rowsOfKeys(const QString& columns, const QString& from, const QString& where, const QString& column,
                   const QString& keys, const QString& order)
{
    if (g_pg)
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %4 = ANY(ARRAY(%5))%6").arg(columns, from, where, column, keys, order);
    return QStringLiteral("WITH k(pk) AS (%5) SELECT %1 FROM k CROSS JOIN %2 WHERE %3 AND %4 = k.pk%6")
        .arg(columns, from, where, column, keys, order);
}

// "IN" of the keys, inside a statement that reads other rows by them.
QString inKeys(const QString& column, const QString& keys)
{
    return g_pg ? QStringLiteral("%1 = ANY(ARRAY(%2))").arg(column, keys) : QStringLiteral("%1 IN (%2)").arg(column, keys);
}

// A statement written with {NI} after the table it reads first: as it is,
// that table read through its indexes; scanned, read whole in the order
// stored (SQLite: NOT INDEXED; PostgreSQL: index scans off for the
// statement, which Bare reads from the mark /*scan*/).
QString indexed(const QString& text) { return QString(text).remove(QStringLiteral("{NI}")); }
QString scanned(const QString& text)
{
    if (g_pg)
        return QStringLiteral("/*scan*/ ") + indexed(text);
    return QString(text).replace(QStringLiteral("{NI}"), QStringLiteral(" NOT INDEXED"));
}

// Each way as written, then each that leads with a table read whole.
QStringList andScanned(const QStringList& ways)
{
    QStringList out;
    for (const QString& w : ways)
        out << indexed(w);
    for (const QString& w : ways)
        if (w.contains(QLatin1String("{NI}")))
            out << scanned(w);
    return out;
}

// ------------------------------------------------ rows added and deleted

// A copy of row `y` of `table` (where `by` = y) with the columns `negated`
// negated (keys below every real key, so that it sorts first in key order)
// and `marked` prefixed with `mark` (first in name order too).
Sql copyRow(const QString& table, const QString& by, qint64 y, const QStringList& negated, const QString& marked = {},
            const QString& mark = {})
{
    const QStringList columns = schema::findStoreTable(table)->columnNames();
    QStringList values;
    for (const QString& c : columns)
        values << (negated.contains(c) ? QStringLiteral("-") + c : c == marked ? QStringLiteral("'%1' || %2").arg(mark, c) : c);
    return Sql(QStringLiteral("INSERT INTO dian.%1 (%2) SELECT %3 FROM dian.%1 WHERE userid=:userid AND %4=:y")
                   .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), by))
        .bind(QStringLiteral("y"), y);
}

Sql deleteRow(const QString& table, const QString& by, qint64 y)
{
    return Sql(QStringLiteral("DELETE FROM dian.%1 WHERE userid=:userid AND %2=:y").arg(table, by)).bind(QStringLiteral("y"), y);
}

// Puts the tables back (all of them when none are named): each row deleted
// is added again from its copy (the copy's keys negated back, its mark
// taken off) and the copies go. Also mends a run stopped half-way.
QList<Sql> restore(const QStringList& tables = {})
{
    struct Kept {
        const char* table;
        const char* key;
        QStringList negated;
        QString marked;
    };
    const Kept kept[] = {{"kucun", "kcid", {"kcid", "spid"}, {}},
                         {"qckucun", "qckcid", {"qckcid", "spid"}, {}},
                         {"liushui", "lsid", {"lsid"}, QStringLiteral("bianhao")},
                         {"spxsmingxi", "xsmxid", {"xsmxid"}, {}},
                         {"shangpin", "spid", {"spid"}, QStringLiteral("spming")}};
    QList<Sql> out;
    for (const Kept& k : kept) {
        const QString table = QString::fromLatin1(k.table), key = QString::fromLatin1(k.key);
        if (!tables.isEmpty() && !tables.contains(table))
            continue;
        const QStringList columns = schema::findStoreTable(table)->columnNames();
        QStringList values;
        for (const QString& c : columns)
            values << (k.negated.contains(c) ? QStringLiteral("-x.") + c
                       : c == k.marked       ? QStringLiteral("substr(x.%1, 2)").arg(c)
                                             : QStringLiteral("x.") + c);
        out << Sql(QStringLiteral("INSERT INTO dian.%1 (%2) SELECT %3 FROM dian.%1 x WHERE x.userid=:userid AND x.%4 < 0 "
                                  "AND NOT EXISTS (SELECT 1 FROM dian.%1 y WHERE y.userid=x.userid AND y.%4=-x.%4)")
                       .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), key))
            << Sql(QStringLiteral("DELETE FROM dian.%1 WHERE userid=:userid AND %2 < 0").arg(table, key));
    }
    return out;
}

bool runAll(CAdoConn& conn, const QList<Sql>& statements)
{
    for (const Sql& s : statements)
        if (!conn.ExecuteSQL(s)) {
            std::fprintf(stderr, "%s\n  %s\n", qPrintable(s.text()), qPrintable(conn.lastError()));
            return false;
        }
    return true;
}

// ------------------------------------------------------------------ lists

struct Order {
    QString name;       // "key", "name"
    QStringList terms;  // the bare statements' order
    QString title;      // the field whose title sorts into it; empty: no title does
};

enum class Way { Offset, Backwards, KeysFirst };

// Where a statement could be written more than one way by hand (led by one
// table or another, through one index or another), each way is given and
// the fastest on the engine is kept (fastest()).
struct List {
    QString name, title;
    ListSpec spec;
    QString keyField;  // the column of the page's rows that names a row
    QList<Order> orders;
    QStringList counts;  // the bare count
    QStringList totals;  // the bare totals (with the count); none where the list sums nothing
    // The keys of `limit` rows from `offset` in `order` (from the end backwards).
    std::function<QStringList(const Order&, bool back, int limit, qint64 offset)> keys;
    // The bare statement of `limit` rows from `offset` in `order` (from the end backwards for Backwards).
    std::function<QStringList(const Order&, Way, int limit, qint64 offset)> page;
    // Adds a row before every page (a copy of row `y`) and deletes row `y`.
    std::function<QList<Sql>(qint64 y)> change;
    QStringList changed;  // the tables `change` writes
    // Every bare page picks its keys first and reads its rows in the order
    // (the last page's too, whose keys are picked backwards).
    bool keysFirstOnly = false;
};

QStringList both(const QStringList& keys, const std::function<QString(const QString&)>& rows)
{
    QStringList out;
    for (const QString& k : keys)
        out << rows(k);
    return out;
}

// The bare pages of `columns` of `from` meeting `where`: by OFFSET, from the
// end backwards, or the keys `keys` picks first and then the rows whose
// `keyColumn` is one of them.
std::function<QStringList(const Order&, Way, int, qint64)> plainPages(const std::function<QStringList(const Order&, bool, int, qint64)>& keys,
                                                                      const QString& columns, const QString& from,
                                                                      const QString& where, const QString& keyColumn)
{
    return [=](const Order& o, Way w, int limit, qint64 offset) {
        if (w == Way::KeysFirst)
            return both(keys(o, false, limit, offset), [&](const QString& k) {
                return rowsOfKeys(columns, from, where, keyColumn, k, orderBy(o.terms, false));
            });
        return QStringList{QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columns, from, where) + orderBy(o.terms, w == Way::Backwards)
                           + limitOffset(limit, offset)};
    };
}

// The keys of a page of the products a list of product figures holds (a row
// of `rows` meeting `test`, and a category), the few products it leaves out
// set apart first, so that the products' index of the order is walked alone
// by OFFSET, no product row read. The products left out: on SQLite in one
// pass over the products, or those without a row as the difference of the
// two tables' key indexes (also merged in key order, ORDER BY 1) and those
// without a category as one pass, or found from the categories: the
// products' index by category searched between the categories' ids, before
// the first and after the last (none at all: no product listed); on
// PostgreSQL in one hash left join, or each kind by an anti join of its
// own, whose few rows the planner expects, so that it hashes them, or those
// without a row so and those of no category found from the categories:
// written otherwise, it expects most products left out and tests NOT IN row
// by row (a middle page of 库存报警 at a million products, 93,000 of them left
// out, ran for hours).
QStringList apartKeys(const Order& o, bool back, int limit, qint64 offset, const QString& rows, const QString& test)
{
    const QString noCategory = QStringLiteral("NOT EXISTS (SELECT 1 FROM dian.lei c WHERE c.userid=x.userid AND c.leiid=x.leiid)");
    const QString noRow = QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 a WHERE a.userid=x.userid AND a.spid=x.spid%2)").arg(rows, test);
    const QString betweenCategories =
        QStringLiteral("SELECT x.spid FROM (SELECT c.leiid AS lo, lead(c.leiid) OVER (ORDER BY c.leiid) AS hi FROM dian.lei c "
                       "WHERE c.userid=%1) g JOIN dian.shangpin x ON x.userid=%1 AND x.leiid > g.lo AND x.leiid < g.hi "
                       "UNION ALL SELECT x.spid FROM dian.shangpin x WHERE x.userid=%1 AND x.leiid < (SELECT min(c.leiid) FROM dian.lei c WHERE c.userid=%1) "
                       "UNION ALL SELECT x.spid FROM dian.shangpin x WHERE x.userid=%1 AND x.leiid > (SELECT max(c.leiid) FROM dian.lei c WHERE c.userid=%1)")
            .arg(g_u);
    const QString anyCategory = QStringLiteral(" AND EXISTS (SELECT 1 FROM dian.lei c WHERE c.userid=%1)").arg(g_u);
    // The products left out, and what the walk tests besides (once).
    QList<QPair<QString, QString>> leftOut;
    if (g_pg) {
        leftOut << qMakePair(QStringLiteral("SELECT x.spid FROM dian.shangpin x WHERE x.userid=%1 AND %2 "
                                            "UNION ALL SELECT x.spid FROM dian.shangpin x WHERE x.userid=%1 AND %3")
                                 .arg(g_u, noRow, noCategory),
                             QString())
                << qMakePair(QStringLiteral("SELECT x.spid FROM dian.shangpin x LEFT JOIN %2 a ON a.userid=x.userid AND a.spid=x.spid%3 "
                                            "LEFT JOIN dian.lei c ON c.userid=x.userid AND c.leiid=x.leiid "
                                            "WHERE x.userid=%1 AND (a.spid IS NULL OR c.leiid IS NULL)")
                                 .arg(g_u, rows, test),
                             QString())
                << qMakePair(QStringLiteral("SELECT x.spid FROM dian.shangpin x WHERE x.userid=%1 AND %2 UNION ALL %3")
                                 .arg(g_u, noRow, betweenCategories),
                             anyCategory);
    } else {
        leftOut << qMakePair(QStringLiteral("SELECT x.spid FROM dian.shangpin x WHERE x.userid=%1 AND (%2 OR %3)").arg(g_u, noRow, noCategory),
                             QString())
                << qMakePair(QStringLiteral("SELECT x.spid FROM dian.shangpin x WHERE x.userid=%1 EXCEPT SELECT a.spid FROM %2 a WHERE a.userid=%1%3 "
                                            "UNION SELECT x.spid FROM dian.shangpin x WHERE x.userid=%1 AND %4")
                                 .arg(g_u, rows, test, noCategory),
                             QString())
                << qMakePair(QStringLiteral("WITH o1(k) AS (SELECT x.spid FROM dian.shangpin x WHERE x.userid=%1 EXCEPT SELECT a.spid FROM %2 a "
                                            "WHERE a.userid=%1%3 ORDER BY 1), o2(k) AS (%4) SELECT k FROM o1 UNION ALL SELECT k FROM o2")
                                 .arg(g_u, rows, test, betweenCategories),
                             anyCategory);
    }
    QStringList out;
    for (const auto& [l, once] : leftOut)
        out << QStringLiteral("SELECT b.spid FROM dian.shangpin b WHERE b.userid=%1 AND b.spid NOT IN (%2)%3").arg(g_u, l, once)
                   + orderBy(o.terms, back) + limitOffset(limit, offset);
    return out;
}

// The pages `page` writes and, by OFFSET and backwards too, the pages whose
// keys `apart` picks first (apartKeys).
std::function<QStringList(const Order&, Way, int, qint64)> withApart(const std::function<QStringList(const Order&, Way, int, qint64)>& page,
                                                                     const std::function<QStringList(const Order&, bool, int, qint64)>& apart,
                                                                     const QString& columns, const QString& from, const QString& where,
                                                                     const QString& keyColumn)
{
    return [=](const Order& o, Way w, int limit, qint64 offset) {
        QStringList out = page(o, w, limit, offset);
        if (w != Way::KeysFirst) {
            const bool back = w == Way::Backwards;
            out << both(apart(o, back, limit, offset), [&](const QString& k) {
                return rowsOfKeys(columns, from, where, keyColumn, k, orderBy(o.terms, back));
            });
        }
        return out;
    };
}

// The products a stock list holds (a stock row, a category, and for the
// alarm its stock at or below the threshold), their keys in `order`: the
// products' index of the order walked and each product tested, or in key
// order the stock rows' own index by product walked and each tested.
QStringList listedKeys(const Order& o, bool back, int limit, qint64 offset, const QString& stockTest = {})
{
    QStringList out{QStringLiteral("SELECT b.spid FROM dian.shangpin b WHERE b.userid=%1 "
                                   "AND EXISTS (SELECT 1 FROM dian.kucun a WHERE a.userid=b.userid AND a.spid=b.spid%2) "
                                   "AND EXISTS (SELECT 1 FROM dian.lei c WHERE c.userid=b.userid AND c.leiid=b.leiid)")
                        .arg(g_u, stockTest)
                    + orderBy(o.terms, back) + limitOffset(limit, offset)};
    if (o.name == QLatin1String("key"))
        out << QStringLiteral("SELECT a.spid FROM dian.kucun a WHERE a.userid=%1%2 AND EXISTS (SELECT 1 FROM dian.shangpin b "
                              "JOIN dian.lei c ON c.userid=b.userid AND c.leiid=b.leiid WHERE b.userid=a.userid AND b.spid=a.spid)")
                       .arg(g_u, stockTest)
                   + orderBy({QStringLiteral("a.spid")}, back) + limitOffset(limit, offset);
    return out;
}

QList<Sql> stockChange(qint64 y)
{
    return {copyRow(QStringLiteral("shangpin"), QStringLiteral("spid"), y, {QStringLiteral("spid")}, QStringLiteral("spming"),
                    QStringLiteral("0")),
            copyRow(QStringLiteral("kucun"), QStringLiteral("spid"), y, {QStringLiteral("kcid"), QStringLiteral("spid")}),
            deleteRow(QStringLiteral("kucun"), QStringLiteral("spid"), y)};
}

const QList<Order> kProductOrders(const QString& alias)
{
    return {{QStringLiteral("key"), {alias + QStringLiteral(".spid")}, {}},
            {QStringLiteral("name"), {alias + QStringLiteral(".spming"), alias + QStringLiteral(".spid")}, QStringLiteral("spming")}};
}

// The count and totals of the stock rows `rows` (alias a) meeting `test`
// whose product and category exist: led by the products, by the stock rows
// (SQLite keeps a CROSS JOIN's order), or the stock rows tested by EXISTS.
QStringList stockCounts(const QString& sums, const QString& listed, const QString& where, const QString& rows,
                        const QString& test, const QString& figures = {})
{
    const QString what = sums.isEmpty() ? QStringLiteral("count(*)") : QStringLiteral("count(*), ") + sums;
    return andScanned({QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(what, listed, where),
            QStringLiteral("SELECT %1 FROM %2 a{NI} CROSS JOIN dian.shangpin b CROSS JOIN dian.lei c%3 WHERE a.userid=%4%5 "
                           "AND b.spid=a.spid AND +b.userid=a.userid AND c.userid=a.userid AND c.leiid=+b.leiid")
                .arg(what, rows, figures, g_u, test),
            QStringLiteral("SELECT %1 FROM %2 a{NI} JOIN dian.shangpin b ON b.userid=a.userid AND b.spid=a.spid%3 "
                           "WHERE a.userid=%4%5 AND EXISTS (SELECT 1 FROM dian.lei c WHERE c.userid=b.userid AND c.leiid=b.leiid)")
                .arg(what, rows, figures, g_u, test)});
}

// The count, or with `sums` (over d) the count and totals, of the stock rows
// `rows` whose product and category exist, read from the rows whole less
// those of missing products (the two key indexes merged) and of products of
// no category (between the categories' keys, in the products' index by
// category); with `summed` ("dian.ckkucun d ... AND d.ckid=N") the totals
// summed over those rows of the listed products instead.
QStringList stockRowsCounts(const QString& rows, const QString& sums = {}, const QString& summed = {}, const QString& summedOn = {})
{
    const QString gone =
        QStringLiteral("WITH mirl_gone(spid) AS (SELECT m.spid FROM (SELECT f.spid FROM %1 f WHERE f.userid=%2 "
                       "EXCEPT SELECT b.spid FROM dian.shangpin b WHERE b.userid=%2 ORDER BY 1) m "
                       "UNION ALL SELECT b.spid FROM dian.shangpin b WHERE b.userid=%2 "
                       "AND b.leiid <= COALESCE((SELECT min(c.leiid) FROM dian.lei c WHERE c.userid=%2) - 1, 9223372036854775807) "
                       "UNION ALL SELECT b.spid FROM dian.shangpin b WHERE b.userid=%2 AND b.leiid > (SELECT max(c.leiid) FROM dian.lei c WHERE c.userid=%2) "
                       "UNION ALL SELECT b.spid FROM (SELECT c.leiid AS lo, lead(c.leiid) OVER (ORDER BY c.leiid) AS hi FROM dian.lei c "
                       "WHERE c.userid=%2) k JOIN dian.shangpin b ON b.userid=%2 AND b.leiid > k.lo AND b.leiid < k.hi) ")
            .arg(rows, g_u);
    const QString count = QStringLiteral("(SELECT count(*) FROM %1 a{NI} WHERE a.userid=%2) - "
                                         "(SELECT count(*) FROM mirl_gone x JOIN %1 a ON a.userid=%2 AND a.spid=x.spid)")
                              .arg(rows, g_u);
    if (sums.isEmpty())
        return andScanned({gone + QStringLiteral("SELECT ") + count});
    if (summed.isEmpty())
        return andScanned({gone + QStringLiteral("SELECT t.n - g.n, t.s0 - g.s0, t.s1 - g.s1 FROM (SELECT count(*) AS n, %1 FROM %2 d{NI} "
                                                 "WHERE d.userid=%3) t CROSS JOIN (SELECT count(*) AS n, %1 FROM mirl_gone x JOIN %2 d "
                                                 "ON d.userid=%3 AND d.spid=x.spid) g")
                                      .arg(sums, rows, g_u)});
    return andScanned({gone + QStringLiteral("SELECT %1, t.s0 - g.s0, t.s1 - g.s1 FROM (SELECT %2 FROM %3 d WHERE d.userid=%4%5) t CROSS JOIN "
                                             "(SELECT %2 FROM (SELECT m.spid FROM (SELECT d.spid FROM %3 d WHERE d.userid=%4%5 "
                                             "EXCEPT SELECT a.spid FROM %6 a WHERE a.userid=%4 ORDER BY 1) m UNION SELECT y.spid FROM mirl_gone y) x "
                                             "JOIN %3 d ON d.userid=%4 AND d.spid=x.spid%5) g")
                                  .arg(count, sums, summed, g_u, summedOn, rows)});
}

List products()
{
    List l;
    l.name = QStringLiteral("products");
    l.title = QStringLiteral("商品信息");
    l.spec = productlist::spec(100);
    l.keyField = QStringLiteral("spid");
    l.orders = kProductOrders(QStringLiteral("a"));
    const QString columns = l.spec.query.columns;
    const QString from = QStringLiteral("dian.shangpin a LEFT JOIN dian.lei b ON b.userid=a.userid AND b.leiid=a.leiid");
    const QString own = QStringLiteral("a.userid=") + g_u;
    l.keys = [own](const Order& o, bool back, int limit, qint64 offset) {
        return QStringList{QStringLiteral("SELECT a.spid FROM dian.shangpin a WHERE ") + own + orderBy(o.terms, back)
                           + limitOffset(limit, offset)};
    };
    l.page = plainPages(l.keys, columns, from, own, QStringLiteral("a.spid"));
    l.change = [](qint64 y) {
        return QList<Sql>{copyRow(QStringLiteral("shangpin"), QStringLiteral("spid"), y, {QStringLiteral("spid")},
                                  QStringLiteral("spming"), QStringLiteral("0")),
                          deleteRow(QStringLiteral("shangpin"), QStringLiteral("spid"), y)};
    };
    l.changed = {QStringLiteral("shangpin")};
    l.counts = andScanned({QStringLiteral("SELECT count(*) FROM dian.shangpin{NI} WHERE userid=") + g_u});
    return l;
}

// 库存状况 of all warehouses (ckid 0) or one, and 库存报警 (threshold > 0).
List stock(qint64 ckid, int threshold)
{
    List l;
    const bool alarm = threshold > 0;
    l.name = alarm ? QStringLiteral("alarm") : ckid ? QStringLiteral("stock, one warehouse") : QStringLiteral("stock, all warehouses");
    l.title = alarm ? QStringLiteral("库存报警") : QStringLiteral("库存状况");
    l.spec = alarm ? stockalarm::spec(100, 0, threshold) : stockstatus::spec(100, ckid);
    l.keyField = QStringLiteral("spid");
    l.orders = kProductOrders(QStringLiteral("b"));
    if (alarm)
        l.orders.removeLast();  // its titles sort nothing
    const QString columns = l.spec.query.columns;
    const QString figures =
        ckid ? QStringLiteral(" LEFT JOIN dian.ckkucun d ON d.userid=b.userid AND d.spid=b.spid AND d.ckid=%1").arg(ckid) : QString();
    const QString from = QStringLiteral("dian.shangpin b JOIN dian.kucun a ON a.userid=b.userid AND a.spid=b.spid "
                                        "JOIN dian.lei c ON c.userid=b.userid AND c.leiid=+b.leiid")
                         + figures;
    const QString test = alarm ? QStringLiteral(" AND a.kucun<=%1").arg(threshold) : QString();
    const QString where = QStringLiteral("b.userid=") + g_u + test;
    const auto apart = [test](const Order& o, bool back, int limit, qint64 offset) {
        return apartKeys(o, back, limit, offset, QStringLiteral("dian.kucun"), test);
    };
    l.keys = [test, apart](const Order& o, bool back, int limit, qint64 offset) {
        return listedKeys(o, back, limit, offset, test) + apart(o, back, limit, offset);
    };
    l.page = withApart(plainPages(l.keys, columns, from, where, QStringLiteral("b.spid")), apart, columns, from, where,
                       QStringLiteral("b.spid"));
    l.change = stockChange;
    l.changed = {QStringLiteral("kucun"), QStringLiteral("shangpin")};
    const QString sums = ckid ? QStringLiteral("COALESCE(sum(COALESCE(d.kucun,0)),0), COALESCE(sum(COALESCE(d.zonge,0)),0)")
                              : QStringLiteral("COALESCE(sum(a.kucun),0), COALESCE(sum(a.zonge),0)");
    l.totals = stockCounts(sums, from, where, QStringLiteral("dian.kucun"), test, QString(figures).replace(QStringLiteral("=b."), QStringLiteral("=a.")));
    l.counts = stockCounts({}, from, where, QStringLiteral("dian.kucun"), test);
    if (!alarm) {
        // Its stock rows whole, less those it leaves out.
        const QString rowSums = QStringLiteral("COALESCE(sum(d.kucun),0) AS s0, COALESCE(sum(d.zonge),0) AS s1");
        l.totals += ckid ? stockRowsCounts(QStringLiteral("dian.kucun"), rowSums, QStringLiteral("dian.ckkucun"),
                                           QStringLiteral(" AND d.ckid=%1").arg(ckid))
                         : stockRowsCounts(QStringLiteral("dian.kucun"), rowSums);
        l.counts += stockRowsCounts(QStringLiteral("dian.kucun"));
    }
    return l;
}

// 期初库存, as its screen opens it (all warehouses, costs shown to the administrator).
List opening()
{
    List l;
    l.name = QStringLiteral("opening stock");
    l.title = QStringLiteral("期初库存");
    l.spec = openinglists::stockSpec(100, 0, true);
    l.keyField = QStringLiteral("qckcid");
    // One opening row a product: the product orders the rows as the key does.
    l.orders = kProductOrders(QStringLiteral("b"));
    const QString columns = l.spec.query.columns;
    const QString from = QStringLiteral("dian.qckucun a JOIN dian.shangpin b ON b.userid=a.userid AND b.spid=a.spid "
                                        "JOIN dian.lei c ON c.userid=b.userid AND c.leiid=+b.leiid");
    const QString where = QStringLiteral("a.userid=") + g_u;
    // The products' index of the order walked, each tested for its opening
    // row and category; in key order also the opening rows' own index by
    // product, each tested for its product and category.
    l.keys = [](const Order& o, bool back, int limit, qint64 offset) {
        QStringList out{QStringLiteral("SELECT b.spid FROM dian.shangpin b WHERE b.userid=%1 "
                                       "AND EXISTS (SELECT 1 FROM dian.qckucun a WHERE a.userid=b.userid AND a.spid=b.spid) "
                                       "AND EXISTS (SELECT 1 FROM dian.lei c WHERE c.userid=b.userid AND c.leiid=b.leiid)")
                            .arg(g_u)
                        + orderBy(o.terms, back) + limitOffset(limit, offset)};
        if (o.name == QLatin1String("key"))
            out << QStringLiteral("SELECT a.spid FROM dian.qckucun a WHERE a.userid=%1 AND EXISTS (SELECT 1 FROM dian.shangpin b "
                                  "JOIN dian.lei c ON c.userid=b.userid AND c.leiid=b.leiid WHERE b.userid=a.userid AND b.spid=a.spid)")
                           .arg(g_u)
                       + orderBy({QStringLiteral("a.spid")}, back) + limitOffset(limit, offset);
        return out + apartKeys(o, back, limit, offset, QStringLiteral("dian.qckucun"), {});
    };
    const auto apart = [](const Order& o, bool back, int limit, qint64 offset) {
        return apartKeys(o, back, limit, offset, QStringLiteral("dian.qckucun"), {});
    };
    l.page = withApart(plainPages(l.keys, columns, from, where, QStringLiteral("a.spid")), apart, columns, from, where,
                       QStringLiteral("a.spid"));
    l.change = [](qint64 y) {
        return QList<Sql>{copyRow(QStringLiteral("shangpin"), QStringLiteral("spid"), y, {QStringLiteral("spid")},
                                  QStringLiteral("spming"), QStringLiteral("0")),
                          copyRow(QStringLiteral("qckucun"), QStringLiteral("spid"), y, {QStringLiteral("qckcid"), QStringLiteral("spid")}),
                          deleteRow(QStringLiteral("qckucun"), QStringLiteral("spid"), y)};
    };
    l.changed = {QStringLiteral("qckucun"), QStringLiteral("shangpin")};
    const QString sums = QStringLiteral("COALESCE(sum(a.kucun),0), COALESCE(sum(a.zonge),0)");
    l.totals = stockCounts(sums, from, where, QStringLiteral("dian.qckucun"), {});
    l.counts = stockCounts({}, from, where, QStringLiteral("dian.qckucun"), {});
    return l;
}

// 库存阶段汇总 over `period`, all warehouses. Its bare page sums the
// period's movements of the page's products alone, through their index by
// product, in one pass that also gives what came before the period.
List period(const dialect::Period& p)
{
    List l;
    l.name = QStringLiteral("stock period");
    l.title = QStringLiteral("库存阶段汇总");
    l.spec = stockperiod::spec(100, 0, p);
    l.keyField = QStringLiteral("spid");
    l.orders = kProductOrders(QStringLiteral("b"));
    const QString listed = QStringLiteral("dian.shangpin b JOIN dian.kucun a ON a.userid=b.userid AND a.spid=b.spid "
                                          "JOIN dian.lei c ON c.userid=b.userid AND c.leiid=+b.leiid");
    const QString sums = QStringLiteral("SELECT m.spid, SUM(CASE WHEN m.shijian >= '%2' THEN m.ruku ELSE 0 END) AS ruku, "
                                        "SUM(CASE WHEN m.shijian >= '%2' THEN m.chuku ELSE 0 END) AS chuku, "
                                        "SUM(CASE WHEN m.shijian < '%2' THEN m.ruku-m.chuku ELSE 0 END) AS pre "
                                        "FROM dian.spmingxi m WHERE m.userid=%1 AND m.hong=0 AND m.shijian < '%3'")
                             .arg(g_u, p.from, p.toExclusive);
    const QString open = QStringLiteral("ROUND(COALESCE(q.kucun,0)+COALESCE(p.pre,0), 4)");
    const QString close = QStringLiteral("ROUND(COALESCE(q.kucun,0)+COALESCE(p.pre,0)+COALESCE(p.ruku,0)-COALESCE(p.chuku,0), 4)");
    const QString opening = QStringLiteral(" LEFT JOIN dian.qckucun q ON q.userid=b.userid AND q.spid=b.spid");
    const QString columns = QStringLiteral("b.spid, b.spming, b.bianma, b.huohao, c.quan, b.fguige, b.guige, b.chandi, b.danwei, "
                                           "'' AS cangku, %1 AS kucun1, %1*b.chengjiao AS jine1, COALESCE(p.ruku,0) AS ruku, "
                                           "COALESCE(p.chuku,0) AS chuku, %2 AS kucun2, %2*b.chengjiao AS jine2")
                                .arg(open, close);
    l.keys = [](const Order& o, bool back, int limit, qint64 offset) {
        return listedKeys(o, back, limit, offset) + apartKeys(o, back, limit, offset, QStringLiteral("dian.kucun"), {});
    };
    l.page = [=](const Order& o, Way w, int limit, qint64 offset) {
        const QStringList keys = w == Way::Backwards ? l.keys(o, true, limit, 0) : l.keys(o, false, limit, offset);
        return both(keys, [&](const QString& k) {
            return QStringLiteral("WITH k(pk) AS (%1) SELECT %2 FROM %3 LEFT JOIN (%4 AND %5 GROUP BY m.spid) p ON p.spid=b.spid%6 "
                                  "WHERE b.userid=%7 AND %8")
                       .arg(k, columns, listed, sums, inKeys(QStringLiteral("m.spid"), QStringLiteral("SELECT pk FROM k")), opening,
                            g_u, inKeys(QStringLiteral("b.spid"), QStringLiteral("SELECT pk FROM k")))
                   + orderBy(o.terms, false);
        });
    };
    l.change = stockChange;
    l.changed = {QStringLiteral("kucun"), QStringLiteral("shangpin")};
    l.keysFirstOnly = true;
    const QString totals = QStringLiteral("SUM(%1), SUM(%1*b.chengjiao), SUM(COALESCE(p.ruku,0)), SUM(COALESCE(p.chuku,0)), "
                                          "SUM(%2), SUM(%2*b.chengjiao)")
                               .arg(open, close);
    // The movements summed by product in one pass, joined to the listed
    // products; or (PostgreSQL) each product's own read by their index.
    l.totals = {QStringLiteral("SELECT count(*), %1 FROM %2 LEFT JOIN (%3 GROUP BY m.spid) p ON p.spid=b.spid%4 WHERE b.userid=%5")
                    .arg(totals, listed, sums, opening, g_u),
                QStringLiteral("SELECT count(*), %1 FROM dian.kucun a{NI} CROSS JOIN dian.shangpin b CROSS JOIN dian.lei c "
                               "LEFT JOIN (%2 GROUP BY m.spid) p ON p.spid=a.spid%3 WHERE a.userid=%4 AND b.spid=a.spid "
                               "AND +b.userid=a.userid AND c.userid=a.userid AND c.leiid=+b.leiid")
                    .arg(totals, sums, opening, g_u)};
    if (g_pg)
        l.totals << QStringLiteral("SELECT count(*), %1 FROM %2 LEFT JOIN LATERAL (%3 AND m.spid=b.spid GROUP BY m.spid) p ON TRUE%4 "
                                   "WHERE b.userid=%5")
                        .arg(totals, listed, sums, opening, g_u);
    l.totals = andScanned(l.totals);
    // The count: the listed products alone, whose figures it needs not.
    l.counts = stockCounts({}, listed, QStringLiteral("b.userid=") + g_u, QStringLiteral("dian.kucun"), {});
    return l;
}

// A list of one table's rows in key order with names joined: 商品销售明细
// (all times, as its screen opens) and 单据流水 (every period).
List ledger(bool sales)
{
    List l;
    l.name = sales ? QStringLiteral("sales lines") : QStringLiteral("journal");
    l.title = sales ? QStringLiteral("商品销售明细") : QStringLiteral("单据流水");
    l.spec = sales ? saleslines::spec(100) : journal::spec(QString());
    const QString table = sales ? QStringLiteral("spxsmingxi") : QStringLiteral("liushui");
    const QString key = sales ? QStringLiteral("xsmxid") : QStringLiteral("lsid");
    l.keyField = key;
    l.orders = {{QStringLiteral("key"), {QStringLiteral("a.") + key}, {}}};
    const QString columns = l.spec.query.columns;
    const QString from = l.spec.query.from;
    const QString head = QStringLiteral("dian.%1 a").arg(table);
    l.changed = {table};
    const QString where = QStringLiteral("a.userid=") + g_u + (sales ? QStringLiteral(" AND a.hong<>2") : QString());
    l.keys = [=](const Order& o, bool back, int limit, qint64 offset) {
        return QStringList{QStringLiteral("SELECT a.%1 FROM %2 WHERE %3").arg(key, head, where) + orderBy(o.terms, back)
                           + limitOffset(limit, offset)};
    };
    l.page = plainPages(l.keys, columns, from, where, QStringLiteral("a.") + key);
    if (sales) {
        l.change = [](qint64 y) {
            return QList<Sql>{copyRow(QStringLiteral("spxsmingxi"), QStringLiteral("xsmxid"), y, {QStringLiteral("xsmxid")}),
                              deleteRow(QStringLiteral("spxsmingxi"), QStringLiteral("xsmxid"), y)};
        };
        // The cash of a sales document once, on its first line.
        l.counts = andScanned({QStringLiteral("SELECT count(*) FROM dian.spxsmingxi a{NI} WHERE ") + where});
        l.totals = {QStringLiteral(
                        "SELECT count(*), sum(CASE WHEN hong=0 THEN xiaoshou ELSE 0 END), sum(CASE WHEN hong=0 THEN tuihuo ELSE 0 END), "
                        "sum(CASE WHEN hong=0 THEN jine ELSE 0 END), sum(CASE WHEN hong=0 AND (lei IN ('零售单','零售退货单') OR nth=1) "
                        "THEN jine2 ELSE 0 END) FROM (SELECT a.hong, a.lei, a.xiaoshou, a.tuihuo, "
                        "CASE WHEN a.tuihuo<>0 THEN -a.jine ELSE a.jine END AS jine, CASE WHEN a.tuihuo<>0 THEN -a.jine2 ELSE a.jine2 END AS jine2, "
                        "row_number() OVER (PARTITION BY a.lei, a.bianhao ORDER BY a.xsmxid) AS nth FROM dian.spxsmingxi a{NI} WHERE %1) t")
                        .arg(where)};
        l.totals = andScanned(l.totals);
    } else {
        l.change = [](qint64 y) {
            return QList<Sql>{copyRow(QStringLiteral("liushui"), QStringLiteral("lsid"), y, {QStringLiteral("lsid")},
                                      QStringLiteral("bianhao"), QStringLiteral("X")),
                              deleteRow(QStringLiteral("liushui"), QStringLiteral("lsid"), y)};
        };
        l.counts = andScanned({QStringLiteral("SELECT count(*) FROM dian.liushui{NI} WHERE userid=") + g_u});
        l.totals = andScanned({QStringLiteral("SELECT count(*), sum(CASE WHEN hong=1 THEN 0 ELSE jine END), sum(CASE WHEN hong=1 THEN 0 ELSE jine2 END) "
                                              "FROM dian.liushui{NI} WHERE userid=") + g_u});
    }
    return l;
}

// ------------------------------------------------------- bare statements

using Rows = QVector<QVector<QVariant>>;

bool setOnServer(const QString& settings)
{
    QSqlQuery q(Database::connection(Database::centralName()));
    if (q.exec(settings))
        return true;
    std::fprintf(stderr, "%s\n  %s\n", qPrintable(settings), qPrintable(q.lastError().text()));
    return false;
}

// A bare statement prepared once, read as the engine's client reads it. One
// marked /*scan*/ runs on PostgreSQL with index scans off (planned so at its
// first run, the plan then kept), untimed settings around it.
class Bare {
public:
    explicit Bare(const QString& sql)
        : m_query(Database::connection(Database::centralName())), m_scan(g_pg && sql.startsWith(QLatin1String("/*scan*/")))
    {
        m_query.setForwardOnly(true);
        if (!m_query.prepare(sql))
            std::fprintf(stderr, "%s\n  %s\n", qPrintable(sql), qPrintable(m_query.lastError().text()));
    }
    double run(Rows* rows = nullptr)
    {
        if (m_scan)
            setOnServer(QStringLiteral("SET enable_indexscan=off; SET enable_indexonlyscan=off; SET enable_bitmapscan=off"));
        const double t = timed(rows);
        if (m_scan)
            setOnServer(QStringLiteral("RESET enable_indexscan; RESET enable_indexonlyscan; RESET enable_bitmapscan"));
        return t;
    }

private:
    double timed(Rows* rows)
    {
        QElapsedTimer t;
        t.start();
        if (!m_query.exec())
            std::fprintf(stderr, "%s\n  %s\n", qPrintable(m_query.lastQuery()), qPrintable(m_query.lastError().text()));
        const int n = m_query.record().count();
        while (m_query.next()) {
            QVector<QVariant> row(n);
            for (int c = 0; c < n; ++c)
                row[c] = m_query.value(c);
            if (rows)
                rows->append(row);
        }
        m_query.finish();  // no read left open: the other connection's writes are seen
        return t.nsecsElapsed() / 1000.0;
    }

    QSqlQuery m_query;
    bool m_scan = false;
};

// Ways written by hand may be slow beyond use on an engine (PostgreSQL
// tests NOT IN row by row when it expects the rows left out not to fit in
// memory): while they are tried and checked, none runs past two minutes.
struct TimeLimit {
    TimeLimit()
    {
        if (g_pg)
            setOnServer(QStringLiteral("SET statement_timeout='120s'"));
    }
    ~TimeLimit()
    {
        if (g_pg)
            setOnServer(QStringLiteral("RESET statement_timeout"));
    }
};

std::map<QString, std::unique_ptr<Bare>> g_bare;
Bare& bare(const QString& sql)
{
    auto& b = g_bare[sql];
    if (!b)
        b = std::make_unique<Bare>(sql);
    return *b;
}

// Of the statements that read the same rows, the fastest (median of 3
// after one run); the others, with their times, go to `notes`.
QString fastest(const QStringList& ways, QStringList* notes)
{
    if (ways.size() == 1)
        return ways.first();
    TimeLimit limit;
    QList<double> times;
    for (const QString& w : ways) {
        Bare& b = bare(w);
        b.run();
        times << bench::medianMicros(3, [&] { b.run(); });
    }
    const int best = int(std::min_element(times.begin(), times.end()) - times.begin());
    for (int i = 0; i < ways.size(); ++i)
        if (i != best)
            *notes << QStringLiteral("    -- %1 (the one kept: %2)\n    %3").arg(times[i], 0, 'f', 0).arg(times[best], 0, 'f', 0).arg(ways[i]);
    return ways[best];
}

qint64 scalar(const QString& sql)
{
    QSqlQuery q(Database::connection(Database::centralName()));
    if (!q.exec(sql) || !q.next()) {
        std::fprintf(stderr, "%s\n  %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        return -1;
    }
    return q.value(0).toLongLong();
}

// Every bare count of `l` counts `rows`, and its every bare count with
// totals gives the same row (numbers to a millionth): the ways written
// count the list's set, however they lead.
void checkCounts(const List& l, qint64 rows)
{
    TimeLimit limit;
    const auto firstRow = [](const QString& way) {
        Rows r;
        bare(way).run(&r);
        return r.value(0);
    };
    for (const QString& way : l.counts)
        if (const qint64 n = firstRow(way).value(0).toLongLong(); n != rows)
            std::fprintf(stderr, "%s: a bare count counts %lld of %lld\n  %s\n", qPrintable(l.name), n, rows, qPrintable(way));
    QVector<QVariant> first;
    for (const QString& way : l.totals) {
        const QVector<QVariant> row = firstRow(way);
        if (first.isEmpty())
            first = row;
        bool same = row.size() == first.size() && row.value(0).toLongLong() == rows;
        for (int c = 1; same && c < row.size(); ++c) {
            const double x = row[c].toDouble(), y = first[c].toDouble();
            same = std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(y));
        }
        if (!same)
            std::fprintf(stderr, "%s: a bare count with totals differs from the first written (%lld rows listed)\n  %s\n",
                         qPrintable(l.name), rows, qPrintable(way));
    }
}

// ------------------------------------------------ the list's own statement

// The statement the pager reads the page with (ListPager::fetchAt through
// pageSql): the query as the pager filters it, with the spans' bounds read
// now, in the order on screen.
Sql pagerStatement(CAdoConn& conn, const ListSpec& spec, const QList<OrderTerm>& order, bool reversed, int limit, qint64 offset)
{
    PagedQuery q = spec.query;
    q.where = QLatin1Char('(') + q.where + QLatin1Char(')');
    for (const keybounds::PeriodKeys& span : spec.query.spanKeys)
        for (const auto& [name, value] : keybounds::spanValues(span.prefix, keybounds::read(conn, span.rows, span.period))) {
            q.binds.removeIf([&](const QPair<QString, QVariant>& e) { return e.first == name; });
            q.bind(name, value);
        }
    q.orderBy = orderText(order, false);
    PageShape shape;
    shape.order = order;
    shape.reversed = reversed;
    shape.limit = limit;
    shape.offset = offset;
    shape.keysFirst = true;
    shape.engine = conn.engine();
    return q.page(shape);
}

// ---------------------------------------------------------------- explain

void explainBare(FILE* out, const QString& what, const QString& sql)
{
    std::fprintf(out, "\n%s:\n\n    %s\n\n", qPrintable(what), qPrintable(sql));
    const bool scan = g_pg && sql.startsWith(QLatin1String("/*scan*/"));
    if (scan)
        setOnServer(QStringLiteral("SET enable_indexscan=off; SET enable_indexonlyscan=off; SET enable_bitmapscan=off"));
    QSqlQuery q(Database::connection(Database::centralName()));
    if (!q.exec((g_pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql))
        std::fprintf(out, "    plan: %s\n", qPrintable(q.lastError().text()));
    while (q.isActive() && q.next())
        std::fprintf(out, "    %s\n", qPrintable(q.value(g_pg ? 0 : 3).toString()));
    if (scan)
        setOnServer(QStringLiteral("RESET enable_indexscan; RESET enable_indexonlyscan; RESET enable_bitmapscan"));
}

// A statement of the list's own, its values written in on PostgreSQL (which
// prepares no EXPLAIN), bound on SQLite.
void explainOwn(FILE* out, CAdoConn& conn, const QString& what, const Sql& statement)
{
    QString text = statement.text();
    QList<QPair<QString, QVariant>> binds = statement.binds();
    std::sort(binds.begin(), binds.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    std::fprintf(out, "\n%s (binds:", qPrintable(what));
    for (const auto& [name, value] : binds)
        std::fprintf(out, " %s=%s", qPrintable(name), qPrintable(value.toString()));
    std::fprintf(out, "):\n\n    %s\n\n", qPrintable(text));
    if (g_pg) {
        for (const auto& [name, value] : binds)
            text.replace(name, value.typeId() == QMetaType::QString ? "'" + value.toString().replace("'", "''") + "'" : value.toString());
        text.replace(QStringLiteral(":userid"), g_u);
        QSqlQuery q(Database::connection(Database::centralName()));
        if (!q.exec(QStringLiteral("EXPLAIN ") + text))
            std::fprintf(out, "    plan: %s\n", qPrintable(q.lastError().text()));
        while (q.next())
            std::fprintf(out, "    %s\n", qPrintable(q.value(0).toString()));
        return;
    }
    Sql plan(QStringLiteral("EXPLAIN QUERY PLAN ") + text);
    for (const auto& [name, value] : binds)
        plan.bind(name.mid(1), value);
    const CRecordset rs = conn.GetRecordSet(plan);
    const int column = rs.columnIndex(QStringLiteral("detail"));
    for (int i = 0; column >= 0 && i < rs.GetRecordCount(); ++i)
        std::fprintf(out, "    %s\n", qPrintable(rs.textAt(i, column)));
}

// ------------------------------------------------------------- the screen

// What a person waits for after a click (microseconds from it).
struct Clicked {
    double page = 0;       // the page shown: the frame's call returned
    double painted = 0;    // and painted: the events it posted handled
    double status = 0;     // the status line shows the count
    double done = 0;       // the count shown and the totals row filled: the frame counts no more
    bool counted = false;  // the count shown with the page (the read counted, or kept the count)
};

// One list screen's frame, shown offscreen, and the reads that bring it to
// a page as a person gets there (untimed), each waiting for its count.
class Screen {
public:
    explicit Screen(const ListSpec& spec) : m_window(std::make_unique<QWidget>())
    {
        // In a window of its own, as a screen's view holds it.
        m_frame = new CListFrame(spec, m_window.get());
        (new QVBoxLayout(m_window.get()))->addWidget(m_frame);
        m_window->resize(1400, 900);
        m_window->show();
        m_frame->RefreshGrid();
        wait();
        rows = m_frame->pager().rowCount();
        pages = m_frame->pager().pages();
        // The last page at twice the page size is the middle one at this size.
        middle = int((rows + 199) / 200) - 1;
    }
    ~Screen() { wait(); }
    CListFrame& frame() { return *m_frame; }
    void wait()
    {
        if (!m_frame->waitForCount(3600 * 1000))
            std::fprintf(stderr, "a count did not arrive\n");
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    bool countShown() const { return !m_frame->statusLabel()->text().contains(ListPager::kCounting); }
    // A click as a person makes it: timed until the page shows, until the
    // status line shows the count and until the totals row is filled, the
    // count and totals arriving through the frame's event loop.
    Clicked click(const std::function<void()>& call)
    {
        QTimer tick;  // wakes the loop at least every millisecond
        tick.start(1);
        Clicked c;
        QElapsedTimer t;
        t.start();
        call();
        c.page = t.nsecsElapsed() / 1000.0;
        c.counted = countShown();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        c.painted = t.nsecsElapsed() / 1000.0;
        bool status = false;
        for (;;) {
            const double now = t.nsecsElapsed() / 1000.0;
            if (!status && countShown()) {
                status = true;
                c.status = now;
            }
            if (status && !m_frame->isCounting()) {
                c.done = now;
                break;
            }
            if (now > 3600e6) {
                std::fprintf(stderr, "a count did not arrive\n");
                break;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return c;
    }
    void next() { m_frame->OnNextPage(), wait(); }
    void previous() { m_frame->OnPrevPage(), wait(); }
    void first() { m_frame->OnFirstPage(), wait(); }
    void readAgain() { m_frame->RefreshPage(), wait(); }
    void sortBy(const QString& field) { clickTitle(field), wait(); }
    void clickTitle(const QString& field) { Q_EMIT m_frame->grid()->horizontalHeader()->sectionClicked(m_frame->sectionOf(field)); }
    // The query's own order: no title sorts by the key, so the pager is
    // told directly; the next read shows it.
    void keyOrder() { m_frame->pager().clearSort(); }
    // Shows page `page` in the order set: from the first or the last page
    // by the page buttons, or from the middle one, reached as the last page
    // at twice the page size and read again at this size.
    bool place(int page)
    {
        const int last = pages - 1;
#ifdef LISTPLACES_COUNT_WITH_TOTALS
        // The older pager reads a page again from its first row, whatever
        // its number at another page size: the page before by OFFSET, and
        // ▶ from it through the frame, which then shows the page's number.
        Q_UNUSED(last);
        if (page > 0) {
            m_frame->pager().goToPage(page - 1);
            next();
        } else {
            m_frame->OnFirstPage(), wait();
        }
#else
        if (page <= 3) {
            m_frame->OnFirstPage(), wait();
            for (int i = 0; i < page; ++i)
                next();
        } else if (page >= last - 3) {
            m_frame->OnLastPage(), wait();
            for (int i = page; i < last; ++i)
                previous();
        } else {
            m_frame->pager().setPageSize(200);
            m_frame->OnLastPage(), wait();
            m_frame->pager().setPageSize(100);
            readAgain();
            for (int i = middle; i < page; ++i)
                next();
            for (int i = page; i < middle; ++i)
                previous();
        }
#endif
        if (m_frame->pager().page() == page)
            return true;
        std::fprintf(stderr, "placed at page %d, not %d\n", m_frame->pager().page(), page);
        return false;
    }
    qint64 rows = 0;
    int pages = 0, middle = 0;

private:
    std::unique_ptr<QWidget> m_window;
    CListFrame* m_frame = nullptr;
};

// A new central connection: no statement prepared on it, no plan made, on
// SQLite no page of the file in its cache. The bare statements go with the
// old one (prepared again when next run).
void freshConnection()
{
    g_bare.clear();
    Database::close(Database::centralName());
    QString error;
    if (!Database::openCentral(Database::centralName(), &error))
        std::fprintf(stderr, "cannot open the store again: %s\n", qPrintable(error));
}

// ----------------------------------------------------- the second store

// A second store account posting counter sales on the same server (--busy):
// this build folder's scenario runner, a process of its own as another
// store's till is, repeating a generated scenario of counter sales at its
// own store (scenario --make-counter) at --pace sales a second. It runs
// from the start of the benchmark to its end; held (SIGUSR1, after the sale
// under way) while the list is read on the idle server, let go (SIGUSR2)
// for the turns on the busy one, and ended by SIGTERM. On SQLite another
// store is a file of its own: the runner posts into a store folder of its
// own (--busy-folder).
class SecondStore {
public:
    struct Phase {
        int sales = 0, refused = 0;
        double seconds = 0;
    };

    bool start(const bench::Env& env, const QString& account, double pace, const QString& folder)
    {
        const QString runner = QCoreApplication::applicationDirPath() + QStringLiteral("/../scenario/scenario");
        const QString file = m_dir.path() + QStringLiteral("/counter.json");
        QProcess make;
        make.setStandardOutputFile(file);
        make.start(runner, {QStringLiteral("--make-counter"), QStringLiteral("1000"), QStringLiteral("--seed"), QStringLiteral("2")});
        if (!make.waitForFinished(60000) || make.exitCode() != 0) {
            std::fprintf(stderr, "second store: %s --make-counter failed\n", qPrintable(runner));
            return false;
        }
        m_runner = runner;
        m_args = QStringList{QStringLiteral("--engine"), env.engineName(), QStringLiteral("--account"), account,
                             QStringLiteral("--computer"), QStringLiteral("second-store"), QStringLiteral("--pace"), QString::number(pace),
                             QStringLiteral("--repeat")};
        if (!env.postgres)
            m_args << QStringLiteral("--folder") << folder;
        m_args << file;
        m_clock.start();
        return launch();
    }
    // Lets it post (started again if it ended, which is told); false when
    // it does not run.
    bool go()
    {
        if (!running() && !launch())
            return false;
        if (!signal(SIGUSR2) || !waitFor("going"))
            return false;
        m_from = m_clock.nsecsElapsed();
        m_fromEntries = m_entries;
        m_fromRefused = m_refused;
        return true;
    }
    // Holds it after the sale under way: what it posted since go(), by the
    // count of entries it gives as it holds (its lines may still be on
    // their way).
    Phase hold()
    {
        Phase p;
        if (!signal(SIGUSR1) || !waitFor("held after ")) {
            p.sales = -1;
            return p;
        }
        p.seconds = (m_clock.nsecsElapsed() - m_from) / 1e9;
        m_entries = m_errors.section(QLatin1Char(' '), 0, 0).toInt();
        p.sales = m_entries - m_fromEntries;
        p.refused = m_refused - m_fromRefused;
        return p;
    }
    // Its summary line.
    QString stop()
    {
        if (!signal(SIGTERM))
            return {};
        m_process.waitForFinished(120000);
        read();
        return m_errors.trimmed().split(QLatin1Char('\n')).last();
    }
    ~SecondStore()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

private:
    // The runner started, its master data made and its first sale posted:
    // then held until the turns.
    bool launch()
    {
        m_process.start(m_runner, m_args);
        if (!m_process.waitForStarted(30000)) {
            std::fprintf(stderr, "second store: %s did not start\n", qPrintable(m_runner));
            return false;
        }
        std::printf("second store: %s %s (pid %lld)\n", qPrintable(m_runner), qPrintable(m_args.join(QLatin1Char(' '))),
                    qint64(m_process.processId()));
        m_out.clear();
        m_errors.clear();
        m_sold = m_entries = 0;
        while (sold() == 0)
            if (!m_process.waitForReadyRead(300000) || m_process.state() != QProcess::Running) {
                std::fprintf(stderr, "second store: no sale posted: %s\n", qPrintable(QString::fromUtf8(m_process.readAllStandardError())));
                return false;
            }
        return hold().sales >= 0;
    }
    // Whether the runner runs; its end told otherwise.
    bool running()
    {
        if (m_process.state() == QProcess::Running && m_process.processId() > 0)
            return true;
        read();
        std::fprintf(stderr, "second store: the runner ended (%s, exit %d): %s\n",
                     m_process.exitStatus() == QProcess::CrashExit ? "crashed" : "exited", m_process.exitCode(), qPrintable(m_errors));
        return false;
    }
    // A signal to the runner while it runs (a pid of 0 would signal this
    // whole process group).
    bool signal(int sig) { return running() && ::kill(pid_t(m_process.processId()), sig) == 0; }
    // The sales posted so far: a line an entry, a refused one counted apart
    // (and shown: a second store out of stock posts nothing).
    int sold()
    {
        read();
        return m_sold;
    }
    void read()
    {
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        qsizetype end;
        while ((end = m_out.indexOf(QLatin1Char('\n'))) >= 0) {
            const QString line = m_out.left(end);
            m_out.remove(0, end + 1);
            if (line.contains(QLatin1Char('\t') + QStringLiteral("拒绝")) || line.contains(QStringLiteral("未实现"))) {
                if (m_refused++ < 5)
                    std::fprintf(stderr, "second store: %s\n", qPrintable(line));
            } else {
                ++m_sold;
            }
        }
        m_errors += QString::fromUtf8(m_process.readAllStandardError());
    }
    // Waits for a line of the runner's on stderr ("held", "going").
    bool waitFor(const char* word)
    {
        const QString w = QLatin1String(word);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 120000) {
            read();
            const qsizetype at = m_errors.indexOf(w);
            if (at >= 0) {
                m_errors.remove(0, at + w.size());
                return true;
            }
            if (m_process.state() != QProcess::Running)
                break;
            m_process.waitForReadyRead(100);
        }
        std::fprintf(stderr, "second store: no \"%s\": %s\n", word, qPrintable(m_errors));
        return false;
    }

    QTemporaryDir m_dir;
    QString m_runner;
    QStringList m_args;
    QProcess m_process;
    QElapsedTimer m_clock;
    QString m_out, m_errors;
    int m_sold = 0, m_refused = 0, m_entries = 0, m_fromEntries = 0, m_fromRefused = 0;
    qint64 m_from = 0;
};

// ----------------------------------------------------------------- timing

struct Figures {
    std::vector<double> page, painted, status, done, count, bareCount, totals, bareTotals, barePage, part;
    bool withCount = false;
};

using bench::median;

// Whether two pages hold the same rows: the key, and every value of the
// bare page's columns (numbers to a millionth, times as the grid shows them).
QString samePage(const Rows& shown, const Rows& bareRows, int keyColumn)
{
    if (shown.size() != bareRows.size())
        return QStringLiteral("%1 rows shown, %2 read bare").arg(shown.size()).arg(bareRows.size());
    for (int r = 0; r < shown.size(); ++r) {
        if (shown[r].value(keyColumn).toLongLong() != bareRows[r].value(keyColumn).toLongLong())
            return QStringLiteral("row %1: key %2 shown, %3 read bare")
                .arg(r)
                .arg(shown[r].value(keyColumn).toString(), bareRows[r].value(keyColumn).toString());
        for (int c = 0; c < bareRows[r].size() && c < shown[r].size(); ++c) {
            const QVariant& a = shown[r][c];
            const QVariant& b = bareRows[r][c];
            bool same = a.toString() == b.toString();
            bool na = false, nb = false;
            const double x = a.toString().toDouble(&na), y = b.toString().toDouble(&nb);
            if (!same && na && nb)
                same = std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x));
            if (!same) {
                const QString t = dialect::timeText(a);
                same = !t.isEmpty() && t == dialect::timeText(b);
            }
            if (!same)
                return QStringLiteral("row %1 column %2: %3 shown, %4 read bare").arg(r).arg(c).arg(a.toString(), b.toString());
        }
    }
    return {};
}

// A results file (--results) by engine, step and figure: ours and its basis.
QHash<QString, QPair<double, double>> readResults(const QString& name)
{
    QHash<QString, QPair<double, double>> t;
    QFile f(name);
    if (name.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return t;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> c = line.split('\t');
        if (c.size() >= 6)
            t.insert(QString::fromUtf8(c[0] + '\t' + c[2] + '\t' + c[3]), {c[4].toDouble(), c[5].toDouble()});
    }
    return t;
}

const double kNoBound = 0;

struct Bench {
    bench::Env& env;
    CAdoConn& conn;
    CAdoConn& other;
    int runs = 5;
    int countRuns = 5;
    int firstRuns = 3;
    int tenRuns = 3;
    FILE* explain = nullptr;
    QString e;
    qint64 rows = 0;
    double waitBox = 0;  // the frame's wait box, shown and closed
    QStringList parts;   // steps, first, ten
    QHash<QString, QPair<double, double>> before, small;
    // Every figure reported: ours, what it is held to, the bound (a factor
    // of the basis; kNoBound: none) and what the basis is.
    struct Line {
        QString what, figure;
        double ours, basis, factor;
        QString basisName;
    };
    std::vector<Line> lines;
    // --busy: the second store, how long a person looks at a page before a
    // turn on the busy server (--think, ms), the rounds of those turns
    // (--busy-runs), and what they gave.
    SecondStore* writer = nullptr;
    int think = 1000;
    int busyRuns = 5;
    qint64 busyKept = 0, busyTurns = 0;
    SecondStore::Phase busyTime{};

    bool part(const char* name) const { return parts.isEmpty() || parts.contains(QLatin1String(name)); }
    void put(const QString& what, const QString& figure, double ours, double basis, double factor, const QString& basisName);
    // The same figure of the build before (--before), 0 when none.
    double beforeFigure(const QString& what, const QString& figure) const
    {
        return before.value(e + QLatin1Char('\t') + what + QLatin1Char('\t') + figure, {0, 0}).first;
    }
    void runList(const List& l);
    void firstVisits(const List& l, const Order& o);
};

// A bound is a factor of the basis that a figure may reach; a negative one
// a share of it that the figure must reach (the turns from the page's edge).
QString boundText(double factor)
{
    return factor > 0 ? QStringLiteral("%1").arg(factor, 0, 'f', 1) : factor < 0 ? QStringLiteral(">%1").arg(-factor) : QStringLiteral("-");
}
bool beyondBound(double ours, double basis, double factor)
{
    if (basis <= 0)
        return false;
    return factor > 0 ? ours / basis > factor : factor < 0 && ours / basis < -factor;
}

void Bench::put(const QString& what, const QString& figure, double ours, double basis, double factor, const QString& basisName)
{
    const double ratio = basis > 0 ? ours / basis : 0;
    const bool beyond = beyondBound(ours, basis, factor);
    std::printf("%-8s %-72s %-22s %11.1f %11.1f %6.2f %4s%s   (%s)\n", qPrintable(e), qPrintable(what), qPrintable(figure), ours, basis,
                ratio, qPrintable(boundText(factor)), beyond ? " *" : "  ", qPrintable(basisName));
    lines.push_back({what, figure, ours, basis, factor, basisName});
    QFile results(bench::argument(QStringLiteral("--results")));
    if (!results.fileName().isEmpty() && results.open(QIODevice::Append | QIODevice::Text))
        results.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\n")
                          .arg(e)
                          .arg(rows)
                          .arg(what, figure)
                          .arg(ours, 0, 'f', 1)
                          .arg(basis, 0, 'f', 1)
                          .arg(factor, 0, 'f', factor < 0 ? 2 : 1)
                          .arg(basisName)
                          .toUtf8());
}

// The count the frame hands its counting thread, read on `conn`: the count
// alone and then the totals; an older pager reads both in one statement.
struct CountTimes {
    ListCount count, totals;
    double countTime = 0, totalsTime = 0;
};

CountTimes timeCount(CAdoConn& conn, const CountRequest& request, bool sums)
{
    CountTimes c;
    QElapsedTimer t;
    t.start();
#ifdef LISTPLACES_COUNT_WITH_TOTALS
    Q_UNUSED(sums);
    c.count = ListPager::readCount(conn, request);
    c.countTime = t.nsecsElapsed() / 1000.0;
    c.totals = c.count;
#else
    c.count = ListPager::readCountPart(conn, request);
    c.countTime = t.nsecsElapsed() / 1000.0;
    t.restart();
    c.totals = sums ? ListPager::readTotalsPart(conn, request) : c.count;
    c.totalsTime = t.nsecsElapsed() / 1000.0;
#endif
    return c;
}

void Bench::runList(const List& l)
{
    std::printf("\n%s (%s)\n", qPrintable(l.name), qPrintable(l.title));
    // The bare statements: of the ways written, the fastest here.
    QStringList countNotes;
    const QString count = fastest(l.counts, &countNotes);
    const QString totals = l.totals.isEmpty() ? QString() : fastest(l.totals, &countNotes);
    const QStringList orders = bench::argument(QStringLiteral("--orders")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const Order& o : l.orders) {
        if (!orders.isEmpty() && !orders.contains(o.name))
            continue;
        {
            Screen screen(l.spec);
            std::printf("  %s order: %lld rows, %d pages, middle page %d\n", qPrintable(o.name), screen.rows, screen.pages,
                        screen.middle + 1);
            if (o.name == l.orders.first().name)
                checkCounts(l, screen.rows);
            std::fflush(stdout);
            if (!o.title.isEmpty())
                screen.sortBy(o.title);
            const int last = screen.pages - 1;
            const qint64 onLast = screen.rows - qint64(last) * 100;
            const int keyColumn = screen.frame().pager().columnIndex(l.keyField);
            struct Place {
                QString name;
                int page;
                Way way;
                int limit;
                qint64 offset;
            };
            const QList<Place> places{{QStringLiteral("first"), 0, Way::Offset, 100, 0},
                                      {QStringLiteral("second"), 1, Way::Offset, 100, 100},
                                      {QStringLiteral("middle"), screen.middle, Way::KeysFirst, 100, qint64(screen.middle) * 100},
                                      {QStringLiteral("last"), last, Way::Backwards, int(onLast), 0}};
            // Each place's ways written (every one checked), and the fastest.
            QList<QStringList> ways;
            QStringList pages;
            {
                QStringList notes = o.name == l.orders.first().name ? countNotes : QStringList();
                for (const Place& p : places) {
                    ways << l.page(o, p.way, p.limit, p.offset);
                    pages << fastest(ways.last(), &notes);
                }
                if (explain) {
                    std::fprintf(explain, "\n### %s (%s), %s order (%s, %lld rows)\n", qPrintable(l.name), qPrintable(l.title),
                                 qPrintable(o.name), qPrintable(e), screen.rows);
                    for (int i = 0; i < places.size(); ++i)
                        explainBare(explain, QStringLiteral("Bare, %1 page").arg(places[i].name), pages[i]);
                    explainBare(explain, QStringLiteral("Bare count"), count);
                    if (!totals.isEmpty())
                        explainBare(explain, QStringLiteral("Bare totals"), totals);
                    if (!notes.isEmpty())
                        std::fprintf(explain, "\nOther ways written, slower here (microseconds, median of 3):\n\n%s\n",
                                     qPrintable(notes.join(QLatin1Char('\n'))));
                    const QList<OrderTerm> order = screen.frame().pager().order();
                    explainOwn(explain, conn, QStringLiteral("The list's middle page"),
                               screen.frame().pager().placedAt(screen.middle));
                    explainOwn(explain, conn, QStringLiteral("The list's last page"), pagerStatement(conn, l.spec, order, true, int(onLast), 0));
                    const CountRequest own = screen.frame().pager().countRequest();
                    explainOwn(explain, conn, QStringLiteral("The list's count"), own.sql);
#ifndef LISTPLACES_COUNT_WITH_TOTALS
                    if (own.totals)
                        explainOwn(explain, conn, QStringLiteral("The list's totals"), *own.totals);
#endif
                    std::fflush(explain);
                }
            }
            const QStringList only = bench::argument(QStringLiteral("--pages")).split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const Place& p : places) {
                if (!part("steps") && !(part("ten") && p.name == QLatin1String("middle")) && !(writer && part("busy")))
                    continue;
                if (!only.isEmpty() && !only.contains(p.name))
                    continue;
                const int at = int(&p - &places[0]);
                const QString barePage = pages[at];
                // The row deleted: before the page (on the first page, its first row).
                const qint64 y = scalar(l.keys(o, false, 1, qint64(p.page) * 100 / 2).first());
                const Sql partSql = p.way == Way::Backwards
                                        ? pagerStatement(conn, l.spec, screen.frame().pager().order(), true, int(onLast), 0)
                                        : Sql();
                Figures nextAsItStands;  // for the ten ▶ in a row
                // ▶ and ◀ as the set stands on the idle server, and the rows
                // they showed: the same turns' basis on the busy one.
                std::map<QString, Figures> idleTurns;
                std::map<QString, Rows> idleRows;
                for (const bool changed : {false, true}) {
                    if (!part("steps"))
                        break;
                    struct Step {
                        QString name;
                        std::function<void()> call;
                        Figures f;
                    };
                    CListFrame& frame = screen.frame();
                    QList<Step> steps;
                    if (p.page > 0)
                        steps.append({QStringLiteral("next"), [&] { frame.OnNextPage(); }, {}});
                    steps.append({QStringLiteral("re-read"), [&] { frame.RefreshPage(); }, {}});
                    if (p.page < last)
                        steps.append({QStringLiteral("previous"), [&] { frame.OnPrevPage(); }, {}});
                    if (!o.title.isEmpty())
                        steps.append({QStringLiteral("title click"), [&] { screen.clickTitle(o.title); }, {}});
                    if (p.page == 0)
                        steps.append({QStringLiteral("first button"), [&] { frame.OnFirstPage(); }, {}});
                    if (p.page == last && last > 0)
                        steps.append({QStringLiteral("last button"), [&] { frame.OnLastPage(); }, {}});
                    for (int run = 0; run <= runs; ++run) {
                        const bool check = run == 0;
                        // The chain: next to the page, read again, to the page
                        // after and previous, then in the other order and the
                        // title clicked, then the first or last page button;
                        // each starts where the one before ends.
                        screen.place(p.page > 0 ? p.page - 1 : p.page);
                        for (Step& s : steps) {
                            if (s.name == QLatin1String("previous") || s.name == QLatin1String("first button"))
                                screen.next();
                            if (s.name == QLatin1String("title click")) {
                                screen.keyOrder();
                                screen.readAgain();
                            }
                            if (s.name == QLatin1String("last button"))
                                screen.first();
                            if (changed && !runAll(other, l.change(y)))
                                return;
                            // The screen idle and painted, as a person finds it
                            // before a click.
                            screen.settle();
                            const Clicked c = screen.click(s.call);
                            const Rows shown = frame.pager().rows();
                            if (check && !changed && (s.name == QLatin1String("next") || s.name == QLatin1String("previous")))
                                idleRows[s.name] = shown;
                            const int shownAt = frame.pager().page();
                            const CountRequest request = frame.pager().countRequest();
                            double partTime = 0;
                            RowSet partRows;
                            const bool timePart = c.counted && p.way == Way::Backwards && !partSql.text().isEmpty();
                            if (timePart) {
                                QElapsedTimer t;
                                t.start();
                                conn.ReadRows(partSql, &partRows);
                                partTime = t.nsecsElapsed() / 1000.0;
                            }
                            // Ours and the bare count in turn, each first in
                            // every other run: neither always finds the other's
                            // pages in the cache. Timed in the first rounds
                            // alone (--count-runs): the same two statements
                            // after every step of the list.
                            const bool timeCounts = run >= 1 && run <= countRuns;
                            const bool sums = !totals.isEmpty();
                            double bareCount = timeCounts && run % 2 ? bare(count).run() : 0;
                            double bareTotals = timeCounts && sums && run % 2 ? bare(totals).run() : 0;
                            const CountTimes ct = check || timeCounts ? timeCount(conn, request, sums) : CountTimes{};
                            if (timeCounts && run % 2 == 0) {
                                bareCount = bare(count).run();
                                if (sums)
                                    bareTotals = bare(totals).run();
                            }
                            // After changes the bare page too reads right after
                            // them (on SQLite the connection's cache is gone).
                            if (changed && !(runAll(other, restore(l.changed)) && runAll(other, l.change(y))))
                                return;
                            Rows bareRows;
                            const double bareTime = bare(barePage).run(check ? &bareRows : nullptr);
                            QList<Rows> wayRows;
                            if (check) {
                                TimeLimit limit;
                                for (const QString& w : ways[at]) {
                                    wayRows.append(Rows());
                                    if (w != barePage)
                                        bare(w).run(&wayRows.last());
                                    else
                                        wayRows.last() = bareRows;
                                }
                            }
                            if (changed && !runAll(other, restore(l.changed)))
                                return;
                            const QString what = QStringLiteral("%1, %2 order, %3 page: %4%5")
                                                     .arg(l.name, o.name, p.name, s.name, changed ? QStringLiteral(" after changes") : QString());
                            if (check) {
                                if (shownAt != p.page)
                                    std::fprintf(stderr, "%s: page %d shown\n", qPrintable(what), shownAt + 1);
                                if (!ct.count.ok || (ct.count.rows != 0 && ct.count.rows != screen.rows))
                                    std::fprintf(stderr, "%s: counted %lld (%s)\n", qPrintable(what), ct.count.rows,
                                                 qPrintable(ct.count.error));
                                if (sums && !ct.totals.ok)
                                    std::fprintf(stderr, "%s: totals (%s)\n", qPrintable(what), qPrintable(ct.totals.error));
                                for (int i = 0; i < wayRows.size(); ++i) {
                                    Rows& r = wayRows[i];
                                    if (p.way == Way::Backwards && !l.keysFirstOnly)
                                        std::reverse(r.begin(), r.end());
                                    if (const QString d = samePage(shown, r, keyColumn); !d.isEmpty())
                                        std::fprintf(stderr, "%s, bare way %d of %lld%s: %s\n", qPrintable(what), i + 1,
                                                     qint64(wayRows.size()), ways[at][i] == barePage ? " (the fastest)" : "",
                                                     qPrintable(d));
                                }
                                if (timePart) {
                                    std::reverse(partRows.rows.begin(), partRows.rows.end());
                                    if (const QString d = samePage(shown, partRows.rows, keyColumn); !d.isEmpty())
                                        std::fprintf(stderr, "%s, the pager's statement: %s\n", qPrintable(what), qPrintable(d));
                                }
                                continue;  // the first round checks, and warms the statements
                            }
                            s.f.withCount = c.counted;
                            s.f.page.push_back(c.page);
                            s.f.painted.push_back(c.painted);
                            s.f.status.push_back(c.status);
                            s.f.done.push_back(c.done);
                            if (timeCounts) {
                                s.f.count.push_back(ct.countTime);
                                s.f.bareCount.push_back(bareCount);
                                if (sums) {
                                    s.f.totals.push_back(ct.totalsTime);
                                    s.f.bareTotals.push_back(bareTotals);
                                }
                            }
                            s.f.barePage.push_back(bareTime);
                            if (timePart)
                                s.f.part.push_back(partTime);
                        }
                    }
                    for (const Step& s : steps) {
                        const QString what = QStringLiteral("%1, %2 order, %3 page: %4%5")
                                                 .arg(l.name, o.name, p.name, s.name, changed ? QStringLiteral(" after changes") : QString());
                        const Figures& f = s.f;
                        const bool turn = !changed && (s.name == QLatin1String("next") || s.name == QLatin1String("previous"));
                        const bool early = p.page <= 1 && (s.name == QLatin1String("re-read") || s.name == QLatin1String("title click"));
                        const bool sums = !f.totals.empty() || (!totals.isEmpty() && !f.bareTotals.empty());
                        if (turn && s.name == QLatin1String("next"))
                            nextAsItStands = f;
                        // What the page is held to.
                        const double pageBasis = f.withCount ? median(f.barePage) + median(f.bareCount)
                                                 : early     ? median(f.barePage) + waitBox
                                                             : median(f.barePage);
                        if (turn)
                            idleTurns[s.name] = f;
                        if (turn)
                            put(what, QStringLiteral("page"), median(f.page), median(f.barePage), kNoBound, QStringLiteral("bare page"));
                        else if (f.withCount)
                            put(what, QStringLiteral("page (with the count)"), median(f.page), pageBasis, 1.5,
                                QStringLiteral("bare page + bare count"));
                        else if (early)
                            put(what, QStringLiteral("page"), median(f.page), pageBasis, 1.5, QStringLiteral("bare page + wait box"));
                        else
                            put(what, QStringLiteral("page"), median(f.page), pageBasis, 1.5, QStringLiteral("bare page"));
                        put(what, QStringLiteral("page painted"), median(f.painted), median(f.page), kNoBound, QStringLiteral("page"));
                        if (!f.part.empty())
                            put(what, QStringLiteral("page part"), median(f.part), median(f.barePage), 1.5, QStringLiteral("bare page"));
                        // The page is seen once painted: the status line cannot
                        // show before.
                        put(what, QStringLiteral("status"), median(f.status), median(f.painted) + median(f.count) + 10000, 1.0,
                            QStringLiteral("page painted + count + 10 ms"));
                        if (turn) {
                            const double b = beforeFigure(what, QStringLiteral("final"));
                            put(what, QStringLiteral("final"), median(f.done), b, b > 0 ? 1.5 : kNoBound,
                                b > 0 ? QStringLiteral("the build before") : QStringLiteral("no build before"));
                        } else if (sums) {
                            // The count and totals read beside the page: the
                            // longer of the page (as it is seen, painted) and
                            // their one statement.
                            put(what, QStringLiteral("totals row"), median(f.done), std::max(median(f.painted), median(f.bareTotals)), 1.5,
                                QStringLiteral("the longer of the page painted and the bare count with totals"));
                        }
#ifdef LISTPLACES_COUNT_WITH_TOTALS
                        if (sums)
                            put(what, QStringLiteral("count with totals"), median(f.count), median(f.bareTotals), 1.5,
                                QStringLiteral("bare count with totals"));
                        else
                            put(what, QStringLiteral("count"), median(f.count), median(f.bareCount), 1.5, QStringLiteral("bare count"));
#else
                        put(what, QStringLiteral("count"), median(f.count), median(f.bareCount), 1.5, QStringLiteral("bare count"));
                        if (sums)
                            put(what, QStringLiteral("totals"), median(f.totals), median(f.bareTotals), 1.5,
                                QStringLiteral("bare count with totals"));
#endif
                    }
                }
                // ▶ and ◀ again while the second store posts, as a person
                // turns: the page looked at for a while (--think), then the
                // click; and the same turns after the same look with the
                // second store held, in turn with them (each first in every
                // other round), whose figures are theirs to be held to. The
                // first round checks the rows against the idle turn's (nothing
                // of this account is written: the same page).
                if (writer && (part("steps") || part("busy"))) {
                    struct Turn {
                        QString name;
                        std::function<void()> call;
                        Figures busy, held;
                        int kept = 0, turns = 0, keptHeld = 0;
                    };
                    CListFrame& frame = screen.frame();
                    QList<Turn> turns;
                    if (p.page > 0)
                        turns.append({QStringLiteral("next"), [&] { frame.OnNextPage(); }, {}, {}});
                    if (p.page < last)
                        turns.append({QStringLiteral("previous"), [&] { frame.OnPrevPage(); }, {}, {}});
                    const auto named = [&](const Turn& t) {
                        return QStringLiteral("%1, %2 order, %3 page: %4, second store posting").arg(l.name, o.name, p.name, t.name);
                    };
                    SecondStore::Phase phase;
                    for (int run = 0; run <= busyRuns; ++run) {
                        for (const bool going : {run % 2 == 0, run % 2 != 0}) {
                            if (going && !writer->go())
                                return;
                            for (Turn& t : turns) {
                                // Where the idle turn starts: the page before, read
                                // at its place; for ◀ the page after, turned to from
                                // the page.
                                if (t.name == QLatin1String("next")) {
                                    screen.place(p.page - 1);
                                } else {
                                    if (frame.pager().page() != p.page)
                                        screen.place(p.page);
                                    screen.next();
                                }
                                screen.settle();
                                QEventLoop looking;
                                QTimer::singleShot(think, &looking, &QEventLoop::quit);
                                looking.exec();
                                const Clicked c = screen.click(t.call);
                                const bool kept = frame.pager().keptCount();
                                if (frame.pager().page() != p.page)
                                    std::fprintf(stderr, "%s: page %d shown\n", qPrintable(named(t)), frame.pager().page() + 1);
                                if (run == 0) {
                                    const auto idle = idleRows.find(t.name);
                                    if (idle == idleRows.end())
                                        continue;
                                    if (const QString d = samePage(frame.pager().rows(), idle->second, keyColumn); !d.isEmpty())
                                        std::fprintf(stderr, "%s%s: not the idle turn's page: %s\n", qPrintable(named(t)),
                                                     going ? "" : " (held)", qPrintable(d));
                                    continue;
                                }
                                Figures& f = going ? t.busy : t.held;
                                if (going) {
                                    t.kept += kept;
                                    ++t.turns;
                                } else {
                                    t.keptHeld += kept;
                                }
                                f.page.push_back(c.page);
                                f.painted.push_back(c.painted);
                                f.status.push_back(c.status);
                                f.done.push_back(c.done);
                            }
                            if (going) {
                                // Ended on the way (told): these turns counted as busy all the same.
                                const SecondStore::Phase h = writer->hold();
                                if (h.sales < 0)
                                    continue;
                                phase.sales += h.sales;
                                phase.refused += h.refused;
                                phase.seconds += h.seconds;
                            }
                        }
                    }
                    busyTime.sales += phase.sales;
                    busyTime.refused += phase.refused;
                    busyTime.seconds += phase.seconds;
                    std::printf("  second store: %d counter sales in %.1f s (%.2f a second)%s\n", phase.sales, phase.seconds,
                                phase.seconds > 0 ? phase.sales / phase.seconds : 0.0,
                                phase.refused ? qPrintable(QStringLiteral(", %1 refused").arg(phase.refused)) : "");
                    for (const Turn& t : turns) {
                        const QString what = named(t);
                        busyKept += t.kept;
                        busyTurns += t.turns;
                        put(what, QStringLiteral("from the edge"), t.kept, t.turns, -0.95, QStringLiteral("turns"));
                        put(what, QStringLiteral("from the edge, held"), t.keptHeld, t.turns, kNoBound, QStringLiteral("turns"));
                        const auto beside = [&](const char* figure, const std::vector<double>& busy, const std::vector<double>& held) {
                            put(what, QLatin1String(figure), median(busy), median(held), 1.5, QStringLiteral("the same turn, held"));
                        };
                        beside("page", t.busy.page, t.held.page);
                        beside("page painted", t.busy.painted, t.held.painted);
                        beside("status", t.busy.status, t.held.status);
                        beside("final", t.busy.done, t.held.done);
                        // What the look before the click costs by itself: the
                        // held turn beside the idle steps' same turn.
                        if (const auto idle = idleTurns.find(t.name); idle != idleTurns.end())
                            put(what, QStringLiteral("final, held"), median(t.held.done), median(idle->second.done), kNoBound,
                                QStringLiteral("the same turn, no look"));
                    }
                }
                // Ten ▶ in a row from the middle page, each clicked as soon
                // as its page shows: the count of the tenth, its stale ones
                // before it.
                if (part("ten") && p.name == QLatin1String("middle") && p.page + 10 < screen.pages) {
                    std::vector<double> tenth;
                    for (int run = 0; run < tenRuns; ++run) {
                        screen.place(p.page);
                        screen.settle();
                        for (int i = 0; i < 9; ++i) {
                            screen.frame().OnNextPage();
                            QCoreApplication::processEvents();
                        }
                        const Clicked c = screen.click([&] { screen.frame().OnNextPage(); });
                        if (screen.frame().pager().page() != p.page + 10)
                            std::fprintf(stderr, "ten next in a row: page %d shown\n", screen.frame().pager().page() + 1);
                        tenth.push_back(c.status);
                        screen.wait();
                    }
                    const double one = median(nextAsItStands.painted) + median(nextAsItStands.count);
                    put(QStringLiteral("%1, %2 order, middle page: ten next in a row").arg(l.name, o.name), QStringLiteral("status of the tenth"),
                        median(tenth), one, one > 0 ? 1.5 : kNoBound, QStringLiteral("one next's page painted + its count"));
                }
            }
        }
        if (part("first"))
            firstVisits(l, o);
    }
}

// The first visit to a page on a fresh connection against the same read
// repeated: ▶ to the second page, ▶ to the page after the middle one, ⏭.
void Bench::firstVisits(const List& l, const Order& o)
{
    struct Visit {
        QString name;
        std::function<void(Screen&)> place, back;
        std::function<void(Screen&)> call;
        int page;  // -1: the last
    };
    const QList<Visit> visits{
        {QStringLiteral("second page: next"), [](Screen&) {}, [](Screen& s) { s.previous(); },
         [](Screen& s) { s.frame().OnNextPage(); }, 1},
        {QStringLiteral("page after the middle: next"), [](Screen& s) { s.place(s.middle); }, [](Screen& s) { s.previous(); },
         [](Screen& s) { s.frame().OnNextPage(); }, -2},
        {QStringLiteral("last page: last button"), [](Screen&) {}, [](Screen& s) { s.first(); },
         [](Screen& s) { s.frame().OnLastPage(); }, -1}};
    for (const Visit& v : visits) {
        Figures first, again;
        for (int run = 0; run < firstRuns; ++run) {
            freshConnection();
            Screen screen(l.spec);
            if (!o.title.isEmpty())
                screen.sortBy(o.title);
            v.place(screen);
            const int want = v.page == -1 ? screen.pages - 1 : v.page == -2 ? screen.middle + 1 : v.page;
            screen.settle();
            const Clicked c = screen.click([&] { v.call(screen); });
            screen.wait();
            if (screen.frame().pager().page() != want)
                std::fprintf(stderr, "%s, %s order, %s: page %d shown\n", qPrintable(l.name), qPrintable(o.name), qPrintable(v.name),
                             screen.frame().pager().page() + 1);
            first.page.push_back(c.page);
            first.done.push_back(c.done);
            for (int i = 0; i < runs; ++i) {
                v.back(screen);
                screen.settle();
                const Clicked r = screen.click([&] { v.call(screen); });
                screen.wait();
                again.page.push_back(r.page);
                again.done.push_back(r.done);
            }
        }
        const QString what = QStringLiteral("%1, %2 order, first visit: %3").arg(l.name, o.name, v.name);
        put(what, QStringLiteral("page"), median(first.page), median(again.page), 1.2, QStringLiteral("the same read repeated"));
        put(what, QStringLiteral("final"), median(first.done), median(again.done), 1.2, QStringLiteral("the same read repeated"));
    }
}

// Every figure with its basis, bound and, after a smaller run
// (--growth-from), its growth beside its basis's; * beyond the bound.
void printBounds(const Bench& b)
{
    std::printf("\n%-8s %-72s %-22s %11s %11s %6s %4s    %7s %7s\n", "engine", "step", "figure", "ours us", "basis us", "ratio",
                "bnd", "growth", "basis");
    int over = 0, bounded = 0;
    for (const Bench::Line& l : b.lines) {
        const double ratio = l.basis > 0 ? l.ours / l.basis : 0;
        const bool beyond = beyondBound(l.ours, l.basis, l.factor);
        bounded += l.factor != 0 && l.basis > 0;
        over += beyond;
        const auto s = b.small.value(b.e + QLatin1Char('\t') + l.what + QLatin1Char('\t') + l.figure, {-1, -1});
        const double growth = s.first > 0 ? l.ours / s.first : 0, basisGrowth = s.second > 0 ? l.basis / s.second : 0;
        std::printf("%-8s %-72s %-22s %11.1f %11.1f %6.2f %4s%s %7.2f %7.2f\n", qPrintable(b.e), qPrintable(l.what), qPrintable(l.figure),
                    l.ours, l.basis, ratio, qPrintable(boundText(l.factor)), beyond ? " *" : "  ", growth, basisGrowth);
    }
    std::printf("%d of %d bounded figures beyond their bound (%zu figures)\n", over, bounded, b.lines.size());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QApplication app(argc, argv);
    bench::QuietScreen quiet;
    bench::Env env;
    if (!env.open())
        return 1;
    g_pg = env.postgres;
    const qint64 rows = env.arg("--rows", "10000").toLongLong();
    CAdoConn conn;
    QString error;
    storegen::Sizes sizes;
    sizes.products = sizes.documents = sizes.movements = rows;
    const auto progress = [](const QString& line) { std::printf("  %s\n", qPrintable(line)); };
    QElapsedTimer made;
    made.start();
    bool reused = false, salesReused = false;
    // The rows of a run stopped half-way put back first: the store is then
    // the one generated.
    CAdoConn other(QStringLiteral("other"));
    if (!storegen::prepare(conn, &error) || !runAll(other, restore())
        || !storegen::generateOnce(conn, sizes, &reused, &error, progress)
        || !storegen::addSalesHistory(conn, rows, &salesReused, &error, progress)) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return 1;
    }
    // As a served store's autovacuum leaves it: index-only scans need the
    // pages marked all-visible.
    if (env.postgres && !(reused && salesReused))
        env.exec(QStringLiteral("VACUUM ANALYZE"));
    g_u = theApp.m_strUserId;
    const QString e = env.engineName();
    std::printf("%s: %lld products, journal rows, movements and sales lines %s in %.0f s\n", qPrintable(e), rows,
                reused && salesReused ? "found" : "generated", made.elapsed() / 1000.0);
    if (bench::storeOnly())
        return 0;

    const qint64 ckid = conn.Scalar(Sql("SELECT min(ckid) FROM dian.cangku WHERE userid=:userid")).toLongLong();
    const int threshold = env.arg("--threshold", "70").toInt();
    const QDate first = conn.Scalar(Sql("SELECT min(shijian) FROM dian.spmingxi WHERE userid=:userid")).toDateTime().date();
    const dialect::Period history = dialect::Period::days(first, QDate::currentDate());
    std::printf("threshold of the alarm %d; stock period from %s to %s\n", threshold, qPrintable(history.from),
                qPrintable(history.toExclusive));

    const int runs = env.arg("--runs", "5").toInt();
    Bench b{env, conn, other, runs, std::clamp(env.arg("--count-runs", QString::number(runs)).toInt(), 1, runs),
            std::max(1, env.arg("--first-runs", "3").toInt()), std::max(1, env.arg("--ten-runs", "3").toInt()), nullptr, e, rows, 0, {}, {}, {}, {}};
    b.parts = env.arg("--parts", QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    b.before = readResults(env.arg("--before", QString()));
    b.small = readResults(env.arg("--growth-from", QString()));
    SecondStore second;
    const double pace = env.arg("--pace", "2.5").toDouble();
    if (QCoreApplication::arguments().contains(QStringLiteral("--busy"))) {
        if (!second.start(env, env.arg("--busy-account", "2"), pace, env.arg("--busy-folder", env.root + QStringLiteral("second-store"))))
            return 1;
        b.writer = &second;
        b.think = env.arg("--think", "1000").toInt();
        b.busyRuns = std::max(1, env.arg("--busy-runs", QString::number(runs)).toInt());
    }
    QFile explainFile(env.arg("--explain", QString()));
    if (!explainFile.fileName().isEmpty()) {
        b.explain = std::fopen(qPrintable(explainFile.fileName()), "a");
        std::fprintf(b.explain, "\n## %s, %lld rows\n", qPrintable(e), rows);
    }
    {
        // A re-read and a title click show the frame's wait box while they
        // read: its own cost, for what the frame adds to a page.
        QWidget window;
        window.resize(1400, 900);
        window.show();
        b.waitBox = bench::oursTimed([&] { return CDengdaiDlg(&window, CListFrame::kFetching).isVisible(); }, 5, 31);
        b.put(QStringLiteral("the frame's wait box, shown and closed"), QStringLiteral("time"), b.waitBox, 0, kNoBound, QStringLiteral("-"));
    }
    const QStringList only = env.arg("--lists", QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QList<QPair<QString, std::function<List()>>> lists{
        {QStringLiteral("products"), products},
        {QStringLiteral("stock-all"), [] { return stock(0, 0); }},
        {QStringLiteral("stock-one"), [ckid] { return stock(ckid, 0); }},
        {QStringLiteral("opening"), opening},
        {QStringLiteral("alarm"), [threshold] { return stock(0, threshold); }},
        {QStringLiteral("period"), [history] { return period(history); }},
        {QStringLiteral("sales"), [] { return ledger(true); }},
        {QStringLiteral("journal"), [] { return ledger(false); }}};
    for (const auto& [id, make] : lists)
        if (only.isEmpty() || only.contains(id))
            b.runList(make());
    if (b.writer) {
        const QString summary = second.stop();
        std::printf("\nsecond store: %s\n", qPrintable(summary));
        const SecondStore::Phase& t = b.busyTime;
        b.put(QStringLiteral("second store posting: counter sales while turning"), QStringLiteral("sales a second"),
              t.seconds > 0 ? t.sales / t.seconds : 0, pace, kNoBound, QStringLiteral("the pace asked"));
        b.put(QStringLiteral("second store posting: every turn"), QStringLiteral("from the edge"), b.busyKept, b.busyTurns, -0.95,
              QStringLiteral("turns"));
        std::printf("second store posting %.2f counter sales a second (%d in %.0f s, %d refused): %lld of %lld turns from the page's edge\n",
                    t.seconds > 0 ? t.sales / t.seconds : 0, t.sales, t.seconds, t.refused, b.busyKept, b.busyTurns);
    }
    printBounds(b);
    if (b.explain)
        std::fclose(b.explain);
    ListCounter::waitForAll();
    g_bare.clear();
    Database::closeAll();
    return 0;
}

// Every page at its place: the list frame's reads of a page (▶ next, ◀
// previous, a re-read, a click on a title) at the first, the second, a
// middle and the last page of eight lists, in key order and, where a title
// sorts by it, in name order (商品名称), each once as the set stands and once
// after a row was added before the page and one deleted before it on another
// connection. The lists are built from the screens' own specs, page size
// 100, and read through CListFrame as the screens read them.
//
// Each step times:
//   - the page: from the frame's call until it returns with the page shown
//     (the frame then counts on its thread; that count is waited for,
//     untimed). The last page is found after a count, which its time then
//     holds: printed as "page (with the count)" over the bare page plus the
//     bare count, and its own statement again apart as "page part";
//   - the count and, where the list sums columns, the totals: the two
//     statements of the frame's countRequest() (ListPager::readCountPart,
//     readTotalsPart), each on the benchmark's connection.
// Beside each, the engine's cheapest statement for the same rows, written by
// hand with literal values and prepared once, on the same connection: the
// first two pages by OFFSET, the last backwards from the end, a middle page
// its keys by OFFSET over the one index whose order is the list's among the
// rows it lists (walked with only the tests that decide whether a row is
// listed), then its rows by key; the count of the same set, and its count
// with the totals.
// The rows the frame shows are checked against the bare page's.
//
// The store: one account holding --rows N products (with their stock and
// opening rows), N posted receipts of one line each (journal rows and
// movements, a minute apart) and N sales lines, so that every list holds
// about N rows; the stock period summary covers the whole history. Made
// once per folder (SQLite) or server (PostgreSQL, MIRL_BENCH_PGDIR).
//   bench_listplaces --engine sqlite|postgres [--folder DIR] [--rows N] [--runs N]
//                    [--lists products,stock-all,stock-one,opening,alarm,period,sales,journal] [--orders key,name]
//                    [--pages first,second,middle,last]
//                    [--count-runs N] [--threshold N] [--explain FILE] [--store-only]
//                    [--results FILE] [--growth-from FILE]
// --runs: rounds timed after a warm one (5); --count-runs: of those, the
// rounds in which the count and the bare count are timed as well (all);
// --threshold: the alarm's (70); --explain: the bare statements with their
// plans, and the list's own middle page, last page and count, appended to FILE.
// Needs no window system: QT_QPA_PLATFORM defaults to offscreen.
#include "BenchEnv.h"
#include "SalesHistory.h"
#include "StoreGenerator.h"
#include "app/Prompt.h"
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
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>
#include <map>
#include <memory>

namespace {

bool g_pg = false;
QString g_u;  // the account, written into the bare statements

// Errors go to stderr: a message box would wait for a click.
struct Quiet : Prompter {
    void message(const QString& text, const QString&) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    Answer ask(const QString& text, const QString&, bool) override
    {
        std::fprintf(stderr, "question: %s\n", qPrintable(text));
        return No;
    }
};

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
    return {QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(what, listed, where),
            QStringLiteral("SELECT %1 FROM %2 a CROSS JOIN dian.shangpin b CROSS JOIN dian.lei c%3 WHERE a.userid=%4%5 "
                           "AND b.spid=a.spid AND +b.userid=a.userid AND c.userid=a.userid AND c.leiid=+b.leiid")
                .arg(what, rows, figures, g_u, test),
            QStringLiteral("SELECT %1 FROM %2 a JOIN dian.shangpin b ON b.userid=a.userid AND b.spid=a.spid%3 "
                           "WHERE a.userid=%4%5 AND EXISTS (SELECT 1 FROM dian.lei c WHERE c.userid=b.userid AND c.leiid=b.leiid)")
                .arg(what, rows, figures, g_u, test)};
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
    l.counts = {QStringLiteral("SELECT count(*) FROM dian.shangpin WHERE userid=") + g_u};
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
    l.keys = [test](const Order& o, bool back, int limit, qint64 offset) { return listedKeys(o, back, limit, offset, test); };
    l.page = plainPages(l.keys, columns, from, where, QStringLiteral("b.spid"));
    l.change = stockChange;
    l.changed = {QStringLiteral("kucun"), QStringLiteral("shangpin")};
    const QString sums = ckid ? QStringLiteral("COALESCE(sum(COALESCE(d.kucun,0)),0), COALESCE(sum(COALESCE(d.zonge,0)),0)")
                              : QStringLiteral("COALESCE(sum(a.kucun),0), COALESCE(sum(a.zonge),0)");
    l.totals = stockCounts(sums, from, where, QStringLiteral("dian.kucun"), test, QString(figures).replace(QStringLiteral("=b."), QStringLiteral("=a.")));
    l.counts = stockCounts({}, from, where, QStringLiteral("dian.kucun"), test);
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
        return out;
    };
    l.page = plainPages(l.keys, columns, from, where, QStringLiteral("a.spid"));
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
    l.keys = [](const Order& o, bool back, int limit, qint64 offset) { return listedKeys(o, back, limit, offset); };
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
                QStringLiteral("SELECT count(*), %1 FROM dian.kucun a CROSS JOIN dian.shangpin b CROSS JOIN dian.lei c "
                               "LEFT JOIN (%2 GROUP BY m.spid) p ON p.spid=a.spid%3 WHERE a.userid=%4 AND b.spid=a.spid "
                               "AND +b.userid=a.userid AND c.userid=a.userid AND c.leiid=+b.leiid")
                    .arg(totals, sums, opening, g_u)};
    if (g_pg)
        l.totals << QStringLiteral("SELECT count(*), %1 FROM %2 LEFT JOIN LATERAL (%3 AND m.spid=b.spid GROUP BY m.spid) p ON TRUE%4 "
                                   "WHERE b.userid=%5")
                        .arg(totals, listed, sums, opening, g_u);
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
        l.counts = {QStringLiteral("SELECT count(*) FROM dian.spxsmingxi a WHERE ") + where};
        l.totals = {QStringLiteral(
                        "SELECT count(*), sum(CASE WHEN hong=0 THEN xiaoshou ELSE 0 END), sum(CASE WHEN hong=0 THEN tuihuo ELSE 0 END), "
                        "sum(CASE WHEN hong=0 THEN jine ELSE 0 END), sum(CASE WHEN hong=0 AND (lei IN ('零售单','零售退货单') OR nth=1) "
                        "THEN jine2 ELSE 0 END) FROM (SELECT a.hong, a.lei, a.xiaoshou, a.tuihuo, "
                        "CASE WHEN a.tuihuo<>0 THEN -a.jine ELSE a.jine END AS jine, CASE WHEN a.tuihuo<>0 THEN -a.jine2 ELSE a.jine2 END AS jine2, "
                        "row_number() OVER (PARTITION BY a.lei, a.bianhao ORDER BY a.xsmxid) AS nth FROM dian.spxsmingxi a WHERE %1) t")
                        .arg(where)};
    } else {
        l.change = [](qint64 y) {
            return QList<Sql>{copyRow(QStringLiteral("liushui"), QStringLiteral("lsid"), y, {QStringLiteral("lsid")},
                                      QStringLiteral("bianhao"), QStringLiteral("X")),
                              deleteRow(QStringLiteral("liushui"), QStringLiteral("lsid"), y)};
        };
        l.counts = {QStringLiteral("SELECT count(*) FROM dian.liushui WHERE userid=") + g_u};
        l.totals = {QStringLiteral("SELECT count(*), sum(CASE WHEN hong=1 THEN 0 ELSE jine END), sum(CASE WHEN hong=1 THEN 0 ELSE jine2 END) "
                                   "FROM dian.liushui WHERE userid=") + g_u};
    }
    return l;
}

// ------------------------------------------------------- bare statements

using Rows = QVector<QVector<QVariant>>;

// A bare statement prepared once, read as the engine's client reads it.
class Bare {
public:
    explicit Bare(const QString& sql) : m_query(Database::connection(Database::centralName()))
    {
        m_query.setForwardOnly(true);
        if (!m_query.prepare(sql))
            std::fprintf(stderr, "%s\n  %s\n", qPrintable(sql), qPrintable(m_query.lastError().text()));
    }
    double run(Rows* rows = nullptr)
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

private:
    QSqlQuery m_query;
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
    QSqlQuery q(Database::connection(Database::centralName()));
    if (!q.exec((g_pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql)) {
        std::fprintf(out, "    plan: %s\n", qPrintable(q.lastError().text()));
        return;
    }
    while (q.next())
        std::fprintf(out, "    %s\n", qPrintable(q.value(g_pg ? 0 : 3).toString()));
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
    void next() { m_frame->OnNextPage(), wait(); }
    void previous() { m_frame->OnPrevPage(), wait(); }
    void readAgain() { m_frame->RefreshPage(), wait(); }
    void click(const QString& field) { clickTitle(field), wait(); }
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

// ----------------------------------------------------------------- timing

struct Figures {
    std::vector<double> page, count, bareCount, totals, bareTotals, barePage, part;
    bool withCount = false;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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

struct Bench {
    bench::Env& env;
    CAdoConn& conn;
    CAdoConn& other;
    int runs = 5;
    int countRuns = 5;
    FILE* explain = nullptr;
    QString e;
    // Every figure reported: step, ours, bare.
    struct Line {
        QString what;
        double ours, bare;
    };
    std::vector<Line> lines;

    void put(const QString& what, double ours, double bareTime)
    {
        bench::report(e, what, ours, bareTime);
        lines.push_back({what, ours, bareTime});
    }

    void runList(const List& l);
};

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
        Screen screen(l.spec);
        std::printf("  %s order: %lld rows, %d pages, middle page %d\n", qPrintable(o.name), screen.rows, screen.pages,
                    screen.middle + 1);
        std::fflush(stdout);
        if (!o.title.isEmpty())
            screen.click(o.title);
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
        QStringList pages;
        {
            QStringList notes = o.name == l.orders.first().name ? countNotes : QStringList();
            for (const Place& p : places)
                pages << fastest(l.page(o, p.way, p.limit, p.offset), &notes);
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
                           pagerStatement(conn, l.spec, order, false, 100, qint64(screen.middle) * 100));
                explainOwn(explain, conn, QStringLiteral("The list's last page"), pagerStatement(conn, l.spec, order, true, int(onLast), 0));
                const CountRequest own = screen.frame().pager().countRequest();
                explainOwn(explain, conn, QStringLiteral("The list's count"), own.sql);
                if (own.totals)
                    explainOwn(explain, conn, QStringLiteral("The list's totals"), *own.totals);
                std::fflush(explain);
            }
        }
        const QStringList only = bench::argument(QStringLiteral("--pages")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const Place& p : places) {
            if (!only.isEmpty() && !only.contains(p.name))
                continue;
            const QString barePage = pages[int(&p - &places[0])];
            // The row deleted: before the page (on the first page, its first row).
            const qint64 y = scalar(l.keys(o, false, 1, qint64(p.page) * 100 / 2).first());
            const Sql part = p.way == Way::Backwards
                                 ? pagerStatement(conn, l.spec, screen.frame().pager().order(), true, int(onLast), 0)
                                 : Sql();
            for (const bool changed : {false, true}) {
                struct Step {
                    QString name;
                    std::function<void()> call;
                    Figures f;
                };
                QList<Step> steps;
                if (p.page > 0)
                    steps.append({QStringLiteral("next"), [&] { screen.frame().OnNextPage(); }, {}});
                steps.append({QStringLiteral("re-read"), [&] { screen.frame().RefreshPage(); }, {}});
                if (p.page < last)
                    steps.append({QStringLiteral("previous"), [&] { screen.frame().OnPrevPage(); }, {}});
                if (!o.title.isEmpty())
                    steps.append({QStringLiteral("title click"), [&] { screen.clickTitle(o.title); }, {}});
                for (int run = 0; run <= runs; ++run) {
                    const bool check = run == 0;
                    // The chain: next to the page, read again, to the page
                    // after and previous, then in the other order and the
                    // title clicked; each starts where the one before ends.
                    screen.place(p.page > 0 ? p.page - 1 : p.page);
                    for (Step& s : steps) {
                        if (s.name == QLatin1String("previous"))
                            screen.next();
                        if (s.name == QLatin1String("title click")) {
                            screen.keyOrder();
                            screen.readAgain();
                        }
                        if (changed && !runAll(other, l.change(y)))
                            return;
                        // The screen idle and painted, as a person finds it
                        // before a click.
                        screen.settle();
                        QElapsedTimer t;
                        t.start();
                        s.call();
                        const double page = t.nsecsElapsed() / 1000.0;
                        const Rows shown = screen.frame().pager().rows();
                        const int at = screen.frame().pager().page();
                        // What the frame hands its counting thread; whether
                        // the read took the count itself (the last page).
                        const CountRequest request = screen.frame().pager().countRequest();
                        const bool withCount = request.counted;
                        screen.wait();
                        double partTime = 0;
                        RowSet partRows;
                        if (withCount && !part.text().isEmpty()) {
                            t.restart();
                            conn.ReadRows(part, &partRows);
                            partTime = t.nsecsElapsed() / 1000.0;
                        }
                        // Ours and the bare count in turn, each first in
                        // every other run: neither always finds the other's
                        // pages in the cache. Timed in the first rounds
                        // alone (--count-runs): the same two statements
                        // after every step of the list.
                        const bool timeCount = run >= 1 && run <= countRuns;
                        const bool sums = !totals.isEmpty() && request.totals;
                        double bareCount = timeCount && run % 2 ? bare(count).run() : 0;
                        double bareTotals = timeCount && sums && run % 2 ? bare(totals).run() : 0;
                        t.restart();
                        const ListCount c = check || timeCount ? ListPager::readCountPart(conn, request) : ListCount{};
                        const double countTime = t.nsecsElapsed() / 1000.0;
                        t.restart();
                        const ListCount tc = (check || timeCount) && sums ? ListPager::readTotalsPart(conn, request) : ListCount{};
                        const double totalsTime = t.nsecsElapsed() / 1000.0;
                        if (timeCount && run % 2 == 0) {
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
                        if (changed && !runAll(other, restore(l.changed)))
                            return;
                        const QString what = QStringLiteral("%1, %2 order, %3 page: %4%5")
                                                 .arg(l.name, o.name, p.name, s.name, changed ? QStringLiteral(" after changes") : QString());
                        if (check) {
                            if (at != p.page)
                                std::fprintf(stderr, "%s: page %d shown\n", qPrintable(what), at + 1);
                            if (!c.ok || (c.rows != 0 && c.rows != screen.rows))
                                std::fprintf(stderr, "%s: counted %lld (%s)\n", qPrintable(what), c.rows, qPrintable(c.error));
                            if (sums && !tc.ok)
                                std::fprintf(stderr, "%s: totals (%s)\n", qPrintable(what), qPrintable(tc.error));
                            if (p.way == Way::Backwards && !l.keysFirstOnly)
                                std::reverse(bareRows.begin(), bareRows.end());
                            if (const QString d = samePage(shown, bareRows, keyColumn); !d.isEmpty())
                                std::fprintf(stderr, "%s: %s\n", qPrintable(what), qPrintable(d));
                            if (withCount && !part.text().isEmpty()) {
                                std::reverse(partRows.rows.begin(), partRows.rows.end());
                                if (const QString d = samePage(shown, partRows.rows, keyColumn); !d.isEmpty())
                                    std::fprintf(stderr, "%s, the pager's statement: %s\n", qPrintable(what), qPrintable(d));
                            }
                            continue;  // the first round warms the statements
                        }
                        s.f.withCount = withCount;
                        s.f.page.push_back(page);
                        if (timeCount) {
                            s.f.count.push_back(countTime);
                            s.f.bareCount.push_back(bareCount);
                            if (sums) {
                                s.f.totals.push_back(totalsTime);
                                s.f.bareTotals.push_back(bareTotals);
                            }
                        }
                        s.f.barePage.push_back(bareTime);
                        if (withCount && !part.text().isEmpty())
                            s.f.part.push_back(partTime);
                    }
                }
                for (const Step& s : steps) {
                    const QString what = QStringLiteral("%1, %2 order, %3 page: %4%5")
                                             .arg(l.name, o.name, p.name, s.name, changed ? QStringLiteral(" after changes") : QString());
                    if (s.f.withCount) {
                        put(what + QStringLiteral(": page (with the count)"), median(s.f.page),
                            median(s.f.barePage) + median(s.f.bareCount));
                        if (!s.f.part.empty())
                            put(what + QStringLiteral(": page part"), median(s.f.part), median(s.f.barePage));
                    } else {
                        put(what + QStringLiteral(": page"), median(s.f.page), median(s.f.barePage));
                    }
                    put(what + QStringLiteral(": count"), median(s.f.count), median(s.f.bareCount));
                    if (!s.f.totals.empty())
                        put(what + QStringLiteral(": totals"), median(s.f.totals), median(s.f.bareTotals));
                }
            }
        }
    }
}

// The small run's figures by step (--growth-from): ours and bare.
QHash<QString, QPair<double, double>> smallFigures()
{
    QHash<QString, QPair<double, double>> t;
    QFile f(bench::argument(QStringLiteral("--growth-from")));
    if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return t;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> cells = line.split('\t');
        if (cells.size() >= 4)
            t.insert(QString::fromUtf8(cells[0] + '\t' + cells[1]), {cells[2].toDouble(), cells[3].toDouble()});
    }
    return t;
}

// Beside each figure: ours over the bare statement and, after a small run,
// the growth of both and the one over the other; * over a bound (1.5).
void printBounds(const Bench& b)
{
    const auto small = smallFigures();
    std::printf("\n%-9s %-84s %10s %10s %6s %7s %7s %6s\n", "engine", "step", "ours us", "bare us", "ratio", "growth",
                "bare gr", "gr/gr");
    int over = 0;
    for (const Bench::Line& l : b.lines) {
        const double ratio = l.bare > 0 ? l.ours / l.bare : 0;
        const auto s = small.value(bench::growthKey(b.e, l.what), {-1, -1});
        const double growth = s.first > 0 ? l.ours / s.first : 0, bareGrowth = s.second > 0 ? l.bare / s.second : 0;
        const double gg = growth > 0 && bareGrowth > 0 ? growth / bareGrowth : 0;
        const bool beyond = ratio > 1.5 || gg > 1.5;
        over += beyond;
        std::printf("%-9s %-84s %10.1f %10.1f %6.2f %7.2f %7.2f %6.2f%s\n", qPrintable(b.e), qPrintable(l.what), l.ours, l.bare,
                    ratio, growth, bareGrowth, gg, beyond ? " *" : "");
    }
    std::printf("%d of %zu figures beyond a bound\n", over, b.lines.size());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The offscreen platform's word on every window raised: noise here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.startsWith(QLatin1String("This plugin does not support")))
            qt_message_output(type, context, text);
    });
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Quiet quiet;
    prompt::install(&quiet);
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
    Bench b{env, conn, other, runs, std::clamp(env.arg("--count-runs", QString::number(runs)).toInt(), 1, runs), nullptr, e, {}};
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
        b.put(QStringLiteral("the frame's wait box, shown and closed"),
              bench::oursTimed([&] { return CDengdaiDlg(&window, CListFrame::kFetching).isVisible(); }, 5, 31), 0);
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
    printBounds(b);
    if (b.explain)
        std::fclose(b.explain);
    ListCounter::waitForAll();
    g_bare.clear();
    Database::closeAll();
    return 0;
}
